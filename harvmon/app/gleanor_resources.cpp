/*
 * Holds the fixed layouts of the main window, its menu and its smaller boxes as constant tables,
 * and hands each dialog out by reference. A control row gives id, kind, left, top, width, height
 * and sometimes a starting text; a dialog template joins such rows to an id, a size and a title.
 * The tables build from the inside out, menu items before popups, popups before the menu, the menu
 * before the main dialog, because each names the one before. Nothing here changes at run time: the
 * replay code, for one, sets texts and enabled states on the live controls by id.
 */
#include "harvmon/app/gleanor_resources.h"

#include "ui/dialog_host.h"

namespace {

using enum ControlKind;

// The ampersand marks the access key, so the marked letters must differ within one popup: here S,
// H, T, R and X. OnDataRead looks up the histogram and trend rows by id and uses the result
// directly, so those two ids must stay in the menu.
constexpr MenuItemTemplate kFileItems[] = {
    {ID_FILE_SAVE_IMAGE, "Image is &saved..."},
    {ID_FILE_SAVE_HISTOGRAM, "&Histogram data is saved..."},
    {ID_FILE_SAVE_TREND, "&Trendgraph data is saved..."},
    {ID_FILE_DATA_READ, "Data&Read..."},
    {ID_FILE_EXIT, "E&xit"},
};
constexpr MenuItemTemplate kSettingItems[] = {
    {ID_SETTING_COMMUNICATION, "&Communication setting..."},
    {ID_SETTING_SAMPLING, "&Sampling setting..."},
};
// OnDataRead enables the display reset row only when the chosen file list is not empty.
constexpr MenuItemTemplate kOperationItems[] = {
    {ID_OPERATION_SETUP, "Set&up"},
    {ID_OPERATION_SAMPLING_START, "Sampling &start"},
    {ID_OPERATION_SAMPLING_END, "Sampling &end"},
    {ID_OPERATION_DISPLAY_RESET, "Sampling Display Reset &delete"},
};
constexpr MenuItemTemplate kModeItems[] = {
    {ID_MODE_DATA, "Give Priority to &DataSave"},
    {ID_MODE_NG_DATA, "Give Priority to &NG DataSave"},
    {ID_MODE_GRAPH, "Give Priority to &Graph"},
    {ID_MODE_OUTPUT, "&OutputData Save"},
};
constexpr MenuItemTemplate kHelpItems[] = {
    {ID_APP_ABOUT, "&About Data Gleanor..."},
};
// The access keys of the menu bar must differ from each other too: F, S, O, M and H.
constexpr MenuPopupTemplate kMainPopups[] = {
    {"&File", kFileItems},           {"&Setting", kSettingItems}, {"&Operation", kOperationItems},
    {"&Mode", kModeItems},           {"&Help", kHelpItems},
};
constexpr MenuTemplate kMainMenu{IDR_MAINMENU, kMainPopups};

// The graph and picture panes fill the left, the counters and the item list the right.
constexpr ControlTemplate kGleanorControls[] = {
    {IDC_STATION_LABEL, Static, 10, 12, 100, 20, "Station No."},
    {IDC_STATION, DropDownList, 110, 8, 80, 26},
    {IDC_TYPE_LABEL, Static, 205, 12, 115, 20, "Object type no."},
    {IDC_TYPE, DropDownList, 320, 8, 80, 26},
    {IDC_MODE_LABEL, Static, 415, 12, 50, 20, "mode:"},
    {IDC_MODE_TEXT, Static, 465, 4, 170, 40},
    {IDC_RECEIVING, Static, 650, 12, 110, 20},
    {IDC_PANE_COUNT, Static, 770, 12, 180, 20},
    {IDC_GRAPH_TAB, TabControl, 10, 50, 630, 30},
    {IDC_PANE_TOP_LEFT, Static, 10, 84, 312, 248},
    {IDC_PANE_TOP_RIGHT, Static, 328, 84, 312, 248},
    {IDC_PANE_BOTTOM_LEFT, Static, 10, 338, 312, 248},
    {IDC_PANE_BOTTOM_RIGHT, Static, 328, 338, 312, 248},
    {IDC_PREVIOUS_PAGE, PushButton, 10, 594, 44, 28, "<-"},
    {IDC_NEXT_PAGE, PushButton, 58, 594, 44, 28, "->"},
    {IDC_REPLAY_FORMER, PushButton, 116, 594, 84, 28, "Former"},
    {IDC_REPLAY_NEXT, PushButton, 204, 594, 84, 28, "Next"},
    {IDC_REPLAY_FIRST, Static, 300, 598, 90, 20},
    {IDC_REPLAY_TO, Static, 392, 598, 16, 20, "-"},
    {IDC_REPLAY_LAST, Static, 410, 598, 90, 20},
    {IDC_TREND_SCROLL, HorizontalScrollBar, 10, 628, 630, 20},
    {IDC_STATUS_LABEL, Static, 650, 52, 170, 20, "Status:"},
    {IDC_STATUS, Static, 820, 52, 130, 20},
    {IDC_RESULT_COUNT_LABEL, Static, 650, 78, 170, 20, "No. of data reception:"},
    {IDC_RESULT_COUNT, Static, 820, 78, 80, 20, "0"},
    {IDC_RESULT_COUNT_UNIT, Static, 905, 78, 45, 20, "Time"},
    {IDC_IMAGE_COUNT_LABEL, Static, 650, 104, 170, 20, "No. of image reception:"},
    {IDC_IMAGE_COUNT, Static, 820, 104, 80, 20, "0"},
    {IDC_IMAGE_COUNT_UNIT, Static, 905, 104, 45, 20, "Time"},
    {IDC_PROCESS_COUNT_LABEL, Static, 650, 130, 170, 20, "Process Count"},
    {IDC_PROCESS_COUNT, Static, 820, 130, 80, 20, "0"},
    {IDC_PROCESS_COUNT_UNIT, Static, 905, 130, 45, 20, "Time"},
    {IDC_RENEWAL, PushButton, 650, 158, 140, 28, "Renewal of disp."},
    {IDC_RENEWAL_AUTO, CheckBox, 796, 160, 162, 24, "Renewal auto. in disp."},
    {IDC_ITEM_SET, PushButton, 650, 192, 140, 28, "Item Set"},
    {IDC_MAX_LABEL, Static, 650, 228, 160, 20, "Max"},
    {IDC_VALUE_MAX, Static, 820, 228, 130, 20, "0"},
    {IDC_MIN_LABEL, Static, 650, 252, 160, 20, "Min"},
    {IDC_VALUE_MIN, Static, 820, 252, 130, 20, "0"},
    {IDC_AVERAGE_LABEL, Static, 650, 276, 160, 20, "Average"},
    {IDC_VALUE_AVERAGE, Static, 820, 276, 130, 20, "0"},
    {IDC_DEVIATION_LABEL, Static, 650, 300, 160, 20, "Standard Deviation"},
    {IDC_VALUE_DEVIATION, Static, 820, 300, 130, 20, "0"},
    {IDC_ITEM_LIST, ReportList, 650, 330, 300, 318},
};
// The size leaves a margin of 10 right and below: the item list ends at 650 + 300 = 950 and 330 +
// 318 = 648, and the trend scroll bar also ends at 648. Moving a control past those edges means
// enlarging the dialog here as well. This is the one template that carries a menu.
constexpr DialogTemplate kGleanorDialog{IDD_GLEANOR_DIALOG, 960, 658, "Data gleanor", kGleanorControls, false,
                                        &kMainMenu};

// The version and library rows have no text here, so code must fill them by id before they show
// anything.
constexpr ControlTemplate kAboutControls[] = {
    {IDC_PRODUCT_VERSION, Static, 20, 20, 260, 20},
    {IDC_LIBRARY_NUMBER, Static, 20, 46, 260, 20},
    {IDOK, PushButton, 200, 80, 80, 28, "OK"},
};
constexpr DialogTemplate kAboutDialog{IDD_ABOUTBOX, 300, 118, "Data gleanor", kAboutControls};

// The button is centred by hand, (380 - 100) / 2 = 140, so a new dialog width needs a new left
// edge.
constexpr ControlTemplate kDiscSpaceErrControls[] = {
    {IDC_DISCSPACE_TEXT, Static, 20, 16, 340, 44},
    {IDC_LOST_RECORDS_TEXT, Static, 20, 62, 340, 40},
    {IDOK, PushButton, 140, 108, 100, 28, "OK"},
};
constexpr DialogTemplate kDiscSpaceErrDialog{IDD_DISCSPACE_ERR, 380, 148, "Error", kDiscSpaceErrControls};

// Same geometry as the disc space box, and the same id for the lost records text; a change of
// layout in one has to be repeated in the other to keep them alike.
constexpr ControlTemplate kSaveErrControls[] = {
    {IDC_SAVE_ERR_TEXT, Static, 20, 16, 340, 44},
    {IDC_LOST_RECORDS_TEXT, Static, 20, 62, 340, 40},
    {IDOK, PushButton, 140, 108, 100, 28, "OK"},
};
constexpr DialogTemplate kSaveErrDialog{IDD_SAVE_ERR, 380, 148, "Error", kSaveErrControls};

constexpr ControlTemplate kStartErrControls[] = {
    {IDC_START_ERR_TEXT, Static, 20, 12, 340, 44},
    {IDC_START_ERR_LIST, ReportList, 20, 60, 340, 140},
    {IDOK, PushButton, 140, 210, 100, 28, "OK"},
};
constexpr DialogTemplate kStartErrDialog{IDD_START_ERR, 380, 250, "Error", kStartErrControls};

// Wider than the error boxes, so the centred button moves to (440 - 100) / 2 = 170.
constexpr ControlTemplate kLeftOutControls[] = {
    {IDC_LEFT_OUT_TEXT, Static, 20, 16, 400, 60},
    {IDOK, PushButton, 170, 86, 100, 28, "OK"},
};
constexpr DialogTemplate kLeftOutDialog{IDD_LEFT_OUT, 440, 126, "Data gleanor", kLeftOutControls};

// There is no button row, so the template gives the user nothing to press and closing the box is
// left to code.
constexpr ControlTemplate kDeleteDataControls[] = {
    {IDC_DELETE_DATA_TEXT, Static, 20, 30, 340, 24},
};
constexpr DialogTemplate kDeleteDataDialog{IDD_DELETE_DATA_MSG, 380, 84, "Data gleanor", kDeleteDataControls};

// The four step lines are 26 apart, from 14 to 92. A further step needs the progress bar, message
// and button moved down by 26 and the dialog height raised from 222 to 248. The button is
// IDCANCEL, not the IDOK of the message boxes.
constexpr ControlTemplate kOutputMsgControls[] = {
    {IDC_OUTPUT_STEP_SETUP, Static, 20, 14, 340, 22},
    {IDC_OUTPUT_STEP_ACQUIRE, Static, 20, 40, 340, 22},
    {IDC_OUTPUT_STEP_TOTAL, Static, 20, 66, 340, 22},
    {IDC_OUTPUT_STEP_OUTPUT, Static, 20, 92, 340, 22},
    {IDC_OUTPUT_PROGRESS, ProgressBar, 20, 122, 340, 20},
    {IDC_OUTPUT_MESSAGE, Static, 20, 150, 340, 22},
    {IDCANCEL, PushButton, 140, 182, 100, 28, "Cancel"},
};
constexpr DialogTemplate kOutputMsgDialog{IDD_OUTPUT_MSG, 380, 222, "Under Output", kOutputMsgControls};

constexpr ControlTemplate kSetupStateControls[] = {
    {IDC_SETUP_PROGRESS, ProgressBar, 20, 20, 340, 20},
    {IDC_SETUP_TEXT, ReadOnlyEdit, 20, 50, 340, 24},
};
constexpr DialogTemplate kSetupStateDialog{IDD_SETUP_STATE, 380, 90, "Data gleanor", kSetupStateControls};

// The marquee is a plain Static, not a ProgressBar, so its movement has to come from code that
// draws into it.
constexpr ControlTemplate kWaitProgressControls[] = {
    {IDC_WAIT_MARQUEE, Static, 20, 18, 300, 26},
    {IDC_WAIT_TEXT, Static, 20, 54, 300, 20},
};
constexpr DialogTemplate kWaitProgressDialog{IDD_WAIT_PROGRESS, 340, 88, "Data gleanor", kWaitProgressControls};

} // namespace

// This and the accessors below return references to constants with static storage, so a caller may
// keep the reference for the whole run and no copy is made. A new dialog needs its control table,
// its template and an accessor like these.
const DialogTemplate& GleanorDialogTemplate()
{
    return kGleanorDialog;
}
const DialogTemplate& AboutDialogTemplate()
{
    return kAboutDialog;
}
const DialogTemplate& DiscSpaceErrDialogTemplate()
{
    return kDiscSpaceErrDialog;
}
const DialogTemplate& SaveErrDialogTemplate()
{
    return kSaveErrDialog;
}
const DialogTemplate& StartErrDialogTemplate()
{
    return kStartErrDialog;
}
const DialogTemplate& LeftOutDialogTemplate()
{
    return kLeftOutDialog;
}
const DialogTemplate& DeleteDataMsgDialogTemplate()
{
    return kDeleteDataDialog;
}
const DialogTemplate& OutputMsgDialogTemplate()
{
    return kOutputMsgDialog;
}
const DialogTemplate& SetupStateDialogTemplate()
{
    return kSetupStateDialog;
}
const DialogTemplate& WaitProgressDialogTemplate()
{
    return kWaitProgressDialog;
}
