// gleanor's settings dialogs as the user types into them: the sensor's address typed with
// its points or pasted whole and saved as it reads, an address with a blank field refused by
// OK and Apply, and the digits-only edits held to digits whatever the files put into them.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "harvmon/app/dlg_opt_connect.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/saved_address.h"
#include "ui/ip_address_ctrl.h"

namespace {

using Script = std::function<void(CDialog& dialog)>;

class SettingsTyping : public GleanorTest {
protected:
    // The program's settings command from its menu, the dialog shown and active for the
    // script; the dialog's result.
    int RunSettings(int command, const Script& script)
    {
        int result = -1;
        EXPECT_TRUE(RunProgram([&](CGleanorDlg& main) {
            host_.QueueModal([&](CDialog& dialog) {
                dialog.show();
                dialog.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                script(dialog);
                result = dialog.IsEnded() ? dialog.Result() : -1;
                dialog.hide();
            });
            Trigger(main, command);
            main.EndDialog(IDOK);
        }));
        return result;
    }
    static void Click(CDialog& dialog, int id)
    {
        ASSERT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
        dialog.Item<QPushButton>(id)->click();
    }
    // A click into the address's first field, its text selected, as the user starts typing.
    static CIpAddressCtrl& StartAddress(CDialog& dialog)
    {
        auto* address = dialog.Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS);
        EXPECT_TRUE(address->isEnabled()) << "MANUAL";
        StartTyping(address->Field(0));
        return *address;
    }
};

