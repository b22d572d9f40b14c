#pragma once
// The parameter block of a blob module (type 6), 1,492 bytes of the module's 1,736: camera,
// reference image, preprocessing, the items measured, the measurement area, four masks,
// adjustment, binarize threshold, noise removal, details, judgement and the standard point;
// and the renumbering of references to its result elements in data older than 5000000.
#include <cstdint>

#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/block_presets.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/tools/blob_defect_shape.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace blob_presets {

// The number of labels is measured (bit 0), the items of bits 1 to 7 not; the total area
// (bit 8) and the bits above keep what the block held.
inline constexpr PresetAt kItems[] = {preset::Bits(0, 0x01, 0xFE)};

// Labels in scanning order, holes and border kept, unadjusted, 255 labels output, the
// deviation measured from label 0's centre of gravity.
inline constexpr PresetAt kDetail[] = {
    preset::I32(0, 0),    // BlobDetailOrder
    preset::I32(4, 0),    // BlobDetailFill: BinHoleFillNone
    preset::I32(8, 0),    // BlobDetailBoarder: BinBoarderNone
    preset::I32(12, 0),   // BlobDetailCoodinate: NotAdjustedCoordinate
    preset::I16(16, 255), // BlobDetailLabelNum
    preset::I16(20, 0),   // BlobDetailDeviate.DeviateSettingLabel
    preset::I32(24, 0),   // BlobDetailDeviate.DeviateSettingPosition: GravityPosition
};

// Every label judged, the deviations anywhere in the image; the total area (at 104) has no
// preset.
inline constexpr PresetAt kJudgeStart[] = {
    preset::I32(0, 0), // BlobJudgeDesignation: DesignationAll
    preset::I32(4, 0), // BlobJudgeLabel
};
inline constexpr PresetAt kJudgeDeviations[] = {
    preset::I32(88, -511999), preset::I32(92, 511999),  // BlobJudgeDeviateX
    preset::I32(96, -479999), preset::I32(100, 479999), // BlobJudgeDeviateY
};
inline constexpr auto kJudgement = block_presets::Join(kJudgeStart, block_presets::kLabelJudgeRanges, kJudgeDeviations);

} // namespace blob_presets

// "Blobnoise", "BlobDetailes" and "BlobDetailCoodinate" are the data's own spellings.
inline constexpr Field kBlobParameterFields[] = {
    row::Enum(0, "BlobCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "BlobRefimageNum").Preset(-1),
    row::Rec(8, "BlobPreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "BlobItems", kBlobItemTable).PresetInside(blob_presets::kItems),
    row::Rec(432, "BlobMeasurement", kMeasurementAreaTable).PresetInside(block_presets::kManualCentreRectMeasurement),
    row::Rec(736, "BlobMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1280, "BlobInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1288, "BlobInitialAngle").Preset(0),
    row::Rec(1292, "BlobThreshold", kBinarizeSettingTable).PresetInside(block_presets::kBinarizeThreshold),
    row::Rec(1304, "Blobnoise", kBlobNoiseRemoveTable).PresetInside(block_presets::kLabelNoise),
    row::Rec(1344, "BlobDetailes", kBlobDetailTable).PresetInside(blob_presets::kDetail),
    row::Rec(1372, "BlobJudgement", kBlobJudgeTable).PresetInside(blob_presets::kJudgement.at),
    row::Rec(1484, "BlobStandard", kPointXYTable).PresetInside(block_presets::kUntaughtPoint),
};
inline constexpr RecordTable kBlobParameterTable{"BlobParameter", 1492, kBlobParameterFields, nullptr,
                                                 ReadStart::Presets};

class CBlobParameterConv final : public CTableConv<kBlobParameterTable> {
public:
    // The element number to store for a reference of kind referenceKind (0 value, 1
    // judgement; other kinds keep the number) to element elementNo of the blob module
    // moduleIndex, read from data of version. Data of 5000000 or newer and a module
    // outside the table keep the number; swap 1: the table is in the sensor's order.
    static int ConvertOldElementNo(int version, int moduleIndex, int elementNo, const void* moduleTable,
                                   int referenceKind, uint8_t swap);
    // Value references: old data had no total-area element, which now follows the number
    // of labels; the items of bits 1 to 6 have one element per label plus two. A number
    // that designates no element, a negative one and a label count that leaves no element
    // per item (below -1) keep the number.
    static int ConvertOldValueElementNo(uint32_t itemMask, int elementNo, int16_t labelNum);
    // Judgement references: one element per item, the total area inserted as above.
    static int ConvertOldJudgeElementNo(uint32_t itemMask, int elementNo);
};
