/*
 * Keeps measurement items as copies in a fixed order and fills such a list from a
 * column-definition file. AppendColumnDefinitions reads the file into a temporary list and passes
 * its records on through AddItem, so items already in the list stay in front.
 */
#include "harvmon/result_item_list.h"

#include <cstring>
#include <new>

#include "common/setup_dll_binder.h"
#include "harvmon/display_settings.h"
#include "platform/format.h"

std::string ModuleText(const ResultItemDef& item)
{
    // The name is a fixed array that may be filled to its last byte without a terminating zero, so
    // the length is bounded by the array.
    const std::string name(item.moduleName, strnlen(item.moduleName, sizeof(item.moduleName)));
    return Format("%03d (%s)", item.moduleNo, name.c_str());
}

int CResultItemList::AddItem(const ResultItemDef& item)
{
    try {
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int CResultItemList::GetItem(int index, ResultItemDef& item) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    item = items_[static_cast<size_t>(index)];
    return 1;
}

int CResultItemList::CopyFrom(const CResultItemList* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    try {
        items_ = other->items_;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 1;
}

int CResultItemList::RemoveAll()
{
    items_.clear();
    return 0;
}

std::string ColumnDefinitionPath(const std::string& settingsFolder, int station, int type)
{
    return settingsFolder + Format("sta%03d/%04d.inf", station, type);
}

int AppendColumnDefinitions(CResultItemList& items, const CSetupDllBinder& binder, const std::string& settingsFolder,
                            int station, int type)
{
    const std::string path = FindTypeFile(settingsFolder, station, type);
    if (path.empty())
        return 0;
    ResultItemList read;
    // The result is of no interest: a missing file or header leaves the list empty.
    binder.ReadSetupFile(path.c_str(), &read);
    int appended = 0;
    for (ResultItemDef& item : read) {
        item.type = type;
        // Stopping at the first failure leaves the leading items without a gap; skipping one would
        // shift the index of those after it.
        if (items.AddItem(item) != 0)
            break;
        ++appended;
    }
    return appended;
}
