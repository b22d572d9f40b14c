/*
 * Translates between screen identifiers and names by choosing one category and then searching only
 * its rows. The returned names are the tables' own constant strings, which the caller must not
 * free.
 */
#include "dll/tables/screen_ids.h"

#include <string>

#include "dll/exports/csv_field.h"
#include "dll/tables/screen_id_tables.h"

const char* ScreenIdName(int32_t id)
{
    for (const ScreenCategoryEntry& category : ScreenCategoryTable()) {
        if (id < category.firstId || id > category.lastId)
            continue;
        for (const ScreenIdEntry& entry : category.table) {
            if (entry.id == id)
                return entry.name;
        }
        return nullptr;
    }
    return nullptr;
}

// On failure id is left untouched, so a caller can preset it with a fallback, as CUIEnum::FromText
// does.
bool ScreenIdOfName(std::string_view text, int32_t& id)
{
    const std::string categoryPart = SplitCsvField(text, 1, "_");
    for (const ScreenCategoryEntry& category : ScreenCategoryTable()) {
        if (categoryPart != category.category)
            continue;
        for (const ScreenIdEntry& entry : category.table) {
            if (text == entry.name) {
                id = entry.id;
                return true;
            }
        }
        return false;
    }
    return false;
}
