#pragma once
// scribent's string table (English and Japanese) and the ids the program names.
#include <span>

#include "ui/string_table.h"

enum ScribentString : uint32_t {
    IDS_ABOUTBOX = 101,
    IDS_OUTPUT_END = 2019,
    IDS_MENU_FILE = 2050,
    IDS_MENU_OPEN = 2051,
    IDS_MENU_CLOSE = 2052,
    IDS_MENU_EXIT = 2053,
    IDS_MENU_DOCUMENT = 2054,
    IDS_MENU_OUTPUT = 2055,
    IDS_MENU_HELP = 2056,
    IDS_MENU_ABOUT = 2057,
    IDS_OBJECT_TYPE_CONDITION = 2059,
    IDS_OBJECT_TYPE_TO_CREATE = 2060,
    IDS_CONDITION_TO_CREATE = 2061,
    IDS_COMMON_CONDITION = 2062,
    IDS_DEFAULT = 2063,
    IDS_CLEAR = 2064,
    IDS_ALL_OUTPUT_BUTTON = 2065,
    IDS_SYSTEM_CONDITION = 2066,
    IDS_INSPECTION_NAME = 2069,
    IDS_NO_OUTPUT = 2080,
    IDS_ALL_OUTPUT = 2081,
    IDS_SELECT_OBJECT_NO = 2082,
    IDS_SET_OF_MODULE = 2083,
    IDS_SET_OF_SCALE = 2084,
    IDS_SET_OF_OUTPUT = 2085,
    IDS_SET_OF_MICROPLC = 2086,
    IDS_SET_OF_RUN = 2087,
    IDS_SET_OF_CUSTOM = 2088,
    IDS_SET_OF_STATISTIC = 2090,
    IDS_SHORTCUT_MENU = 2091,
    IDS_MODULE_VARIABLE = 2092,
    IDS_FILE_OPEN_FAILED = 2118,
    IDS_NO_TYPE_FILE = 2119,
    IDS_NO_SYSTEM_FILE = 2120,
    IDS_NO_CHOICE = 2122,
    IDS_NO_SECTION = 2123,
    IDS_BAD_OBJECT_NO = 2125,
    // Texts that name files, folders or causes in place of %1, %2 and %3.
    IDS_WORK_FOLDER_FAILED = 2140,
    IDS_NO_INFO_FILE = 2141,
    IDS_COPY_FAILED = 2142,
    IDS_DOCUMENT_NOT_WRITTEN = 2143,
    IDS_WORK_FOLDER_IN_USE = 2144,
    IDS_COPY_ONTO_SOURCE = 2145,
    IDS_CAUSE_FOLDER_REFUSES_DOCUMENT = 2146, // in place of a cause: the folder (%1), its cause (%2)
    IDS_COPY_NAME_TWICE = 2147,
    IDS_FILE_LISTED_TWICE = 2148,
    IDS_DOCUMENT_NOT_WRITTEN_CAUSE = 2150,
    // Why the library wrote no document for a reason of the setting data, in place of a cause.
    IDS_CAUSE_SYSTEM_FILE_NOT_READABLE = 2151,
    IDS_CAUSE_SYSTEM_FILE_TOO_SHORT = 2152,
    IDS_CAUSE_NO_VERSION_LIBRARY = 2153,
    IDS_CAUSE_VERSION_LIBRARY_NOT_LOADABLE = 2154,
    IDS_CAUSE_VERSION_LIBRARY_WITHOUT_DOCUMENT = 2155,
    // Why a project could not be opened, above the text that says so: the file (%1) and the
    // cause (%2), each a sentence of its own.
    IDS_PROJECT_NOT_READ = 2149,
    IDS_LISTED_FILE_MISSING = 2156,
    IDS_CAUSE_LINE_NOT_FROM_PROJECT = 2157,
    IDS_PROJECT_LISTS_NO_FILE = 2158,
    IDS_SELECTION_NAMES_NO_OBJECT = 2159,
    IDS_PROGRAM_NAME = 4601,
    IDS_ILLEGAL_FILE = 4602,
    IDS_EXECUTION_ERROR = 4603,
    IDS_EXECUTING = 4604,
};

std::span<const StringEntry> ScribentStrings();
