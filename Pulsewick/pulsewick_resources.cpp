/*
 * Holds the layouts of the dialogs and setting pages as constant tables and hands them out by
 * reference. A dialog template refers to its control table, and the main one to its menu too, so
 * the tables have static storage and the references stay valid for the whole run. The dialog
 * classes pass a template to their CDialog base and find the controls again by id. English
 * captions given here can be replaced when a dialog starts, as the main dialog and the COM page do
 * from the string table.
 */
#include "Pulsewick/pulsewick_resources.h"

#include "ui/dialog_host.h"

namespace {

using enum ControlKind;

constexpr MenuItemTemplate kSettingItems[] = {
    {ID_COMMUNICATION_SETTING, "Communication Setting..."},
};
// CPulsewickDlg renames this popup by its position, 0, but the item in it by its id. A popup put
// in front would receive the wrong text.
constexpr MenuPopupTemplate kSettingMenuPopups[] = {
    {"Setting", kSettingItems},
};
constexpr MenuTemplate kSettingMenu{IDR_MENU_SETTING, kSettingMenuPopups};

// Wide enough for the English hint on one line at the usual desktop font sizes.
constexpr ControlTemplate kPulsewickControls[] = {
    {IDC_PARTNER_LABEL, Static, 10, 12, 150, 20, "Communication Partner"},
    {IDC_PARTNER, ReadOnlyEdit, 165, 10, 425, 24},
    {IDC_CHECKSUM_GROUP, GroupBox, 10, 42, 580, 54, "CheckSum"},
    {IDC_CHECKSUM_AUTO, RadioButton, 25, 64, 150, 22, "Auto"},
    {IDC_CHECKSUM_MANUAL, RadioButton, 215, 64, 150, 22, "Manual"},
    {IDC_CHECKSUM_FIX, RadioButton, 405, 64, 170, 22, "FIX(@@)"},
    {IDC_SENDING_HINT, Static, 10, 104, 580, 20, "Sending Command :  *Remove to Header<:>, ByteCounter And Terminator<CR>"},
    {IDC_COMMAND, Edit, 10, 126, 580, 24},
    {IDC_FRAME, ReadOnlyEdit, 10, 158, 440, 24},
    {IDC_SEND, PushButton, 460, 156, 130, 28, "Command Send"},
    {IDC_STATUS_LABEL, Static, 10, 194, 90, 20, "Situation:"},
    {IDC_STATUS, ReadOnlyEdit, 105, 192, 485, 24},
    {IDC_ANSWER_LABEL, Static, 10, 224, 200, 20, "Command Recv"},
    {IDC_ANSWER, MultiLineEdit, 10, 246, 580, 180},
    {IDC_CLOSE, PushButton, 460, 436, 130, 28, "Close"},
};
// The height follows from the lowest control: the Close button ends at 436 + 28 = 464, which
// leaves a margin of 10.
constexpr DialogTemplate kPulsewickDialog{IDD_PULSEWICK_DIALOG, 600, 474, "Pulsewick", kPulsewickControls, false,
                                          &kSettingMenu};

// The two static fields have no text of their own; CPulsewickAboutDlg fills them when it starts.
constexpr ControlTemplate kAboutControls[] = {
    {IDC_PRODUCT_VERSION, Static, 20, 20, 260, 20},
    {IDC_LIBRARY_NUMBER, Static, 20, 46, 260, 20},
    {IDOK, PushButton, 200, 80, 80, 28, "OK"},
};
constexpr DialogTemplate kAboutDialog{IDD_ABOUTBOX, 300, 118, "Pulsewick", kAboutControls};

// The page frame ends at 72 + 222 = 294, 12 above the OK and CANCEL buttons; a taller frame has to
// move them and the dialog's height along.
constexpr ControlTemplate kSignalSetControls[] = {
    {IDC_FORMAT_GROUP, GroupBox, 10, 8, 300, 52, "Communication Format"},
    {IDC_SELECT_SERIAL, RadioButton, 22, 28, 150, 22, "RS-232C/RS-422"},
    {IDC_SELECT_ETHERNET, RadioButton, 180, 28, 120, 22, "Ethernet"},
    {IDC_SAVE_SETTING, PushButton, 320, 8, 120, 28, "Setting Save"},
    {IDC_LOAD_SETTING, PushButton, 320, 40, 120, 28, "Setting Load"},
    {IDC_PAGE_FRAME, Frame, 12, 72, 426, 222},
    {IDOK, PushButton, 220, 306, 105, 28, "OK"},
    {IDCANCEL, PushButton, 335, 306, 105, 28, "CANCEL"},
};
constexpr DialogTemplate kSignalSetDialog{IDD_SIGNAL_SET, 450, 344, "Communication Setting...", kSignalSetControls};

// The time-out edit ends at 315 + 90 = 405, where its arrows begin, so the two look like one
// control. kSpinSetBuddyInt lets the arrows write the number themselves, and CComSettingDlg just
// gives them a range.
constexpr ControlTemplate kComSettingControls[] = {
    {IDC_PORT_COM1, RadioButton, 10, 8, 160, 22, "COM1"},
    {IDC_PORT_ANOTHER, RadioButton, 10, 34, 160, 22, "Another COM"},
    {IDC_PORT_LIST, ListBox, 28, 60, 170, 160},
    {IDC_BAUDRATE_LABEL, Static, 210, 10, 100, 20, "Baudrate"},
    {IDC_BAUDRATE, DropDownList, 315, 8, 110, 24},
    {IDC_BITLENGTH_LABEL, Static, 210, 44, 100, 20, "Bit Length"},
    {IDC_BITLENGTH, DropDownList, 315, 42, 110, 24},
    {IDC_PARITY_LABEL, Static, 210, 78, 100, 20, "Parity"},
    {IDC_PARITY, DropDownList, 315, 76, 110, 24},
    {IDC_STOPBIT_LABEL, Static, 210, 112, 100, 20, "Stop Bit"},
    {IDC_STOPBIT, DropDownList, 315, 110, 110, 24},
    {IDC_TIMEOUT_LABEL, Static, 210, 146, 100, 20, "TimeOut"},
    {IDC_TIMEOUT, NumberEdit, 315, 144, 90, 24},
    {IDC_TIMEOUT_SPIN, SpinButton, 405, 144, 20, 24, "", kSpinSetBuddyInt},
};
constexpr DialogTemplate kComSettingPage{IDD_COM_SETTING, 430, 226, "", kComSettingControls, true};

// The ids are those of the COM page's time-out controls, and each page looks them up within
// itself. The arrows lack kSpinSetBuddyInt because CEthernetSettingDlg works out the steps in
// OnDeltaPos.
constexpr ControlTemplate kEthernetSettingControls[] = {
    {IDC_TIMEOUT_LABEL, Static, 10, 10, 100, 20, "TimeOut"},
    {IDC_TIMEOUT, NumberEdit, 115, 8, 90, 24},
    {IDC_TIMEOUT_SPIN, SpinButton, 205, 8, 20, 24},
};
// Both pages measure 430 by 226, so either fits the same place in the settings dialog.
constexpr DialogTemplate kEthernetSettingPage{IDD_ETHERNET_SETTING, 430, 226, "", kEthernetSettingControls, true};

} // namespace

// The tables have internal linkage, so other sources reach them through accessors like this one.
const DialogTemplate& PulsewickDialogTemplate()
{
    return kPulsewickDialog;
}

const DialogTemplate& AboutDialogTemplate()
{
    return kAboutDialog;
}

const DialogTemplate& SignalSetDialogTemplate()
{
    return kSignalSetDialog;
}

const DialogTemplate& ComSettingPageTemplate()
{
    return kComSettingPage;
}

const DialogTemplate& EthernetSettingPageTemplate()
{
    return kEthernetSettingPage;
}
