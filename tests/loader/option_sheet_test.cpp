// The option sheet: loading and saving rda410sp.ini through OK, Apply and Cancel, the station
// and port checks, the write page's boxes that follow what the work area holds, the EtherNet
// page's method and address, Enter and Escape on a page, and the sensor search through the
// worker against simulated stations (found list, duplicates, a full station list).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "link/client_worker.h"
#include "link/rda410sp_ini.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "loader/dlg_file_view.h"
#include "loader/dlg_opt_base.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/picture_ink.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"
#include "ui/ip_address_ctrl.h"
#include "ui/screen_text.h"
#include "ui/spin_button.h"

namespace {

constexpr int kWait = 20000;

using SheetScript = std::function<void(CDlgOptBase& sheet)>;

// The program folder's rda410sp.ini, opened afresh as the sheet opens it.
class Settings {
public:
    Settings() { EXPECT_TRUE(ini_.SetFileName(RDA410SP_INI_NAME)); }
    CRda410spIni* operator->() { return &ini_; }

private:
    CRda410spIni ini_;
};

class OptionSheetTest : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    std::string IniPath() const { return program_.Path() + "rda410sp.ini"; }
    std::string IniText() const
    {
        std::string text;
        return ReadWholeFile(IniPath(), text) ? text : std::string("<missing>");
    }
    void SetIni(const std::string& text) const { ASSERT_TRUE(WriteWholeFile(IniPath(), "[Rda410sp]\r\n" + text)); }
    // The box of a failed save: the file's full path, or the folder's where the folder takes no
    // new file, and the cause on a line in front of the text.
    QString SaveFailedText(const char* cause, bool folder = false) const
    {
        const QString failed = folder ? QStringLiteral("cannot create a file in the folder ") +
                                            FileNameToScreen(program_.Path().substr(0, program_.Path().size() - 1))
                                      : QStringLiteral("cannot write ") + FileNameToScreen(IniPath());
        return failed + QStringLiteral(": ") + QString::fromUtf8(cause) +
               QStringLiteral("\nThe settings could not be written to rda410sp.ini.");
    }

    // Runs the sheet at the page with the script; the modal result.
    int Run(int page, const SheetScript& script)
    {
        host_.QueueModal([&script](CDialog& dialog) { script(dynamic_cast<CDlgOptBase&>(dialog)); });
        return app_->OptionSheet().RunAtPage(page);
    }

    // The end of the sheet's search, dispatched as the worker's notice is.
    void PostSearchEnd() const
    {
        QueueMessage done;
        done.target = QUEUE_GUI;
        done.code = WN_SEARCH_DONE_OPTION;
        std::snprintf(done.text, sizeof done.text, "0");
        app_->MainFrame()->DispatchQueueMessage(done);
    }

