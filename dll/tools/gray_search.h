#pragma once
// The records of the gray-scale pattern search tool: search model (reference rectangle,
// reference area, search area), search details and judgement.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/range_items.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

inline constexpr Field kGSearchMeasurementFields[] = {
    row::Enum(0, "Measurement", kEnableDisableEnum),
    row::Rec(4, "ReferenceRect", kRectTable),
    row::Rec(12, "ReferenceArea", kShapeAreaTable),
    row::Rec(148, "SearchArea", kShapeAreaTable),
};
inline constexpr RecordTable kGSearchMeasurementTable{"GSearchMeasurement", 284, kGSearchMeasurementFields};
class CGSearchMeasurementConv final : public CTableConv<kGSearchMeasurementTable> {};

// Element i of each pair belongs to search model i. A missing DensityMode is on; a Skip
// outside 1 to 8, read or kept, is stored as 1. Keys keep the data's own spellings.
inline constexpr Field kGSearchDetailFields[] = {
    row::Enum(0, "Coordinate", kCoordinateEnum),
    row::Enum(4, "SortType", kSortTypeEnum),
    row::I16(8, "SearchNumber"),
    row::I16(10, "Scorethrshold"),
    row::I16(12, "ReferenceLabel"),
    row::I16(14, "NearestNeighborDistancereX"),
    row::I16(16, "NearestNeighborDistancereY"),
    row::Flag(18, "DensityMode").Array(2).MissingStores(1),
    row::U8(20, "Density").Array(2),
    row::U8(22, "Skip").Array(2).OutOfRangeStores(1, 8, 1),
    row::I16(24, "LowerMatch").Array(2),
    row::Enum(28, "Compress", kCompressEnum).Array(2),
    row::Enum(36, "StandardPosition", kStandardPositionEnum).Array(2),
    row::Rec(44, "StandardOffset", kPointTable).Array(2),
};
inline constexpr RecordTable kGSearchDetailTable{"GSearchDetail", 52, kGSearchDetailFields};
class CGSearchDetailConv final : public CTableConv<kGSearchDetailTable> {};

// A missing Label clears it.
inline constexpr Field kGSearchJudgementFields[] = {
    row::Rec(0, "CoordinateX", kLowerUpperTable).Array(2),
    row::Rec(16, "CoordinateY", kLowerUpperTable).Array(2),
    row::Rec(32, "DeviateX", kLowerUpperTable).Array(2),
    row::Rec(48, "DeviateY", kLowerUpperTable).Array(2),
    row::Rec(64, "Match", kLowerUpperTable).Array(2),
    row::Rec(80, "Density", kUCharRangeTable).Array(2),
    row::Rec(84, "Detect", kCharRangeTable).Array(2),
    row::Rec(88, "RelativeAngle", kLowerUpperTable),
    row::Rec(96, "DetectNumber", kShortRangeTable),
    row::Enum(100, "Designation", kDesignationEnum),
    row::I32(104, "Label").MissingStores(0),
};
inline constexpr RecordTable kGSearchJudgementTable{"GSearchJudgement", 108, kGSearchJudgementFields};
class CGSearchJudgementConv final : public CTableConv<kGSearchJudgementTable> {};
