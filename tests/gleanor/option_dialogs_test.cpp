// The communication and sampling settings dialogs: what they show from rda410sp.ini and
// harvmon.ini, every check that keeps a value out of the file, and what OK and Apply write.
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "harvmon/app/dlg_opt_connect.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/harvmon_ini.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/name_chars.h"
#include "tests/gleanor/option_dialogs_fixture.h"
#include "tests/support/awkward_names.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/read_only_folder.h"
#include "ui/ip_address_ctrl.h"
#include "ui/screen_text.h"

namespace {

// Drives the communication and sampling settings dialogs through scripts that run inside DoModal,
// then checks the controls, the recorded messages and the settings files. A test puts the file in
// place before it builds the dialog, because the dialog shows what the file holds. The script
// edits controls and sends commands as the buttons would, and reads the dialog's state while it is
// still open. The host's message list, the program folder and the app object are shared within one
// test, so a loop clears the messages before each new dialog.
std::string CurrentFolder()
{
    char buffer[4096] = {};
    // getcwd returns null when the path does not fit the buffer or cannot be read. The helper then
    // gives an empty string, and a default folder would be compared with plain "/result".
    return ::getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

// The order matters. An index into this array also picks the refusal message in the range test and
// is passed to GetEtherValue as the number of the port's option, so all three must keep the same
// order.
constexpr int kPortControls[] = {IDC_CONNECT_RECEIVE_PORT, IDC_CONNECT_TOOL_PORT, IDC_CONNECT_HARVMON_PORT,
                                 IDC_CONNECT_BROADCAST_PORT};

// One file mixes good, out-of-range and missing keys, to show that the default is chosen key by
// key: 3000 and 3002 stand, 70000 gives way to 2001, and the broadcast port, which has no key,
// becomes 2010. The second half removes the file, so that every field has to come from the
// defaults.
TEST_F(OptionDialogs, ConnectShowsTheFileOverTheDefaults)
{
    WriteLink("rda_opt_rdaport=3000\r\nrda_opt_toolport=70000\r\nrda_opt_harvmon=3002\r\nrda_opt_select_method_ip=1\r\n"
              "rda_opt_rd_ipaddress=" + std::to_string(PackIpAddress({10, 1, 2, 3})) + "\r\nrda_opt_common_term=7\r\n");
    CDlgOptConnect dialog(*app_);
    EXPECT_EQ(Run(dialog,
                  [](CDialog& d) {
                      EXPECT_EQ(Text(d, IDC_CONNECT_RECEIVE_PORT), "3000");
                      EXPECT_EQ(Text(d, IDC_CONNECT_TOOL_PORT), "2001") << "outside 0 to 65535: the default";
                      EXPECT_EQ(Text(d, IDC_CONNECT_HARVMON_PORT), "3002");
                      EXPECT_EQ(Text(d, IDC_CONNECT_BROADCAST_PORT), "2010") << "missing: the default";
                      EXPECT_EQ(Text(d, IDC_CONNECT_METHOD), "MANUAL");
                      EXPECT_EQ(d.Item<QComboBox>(IDC_CONNECT_METHOD)->count(), 2) << "no SELECT without stations";
                      std::array<uint8_t, 4> address{};
                      // GetAddress fills the array it is given and returns how many of the fields
                      // hold a number, so 4 means that none is blank.
                      EXPECT_EQ(d.Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS)->GetAddress(address), 4);
                      EXPECT_EQ(address, (std::array<uint8_t, 4>{10, 1, 2, 3}));
                      EXPECT_EQ(Text(d, IDC_CONNECT_STATION), "7");
                      EXPECT_TRUE(d.GetDlgItem(IDC_CONNECT_APPLY)->isEnabled());
                      EXPECT_TRUE(d.GetDlgItem(IDC_CONNECT_IP_ADDRESS)->isEnabled());
                      EXPECT_FALSE(d.GetDlgItem(IDC_CONNECT_RD_SEARCH)->isEnabled());
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Communication settings"));
                  }),
              IDCANCEL);

    ASSERT_TRUE(RemoveFile(program_.Path() + RDA410SP_INI_NAME));
    CDlgOptConnect fresh(*app_);
    // The script leaves the dialog open, so the host cancels it. The check after it relies on
    // that: a dialog that was only looked at must not bring the removed file back.
    Run(fresh, [](CDialog& d) {
        // Only the first entry spells out std::pair. The list takes its element type from that
        // one, and the braces after it are converted to it.
        for (const auto& [id, text] : {std::pair{IDC_CONNECT_RECEIVE_PORT, "2000"}, {IDC_CONNECT_TOOL_PORT, "2001"},
                                       {IDC_CONNECT_HARVMON_PORT, "2002"}, {IDC_CONNECT_BROADCAST_PORT, "2010"},
                                       {IDC_CONNECT_METHOD, "SEARCH"}, {IDC_CONNECT_STATION, "0"}})
            EXPECT_EQ(Text(d, id), text) << id;
        std::array<uint8_t, 4> address{};
        d.Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS)->GetAddress(address);
        EXPECT_EQ(address, (std::array<uint8_t, 4>{192, 168, 1, 20}));
        EXPECT_FALSE(d.GetDlgItem(IDC_CONNECT_STATION)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDC_CONNECT_RD_SEARCH)->isEnabled());
    });
    EXPECT_FALSE(FileExists(program_.Path() + RDA410SP_INI_NAME)) << "Cancel writes nothing";
}

