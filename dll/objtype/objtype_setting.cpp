#include "dll/objtype/objtype_setting.h"

#include <cstring>
#include <vector>

#include "dll/engine/text_version.h"

namespace {

// The operation screen with the module codes of the same image: in ToText and FromText as
// the module table lies in the image (FromText: as just read), in SwapBytes already
// converted, the module table coming first.
void RunScreenToText(const Field& row, ToTextCall& c)
{
    CSetRunConv run;
    run.ModuleCodes = c.record + kModuleTypeCodesOffset;
    run.ToText(c.record + row.offset, c.out, c.swap, MakeParamKey(c.key, row.key), -1);
}

void RunScreenFromText(const Field& row, FromTextCall& c)
{
    CSetRunConv run;
    run.ModuleCodes = c.record + kModuleTypeCodesOffset;
    run.FromText(c.map, c.record + row.offset, c.swap, MakeParamKey(c.key, row.key), -1);
}

void RunScreenSwapBytes(const Field& row, SwapCall& c)
{
    CSetRunConv run;
    run.ModuleCodes = c.record + kModuleTypeCodesOffset;
    run.SwapBytes(c.record + row.offset, c.flag, -1);
}

uint8_t* ScreenAt(uint8_t* record, const Field& row, int k)
{
    return record + row.offset + static_cast<uint32_t>(k) * kSetCustomSize;
}

void CustomScreensToText(const Field& row, ToTextCall& c)
{
    CSetCustomConv screen;
    for (int k = 0; k < kCustomScreens; ++k)
        screen.ToText(c.record + row.offset + static_cast<uint32_t>(k) * kSetCustomSize, c.out, c.swap,
                      MakeParamKey(c.key, row.key, k), -1);
}

// A text of another data version holds one screen, the first; the others keep their
// defaults, brought into the sensor's order with the rest of the image when swap is 1.
void CustomScreensFromText(const Field& row, FromTextCall& c)
{
    CSetCustomConv screen;
    if (TextVersionBetween(kFourCustomScreensAbove, kFourCustomScreensBelow)) {
        for (int k = 0; k < kCustomScreens; ++k)
            screen.FromText(c.map, ScreenAt(c.record, row, k), c.swap, MakeParamKey(c.key, row.key, k), -1);
        return;
    }
    screen.FromText(c.map, ScreenAt(c.record, row, 0), c.swap, MakeParamKey(c.key, row.key), -1);
    if (c.swap == 1)
        for (int k = 1; k < kCustomScreens; ++k)
            screen.SwapBytes(ScreenAt(c.record, row, k), 1, -1);
}

void CustomScreensSwapBytes(const Field& row, SwapCall& c)
{
    CSetCustomConv screen;
    for (int k = 0; k < kCustomScreens; ++k)
        screen.SwapBytes(ScreenAt(c.record, row, k), c.flag, -1);
}

// Points CurrentModuleTable at the module table just read into the image being built; the
// root's FromText puts the previous pointer back when it returns.
void FinishedModuleTableFromText(const Field&, FromTextCall& c)
{
    SetCurrentModuleTable(c.record);
}

} // namespace

const FieldHooks kRunScreenHooks{&RunScreenToText, &RunScreenFromText, &RunScreenSwapBytes};
const FieldHooks kCustomScreensHooks{&CustomScreensToText, &CustomScreensFromText, &CustomScreensSwapBytes};
const FieldHooks kFinishedModuleTableHooks{nullptr, &FinishedModuleTableFromText, nullptr};

void ApplyObjtypeDefaults(uint8_t* image, int32_t defaultCamera)
{
    ApplyPresets(kObjtypeSettingTable, image, defaultCamera);
    // The scale block has a converter of its own, which the table does not walk into.
    ApplyPresets(kSetCaribrationTable, image + kSetCaribrationAt, defaultCamera);
}

void CObjtypeSettingConv::ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index)
{
    if (!data)
        return;
    const auto* held = static_cast<const uint8_t*>(data);
    const std::vector<uint8_t> image(held, held + kObjtypeSettingSize);
    RecordToText(kObjtypeSettingTable, image.data(), out, swap, key, index);
}

void CObjtypeSettingConv::FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key,
                                   int index)
{
    if (!data)
        return;
    const ScopedCurrentModuleTable restored(GetCurrentModuleTable());
    std::vector<uint8_t> image(kObjtypeSettingSize, 0);
    ApplyObjtypeDefaults(image.data(), DefaultCamera());
    RecordFromText(kObjtypeSettingTable, map, image.data(), swap, key, index, DefaultCamera());
    std::memcpy(data, image.data(), kObjtypeSettingSize);
}

int CObjtypeSettingConv::SwapBytes(void* data, int flag, int index)
{
    return RecordSwapBytes(kObjtypeSettingTable, data, flag, index);
}
