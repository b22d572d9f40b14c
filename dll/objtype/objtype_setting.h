#pragma once
// The object-type file (.typ): the module table followed by the type's setting blocks
// (scale, output, Micro PLC ladder, operation screen, four custom screens, statistics, 32
// shortcut-menu entries, 32 module variables) and 4 bytes that belong to no block. The
// root converter cuts the image into its blocks, in this order in every operation, and
// owns the default object type that a file built from text starts from.
#include <array>
#include <cstdint>
#include <string>

#include "dll/engine/record_engine.h"
#include "dll/modules/custom_screen_block.h"
#include "dll/modules/output_blocks.h"
#include "dll/modules/run_screen_block.h"
#include "dll/modules/shortcut_plc_blocks.h"
#include "dll/modules/variable_item.h"
#include "dll/objtype/module_table.h"

inline constexpr uint32_t kObjtypeSettingSize = 268288;
inline constexpr uint32_t kSetCaribrationAt = 226816;
inline constexpr uint32_t kSetOutputAt = 226864;
inline constexpr uint32_t kSetMicroPLCAt = 228972;
inline constexpr uint32_t kSetRunAt = 238188;
inline constexpr uint32_t kSetCustomAt = 238804;
inline constexpr uint32_t kSetCustomSize = 6756;
inline constexpr uint16_t kCustomScreens = 4;
inline constexpr uint32_t kSetStatisticAt = 265828;
inline constexpr uint32_t kSetCustomMenuAt = 265852;
inline constexpr uint16_t kCustomMenuEntries = 32;
inline constexpr uint32_t kSetVariableAt = 267516;
inline constexpr uint16_t kObjtypeVariables = 32;
inline constexpr uint32_t kObjtypeTailAt = 268284;

// Custom screens of texts of these data versions (strictly between) are keyed Set_Custom_0
// to _3; other texts hold one screen under "Set_Custom", read into screen 0.
inline constexpr int32_t kFourCustomScreensAbove = 4000000;
inline constexpr int32_t kFourCustomScreensBelow = 9000000;

// ---- The default object type: what the blocks' own tables do not preset -----------------

// The operation screen: menu 791, window 1, module 2, page 1, every module's window and
// every run-setting bit on, each camera's zoom at 100 % from the image's centre.
constexpr std::array<PresetAt, 149> RunScreenDefaults()
{
    std::array<PresetAt, 149> p{};
    size_t n = 0;
    p[n++] = preset::I32(0, 791);
    p[n++] = preset::I32(8, 1);
    p[n++] = preset::I32(12, 2);
    p[n++] = preset::I32(16, 1);
    p[n++] = preset::I32(20, 0);
    for (uint32_t w = 0; w < 4; ++w)
        p[n++] = preset::I32(32 + 4 * w, -1);
    for (uint32_t m = 0; m < kRunModuleCount; ++m)
        p[n++] = preset::I32(kRunSettingWordsOffset + 4 * m, -1);
    for (uint32_t z = 0; z < 4; ++z) {
        p[n++] = preset::I32(568 + 12 * z, 100);
        p[n++] = preset::I32(572 + 12 * z, 256);
        p[n++] = preset::I32(576 + 12 * z, 240);
    }
    return p;
}
inline constexpr std::array<PresetAt, 149> kRunScreenDefaults = RunScreenDefaults();

