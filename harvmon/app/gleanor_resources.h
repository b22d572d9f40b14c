/*
 * Gives the dialogs, menu items and controls of gleanor the numbers by which code finds them, and
 * declares the functions that hand out the dialog templates. The enums are unscoped, so their
 * names land directly in the including scope and turn into int without a cast. A control number
 * counts within one dialog: two dialogs may share a number, two controls of the same dialog may
 * not.
 */
#pragma once
// gleanor's dialogs and menu: their ids, control ids and templates.
#include "ui/dialog_template.h"
#include "ui/menu.h"

// Dialogs and the main menu share this run of numbers. CGraphSettingDlg keeps its own dialog
// number, 158, in its class, so a value added here has to stay clear of that one too.
enum GleanorResource : int {
    IDD_ABOUTBOX = 100,
    IDD_GLEANOR_DIALOG = 102,
    IDR_MAINMENU = 129,
    IDD_SETUP_STATE = 149,
    IDD_DISCSPACE_ERR = 154,
    IDD_DELETE_DATA_MSG = 156,
    IDD_OUTPUT_MSG = 164,
    IDD_WAIT_PROGRESS = 165,
    IDD_SAVE_ERR = 166,
    IDD_START_ERR = 170,
    IDD_LEFT_OUT = 171,
};

enum GleanorCommand : int {
    // The low four bits are zero (16 is 0x10), as Windows asks of commands added to the window
    // menu.
    IDM_ABOUTBOX = 16, // the About item of the window menu
    ID_FILE_SAVE_IMAGE = 130,
    ID_FILE_SAVE_HISTOGRAM = 131,
    ID_FILE_SAVE_TREND = 132,
    ID_FILE_EXIT = 133,
    ID_SETTING_COMMUNICATION = 134,
    ID_SETTING_SAMPLING = 135,
    ID_OPERATION_SETUP = 136,
    ID_OPERATION_SAMPLING_START = 137,
    ID_OPERATION_SAMPLING_END = 138,
    ID_OPERATION_DISPLAY_RESET = 139,
    ID_FILE_DATA_READ = 32773,
    ID_MODE_NG_DATA = 32778,
    ID_MODE_DATA = 32783,
    ID_MODE_GRAPH = 32785,
    ID_MODE_OUTPUT = 32787,
    ID_APP_ABOUT = 57664,
};

// Controls of the main dialog.
enum GleanorDialogControl : int {
    IDC_GRAPH_TAB = 1000,
    IDC_RENEWAL = 1005,
    IDC_RENEWAL_AUTO = 1006,
    IDC_STATUS = 1024,
    IDC_RESULT_COUNT = 1026,
    IDC_IMAGE_COUNT = 1028,
    IDC_PROCESS_COUNT = 1031,
    IDC_PANE_TOP_LEFT = 1032,
    IDC_PANE_TOP_RIGHT = 1033,
    IDC_VALUE_MAX = 1034,
    IDC_PANE_BOTTOM_LEFT = 1035,
    IDC_VALUE_MIN = 1036,
    IDC_PANE_BOTTOM_RIGHT = 1037,
    IDC_VALUE_AVERAGE = 1038,
    IDC_VALUE_DEVIATION = 1040,
    IDC_STATION = 1063,
    IDC_TYPE = 1064,
    IDC_TYPE_LABEL = 1076,
    IDC_STATION_LABEL = 1077,
    IDC_STATUS_LABEL = 1078,
    IDC_RESULT_COUNT_LABEL = 1079,
    IDC_IMAGE_COUNT_LABEL = 1080,
    IDC_RESULT_COUNT_UNIT = 1082,
    IDC_IMAGE_COUNT_UNIT = 1083,
    IDC_PROCESS_COUNT_LABEL = 1084,
    IDC_PROCESS_COUNT_UNIT = 1086,
    IDC_MODE_LABEL = 1087,
    IDC_MAX_LABEL = 1092,
    IDC_MIN_LABEL = 1094,
    IDC_AVERAGE_LABEL = 1096,
    IDC_DEVIATION_LABEL = 1099,
    IDC_MODE_TEXT = 1101,
    IDC_NEXT_PAGE = 1117,
    IDC_PREVIOUS_PAGE = 1118,
    IDC_ITEM_SET = 1120,
    IDC_ITEM_LIST = 1121,
    IDC_TREND_SCROLL = 1123,
    IDC_REPLAY_FORMER = 1161,
    IDC_REPLAY_NEXT = 1162,
    IDC_REPLAY_FIRST = 1163,
    IDC_REPLAY_LAST = 1164,
    IDC_REPLAY_TO = 1165, // the separator between the two numbers
    IDC_RECEIVING = 1176,
    IDC_PANE_COUNT = 1177,
};

// Controls of the about box and the notices.
enum GleanorSmallControl : int {
    // Controls of several small dialogs stand together here, so the values are not in order.
    IDC_DISCSPACE_TEXT = 1105,
    IDC_LIBRARY_NUMBER = 1112,
    IDC_DELETE_DATA_TEXT = 1113,
    IDC_PRODUCT_VERSION = 1116,
    IDC_SETUP_PROGRESS = 1048,
    IDC_SETUP_TEXT = 1052,
    IDC_OUTPUT_MESSAGE = 1178,
    IDC_OUTPUT_STEP_SETUP = 1179,
    IDC_OUTPUT_STEP_ACQUIRE = 1180,
    IDC_OUTPUT_STEP_TOTAL = 1181,
    IDC_OUTPUT_STEP_OUTPUT = 1182,
    IDC_OUTPUT_PROGRESS = 1183,
    IDC_WAIT_MARQUEE = 1185,
    IDC_WAIT_TEXT = 1186,
    IDC_SAVE_ERR_TEXT = 1187,
    IDC_START_ERR_TEXT = 1202,
    // Same number as IDC_ITEM_LIST of the main dialog. The two lists sit in different dialogs, so
    // 1121 must be looked up in the right one.
    IDC_START_ERR_LIST = 1121,
    // The writer's notices: the results emptied unwritten and what could not be written.
    IDC_LOST_RECORDS_TEXT = 1203,
    // What the writer left out or wrote otherwise than received.
    IDC_LEFT_OUT_TEXT = 1204,
};

// The templates come back by reference, not as copies, so what is behind them has to live as long
// as a caller uses it.
const DialogTemplate& GleanorDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
const DialogTemplate& DiscSpaceErrDialogTemplate();
const DialogTemplate& SaveErrDialogTemplate();
const DialogTemplate& StartErrDialogTemplate();
const DialogTemplate& LeftOutDialogTemplate();
const DialogTemplate& DeleteDataMsgDialogTemplate();
const DialogTemplate& OutputMsgDialogTemplate();
const DialogTemplate& SetupStateDialogTemplate();
const DialogTemplate& WaitProgressDialogTemplate();
