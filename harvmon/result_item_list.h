#pragma once
// The measurement items of one sensor type in the order of their values in the result data:
// one column-definition record per item, read through the conversion library.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dll/exports/exports.h"

class CSetupDllBinder;

class CResultItemList {
public:
    CResultItemList() = default;
    CResultItemList(const CResultItemList&) = delete;
    CResultItemList& operator=(const CResultItemList&) = delete;

    // Appends a copy as item number GetCount(): 0, or -1 (the list unchanged) when no memory
    // could be taken.
    int AddItem(const ResultItemDef& item);
    // 1 and a copy of the item; 0, with `item` unchanged, when the index has no item.
    int GetItem(int index, ResultItemDef& item) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    // 0 and nothing done without a list; otherwise this list becomes a copy of the other's
    // items and the result is 1. -1 (this list unchanged) when no memory could be taken.
    int CopyFrom(const CResultItemList* other);
    // Empties the list; 0.
    int RemoveAll();

    // The items in index order.
    std::span<const ResultItemDef> Items() const { return items_; }

private:
    std::vector<ResultItemDef> items_;
};

// A module as the user sees and picks it: "%03d (%s)" of the item's module number and module
// name, in code page 932.
std::string ModuleText(const ResultItemDef& item);

// The column-definition file of a station's type in a settings folder (with its trailing
// '/') as the worker writes it: "staSSS/TTTT.inf".
std::string ColumnDefinitionPath(const std::string& settingsFolder, int station, int type);

// Reads the type's column-definition file, the one its type list lists (ListTypeFiles),
// through the library's ReadSetupFile and appends its records in file order, each stamped
// with the type: the number appended (0 when the file, its header or the library is missing:
// a type without items).
int AppendColumnDefinitions(CResultItemList& items, const CSetupDllBinder& binder, const std::string& settingsFolder,
                            int station, int type);