    void Put(const std::string& relative, const std::string& bytes) const
    {
        const std::string path = program_.Path() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
};

QString Text(const CDialog& page, int id)
{
    return page.GetDlgItemText(id);
}
bool Enabled(const CDialog& page, int id)
{
    return page.GetDlgItem(id)->isEnabled();
}

TEST_F(OptionSheetTest, OpensWithTheSavedSettingsOnTheStartPageAndApplyDisabled)
{
    SetIni("rda_opt_common_term=17\r\nrda_opt_read_parameter=1\r\nrda_opt_read_copy=5\r\n"
           "rda_opt_rdaport=3000\r\nrda_opt_toolport=70000\r\nrda_opt_broadcastport=-4\r\n"
           "rda_opt_select_method_ip=1\r\nrda_opt_rd_ipaddress=167838211\r\n");
    const int result = Run(kOptPageRead, [](CDlgOptBase& sheet) {
        EXPECT_EQ(sheet.Tab()->currentIndex(), kOptPageRead);
        EXPECT_EQ(sheet.Tab()->count(), 3);
        EXPECT_EQ(sheet.Tab()->tabText(kOptPageEther), QStringLiteral("EtherNet"));
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Option"));
        EXPECT_EQ(Text(sheet, IDC_OPT_STATION), QStringLiteral("17"));
        EXPECT_FALSE(Enabled(sheet, IDC_OPT_APPLY));
        EXPECT_FALSE(sheet.EtherChanged());

        const CDlgOptRead& read = *sheet.ReadPage();
        EXPECT_TRUE(read.IsDlgButtonChecked(IDC_OPT_READ_PARAMETER));
        EXPECT_FALSE(read.IsDlgButtonChecked(IDC_OPT_READ_NEWPICTURE));
        EXPECT_FALSE(read.IsDlgButtonChecked(IDC_OPT_READ_ALLPICTURE));
        EXPECT_TRUE(read.IsDlgButtonChecked(IDC_OPT_READ_SNAPSHOT));

        // Ports outside 0 to 65535 and missing ones show their defaults.
        const CDlgOptEther& ether = *sheet.EtherPage();
        EXPECT_EQ(Text(ether, IDC_OPT_RECEIVE_PORT), QStringLiteral("3000"));
        EXPECT_EQ(Text(ether, IDC_OPT_TOOL_PORT), QStringLiteral("2001"));
        EXPECT_EQ(Text(ether, IDC_OPT_HARVMON_PORT), QStringLiteral("2002"));
        EXPECT_EQ(Text(ether, IDC_OPT_BROADCAST_PORT), QStringLiteral("2010"));
        EXPECT_EQ(Text(ether, IDC_OPT_IP_METHOD), QStringLiteral("MANUAL"));
        std::array<uint8_t, 4> address{};
        ether.Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->GetAddress(address);
        EXPECT_EQ(address, (std::array<uint8_t, 4>{10, 1, 2, 3}));
        EXPECT_TRUE(Enabled(ether, IDC_OPT_IP_ADDRESS));
        EXPECT_FALSE(Enabled(ether, IDC_OPT_FOUND_LIST));
        EXPECT_FALSE(Enabled(ether, IDC_OPT_RD_SEARCH));
        EXPECT_EQ(Text(ether, IDC_OPT_FOUND_LABEL), QStringLiteral("IP       Station No."));
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_OPT_BASE});
}

TEST_F(OptionSheetTest, OkWritesEveryPageAndTheStation)
{
    SetIni("");
    Put("project/param/0001.typ", "t");
    EXPECT_EQ(Run(kOptPageWrite,
                  [](CDlgOptBase& sheet) {
                      sheet.SetDlgItemText(IDC_OPT_STATION, QStringLiteral("255"));
                      EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
                      sheet.WritePage()->CheckDlgButton(IDC_OPT_WRITE_PARAMETER, true);
                      sheet.ReadPage()->SetDefaults();
                      CDlgOptEther& ether = *sheet.EtherPage();
                      ether.SetDlgItemText(IDC_OPT_TOOL_PORT, QStringLiteral("65535"));
                      ether.SetDlgItemText(IDC_OPT_HARVMON_PORT, QStringLiteral("0"));
                      ether.Item<QComboBox>(IDC_OPT_IP_METHOD)->setCurrentIndex(1);
                      ether.Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->SetAddress({255, 0, 1, 2});
                      sheet.OnCommand(IDOK);
                  }),
              IDOK);
    Settings ini;
    EXPECT_EQ(ini->GetCommonValue(COMMON_TERM), 255);
    EXPECT_EQ(ini->GetWriteValue(WRITE_PARAMETER), 1);
    EXPECT_EQ(ini->GetWriteValue(WRITE_PICTURE), 0);
    EXPECT_EQ(ini->GetWriteValue(WRITE_MULTISEND), 0);
    EXPECT_EQ(ini->GetReadValue(READ_PARAMETER), 1);
    EXPECT_EQ(ini->GetReadValue(READ_NEWPICTURE), 1);
    EXPECT_EQ(ini->GetReadValue(READ_ALLPICTURE), 0);
    EXPECT_EQ(ini->GetReadValue(READ_COPY), 0);
    EXPECT_EQ(ini->GetEtherValue(ETHER_RDAPORT), 2000);
    EXPECT_EQ(ini->GetEtherValue(ETHER_TOOLPORT), 65535);
    EXPECT_EQ(ini->GetEtherValue(ETHER_HARVMON), 0);
    EXPECT_EQ(ini->GetEtherValue(ETHER_BROADCASTPORT), 2010);
    EXPECT_EQ(ini->GetEtherValue(ETHER_SELECT_METHOD_IP), SELECT_METHOD_MANUAL);
    EXPECT_EQ(ini->GetEtherValue(ETHER_RD_IPADDRESS), PackIpAddress({255, 0, 1, 2}));
    // The port edits changed: the restart notice.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PORTS_AFTER_REBOOT});
    EXPECT_EQ(host_.Messages().at(0).caption, QStringLiteral("Port setting"));
    EXPECT_EQ(host_.Messages().at(0).type, unsigned{MB_ICONINFORMATION});
}

TEST_F(OptionSheetTest, AStationOutsideTheRangeIsRefusedAndNothingIsWritten)
{
    SetIni("rda_opt_common_term=4\r\n");
    const std::string before = IniText();
    for (const char* station : {"256", "99999999999"}) {
        host_.ClearMessages();
        EXPECT_EQ(Run(kOptPageWrite,
                      [station](CDlgOptBase& sheet) {
                          sheet.SetDlgItemText(IDC_OPT_STATION, QString::fromLatin1(station));
                          sheet.ReadPage()->CheckDlgButton(IDC_OPT_READ_ALLPICTURE, true);
                          for (const int command : {int(IDOK), int(IDC_OPT_APPLY)}) {
                              sheet.OnCommand(command);
                              EXPECT_FALSE(sheet.IsEnded());
                              EXPECT_EQ(Text(sheet, IDC_OPT_STATION), QStringLiteral("0"));
                              EXPECT_EQ(sheet.Item<QLineEdit>(IDC_OPT_STATION)->selectedText(), QStringLiteral("0"));
                              sheet.SetDlgItemText(IDC_OPT_STATION, QString::fromLatin1(station));
                          }
                          sheet.OnCommand(IDCANCEL);
                      }),
                  IDCANCEL);
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OPT_STATION_ILLEGAL, IDS_OPT_STATION_ILLEGAL}));
        EXPECT_EQ(host_.Messages().at(0).type, unsigned{MB_ICONEXCLAMATION});
        EXPECT_EQ(IniText(), before) << station;
    }
}

// A Station No. emptied by the user names no station: OK and Apply refuse it as they refuse
// one out of range (message 5004, the field back at 0 and selected, the sheet open), and
// nothing is written - no station 0 in its place.
TEST_F(OptionSheetTest, AnEmptiedStationIsRefusedOnOkAndApply)
{
    SetIni("rda_opt_common_term=4\r\n");
    const std::string before = IniText();
    for (const int button : {int(IDOK), int(IDC_OPT_APPLY)}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Apply");
        host_.ClearMessages();
        Run(kOptPageWrite, [button](CDlgOptBase& sheet) {
            auto* edit = sheet.Item<QLineEdit>(IDC_OPT_STATION);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            ASSERT_TRUE(edit->text().isEmpty());
            ClickButton(sheet, button);
            EXPECT_FALSE(sheet.IsEnded());
            EXPECT_EQ(edit->text(), QStringLiteral("0"));
            EXPECT_EQ(edit->selectedText(), QStringLiteral("0"));
            EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
            ClickButton(sheet, IDCANCEL);
        });
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_STATION_ILLEGAL});
        EXPECT_EQ(host_.Messages().at(0).type, unsigned{MB_ICONEXCLAMATION});
        EXPECT_EQ(IniText(), before);
    }
}

