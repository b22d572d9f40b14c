// gleanor's sampling runs as the user starts and ends them, seen from what becomes of the
// results: a SELECT switch to a station whose type is not known yet goes on writing as the
// results come, a start without the stations' settings tells the user to run Setup, a SEARCH
// start that finds no sensor lists the stations that were not started, and the count limit
// ends its run once however many notices are waiting; settings copies the user never chose
// stop nobody when they cannot be written.
#include <filesystem>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/display_settings.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"

namespace {

using Sent = SentMessage;

constexpr const char* kColumnsHeading = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n";

std::vector<int> SentCodes(const std::vector<Sent>& sent)
{
    std::vector<int> codes;
    for (const Sent& message : sent)
        codes.push_back(message.code);
    return codes;
}

QStringList ListedStations(CDialog& notice)
{
    QStringList rows;
    const auto* list = notice.Item<QTreeWidget>(IDC_START_ERR_LIST);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

// The data files a station's results were written into, below the result folder.
std::vector<std::string> DataFilesOf(const std::string& resultFolder, int station)
{
    std::vector<std::string> found;
    for (const FolderEntry& day : FindFiles(resultFolder + "/*"))
        if (day.isFolder)
            for (const FolderEntry& hour : FindFiles(resultFolder + "/" + day.name + "/*"))
                if (hour.isFolder)
                    for (const FolderEntry& file :
                         FindFiles(Format("%s/%s/%s/%03d_*.dat", resultFolder.c_str(), day.name.c_str(),
                                          hour.name.c_str(), station)))
                        found.push_back(file.name);
    return found;
}

// Simulated sensors set up and sampled through the link threads.
class SamplingResultsTest : public GleanorTest {
protected:
    SamplingResultsTest()
    {
        // The sensors' types: type 1, whose results they push, with one item; type 2 without.
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        for (const char* type : {"0001", "0002"})
            EXPECT_TRUE(WriteWholeFile(data_.Path() + type + ".typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   std::string(kColumnsHeading) + "1,1,Blob,-1,Area,4,10:0\r\n"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0002.inf", kColumnsHeading));
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\n"
                        "harvmon_opt_sendinterval_onoff=1\r\nharvmon_opt_sendinterval_num=20\r\n"
                        "harvmon_opt_result_savepath=" + Results() + "\r\n");
    }

    std::string Results() const { return result_.Path() + "tree"; }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(SamplingResultsTest, ASelectSwitchToAStationWithoutALastTypeWritesItsResultsAsTheyCome)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Stations 1 and 2 found by the search, then chosen by their addresses (SELECT).
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 2, data_.Path(),
                                              {"--images", "1", "--image-size", "512", "--data-size", "16"}));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                          "rda_opt_select_method_ip=2\r\n",
                                          sim_.ToolPort())));
        app_->StationAddresses() = {{"1", "127.0.1.1"}, {"2", "127.0.1.2"}};
        EXPECT_EQ(dialog.ShownStation(), 1);
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !DataFilesOf(Results(), 1).empty(); }, kWaitMs));

        // Station 2 has never been shown: it has no type shown last, which the user is told
        // while it already collects. The user reads the message for a while.
        host_.ClearMessages();
        host_.OnMessage([](const MessageBoxRequest&) { QTest::qWait(300); });
        ASSERT_NO_FATAL_FAILURE(Choose(dialog, IDC_STATION, "002"));
        host_.OnMessage({});
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});

        // Its results are counted and written while the run goes on, not at its end.
        const int processed = dialog.WriterTimer().Writer().Counts().processedResults;
        EXPECT_TRUE(QTest::qWaitFor([this] { return !DataFilesOf(Results(), 2).empty(); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor(
            [&dialog, processed] { return dialog.WriterTimer().Writer().Counts().processedResults > processed + 3; },
            kWaitMs));
        EXPECT_NE(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_OPERATION));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PROCESS_COUNT),
                  QString::number(dialog.WriterTimer().Writer().Counts().processedResults));

        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(dialog.LeftOut(), nullptr);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingResultsTest, ASearchStartThatFindsNoSensorListsTheStationsNotStarted)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 2, data_.Path(), {}));
        // The sensors are gone: the search of the start finds none.
        ASSERT_EQ(sim_.Stop(), 0);
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.StartErr() != nullptr; }, kWaitMs));
        EXPECT_TRUE(dialog.StartErr()->isVisible());
        EXPECT_EQ(ListedStations(*dialog.StartErr()), (QStringList{"1", "2"}));
        EXPECT_TRUE(host_.MessageIds().empty());
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
        EXPECT_TRUE(dialog.Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
        EXPECT_FALSE(dialog.Menu()->Item(ID_OPERATION_SAMPLING_END)->isEnabled());

        // Its OK removes it.
        dialog.StartErr()->OnOK();
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.StartErr() == nullptr; }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingResultsTest, SettingsCopiesTheUserNeverChoseStopNobodyWhenTheyCannotBeWritten)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 1, data_.Path(), {}));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        const auto run = [this, &dialog] {
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
            ASSERT_NE(app_->Link().samplingState.load(), SAMPLING_STOPPED);
            ASSERT_TRUE(QTest::qWaitFor([this] { return !DataFilesOf(Results(), 1).empty(); }, kWaitMs));
        };
        const auto end = [this, &dialog] {
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
            ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
            ASSERT_EQ(app_->displayMode, COLLECT_REPLAY);
        };
        ASSERT_NO_FATAL_FAILURE(run());
        ASSERT_NO_FATAL_FAILURE(end());
        // The replay shows the run's own settings copy; then the user deletes the run.
        ASSERT_EQ(dialog.View().SettingsFolderInForce().rfind(Results(), 0), 0u)
            << dialog.View().SettingsFolderInForce();
        std::filesystem::remove_all(Results());
        host_.ClearMessages();

        // The next start saves the shown settings into the copy that is gone: nothing is said.
        ASSERT_NO_FATAL_FAILURE(run());
        EXPECT_TRUE(host_.MessageIds().empty());
        // The run's end writes the display settings into its own copy, which cannot take them.
        const std::vector<std::string>& copies = dialog.WriterTimer().Writer().SettingFolderList();
        ASSERT_FALSE(copies.empty());
        std::filesystem::remove(copies[0] + kTermSettingName);
        ASSERT_TRUE(CreateFolders(copies[0] + kTermSettingName));
        ASSERT_NO_FATAL_FAILURE(end());
        EXPECT_TRUE(host_.MessageIds().empty());
        EXPECT_FALSE(DataFilesOf(Results(), 1).empty());
        dialog.EndDialog(IDOK);
    }));
}