// Three different numbers tell the possible outcomes apart: the file holds 3000, the fields are
// typed as 4000 and the defaults start at 2000. After the refusal the fields show 2000, 2001, 2002
// and 2010, so they went back to the defaults and not to the stored or typed values.
TEST_F(OptionDialogs, APortOutsideItsRangeIsRefusedAndAllFourGoBack)
{
    const uint32_t messages[] = {IDS_OPT_RECEIVE_PORT_RANGE, IDS_OPT_TOOL_PORT_RANGE, IDS_OPT_HARVMON_PORT_RANGE,
                                 IDS_OPT_BROADCAST_PORT_RANGE};
    for (size_t port = 0; port < std::size(kPortControls); ++port) {
        SCOPED_TRACE(port);
        WriteLink("rda_opt_rdaport=3000\r\n");
        const std::string before = File(RDA410SP_INI_NAME);
        host_.ClearMessages();
        CDlgOptConnect dialog(*app_);
        Run(dialog, [&](CDialog& d) {
            // All four fields get a valid 4000 first and only then does one become 65536. Without
            // this the three valid fields would show their defaults anyway, and their reset would
            // go unnoticed.
            for (const int id : kPortControls)
                Set(d, id, "4000");
            Set(d, kPortControls[port], "65536");
            d.OnCommand(IDOK);
            EXPECT_FALSE(d.IsEnded()) << "nothing was saved";
            ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{messages[port]});
            EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Communication setting"));
            EXPECT_EQ(Text(d, IDC_CONNECT_RECEIVE_PORT), "2000");
            EXPECT_EQ(Text(d, IDC_CONNECT_TOOL_PORT), "2001");
            EXPECT_EQ(Text(d, IDC_CONNECT_HARVMON_PORT), "2002");
            EXPECT_EQ(Text(d, IDC_CONNECT_BROADCAST_PORT), "2010");
        });
        EXPECT_EQ(File(RDA410SP_INI_NAME), before);

        // The highest port is taken.
        CDlgOptConnect accepted(*app_);
        // A new dialog changes only the port under test, to 65535, the last number that fits 16
        // bits. The message list is not looked at here, and the next round clears it.
        EXPECT_EQ(Run(accepted, [&](CDialog& d) {
                      Set(d, kPortControls[port], "65535");
                      d.OnCommand(IDOK);
                  }),
                  IDOK);
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        // The loop index serves as the option number here, which holds only while kPortControls
        // follows the order of the port options.
        EXPECT_EQ(ini.GetEtherValue(static_cast<int>(port)), 65535);
    }
}

