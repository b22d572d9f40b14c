#pragma once
// The parameter blocks of the point tool (type 22, 1,440 bytes of the block: up to 64
// measuring points inside an area, each judged by its binarized or average gray value) and
// the shift tool (type 23, 1,268 bytes: edge positions, or light and dark lengths, measured
// cell by cell across an area).
#include <cstdint>

#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/block_presets.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/tools/point_lux.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/shift.h"
#include "dll/tools/sub_records.h"

namespace point_shift_presets {

inline constexpr uint32_t kPoints = 64;

struct PointAreaList {
    PresetAt at[3 + 2 * kPoints + 4];
};

// One point of 32 x 32 pixels at the image's centre, the other 63 at the origin, one column
// and one row without spacing. Whether the arrangement is complete has no preset.
consteval PointAreaList MakePointArea()
{
    PointAreaList list{};
    uint32_t n = 0;
    list.at[n++] = preset::I8(0, 1);   // PointAreaPointNum
    list.at[n++] = preset::U16(2, 32); // PointAreaSize.PointSizeWidth
    list.at[n++] = preset::U16(4, 32); // PointAreaSize.PointSizeHeight
    for (uint32_t point = 0; point < kPoints; ++point) {
        list.at[n++] = preset::I16(6 + 4 * point, point == 0 ? 256 : 0); // Point_X
        list.at[n++] = preset::I16(8 + 4 * point, point == 0 ? 240 : 0); // Point_Y
    }
    list.at[n++] = preset::U16(262, 1); // PointAreaArrey.PointProcessColumn
    list.at[n++] = preset::U16(264, 1); // PointAreaArrey.PointProcessRow
    list.at[n++] = preset::U16(266, 0); // PointAreaApace.PointProcessColumn
    list.at[n++] = preset::U16(268, 0); // PointAreaApace.PointProcessRow
    return list;
}
inline constexpr PointAreaList kPointArea = MakePointArea();

// Binary, a point counts at 100 % of its pixels.
inline constexpr PresetAt kPointDetail[] = {preset::I32(0, 0), preset::U8(4, 100)};

// All points judged as one (JudgementMethodPackage); the points' own judgements have no
// preset.
inline constexpr PresetAt kPointJudgement[] = {preset::I32(0, 0)};

// Edge points (not lengths) in a projected rectangle over the whole image, cells of 20
// pixels, 30 wide, to the right, any change of edge.
inline constexpr PresetAt kShiftMeasurement[] = {
    preset::I32(0, 0),  // ShiftAreaEdgeMode: PointMode
    preset::I32(4, 1),  // ShiftAreaShape: Rect
    preset::I32(8, 1),  // ShiftAreaProjection: Enable
    preset::I32(12, 0), // ShiftAreaShift.ShiftCellNumber
    preset::I32(16, 0), // ShiftAreaShift.ShiftWay: ShiftWayRight
    preset::I32(20, 20), // ShiftAreaShift.ShiftCellWidth
    preset::I32(24, 30), // ShiftAreaShift.ShiftWidth
    preset::I32(28, 0), // ShiftAreaMode: EdgeChange
    preset::I32(32, 0), // ShiftAreaDirection: ShiftDirectionRight
    preset::I32(36, 1), // ShiftAreaArea.Shape: Rect
    preset::I16(40, 0), preset::I16(42, 0), preset::I16(44, 511), preset::I16(46, 479),
};

// Output up to cell 255, lengths of 5 to 512, in adjusted coordinates.
inline constexpr PresetAt kShiftDetails[] = {
    preset::I32(0, 255), // ShiftDetailsOutputCell
    preset::I32(4, 5),   preset::I32(8, 512), // ShiftDetailsLengthRange
    preset::I32(12, 1),  // ShiftDetailsCoordinate: AdjustedCoordinate
};

// Every cell judged; the cell range 0 to 255 lies behind the radii.
inline constexpr PresetAt kShiftJudgement[] = {
    preset::I32(0, 0),        preset::I32(4, 0),        // ShiftJudgeDesignation, ShiftJudgeCell
    preset::I32(8, 0),        preset::I32(12, 511999),  // ShiftJudgeLength
    preset::I32(16, -179999), preset::I32(20, 180000),  // ShiftJudgeAngle
    preset::I8(24, 1),        preset::I8(25, 1),        // ShiftJudgeDetect
    preset::I32(28, 0),       preset::I32(32, 511999),  // ShiftJudgeCoordinateX_0
    preset::I32(36, 0),       preset::I32(40, 511999),  // ShiftJudgeCoordinateX_1
    preset::I32(44, 0),       preset::I32(48, 479999),  // ShiftJudgeCoordinateY_0
    preset::I32(52, 0),       preset::I32(56, 479999),  // ShiftJudgeCoordinateY_1
    preset::I32(60, 0),       preset::I32(64, 99999999), // ShiftJudgeRadius_0
    preset::I32(68, 0),       preset::I32(72, 99999999), // ShiftJudgeRadius_1
    preset::I32(76, 0),       preset::I32(80, 255),     // ShiftJudgeCell (the range)
};

} // namespace point_shift_presets

// The judgement's point values take their form from the detail's mode word as it stands
// when their turn comes: read just before them, or already converted by SwapBytes.
inline constexpr Field kPointParamFields[] = {
    row::Enum(0, "PointCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "PointRefimageNum").Preset(-1),
    row::Rec(8, "PointPreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "PointArea", kPointAreaTable).PresetInside(point_shift_presets::kPointArea.at),
    row::Rec(700, "PointMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1244, "PointThreshold", kBinarizeSettingTable).PresetInside(block_presets::kBinarizeThreshold),
    row::Rec(1256, "PointNoise", kNoiseRemoveTable).Array(4).PresetInside(block_presets::kNoNoiseRemoval),
    row::Rec(1288, "PointDetail", kPointDetailTable).PresetInside(point_shift_presets::kPointDetail),
    row::Rec(1296, "PointJudgement", kPointJudgeTable)
        .IndexFromWordAt(1288)
        .PresetInside(point_shift_presets::kPointJudgement),
    row::Rec(1428, "PointInitAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1436, "PointInitAngle").Preset(0),
};
inline constexpr RecordTable kPointParamTable{"PointParam", 1440, kPointParamFields, nullptr, ReadStart::Presets};
class CPointParamConv final : public CTableConv<kPointParamTable> {};

inline constexpr Field kShiftParamFields[] = {
    row::Enum(0, "ShiftCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "ShiftRefimageNum").Preset(-1),
    row::Rec(8, "ShiftPreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "ShiftMeasurement", kShiftAreaTable).PresetInside(point_shift_presets::kShiftMeasurement),
    row::Rec(600, "ShiftMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1144, "ShiftThreshold", kShiftThresholdTable).PresetInside(block_presets::kUndividedEdgeThresholds),
    row::Rec(1156, "ShiftInitAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1164, "ShiftInitAngle").Preset(0),
    row::Rec(1168, "ShiftDetails", kShiftDetailsTable).PresetInside(point_shift_presets::kShiftDetails),
    row::Rec(1184, "ShiftJudgement", kShiftJudgeTable).PresetInside(point_shift_presets::kShiftJudgement),
};
inline constexpr RecordTable kShiftParamTable{"ShiftParam", 1268, kShiftParamFields, nullptr, ReadStart::Presets};
class CShiftParamConv final : public CTableConv<kShiftParamTable> {};