// The dialog without the link threads: what it asks of the worker is read from channel 1,
// and the worker's notices are posted as the worker posts them.
class SamplingStartTest : public GleanorTest {
protected:
    std::unique_ptr<CGleanorDlg> OpenDialog()
    {
        auto dialog = std::make_unique<CGleanorDlg>(*app_);
        EXPECT_TRUE(dialog->InitDialog());
        return dialog;
    }
};

TEST_F(SamplingStartTest, AStartWithoutTheStationsSettingsTellsTheUserToRunSetupAndStartsNothing)
{
    TempFolder results;
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + results.Path() + "tree\r\n");
    struct Case {
        const char* what;
        bool settings; // stations 1 and 3 set up
        int method;
        int manualStation;
    };
    const Case cases[] = {
        {"a fresh program folder, SEARCH", false, SELECT_METHOD_SEARCH, 0},
        {"a fresh program folder, MANUAL", false, SELECT_METHOD_MANUAL, 1},
        {"MANUAL on a station that was not set up", true, SELECT_METHOD_MANUAL, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(program_.Path() + "fileformat");
        if (c.settings)
            WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=%d\r\n"
                                          "rda_opt_common_term=%d\r\n",
                                          c.method, c.manualStation)));
        const auto dialog = OpenDialog();
        host_.ClearMessages();
        TakeWorkerMessages(app_->Queue());
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
        std::vector<uint32_t> told = host_.MessageIds();
        // Message 2045 may come first: the settings folder has no type to show.
        std::erase(told, IDS_TYPE_WITHOUT_ITEMS);
        EXPECT_EQ(told, std::vector<uint32_t>{IDS_SETUP_NEEDED});
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
        EXPECT_TRUE(TakeWorkerMessages(app_->Queue()).empty());
        EXPECT_TRUE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
        dialog->OnDestroy();
    }
}

TEST_F(SamplingStartTest, TheCountLimitEndsTheRunOnceWhateverNoticesAreWaiting)
{
    TempFolder results;
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               "[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=1\r\n"
                               "rda_opt_common_term=1\r\n"));
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=3\r\n"
                    "harvmon_opt_result_savepath=" + results.Path() + "tree\r\n");
    const auto dialog = OpenDialog();
    CMsgQueue& queue = app_->Queue();
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_GRAPH));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    ASSERT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS);
    EXPECT_EQ(SentCodes(TakeWorkerMessages(queue)), (std::vector<int>{WC_SET_STATION_IP, WC_SEND_START}));
    host_.ClearMessages();

    // The sensor pushed past the limit; the server's notices wait together in the queue.
    app_->Link().receivedResultCount = 6;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(queue.PostInt3(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 2, 0), 0);
    WaitTaken(*app_);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app_->Link().samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{{WC_SEND_STOP, "1"}}));
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COUNT_LIMIT_REACHED});
    EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);

    // A sampling end asked for once more finds the run ended.
    dialog->OnCommand(ID_OPERATION_SAMPLING_END);
    EXPECT_TRUE(TakeWorkerMessages(queue).empty());
    dialog->OnDestroy();
}

} // namespace
