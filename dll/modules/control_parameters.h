#pragma once
// The parameter blocks of the control and I/O modules: Wait (a pause), PIn (which parallel
// inputs the module waits for) and POut (the parallel outputs it drives and for how long).
// Each uses only the start of the module's parameter block; the bytes behind it are never
// touched. Reading starts from the presets below.
#include "dll/engine/record_engine.h"

// A text without the wait time waits for 0 ms, whatever the block held.
inline constexpr Field kWaitParameterFields[] = {
    row::I32(0, "ModuleWaitTime").MissingStores(0),
};
inline constexpr RecordTable kWaitParameterTable{"WaitParameter", 4, kWaitParameterFields, nullptr,
                                                 ReadStart::Presets};
class CWaitParameterConv final : public CTableConv<kWaitParameterTable> {};

// Inputs X0 to X15, outputs Y0 to Y15: 0 invalid, 1 valid, 2 not selected.
inline constexpr uint8_t kPortNotSelected = 2;

inline constexpr Field kPInParameterFields[] = {
    row::U8(0, "ModulePIn").Array(16).Preset(kPortNotSelected),
};
inline constexpr RecordTable kPInParameterTable{"PInParameter", 16, kPInParameterFields, nullptr,
                                                ReadStart::Presets};
class CPInParameterConv final : public CTableConv<kPInParameterTable> {};

// The output time in milliseconds.
inline constexpr Field kPOutParameterFields[] = {
    row::U8(0, "PoutStart").Array(16).Preset(kPortNotSelected),
    row::U8(16, "PoutEnd").Array(16).Preset(kPortNotSelected),
    row::U16(32, "PoutTime").Preset(1),
};
inline constexpr RecordTable kPOutParameterTable{"POutParameter", 34, kPOutParameterFields, nullptr,
                                                 ReadStart::Presets};
class CPOutParameterConv final : public CTableConv<kPOutParameterTable> {};
