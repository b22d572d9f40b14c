#pragma once
// The parameter blocks of the control and I/O modules: Trigger (what starts a run), Wait (a
// pause), PIn (which parallel inputs the module waits for), POut (the parallel outputs it
// drives and for how long) and Position (the position adjustment that other modules follow,
// from the X, Y and angle results of up to three modules). Each uses only the start of the
// module's parameter block; the bytes behind it are never touched. Reading starts from the
// presets below.
#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/modules/trigger_items.h"
#include "dll/tools/output_references.h"

// External trigger by every one of the four sources (the other bits of the word stay as the
// block holds them), internal trigger every millisecond.
inline constexpr PresetAt kTriggerExternalPresets[] = {preset::Bits(0, 0xF, 0)};
inline constexpr PresetAt kTriggerInternalPresets[] = {preset::U16(0, 1)};

inline constexpr Field kTriggerParameterFields[] = {
    row::Enum(0, "Select", kTriggerSelectEnum).Preset(0),
    row::Rec(4, "External", kTriggerExternalTable).PresetInside(kTriggerExternalPresets),
    row::Rec(8, "Internal", kTriggerInternalTable).PresetInside(kTriggerInternalPresets),
    row::Bytes(10, 2),
};
inline constexpr RecordTable kTriggerParameterTable{"TriggerParameter", 12, kTriggerParameterFields, nullptr,
                                                    ReadStart::Presets};
class CTriggerParameterConv final : public CTableConv<kTriggerParameterTable> {};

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

// No module, no element. Reference i is read with i as its index: the X (0), Y (1) and angle
// (2) source, which the renumbering of older texts tells apart.
inline constexpr PresetAt kPositionAdjustPresets[] = {preset::I32(0, -1), preset::I32(4, -1)};

inline constexpr Field kPositionParameterFields[] = {
    row::Enum(0, "PositionCamera", kCameraEnum).PresetDefaultCamera(),
    row::Enum(4, "PositionAdjustMode", kAdjustModeEnum).Preset(0),
    row::Rec(8, "PositionAdjust", kPositionAdjustTable).Array(3).PresetInside(kPositionAdjustPresets).IndexIsPlace(),
};
inline constexpr RecordTable kPositionParameterTable{"PositionParameter", 32, kPositionParameterFields, nullptr,
                                                     ReadStart::Presets};
class CPositionParameterConv final : public CTableConv<kPositionParameterTable> {};