TEST_F(SettingsTyping, ATypedOrPastedDottedAddressIsSavedAsItReads)
{
    WriteLinkSettings(SELECT_METHOD_MANUAL);
    EXPECT_EQ(RunSettings(ID_SETTING_COMMUNICATION,
                          [](CDialog& dialog) {
                              StartAddress(dialog);
                              TypeKeys(QStringLiteral("192.168.1.20"));
                              Click(dialog, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{192, 168, 1, 20}));

    QApplication::clipboard()->setText(QStringLiteral("10.0.0.99"));
    EXPECT_EQ(RunSettings(ID_SETTING_COMMUNICATION,
                          [](CDialog& dialog) {
                              std::array<uint8_t, 4> shown{};
                              dialog.Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS)->GetAddress(shown);
                              EXPECT_EQ(shown, (std::array<uint8_t, 4>{192, 168, 1, 20})) << "as saved";
                              StartAddress(dialog);
                              PressKey(Qt::Key_V, Qt::ControlModifier);
                              Click(dialog, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{10, 0, 0, 99}));
    EXPECT_TRUE(host_.MessageIds().empty());
}

// An address with a blank field is none: under MANUAL, which uses it, OK and Apply refuse it
// with a message that names the blank field, write no address and leave that field to be
// filled, Apply still enabled; filled, it is saved.
TEST_F(SettingsTyping, AnAddressWithABlankFieldIsRefused)
{
    WriteLinkSettings(SELECT_METHOD_MANUAL);
    const int result = RunSettings(ID_SETTING_COMMUNICATION, [this](CDialog& dialog) {
        CIpAddressCtrl& address = StartAddress(dialog);
        TypeKeys(QStringLiteral("192.168.1."));
        PressKey(Qt::Key_Delete);
        ASSERT_EQ(address.BlankField(), 3);
        for (const int button : {int(IDOK), int(IDC_CONNECT_APPLY)}) {
            ExpectBlankAddressRefused(host_, dialog, button, IDC_CONNECT_APPLY, IDS_OPT_ADDRESS_FIELD_BLANK, address);
            EXPECT_EQ(host_.Messages()[0].text,
                      QStringLiteral("Field 4 of the IP address is blank.\nEnter a number from 0 to 255 in each of its "
                                     "four fields."));
            EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Communication setting"));
        }
        EXPECT_EQ(SavedSensorAddress(), std::nullopt);
        TypeKeys(QStringLiteral("30"));
        host_.ClearMessages();
        Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{192, 168, 1, 30}));
}

// SEARCH and SELECT do not use the address: one left with a blank field under MANUAL is not
// checked once another method is chosen, and the address stored stays as it was.
TEST_F(SettingsTyping, ABlankAddressFieldIsNotCheckedWhereTheMethodDoesNotUseIt)
{
    WriteLinkSettings(SELECT_METHOD_MANUAL);
    {
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        ASSERT_TRUE(ini.SetEtherValue(ETHER_RD_IPADDRESS, PackIpAddress({10, 0, 0, 5})));
    }
    const int result = RunSettings(ID_SETTING_COMMUNICATION, [](CDialog& dialog) {
        CIpAddressCtrl& address = StartAddress(dialog);
        PressKey(Qt::Key_Delete);
        ASSERT_EQ(address.BlankField(), 0);
        GleanorTest::Choose(dialog, IDC_CONNECT_METHOD, QStringLiteral("SEARCH"));
        EXPECT_FALSE(address.isEnabled());
        Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(host_.MessageIds().empty());
    CRda410spIni ini;
    ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    EXPECT_EQ(ini.GetEtherValue(ETHER_SELECT_METHOD_IP), SELECT_METHOD_SEARCH);
    EXPECT_EQ(SavedSensorAddress(), (std::array<uint8_t, 4>{10, 0, 0, 5}));
}

// An emptied Station No. names no station: OK and Apply refuse it as they refuse 256, and the
// file keeps its station.
TEST_F(SettingsTyping, AnEmptiedStationIsRefused)
{
    WriteLinkSettings(SELECT_METHOD_MANUAL);
    {
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        ASSERT_TRUE(ini.SetCommonValue(COMMON_TERM, 7));
    }
    std::string before;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + RDA410SP_INI_NAME, before));
    const int result = RunSettings(ID_SETTING_COMMUNICATION, [&](CDialog& dialog) {
        auto* station = dialog.Item<QLineEdit>(IDC_CONNECT_STATION);
        for (const int button : {int(IDC_CONNECT_APPLY), int(IDOK)}) {
            SCOPED_TRACE(button);
            QTest::mouseClick(station, Qt::LeftButton);
            PressKey(Qt::Key_A, Qt::ControlModifier);
            PressKey(Qt::Key_Backspace);
            ASSERT_TRUE(station->text().isEmpty());
            host_.ClearMessages();
            Click(dialog, button);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_STATION_ILLEGAL});
            EXPECT_FALSE(dialog.IsEnded());
            EXPECT_EQ(station->text(), QStringLiteral("0"));
            EXPECT_EQ(QApplication::focusWidget(), station);
            std::string after;
            ASSERT_TRUE(ReadWholeFile(program_.Path() + RDA410SP_INI_NAME, after));
            EXPECT_EQ(after, before);
        }
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Numbers the files hold as no user could type them are shown as they stand, and typing
// never adds to them anything but digits.
TEST_F(SettingsTyping, DigitsOnlyEditsTakeNoTypedLetterWhateverTheFilesHeld)
{
    WriteLinkSettings(SELECT_METHOD_MANUAL);
    {
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        ASSERT_TRUE(ini.SetCommonValue(COMMON_TERM, -5));
    }
    RunSettings(ID_SETTING_COMMUNICATION, [](CDialog& dialog) {
        auto* station = dialog.Item<QLineEdit>(IDC_CONNECT_STATION);
        EXPECT_EQ(station->text(), QStringLiteral("-5"));
        QTest::mouseClick(station, Qt::LeftButton);
        station->end(false);
        TypeKeys(QStringLiteral("x.9"));
        EXPECT_EQ(station->text(), QStringLiteral("-5"));
        station->selectAll();
        TypeKeys(QStringLiteral("1a2"));
        EXPECT_EQ(station->text(), QStringLiteral("12"));
        Click(dialog, IDCANCEL);
    });

    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=-3\r\n");
    RunSettings(ID_SETTING_SAMPLING, [](CDialog& dialog) {
        auto* count = dialog.Item<QLineEdit>(IDC_SAMPLING_COUNT);
        ASSERT_TRUE(count->isEnabled());
        EXPECT_EQ(count->text(), QStringLiteral("-3"));
        QTest::mouseClick(count, Qt::LeftButton);
        count->end(false);
        TypeKeys(QStringLiteral("q7"));
        EXPECT_EQ(count->text(), QStringLiteral("-3"));
        Click(dialog, IDCANCEL);
    });
}

} // namespace
