// The option sheet as the user works it with the keyboard: the sensor's address typed with
// its points or pasted whole and saved as it reads, an address with a blank field refused by
// OK and Apply, the station edit held to digits whatever the file put into it, and the
// sheet's tabs the same at every opening.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest/QTest>

#include "link/rda410sp_ini.h"
#include "loader/dlg_opt_base.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/saved_address.h"
#include "ui/ip_address_ctrl.h"

namespace {

using SheetScript = std::function<void(CDlgOptBase& sheet)>;

class OptionSheetTyping : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    // rda410sp.ini with these lines.
    void SetIni(const std::string& lines) const
    {
        ASSERT_TRUE(WriteWholeFile(program_.Path() + RDA410SP_INI_NAME, "[Rda410sp]\r\n" + lines));
    }

    // The Option command from the menu, the sheet shown and active for the script; the
    // sheet's modal result.
    int RunOptions(const SheetScript& script)
    {
        int result = -1;
        host_.QueueModal([&](CDialog& dialog) {
            auto& sheet = dynamic_cast<CDlgOptBase&>(dialog);
            sheet.show();
            sheet.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
            script(sheet);
            result = sheet.IsEnded() ? sheet.Result() : -1;
            sheet.hide();
        });
        TriggerMenuItem(ID_OPTION);
        return result;
    }

    // The EtherNet tab clicked, then a click into the address's first field with its text
    // selected, as the user starts typing an address.
    static CIpAddressCtrl& StartAddress(CDlgOptBase& sheet)
    {
        QTabBar* bar = sheet.Tab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kOptPageEther).center());
        auto* address = sheet.EtherPage()->Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS);
        EXPECT_TRUE(address->isEnabled()) << "MANUAL";
        StartTyping(address->Field(0));
        return *address;
    }
};

// Typed with its points, the address is saved as it reads; it opens so again next time.
TEST_F(OptionSheetTyping, ATypedDottedAddressIsSavedAsItReads)
{
    SetIni("rda_opt_select_method_ip=1\r\nrda_opt_rd_ipaddress=167772161\r\n"); // 10.0.0.1
    const struct {
        const char* typed;
        std::array<uint8_t, 4> saved;
    } cases[] = {
        {"192.168.1.20", {192, 168, 1, 20}},
        {"10.0.0.1", {10, 0, 0, 1}},
        {"172.16.254.3", {172, 16, 254, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunOptions([&](CDlgOptBase& sheet) {
                      StartAddress(sheet);
                      TypeKeys(QString::fromLatin1(c.typed));
                      ClickButton(sheet, IDOK);
                  }),
                  IDOK)
            << c.typed;
        EXPECT_EQ(SavedSensorAddress(), c.saved) << c.typed;
        RunOptions([&](CDlgOptBase& sheet) {
            std::array<uint8_t, 4> shown{};
            EXPECT_EQ(sheet.EtherPage()->Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->GetAddress(shown), 4);
            EXPECT_EQ(shown, c.saved) << c.typed;
            ClickButton(sheet, IDCANCEL);
        });
    }
    // Each OK after an address change tells that the new address counts after a restart.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>(std::size(cases), IDS_OPT_PORTS_AFTER_REBOOT));
}

TEST_F(OptionSheetTyping, APastedDottedAddressFillsAllFourFields)
{
    SetIni("rda_opt_select_method_ip=1\r\n");
    QApplication::clipboard()->setText(QStringLiteral("10.20.30.40"));
    EXPECT_EQ(RunOptions([](CDlgOptBase& sheet) {
                  CIpAddressCtrl& address = StartAddress(sheet);
                  PressKey(Qt::Key_V, Qt::ControlModifier);
                  for (int i = 0; i < 4; ++i)
                      EXPECT_EQ(address.Field(i)->text(), QString::number((i + 1) * 10)) << i;
                  EXPECT_TRUE(sheet.GetDlgItem(IDC_OPT_APPLY)->isEnabled());
                  ClickButton(sheet, IDOK);
              }),
              IDOK);
    EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{10, 20, 30, 40}));
}

// An address with a blank field is none: OK and Apply refuse it with the address message,
// write nothing and leave the blank field to be filled; filled, it is saved.
TEST_F(OptionSheetTyping, AnAddressWithABlankFieldIsRefused)
{
    SetIni("rda_opt_select_method_ip=1\r\n");
    const int result = RunOptions([&](CDlgOptBase& sheet) {
        CIpAddressCtrl& address = StartAddress(sheet);
        TypeKeys(QStringLiteral("192.168.1."));
        PressKey(Qt::Key_Delete);
        EXPECT_EQ(address.BlankField(), 3);
        for (const int button : {int(IDOK), int(IDC_OPT_APPLY)})
            ExpectBlankAddressRefused(host_, sheet, button, IDC_OPT_APPLY, IDS_MULTISEND_BAD_ADDRESS, address);
        // A blank field in the middle is refused as well.
        StartTyping(address.Field(1));
        PressKey(Qt::Key_Delete);
        EXPECT_EQ(address.BlankField(), 1);
        ExpectBlankAddressRefused(host_, sheet, IDOK, IDC_OPT_APPLY, IDS_MULTISEND_BAD_ADDRESS, address);
        EXPECT_EQ(SavedSensorAddress(), std::nullopt);

        TypeKeys(QStringLiteral("168"));
        QTest::mouseClick(address.Field(3), Qt::LeftButton);
        TypeKeys(QStringLiteral("7"));
        host_.ClearMessages();
        ClickButton(sheet, IDOK);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PORTS_AFTER_REBOOT});
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{192, 168, 1, 7}));
}

