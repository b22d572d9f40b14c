// The result writer as the main dialog runs it on TIMER_STORE_DRAIN: records put into the
// collection stores in code, the counters shown, a low disk (through the free-space seam) and
// a failed write each giving their notice once with the results they emptied, the sampling
// ended, the timer left off; and the day history line at the run's end.
#include <algorithm>

#include <QTest>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/harvmon_ini.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "ui/window_timers.h"

namespace {

class WriterTimerTest : public GleanorTest {
protected:
    WriterTimerTest()
    {
        WriteLinkSettings();
        EXPECT_TRUE(CreateFolders(program_.Path() + "fileformat/sta001/"));
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "fileformat/sta001/0005.inf", "column definitions"));
        EXPECT_TRUE(CreateFolders(results_.Path() + "result/"));
        WriteHarvMonIni(std::string(HarvMonKey(HARVMON_RESULT_SAVEPATH)) + "=" + results_.Path() + "result\r\n" +
                        HarvMonKey(HARVMON_CHK_RESULT) + "=1\r\n");
    }

    // Records of station 1, type 5 in the store the next pass drains.
    static void Queue(CGleanorApp& app, int count)
    {
        LinkContext& link = app.Link();
        for (int i = 0; i < count; ++i) {
            const std::string data = "result " + std::to_string(i);
            ImageList images;
            ResultRecord record;
            record.data = data.data();
            record.dataLength = static_cast<uint32_t>(data.size());
            record.images = &images;
            record.arrivalTime = LocalSystemTime();
            ASSERT_EQ(link.StoreToDrain(link.storeSelector.load()).AddRecord(1, 5, record), RESULT_STORE_OK);
        }
    }

    // The run as the sampling start begins it, without sensors.
    static void Begin(CGleanorDlg& dialog, CGleanorApp& app)
    {
        dialog.LoadSamplingSettings();
        dialog.WriterTimer().StartRun();
        app.Link().samplingState = SAMPLING_RESULTS;
    }

    static bool DrainArmed(CGleanorDlg& dialog)
    {
        const std::vector<int> ids = dialog.Timers().RunningIds();
        return std::find(ids.begin(), ids.end(), TIMER_STORE_DRAIN) != ids.end();
    }

    TempFolder results_;
};

TEST_F(WriterTimerTest, APassWritesTheRecordsAndShowsTheCounters)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        Begin(dialog, *app_);
        ASSERT_EQ(dialog.WriterTimer().Writer().WriterKeyList(), (std::vector<WriterKey>{{1, 5}}));
        app_->Link().receivedResultCount = 3;
        Queue(*app_, 3);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_RESULT_COUNT), "3");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PROCESS_COUNT), "3");
        EXPECT_TRUE(DrainArmed(dialog));
        EXPECT_FALSE(app_->Link().stores[0].HasRecords(-1, -1) || app_->Link().stores[1].HasRecords(-1, -1));
        EXPECT_NE(ListTree(results_.Path()).find(".dat"), std::string::npos);
        app_->Link().samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(WriterTimerTest, ALowDiskShowsItsNoticeOnceWithTheDiscardedResultsAndEndsTheRun)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        Begin(dialog, *app_);
        dialog.WriterTimer().Writer().SetFreeSpaceQuery([](const std::string&, DiskSpace& space) {
            space.total = 1000;
            space.available = 49;
            return true;
        });
        Queue(*app_, 3);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        CDiscSpaceErrDlg* notice = dialog.DiscSpaceErr();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetDlgItemText(IDC_LOST_RECORDS_TEXT), "3 results not yet saved were discarded.");
        EXPECT_FALSE(DrainArmed(dialog));
        // The posted sampling end runs.
        EXPECT_TRUE(QTest::qWaitFor([this] { return app_->Link().samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));
        EXPECT_TRUE(ListTree(results_.Path()).find(".dat") == std::string::npos);

        // A later pass with the notice up opens no second one.
        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        EXPECT_EQ(dialog.DiscSpaceErr(), notice);
        EXPECT_FALSE(DrainArmed(dialog));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(WriterTimerTest, AFailedWriteShowsTheSaveNoticeOnceAndArmsNoFurtherPass)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        Begin(dialog, *app_);
        // The result folder has become a file: no day folder can be made.
        ASSERT_EQ(::rmdir((results_.Path() + "result").c_str()), 0);
        ASSERT_TRUE(WriteWholeFile(results_.Path() + "result", "not a folder"));
        Queue(*app_, 2);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        CSaveErrDlg* notice = dialog.SaveErr();
        ASSERT_NE(notice, nullptr);
        const QString text = notice->GetDlgItemText(IDC_LOST_RECORDS_TEXT);
        EXPECT_TRUE(text.startsWith("2 results not yet saved were discarded.\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("cannot create folder")) << text.toStdString();
        EXPECT_FALSE(DrainArmed(dialog));
        EXPECT_TRUE(QTest::qWaitFor([this] { return app_->Link().samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));

        // While the notice is up a new run ends at its first pass, and no pass follows.
        Begin(dialog, *app_);
        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        EXPECT_EQ(dialog.SaveErr(), notice);
        EXPECT_FALSE(DrainArmed(dialog));
        EXPECT_FALSE(app_->Link().stores[0].HasRecords(-1, -1) || app_->Link().stores[1].HasRecords(-1, -1));
        EXPECT_TRUE(QTest::qWaitFor([this] { return app_->Link().samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(WriterTimerTest, TheRunsEndWritesTheDayHistoryOrSaysItCouldNot)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        Begin(dialog, *app_);
        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        app_->Link().samplingState = SAMPLING_STOPPED;
        const std::string path = dialog.WriterTimer().Writer().DayHistoryPath();
        dialog.WriterTimer().EndRun();
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
        EXPECT_EQ(text.size(), 41u) << text;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

        // The same day's file has become a folder: the line cannot be written and is reported.
        ASSERT_TRUE(RemoveFile(path));
        ASSERT_TRUE(CreateFolders(path + "/"));
        Begin(dialog, *app_);
        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        app_->Link().samplingState = SAMPLING_STOPPED;
        host_.ClearMessages();
        dialog.WriterTimer().EndRun();
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_DAY_HISTORY_FAILED}));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
