// The four-field address control in a dialog, and a spin button that wraps.
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "tests/ui/test_dialogs.h"
#include "ui/dialog.h"
#include "ui/ip_address_ctrl.h"
#include "ui/scripted_dialog_host.h"
#include "ui/spin_button.h"

namespace {

constexpr int kAddress = 10;
constexpr int kStation = 11;
constexpr int kStationSpin = 12;
constexpr ControlTemplate kControls[] = {
    {kAddress, ControlKind::IpAddress, 10, 10, 160, 24},
    {kStation, ControlKind::NumberEdit, 10, 40, 60, 24},
    {kStationSpin, ControlKind::SpinButton, 70, 40, 16, 24, "", kSpinSetBuddyInt | kSpinWrap},
};
constexpr DialogTemplate kTemplate{1, 200, 80, "Address", kControls};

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
    // The third digit moved on to the next field and held the first one to a byte.
    EXPECT_EQ(control_->Field(0)->text(), QStringLiteral("255"));
    QTest::keyClicks(control_->Field(1), QStringLiteral("7"));
    EXPECT_EQ(control_->Field(1)->text(), QStringLiteral("7"));
    EXPECT_GT(changes, 0);
    std::array<uint8_t, 4> address{};
    EXPECT_EQ(control_->GetAddress(address), 2);
    EXPECT_EQ(address, (std::array<uint8_t, 4>{255, 7, 0, 0}));
    dialog_.EnableDlgItem(kAddress, false);
    EXPECT_FALSE(control_->Field(3)->isEnabled());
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
