#pragma once
// Typing as the user types: keys go wherever the keyboard focus is (the window must be
// active), so a control that moves the focus on takes the keys that follow where it moved
// them; and the address control's refusal of an address with a blank field, as a dialog's
// OK or Apply shows it.
#include <cstdint>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/ip_address_ctrl.h"
#include "ui/scripted_dialog_host.h"

inline void TypeKeys(const QString& keys)
{
    QTest::keyClicks(static_cast<QWidget*>(nullptr), keys);
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// A click into the field, then all its text selected, as the user starts typing over it.
inline void StartTyping(QWidget* field)
{
    QTest::mouseClick(field, Qt::LeftButton);
    PressKey(Qt::Key_A, Qt::ControlModifier);
}

// An address typed as a user types it: "300" into the first field is told there and keeps the
// focus, "10.0.0.19" typed over it, three Backspaces go back into the third field, ".7" ends
// it, and Tab leaves the control. The address then shows 10.0.0.7.
inline void TypeAddressWithANumberAbove255(const CIpAddressCtrl& address)
{
    StartTyping(address.Field(0));
    TypeKeys(QStringLiteral("300"));
    EXPECT_EQ(QApplication::focusWidget(), address.Field(0));
    TypeKeys(QStringLiteral("10.0.0.19"));
    for (int i = 0; i < 3; ++i)
        PressKey(Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), address.Field(2));
    TypeKeys(QStringLiteral(".7"));
    PressKey(Qt::Key_Tab);
    EXPECT_FALSE(address.isAncestorOf(QApplication::focusWidget()));
}

// The dialog's button clicked while the address has a blank field: the one message, the
// dialog still open, the first blank field holding the focus and Apply still enabled.
inline void ExpectBlankAddressRefused(CScriptedDialogHost& host, CDialog& dialog, int button, int apply,
                                      uint32_t message, const CIpAddressCtrl& address)
{
    SCOPED_TRACE(button);
    const int blank = address.BlankField();
    ASSERT_GE(blank, 0);
    host.ClearMessages();
    auto* clicked = dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(button));
    ASSERT_TRUE(clicked && clicked->isEnabled());
    clicked->click();
    EXPECT_EQ(host.MessageIds(), std::vector<uint32_t>{message});
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(QApplication::focusWidget(), address.Field(blank));
    EXPECT_TRUE(dialog.GetDlgItem(apply)->isEnabled());
}
