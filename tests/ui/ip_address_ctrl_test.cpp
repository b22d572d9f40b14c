// The four-field address control in a dialog (typed and pasted dotted addresses, blank
// fields, numbers above 255 told, the keys that cross its fields and leave it), and a spin
// button that wraps, stepped by its arrows and by the Up and Down keys in its edit.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "tests/support/keyboard_typing.h"
#include "tests/ui/test_dialogs.h"
#include "ui/dialog.h"
#include "ui/ip_address_ctrl.h"
#include "ui/scripted_dialog_host.h"
#include "ui/spin_button.h"

namespace {

constexpr int kAddress = 10;
constexpr int kStation = 11;
constexpr int kStationSpin = 12;
constexpr int kName = 13;
constexpr ControlTemplate kControls[] = {
    {kName, ControlKind::Edit, 180, 10, 60, 24},
    {kAddress, ControlKind::IpAddress, 10, 10, 160, 24},
    {kStation, ControlKind::NumberEdit, 10, 40, 60, 24},
    {kStationSpin, ControlKind::SpinButton, 70, 40, 16, 24, "", kSpinSetBuddyInt | kSpinWrap},
};
constexpr DialogTemplate kTemplate{1, 250, 80, "Address", kControls};

const QString kTold300 = QStringLiteral("300 is not a valid entry. Specify a value between 0 and 255.");

class IpAddressCtrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog_.Create());
        control_ = dialog_.Item<CIpAddressCtrl>(kAddress);
        ASSERT_NE(control_, nullptr);
    }

    CScriptedDialogHost host_;
    CWinApp app_{"Test", test_dialogs::kStrings, host_, LanguageId::English};
    CDialog dialog_{app_, kTemplate};
    CIpAddressCtrl* control_ = nullptr;
};

TEST_F(IpAddressCtrl, HoldsFourBytesAndCountsTheFilledFields)
{
    EXPECT_TRUE(control_->IsBlank());
    std::array<uint8_t, 4> address{9, 9, 9, 9};
    EXPECT_EQ(control_->GetAddress(address), 0);
    EXPECT_EQ(address, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    for (const std::array<uint8_t, 4> set : {std::array<uint8_t, 4>{192, 168, 1, 20}, std::array<uint8_t, 4>{0, 0, 0, 0},
                                             std::array<uint8_t, 4>{255, 255, 255, 255}}) {
        control_->SetAddress(set);
        EXPECT_EQ(control_->GetAddress(address), 4);
        EXPECT_EQ(address, set);
        EXPECT_FALSE(control_->IsBlank());
    }
    control_->Field(2)->clear();
    EXPECT_EQ(control_->GetAddress(address), 3);
    EXPECT_EQ(address[2], 0);
    control_->ClearAddress();
    EXPECT_TRUE(control_->IsBlank());
}

TEST_F(IpAddressCtrl, TypedFieldsTakeDigitsOnlyAndNoMoreThan255)
{
    int changes = 0;
    control_->SetChangeHandler([&changes] { ++changes; });
    dialog_.show();
    control_->Field(0)->setFocus();
    QTest::keyClicks(control_->Field(0), QStringLiteral("3x00"));
    // The third digit ended the field: the number above 255 was told and the field holds 255.
    EXPECT_EQ(control_->Field(0)->text(), QStringLiteral("255"));
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, kTold300);
    QTest::keyClicks(control_->Field(1), QStringLiteral("7"));
    EXPECT_EQ(control_->Field(1)->text(), QStringLiteral("7"));
    EXPECT_GT(changes, 0);
    std::array<uint8_t, 4> address{};
    EXPECT_EQ(control_->GetAddress(address), 2);
    EXPECT_EQ(address, (std::array<uint8_t, 4>{255, 7, 0, 0}));
    dialog_.EnableDlgItem(kAddress, false);
    EXPECT_FALSE(control_->Field(3)->isEnabled());
}

std::array<uint8_t, 4> Bytes(const CIpAddressCtrl& control)
{
    std::array<uint8_t, 4> address{};
    control.GetAddress(address);
    return address;
}

QStringList FieldTexts(const CIpAddressCtrl& control)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << control.Field(i)->text();
    return texts;
}

