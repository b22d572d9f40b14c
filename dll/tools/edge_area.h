#pragma once
// The records of the edge and area tools: edge measurement (method, direction, area
// scanned), edge thresholds, the coordinate mode of edge results, the edge judgement ranges
// and the area judgement range.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

inline constexpr Field kEdgeMeasurementFields[] = {
    row::Enum(0, "EdgeMode", kEdgeModeEnum),
    row::Enum(4, "EdgeDirection", kDirectionEnum),
    row::Rec(8, "EdgeArea", kShapeAreaTable),
};
inline constexpr RecordTable kEdgeMeasurementTable{"EdgeMeasurement", 144, kEdgeMeasurementFields};
class CEdgeMeasurementConv final : public CTableConv<kEdgeMeasurementTable> {};

// Unsigned bytes, unlike the signed bytes of the shared records; never swapped. Owners pack
// these records 3 bytes apart.
inline constexpr Field kEdgeThresFields[] = {
    row::U8(0, "EdgeThresDifference"),
    row::U8(1, "EdgeThresWidth"),
    row::U8(2, "EdgeThresFlatWidth"),
};
inline constexpr RecordTable kEdgeThresTable{"EdgeThres", 3, kEdgeThresFields};
class CEdgeThresConv final : public CTableConv<kEdgeThresTable> {};

inline constexpr Field kEdgeAdjustModeFields[] = {
    row::Enum(0, "EdgeAdjustMode", kCoordinateEnum),
};
inline constexpr RecordTable kEdgeAdjustModeTable{"EdgeAdjustMode", 4, kEdgeAdjustModeFields};
class CEdgeAdjustModeConv final : public CTableConv<kEdgeAdjustModeTable> {};

// Element i of each pair belongs to measurement model i; the relative angle is one range
// between the two models. The keys keep the data's own spelling "Jugement".
inline constexpr Field kEdgeJugementFields[] = {
    row::Rec(0, "EdgeJugementCoordinateX", kLowerUpperTable).Array(2),
    row::Rec(16, "EdgeJugementCoordinateY", kLowerUpperTable).Array(2),
    row::Rec(32, "EdgeJugementDeviateX", kLowerUpperTable).Array(2),
    row::Rec(48, "EdgeJugementDeviateY", kLowerUpperTable).Array(2),
    row::Rec(64, "EdgeJugementDetect", kCharRangeTable).Array(2),
    row::Rec(68, "EdgeJugementRelativeAngle", kLowerUpperTable),
};
inline constexpr RecordTable kEdgeJugementTable{"EdgeJugement", 76, kEdgeJugementFields};
class CEdgeJugementConv final : public CTableConv<kEdgeJugementTable> {};

// One range, written one key level below the record's own key.
inline constexpr Field kAreaJudgeAreaFields[] = {
    row::Rec(0, "AreaJudgeArea", kLowerUpperTable),
};
inline constexpr RecordTable kAreaJudgeAreaTable{"AreaJudgeArea", 8, kAreaJudgeAreaFields};
class CAreaJudgeAreaConv final : public CTableConv<kAreaJudgeAreaTable> {};
