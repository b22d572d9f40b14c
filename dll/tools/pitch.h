#pragma once
// The records of the pitch tool: the measurement-item word, the measurement area, the
// detail settings, the judgement and the edge threshold.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/tools/edge_area.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

// Bit 0 the number of pitches, bits 1 to 5 the light and dark widths and distances and the
// pitch height; the other bits travel unchanged.
inline constexpr Field kPitchItemsFields[] = {
    row::Bits(0, "PitchItems"),
};
inline constexpr RecordTable kPitchItemsTable{"PitchItems", 4, kPitchItemsFields};
class CPitchItemsConv final : public CTableConv<kPitchItemsTable> {};

inline constexpr Field kPitchAreaFields[] = {
    row::Enum(0, "PitchAreaShape", kShapeEnum),
    row::Enum(4, "PitchAreaDirection", kPitchDirectionEnum),
    row::Enum(8, "PitchAreaHeightDirection", kPitchDirectionEnum),
    row::Rec(12, "PitchAreaArea", kShapeAreaTable),
};
inline constexpr RecordTable kPitchAreaTable{"PitchArea", 148, kPitchAreaFields};
class CPitchAreaConv final : public CTableConv<kPitchAreaTable> {};

// A missing OutputPitch is 0.
inline constexpr Field kModulePitchDetailesFields[] = {
    row::Rec(0, "LightRange", kLowerUpperTable),
    row::Rec(8, "DarkRange", kLowerUpperTable),
    row::I16(16, "OutputPitch").MissingStores(0),
    row::Bytes(18, 2),
    row::Enum(20, "Coordinate", kCoordinateEnum),
};
inline constexpr RecordTable kModulePitchDetailesTable{"ModulePitchDetailes", 24, kModulePitchDetailesFields};
class CModulePitchDetailesConv final : public CTableConv<kModulePitchDetailesTable> {};

// The pitch numbers judged when the designation specifies them; a missing one is 0.
inline constexpr Field kPitchJudgeFields[] = {
    row::Enum(0, "PitchJudgeDesignation", kDesignationEnum),
    row::Rec(4, "PitchJudgeCount", kLowerUpperTable),
    row::Rec(12, "PitchJudgeLight", kLowerUpperTable),
    row::Rec(20, "PitchJudgeLightAngle", kLowerUpperTable),
    row::Rec(28, "PitchJudgeLightDistance", kLowerUpperTable),
    row::Rec(36, "PitchJudgeLightDistanceAngle", kLowerUpperTable),
    row::Rec(44, "PitchJudgeDark", kLowerUpperTable),
    row::Rec(52, "PitchJudgeDarkAngle", kLowerUpperTable),
    row::Rec(60, "PitchJudgeDarkDistance", kLowerUpperTable),
    row::Rec(68, "PitchJudgeDarkDistanceAngle", kLowerUpperTable),
    row::Rec(76, "PitchJudgeHeight", kLowerUpperTable),
    row::I32(84, "PitchJudgeLightPitch").MissingStores(0),
    row::I32(88, "PitchJudgeLightDistancePitch").MissingStores(0),
    row::I32(92, "PitchJudgeDarkPitch").MissingStores(0),
    row::I32(96, "PitchJudgeDarkDistancePitch").MissingStores(0),
    row::I32(100, "PitchJudgeHeightPitch").MissingStores(0),
};
inline constexpr RecordTable kPitchJudgeTable{"PitchJudge", 104, kPitchJudgeFields};
class CPitchJudgeConv final : public CTableConv<kPitchJudgeTable> {};

// The two thresholds lie 3 bytes apart, at 4 and 7.
inline constexpr Field kPitchThresholdFields[] = {
    row::Enum(0, "PitchThresholdDivide", kDivideThresholdEnum),
    row::Rec(4, "PitchThresholdDivideThreshold", kEdgeThresTable).Array(2),
    row::Bytes(10, 2),
};
inline constexpr RecordTable kPitchThresholdTable{"PitchThreshold", 12, kPitchThresholdFields};
class CPitchThresholdConv final : public CTableConv<kPitchThresholdTable> {};
