/*
 * Converts a screen identifier field to its name and back through the screen lookups. A swap of 1
 * means that the field's bytes are reversed, so ToText swaps before the lookup and FromText swaps
 * after it. Both leave at once when data is null.
 */
#include "dll/tables/ui_enum.h"

#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "dll/tables/screen_id_tables.h"
#include "dll/tables/screen_ids.h"

namespace {

// The identifiers the field writes by name: every named screen of every category.
std::vector<int32_t> NamedScreenIds()
{
    std::vector<int32_t> ids;
    for (const ScreenCategoryEntry& category : ScreenCategoryTable())
        for (const ScreenIdEntry& entry : category.table)
            ids.push_back(entry.id);
    return ids;
}

} // namespace

void CUIEnum::ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int)
{
    if (!data)
        return;
    uint32_t value = LoadField<uint32_t>(data);
    if (swap == 1)
        value = SwapLong(value);
    // An unsigned value above the signed range turns negative here, lies outside the categories
    // and is written as empty.
    const char* name = ScreenIdName(static_cast<int32_t>(value));
    WriteParamLine(key, name ? name : "", out);
}

void CUIEnum::FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int)
{
    if (!data)
        return;
    int32_t value = LoadField<int32_t>(data);
    std::string text; // a missing key reads as an empty text, which names no screen
    ReadParamLine(key, &text, map);
    // The result can be ignored: on failure value still holds what was loaded. "Run_Judge"
    // replaces it with 8.
    ScreenIdOfName(text, value);
    uint32_t stored = static_cast<uint32_t>(value);
    if (swap == 1)
        stored = SwapLong(stored);
    StoreField(data, stored);
}

int CUIEnum::SwapBytes(void* data, int flag, int index)
{
    return SwapOneLong(data, flag, index);
}

RDA_REGISTER_CODE_CONV(CUIEnum, &NamedScreenIds);
