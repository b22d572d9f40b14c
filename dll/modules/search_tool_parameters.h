#pragma once
// The parameter blocks of the three search tools: the angle search (type 15, 612 bytes of
// the block), the circle search (type 16, 1,376 bytes) and the line search (type 19, 652
// bytes). Each starts with its camera, reference image and preprocessing.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/modules/block_presets.h"
#include "dll/tools/angle_circle_line_search.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace search_tool_presets {

// A two-level binarize record's range: 20 to 255 (binarize and inversion as they were).
inline constexpr PresetAt kThresholdRange[] = {preset::U8(8, 20), preset::U8(9, 255)};

inline constexpr PresetAt kASearchJudge[] = {
    preset::I32(0, -90000), preset::I32(4, 90000), // Angle
    preset::I32(8, -90000), preset::I32(12, 90000), // RelativeAngle
};

// A white circle searched in the centre rectangle, inside the ring of radii 128 and 120
// about the image's centre.
inline constexpr PresetAt kCSearchMesurment[] = {
    preset::I32(0, 0), // Circle: WhiteCircle
    preset::I32(4, 1), preset::I16(8, 192), preset::I16(10, 176), preset::I16(12, 319), preset::I16(14, 303),
    preset::I32(140, 11), // DoubleSircle.Shape: DoubleCircle
    preset::I16(144, 256), preset::I16(146, 240), preset::I16(148, 128), preset::I16(150, 120),
};
inline constexpr PresetAt kCSearchThreshold[] = {
    preset::U8(8, 20), preset::U8(9, 255),   // CompressImage.Range
    preset::U8(20, 20), preset::U8(21, 255), // OriginalImage.Range
};
inline constexpr PresetAt kCSearchDetails[] = {
    preset::I32(0, 0), // Precision: HighlyPrecision
    preset::I32(4, 1), // Coordinate: AdjustedCoordinate
};
inline constexpr PresetAt kCSearchJudge[] = {
    preset::I32(0, 0),        preset::I32(4, 511999),  // CenterX
    preset::I32(8, 0),        preset::I32(12, 479999), // CenterY
    preset::I32(16, 0),       preset::I32(20, 256000), // Radius
    preset::I32(24, -511999), preset::I32(28, 511999), // DeviateX
    preset::I32(32, -479999), preset::I32(36, 479999), // DeviateY
    preset::I8(40, 1),        preset::I8(41, 1),       // Detect
};

// The noise mode has no preset: its enumeration stores LightNoise for a missing key.
inline constexpr PresetAt kLSearchDetails[] = {
    preset::I32(0, 10), // DetectMinmum
    preset::I32(4, 2),  // MarginOfBreak
    preset::I32(12, 1), // Coordinate: AdjustedCoordinate
};
// The edge count range has no preset.
inline constexpr PresetAt kLSearchJudge[] = {
    preset::I32(0, 0),  preset::I32(4, 511999),  // StartX
    preset::I32(8, 0),  preset::I32(12, 479999), // StartY
    preset::I32(16, 0), preset::I32(20, 511999), // EndX
    preset::I32(24, 0), preset::I32(28, 479999), // EndY
    preset::I8(40, 1),  preset::I8(41, 1),       // Detect
};

} // namespace search_tool_presets

inline constexpr Field kASearchParamFields[] = {
    row::Enum(0, "Camera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "RefImageNum").Preset(-1),
    row::Rec(8, "Preprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "Measurement", kShapeAreaTable).PresetInside(block_presets::kCentreRectArea),
    row::Rec(564, "InitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(572, "InitialAngle").Preset(0),
    row::Rec(576, "Detailes", kNoiseModeTable),
    row::Rec(580, "Threshold", kBinarizeInvertTable).PresetInside(search_tool_presets::kThresholdRange),
    row::I32(592, "StandardAngle").Preset(0),
    row::Rec(596, "Judge", kASearchJudgeTable).PresetInside(search_tool_presets::kASearchJudge),
};
inline constexpr RecordTable kASearchParamTable{"ASearchParam", 612, kASearchParamFields, nullptr,
                                                ReadStart::Presets};
class CASearchParamConv final : public CTableConv<kASearchParamTable> {};

// "Mesurment" is the data's own spelling. The masks and noise-removal steps have no preset.
inline constexpr Field kCSearchParamFields[] = {
    row::Enum(0, "Camera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "RefImageNum").Preset(-1),
    row::Rec(8, "Preprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "Mesurment", kCSearchMesurmentTable).PresetInside(search_tool_presets::kCSearchMesurment),
    row::Rec(704, "Mask", kShapeAreaTable).Array(4),
    row::Rec(1248, "Threshold", kCSearchThresholdTable).PresetInside(search_tool_presets::kCSearchThreshold),
    row::Rec(1272, "Standard", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::Rec(1280, "NoiseRemove", kNoiseRemoveTable).Array(4),
    row::Rec(1312, "Details", kCSearchDetailsTable).PresetInside(search_tool_presets::kCSearchDetails),
    row::Rec(1320, "Judge", kCSearchJudgeTable).PresetInside(search_tool_presets::kCSearchJudge),
    row::Rec(1364, "InitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1372, "InitialAngle").Preset(0),
};
inline constexpr RecordTable kCSearchParamTable{"CSearchParam", 1376, kCSearchParamFields, nullptr,
                                                ReadStart::Presets};
class CCSearchParamConv final : public CTableConv<kCSearchParamTable> {};

// The reference image is RefimageNum here, as in the gray search. Object has no preset.
inline constexpr Field kLSearchParamFields[] = {
    row::Enum(0, "Camera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "RefimageNum").Preset(-1),
    row::Rec(8, "Preprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "Measurement", kShapeAreaTable).PresetInside(block_presets::kCentreRectArea),
    row::Enum(564, "Object", kLSearchObjectEnum),
    row::Rec(568, "Threshold", kBinarizeInvertTable).PresetInside(search_tool_presets::kThresholdRange),
    row::Rec(580, "Details", kLSearchDetailsTable).PresetInside(search_tool_presets::kLSearchDetails),
    row::Rec(596, "Judge", kLSearchJudgeTable).PresetInside(search_tool_presets::kLSearchJudge),
    row::Rec(640, "InitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(648, "InitialAngle").Preset(0),
};
inline constexpr RecordTable kLSearchParamTable{"LSearchParam", 652, kLSearchParamFields, nullptr,
                                                ReadStart::Presets};
class CLSearchParamConv final : public CTableConv<kLSearchParamTable> {};
