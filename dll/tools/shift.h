#pragma once
// The records of the shift tool: the cell division, the measurement area, the detail
// settings, the judgement of all cells or one cell, and the edge threshold.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/tools/edge_area.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

inline constexpr Field kShiftAreaShiftFields[] = {
    row::I32(0, "ShiftCellNumber"),
    row::Enum(4, "ShiftWay", kShiftWayEnum),
    row::I32(8, "ShiftCellWidth"),
    row::I32(12, "ShiftWidth"),
};
inline constexpr RecordTable kShiftAreaShiftTable{"ShiftAreaShift", 16, kShiftAreaShiftFields};
class CShiftAreaShiftConv final : public CTableConv<kShiftAreaShiftTable> {};

inline constexpr Field kShiftAreaFields[] = {
    row::Enum(0, "ShiftAreaEdgeMode", kShiftAreaEdgeModeEnum),
    row::Enum(4, "ShiftAreaShape", kShapeEnum),
    row::Enum(8, "ShiftAreaProjection", kEnableDisableEnum),
    row::Rec(12, "ShiftAreaShift", kShiftAreaShiftTable),
    row::Enum(28, "ShiftAreaMode", kEdgeModeEnum),
    row::Enum(32, "ShiftAreaDirection", kShiftDirectionEnum),
    row::Rec(36, "ShiftAreaArea", kShapeAreaTable),
};
inline constexpr RecordTable kShiftAreaTable{"ShiftArea", 172, kShiftAreaFields};
class CShiftAreaConv final : public CTableConv<kShiftAreaTable> {};

inline constexpr Field kShiftDetailsFields[] = {
    row::I32(0, "ShiftDetailsOutputCell"),
    row::Rec(4, "ShiftDetailsLengthRange", kLowerUpperTable),
    row::Enum(12, "ShiftDetailsCoordinate", kCoordinateEnum),
};
inline constexpr RecordTable kShiftDetailsTable{"ShiftDetails", 16, kShiftDetailsFields};
class CShiftDetailsConv final : public CTableConv<kShiftDetailsTable> {};

// ShiftJudgeCell names both the judged cell's number (one line) and, last, a range (the
// lines ShiftJudgeCell.Lower and .Upper): the keys do not collide.
inline constexpr Field kShiftJudgeFields[] = {
    row::Enum(0, "ShiftJudgeDesignation", kDesignationEnum),
    row::I32(4, "ShiftJudgeCell"),
    row::Rec(8, "ShiftJudgeLength", kLowerUpperTable),
    row::Rec(16, "ShiftJudgeAngle", kLowerUpperTable),
    row::Rec(24, "ShiftJudgeDetect", kCharRangeTable),
    row::Bytes(26, 2),
    row::Rec(28, "ShiftJudgeCoordinateX", kLowerUpperTable).Array(2),
    row::Rec(44, "ShiftJudgeCoordinateY", kLowerUpperTable).Array(2),
    row::Rec(60, "ShiftJudgeRadius", kLowerUpperTable).Array(2),
    row::Rec(76, "ShiftJudgeCell", kLowerUpperTable),
};
inline constexpr RecordTable kShiftJudgeTable{"ShiftJudge", 84, kShiftJudgeFields};
class CShiftJudgeConv final : public CTableConv<kShiftJudgeTable> {};

// The pitch threshold's layout under other keys: thresholds at 4 and 7.
inline constexpr Field kShiftThresholdFields[] = {
    row::Enum(0, "ShiftThresholdDivide", kDivideThresholdEnum),
    row::Rec(4, "ShiftThresholdEdge", kEdgeThresTable).Array(2),
    row::Bytes(10, 2),
};
inline constexpr RecordTable kShiftThresholdTable{"ShiftThreshold", 12, kShiftThresholdFields};
class CShiftThresholdConv final : public CTableConv<kShiftThresholdTable> {};
