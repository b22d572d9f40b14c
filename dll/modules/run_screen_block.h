#pragma once
// The run (operation) screen of an object type: the display menus the operator may choose
// and the one shown first, the first window, module, page and image, renewal and
// brightness, the modules whose windows are shown, one run-setting word per module and the
// zoom of each camera.
//
// A module's run-setting word has the layout of the module's type, which the block itself
// does not hold: the converter takes the 128 type codes of the same image's module table
// (ModuleCodes) and reads the word of module i as the run-setting member of code i.
#include <array>
#include <cstdint>
#include <string>

#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/tools/run_screen.h"
#include "dll/tools/run_settings.h"

inline constexpr uint32_t kSetRunSize = 616;
inline constexpr uint32_t kRunSettingWordsOffset = 52;
inline constexpr uint32_t kRunModuleCount = 128;
inline constexpr uint32_t kRunModuleCodesSize = 4 * kRunModuleCount;

// The rows of the block with the run-setting words as the row given.
constexpr std::array<Field, 12> SetRunFields(const Field& runSettingWords)
{
    return {
        row::I32(0, "Select_Menu"),
        row::Enum(4, "Default_Menu", kDefault_MenuEnum),
        row::Enum(8, "Default_Window", kDefault_WindowEnum),
        row::I32(12, "Default_Module"),
        row::I32(16, "Default_Page"),
        row::Enum(20, "Default_Image", kDefault_ImageEnum),
        row::Enum(24, "Renewal_Mode", kRenewal_ModeEnum),
        row::Enum(28, "Image_Brightness", kImage_BrightnessEnum),
        row::Rec(32, "Window_Setting", kWindowSettingTable),
        runSettingWords,
        row::Enum(564, "ZoomMode", kRunZoomModeEnum),
        row::Rec(568, "Zoom", kRunZoomTable).Array(4),
    };
}

// The block on its own: without the module table no word has a layout, so the words pass
// through as they are (what the converter does when ModuleCodes is not set).
inline constexpr std::array<Field, 12> kSetRunFields =
    SetRunFields(row::Bytes(kRunSettingWordsOffset, 4 * kRunModuleCount));
inline constexpr RecordTable kSetRunTable{"Set_Run", kSetRunSize, kSetRunFields};

// The block with the module codes copied behind it, as the converter runs it: word i is
// the member that code i at kSetRunSize + 4 i chooses, read in the block's byte order.
constexpr std::array<Field, 13> SetRunWithCodesFields()
{
    const std::array<Field, 12> block = SetRunFields(
        row::UnionPerElement(kRunSettingWordsOffset, "Run_Setting", kRunSettingUnion, kSetRunSize, 4)
            .Array(kRunModuleCount));
    std::array<Field, 13> rows{row::Bytes(kSetRunSize, kRunModuleCodesSize)};
    for (size_t n = 0; n < block.size(); ++n)
        rows[n + 1] = block[n];
    return rows;
}
inline constexpr std::array<Field, 13> kSetRunWithCodesFields = SetRunWithCodesFields();
inline constexpr RecordTable kSetRunWithCodesTable{"Set_Run with module codes", kSetRunSize + kRunModuleCodesSize,
                                                   kSetRunWithCodesFields};

class CSetRunConv final : public CRecordConv {
public:
    static constexpr const RecordTable& kTable = kSetRunTable;

    // The 128 int32 type codes of the module table (Code_0 .. Code_127) of the same image,
    // set before each operation. They lie in the order the module table converter left
    // them: in ToText and FromText in the block's order, in SwapBytes already converted
    // (the sensor's order with flag 1), so the run-setting union reads each as it stands.
    // Not set: no module has a word.
    const void* ModuleCodes = nullptr;

    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override;
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override;
    int SwapBytes(void* data, int flag, int index) override;
};