// The refused Apply puts the station back to 0, so the OK after it finds a valid number, ends the
// dialog and stores 0. The test then takes 255, the highest number allowed, through a second
// dialog.
TEST_F(OptionDialogs, AStationOutsideZeroTo255IsRefused)
{
    const std::string before = File(RDA410SP_INI_NAME);
    CDlgOptConnect dialog(*app_);
    Run(dialog, [&](CDialog& d) {
        // The method constants double as the positions in the combo box. ShowIpMethod is called by
        // hand after the index is set, so that the other controls follow the new method without a
        // user's choice to set it off.
        d.Item<QComboBox>(IDC_CONNECT_METHOD)->setCurrentIndex(SELECT_METHOD_MANUAL);
        static_cast<CDlgOptConnect&>(d).ShowIpMethod();
        Set(d, IDC_CONNECT_STATION, "256");
        d.OnCommand(IDC_CONNECT_APPLY);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_STATION_ILLEGAL});
        EXPECT_EQ(host_.Messages()[0].type, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(Text(d, IDC_CONNECT_STATION), "0");
        EXPECT_TRUE(d.GetDlgItem(IDC_CONNECT_APPLY)->isEnabled()) << "Apply stays as it was";
        d.OnCommand(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_NE(File(RDA410SP_INI_NAME), before);
    CRda410spIni ini;
    ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    EXPECT_EQ(ini.GetCommonValue(COMMON_TERM), 0);

    CDlgOptConnect highest(*app_);
    Run(highest, [](CDialog& d) {
        Set(d, IDC_CONNECT_STATION, "255");
        d.OnCommand(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    // This is the same reader object that gave 0 before the second dialog ran. It gives 255 now,
    // so GetCommonValue must see what was written after SetFileName.
    EXPECT_EQ(ini.GetCommonValue(COMMON_TERM), 255);
}

// The sensor's address typed as a user types it: a number above 255 is told in its field and
// typed over, Backspace at the start of a field goes back into the one before, Tab leaves the
// address for the station (and Up steps the station there), and OK stores what is shown.
TEST_F(OptionDialogs, TheAddressAndStationAreTypedAsAUserTypesThem)
{
    WriteLink("rda_opt_select_method_ip=1\r\nrda_opt_common_term=7\r\n");
    CDlgOptConnect dialog(*app_);
    EXPECT_EQ(Run(dialog,
                  [](CDialog& d) {
                      // Key presses go to the widget that has the focus, so the window must be
                      // shown and active before any typing. If it does not become active, the
                      // assertion leaves the script and the host cancels the dialog.
                      d.show();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                      TypeAddressWithANumberAbove255(*d.Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS));
                      EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(IDC_CONNECT_STATION));
                      PressKey(Qt::Key_Up);
                      EXPECT_EQ(Text(d, IDC_CONNECT_STATION), "8");
                      d.Item<QPushButton>(IDOK)->click();
                  }),
              IDOK);
    // Exactly one message is expected, the one for the 300 typed into an address field. The OK
    // adds none, since no port was changed.
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("300 is not a valid entry. Specify a value between 0 and 255."));
    CRda410spIni ini;
    ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    EXPECT_EQ(ini.GetEtherValue(ETHER_RD_IPADDRESS), PackIpAddress({10, 0, 0, 7}));
    EXPECT_EQ(ini.GetCommonValue(COMMON_TERM), 8);
}

// The first dialog changes the method, the address and the station and must save without a word.
// The second changes one port, from 2001 to 2101, and must tell of the restart when Apply saves
// it.
TEST_F(OptionDialogs, OnlyAChangedPortAsksForARestart)
{
    CDlgOptConnect dialog(*app_);
    EXPECT_EQ(Run(dialog,
                  [](CDialog& d) {
                      d.Item<QComboBox>(IDC_CONNECT_METHOD)->setCurrentIndex(SELECT_METHOD_MANUAL);
                      static_cast<CDlgOptConnect&>(d).ShowIpMethod();
                      d.Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS)->SetAddress({10, 0, 0, 9});
                      Set(d, IDC_CONNECT_STATION, "12");
                      d.OnCommand(IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(host_.Messages().empty());
    CRda410spIni ini;
    ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    EXPECT_EQ(ini.GetEtherValue(ETHER_SELECT_METHOD_IP), SELECT_METHOD_MANUAL);
    EXPECT_EQ(ini.GetEtherValue(ETHER_RD_IPADDRESS), PackIpAddress({10, 0, 0, 9}));
    EXPECT_EQ(ini.GetCommonValue(COMMON_TERM), 12);
    EXPECT_EQ(ini.GetEtherValue(ETHER_RDAPORT), 2000);

    CDlgOptConnect ports(*app_);
    Run(ports, [&](CDialog& d) {
        Set(d, IDC_CONNECT_TOOL_PORT, "2101");
        d.OnCommand(IDC_CONNECT_APPLY);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PORT_AFTER_REBOOT});
        EXPECT_EQ(host_.Messages()[0].type, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));
        // A successful Apply switches its own button off and keeps the dialog open. A refused one
        // leaves the button on, as the station test shows.
        EXPECT_FALSE(d.GetDlgItem(IDC_CONNECT_APPLY)->isEnabled());
        EXPECT_FALSE(d.IsEnded());
        d.OnCommand(IDOK);
        // The list was not cleared after Apply, so a count of 1 means that OK added nothing: the
        // port it meets is already the saved one.
        EXPECT_EQ(host_.MessageIds().size(), 1u) << "once";
    });
    EXPECT_EQ(ini.GetEtherValue(ETHER_TOOLPORT), 2101);
}

TEST_F(OptionDialogs, SelectListsTheStationTableAndNeedsOne)
{
    // Method 2 is SELECT, which needs stations to choose from. With the station table empty, the
    // dialog falls back to SEARCH although the file says otherwise.
    WriteLink("rda_opt_select_method_ip=2\r\n");
    CDlgOptConnect without(*app_);
    Run(without, [](CDialog& d) { EXPECT_EQ(Text(d, IDC_CONNECT_METHOD), "SEARCH"); });

    // The table is filled before the second dialog is built, because the dialog decides from it
    // whether SELECT is offered at all.
    app_->StationAddresses() = {{"3", "10.0.0.3"}, {"12", "192.168.1.30"}};
    CDlgOptConnect with(*app_);
    Run(with, [](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_CONNECT_METHOD), "SELECT");
        auto* list = d.Item<QListWidget>(IDC_CONNECT_STATION_LIST);
        ASSERT_EQ(list->count(), 2);
        // Station 12 stands before station 3, which is the order of the keys as text and not as
        // numbers. The station and each part of the address are padded with blanks to three
        // places, so 1 becomes "  1" and the columns line up.
        EXPECT_EQ(list->item(0)->text(), QStringLiteral(" 12,  192.168.  1. 30"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("  3,   10.  0.  0.  3"));
        EXPECT_TRUE(list->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_CONNECT_RD_SEARCH)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_CONNECT_IP_ADDRESS)->isEnabled());
        d.Item<QComboBox>(IDC_CONNECT_METHOD)->setCurrentIndex(SELECT_METHOD_SEARCH);
        static_cast<CDlgOptConnect&>(d).ShowIpMethod();
        EXPECT_EQ(list->count(), 0) << "leaving SELECT empties the list";
    });
}

// The test plays the worker. It takes the request off the worker's queue itself, then calls the
// dialog's search methods directly in the order of a real search: started, then one call for each
// hit.
TEST_F(OptionDialogs, RdSearchAsksTheWorkerAndListsWhatAnswers)
{
    CDlgOptConnect dialog(*app_);
    Run(dialog, [&](CDialog& d) {
        auto& connect = static_cast<CDlgOptConnect&>(d);
        d.OnCommand(IDC_CONNECT_RD_SEARCH);
        QueueMessage message;
        // Receive returns 0 when it has delivered a message. The assertion stops the script
        // otherwise, since the fields read below would then mean nothing.
        ASSERT_EQ(app_->Queue().Receive(QUEUE_WORKER, message), 0);
        EXPECT_EQ(message.code, WC_SEARCH);
        EXPECT_EQ(message.sender, static_cast<uint32_t>(QUEUE_GUI));
        EXPECT_STREQ(message.text, "4 1 0 harvmon.exe");
        connect.OnSearchStarted();
        connect.OnSearchHit(3, 21);
        connect.OnSearchHit(120, 5);
        auto* list = d.Item<QListWidget>(IDC_CONNECT_STATION_LIST);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("    3,  21"));
        // A second start must empty the list, or the hits of an earlier search would stay beside
        // the new ones.
        connect.OnSearchStarted();
        EXPECT_EQ(list->count(), 0);
    });
}

// The sampling dialog.

