// Radio buttons in groups: a click unchecks only the buttons of its own group.
#include <QRadioButton>

#include <gtest/gtest.h>

#include "tests/ui/test_dialogs.h"
#include "ui/dialog.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr ControlTemplate kControls[] = {
    {1, ControlKind::RadioButton, 10, 10, 80, 20, "A1", kRadioGroup},
    {2, ControlKind::RadioButton, 10, 30, 80, 20, "A2"},
    {3, ControlKind::Static, 10, 50, 80, 20, "between"},
    {4, ControlKind::RadioButton, 10, 70, 80, 20, "B1", kRadioGroup},
    {5, ControlKind::RadioButton, 10, 90, 80, 20, "B2"},
    {6, ControlKind::RadioButton, 10, 110, 80, 20, "B3"},
};
constexpr DialogTemplate kTemplate{1, 200, 140, "Radios", kControls};

TEST(RadioGroups, AClickUnchecksItsOwnGroupOnly)
{
    CScriptedDialogHost host;
    CWinApp app("Test", test_dialogs::kStrings, host, LanguageId::English);
    CDialog dialog(app, kTemplate);
    ASSERT_TRUE(dialog.Create());
    dialog.CheckDlgButton(1, true);
    dialog.CheckDlgButton(5, true);
    dialog.Item<QRadioButton>(2)->click();
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(2));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(5));
    dialog.Item<QRadioButton>(6)->click();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(2));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(5));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(6));
}

} // namespace
