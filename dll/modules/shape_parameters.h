#pragma once
// The parameter block of the shape tool (type 20, 1,488 bytes of the block): binary regions
// labelled and each label judged by its measurements, its size included. Its keys carry no
// tool prefix.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/block_presets.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/tools/blob_defect_shape.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace shape_presets {

// The number of labels on, the area to the size (bits 1 to 8) off; the bits above belong to
// nobody here.
inline constexpr PresetAt kItems[] = {preset::Bits(0, 0x001, 0x1FE)};

// Drawn by hand over the whole image.
inline constexpr PresetAt kMeasurement[] = {
    preset::I32(0, 0), // MeasurementAreaMethod: Manual
    preset::I32(4, 1), // Manual.Shape: Rect
    preset::I16(8, 0), preset::I16(10, 0), preset::I16(12, 511), preset::I16(14, 479),
};

// The largest label first, holes filled, one label, offsets of 10.
inline constexpr PresetAt kDetailes[] = {
    preset::I32(0, 2),   // Order: BinOrderAreaDescend
    preset::I32(4, 1),   // Fill: BinHoleFill
    preset::I32(8, 0),   // Boarder: BinBoarderNone
    preset::I32(12, 1),  // Coordinate: AdjustedCoordinate
    preset::I16(16, 1),  // LabelNum
    preset::I16(18, 10), // OffsetX
    preset::I16(20, 10), // OffsetY
};

// One label judged (Specify, label 0); the widths and heights inside the image.
inline constexpr PresetAt kJudgementStart[] = {preset::I32(0, 1), preset::I32(4, 0)};
inline constexpr PresetAt kJudgementSizes[] = {
    preset::I32(88, 0),  preset::I32(92, 512),  // WidthMin
    preset::I32(96, 0),  preset::I32(100, 512), // WidthMax
    preset::I32(104, 0), preset::I32(108, 480), // HeightMin
    preset::I32(112, 0), preset::I32(116, 480), // HeightMax
};
inline constexpr auto kJudgement =
    block_presets::Join(kJudgementStart, block_presets::kLabelJudgeRanges, kJudgementSizes);

} // namespace shape_presets

// The blob block's layout up to 1,344 under other keys. The reference image is
// "VirtualRefimageNum"; "Detailes" is the data's own spelling.
inline constexpr Field kShapeParamFields[] = {
    row::Enum(0, "Camera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "VirtualRefimageNum").Preset(-1),
    row::Rec(8, "Preprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "Items", kShapeItemsTable).PresetInside(shape_presets::kItems),
    row::Rec(432, "Measurement", kMeasurementAreaTable).PresetInside(shape_presets::kMeasurement),
    row::Rec(736, "Mask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1280, "InitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1288, "InitialAngle").Preset(0),
    row::Rec(1292, "Threshold", kBinarizeSettingTable).PresetInside(block_presets::kBinarizeThreshold),
    row::Rec(1304, "Noise", kBlobNoiseRemoveTable).PresetInside(block_presets::kLabelNoise),
    row::Rec(1344, "Detailes", kShapeDetailesTable).PresetInside(shape_presets::kDetailes),
    row::Rec(1368, "Judgement", kShapeJudgementTable).PresetInside(shape_presets::kJudgement.at),
};
inline constexpr RecordTable kShapeParamTable{"ShapeParam", 1488, kShapeParamFields, nullptr, ReadStart::Presets};
class CShapeParamConv final : public CTableConv<kShapeParamTable> {};
