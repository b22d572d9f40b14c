#pragma once
// Pulsewick's dialogs and menu: their ids, control ids and templates.
#include "ui/dialog_template.h"
#include "ui/menu.h"

enum PulsewickResource : int {
    IDD_ABOUTBOX = 100,
    IDD_PULSEWICK_DIALOG = 102,
    IDR_MAINFRAME = 127, // the icon
    IDD_SIGNAL_SET = 129,
    IDR_MENU_SETTING = 130,
    IDD_COM_SETTING = 131,
    IDD_ETHERNET_SETTING = 133,
};

enum PulsewickCommand : int {
    IDM_ABOUTBOX = 16,             // the About item
    ID_COMMUNICATION_SETTING = 130, // menu item "Communication Setting..."
};

// Controls of the main dialog.
enum PulsewickDialogControl : int {
    IDC_ANSWER = 1001,
    IDC_PARTNER = 1002,
    IDC_COMMAND = 1004,
    IDC_FRAME = 1005,
    IDC_SEND = 1008,
    IDC_STATUS = 1010,
    IDC_CHECKSUM_AUTO = 1015,
    IDC_CHECKSUM_MANUAL = 1016,
    IDC_CHECKSUM_FIX = 1017,
    IDC_CLOSE = 1045,
    IDC_CHECKSUM_GROUP = 1046,
    IDC_PARTNER_LABEL = 1048,
    IDC_SENDING_HINT = 1049,
    IDC_STATUS_LABEL = 1050,
    IDC_ANSWER_LABEL = 1051,
};

// Controls of the about box.
enum AboutControl : int {
    IDC_PRODUCT_VERSION = 1047,
    IDC_LIBRARY_NUMBER = 1104,
};

// Controls of the settings dialog.
enum SignalSetControl : int {
    IDC_SAVE_SETTING = 1014,
    IDC_SELECT_SERIAL = 1016,
    IDC_SELECT_ETHERNET = 1018,
    IDC_LOAD_SETTING = 1041,
    IDC_PAGE_FRAME = 1043,
    IDC_FORMAT_GROUP = 1057,
};

// Controls of the COM and Ethernet pages.
enum SettingPageControl : int {
    IDC_PORT_COM1 = 1023,
    IDC_PORT_ANOTHER = 1026,
    IDC_PORT_LIST = 1028,
    IDC_BAUDRATE = 1030,
    IDC_BITLENGTH = 1032,
    IDC_PARITY = 1034,
    IDC_STOPBIT = 1036,
    IDC_TIMEOUT = 1038,
    IDC_TIMEOUT_SPIN = 1040,
    IDC_BAUDRATE_LABEL = 1052,
    IDC_BITLENGTH_LABEL = 1053,
    IDC_PARITY_LABEL = 1054,
    IDC_STOPBIT_LABEL = 1055,
    IDC_TIMEOUT_LABEL = 1056,
};

const DialogTemplate& PulsewickDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
const DialogTemplate& SignalSetDialogTemplate();
const DialogTemplate& ComSettingPageTemplate();
const DialogTemplate& EthernetSettingPageTemplate();
