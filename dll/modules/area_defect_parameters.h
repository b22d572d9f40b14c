#pragma once
// The parameter blocks of two binary tools: the area tool (type 5, 1,340 bytes of the block:
// the binarized pixels counted inside a measurement area) and the defect tool (type 17,
// 1,452 bytes: defects labelled and judged label by label).
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/block_presets.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/tools/blob_defect_shape.h"
#include "dll/tools/edge_area.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace area_defect_presets {

// Up to the whole image of 245760 pixels.
inline constexpr PresetAt kAreaJudge[] = {preset::I32(0, 0), preset::I32(4, 245760)};

// The defect item word: the number of labels on, the area to the angle (bits 1 to 6) off;
// the bits above belong to nobody here.
inline constexpr PresetAt kDefectItems[] = {preset::Bits(0, 0x01, 0x7E)};

// In scanning order, holes and border labels kept, in adjusted coordinates.
// No LabelNum: the detail record stores 0 for a missing one itself.
inline constexpr PresetAt kDefectDetailes[] = {
    preset::I32(0, 0),    // Order: BinOrderScanningLine
    preset::I32(4, 0),    // Fill: BinHoleFillNone
    preset::I32(8, 0),    // Boarder: BinBoarderNone
    preset::I32(12, 1),   // Coordinate: AdjustedCoordinate
};

// Every label judged (DefectDesignationAll, label 0).
inline constexpr PresetAt kDefectJudgeStart[] = {preset::I32(0, 0), preset::I32(4, 0)};
inline constexpr auto kDefectJudgement = block_presets::Join(kDefectJudgeStart, block_presets::kLabelJudgeRanges);

} // namespace area_defect_presets

// The area block has no item word: its measurement area starts at 428. "AreaRefImageNum"
// (capital I) and "Areajudge" (small j) are the data's own spellings.
inline constexpr Field kAreaParameterFields[] = {
    row::Enum(0, "AreaCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "AreaRefImageNum").Preset(-1),
    row::Rec(8, "AreaPreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "AreaMeasurement", kMeasurementAreaTable)
        .PresetInside(block_presets::kManualCentreRectMeasurement),
    row::Rec(732, "AreaMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1276, "AreaInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1284, "AreaInitialAngle").Preset(0),
    row::Rec(1288, "AreaThreshold", kBinarizeSettingTable).PresetInside(block_presets::kBinarizeThreshold),
    row::Rec(1300, "AreaNoiseRemove", kNoiseRemoveTable).Array(4).PresetInside(block_presets::kNoNoiseRemoval),
    row::Rec(1332, "Areajudge", kAreaJudgeAreaTable).PresetInside(area_defect_presets::kAreaJudge),
};
inline constexpr RecordTable kAreaParameterTable{"AreaParameter", 1340, kAreaParameterFields, nullptr,
                                                 ReadStart::Presets};
class CAreaParameterConv final : public CTableConv<kAreaParameterTable> {};

// The blob block's layout up to 1,344 under the defect's keys, then shorter detail and
// judgement records and no standard point. "Defectnoise" and "Detailes" are the data's own
// spellings.
inline constexpr Field kDefectParamFields[] = {
    row::Enum(0, "DefectCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "DefectRefimageNum").Preset(-1),
    row::Rec(8, "DefectPreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "DefectItems", kDefectItemTable).PresetInside(area_defect_presets::kDefectItems),
    row::Rec(432, "DefectMeasurement", kMeasurementAreaTable)
        .PresetInside(block_presets::kManualCentreRectMeasurement),
    row::Rec(736, "DefectMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1280, "DefectInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1288, "DefectInitialAngle").Preset(0),
    row::Rec(1292, "DefectThreshold", kBinarizeSettingTable).PresetInside(block_presets::kBinarizeThreshold),
    row::Rec(1304, "Defectnoise", kBlobNoiseRemoveTable).PresetInside(block_presets::kLabelNoise),
    row::Rec(1344, "DefectDetailes", kDefectDetailesTable).PresetInside(area_defect_presets::kDefectDetailes),
    row::Rec(1364, "DefectJudgement", kDefectJudgeTable).PresetInside(area_defect_presets::kDefectJudgement.at),
};
inline constexpr RecordTable kDefectParamTable{"DefectParam", 1452, kDefectParamFields, nullptr, ReadStart::Presets};
class CDefectParamConv final : public CTableConv<kDefectParamTable> {};
