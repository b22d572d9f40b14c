/*
 * Three dialog templates share one control list, so an id means the same control whether the
 * dialog stands alone, carries a menu or is a child page. RecordingDialog can be made from any of
 * them: its overrides append to public vectors in order of arrival, which a test reads afterwards,
 * and its bool switches, set before the dialog runs, change how it answers. Commands still go on
 * to CDialog, while system commands stop at the record.
 */
#pragma once
// A dialog template with one control of each kind, and a dialog that records what it is
// asked to do, for the window layer's tests.
#include <utility>
#include <vector>

#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/win_app.h"

namespace test_dialogs {

enum : int {
    kLabel = 10,
    kEdit = 11,
    kNumber = 12,
    kSpin = 13,
    kRadioA = 20,
    kRadioB = 21,
    kRadioC = 22,
    kGo = 30,
    kLines = 40,
    kGroup = 50,
    kList = 60,
    kDropDown = 70,
    kProgress = 80,
    kCheck = 81,
    kCombo = 82,
    kReport = 83,
    kTabs = 84,
    kMenuItem = 100,
    kOtherItem = 101,
};

// The order of the rows matters: a spin button takes the control created just before it as its
// edit, so kNumber must stay directly above kSpin. None of the radio buttons carries kRadioGroup,
// so all three fall into the same group.
inline constexpr ControlTemplate kControls[] = {
    {kGroup, ControlKind::GroupBox, 5, 5, 290, 60, "Group"},
    {kLabel, ControlKind::Static, 10, 20, 80, 20, "Label"},
    {kEdit, ControlKind::Edit, 100, 20, 120, 24},
    {kNumber, ControlKind::NumberEdit, 100, 50, 60, 24},
    {kSpin, ControlKind::SpinButton, 160, 50, 18, 24, "", kSpinSetBuddyInt},
    {kRadioA, ControlKind::RadioButton, 10, 80, 60, 22, "A"},
    {kRadioB, ControlKind::RadioButton, 80, 80, 60, 22, "B"},
    {kRadioC, ControlKind::RadioButton, 150, 80, 60, 22, "C"},
    {kGo, ControlKind::PushButton, 10, 110, 80, 28, "Go"},
    {kLines, ControlKind::MultiLineEdit, 10, 145, 200, 60},
    {kList, ControlKind::ListBox, 220, 110, 70, 60},
    {kDropDown, ControlKind::DropDownList, 220, 175, 70, 24},
    {kProgress, ControlKind::ProgressBar, 300, 5, 150, 20},
    {kCheck, ControlKind::CheckBox, 300, 30, 150, 22, "Check"},
    {kCombo, ControlKind::ComboBox, 300, 55, 150, 24},
    {kReport, ControlKind::ReportList, 300, 85, 150, 80},
    {kTabs, ControlKind::TabControl, 300, 170, 150, 80},
    {IDOK, ControlKind::PushButton, 100, 215, 80, 28, "OK"},
    {IDCANCEL, ControlKind::PushButton, 190, 215, 80, 28, "Cancel"},
};

inline constexpr MenuItemTemplate kItems[] = {{kMenuItem, "Item"}, {0, ""}, {kOtherItem, "Other"}};
inline constexpr MenuPopupTemplate kPopups[] = {{"Popup", kItems}};
inline constexpr MenuTemplate kMenu{200, kPopups};

inline constexpr DialogTemplate kPlain{1, 460, 250, "Plain", kControls};
inline constexpr DialogTemplate kWithMenu{2, 460, 250, "With menu", kControls, false, &kMenu};
// The child flag makes this one an embedded widget instead of a window, and Escape in it goes to
// the dialog that holds it.
inline constexpr DialogTemplate kPage{3, 460, 250, "", kControls, true};

inline constexpr StringEntry kStrings[] = {
    {1, "First", "最初"},
    {2, ".exe is executing", ".exe が実行中です"},
    {3, "cannot write %1", "%1 に書き込めません"},
};

class RecordingDialog : public CDialog {
public:
    RecordingDialog(CWinApp& app, const DialogTemplate& dialogTemplate, QWidget* parent = nullptr)
        : CDialog(app, dialogTemplate, parent)
    {
    }

    void OnCommand(int id) override
    {
        // Recorded before it is passed on, so IDOK and IDCANCEL appear here even when
        // keysDoNothing keeps the dialog open.
        commands.push_back(id);
        CDialog::OnCommand(id);
    }
    void OnSysCommand(int id) override { sysCommands.push_back(id); }
    void OnOK() override
    {
        if (!keysDoNothing)
            CDialog::OnOK();
    }
    void OnCancel() override
    {
        if (!keysDoNothing)
            CDialog::OnCancel();
    }
    bool OnDeltaPos(int spinId, int delta) override
    {
        steps.emplace_back(spinId, delta);
        return refuseSteps;
    }
    bool OnInitDialog() override
    {
        // Counts runs, not objects: a dialog run twice builds its controls once but comes through
        // here twice.
        ++initialised;
        // Ending here makes the modal run return IDOK without the window being shown.
        if (endAtOnce)
            EndDialog(IDOK);
        return true;
    }

    std::vector<int> commands;
    std::vector<int> sysCommands;
    std::vector<std::pair<int, int>> steps;
    bool keysDoNothing = false;
    bool refuseSteps = false;
    bool endAtOnce = false;
    int initialised = 0;
};

} // namespace test_dialogs
