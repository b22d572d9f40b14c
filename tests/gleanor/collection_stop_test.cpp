// Every stop gleanor asks of the client worker while collecting reaches the sensor, also when
// the queue it shares with the link threads' notices is full at that moment: the SELECT
// method's station change stops the station it leaves, and the output-data mode's end stops
// the reception.
#include <QTest>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"

namespace {

class StopsWithTheQueueFull : public GleanorTest {
protected:
    StopsWithTheQueueFull()
    {
        // The sensors' one type, module 1's Area in what they push.
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "0001.typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n1,1,Blob,-1,Area,4,10:0\r\n"));
        // Results only, one every 20 ms from each sensor started.
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=0\r\nharvmon_opt_sendinterval_onoff=1\r\n"
                        "harvmon_opt_sendinterval_num=20\r\nharvmon_opt_result_savepath=" +
                        result_.Path() + "tree\r\nharvmon_opt_output_savepath=" + result_.Path() + "output\r\n");
        // Three stations at loopback addresses of their own, reached with the SELECT method.
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini", "1,127.0.1.1\r\n2,127.0.1.2\r\n3,127.0.1.3\r\n"));
    }

    // The three stations, pushing to the program's result server once started.
    void StartSensors(const std::vector<std::string>& extra)
    {
        std::vector<std::string> arguments{"--stations",    "01-03",           "--result-port",
                                           std::to_string(ResultPort(*app_)), "--data-dir", data_.Path(),
                                           "--images",      "0",               "--data-size", "64"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ASSERT_TRUE(sim_.Start(arguments));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                          "rda_opt_select_method_ip=2\r\n",
                                          sim_.ToolPort())));
    }

    // Every slot of the queue taken by notices for the dialog that change nothing, while the
    // dialog handles none of them (the test runs on its thread).
    void FillQueue()
    {
        CMsgQueue& queue = app_->Queue();
        const auto queued = [&queue] {
            return queue.CountMessages(QUEUE_GUI) + queue.CountMessages(QUEUE_WORKER) +
                   queue.CountMessages(QUEUE_SERVER);
        };
        while (queued() < CMsgQueue::kMaxMessages)
            if (queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_FRAME_RECEIVED) != 0)
                break;
        ASSERT_EQ(queued(), CMsgQueue::kMaxMessages);
    }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(StopsWithTheQueueFull, ASelectStationChangeStopsTheStationItLeaves)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartSensors({}));
        dialog.LoadSamplingSettings();
        ASSERT_NO_FATAL_FAILURE(SetUpStations(dialog));
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        LinkContext& link = app_->Link();
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() >= 5; }, kWaitMs));

        ASSERT_NO_FATAL_FAILURE(FillQueue());
        Choose(dialog, IDC_STATION, QStringLiteral("002"));
        // Station 1 prints its end line once its push has been stopped.
        EXPECT_FALSE(PumpedLineStartingWith(sim_, "push 01 ").empty());
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_END});
        EXPECT_EQ(dialog.Stations().size(), 1u);
        EXPECT_EQ(dialog.Stations()[0].station, 2);
        EXPECT_NE(link.samplingState.load(), SAMPLING_STOPPED);
        // Station 2 collects in its place.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.GetDlgItem(IDC_STATION)->isEnabled(); }, kWaitMs));
        const int before = link.receivedResultCount.load();
        EXPECT_TRUE(QTest::qWaitFor([&] { return link.receivedResultCount.load() >= before + 5; }, kWaitMs));

        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        EXPECT_FALSE(PumpedLineStartingWith(sim_, "push 02 ").empty());
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_END});
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(StopsWithTheQueueFull, TheOutputDataModesEndStopsTheReception)
{
    for (const char* station : {"sta001", "sta002", "sta003"})
        ASSERT_TRUE(CreateFolders(program_.Path() + "fileformat/" + station));
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // The sensor's online text every 20 ms on the reception's connection.
        ASSERT_NO_FATAL_FAILURE(StartSensors({"--journal", "-", "--online-idle-ms", "20", "--online-period-ms", "20"}));
        ASSERT_EQ(dialog.ShownStation(), 1);
        // Its station has no type read yet.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_OUTPUT));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        const std::string opened = PumpedLineStartingWith(sim_, "open ");
        ASSERT_EQ(LineWord(opened, 2), "01") << "station 1's connection: " << opened;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_OPERATION); }, kWaitMs));

        ASSERT_NO_FATAL_FAILURE(FillQueue());
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        // The worker closes the reception's connection once it has taken the stop.
        EXPECT_EQ(LineWord(PumpedLineStartingWith(sim_, "close "), 1), LineWord(opened, 1));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_SUSPENSION); },
            kWaitMs));
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_TRUE(host_.MessageIds().empty());
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