class SamplingDialog : public OptionDialogs {
protected:
    // Runs the dialog with the script and OK; whether it ended.
    bool Ok(const std::function<void(CDialog&)>& script)
    {
        CDlgOptSampling dialog(*app_);
        // DoModal returns IDOK only when OK was accepted. After a refusal the dialog is still open
        // when the script ends, the host cancels it, and the result is false.
        return Run(dialog, [&script](CDialog& d) {
                   script(d);
                   d.OnCommand(IDOK);
               }) == IDOK;
    }
    static int Value(int option)
    {
        CHarvMonIni ini;
        EXPECT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        return ini.GetValue(option);
    }
    // The choice with an edit of its own, chosen as a click does, and the edit's text.
    static void IntervalOn(CDialog& d, const char* interval)
    {
        // CheckRadioButton moves the mark within the group from the first to the last id given.
        // The OnCommand after it runs the dialog's reaction to the choice, such as enabling the
        // edit, so both are needed to match a click.
        d.CheckRadioButton(IDC_SAMPLING_INTERVAL_ON, IDC_SAMPLING_INTERVAL_OFF, IDC_SAMPLING_INTERVAL_ON);
        d.OnCommand(IDC_SAMPLING_INTERVAL_ON);
        Set(d, IDC_SAMPLING_INTERVAL, interval);
    }
    static void LinesOn(CDialog& d, const char* lines)
    {
        // The ids TIME to LINES bound the group, so marking LINES clears TIME. The text is set
        // last, when the dialog has already reacted to the choice.
        d.CheckRadioButton(IDC_SAMPLING_TIMING_TIME, IDC_SAMPLING_TIMING_LINES, IDC_SAMPLING_TIMING_LINES);
        d.OnCommand(IDC_SAMPLING_TIMING_LINES);
        Set(d, IDC_SAMPLING_LINES, lines);
    }
};

// The fallback for a missing file and the values of the Default button are two different sets.
// Without a file nothing is ticked, there is no limit and the count is 0. Default ticks the
// result, turns the limit on and sets the count to 100.
TEST_F(SamplingDialog, WithoutAFileEveryNumberIsZeroButIntervalAndLineCount)
{
    CDlgOptSampling dialog(*app_);
    Run(dialog, [](CDialog& d) {
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_SAMPLING_RESULT));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_SAMPLING_IMAGE));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_WITHOUT_LIMIT));
        EXPECT_FALSE(d.GetDlgItem(IDC_SAMPLING_COUNT)->isEnabled());
        EXPECT_EQ(Text(d, IDC_SAMPLING_COUNT), "0");
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_INTERVAL_OFF));
        EXPECT_EQ(Text(d, IDC_SAMPLING_INTERVAL), "100");
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_TIMING_TIME));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_UNIT_MINUTE));
        EXPECT_FALSE(d.GetDlgItem(IDC_SAMPLING_LINES)->isEnabled());
        EXPECT_EQ(Text(d, IDC_SAMPLING_LINES), "1000");
        // The default folders hang below the process's current folder, not below the program
        // folder that holds the settings files.
        EXPECT_EQ(Text(d, IDC_SAMPLING_RESULT_PATH), CurrentFolder() + "/result");
        EXPECT_EQ(Text(d, IDC_SAMPLING_OUTPUT_PATH), CurrentFolder() + "/output");
        EXPECT_FALSE(d.GetDlgItem(IDC_SAMPLING_APPLY)->isEnabled());
        // These two controls are hidden but still take part: a capacity of 51 is refused, and both
        // values are written when the dialog saves.
        EXPECT_TRUE(d.GetDlgItem(IDC_SAMPLING_CSV_PATH)->isHidden());
        EXPECT_TRUE(d.GetDlgItem(IDC_SAMPLING_CAPACITY)->isHidden());
        d.OnCommand(IDC_SAMPLING_DEFAULT);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_RESULT));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_WITH_LIMIT));
        EXPECT_EQ(Text(d, IDC_SAMPLING_COUNT), "100");
        // Apply is off while nothing has changed, and filling in the defaults counts as a change.
        EXPECT_TRUE(d.GetDlgItem(IDC_SAMPLING_APPLY)->isEnabled());
    });
    EXPECT_FALSE(FileExists(program_.Path() + HARVMON_INI_NAME)) << "neither Default nor Cancel writes";
}

// The choices show the program's own English texts, as they stand in its string table.
TEST_F(SamplingDialog, TheChoicesShowTheirEnglishTexts)
{
    CDlgOptSampling dialog(*app_);
    Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sampling settings"));
        const std::pair<int, const char*> captions[] = {
            {IDC_SAMPLING_RESULT, "Measurement result"},
            {IDC_SAMPLING_IMAGE, "Image"},
            {IDC_SAMPLING_WITH_LIMIT, "With restrictions"},
            {IDC_SAMPLING_WITHOUT_LIMIT, "Without restrictions"},
            {IDC_SAMPLING_INTERVAL_ON, "Interval specification"},
            {IDC_SAMPLING_INTERVAL_OFF, "No interval specification"},
            {IDC_SAMPLING_TIMING_TIME, "Time(cycle)"},
            {IDC_SAMPLING_TIMING_LINES, "Frequency(lines)"},
            {IDC_SAMPLING_RESULT_LABEL, "Result Save Path"},
            {IDC_SAMPLING_OUTPUT_LABEL, "Output Path"},
        };
        for (const auto& [id, caption] : captions)
            EXPECT_EQ(Text(d, id), caption) << id;
        d.OnCommand(IDCANCEL);
    });
}