// A point typed after a field's number moves on to the next field; one typed right after a
// third digit moved on, or into a blank field, is the separator and moves nowhere.
TEST_F(IpAddressCtrl, APointTypedMovesOnToTheNextField)
{
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    const struct {
        const char* before; // the fields' texts, '|' between them
        const char* typed;  // from the first field, all of it selected
        const char* after;
        int focused;
    } cases[] = {
        {"|||", "192.168.1.20", "192|168|1|20", 3},
        {"10|0|0|1", "192.168.1.20", "192|168|1|20", 3},
        {"192|168|1|20", "10.0.0.1", "10|0|0|1", 3},
        {"|||", "1.2.3.4", "1|2|3|4", 3},
        {"|||", "5..6", "5|6||", 1},
        {"|||", "1.2.3.4.5", "1|2|3|45", 3},
        {"|||", "300.1", "255|1||", 1},
    };
    for (const auto& c : cases) {
        const QStringList before = QString::fromLatin1(c.before).split(QLatin1Char('|'));
        for (int i = 0; i < 4; ++i)
            control_->Field(i)->setText(before[i]);
        control_->FocusField(0);
        TypeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(FieldTexts(*control_).join(QLatin1Char('|')), QString::fromLatin1(c.after)) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), control_->Field(c.focused)) << c.typed;
    }
    EXPECT_EQ(control_->BlankField(), 2);
}

// A dotted address pasted into a field fills it and the fields after it; one with more
// numbers than there are fields from there, or with anything else, is refused.
TEST_F(IpAddressCtrl, APastedDottedAddressFillsTheFields)
{
    int changes = 0;
    control_->SetChangeHandler([&changes] { ++changes; });
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    const struct {
        const char* pasted;
        int field; // pasted into, its text selected
        std::array<uint8_t, 4> address;
        int filled;
    } cases[] = {
        {"172.16.254.3", 0, {172, 16, 254, 3}, 4},
        {" 10.20.30.40\n", 0, {10, 20, 30, 40}, 4},
        {"7.8", 2, {10, 20, 7, 8}, 4},
        {"1.2.3", 2, {10, 20, 7, 8}, 4},
        {"1.2.3.4.5", 0, {10, 20, 7, 8}, 4},
        {"a.b.c.d", 0, {10, 20, 7, 8}, 4},
        {"300.1.1.1", 0, {255, 1, 1, 1}, 4},
        {"9.", 1, {255, 9, 0, 1}, 3}, // a number left out leaves its field blank
        {"1..2", 1, {255, 1, 0, 2}, 3},
    };
    for (const auto& c : cases) {
        changes = 0;
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        control_->FocusField(c.field);
        PressKey(Qt::Key_V, Qt::ControlModifier);
        std::array<uint8_t, 4> address{};
        EXPECT_EQ(control_->GetAddress(address), c.filled) << c.pasted;
        EXPECT_EQ(address, c.address) << c.pasted;
    }
    EXPECT_EQ(control_->BlankField(), 2);
    EXPECT_EQ(Bytes(*control_), (std::array<uint8_t, 4>{255, 1, 0, 2}));
    EXPECT_GT(changes, 0) << "a paste is a change of the user's";
}

