#pragma once
// The external and internal trigger records of the trigger module.
#include "dll/engine/record_engine.h"

// The trigger sources, one bit each from bit 0: external input terminal, remote setting
// key, RS-232C/RS-422, Ethernet; other bits pass through.
inline constexpr Field kTriggerExternalFields[] = {
    row::Bits(0, "TriggerExternal"),
};
inline constexpr RecordTable kTriggerExternalTable{"TriggerExternal", 4, kTriggerExternalFields};
class CTriggerExternalConv final : public CTableConv<kTriggerExternalTable> {};

// The internal trigger period in milliseconds.
inline constexpr Field kTriggerInternalFields[] = {
    row::U16(0, "Time"),
};
inline constexpr RecordTable kTriggerInternalTable{"TriggerInternal", 2, kTriggerInternalFields};
class CTriggerInternalConv final : public CTableConv<kTriggerInternalTable> {};
