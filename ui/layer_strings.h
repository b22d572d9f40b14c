#pragma once
// The window layer's own words: what its controls and choosers tell the user beyond the
// standard texts that Qt's translation gives, in English and Japanese, in the language of the
// program's string table.
#include <cstdint>

#include "ui/string_table.h"

enum LayerStringId : uint32_t {
    // A number typed or pasted into a field that does not take it: the number, the lowest and
    // the highest the field takes.
    IDS_LAYER_NUMBER_OUT_OF_RANGE = 1,
    // A folder that a chooser cannot list: its name, followed by ": " and the cause.
    IDS_LAYER_FOLDER_NOT_OPENED = 2,
    // The newest edition of the conversion library that a program cannot load: its file, and
    // the cause.
    IDS_LAYER_LIBRARY_NOT_LOADED = 3,
    // That cause for a file that loads but holds none of the library's functions.
    IDS_LAYER_LIBRARY_NO_FUNCTIONS = 4,
};

CStringTable LayerStrings(LanguageId language);