TEST_F(OptionSheetTest, APortOutsideTheRangeIsResetNamedAndNothingIsSaved)
{
    struct Case {
        int control;
        const char* value;
        const char* reset;
        uint32_t message;
    };
    const Case cases[] = {
        {IDC_OPT_RECEIVE_PORT, "65536", "2000", IDS_OPT_RECEIVE_PORT_ILLEGAL},
        {IDC_OPT_TOOL_PORT, "100000", "2001", IDS_OPT_TOOL_PORT_ILLEGAL},
        {IDC_OPT_HARVMON_PORT, "4294967296", "2002", IDS_OPT_HARVMON_PORT_ILLEGAL},
        {IDC_OPT_BROADCAST_PORT, "-1", "2010", IDS_OPT_BROADCAST_PORT_ILLEGAL},
    };
    SetIni("rda_opt_rdaport=1000\r\nrda_opt_toolport=1001\r\nrda_opt_harvmon=1002\r\nrda_opt_broadcastport=1003\r\n");
    const std::string before = IniText();
    for (const Case& c : cases) {
        host_.ClearMessages();
        Run(kOptPageWrite, [&c](CDlgOptBase& sheet) {
            CDlgOptEther& ether = *sheet.EtherPage();
            ether.SetDlgItemText(IDC_OPT_TOOL_PORT, QStringLiteral("1234"));
            ether.SetDlgItemText(c.control, QString::fromLatin1(c.value));
            sheet.OnCommand(IDOK);
            EXPECT_FALSE(sheet.IsEnded());
            EXPECT_EQ(Text(ether, c.control), QString::fromLatin1(c.reset));
            EXPECT_TRUE(ether.Item<QLineEdit>(c.control)->hasSelectedText());
            sheet.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << c.value;
        EXPECT_EQ(IniText(), before) << c.value;
    }
}

// A port field emptied by the user names no port: OK refuses it as it refuses a number out of
// range (the field back at its default, the message naming it), and nothing is saved, nor is
// the restart notice shown.
TEST_F(OptionSheetTest, AnEmptiedPortFieldIsRefusedAndNothingIsSaved)
{
    struct Case {
        int control;
        const char* reset;
        uint32_t message;
    };
    const Case cases[] = {
        {IDC_OPT_RECEIVE_PORT, "2000", IDS_OPT_RECEIVE_PORT_ILLEGAL},
        {IDC_OPT_TOOL_PORT, "2001", IDS_OPT_TOOL_PORT_ILLEGAL},
        {IDC_OPT_HARVMON_PORT, "2002", IDS_OPT_HARVMON_PORT_ILLEGAL},
        {IDC_OPT_BROADCAST_PORT, "2010", IDS_OPT_BROADCAST_PORT_ILLEGAL},
    };
    SetIni("rda_opt_rdaport=1000\r\nrda_opt_toolport=1001\r\nrda_opt_harvmon=1002\r\nrda_opt_broadcastport=1003\r\n");
    const std::string before = IniText();
    for (const Case& c : cases) {
        host_.ClearMessages();
        Run(kOptPageEther, [&c](CDlgOptBase& sheet) {
            auto* edit = sheet.EtherPage()->Item<QLineEdit>(c.control);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            ASSERT_TRUE(edit->text().isEmpty());
            ClickButton(sheet, IDOK);
            EXPECT_FALSE(sheet.IsEnded());
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.reset));
            EXPECT_TRUE(edit->hasSelectedText());
            ClickButton(sheet, IDCANCEL);
        });
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << c.reset;
        EXPECT_EQ(IniText(), before) << c.reset;
    }
}

// Apply saves the station and the page shown; with the EtherNet page shown a refused port ends
// it after the station has been written, and Apply stays enabled.
TEST_F(OptionSheetTest, ApplySavesTheStationAndOnlyThePageShown)
{
    SetIni("rda_opt_common_term=1\r\n");
    Run(kOptPageRead, [this](CDlgOptBase& sheet) {
        sheet.SetDlgItemText(IDC_OPT_STATION, QStringLiteral("9"));
        sheet.ReadPage()->CheckDlgButton(IDC_OPT_READ_ALLPICTURE, true);
        sheet.EtherPage()->SetDlgItemText(IDC_OPT_TOOL_PORT, QStringLiteral("4000"));
        sheet.OnCommand(IDC_OPT_APPLY);
        EXPECT_FALSE(Enabled(sheet, IDC_OPT_APPLY));
        Settings ini;
        EXPECT_EQ(ini->GetCommonValue(COMMON_TERM), 9);
        EXPECT_EQ(ini->GetReadValue(READ_ALLPICTURE), 1);
        EXPECT_EQ(ini->GetEtherValue(ETHER_TOOLPORT), -1);
        // The port edit's change asked for the restart notice; shown once, then forgotten.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PORTS_AFTER_REBOOT});
        EXPECT_FALSE(sheet.EtherChanged());

        ASSERT_TRUE(sheet.Tab()->SelectPage(kOptPageEther));
        sheet.SetDlgItemText(IDC_OPT_STATION, QStringLiteral("10"));
        sheet.EtherPage()->SetDlgItemText(IDC_OPT_BROADCAST_PORT, QStringLiteral("65536"));
        sheet.OnCommand(IDC_OPT_APPLY);
        EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
        EXPECT_EQ(Settings()->GetCommonValue(COMMON_TERM), 10);
        EXPECT_EQ(Settings()->GetEtherValue(ETHER_TOOLPORT), -1);
        EXPECT_EQ(host_.MessageIds().back(), IDS_OPT_BROADCAST_PORT_ILLEGAL);

        sheet.OnCommand(IDC_OPT_APPLY);
        EXPECT_EQ(Settings()->GetEtherValue(ETHER_TOOLPORT), 4000);
        EXPECT_EQ(Settings()->GetEtherValue(ETHER_BROADCASTPORT), 2010);
        sheet.OnCommand(IDCANCEL);
    });
    // Cancel keeps what Apply wrote.
    EXPECT_EQ(Settings()->GetCommonValue(COMMON_TERM), 10);
    EXPECT_EQ(Settings()->GetReadValue(READ_ALLPICTURE), 1);
}

// An rda410sp.ini that cannot be written (here a folder of that name) is told, and the sheet
// stays open with Apply enabled instead of closing as if all were saved.
TEST_F(OptionSheetTest, ASettingsFileThatCannotBeWrittenKeepsTheSheetOpen)
{
    ASSERT_TRUE(std::filesystem::remove(IniPath()));
    ASSERT_TRUE(std::filesystem::create_directory(IniPath()));
    const int result = Run(kOptPageRead, [](CDlgOptBase& sheet) {
        sheet.SetDlgItemText(IDC_OPT_STATION, QStringLiteral("5"));
        for (const int command : {int(IDOK), int(IDC_OPT_APPLY)}) {
            sheet.OnCommand(command);
            EXPECT_FALSE(sheet.IsEnded()) << command;
            EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY)) << command;
        }
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OPT_SAVE_FAILED, IDS_OPT_SAVE_FAILED}));
    for (const MessageBoxRequest& box : host_.Messages())
        EXPECT_EQ(box.text, SaveFailedText("Is a directory"));
    EXPECT_TRUE(std::filesystem::is_empty(IniPath()));
}