// A whole address pasted into a field that still holds its number, with the cursor after it or
// before it, replaces the address, from whichever field it was pasted into; pasted over the
// number selected, it replaces it too, though both begin with one digit. A run shorter than a
// whole address pasted beside a number makes no number and is refused.
TEST_F(IpAddressCtrl, APastedWholeAddressReplacesTheNumberBesideIt)
{
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    const struct {
        int field;
        QKeyCombination cursor; // where the cursor stands in "192" when the address is pasted
        const char* pasted;
        std::array<uint8_t, 4> address;
        int filled;
    } cases[] = {
        {0, Qt::Key_End, "10.20.30.40", {10, 20, 30, 40}, 4},
        {0, Qt::Key_Home, "10.20.30.40", {10, 20, 30, 40}, 4},
        {1, Qt::ControlModifier | Qt::Key_A, "10.20.30.40", {10, 20, 30, 40}, 4},
        {0, Qt::ControlModifier | Qt::Key_A, "19.2.3.4", {19, 2, 3, 4}, 4},
        {2, Qt::Key_End, " 172.16.0.9 ", {172, 16, 0, 9}, 4},
        {3, Qt::Key_Home, "1.2.3.4", {1, 2, 3, 4}, 4},
        {0, Qt::Key_End, "7.8", {192, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        control_->ClearAddress();
        QLineEdit* field = control_->Field(c.field);
        StartTyping(field);
        TypeKeys(QStringLiteral("192"));
        QTest::mouseClick(field, Qt::LeftButton);
        PressKey(c.cursor.key(), c.cursor.keyboardModifiers());
        ASSERT_EQ(field->text(), QStringLiteral("192"));
        ASSERT_EQ(QApplication::focusWidget(), field);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        PressKey(Qt::Key_V, Qt::ControlModifier);
        std::array<uint8_t, 4> address{};
        EXPECT_EQ(control_->GetAddress(address), c.filled);
        EXPECT_EQ(address, c.address);
    }
}

TEST_F(IpAddressCtrl, ReportsItsFirstBlankField)
{
    EXPECT_EQ(control_->BlankField(), 0);
    control_->SetAddress({192, 168, 1, 20});
    EXPECT_EQ(control_->BlankField(), -1);
    for (const int blank : {3, 1}) {
        control_->Field(blank)->clear();
        EXPECT_EQ(control_->BlankField(), blank);
    }
    control_->FocusField(1);
    EXPECT_EQ(dialog_.focusWidget(), control_->Field(1));
}

// A number above 255 is told where the field ends: at its third digit, at Enter (which then
// presses no button of the dialog), at Tab, at a point, and when pasted. The field then holds
// 255, selected and with the focus, so the user types the number over it.
TEST_F(IpAddressCtrl, ANumberAbove255TypedOrPastedIsToldInItsField)
{
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    const struct {
        int field;
        const char* typed;   // typed into the field over its text
        Qt::Key ending;      // pressed after it; Key_unknown: none
        const char* pasted;  // pasted instead, when not null
        const char* told;
    } cases[] = {
        {0, "300", Qt::Key_unknown, nullptr, "300"},
        {3, "256", Qt::Key_Return, nullptr, "256"},
        {3, "999", Qt::Key_Tab, nullptr, "999"},
        {1, "30", Qt::Key_unknown, nullptr, nullptr}, // below 255: nothing told
        {0, "", Qt::Key_unknown, "300.0.0.1", "300"},
        {2, "", Qt::Key_unknown, "7.400", "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told ? c.told : c.typed);
        control_->SetAddress({10, 20, 30, 40});
        host_.ClearMessages();
        QLineEdit* field = control_->Field(c.field);
        StartTyping(field);
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            PressKey(Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeKeys(QString::fromLatin1(c.typed));
            if (c.ending != Qt::Key_unknown)
                PressKey(c.ending);
        }
        if (!c.told) {
            EXPECT_TRUE(host_.Messages().empty());
            continue;
        }
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("%1 is not a valid entry. Specify a value between 0 and 255.")
                                                .arg(QString::fromLatin1(c.told)));
        QLineEdit* toldField = c.pasted && c.field == 2 ? control_->Field(3) : field;
        EXPECT_EQ(toldField->text(), QStringLiteral("255"));
        EXPECT_EQ(QApplication::focusWidget(), toldField);
        EXPECT_EQ(toldField->selectedText(), QStringLiteral("255"));
        EXPECT_FALSE(dialog_.IsEnded());
    }
    // The user types the intended number over the 255.
    TypeKeys(QStringLiteral("40"));
    EXPECT_EQ(Bytes(*control_), (std::array<uint8_t, 4>{10, 20, 7, 40}));
}

TEST(IpAddressCtrlJapanese, TellsANumberAbove255InJapanese)
{
    CScriptedDialogHost host;
    CWinApp app("Test", test_dialogs::kStrings, host, LanguageId::Japanese);
    CDialog dialog(app, kTemplate);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* control = dialog.Item<CIpAddressCtrl>(kAddress);
    StartTyping(control->Field(1));
    TypeKeys(QStringLiteral("777"));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text,
              QString::fromUtf8("777 は入力できない値です。0 から 255 までの値を入力してください。"));
}

// Backspace and Left at the start of a field go on into the field before it, the cursor at
// its end; Right at the end of a field into the one after it, the cursor at its start.
TEST_F(IpAddressCtrl, BackspaceAndLeftAtTheStartOfAFieldGoBack)
{
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    control_->SetAddress({192, 168, 1, 20});
    QTest::mouseClick(control_->Field(3), Qt::LeftButton);
    PressKey(Qt::Key_End);
    const struct {
        Qt::Key key;
        const char* texts; // the fields after the key, '|' between them
        int focused;
        int cursor;
    } steps[] = {
        {Qt::Key_Backspace, "192|168|1|2", 3, 1},  {Qt::Key_Backspace, "192|168|1|", 3, 0},
        {Qt::Key_Backspace, "192|168|1|", 2, 1},   {Qt::Key_Backspace, "192|168||", 2, 0},
        {Qt::Key_Backspace, "192|168||", 1, 3},    {Qt::Key_Left, "192|168||", 1, 2},
        {Qt::Key_Home, "192|168||", 1, 0},         {Qt::Key_Left, "192|168||", 0, 3},
        {Qt::Key_Left, "192|168||", 0, 2},         {Qt::Key_End, "192|168||", 0, 3},
        {Qt::Key_Right, "192|168||", 1, 0},        {Qt::Key_Backspace, "192|168||", 0, 3},
    };
    for (const auto& step : steps) {
        PressKey(step.key);
        SCOPED_TRACE(step.texts);
        EXPECT_EQ(FieldTexts(*control_).join(QLatin1Char('|')), QString::fromLatin1(step.texts));
        EXPECT_EQ(QApplication::focusWidget(), control_->Field(step.focused));
        EXPECT_EQ(control_->Field(step.focused)->cursorPosition(), step.cursor);
    }
}

// Tab and Shift+Tab leave the control from any of its fields; they enter it at its first.
TEST_F(IpAddressCtrl, TabLeavesTheControlFromAnyField)
{
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    control_->SetAddress({192, 168, 1, 20});
    QWidget* name = dialog_.GetDlgItem(kName);
    QWidget* station = dialog_.GetDlgItem(kStation);
    name->setFocus(Qt::MouseFocusReason);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control_->Field(0));
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), station);
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control_->Field(0));
    for (const int field : {1, 2, 3}) {
        QTest::mouseClick(control_->Field(field), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), control_->Field(field));
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), station) << field;
        QTest::mouseClick(control_->Field(field), Qt::LeftButton);
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), name) << field;
    }
    EXPECT_TRUE(host_.Messages().empty());
}

