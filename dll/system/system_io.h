#pragma once
// The input/output block of the system setting: trigger mode and pipelining, the input
// flag, the output control and timing, and the flash output. Presets are the values a
// system record built from text starts from; a field without one starts at 0.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"

inline constexpr Field kSystemTriggerFields[] = {
    row::Enum(0, "TriggerMode", kTriggerModeEnum),
    row::Flag(4, "Pipeline").Preset(1),
    row::Bytes(5, 3),
};
inline constexpr RecordTable kSystemTriggerTable{"SystemTrigger", 8, kSystemTriggerFields};
class CSystemTriggerConv final : public CTableConv<kSystemTriggerTable> {};

// The three times are unsigned 16-bit counts.
inline constexpr Field kSystemOutputFields[] = {
    row::Enum(0, "OutputControl", kOutputControlEnum),
    row::Enum(4, "OutputSynchronous", kOutputSynchronousEnum),
    row::U16(8, "StandupTime").Preset(2),
    row::U16(10, "OutputTime").Preset(2),
    row::U16(12, "CycleTime").Preset(5),
    row::Bytes(14, 2),
};
inline constexpr RecordTable kSystemOutputTable{"SystemOutput", 16, kSystemOutputFields};
class CSystemOutputConv final : public CTableConv<kSystemOutputTable> {};

inline constexpr Field kSystemFlashFields[] = {
    row::Enum(0, "FlashTiming", kFlashTimingEnum),
    row::U16(4, "Time"),
    row::Bytes(6, 2),
    row::Enum(8, "FlashMethod", kFlashMethodEnum),
};
inline constexpr RecordTable kSystemFlashTable{"SystemFlash", 12, kSystemFlashFields};
class CSystemFlashConv final : public CTableConv<kSystemFlashTable> {};

inline constexpr Field kStIoFields[] = {
    row::Rec(0, "SystemTrigger", kSystemTriggerTable),
    row::Flag(8, "Input").Preset(1),
    row::Bytes(9, 3),
    row::Rec(12, "SystemOutput", kSystemOutputTable),
    row::Rec(28, "SystemFlash", kSystemFlashTable),
};
inline constexpr RecordTable kStIoTable{"StIo", 40, kStIoFields};
class CStIoConv final : public CTableConv<kStIoTable> {};