// A save that fails part way (a disk that takes the file's size and no more, so the new
// address key does not fit) or at once (a program folder the user may not write) leaves
// rda410sp.ini byte for byte as it was, the changed port included, and is told; OK and the
// EtherNet page's Apply alike.
TEST_F(OptionSheetTest, AFailedSaveLeavesTheSettingsFileAsItWasAndIsTold)
{
    // Every key the sheet writes but the address, with values of the length they keep.
    {
        Settings settings;
        for (const int option : {WRITE_PARAMETER, WRITE_PICTURE, WRITE_MULTISEND})
            ASSERT_TRUE(settings->SetWriteValue(option, 0));
        for (const int option : {READ_PARAMETER, READ_NEWPICTURE, READ_ALLPICTURE, READ_COPY})
            ASSERT_TRUE(settings->SetReadValue(option, 0));
        ASSERT_TRUE(settings->SetEtherValue(ETHER_RDAPORT, 2000));
        ASSERT_TRUE(settings->SetEtherValue(ETHER_TOOLPORT, 2001));
        ASSERT_TRUE(settings->SetEtherValue(ETHER_HARVMON, 2002));
        ASSERT_TRUE(settings->SetEtherValue(ETHER_BROADCASTPORT, 2010));
        ASSERT_TRUE(settings->SetEtherValue(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL));
        ASSERT_TRUE(settings->SetCommonValue(COMMON_TERM, 1));
    }
    const std::string before = IniText();
    struct Case {
        const char* label;
        bool readOnlyFolder;
        const char* cause;
    };
    for (const Case c : {Case{"disk full", false, "File too large"},
                         Case{"read-only program folder", true, "Permission denied"}}) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        Run(kOptPageEther, [&](CDlgOptBase& sheet) {
            CDlgOptEther& ether = *sheet.EtherPage();
            ether.SetDlgItemText(IDC_OPT_RECEIVE_PORT, QStringLiteral("3000"));
            ether.Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->SetAddress({10, 1, 2, 3});
            std::optional<ScopedFileSizeLimit> full;
            std::optional<ReadOnlyFolder> readOnly;
            if (c.readOnlyFolder) {
                readOnly.emplace(program_.Path());
                ASSERT_TRUE(readOnly->RefusesNewFile());
            } else {
                full.emplace(before.size());
            }
            for (const int command : {int(IDOK), int(IDC_OPT_APPLY)}) {
                sheet.OnCommand(command);
                EXPECT_FALSE(sheet.IsEnded()) << command;
                EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY)) << command;
            }
            full.reset();
            readOnly.reset();
            sheet.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OPT_SAVE_FAILED, IDS_OPT_SAVE_FAILED}));
        // The file could be written: a folder that takes no new file is the one named.
        for (const MessageBoxRequest& box : host_.Messages())
            EXPECT_EQ(box.text, SaveFailedText(c.cause, c.readOnlyFolder)) << "the path that refused, and the cause";
        EXPECT_EQ(IniText(), before);
    }
}

