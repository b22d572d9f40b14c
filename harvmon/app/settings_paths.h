#pragma once
// Folders that harvmon.ini keeps must come back whole when read (CIniFile::Fit): a longer
// text comes back cut, one with blanks at an end trimmed, one with a line end not at all,
// each as another folder. A dialog refuses, where the folder is entered, one that would not.
#include <cstdint>
#include <string>

#include "link/ini_file.h"

// How a result folder's path comes back, and the paths of the day history files the result
// writer names in it, which harvmon.ini keeps too: whole only when all of them do.
IniTextFit ResultFolderFit(const std::string& folder);

// The message that refuses a path that would not come back whole.
uint32_t PathRefusal(IniTextFit fit);

// The current folder followed by "/" and the name: the folder an empty folder key of
// harvmon.ini stands for ("result", "csv", "output").
std::string UnderCurrentFolder(const char* name);

// The folder that the program made from the current folder (none was typed or chosen), as its
// key is to hold it: the folder itself when harvmon.ini gives it back whole; else the empty
// text, which stands for the same folder, rather than a cut text that would name another, or a
// relative one (the current folder could not be had) that names another from another folder.
std::string MadeFolderKeyText(const std::string& folder);
