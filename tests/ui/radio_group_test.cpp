// Radio buttons in groups: a click unchecks only the buttons of its own group; the keyboard
// meets a group as one control (Tab stops at its checked button, an arrow checks the next).
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "tests/support/keyboard_typing.h"
#include "tests/ui/test_dialogs.h"
#include "ui/dialog.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr int kBefore = 9;
constexpr int kAfter = 7;
constexpr ControlTemplate kControls[] = {
    {kBefore, ControlKind::Edit, 100, 10, 80, 22},
    {1, ControlKind::RadioButton, 10, 10, 80, 20, "A1", kRadioGroup},
    {2, ControlKind::RadioButton, 10, 30, 80, 20, "A2"},
    {3, ControlKind::Static, 10, 50, 80, 20, "between"},
    {4, ControlKind::RadioButton, 10, 70, 80, 20, "B1", kRadioGroup},
    {5, ControlKind::RadioButton, 10, 90, 80, 20, "B2"},
    {6, ControlKind::RadioButton, 10, 110, 80, 20, "B3"},
    {kAfter, ControlKind::Edit, 100, 110, 80, 22},
};
constexpr DialogTemplate kTemplate{1, 200, 140, "Radios", kControls};

// A dialog that keeps the commands its controls give, as a program's handlers take them.
class CommandsDialog : public CDialog {
public:
    using CDialog::CDialog;
    void OnCommand(int id) override
    {
        commands.push_back(id);
        CDialog::OnCommand(id);
    }
    std::vector<int> commands;
};

class RadioGroups : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog_.Create()); }

    void Show()
    {
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }
    QWidget* Item(int id) const { return dialog_.GetDlgItem(id); }
    std::vector<int> Checked() const
    {
        std::vector<int> checked;
        for (int id = 1; id <= 6; ++id)
            if (dialog_.IsDlgButtonChecked(id))
                checked.push_back(id);
        return checked;
    }

    CScriptedDialogHost host_;
    CWinApp app_{"Test", test_dialogs::kStrings, host_, LanguageId::English};
    CommandsDialog dialog_{app_, kTemplate};
};

TEST_F(RadioGroups, AClickUnchecksItsOwnGroupOnly)
{
    dialog_.CheckDlgButton(1, true);
    dialog_.CheckDlgButton(5, true);
    dialog_.Item<QRadioButton>(2)->click();
    EXPECT_FALSE(dialog_.IsDlgButtonChecked(1));
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(2));
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(5));
    dialog_.Item<QRadioButton>(6)->click();
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(2));
    EXPECT_FALSE(dialog_.IsDlgButtonChecked(5));
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(6));
}

// Down and Right check the next button of the group, Up and Left the one before, going round
// at the ends; the checked button takes the focus and gives its command as a click does. The
// other group stays as it was.
TEST_F(RadioGroups, AnArrowChecksTheNextButtonOfTheGroupAsAClickDoes)
{
    dialog_.CheckDlgButton(2, true);
    dialog_.CheckDlgButton(5, true);
    Show();
    Item(5)->setFocus(Qt::MouseFocusReason);
    const struct {
        Qt::Key key;
        int checked;
    } steps[] = {
        {Qt::Key_Down, 6}, {Qt::Key_Down, 4}, {Qt::Key_Right, 5}, {Qt::Key_Up, 4}, {Qt::Key_Left, 6}, {Qt::Key_Up, 5},
    };
    for (const auto& step : steps) {
        dialog_.commands.clear();
        PressKey(step.key);
        EXPECT_EQ(Checked(), (std::vector<int>{2, step.checked})) << step.key;
        EXPECT_EQ(Focused(), Item(step.checked)) << step.key;
        EXPECT_EQ(dialog_.commands, std::vector<int>{step.checked}) << step.key;
    }
    // A disabled or hidden button is passed over.
    dialog_.EnableDlgItem(6, false);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Checked(), (std::vector<int>{2, 4}));
    dialog_.ShowDlgItem(5, false);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Checked(), (std::vector<int>{2, 4}));
    EXPECT_EQ(Focused(), Item(4));
}

// Tab and Shift+Tab stop once in each group, at its checked button, at its first button while
// none is checked; a button the program checks becomes the group's stop.
TEST_F(RadioGroups, TabEntersAGroupAtItsCheckedButton)
{
    dialog_.CheckDlgButton(2, true);
    dialog_.CheckDlgButton(6, true);
    Show();
    Item(kBefore)->setFocus(Qt::MouseFocusReason);
    for (const int stop : {2, 6, kAfter}) {
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(Focused(), Item(stop)) << stop;
    }
    for (const int stop : {6, 2, kBefore}) {
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), Item(stop)) << stop;
    }
    dialog_.CheckRadioButton(4, 6, 5);
    dialog_.CheckRadioButton(1, 2, 0);
    for (const int stop : {1, 5, kAfter}) {
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(Focused(), Item(stop)) << stop;
    }
    EXPECT_EQ(Checked(), std::vector<int>{5}) << "Tab checks nothing";
}

} // namespace