// Each run loads everything again: what an earlier run left unsaved is gone.
TEST_F(OptionSheetTest, CancelWritesNothingAndTheNextRunStartsFromTheFile)
{
    SetIni("rda_opt_common_term=3\r\nrda_opt_read_newpicture=1\r\n");
    const std::string before = IniText();
    Run(kOptPageWrite, [](CDlgOptBase& sheet) {
        sheet.SetDlgItemText(IDC_OPT_STATION, QStringLiteral("8"));
        sheet.ReadPage()->CheckDlgButton(IDC_OPT_READ_NEWPICTURE, false);
        sheet.EtherPage()->SetDlgItemText(IDC_OPT_RECEIVE_PORT, QStringLiteral("7"));
        sheet.OnCommand(IDCANCEL);
        EXPECT_FALSE(Enabled(sheet, IDC_OPT_APPLY));
    });
    EXPECT_EQ(IniText(), before);
    Run(kOptPageEther, [](CDlgOptBase& sheet) {
        EXPECT_EQ(sheet.Tab()->currentIndex(), kOptPageEther);
        EXPECT_EQ(Text(sheet, IDC_OPT_STATION), QStringLiteral("3"));
        EXPECT_TRUE(sheet.ReadPage()->IsDlgButtonChecked(IDC_OPT_READ_NEWPICTURE));
        EXPECT_EQ(Text(*sheet.EtherPage(), IDC_OPT_RECEIVE_PORT), QStringLiteral("2000"));
        EXPECT_FALSE(sheet.EtherChanged());
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_TRUE(host_.MessageIds().empty());
}

TEST_F(OptionSheetTest, AMethodOtherThanSearchOrManualShowsNoneAndIsKept)
{
    SetIni("rda_opt_select_method_ip=2\r\nrda_opt_rd_ipaddress=0\r\n");
    Run(kOptPageEther, [](CDlgOptBase& sheet) {
        const CDlgOptEther& ether = *sheet.EtherPage();
        EXPECT_EQ(ether.Item<QComboBox>(IDC_OPT_IP_METHOD)->currentIndex(), -1);
        std::array<uint8_t, 4> address{};
        ether.Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->GetAddress(address);
        EXPECT_EQ(address, (std::array<uint8_t, 4>{192, 168, 1, 20}));
        sheet.OnCommand(IDOK);
    });
    EXPECT_EQ(Settings()->GetEtherValue(ETHER_SELECT_METHOD_IP), SELECT_METHOD_SELECT);
    EXPECT_EQ(Settings()->GetEtherValue(ETHER_RD_IPADDRESS), PackIpAddress({192, 168, 1, 20}));
}

TEST_F(OptionSheetTest, TheMethodChoiceEnablesTheAddressOrTheSearch)
{
    SetIni("rda_opt_select_method_ip=0\r\n");
    Run(kOptPageEther, [](CDlgOptBase& sheet) {
        CDlgOptEther& ether = *sheet.EtherPage();
        const auto expect = [&](bool manual) {
            EXPECT_EQ(Enabled(ether, IDC_OPT_IP_ADDRESS), manual);
            EXPECT_EQ(Enabled(ether, IDC_OPT_FOUND_LIST), !manual);
            EXPECT_EQ(Enabled(ether, IDC_OPT_RD_SEARCH), !manual);
        };
        expect(false);
        auto* combo = ether.Item<QComboBox>(IDC_OPT_IP_METHOD);
        combo->setCurrentIndex(1);
        ether.OnSelchangeIpMethod();
        expect(true);
        ether.ApplyIpMethod(QStringLiteral("SELECT"));
        expect(true);
        ether.ApplyIpMethod(QStringLiteral("SEARCHING"));
        expect(false);
        // Default fills the controls only; the method goes back to SEARCH.
        combo->setCurrentIndex(1);
        ether.SetDlgItemText(IDC_OPT_TOOL_PORT, QStringLiteral("5"));
        ether.Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->SetAddress({1, 2, 3, 4});
        ether.OnCommand(IDC_OPT_ETHER_DEFAULT);
        EXPECT_EQ(Text(ether, IDC_OPT_IP_METHOD), QStringLiteral("SEARCH"));
        EXPECT_EQ(Text(ether, IDC_OPT_TOOL_PORT), QStringLiteral("2001"));
        std::array<uint8_t, 4> address{};
        ether.Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS)->GetAddress(address);
        EXPECT_EQ(address, (std::array<uint8_t, 4>{192, 168, 1, 20}));
        expect(false);
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(Settings()->GetEtherValue(ETHER_TOOLPORT), -1);
}

// The write page's boxes follow what a write could send.
TEST_F(OptionSheetTest, WriteBoxesFollowTheWorkAreaAndTheMultisendLists)
{
    SetIni("rda_opt_write_parameter=1\r\nrda_opt_write_picture=1\r\nrda_opt_write_multisend=1\r\n");
    // An empty work area and no lists: all three off, and saved as 0.
    Run(kOptPageWrite, [](CDlgOptBase& sheet) {
        const CDlgOptWrite& write = *sheet.WritePage();
        for (const int id : {int(IDC_OPT_WRITE_PARAMETER), int(IDC_OPT_WRITE_PICTURE), int(IDC_OPT_WRITE_MULTISEND)}) {
            EXPECT_FALSE(write.IsDlgButtonChecked(id)) << id;
            EXPECT_FALSE(Enabled(write, id)) << id;
        }
        EXPECT_TRUE(write.GetDlgItem(IDC_OPT_WRITE_MULTISEND)->isHidden());
        sheet.OnCommand(IDOK);
    });
    EXPECT_EQ(Settings()->GetWriteValue(WRITE_PARAMETER), 0);
    EXPECT_EQ(Settings()->GetWriteValue(WRITE_PICTURE), 0);
    EXPECT_EQ(Settings()->GetWriteValue(WRITE_MULTISEND), 0);

    SetIni("rda_opt_write_parameter=1\r\nrda_opt_write_picture=1\r\nrda_opt_write_multisend=1\r\n");
    Put("project/param/system.sys", "s");
    Put("project/image/REC00000001/image.inf", "capture = 1\r\njudgement = OK\r\nimage = 000001\r\n");
    Put("project/image/REC00000001/000001.bmp", "b");
    Put("MULTISEND01.INI", "1,127.0.0.1\r\n");
    app_->ResetImageBrowser(kCapturedGroups, true);
    Run(kOptPageWrite, [](CDlgOptBase& sheet) {
        CDlgOptWrite& write = *sheet.WritePage();
        for (const int id : {int(IDC_OPT_WRITE_PARAMETER), int(IDC_OPT_WRITE_PICTURE), int(IDC_OPT_WRITE_MULTISEND)}) {
            EXPECT_TRUE(write.IsDlgButtonChecked(id)) << id;
            EXPECT_TRUE(Enabled(write, id)) << id;
        }
        EXPECT_FALSE(write.GetDlgItem(IDC_OPT_WRITE_MULTISEND)->isHidden());
        // Without parameters there is nothing to send to many sensors.
        write.CheckDlgButton(IDC_OPT_WRITE_PARAMETER, false);
        write.OnCommand(IDC_OPT_WRITE_PARAMETER);
        EXPECT_FALSE(write.IsDlgButtonChecked(IDC_OPT_WRITE_MULTISEND));
        EXPECT_FALSE(Enabled(write, IDC_OPT_WRITE_MULTISEND));
        EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
        sheet.OnCommand(IDC_OPT_APPLY);
        // Default: parameters on, pictures off, multisend enabled and off; Apply untouched.
        write.OnCommand(IDC_OPT_WRITE_DEFAULT);
        EXPECT_TRUE(write.IsDlgButtonChecked(IDC_OPT_WRITE_PARAMETER));
        EXPECT_FALSE(write.IsDlgButtonChecked(IDC_OPT_WRITE_PICTURE));
        EXPECT_TRUE(Enabled(write, IDC_OPT_WRITE_MULTISEND));
        EXPECT_FALSE(write.IsDlgButtonChecked(IDC_OPT_WRITE_MULTISEND));
        EXPECT_FALSE(Enabled(sheet, IDC_OPT_APPLY));
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(Settings()->GetWriteValue(WRITE_PARAMETER), 0);
    EXPECT_EQ(Settings()->GetWriteValue(WRITE_PICTURE), 1);
    EXPECT_EQ(Settings()->GetWriteValue(WRITE_MULTISEND), 0);
}

// The parameter box finds the system file as the write does, without regard to case: a work
// area holding only SYSTEM.SYS has parameters to write. A folder of that name is none.
TEST_F(OptionSheetTest, TheParameterBoxFindsTheSystemFileWithoutRegardToCase)
{
    const struct {
        const char* put;
        bool enabled;
    } cases[] = {{"project/param/SYSTEM.SYS", true}, {"project/param/System.Sys/inside", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.put);
        std::filesystem::remove_all(program_.Path() + "project/");
        SetIni("rda_opt_write_parameter=1\r\n");
        Put(c.put, "s");
        Run(kOptPageWrite, [&](CDlgOptBase& sheet) {
            const CDlgOptWrite& write = *sheet.WritePage();
            EXPECT_EQ(Enabled(write, IDC_OPT_WRITE_PARAMETER), c.enabled);
            EXPECT_EQ(write.IsDlgButtonChecked(IDC_OPT_WRITE_PARAMETER), c.enabled);
            sheet.OnCommand(IDCANCEL);
        });
    }
}

// Each check box of the write and read pages shows its whole caption inside the sheet's
// tab, in either language.
TEST_F(LoaderTest, TheOptionCheckBoxCaptionsFitTheirPages)
{
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        ASSERT_TRUE(Start(language, NoThreads()));
        std::vector<QString> cut;
        int checked = 0;
        host_.QueueModal([&](CDialog& dialog) {
            auto& sheet = dynamic_cast<CDlgOptBase&>(dialog);
            const QRect tab = sheet.GetDlgItem(IDC_OPT_TAB)->geometry();
            for (CDialog* page : std::initializer_list<CDialog*>{sheet.WritePage(), sheet.ReadPage()}) {
                for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
                    ++checked;
                    const QRect onSheet(box->mapTo(&sheet, QPoint(0, 0)), box->size());
                    if (box->sizeHint().width() > box->width() || !tab.contains(onSheet))
                        cut.push_back(box->text());
                }
            }
            ClickButton(sheet, IDCANCEL);
        });
        app_->OptionSheet().RunAtPage(kOptPageWrite);
        EXPECT_EQ(checked, 7);
        EXPECT_TRUE(cut.empty()) << cut.front().toStdString();
        Stop();
    }
}

TEST_F(OptionSheetTest, ReadDefaultOnlyFillsTheBoxes)
{
    SetIni("rda_opt_read_allpicture=1\r\nrda_opt_read_copy=1\r\n");
    Run(kOptPageRead, [](CDlgOptBase& sheet) {
        CDlgOptRead& read = *sheet.ReadPage();
        read.OnCommand(IDC_OPT_READ_DEFAULT);
        EXPECT_TRUE(read.IsDlgButtonChecked(IDC_OPT_READ_PARAMETER));
        EXPECT_TRUE(read.IsDlgButtonChecked(IDC_OPT_READ_NEWPICTURE));
        EXPECT_FALSE(read.IsDlgButtonChecked(IDC_OPT_READ_ALLPICTURE));
        EXPECT_FALSE(read.IsDlgButtonChecked(IDC_OPT_READ_SNAPSHOT));
        EXPECT_FALSE(Enabled(sheet, IDC_OPT_APPLY));
        read.OnCommand(IDC_OPT_READ_SNAPSHOT);
        EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(Settings()->GetReadValue(READ_ALLPICTURE), 1);
}

// Enter and Escape on any page neither close the sheet nor press the button that has the focus.
TEST_F(OptionSheetTest, EnterAndEscapeOnAPageDoNothing)
{
    SetIni("rda_opt_read_allpicture=1\r\nrda_opt_toolport=3333\r\n");
    Run(kOptPageRead, [](CDlgOptBase& sheet) {
        sheet.show();
        struct Target {
            CDialog* page;
            int control;
        };
        const Target targets[] = {
            {sheet.ReadPage(), IDC_OPT_READ_DEFAULT},
            {sheet.EtherPage(), IDC_OPT_ETHER_DEFAULT},
            {sheet.EtherPage(), IDC_OPT_TOOL_PORT},
            {sheet.WritePage(), IDC_OPT_WRITE_DEFAULT},
        };
        for (const Target& target : targets) {
            QWidget* control = target.page->GetDlgItem(target.control);
            control->setFocus();
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(control, key);
        }
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_TRUE(sheet.ReadPage()->IsDlgButtonChecked(IDC_OPT_READ_ALLPICTURE));
        EXPECT_EQ(Text(*sheet.EtherPage(), IDC_OPT_TOOL_PORT), QStringLiteral("3333"));
        sheet.hide();
        sheet.OnCommand(IDCANCEL);
    });
    EXPECT_TRUE(host_.MessageIds().empty());
    EXPECT_EQ(Settings()->GetEtherValue(ETHER_TOOLPORT), 3333);
}

TEST_F(OptionSheetTest, TheStationArrowsAndArrowKeysWrapWithinTheRange)
{
    SetIni("rda_opt_common_term=255\r\n");
    Run(kOptPageWrite, [](CDlgOptBase& sheet) {
        auto* edit = sheet.Item<QLineEdit>(IDC_OPT_STATION);
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        const struct {
            const char* before;
            Qt::Key key;
            const char* after;
        } steps[] = {{"255", Qt::Key_Up, "0"}, {"0", Qt::Key_Down, "255"}, {"7", Qt::Key_Up, "8"}, {"8", Qt::Key_Down, "7"}};
        for (const auto& step : steps) {
            edit->setText(QString::fromLatin1(step.before));
            QTest::keyClick(edit, step.key);
            EXPECT_EQ(edit->text(), QString::fromLatin1(step.after)) << step.before;
        }
        edit->setText(QStringLiteral("255"));
        sheet.Item<CSpinButton>(IDC_OPT_STATION_SPIN)->Step(1);
        EXPECT_EQ(edit->text(), QStringLiteral("0"));
        EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
        sheet.OnCommand(IDCANCEL);
    });
}

// The sensor's address typed as a user types it on the EtherNet page: a number above 255 is
// told in its field and typed over, Backspace at the start of a field goes back into the one
// before it, Tab leaves the address, and OK stores the address shown.
TEST_F(OptionSheetTest, TheAddressIsTypedAsAUserTypesIt)
{
    SetIni("rda_opt_select_method_ip=1\r\n");
    EXPECT_EQ(Run(kOptPageEther,
                  [](CDlgOptBase& sheet) {
                      sheet.show();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
                      TypeAddressWithANumberAbove255(*sheet.EtherPage()->Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS));
                      sheet.Item<QPushButton>(IDOK)->click();
                  }),
              IDOK);
    QStringList told;
    for (const MessageBoxRequest& message : host_.Messages())
        told << message.text;
    // Told where it was typed; then, as for every change of the EtherNet page, the restart notice.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], QStringLiteral("300 is not a valid entry. Specify a value between 0 and 255."));
    EXPECT_EQ(host_.MessageIds().back(), uint32_t{IDS_OPT_PORTS_AFTER_REBOOT});
    Settings ini;
    EXPECT_EQ(ini->GetEtherValue(ETHER_RD_IPADDRESS), PackIpAddress({10, 0, 0, 7}));
}

// While a search runs nothing closes the sheet: not OK, Cancel, Enter, Escape nor the window's
// close box. Once the search's end has come, posted as the worker posts it, the close box closes
// it as Cancel does, writing nothing.
TEST_F(OptionSheetTest, DuringASearchNothingClosesTheSheetAndAfterItTheCloseBoxDoes)
{
    const std::string before = IniText();
    const int result = Run(kOptPageEther, [this](CDlgOptBase& sheet) {
        sheet.show();
        sheet.SetDlgItemText(IDC_OPT_STATION, QStringLiteral("6"));
        QTest::mouseClick(sheet.EtherPage()->Item<QPushButton>(IDC_OPT_RD_SEARCH), Qt::LeftButton);
        sheet.OnCommand(IDOK);
        sheet.OnCommand(IDCANCEL);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_FALSE(sheet.close());
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_TRUE(sheet.isVisible());

        PostSearchEnd();
        EXPECT_TRUE(sheet.close());
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(IniText(), before);
    ASSERT_TRUE(app_->Link().queue.WaitForMessage(QUEUE_WORKER, std::chrono::milliseconds(0)));
    QueueMessage request;
    ASSERT_EQ(app_->Link().queue.Receive(QUEUE_WORKER, request), 0);
    EXPECT_EQ(request.code, WC_SEARCH);
    EXPECT_STREQ(request.text, "4 1 0");
}

// A search request the worker never gets (its queue full) starts no search: the sheet keeps its
// buttons, and its close box closes it.
TEST_F(OptionSheetTest, ASearchRequestThatCannotBePostedLeavesTheSheetFree)
{
    const int result = Run(kOptPageEther, [this](CDlgOptBase& sheet) {
        sheet.show();
        while (app_->Link().queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_SEARCH_TIMEOUT) == 0) {
        }
        QTest::mouseClick(sheet.EtherPage()->Item<QPushButton>(IDC_OPT_RD_SEARCH), Qt::LeftButton);
        for (const int id : {int(IDOK), int(IDCANCEL), int(IDC_OPT_STATION)})
            EXPECT_TRUE(Enabled(sheet, id)) << id;
        EXPECT_TRUE(sheet.close());
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Nothing the user can reach while a search runs gives OK, Cancel or Apply back: not the
// method, not Default, not a box of another page. The worker here never answers; the end
// notice, posted as the worker posts it, gives them back.
TEST_F(OptionSheetTest, DuringASearchNoControlTurnsTheSheetsButtonsBackOn)
{
    Run(kOptPageEther, [this](CDlgOptBase& sheet) {
        CDlgOptEther& ether = *sheet.EtherPage();
        sheet.show();
        QTest::mouseClick(ether.Item<QPushButton>(IDC_OPT_RD_SEARCH), Qt::LeftButton);
        const auto buttonsOff = [&sheet](const char* after) {
            for (const int id : {int(IDOK), int(IDCANCEL), int(IDC_OPT_APPLY), int(IDC_OPT_STATION)})
                EXPECT_FALSE(Enabled(sheet, id)) << id << " after " << after;
        };
        buttonsOff("the search's start");
        auto* method = ether.Item<QComboBox>(IDC_OPT_IP_METHOD);
        const int methodBefore = method->currentIndex();
        method->setFocus();
        QTest::keyClick(method, Qt::Key_Down);
        QTest::keyClick(method, Qt::Key_Up);
        EXPECT_EQ(method->currentIndex(), methodBefore);
        buttonsOff("the method");
        QTest::mouseClick(ether.Item<QPushButton>(IDC_OPT_ETHER_DEFAULT), Qt::LeftButton);
        buttonsOff("Default");
        QTabBar* bar = sheet.Tab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kOptPageRead).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.Tab()->currentIndex() == kOptPageRead; }, kWait));
        QTest::mouseClick(sheet.ReadPage()->Item<QCheckBox>(IDC_OPT_READ_SNAPSHOT), Qt::LeftButton);
        buttonsOff("a read box");
        EXPECT_FALSE(sheet.IsEnded());

        PostSearchEnd();
        for (const int id : {int(IDOK), int(IDCANCEL), int(IDC_OPT_APPLY), int(IDC_OPT_STATION)})
            EXPECT_TRUE(Enabled(sheet, id)) << id;
        for (const int id : {int(IDC_OPT_IP_METHOD), int(IDC_OPT_ETHER_DEFAULT), int(IDC_OPT_RD_SEARCH)})
            EXPECT_TRUE(Enabled(ether, id)) << id;
        QTest::mouseClick(sheet.GetDlgItem(IDCANCEL), Qt::LeftButton);
        EXPECT_TRUE(sheet.IsEnded());
        sheet.hide();
    });
}

TEST_F(OptionSheetTest, TheOptionsCommandOpensTheFirstPage)
{
    int page = -1;
    host_.QueueModal([&page, this](CDialog& dialog) {
        page = dynamic_cast<CDlgOptBase&>(dialog).Tab()->currentIndex();
        // Shown over the main window while it runs, and let go of afterwards.
        EXPECT_EQ(dialog.parentWidget(), app_->m_pMainWnd);
        dialog.OnCommand(IDCANCEL);
    });
    app_->MainFrame()->OnCommand(ID_OPTION);
    EXPECT_EQ(page, kOptPageWrite);
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_OPT_BASE});
    EXPECT_EQ(app_->OptionSheet().parentWidget(), nullptr);
}

// The found list from the station list, refreshed when the EtherNet tab is clicked; choosing
// an entry alone counts as a change of the ports and asks for the restart notice on OK.
TEST_F(OptionSheetTest, TheFoundListShowsTheStationListAndItsSelectionAsksForTheNotice)
{
    ASSERT_TRUE(app_->AddStation(3, 21));
    ASSERT_TRUE(app_->AddStation(250, 7));
    Run(kOptPageWrite, [](CDlgOptBase& sheet) {
        auto* list = sheet.EtherPage()->Item<QListWidget>(IDC_OPT_FOUND_LIST);
        EXPECT_EQ(list->count(), 0);
        sheet.show();
        QTabBar* bar = sheet.Tab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kOptPageEther).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }, kWait));
        sheet.hide();
        EXPECT_EQ(sheet.Tab()->currentIndex(), kOptPageEther);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("      21,       3"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("       7,     250"));
        EXPECT_FALSE(sheet.EtherChanged());
        list->setCurrentRow(1);
        EXPECT_TRUE(sheet.EtherChanged());
        EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
        sheet.OnCommand(IDOK);
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PORTS_AFTER_REBOOT});
}

