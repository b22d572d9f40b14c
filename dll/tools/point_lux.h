#pragma once
// The records of the point tool (the arrangement of up to 64 points, the detail and the
// judgement of the points, whose layout the detail's mode chooses) and the illumination
// correction of the lux tool.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/range_items.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

inline constexpr Field kPointSizeFields[] = {
    row::U16(0, "PointSizeWidth"),
    row::U16(2, "PointSizeHeight"),
};
inline constexpr RecordTable kPointSizeTable{"PointSize", 4, kPointSizeFields};
class CPointSizeConv final : public CTableConv<kPointSizeTable> {};

inline constexpr Field kPointProcessFields[] = {
    row::U16(0, "PointProcessColumn"),
    row::U16(2, "PointProcessRow"),
};
inline constexpr RecordTable kPointProcessTable{"PointProcess", 4, kPointProcessFields};
class CPointProcessConv final : public CTableConv<kPointProcessTable> {};

// "Arrey" and "Apace" are the data's own spellings: the numbers of columns and rows, and
// the spacing between them.
inline constexpr Field kPointAreaFields[] = {
    row::I8(0, "PointAreaPointNum"),
    row::Bytes(1, 1),
    row::Rec(2, "PointAreaSize", kPointSizeTable),
    row::Rec(6, "PointAreaPoint", kPointTable).Array(64),
    row::Rec(262, "PointAreaArrey", kPointProcessTable),
    row::Rec(266, "PointAreaApace", kPointProcessTable),
    row::Flag(270, "PointAreaComplete"),
    row::Bytes(271, 1),
};
inline constexpr RecordTable kPointAreaTable{"PointArea", 272, kPointAreaFields};
class CPointAreaConv final : public CTableConv<kPointAreaTable> {};

// The mode chooses the member of the judgement's union of point values.
inline constexpr Field kPointDetailFields[] = {
    row::Enum(0, "PointDetailMode", kPointDetailModeEnum),
    row::U8(4, "PointDetailPercentage"),
    row::Bytes(5, 3),
};
inline constexpr RecordTable kPointDetailTable{"PointDetail", 8, kPointDetailFields};
class CPointDetailConv final : public CTableConv<kPointDetailTable> {};

// By the detail's mode: one colour byte per point (0 black, 1 white), or one byte range per
// point. Both hold only bytes, so no member is swapped.
inline constexpr UnionMember kPointJudgePointMembers[] = {
    {0, row::U8(0, "PointJudgePoint").Array(64)},
    {1, row::Rec(0, "PointJudgePoint", kUCharRangeTable).Array(64)},
};
inline constexpr UnionTable kPointJudgePointUnion{"PointJudgePoint", 128, kPointJudgePointMembers};

// The owner passes the detail's mode word, as stored, in the index argument.
inline constexpr Field kPointJudgeFields[] = {
    row::Enum(0, "PointJudgeMethod", kJudgementMethodEnum),
    row::UnionByIndex(4, nullptr, kPointJudgePointUnion),
};
inline constexpr RecordTable kPointJudgeTable{"PointJudge", 132, kPointJudgeFields};
class CPointJudgeConv final : public CTableConv<kPointJudgeTable> {};

// Judgement belongs to the twin range converter, whose behaviour is the plain range's.
inline constexpr Field kModuleLuxIlluminationFields[] = {
    row::U8(0, "Reference"),
    row::U8(1, "Times"),
    row::Bytes(2, 2),
    row::Enum(4, "Execute", kEnableDisableEnum),
    row::Rec(8, "Area", kShapeAreaTable),
    row::Rec(144, "Judgement", kLowerUpperTable),
};
inline constexpr RecordTable kModuleLuxIlluminationTable{"ModuleLuxIllumination", 152, kModuleLuxIlluminationFields};
class CModuleLuxIlluminationConv final : public CTableConv<kModuleLuxIlluminationTable> {};