// The search finds the sensor's address, so the address control counts for nothing under
// SEARCH (disabled, the focus cannot reach it): a field blanked under MANUAL does not keep OK
// or Apply from saving once SEARCH is chosen, and the stored address stays as it was.
TEST_F(OptionSheetTyping, ABlankFieldIsNoHindranceUnderSearch)
{
    for (const int button : {int(IDOK), int(IDC_OPT_APPLY)}) {
        SCOPED_TRACE(button);
        SetIni("rda_opt_select_method_ip=1\r\nrda_opt_rd_ipaddress=167772161\r\n"); // 10.0.0.1
        host_.ClearMessages();
        bool applied = false;
        const int result = RunOptions([&](CDlgOptBase& sheet) {
            CIpAddressCtrl& address = StartAddress(sheet);
            PressKey(Qt::Key_Delete);
            ASSERT_EQ(address.BlankField(), 0);
            // SEARCH chosen from the method's list with the keyboard.
            auto* method = sheet.EtherPage()->Item<QComboBox>(IDC_OPT_IP_METHOD);
            method->setFocus();
            PressKey(Qt::Key_Home);
            ASSERT_EQ(method->currentText(), QStringLiteral("SEARCH"));
            EXPECT_FALSE(address.isEnabled());
            ClickButton(sheet, button);
            applied = !sheet.GetDlgItem(IDC_OPT_APPLY)->isEnabled();
            if (!sheet.IsEnded())
                ClickButton(sheet, IDCANCEL);
        });
        EXPECT_EQ(result, button == IDOK ? IDOK : IDCANCEL);
        EXPECT_TRUE(applied);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PORTS_AFTER_REBOOT});
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        EXPECT_EQ(ini.GetEtherValue(ETHER_SELECT_METHOD_IP), SELECT_METHOD_SEARCH);
        EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{10, 0, 0, 1}));
    }
}

// The station the file holds may be no number a user could type; typing never adds to it
// anything but digits, and OK then refuses it as the station check does.
TEST_F(OptionSheetTyping, TheStationEditTakesNoTypedLetterWhateverTheFileHeld)
{
    SetIni("rda_opt_common_term=-5\r\n");
    RunOptions([](CDlgOptBase& sheet) {
        auto* station = sheet.Item<QLineEdit>(IDC_OPT_STATION);
        EXPECT_EQ(station->text(), QStringLiteral("-5"));
        QTest::mouseClick(station, Qt::LeftButton);
        station->end(false);
        TypeKeys(QStringLiteral("abc.9"));
        EXPECT_EQ(station->text(), QStringLiteral("-5"));
        QTest::keyClick(station, Qt::Key_Home);
        QTest::keyClick(station, Qt::Key_Delete);
        TypeKeys(QStringLiteral("x1"));
        EXPECT_EQ(station->text(), QStringLiteral("15"));
        auto* port = sheet.EtherPage()->Item<QLineEdit>(IDC_OPT_TOOL_PORT);
        port->setText(QStringLiteral("20 01"));
        port->setFocus();
        port->end(false);
        TypeKeys(QStringLiteral("z"));
        EXPECT_EQ(port->text(), QStringLiteral("20 01"));
        ClickButton(sheet, IDCANCEL);
    });
}

// Every opening builds the pages anew: three tabs, each enabled, and nothing past them.
TEST_F(OptionSheetTyping, ReopeningTheSheetKeepsThreeEnabledTabs)
{
    for (int opening = 0; opening < 4; ++opening) {
        RunOptions([opening](CDlgOptBase& sheet) {
            CPageTabCtrl* tab = sheet.Tab();
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->count(), 3) << opening;
            for (int page = 0; page < 3; ++page)
                EXPECT_TRUE(tab->IsPageEnabled(page)) << opening << ' ' << page;
            EXPECT_FALSE(tab->IsPageEnabled(3)) << opening;
            EXPECT_FALSE(tab->SelectPage(3)) << opening;
            QTabBar* bar = tab->tabBar();
            for (const int page : {kOptPageEther, kOptPageRead, kOptPageWrite}) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
                EXPECT_EQ(tab->currentIndex(), page) << opening;
            }
            ClickButton(sheet, IDCANCEL);
        });
    }
}

} // namespace
