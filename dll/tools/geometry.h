#pragma once
// The records of the geometry tool: the measurement (what is computed, from the results of
// which three modules) with its module references, and the judgement ranges.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/tools/sub_records.h"

// The reference kind of a geometry condition's element number.
inline constexpr int8_t kGeometryConditionReference = 5;

// A result of another module: its number and the element number within its results, which
// old data may number differently (renumbered by the referenced module's type when read).
inline constexpr Field kGeometryConditionFields[] = {
    row::I32(0, "GeometryConditionModule"),
    row::I32(4, "GeometryConditionElement").ElementOf(0, kGeometryConditionReference),
};
inline constexpr RecordTable kGeometryConditionTable{"GeometryCondition", 8, kGeometryConditionFields};
class CGeometryConditionConv final : public CTableConv<kGeometryConditionTable> {};

inline constexpr Field kGeometryMeasFields[] = {
    row::Enum(0, "GeometryMeasKind", kGeometryMeasKindEnum),
    row::Rec(4, "GeometryMeasCondition", kGeometryConditionTable).Array(3),
};
inline constexpr RecordTable kGeometryMeasTable{"GeometryMeas", 28, kGeometryMeasFields};
class CGeometryMeasConv final : public CTableConv<kGeometryMeasTable> {};

inline constexpr Field kGeometryJudgeFields[] = {
    row::Rec(0, "GeometryJudgeCoordinateX", kLowerUpperTable),
    row::Rec(8, "GeometryJudgeCoordinateY", kLowerUpperTable),
    row::Rec(16, "GeometryJudgeDistance", kLowerUpperTable),
    row::Rec(24, "GeometryJudgeAngle", kLowerUpperTable),
    row::Rec(32, "GeometryJudgeStartX", kLowerUpperTable),
    row::Rec(40, "GeometryJudgeStartY", kLowerUpperTable),
    row::Rec(48, "GeometryJudgeEndX", kLowerUpperTable),
    row::Rec(56, "GeometryJudgeEndY", kLowerUpperTable),
    row::Rec(64, "GeometryJudgeDeviateX", kLowerUpperTable).Array(2),
    row::Rec(80, "GeometryJudgeDeviateY", kLowerUpperTable).Array(2),
    row::Rec(96, "GeometryJudgeRelativeAngle", kLowerUpperTable),
};
inline constexpr RecordTable kGeometryJudgeTable{"GeometryJudge", 104, kGeometryJudgeFields};
class CGeometryJudgeConv final : public CTableConv<kGeometryJudgeTable> {};