// Every entry is tried with Apply and with OK, as both must run the same checks. Each try needs
// exactly one message, an open dialog and a file that is the same byte for byte.
TEST_F(SamplingDialog, EachRefusedEntryShowsItsMessageAndWritesNothing)
{
    struct Case {
        const char* label;
        std::function<void(CDialog&)> enter;
        uint32_t message;
        // The text that follows the string table's message, such as the allowed range. When it is
        // empty, the caption is not checked either.
        QString more;
        int resetControl; // 0: none
        const char* resetText;
    };
    // The numbers lie just outside their limits where they can: 1001 for at most 1000, 2 and 10001
    // for 3 to 10000, 51 for at most 50, and 50001 for 1 to 50000. The lower line count case
    // leaves the field empty, which is refused just as 0 is.
    const Case cases[] = {
        {"nothing collected",
         [](CDialog& d) {
             d.CheckDlgButton(IDC_SAMPLING_RESULT, false);
             d.CheckDlgButton(IDC_SAMPLING_IMAGE, false);
         },
         IDS_NO_STATION_SELECTED, {}, 0, ""},
        {"count 1001", [](CDialog& d) { Set(d, IDC_SAMPLING_COUNT, "1001"); }, IDS_OPT_COUNT_RANGE,
         QStringLiteral("\nMax is 1000"), IDC_SAMPLING_COUNT, "100"},
        {"count -1", [](CDialog& d) { Set(d, IDC_SAMPLING_COUNT, "-1"); }, IDS_OPT_COUNT_RANGE,
         QStringLiteral("\nMax is 1000"), IDC_SAMPLING_COUNT, "100"},
        {"interval 2",
         [](CDialog& d) { IntervalOn(d, "2"); },
         IDS_OPT_INTERVAL_RANGE, QStringLiteral("\nThe range that can be set is 3 - 10000."), 0, ""},
        {"interval 10001",
         [](CDialog& d) { IntervalOn(d, "10001"); },
         IDS_OPT_INTERVAL_RANGE, QStringLiteral("\nThe range that can be set is 3 - 10000."), 0, ""},
        {"capacity 51", [](CDialog& d) { Set(d, IDC_SAMPLING_CAPACITY, "51"); }, IDS_OPT_CAPACITY_RANGE,
         QStringLiteral("\nMax is 50"), IDC_SAMPLING_CAPACITY, "0"},
        {"? in the result path", [](CDialog& d) { Set(d, IDC_SAMPLING_RESULT_PATH, "/data/res?ult"); },
         IDS_OPT_PATH_CHARACTERS, {}, 0, ""},
        {"quote in the output path", [](CDialog& d) { Set(d, IDC_SAMPLING_OUTPUT_PATH, "/data/\"out\""); },
         IDS_OPT_PATH_CHARACTERS, {}, 0, ""},
        {"bar in the output path", [](CDialog& d) { Set(d, IDC_SAMPLING_OUTPUT_PATH, "/data/a|b"); },
         IDS_OPT_PATH_CHARACTERS, {}, 0, ""},
        {"line count 0",
         [](CDialog& d) { LinesOn(d, ""); },
         IDS_OPT_LINES_RANGE, QStringLiteral("\nThe range that can be set is 1 - 50000."), 0, ""},
        {"line count 50001",
         [](CDialog& d) { LinesOn(d, "50001"); },
         IDS_OPT_LINES_RANGE, QStringLiteral("\nThe range that can be set is 1 - 50000."), 0, ""},
    };
    // The result is ticked so that only the first case fails for collecting nothing. The limit is
    // on because the count is not checked without it, and the stored 10 differs from the 100 that
    // a refused count is reset to.
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=10\r\n");
    const std::string before = File(HARVMON_INI_NAME);
    for (const Case& c : cases) {
        // Both ids are made int so that the braced list has a single element type.
        for (const int command : {int{IDC_SAMPLING_APPLY}, int{IDOK}}) {
            SCOPED_TRACE(c.label);
            SCOPED_TRACE(command);
            host_.ClearMessages();
            // Each try gets a dialog of its own, since a refusal may already have reset a field
            // and the next command would then pass.
            CDlgOptSampling dialog(*app_);
            Run(dialog, [&](CDialog& d) {
                c.enter(d);
                d.OnCommand(command);
                EXPECT_FALSE(d.IsEnded());
                ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message});
                EXPECT_EQ(host_.Messages()[0].text, app_->Strings().Text(c.message) + c.more);
                if (c.more.size() > 0) {
                    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Sampling setting"));
                }
                if (c.resetControl != 0) {
                    EXPECT_EQ(Text(d, c.resetControl), c.resetText);
                }
            });
            EXPECT_EQ(File(HARVMON_INI_NAME), before);
        }
    }
}

