#pragma once
// The parameter blocks of the flow-control modules. Jump (the key is spelled "Jnmp")
// combines up to seven module judgements and continues the run at another module; JPOut
// drives sixteen outputs from the judgements or values of other modules. Each uses only the
// start of the module's parameter block; reading starts from the presets below.
#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/tools/output_references.h"

// No module, judgement OK.
inline constexpr PresetAt kJumpConditionPresets[] = {preset::I32(0, -1), preset::I32(4, 0)};

// A jump target is a module number: negative for no jump, 128 or more for the end of the
// module list.
inline constexpr Field kJnmpParameterFields[] = {
    row::Enum(0, "MojuleJumpMethod", kJumpMethodEnum).Preset(0),
    row::Rec(4, "MojuleJumpCondition", kJumpObjectTable).Array(7).PresetInside(kJumpConditionPresets),
    row::I32(60, "MojuleJumpOK").Preset(-1),
    row::I32(64, "MojuleJumpNG").Preset(-1),
    row::I32(68, "MojuleJumpUncondition").Preset(-1),
    row::I32(72, "MojuleJumpManual").Preset(-1),
};
inline constexpr RecordTable kJnmpParameterTable{"JnmpParameter", 76, kJnmpParameterFields, nullptr,
                                                 ReadStart::Presets};
class CJnmpParameterConv final : public CTableConv<kJnmpParameterTable> {};

// No module, no element; the condition kind has no preset.
inline constexpr PresetAt kJudgeModulePresets[] = {preset::I32(0, -1), preset::I32(4, -1)};

// Per output: 0 invalid, 1 valid, 2 not selected. End and the output time have no preset:
// a text without them keeps what the block held.
inline constexpr Field kJPOutParamFields[] = {
    row::U8(0, "Start").Array(16).Preset(2),
    row::U8(16, "End").Array(16),
    row::Rec(32, "JudgeModule", kJudgeModuleTable).Array(16).PresetInside(kJudgeModulePresets),
    row::U16(224, "Time"),
    row::Bytes(226, 2),
};
inline constexpr RecordTable kJPOutParamTable{"JPOutParam", 228, kJPOutParamFields, nullptr, ReadStart::Presets};
class CJPOutParamConv final : public CTableConv<kJPOutParamTable> {};