// A 257th answer is not stored and says so; the list keeps its first 256.
TEST_F(OptionSheetTest, TheStationListHolds256Answers)
{
    QueueMessage hit;
    hit.target = QUEUE_GUI;
    hit.code = WN_SEARCH_HIT;
    for (int i = 0; i < 257; ++i) {
        const std::string text = std::to_string(i % 256) + " " + std::to_string(i % 256);
        std::snprintf(hit.text, sizeof hit.text, "%s", text.c_str());
        app_->MainFrame()->DispatchQueueMessage(hit);
    }
    EXPECT_EQ(app_->StationCount(), 256);
    EXPECT_EQ(app_->Station(255).station, 255u);
    EXPECT_EQ(app_->Station(0).station, 0u);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_LIST_FULL});
    EXPECT_EQ(host_.Messages().at(0).caption, QStringLiteral("Error"));
    EXPECT_EQ(host_.Messages().at(0).owner, app_->m_pMainWnd);
}

// ---- the search against simulated stations

// The loader with a worker whose PC lies on loopback, so the search's broadcast reaches the
// simulator on this host.
CLoaderApp::ThreadTable LoopbackThreads()
{
    return {CLoaderApp::ThreadProcedure(),
            [](LinkContext& context) {
                ClientWorkerOptions options;
                options.network.lookUp = [] { return HostAddresses{0, {127, 0, 0, 1}, std::nullopt}; };
                return ClientWorkerThread(context, options);
            },
            [](LinkContext& context) { return ResultServerThread(context); }};
}

