// The station the user chooses is the station driven, and only where its results can be kept:
// with the SELECT method, a switch of station while sampling that cannot go on (the worker does
// not take its stop, address or start; setfile.ini's line of the station was refused; the
// station has no type file) ends the run the one way the Sampling End button ends it, and a
// start from the replay drives the station chosen there. The dialog runs without the link
// threads: what it asks of the worker is read from channel 1, and the worker's answers are
// posted as the worker posts them.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QTest>

#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/display_settings.h"
#include "link/rda410sp_ini.h"
#include "link/result_store.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/system_time.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "ui/string_table.h"

namespace {

using Sent = SentMessage;

// The code the test fills the worker's channel with.
constexpr int32_t kFiller = 9999;

class StationSwitchEndTest : public GleanorTest {
protected:
    StationSwitchEndTest()
    {
        // Stations 1 and 3 set up with their types; station 25 with a type; station 4's folder
        // without any type file. Station 25's address line is not an address.
        const std::string folder = program_.Path() + "fileformat/";
        WriteDisplaySettingsFolder(folder);
        EXPECT_TRUE(CreateFolders(folder + "sta004"));
        EXPECT_TRUE(CreateFolders(folder + "sta025"));
        EXPECT_TRUE(WriteWholeFile(folder + "sta025/0001.inf",
                                   ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n1,1,Pos,-1,X,8,9:2\r\n"));
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini",
                                   "1,127.0.1.1\r\n3,127.0.1.3\r\n4,127.0.1.4\r\n25,127.0.1.x\r\n"));
        WriteLinkSettings(SELECT_METHOD_SELECT);
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + Results() + "\r\n");
        EXPECT_TRUE(app_->BindNewestLibrary());
    }

    std::string Results() const { return program_.Path() + "result"; }

    std::unique_ptr<CGleanorDlg> OpenDialog()
    {
        auto dialog = std::make_unique<CGleanorDlg>(*app_);
        EXPECT_TRUE(dialog->InitDialog());
        return dialog;
    }

    // Sampling started in graph priority on the station shown, and its start confirmed as the
    // worker confirms it.
    void StartSampling(CGleanorDlg& dialog, int station)
    {
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_NE(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        ASSERT_EQ(app_->Queue().PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, station), 0);
        WaitTaken(*app_);
        ASSERT_EQ(WaitAnimation(), nullptr);
    }


    // The worker's channel full but for `room` requests.
    void LeaveRoom(int room)
    {
        CMsgQueue& queue = app_->Queue();
        while (queue.CountMessages(QUEUE_WORKER) < CMsgQueue::kMaxMessages)
            ASSERT_EQ(queue.Post(QUEUE_SERVER, QUEUE_WORKER, kFiller), 0);
        QueueMessage taken;
        for (int i = 0; i < room; ++i)
            ASSERT_EQ(queue.Receive(QUEUE_WORKER, taken), 0);
    }

    // What the dialog asked of the worker, without the test's fillers.
    std::vector<Sent> SentToWorker()
    {
        std::vector<Sent> sent = TakeWorkerMessages(app_->Queue());
        std::erase_if(sent, [](const Sent& message) { return message.code == kFiller; });
        return sent;
    }

    // The lines of the day history files of the result folder.
    std::vector<std::string> DayHistoryLines() const
    {
        std::vector<std::string> lines;
        for (const FolderEntry& entry : FindFiles(Results() + "/*.dsh")) {
            std::string text;
            EXPECT_TRUE(ReadWholeFile(Results() + "/" + entry.name, text));
            for (size_t begin = 0; begin < text.size();) {
                const size_t end = text.find('\n', begin);
                lines.push_back(text.substr(begin, end - begin));
                begin = end == std::string::npos ? text.size() : end + 1;
            }
        }
        return lines;
    }

    void WaitForReplay(CGleanorDlg& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading(); }, kWaitMs));
    }
};

TEST_F(StationSwitchEndTest, ASetfileLineThatIsNoAddressIsToldAtStartUpAndItsStationIsNeverDriven)
{
    const auto dialog = OpenDialog();
    // The user sees the line refused, by its number and text, where the start-up shows it.
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETFILE_LINES_REFUSED});
    EXPECT_EQ(host_.Messages()[0].list, "Line 4: 25,127.0.1.x");
    EXPECT_EQ(app_->StationAddresses().count("25"), 0u);

    // A start on that station drives nothing: it is not taken for one without a line.
    host_.ClearMessages();
    TakeWorkerMessages(app_->Queue());
    Choose(*dialog, IDC_STATION, "025");
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_GRAPH));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_ADDRESS_REFUSED});
    EXPECT_TRUE(SentToWorker().empty());
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    dialog->OnDestroy();
}

