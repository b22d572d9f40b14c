#pragma once
// The names in a folder as one text, each followed by a blank, in the order of the listing;
// links are named as themselves, never followed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

inline std::string NamesIn(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(ListFolder(folder, entries));
    std::string names;
    for (const FolderEntry& entry : entries)
        names += entry.name + " ";
    return names;
}