// A custom screen: every item white (colour 8), judgement and value displays referring to
// no module and element, judgements at the image's centre, grid cells of 12 x 24.
constexpr std::array<PresetAt, 333> CustomScreenDefaults()
{
    std::array<PresetAt, 333> p{};
    size_t n = 0;
    for (uint32_t s = 0; s < 10; ++s)
        p[n++] = preset::I32(652 + 20 * s + 8, 8);
    for (uint32_t t = 0; t < 32; ++t)
        p[n++] = preset::I32(852 + 56 * t + 28, 8);
    for (uint32_t j = 0; j < 32; ++j) {
        const uint32_t at = 2644 + 44 * j;
        p[n++] = preset::I32(at, -1);
        p[n++] = preset::I32(at + 8, -1);
        p[n++] = preset::I32(at + 16, 8);
        p[n++] = preset::I16(at + 24, 256);
        p[n++] = preset::I16(at + 26, 240);
    }
    for (uint32_t v = 0; v < 32; ++v) {
        const uint32_t at = 4052 + 44 * v;
        p[n++] = preset::I32(at, -1);
        p[n++] = preset::I32(at + 8, -1);
        p[n++] = preset::I32(at + 16, 8);
    }
    for (uint32_t f = 0; f < 32; ++f)
        p[n++] = preset::I32(5460 + 40 * f + 8, 8);
    p[n++] = preset::U8(6740 + 2, 8);
    p[n++] = preset::I16(6740 + 8, 12);
    p[n++] = preset::I16(6740 + 10, 24);
    return p;
}
inline constexpr std::array<PresetAt, 333> kCustomScreenDefaults = CustomScreenDefaults();

// A shortcut-menu entry shown, opening no screen (363); a variable with 3 decimal places.
inline constexpr PresetAt kCustomMenuEntryDefaults[] = {preset::Flag(4, 1), preset::I32(40, 363)};
inline constexpr PresetAt kVariableDefaults[] = {preset::U8(16, 3)};

// ---- The file ------------------------------------------------------------------------

// A row with presets inside each element from a generated list.
template <size_t N>
constexpr Field WithPresetsInside(Field row, const std::array<PresetAt, N>& presets)
{
    row.presetInside = presets.data();
    row.presetInsideCount = static_cast<uint16_t>(N);
    return row;
}

// What a table cannot say: the operation screen lays out each module's run-setting word by
// the module's code in the same image; the custom screens are keyed by the data version of
// the text; and while the blocks after the module table are read, CurrentModuleTable points
// at the module table just read, for their element references of old data.
extern const FieldHooks kRunScreenHooks;
extern const FieldHooks kCustomScreensHooks;
extern const FieldHooks kFinishedModuleTableHooks;

inline constexpr Field kObjtypeSettingFields[] = {
    row::Conv(0, "Set_Module", kSetModuleSize, &MakeConv<CSetModuleConv>),
    row::Hook(0, 0, kFinishedModuleTableHooks),
    row::Conv(kSetCaribrationAt, "Set_Caribration", kSetCaribrationSize, &MakeConv<CSetCaribrationConv>)
        .WithoutDefaultCamera(),
    row::Rec(kSetOutputAt, "Set_Output", kSetOutputTable),
    row::Rec(kSetMicroPLCAt, "Set_MicroPLC", kSetMicroPLCTable),
    WithPresetsInside(row::Hook(kSetRunAt, kSetRunSize, kRunScreenHooks, "Set_Run"), kRunScreenDefaults),
    WithPresetsInside(row::Hook(kSetCustomAt, kSetCustomSize, kCustomScreensHooks, "Set_Custom").Array(kCustomScreens),
                      kCustomScreenDefaults),
    row::Rec(kSetStatisticAt, "Set_Statistic", kSetStatisticTable),
    row::Rec(kSetCustomMenuAt, "Set_CustomMenu", kSetCustomMenuTable)
        .Array(kCustomMenuEntries)
        .PresetInside(kCustomMenuEntryDefaults),
    row::Rec(kSetVariableAt, "Set_Variable", kVariableTable).Array(kObjtypeVariables).PresetInside(kVariableDefaults),
    row::Bytes(kObjtypeTailAt, 4),
};
inline constexpr RecordTable kObjtypeSettingTable{"ObjtypeSetting", kObjtypeSettingSize, kObjtypeSettingFields};

class CObjtypeSettingConv final : public CRecordConv {
public:
    static constexpr const RecordTable& kTable = kObjtypeSettingTable;

    // key: the parent key ("" from the exported functions); every line starts with its
    // block's key under it.
    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override;
    // Builds the whole image: the default object type, then every block's lines over it; the
    // DefaultCamera goes to the module table only. CurrentModuleTable is what it was before
    // when FromText returns.
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override;
    int SwapBytes(void* data, int flag, int index) override;
};

// The default object type in the PC's order (what FromText reads over).
void ApplyObjtypeDefaults(uint8_t* image, int32_t defaultCamera);