int LocalPort(int socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (socket < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    return ntohs(address.sin_port);
}

class OptionSheetSearchTest : public OptionSheetTest {
protected:
    void SetUp() override {}

    // The loader, then the stations answering the search at its result server's port.
    void StartWithStations(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(Start(LanguageId::English, LoopbackThreads()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return app_->Link().busyCounter.ListenSocket() >= 0; }, kWait));
        const int serverPort = LocalPort(app_->Link().busyCounter.ListenSocket());
        ASSERT_GT(serverPort, 0);
        arguments.insert(arguments.end(), {"--search-port", "0", "--result-port", std::to_string(serverPort)});
        ASSERT_TRUE(sim_.Start(arguments));
        const std::string line = sim_.ReadLine();
        ASSERT_EQ(line.rfind("search-port ", 0), 0u) << line;
        Settings()->SetEtherValue(ETHER_BROADCASTPORT, std::stoi(line.substr(12)));
    }

    // Presses "RD search" and waits for its end; the lines of the found list.
    std::vector<std::string> Search(CDlgOptBase& sheet)
    {
        CDlgOptEther& ether = *sheet.EtherPage();
        ether.OnCommand(IDC_OPT_RD_SEARCH);
        for (const int id : {int(IDC_OPT_RECEIVE_PORT), int(IDC_OPT_BROADCAST_PORT), int(IDC_OPT_RD_SEARCH),
                             int(IDC_OPT_FOUND_LIST)})
            EXPECT_FALSE(Enabled(ether, id)) << id;
        for (const int id : {int(IDOK), int(IDCANCEL), int(IDC_OPT_APPLY), int(IDC_OPT_STATION)})
            EXPECT_FALSE(Enabled(sheet, id)) << id;
        EXPECT_FALSE(Enabled(ether, IDC_OPT_IP_METHOD));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Enabled(sheet, IDOK); }, kWait));
        for (const int id : {int(IDC_OPT_RECEIVE_PORT), int(IDC_OPT_RD_SEARCH), int(IDC_OPT_FOUND_LIST)})
            EXPECT_TRUE(Enabled(ether, id)) << id;
        EXPECT_TRUE(Enabled(sheet, IDC_OPT_APPLY));
        std::vector<std::string> lines;
        const auto* list = ether.Item<QListWidget>(IDC_OPT_FOUND_LIST);
        for (int row = 0; row < list->count(); ++row)
            lines.push_back(list->item(row)->text().toStdString());
        return lines;
    }

    SimProcess sim_;
};