TEST_F(StationSwitchEndTest, ASetfileThatCannotBeReadIsToldAtStartUpAndNoStationIsDrivenAtTheDefault)
{
    // setfile.ini is there but no file to read: a named pipe takes its place.
    const std::string setfile = program_.Path() + "setfile.ini";
    ASSERT_TRUE(std::filesystem::remove(setfile));
    ASSERT_EQ(::mkfifo(setfile.c_str(), 0600), 0);
    const auto dialog = OpenDialog();
    // Told once, naming the file with the cause of the failed read.
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETFILE_UNREAD});
    EXPECT_NE(host_.Messages()[0].text.indexOf(QString::fromStdString(setfile)), -1)
        << host_.Messages()[0].text.toStdString();
    EXPECT_TRUE(app_->StationAddresses().empty());

    // Neither a start nor an output-data start drives station 1 at 192.168.1.20.
    const std::pair<const char*, int> starts[] = {{"sampling start", ID_MODE_GRAPH},
                                                  {"output-data start", ID_MODE_OUTPUT}};
    for (const auto& [what, mode] : starts) {
        SCOPED_TRACE(what);
        host_.ClearMessages();
        TakeWorkerMessages(app_->Queue());
        Choose(*dialog, IDC_STATION, "001");
        ASSERT_NO_FATAL_FAILURE(WaitForReplay(*dialog));
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, mode));
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_ADDRESS_REFUSED});
        EXPECT_TRUE(SentToWorker().empty());
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    }
    dialog->OnDestroy();
}

TEST_F(StationSwitchEndTest, ASwitchThatCannotGoOnEndsTheRunAsSamplingEndDoesAndDrivesNothingElse)
{
    struct Case {
        const char* what;
        const char* station; // chosen in the station box
        int room;            // requests the worker's channel takes after the choice
        uint32_t told;
        std::vector<Sent> sent;
    };
    const Case cases[] = {
        {"the stop of the station sampled is lost", "003", 0, IDS_WORKER_POST_FAILED, {}},
        {"the address is refused", "003", 1, IDS_WORKER_POST_FAILED, {{WC_SEND_STOP, "1"}}},
        {"the start is refused", "003", 2, IDS_WORKER_POST_FAILED,
         {{WC_SEND_STOP, "1"}, {WC_SET_STATION_IP, "127 0 1 3 3"}}},
        {"setfile.ini's line of the station was refused", "025", CMsgQueue::kMaxMessages,
         IDS_STATION_ADDRESS_REFUSED, {{WC_SEND_STOP, "1"}}},
        {"the station has no type file", "004", CMsgQueue::kMaxMessages, IDS_SWITCH_SETUP_NEEDED,
         {{WC_SEND_STOP, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run from station 1, the station shown last.
        std::filesystem::remove_all(Results());
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "fileformat/" + kTermSettingName, "001\r\n"));
        const auto dialog = OpenDialog();
        ASSERT_EQ(dialog->ShownStation(), 1);
        ASSERT_NO_FATAL_FAILURE(StartSampling(*dialog, 1));
        TakeWorkerMessages(app_->Queue());
        ASSERT_NO_FATAL_FAILURE(AddUnwrittenResult(*app_, 1, 2));
        ASSERT_NO_FATAL_FAILURE(LeaveRoom(c.room));
        host_.ClearMessages();

        Choose(*dialog, IDC_STATION, c.station);
        ASSERT_NO_FATAL_FAILURE(WaitForReplay(*dialog));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.told});
        EXPECT_EQ(SentToWorker(), c.sent);
        // Ended as Sampling End ends it: stopped, the result it took written and its day
        // history line, the run replayed from its own settings copy, a new start offered.
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        EXPECT_EQ(dialog->View().SettingsFolderInForce().rfind(Results(), 0), 0u)
            << dialog->View().SettingsFolderInForce();
        // The copy names the station the run took results from, not the one refused, and the
        // replay opens on it.
        EXPECT_EQ(ReadTermSetting(dialog->View().SettingsFolderInForce()), 1);
        EXPECT_EQ(dialog->ShownStation(), 1);
        EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 2), 1);
        EXPECT_EQ(DayHistoryLines().size(), 1u);
        EXPECT_TRUE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
        EXPECT_FALSE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_END)->isEnabled());
        EXPECT_TRUE(dialog->GetDlgItem(IDC_STATION)->isEnabled());
        EXPECT_EQ(WaitAnimation(), nullptr);
        dialog->OnDestroy();
    }
}