// Up and Down in the spin button's edit press its arrows, within its range and round it.
TEST_F(IpAddressCtrl, UpAndDownInTheEditStepTheSpinButton)
{
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    auto* spin = dialog_.Item<CSpinButton>(kStationSpin);
    spin->SetRange(0, 255);
    dialog_.SetDlgItemText(kStation, QStringLiteral("254"));
    QTest::mouseClick(dialog_.GetDlgItem(kStation), Qt::LeftButton);
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Up, "255"}, {Qt::Key_Up, "0"}, {Qt::Key_Down, "255"}, {Qt::Key_Down, "254"}};
    for (const auto& step : steps) {
        PressKey(step.key);
        EXPECT_EQ(dialog_.GetDlgItemText(kStation), QString::fromLatin1(step.shown)) << step.key;
    }
    dialog_.EnableDlgItem(kStationSpin, false);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(dialog_.GetDlgItemText(kStation), QStringLiteral("254")) << "a disabled spin button takes no step";
}

TEST_F(IpAddressCtrl, AWrappingSpinButtonGoesRoundItsRange)
{
    auto* spin = dialog_.Item<CSpinButton>(kStationSpin);
    ASSERT_NE(spin, nullptr);
    spin->SetRange(0, 255);
    dialog_.SetDlgItemText(kStation, QStringLiteral("255"));
    spin->Step(1);
    EXPECT_EQ(dialog_.GetDlgItemText(kStation), QStringLiteral("0"));
    spin->Step(-1);
    EXPECT_EQ(dialog_.GetDlgItemText(kStation), QStringLiteral("255"));
    spin->Step(-1);
    EXPECT_EQ(dialog_.GetDlgItemText(kStation), QStringLiteral("254"));
}

} // namespace
