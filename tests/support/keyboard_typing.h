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