// The folder check goes by characters: a folder whose name holds a code page 932 character with
// an ASCII second byte ('|' in "\x83\x7C", '?' in "\x83\x3F"... of the shared table), a UTF-8
// name or a name of neither encoding is taken and kept as its bytes, in the result and the
// output folder alike; the refused characters themselves are still refused beside them.
TEST_F(SamplingDialog, TheFolderCheckGoesByCharactersThroughTheTableOfAwkwardNames)
{
    // Without this key nothing would be ticked, and OK would be refused for that reason before a
    // folder name could be accepted.
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\n");
    for (const AwkwardName& name : AwkwardNameCharacters()) {
        SCOPED_TRACE(name.what);
        const std::string result = "/data/" + name.text + "/result";
        // Here the name stands between two letters, while in the result folder a slash follows it.
        // The check thus meets the name's last byte before a letter as well as before a separator.
        const std::string output = "/data/x" + name.text + "y/output";
        host_.ClearMessages();
        // Bytes that are well-formed UTF-8 as well read as UTF-8 on disk: one that then ends in a
        // '|' of its own is refused as any '|' is.
        if (name.cp932AlsoUtf8 && FindAnyInName(name.text, "*?\"<>|") != std::string::npos) {
            CDlgOptSampling dialog(*app_);
            Run(dialog, [&](CDialog& d) {
                // SetDlgItemPath takes the folder as bytes. The Set helper reads its text as UTF-8
                // and would turn the bytes of other encodings into replacement characters.
                d.SetDlgItemPath(IDC_SAMPLING_OUTPUT_PATH, output);
                d.OnCommand(IDOK);
                EXPECT_FALSE(d.IsEnded());
            });
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PATH_CHARACTERS});
            continue;
        }
        EXPECT_TRUE(Ok([&](CDialog& d) {
            d.SetDlgItemPath(IDC_SAMPLING_RESULT_PATH, result);
            d.SetDlgItemPath(IDC_SAMPLING_OUTPUT_PATH, output);
        }));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{});
        EXPECT_EQ(String(HARVMON_RESULT_SAVEPATH), result);
        EXPECT_EQ(String(HARVMON_OUTPUT_SAVEPATH), output);

        // The loop runs over a std::string and not over the literal, whose terminating null would
        // otherwise be tried as a sixth character. Each one is added after the "t" of "output", so
        // it cannot be taken for the second byte of a two-byte character.
        for (const char refused : std::string("*?\"<>|")) {
            host_.ClearMessages();
            CDlgOptSampling dialog(*app_);
            Run(dialog, [&](CDialog& d) {
                d.SetDlgItemPath(IDC_SAMPLING_OUTPUT_PATH, output + refused);
                d.OnCommand(IDOK);
                EXPECT_FALSE(d.IsEnded());
            });
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PATH_CHARACTERS}) << refused;
        }
    }
}

TEST_F(SamplingDialog, TheLimitsThemselvesAreTakenAndEveryKeyWritten)
{
    ASSERT_TRUE(Ok([](CDialog& d) {
        // Default comes first because it fills in the controls and would undo entries made before
        // it. It also ticks the result, without which OK would be refused.
        d.OnCommand(IDC_SAMPLING_DEFAULT);
        d.CheckDlgButton(IDC_SAMPLING_IMAGE, false);
        Set(d, IDC_SAMPLING_COUNT, "1000");
        IntervalOn(d, "3");
        Set(d, IDC_SAMPLING_CAPACITY, "50");
        // A backslash and a colon are not among the refused characters, so this folder is stored
        // exactly as typed.
        Set(d, IDC_SAMPLING_RESULT_PATH, "/data/C:\\result");
        Set(d, IDC_SAMPLING_OUTPUT_PATH, "/data/\xe5\x87\xba\xe5\x8a\x9b");
        LinesOn(d, "50000");
        // The unit is chosen after the timing was switched to lines, which disables the unit
        // buttons. It is saved all the same: HOUR is stored as 2, beside timing 1 for lines.
        d.CheckRadioButton(IDC_SAMPLING_UNIT_DAY, IDC_SAMPLING_UNIT_MINUTE, IDC_SAMPLING_UNIT_HOUR);
    }));
    EXPECT_TRUE(host_.Messages().empty());
    // The list includes keys that the script never touched, such as the two CSV choices, because a
    // save writes them too. The capacity of 50 arrives under HARVMON_BYTE_RESULT.
    const std::pair<int, int> values[] = {
        {HARVMON_CHK_RESULT, 1},       {HARVMON_CHK_NGPIC, 0},        {HARVMON_SENDINTERVAL_ONOFF, 1},
        {HARVMON_SENDINTERVAL_NUM, 3}, {HARVMON_SMP_NUMONOFF, 1},     {HARVMON_SMP_NUM, 1000},
        {HARVMON_BYTE_RESULT, 50},     {HARVMON_CHK_CSVHISTGRAM, 0},  {HARVMON_CHK_CSVTRENDGRAPH, 0},
        {HARVMON_OUTPUTFILE_CHANGE_TIMING, 1}, {HARVMON_OUTPUTFILE_CHANGE_TIME, 2},
        {HARVMON_OUTPUTFILE_CHANGE_COUNT, 50000},
    };
    for (const auto& [option, value] : values)
        EXPECT_EQ(Value(option), value) << HarvMonKey(option);
    EXPECT_EQ(String(HARVMON_RESULT_SAVEPATH), "/data/C:\\result");
    EXPECT_EQ(String(HARVMON_OUTPUT_SAVEPATH), "/data/\xe5\x87\xba\xe5\x8a\x9b") << "the name as the file system holds it";
    // The script set no CSV folder, so its default below the current folder is what gets written.
    EXPECT_EQ(String(HARVMON_CSV_SAVEPATH), CurrentFolder() + "/csv");

    // And read back as written.
    CDlgOptSampling again(*app_);
    Run(again, [](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_SAMPLING_INTERVAL), "3");
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_UNIT_HOUR));
        EXPECT_EQ(Text(d, IDC_SAMPLING_LINES), "50000");
        EXPECT_EQ(Text(d, IDC_SAMPLING_OUTPUT_PATH), "/data/\xe5\x87\xba\xe5\x8a\x9b");
        EXPECT_TRUE(d.GetDlgItem(IDC_SAMPLING_INTERVAL)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_SAMPLING_UNIT_DAY)->isEnabled());
    });
}

