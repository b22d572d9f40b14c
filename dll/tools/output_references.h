#pragma once
// What a sensor sends out and the records that point at other modules of the object type:
// the total judgement's module set, the data output with its measured-value selections, the
// image output, the jump condition, the judgement input of the judgement output tool, the
// adjustment source of the position tool and the object tool's detail.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"

// A module set: module n is bit n mod 32 of word n div 32, each word a plain number.
inline constexpr Field kOutputTotalFields[] = {
    row::I32(0, "SelectModule").Array(4),
};
inline constexpr RecordTable kOutputTotalTable{"OutputTotal", 16, kOutputTotalFields};
class COutputTotalConv final : public CTableConv<kOutputTotalTable> {};

// ModuleNo -1 marks an empty entry; the element is a measured value of the module.
inline constexpr Field kSelectMeasurementFields[] = {
    row::I32(0, "ModuleNo"),
    row::I32(4, "ElementNo").ElementOf(0, 0),
};
inline constexpr RecordTable kSelectMeasurementTable{"SelectMeasurement", 8, kSelectMeasurementFields};
class CSelectMeasurementConv final : public CTableConv<kSelectMeasurementTable> {};

// The six flags are bytes written as numbers; any byte but 0 is on.
inline constexpr Field kOutputDataFields[] = {
    row::Enum(0, "Timing", kTimingEnum),
    row::Enum(4, "Destination", kDestinationEnum),
    row::Enum(8, "Form", kFormEnum),
    row::U8(12, "ObjectType"),
    row::U8(13, "TimesMeasurement"),
    row::U8(14, "TimesOK"),
    row::U8(15, "TimesNG"),
    row::U8(16, "TimesError"),
    row::U8(17, "TotalJudgement"),
    row::Bytes(18, 2),
    row::I32(20, "SelectModule").Array(4),
    row::Rec(36, "SelectMeasurement", kSelectMeasurementTable).Array(256),
};
inline constexpr RecordTable kOutputDataTable{"OutputData", 2084, kOutputDataFields};
class COutputDataConv final : public CTableConv<kOutputDataTable> {};

inline constexpr Field kOutputImageFields[] = {
    row::Enum(0, "Timing", kTimingEnum),
    row::Enum(4, "Destination", kDestinationEnum),
};
inline constexpr RecordTable kOutputImageTable{"OutputImage", 8, kOutputImageFields};
class COutputImageConv final : public CTableConv<kOutputImageTable> {};

// The module of a jump condition is never renumbered.
inline constexpr Field kJumpObjectFields[] = {
    row::I32(0, "JumpObjectModule"),
    row::Enum(4, "JumpObjectJudgement", kJumpJudgEnum),
};
inline constexpr RecordTable kJumpObjectTable{"JumpObject", 8, kJumpObjectFields};
class CJumpObjectConv final : public CTableConv<kJumpObjectTable> {};

// The element is a judgement of the module.
inline constexpr Field kJudgeModuleFields[] = {
    row::I32(0, "Module"),
    row::I32(4, "Element").ElementOf(0, 1),
    row::Enum(8, "ConditionKind", kConditionKindEnum),
};
inline constexpr RecordTable kJudgeModuleTable{"JudgeModule", 12, kJudgeModuleFields};
class CJudgeModuleConv final : public CTableConv<kJudgeModuleTable> {};

// The place in the owner's array (the index) says what the source corrects: X, Y or the
// angle; read at any other place the element is kept as written.
inline constexpr KindOf kPositionAdjustKinds[] = {{0, 2}, {1, 3}, {2, 4}};
inline constexpr Field kPositionAdjustFields[] = {
    row::I32(0, "PositionAdjustModule"),
    row::I32(4, "PositionAdjustElement").ElementOfByIndex(0, kPositionAdjustKinds),
};
inline constexpr RecordTable kPositionAdjustTable{"PositionAdjust", 8, kPositionAdjustFields};
class CPositionAdjustConv final : public CTableConv<kPositionAdjustTable> {};

inline constexpr Field kModuleObjectDetailesFields[] = {
    row::Enum(0, "Coordinate", kCoordinateEnum),
};
inline constexpr RecordTable kModuleObjectDetailesTable{"ModuleObjectDetailes", 4, kModuleObjectDetailesFields};
class CModuleObjectDetailesConv final : public CTableConv<kModuleObjectDetailesTable> {};