TEST_F(OptionSheetSearchTest, RdSearchListsThreeSensors)
{
    ASSERT_NO_FATAL_FAILURE(StartWithStations({"--stations", "01-03"}));
    std::vector<std::string> lines;
    Run(kOptPageEther, [&](CDlgOptBase& sheet) {
        lines = Search(sheet);
        sheet.OnCommand(IDCANCEL);
    });
    // Each answer comes on a connection of its own, in any order.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"       1,       1", "       2,       2", "       3,       3"}));
    EXPECT_TRUE(host_.MessageIds().empty());
}

TEST_F(OptionSheetSearchTest, DuplicateStationsShowRecvErrorAndKeepTheList)
{
    ASSERT_NO_FATAL_FAILURE(StartWithStations({"--stations", "05-05", "--fault", "dupsearch"}));
    Run(kOptPageEther, [&](CDlgOptBase& sheet) {
        auto* list = sheet.EtherPage()->Item<QListWidget>(IDC_OPT_FOUND_LIST);
        list->addItem(QStringLiteral("earlier"));
        EXPECT_EQ(Search(sheet), std::vector<std::string>{"earlier"});
        sheet.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages().at(0).text, QStringLiteral("RecvError"));
    EXPECT_EQ(host_.Messages().at(0).type, unsigned{MB_OK});
}

// ---- screenshots

// The sheet on a real X server (xvfb-run, see CMakeLists.txt), in English and Japanese, with
// three stations in the found list; offscreen they are skipped. RDA410_SCREENSHOT_DIR keeps
// the pictures for a person to look at.
class OptionSheetScreenshots : public OptionSheetTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    QImage Take(LanguageId language, int page, const std::string& name)
    {
        EXPECT_TRUE(Start(language, NoThreads()));
        SetIni("rda_opt_common_term=12\r\nrda_opt_write_parameter=1\r\nrda_opt_read_parameter=1\r\n"
               "rda_opt_read_newpicture=1\r\nrda_opt_select_method_ip=0\r\n");
        Put("project/param/system.sys", "s");
        for (const uint32_t station : {1u, 2u, 3u})
            app_->AddStation(station, 20 + station);
        QImage picture;
        Run(page, [&](CDlgOptBase& sheet) {
            sheet.EtherPage()->RefreshFoundList();
            sheet.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            QTest::qWait(200);
            picture = sheet.grab().toImage();
            sheet.hide();
            sheet.OnCommand(IDCANCEL);
        });
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + name + ".png")));
        Stop();
        return picture;
    }

    TempFolder folder_;
};

TEST_F(OptionSheetScreenshots, TheSheetInEnglishAndJapaneseIsNotBlank)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no font with Japanese glyphs";
    const QImage pictures[] = {
        Take(LanguageId::English, kOptPageWrite, "option-sheet-write-english"),
        Take(LanguageId::English, kOptPageEther, "option-sheet-ether-english"),
        Take(LanguageId::Japanese, kOptPageWrite, "option-sheet-write-japanese"),
        Take(LanguageId::Japanese, kOptPageEther, "option-sheet-ether-japanese"),
    };
    for (const QImage& picture : pictures) {
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 400);
        EXPECT_GE(picture.height(), 400);
        const Ink ink = InkOf(picture);
        EXPECT_GE(ink.share, 0.01);
        EXPECT_GE(ink.colours, 8);
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the pages differ";
    EXPECT_NE(pictures[0], pictures[2]) << "the captions' language shows";
    EXPECT_NE(pictures[1], pictures[3]) << "the captions' language shows";
}

} // namespace
