#pragma once
// The parameter block of a gray-scale pattern search module (type 3), which uses the whole
// 1,736 bytes: camera, reference image, preprocessing, two search models, four masks with
// what each applies to, details, standard points and angles, and the judgement; and the
// renumbering of references to its result elements in data older than version 5000000.
#include <cstdint>

#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/modules/block_presets.h"
#include "dll/tools/gray_search.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace gray_search_presets {


// The detail record: element n of each pair belongs to model n.
// No DensityMode: the detail record sets a missing one itself.
inline constexpr PresetAt kDetail[] = {
    preset::I32(0, 1),      // Coordinate: AdjustedCoordinate
    preset::I32(4, 0),      // SortType: YXOrder
    preset::I16(8, 1),      // SearchNumber
    preset::I16(10, 7000),  // Scorethrshold
    preset::I16(12, 0),     // ReferenceLabel
    preset::I16(14, 100),   // NearestNeighborDistancereX
    preset::I16(16, 100),   // NearestNeighborDistancereY
    preset::U8(20, 70),     // Density_0
    preset::U8(21, 70),     // Density_1
    preset::U8(22, 1),      // Skip_0
    preset::U8(23, 1),      // Skip_1
    preset::I16(24, 5000),  // LowerMatch_0
    preset::I16(26, 5000),  // LowerMatch_1
    preset::I32(28, 3),     // Compress_0: Compress3
    preset::I32(32, 3),     // Compress_1
    preset::I32(36, 4),     // StandardPosition_0: AutoCenter
    preset::I32(40, 4),     // StandardPosition_1
    preset::I16(44, 0),     // StandardOffset_0.Point_X
    preset::I16(46, 0),     // StandardOffset_0.Point_Y
    preset::I16(48, 0),     // StandardOffset_1.Point_X
    preset::I16(50, 0),     // StandardOffset_1.Point_Y
};

// The judgement record; the angle range ends at -179999, not -180000.
inline constexpr PresetAt kJudgement[] = {
    preset::I32(0, 0),        preset::I32(4, 511999),   // CoordinateX_0
    preset::I32(8, 0),        preset::I32(12, 511999),  // CoordinateX_1
    preset::I32(16, 0),       preset::I32(20, 479999),  // CoordinateY_0
    preset::I32(24, 0),       preset::I32(28, 479999),  // CoordinateY_1
    preset::I32(32, -511999), preset::I32(36, 511999),  // DeviateX_0
    preset::I32(40, -511999), preset::I32(44, 511999),  // DeviateX_1
    preset::I32(48, -479999), preset::I32(52, 479999),  // DeviateY_0
    preset::I32(56, -479999), preset::I32(60, 479999),  // DeviateY_1
    preset::I32(64, 0),       preset::I32(68, 10000),   // Match_0
    preset::I32(72, 0),       preset::I32(76, 10000),   // Match_1
    preset::U8(80, 0),        preset::U8(81, 100),      // Density_0
    preset::U8(82, 0),        preset::U8(83, 100),      // Density_1
    preset::I8(84, 1),        preset::I8(85, 1),        // Detect_0
    preset::I8(86, 1),        preset::I8(87, 1),        // Detect_1
    preset::I32(88, -179999), preset::I32(92, 180000),  // RelativeAngle
    preset::I16(96, 0),       preset::I16(98, 128),     // DetectNumber
    preset::I32(100, 0),                                // Designation: DesignationAll
    preset::I32(104, 0),                                // Label
};

// The two search models differ: model 0 searches the rectangle 20, 20, 491, 459 of its
// rectangular areas, model 1 is off and has no areas.
inline constexpr PresetAt kBlock[] = {
    preset::I32(428, 1),      // Measurement_0.Measurement: Enable
    preset::I32(440, 1),      // Measurement_0.ReferenceArea.Shape: Rect
    preset::I32(576, 1),      // Measurement_0.SearchArea.Shape: Rect
    preset::I16(580, 20),     // Measurement_0.SearchArea.Area.Rect.Left
    preset::I16(582, 20),     // .Top
    preset::I16(584, 491),    // .Right
    preset::I16(586, 459),    // .Bottom
    preset::I32(712, 0),      // Measurement_1.Measurement: Disable
    preset::I32(724, 0),      // Measurement_1.ReferenceArea.Shape: None
    preset::I32(860, 0),      // Measurement_1.SearchArea.Shape: None
};

} // namespace gray_search_presets

// MaskTarget n: 1 when mask n applies to the pattern area, 0 when to the search area; only
// the text FALSE clears it, and a missing key sets it.
inline constexpr Field kGraySearchParameterFields[] = {
    row::Enum(0, "Camera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "RefimageNum").Preset(-1),
    row::Rec(8, "Preprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "Measurement", kGSearchMeasurementTable).Array(2),
    row::Flag(996, "MaskTarget").Array(4).Preset(1).MissingStores(1),
    row::Rec(1000, "Mask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1544, "Detail", kGSearchDetailTable).PresetInside(gray_search_presets::kDetail),
    row::Rec(1596, "Standard", kPointXYTable).Array(2).PresetInside(block_presets::kUnsetPoint),
    row::Rec(1612, "InitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1620, "InitialFintAngle").Preset(0),
    row::I32(1624, "StandardAngle").Preset(0),
    row::Rec(1628, "Judgement", kGSearchJudgementTable).PresetInside(gray_search_presets::kJudgement),
};
inline constexpr RecordTable kGraySearchParameterTable{"GraySearchParameter", 1736, kGraySearchParameterFields,
                                                       nullptr, ReadStart::Presets, gray_search_presets::kBlock};

class CGraySearchParameterConv final : public CTableConv<kGraySearchParameterTable> {
public:
    // The element number to store for a reference of kind referenceKind (0 value, 1
    // judgement, 2 X, 3 Y, 4 angle of a position adjustment) to element elementNo of the
    // gray search module moduleIndex, read from data of version. Data of 5000000 or newer,
    // a module outside the table and kinds 2 and 3 keep the number; swap 1: the table is
    // in the sensor's order.
    static int ConvertOldElementNo(int version, int moduleIndex, int elementNo, const void* moduleTable,
                                   int referenceKind, uint8_t swap);
    // Value and judgement references: the old number of the result items that exist by
    // the two models' Measurement words, -1 for none or for an item the new numbering
    // lacks (the two models' old angle items).
    static int ConvertOldResultElementNo(int elementNo, int model0, int model1);
    // The angle of a position adjustment: of the old angle items only the co-angle of the
    // two models remains, as number 0.
    static int ConvertOldAdjustElementNo(int elementNo, int model0, int model1);
};
