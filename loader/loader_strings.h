#pragma once
// The loader's string table (English and Japanese) and the ids the program loads by name.
#include <cstdint>
#include <span>

#include "ui/string_table.h"

enum LoaderStringId : uint32_t {
    IDS_MENU_FILE = 3110,
    IDS_MENU_EDIT = 3130,
    IDS_MENU_VIEW = 3140,
    IDS_MENU_TOOLBARS = 3141,
    IDS_MENU_COMMUNICATION = 3150,
    IDS_MENU_TRANSFER = 3151,
    IDS_MENU_WINDOW = 3170,
    IDS_MENU_HELP = 3180,
    IDS_PROGRESS_INITIALIZING = 3380,
    IDS_PROGRESS_COPYING = 3381,
    IDS_PROGRESS_DEPLOYING = 3382,
    IDS_SELECT_FOLDER = 3400,
    IDS_LOADER_TITLE = 3440,
    IDS_INIT_CAPTION = 3450,
    IDS_MODULE_NAME_FAILED = 3451,
    IDS_EXECUTION_ERROR = 3464,
    IDS_EXECUTING = 3465,
    IDS_FRAME_TITLE = 57344,
    IDS_INDICATOR_POSITION = 59150,
    IDS_INDICATOR_TIME = 59151,
    IDS_INDICATOR_DATE = 59152,
    // The text of the progress dialog's failure box.
    IDS_COPY_FAILED = 61001,
    IDS_CLIPBOARD_OPEN_FAILED = 3361,
    IDS_CLIPBOARD_EMPTY_FAILED = 3362,
    // The image windows and their commands.
    IDS_PRINT_CAPTION = 3269,
    IDS_NOTHING_TO_PRINT = 3270,
    IDS_BITMAP_FILTER = 3323,
    IDS_BAD_ARGUMENT = 3366,
    IDS_FILE_OPEN_FAILED = 3367,
    IDS_IMAGE_SAVE_CAPTION = 3461,
    IDS_NO_IMAGE = 3462,
};

std::span<const StringEntry> LoaderStrings();
