#pragma once
// The run-setting words of the trigger and wait modules: operation-screen flags of one
// module, one bit each, written as the whole word.
#include "dll/engine/record_engine.h"

inline constexpr Field kTriggerRunSettingFields[] = {
    row::Bits(0, "TriggerRunSetting"),
};
inline constexpr RecordTable kTriggerRunSettingTable{"TriggerRunSetting", 4, kTriggerRunSettingFields};
class CTriggerRunSettingConv final : public CTableConv<kTriggerRunSettingTable> {};

inline constexpr Field kWaitRunSettingFields[] = {
    row::Bits(0, "WaitRunSetting"),
};
inline constexpr RecordTable kWaitRunSettingTable{"WaitRunSetting", 4, kWaitRunSettingFields};
class CWaitRunSettingConv final : public CTableConv<kWaitRunSettingTable> {};
