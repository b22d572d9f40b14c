#pragma once
// Folders that harvmon.ini keeps must come back whole when read (CIniFile::Fit): a longer
// text comes back cut, one with blanks at an end trimmed, one with a line end not at all,
// each as another folder. A dialog refuses, where the folder is entered, one that would not.
// The day history file of key 9 is no folder entered: SetDayHistoryKey keeps the empty text
// for one that would not come back whole, and Data Read then opens on the result folder.
#include <cstdint>
#include <string>

#include "link/ini_file.h"

// The message that refuses a path that would not come back whole.
uint32_t PathRefusal(IniTextFit fit);

// The folders an empty folder key of harvmon.ini stands for: the current folder followed by
// "/result", "/csv" or "/output".
enum class MadeFolderKind { result, csv, output };

// A folder the program makes from the current folder, where the user entered none.
struct MadeFolder {
    // Absolute; empty when the current folder cannot be had (a relative path would name
    // another folder from wherever the program is started next). Where it is used, an empty
    // folder fails as a folder that cannot be made does.
    std::string path;
    // What its key keeps and the settings dialog shows: the path when harvmon.ini gives it back
    // whole; else the empty text, which stands for the same folder, rather than a cut text that
    // names another.
    std::string keyText;
};
MadeFolder FolderUnderCurrent(MadeFolderKind kind);