TEST_F(SamplingDialog, ACountWithoutRestrictionsIsNeitherCheckedNorSaved)
{
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=42\r\n");
    ASSERT_TRUE(Ok([](CDialog& d) {
        // A real click both moves the mark and runs the dialog's reaction, so no separate
        // OnCommand is needed here.
        d.Item<QRadioButton>(IDC_SAMPLING_WITHOUT_LIMIT)->click();
        EXPECT_FALSE(d.GetDlgItem(IDC_SAMPLING_COUNT)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDC_SAMPLING_APPLY)->isEnabled());
        // 5000 is above the limit of 1000 and would be refused with restrictions on. OK passes,
        // and the stored count stays at 42 instead of becoming 5000 or 0.
        Set(d, IDC_SAMPLING_COUNT, "5000");
    }));
    EXPECT_EQ(Value(HARVMON_SMP_NUMONOFF), 0);
    EXPECT_EQ(Value(HARVMON_SMP_NUM), 42);
}

TEST_F(SamplingDialog, StoredValuesOutsideTheirRangeAreNotShown)
{
    // Each number misses its range: 2 is below the interval's 3, 50001 is above the 50000 lines,
    // and 7 is no known unit. The fields show 100, 1000 and minutes instead, while the interval's
    // on/off choice, which is valid, is still honoured.
    WriteHarvMonIni("harvmon_opt_sendinterval_onoff=1\r\nharvmon_opt_sendinterval_num=2\r\n"
                    "harvmon_opt_outputfile_chenge_count=50001\r\nharvmon_opt_outputfile_chenge_time=7\r\n");
    CDlgOptSampling dialog(*app_);
    Run(dialog, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_INTERVAL_ON));
        EXPECT_EQ(Text(d, IDC_SAMPLING_INTERVAL), "100");
        EXPECT_EQ(Text(d, IDC_SAMPLING_LINES), "1000");
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SAMPLING_UNIT_MINUTE));
    });
}

TEST_F(SamplingDialog, ReferenceChoosesAFolderStartingAtTheEditsText)
{
    // The host hands out the queued answers in order, so the result folder's button gets the
    // chosen path and the output folder's button gets nullopt, which stands for a cancelled
    // choice.
    host_.QueueFolder(std::string("/data/chosen"));
    host_.QueueFolder(std::nullopt);
    CDlgOptSampling dialog(*app_);
    Run(dialog, [](CDialog& d) {
        Set(d, IDC_SAMPLING_RESULT_PATH, "/data/start");
        d.OnCommand(IDC_SAMPLING_RESULT_REFERENCE);
        EXPECT_EQ(Text(d, IDC_SAMPLING_RESULT_PATH), "/data/chosen");
        d.OnCommand(IDC_SAMPLING_OUTPUT_REFERENCE);
        EXPECT_EQ(Text(d, IDC_SAMPLING_OUTPUT_PATH), CurrentFolder() + "/output") << "cancelled";
    });
    // The cancelled choice is recorded as well, so there are two requests, each starting at the
    // text its edit held when the button was pressed.
    ASSERT_EQ(host_.FolderRequests().size(), 2u);
    EXPECT_EQ(host_.FolderRequests()[0].title, QStringLiteral("Please Select Save Path Where Result Data."));
    EXPECT_EQ(host_.FolderRequests()[0].initialFolder, "/data/start");
    EXPECT_EQ(host_.FolderRequests()[1].title, QStringLiteral("Please Select Output Path Where Output Data."));
    EXPECT_EQ(host_.FolderRequests()[1].initialFolder, CurrentFolder() + "/output");
}

// A folder of a code page 932 name chosen with Reference shows as its characters and is kept as
// its bytes, with a subfolder typed after it; the same characters typed over a field are a new
// folder in UTF-8, though a field showed them from code page 932 bytes.
TEST_F(SamplingDialog, AChosenCodePage932FolderIsKeptAsItsBytesAndATypedOneAsUtf8)
{
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\n");
    const std::string chosen = "/data/\x8c\x8b\x89\xca"; // 結果 in code page 932
    host_.QueueFolder(chosen);
    EXPECT_TRUE(Ok([&](CDialog& d) {
        d.Item<QPushButton>(IDC_SAMPLING_RESULT_REFERENCE)->click();
        EXPECT_EQ(d.GetDlgItemText(IDC_SAMPLING_RESULT_PATH), QString::fromUtf8("/data/結果"));
        auto* field = d.Item<QLineEdit>(IDC_SAMPLING_RESULT_PATH);
        // The cursor goes to the end without selecting anything, so that insert adds to the text.
        // With a selection it would replace the chosen folder, and the bytes behind it would be
        // lost.
        field->end(false);
        field->insert(QStringLiteral("/sub"));
        // setText replaces the whole field, so nothing links it to a chosen folder. The same two
        // characters are therefore saved as six UTF-8 bytes, where the result folder keeps its
        // four.
        d.Item<QLineEdit>(IDC_SAMPLING_OUTPUT_PATH)->setText(QString::fromUtf8("/data/結果"));
    }));
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{});
    EXPECT_EQ(String(HARVMON_RESULT_SAVEPATH), chosen + "/sub");
    EXPECT_EQ(String(HARVMON_OUTPUT_SAVEPATH), "/data/\xe7\xb5\x90\xe6\x9e\x9c");
    // Shown again from harvmon.ini and left as it is: the same bytes.
    EXPECT_TRUE(Ok([](CDialog& d) {
        // The script changes nothing, so this OK saves a name that was only read and shown. The
        // bytes must survive that round trip too.
        EXPECT_EQ(d.GetDlgItemText(IDC_SAMPLING_RESULT_PATH), QString::fromUtf8("/data/結果/sub"));
    }));
    EXPECT_EQ(String(HARVMON_RESULT_SAVEPATH), chosen + "/sub");
}

