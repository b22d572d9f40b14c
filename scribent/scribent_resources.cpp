/*
 * Fixed layouts of the main dialog with its menu and of the about box, built as constants and
 * handed out by the two functions at the end. The data nests: item arrays go into the popups, the
 * popups into the menu, and the menu and a control table into the dialog template, so a piece has
 * to be defined before the one that names it. The captions given here are English.
 */
#include "scribent/scribent_resources.h"

#include "ui/dialog_host.h"

namespace {

using enum ControlKind;

// The entry with id 0 and an empty text is no command; it stands between the two project items and
// Exit.
constexpr MenuItemTemplate kFileItems[] = {
    {ID_FILE_OPEN, "Project is &opened"},
    {ID_FILE_CLOSE, "Project is &closed"},
    {0, ""},
    {ID_APP_EXIT, "E&xit"},
};
constexpr MenuItemTemplate kDocumentItems[] = {
    {ID_OUTPUT, "Document is &output"},
};
constexpr MenuItemTemplate kHelpItems[] = {
    {ID_APP_ABOUT, "&About scribedoc..."},
};
constexpr MenuPopupTemplate kPopups[] = {
    {"&File", kFileItems},
    {"&Document", kDocumentItems},
    {"&Help", kHelpItems},
};
constexpr MenuTemplate kMenu{IDR_MENU, kPopups};

// Wide enough for the longest captions (English and Japanese) at the usual desktop font sizes.
constexpr ControlTemplate kScribentControls[] = {
    {IDC_GROUP_OBJECT_CONDITION, GroupBox, 10, 8, 560, 318, "Object type condition"},
    {IDC_GROUP_OBJECT_TO_CREATE, GroupBox, 22, 30, 536, 92, "Object type to create"},
    {IDC_RADIO_NO_OUTPUT, RadioButton, 34, 54, 160, 24, "No Output"},
    {IDC_RADIO_ALL_OUTPUT, RadioButton, 200, 54, 160, 24, "All Output"},
    {IDC_RADIO_SELECT, RadioButton, 366, 54, 180, 24, "Select Object No"},
    {IDC_OBJECT_NUMBERS, Edit, 366, 86, 180, 26},
    {IDC_GROUP_CONDITION_TO_CREATE, GroupBox, 22, 132, 536, 182, "Condition to create"},
    {IDC_CHECK_TITLE, CheckBox, 34, 156, 250, 24, "Inspection name"},
    {IDC_CHECK_MODULE, CheckBox, 34, 186, 250, 24, "Set of Module"},
    {IDC_CHECK_CALIBRATION, CheckBox, 34, 216, 250, 24, "Set of Scale"},
    {IDC_CHECK_OUTPUT, CheckBox, 34, 246, 250, 24, "Set of Output"},
    {IDC_CHECK_MICROPLC, CheckBox, 34, 276, 250, 24, "Set of MicroPLC"},
    {IDC_CHECK_RUNSCREEN, CheckBox, 296, 156, 250, 24, "Set of Run"},
    {IDC_CHECK_CUSTOMSCREEN, CheckBox, 296, 186, 250, 24, "Set of Custom"},
    {IDC_CHECK_STATISTIC, CheckBox, 296, 216, 250, 24, "Set of Statistic"},
    {IDC_CHECK_CUSTOMMENU, CheckBox, 296, 246, 250, 24, "ShortcutMenu"},
    {IDC_CHECK_VARIABLE, CheckBox, 296, 276, 250, 24, "Module Variable Setting"},
    {IDC_GROUP_COMMON, GroupBox, 10, 334, 260, 62, "Common Condition "},
    {IDC_CHECK_SYSTEM, CheckBox, 22, 358, 236, 24, "System condition"},
    {IDC_BUTTON_DEFAULT, PushButton, 290, 356, 90, 30, "Default"},
    {IDC_BUTTON_CLEAR, PushButton, 385, 356, 90, 30, "Clear"},
    {IDC_BUTTON_ALL, PushButton, 480, 356, 90, 30, "All Output"},
};
// The size follows from the controls: the object type group ends at 10 + 560 = 570 and the common
// group at 334 + 62 = 396, which leaves 10 free at the right and at the bottom of 580 x 406.
constexpr DialogTemplate kScribentDialog{IDD_SCRIBENT_DIALOG, 580, 406, "Docuscribe", kScribentControls, false, &kMenu};

constexpr ControlTemplate kAboutControls[] = {
    {IDC_PRODUCT_VERSION, Static, 20, 20, 260, 20},
    {IDC_LIBRARY_NUMBER, Static, 20, 46, 260, 20},
    {IDOK, PushButton, 200, 80, 80, 28, "OK"},
};
// No menu is named here, unlike in the main dialog's template.
constexpr DialogTemplate kAboutDialog{IDD_ABOUTBOX, 300, 118, "Docuscribe", kAboutControls};

} // namespace

// The reference is to a constant with static storage: it stays valid for the whole run and the
// caller must not free it.
const DialogTemplate& ScribentDialogTemplate()
{
    return kScribentDialog;
}

const DialogTemplate& ScribentAboutDialogTemplate()
{
    return kAboutDialog;
}
