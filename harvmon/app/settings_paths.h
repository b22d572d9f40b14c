#pragma once
// Folders that harvmon.ini keeps must come back whole when read (CIniFile::HoldsWhole): a
// longer text comes back cut, as another folder. A dialog refuses, where the folder is
// entered, one that would not.
#include <string>

// A result folder's path comes back whole, and so do the paths of the day history files the
// result writer names in it, which harvmon.ini keeps too.
bool ResultFolderHeldWhole(const std::string& folder);
