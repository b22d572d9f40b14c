#pragma once
// scribent's dialogs and menu: their ids, control ids and templates.
#include "ui/dialog_template.h"
#include "ui/menu.h"

enum ScribentResource : int {
    IDD_ABOUTBOX = 100,
    IDD_SCRIBENT_DIALOG = 102,
    IDR_MENU = 129,
};

enum ScribentCommand : int {
    IDM_ABOUTBOX = 16, // the About item of the window menu
    ID_FILE_OPEN = 32773,
    ID_FILE_CLOSE = 32774,
    ID_APP_ABOUT = 32779,
    ID_APP_EXIT = 32780,
    ID_OUTPUT = 32782,
};

// Controls of the main dialog.
enum ScribentDialogControl : int {
    IDC_CHECK_TITLE = 1102,
    IDC_CHECK_MODULE = 1104,
    IDC_CHECK_CALIBRATION = 1107,
    IDC_CHECK_OUTPUT = 1110,
    IDC_CHECK_MICROPLC = 1112,
    IDC_CHECK_RUNSCREEN = 1114,
    IDC_CHECK_CUSTOMSCREEN = 1116,
    IDC_CHECK_STATISTIC = 1120,
    IDC_CHECK_CUSTOMMENU = 1121,
    IDC_CHECK_VARIABLE = 1122,
    IDC_GROUP_OBJECT_CONDITION = 1124,
    IDC_GROUP_OBJECT_TO_CREATE = 1125,
    IDC_GROUP_CONDITION_TO_CREATE = 1126,
    IDC_GROUP_COMMON = 1127,
    IDC_RADIO_NO_OUTPUT = 1128,
    IDC_RADIO_ALL_OUTPUT = 1129,
    IDC_RADIO_SELECT = 1130,
    IDC_OBJECT_NUMBERS = 1131,
    IDC_CHECK_SYSTEM = 1200,
    IDC_BUTTON_ALL = 1300,
    IDC_BUTTON_DEFAULT = 1301,
    IDC_BUTTON_CLEAR = 1302,
};

// Controls of the about box.
enum AboutControl : int {
    IDC_LIBRARY_NUMBER = 1108,
    IDC_PRODUCT_VERSION = 1132,
};

const DialogTemplate& ScribentDialogTemplate();
const DialogTemplate& ScribentAboutDialogTemplate();