TEST_F(OptionDialogs, AFileThatCannotBeWrittenIsToldTheDialogStaysAndTheOldFileIsKept)
{
    // One row is one button of one dialog. Its functions make the dialog, enter a valid change and
    // check the file after the save, so the same steps can run for both dialogs.
    struct Case {
        const char* what;
        const char* fileName;
        std::string oldText;
        // A function and not a finished dialog, because the dialog may only be built once the
        // row's old file is in place.
        std::function<std::unique_ptr<CDialog>(CGleanorApp&)> make;
        std::function<void(CDialog&)> enter;
        int button;
        // The id of the dialog's Apply button, whichever button the row presses. It must stay
        // enabled after the failure, since the change is still unsaved.
        int apply;
        QString caption;
        std::function<void()> expectSaved;
    };
    const auto connect = [](CGleanorApp& app) { return std::make_unique<CDlgOptConnect>(app); };
    const auto sampling = [](CGleanorApp& app) { return std::make_unique<CDlgOptSampling>(app); };
    const auto station = [](CDialog& d) { Set(d, IDC_CONNECT_STATION, "9"); };
    // The restrictions are turned on first, because the count is saved only with them on and the
    // old file does not set them.
    const auto count = [](CDialog& d) {
        d.CheckRadioButton(IDC_SAMPLING_WITH_LIMIT, IDC_SAMPLING_WITHOUT_LIMIT, IDC_SAMPLING_WITH_LIMIT);
        d.OnCommand(IDC_SAMPLING_WITH_LIMIT);
        Set(d, IDC_SAMPLING_COUNT, "500");
    };
    const auto stationSaved = [] {
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        EXPECT_EQ(ini.GetCommonValue(COMMON_TERM), 9);
    };
    const auto countSaved = [] {
        CHarvMonIni ini;
        ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        EXPECT_EQ(ini.GetValue(HARVMON_SMP_NUM), 500);
    };
    const std::string oldLink = "[Rda410sp]\r\nrda_opt_common_term=3\r\n";
    // The result is ticked here so that the sampling dialog passes its own checks and gets as far
    // as writing. Otherwise it would stop at the message about nothing selected.
    const std::string oldSampling = "[HarvMon]\r\nharvmon_opt_chk_result=1\r\nharvmon_opt_smp_num=7\r\n";
    const Case cases[] = {
        {"connect, OK", RDA410SP_INI_NAME, oldLink, connect, station, IDOK, IDC_CONNECT_APPLY,
         QStringLiteral("Communication setting"), stationSaved},
        {"connect, Apply", RDA410SP_INI_NAME, oldLink, connect, station, IDC_CONNECT_APPLY, IDC_CONNECT_APPLY,
         QStringLiteral("Communication setting"), stationSaved},
        {"sampling, OK", HARVMON_INI_NAME, oldSampling, sampling, count, IDOK, IDC_SAMPLING_APPLY,
         QStringLiteral("Sampling setting"), countSaved},
        {"sampling, Apply", HARVMON_INI_NAME, oldSampling, sampling, count, IDC_SAMPLING_APPLY, IDC_SAMPLING_APPLY,
         QStringLiteral("Sampling setting"), countSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = program_.Path() + c.fileName;
        // Writing the old text again for each row undoes what the row before it saved. Without it
        // the Apply rows would start with the new value already in the file.
        ASSERT_TRUE(WriteWholeFile(path, c.oldText));
        host_.ClearMessages();
        std::unique_ptr<CDialog> dialog = c.make(*app_);
        Run(*dialog, [&](CDialog& d) {
            c.enter(d);
            {
                // The program folder as a user without write access to it meets it (the
                // dialog writes on this thread).
                ReadOnlyFolder readOnly(program_.Path());
                // This confirms that the folder really refuses files before the button is pressed.
                // If it did not, the press would simply save, and the checks below would fail for
                // a misleading reason.
                ASSERT_TRUE(readOnly.RefusesNewFile());
                d.Item<QPushButton>(c.button)->click();
            }
            // The block has ended by now and the folder takes files again. Only the first press
            // fell within the read-only time, so the second one below can succeed.
            ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_SETTINGS_NOT_WRITTEN});
            EXPECT_EQ(host_.Messages()[0].caption, c.caption);
            EXPECT_EQ(host_.Messages()[0].owner, &d);
            // Then the folder that refused the file (the file itself could be written), and why.
            EXPECT_TRUE(host_.Messages()[0].text.endsWith(
                QString::fromStdString("\ncannot make a file in folder " + program_.Path() + ": Permission denied")))
                << host_.Messages()[0].text.toStdString();
            EXPECT_FALSE(d.IsEnded()) << "the dialog stays for another try";
            EXPECT_TRUE(d.GetDlgItem(c.apply)->isEnabled());
            EXPECT_EQ(File(c.fileName), c.oldText) << "the old file is left as it was";
            // Once the folder takes files again, the same press saves.
            d.Item<QPushButton>(c.button)->click();
            // The count is still 1, so the second press gave no message of its own. Neither a
            // station nor a sampling count asks for a restart.
            EXPECT_EQ(host_.MessageIds().size(), 1u);
            // OK has ended the dialog by this point, while Apply leaves it open, so only the Apply
            // rows need this.
            if (!d.IsEnded())
                d.EndDialog(IDCANCEL);
        });
        // Checked after the dialog has closed, so the value must come from the file and not from a
        // control.
        c.expectSaved();
    }
}

} // namespace
