/*
 * Gives the loader's commands, controls and resources their numbers and declares the accessors for
 * the tables that use them. The enums are unscoped with int as their base, so a value passes
 * straight into a template or a lookup that takes an int. Their names share one global scope and
 * have to differ, but the numbers may repeat between enums: 174 is both ID_IMAGE_BROWSER_BAR and
 * IDD_IMAGE_BROWSER.
 */
#pragma once
// The loader's resources: command and control ids, menu 128, toolbar 128, accelerator
// table 129, the status bar panes and the dialog templates of the frame's own dialogs.
#include <span>

#include "ui/dialog_template.h"
#include "ui/frame_window.h"
#include "ui/menu.h"

enum LoaderCommand : int {
    ID_IMAGE_SAVE = 141,
    ID_PROJECT_OPEN = 142,
    ID_PROJECT_SAVE = 143,
    ID_PROJECT_SAVE_AS = 144,
    ID_PROJECT_CLOSE = 145,
    ID_PROJECT_PROPERTIES = 146,
    ID_EDIT_DELETE = 147,
    ID_VIEW_STANDARD_TOOLBAR = 148,
    ID_VIEW_PARAMETER_LIST = 152,
    ID_OPTION = 155,
    ID_TRANSFER_WRITE = 156,
    ID_TRANSFER_READ = 157,
    ID_TRANSFER_VERIFY = 158,
    ID_TRANSFER_INITIALIZE = 159,
    ID_TRANSFER_VERSION = 160,
    ID_TOOLS_DATA_COLLECTION = 162,
    ID_IMAGE_BROWSER_BAR = 174,
    ID_UPGRADE_VERSION = 32803,
    // The three precision variants of the image save are numbered in a row, in the order the File
    // menu lists them.
    ID_IMAGE_SAVE_HIGH_SPEED = 32806,
    ID_IMAGE_SAVE_STANDARD = 32807,
    ID_IMAGE_SAVE_HIGH_PRECISION = 32808,
    ID_TOOLBAR_UNHANDLED = 32777,
    ID_FILE_NEW = 57600,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    // Shares 59393 with ID_STATUS_BAR, so the menu command and the bar itself have one number. A
    // switch cannot have a case for both.
    ID_VIEW_STATUS_BAR = 59393,
    ID_TOOLBAR = 59392,
    ID_STATUS_BAR = 59393,
    // Zero also marks separators and submenu rows in the menu and toolbar tables, so no real
    // command may use it.
    ID_SEPARATOR = 0,
    // The position, time and date panes have the same numbers as the strings
    // IDS_INDICATOR_POSITION, _TIME and _DATE; renumber both sides together.
    ID_INDICATOR_POSITION = 59150,
    ID_INDICATOR_TIME = 59151,
    ID_INDICATOR_DATE = 59152,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};

// Control ids need to be distinct only within one dialog, apart from IDOK and IDCANCEL, which the
// toolkit supplies.
enum LoaderControl : int {
    IDC_MODEL_BOX = 2501,
    IDC_ABOUT_VERSION = 1092,
    IDC_ABOUT_LIBRARY = 1104,
    IDC_ABOUT_ICON = 1105,
    IDC_PROGRESS_BAR = 1004,
    IDC_PROGRESS_TEXT = 1044,
    IDC_BROWSER_COMBO = 1045,
    IDC_FILE_LIST = 1047,
    IDC_BROWSER_INFO_LIST = 1078,
    ID_DELETE_GROUP = 185,
    IDC_PROPERTIES_NAME = 178,
    IDC_UNIT_RDA410K = 179,
    IDC_UNIT_RDA430K = 180,
    IDC_UNIT_TYPE_GROUP = 1074,
    IDC_PROPERTIES_NAME_LABEL = 1075,
    IDC_PROJECT_PLACE = 1052,
    IDC_PROJECT_NAME = 1053,
    IDC_PROJECT_NAME_LABEL = 1054,
    IDC_PROJECT_PLACE_LABEL = 1055,
    IDC_PROJECT_PREVIEW = 1056,
    IDC_PROJECT_BROWSE = 1057,
};

enum LoaderResource : int {
    IDR_MAINFRAME = 128,
    IDR_ACCELERATORS = 129,
    IDD_ABOUTBOX = 100,
    IDD_COMMON_PROGRESS = 173,
    IDD_IMAGE_BROWSER = 174,
    IDD_FILE_LIST = 175,
    IDD_PROPERTIES = 177,
    IDD_PROJECT = 180,
};

// These return views of constant tables; callers neither free nor change them.
const MenuTemplate& MainMenuTemplate();
std::span<const ToolButtonTemplate> MainToolBarTemplate();
std::span<const AcceleratorTemplate> MainAccelerators();
std::span<const StatusPaneTemplate> MainStatusPanes();
const DialogTemplate& AboutDialogTemplate();
const DialogTemplate& CommonProgressTemplate();
const DialogTemplate& ImageBrowserTemplate();
const DialogTemplate& FileListTemplate();
const DialogTemplate& ProjectDialogTemplate();
const DialogTemplate& PropertiesDialogTemplate();