TEST_F(StationSwitchEndTest, TheSwitchToAStationWithoutSettingsSaysTheRunEndedNotThatItWasNotStarted)
{
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        const CStringTable strings(GleanorStrings(), japanese ? LanguageId::Japanese : LanguageId::English);
        const QString text = strings.Text(IDS_SWITCH_SETUP_NEEDED);
        EXPECT_NE(text, strings.Text(IDS_SETUP_NEEDED));
        EXPECT_TRUE(text.contains(japanese ? QStringLiteral("終了しました") : QStringLiteral("was ended"))) << text.toStdString();
        EXPECT_FALSE(text.contains(japanese ? QStringLiteral("開始しませんでした") : QStringLiteral("not started")))
            << text.toStdString();
    }
}

// A search start collects from the search on: a start that fails once the run has taken a
// result ends the run as the Sampling End button ends it.
TEST_F(StationSwitchEndTest, ASearchStartThatFailsAfterAResultWasTakenEndsTheRunAsSamplingEndDoes)
{
    WriteLinkSettings(SELECT_METHOD_SEARCH);
    struct Case {
        const char* what;
        int32_t notice; // the worker's answer to the search
        std::vector<uint32_t> told;
    };
    const Case cases[] = {
        {"a station answered twice", WN_SEARCH_DUPLICATE, {IDS_DUPLICATE_STATION}},
        // The stations the run was to start are listed in the start-error notice instead.
        {"no station answered", WN_SEARCH_DONE_OPTION, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Results());
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "fileformat/" + kTermSettingName, "001\r\n"));
        const auto dialog = OpenDialog();
        TakeWorkerMessages(app_->Queue());
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_NE(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        const std::vector<Sent> sent = SentToWorker();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].code, WC_SEARCH);
        ASSERT_NO_FATAL_FAILURE(AddUnwrittenResult(*app_, 1, 2));
        host_.ClearMessages();

        ASSERT_EQ(app_->Queue().PostInt(QUEUE_WORKER, QUEUE_GUI, c.notice, 0), 0);
        WaitTaken(*app_);
        ASSERT_NO_FATAL_FAILURE(WaitForReplay(*dialog));
        EXPECT_EQ(host_.MessageIds(), c.told);
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        EXPECT_EQ(dialog->View().SettingsFolderInForce().rfind(Results(), 0), 0u)
            << dialog->View().SettingsFolderInForce();
        EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 2), 1);
        EXPECT_EQ(DayHistoryLines().size(), 1u);
        EXPECT_TRUE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
        EXPECT_FALSE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_END)->isEnabled());
        EXPECT_EQ(WaitAnimation(), nullptr);
        dialog->OnDestroy();
    }
}

TEST_F(StationSwitchEndTest, AStartFromTheReplayDrivesTheStationChosenThere)
{
    const auto dialog = OpenDialog();
    // A run on station 1, ended: the replay shows it from its own settings copy.
    ASSERT_NO_FATAL_FAILURE(StartSampling(*dialog, 1));
    ASSERT_NO_FATAL_FAILURE(AddUnwrittenResult(*app_, 1, 2));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_END));
    ASSERT_NO_FATAL_FAILURE(WaitForReplay(*dialog));
    ASSERT_EQ(app_->displayMode, COLLECT_REPLAY);
    ASSERT_EQ(dialog->View().SettingsFolderInForce().rfind(Results(), 0), 0u);
    TakeWorkerMessages(app_->Queue());

    // Station 3 chosen in the replay, then Sampling start.
    Choose(*dialog, IDC_STATION, "003");
    ASSERT_NO_FATAL_FAILURE(WaitForReplay(*dialog));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_GRAPH));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    EXPECT_EQ(SentToWorker(), (std::vector<Sent>{
                                  {WC_SET_STATION_IP, "127 0 1 3 3"},
                                  {WC_SEND_START, "3 0 100 5"},
                              }));
    EXPECT_EQ(dialog->Item<QComboBox>(IDC_STATION)->currentText(), "003");
    EXPECT_EQ(dialog->ShownStation(), 3);
    ASSERT_EQ(app_->Queue().PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 3), 0);
    WaitTaken(*app_);
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_END));
    ASSERT_NO_FATAL_FAILURE(WaitForReplay(*dialog));
    EXPECT_EQ(SentToWorker(), (std::vector<Sent>{{WC_SEND_STOP, "3"}}));
    dialog->OnDestroy();
}

} // namespace
