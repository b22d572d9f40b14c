// The result writer as the main dialog runs it on TIMER_STORE_DRAIN: records put into the
// collection stores in code, the counters shown, a low disk (through the free-space seam) and
// a failed write each giving their notice once with the results they emptied and the whole
// path at fault, the sampling ended, the timer left off; what was left out told once of each
// kind and key; and the day history line at the run's end.
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/harvmon_ini.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/file_size_limit.h"
#include "ui/failure_cause.h"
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

    // Records of station 1, type 5 (or another key) in the store the next pass drains.
    static void Queue(CGleanorApp& app, int count, int station = 1, int type = 5,
                      const SystemTime& arrival = LocalSystemTime())
    {
        LinkContext& link = app.Link();
        for (int i = 0; i < count; ++i) {
            const std::string data = "result " + std::to_string(i);
            ImageList images;
            ResultRecord record;
            record.data = data.data();
            record.dataLength = static_cast<uint32_t>(data.size());
            record.images = &images;
            record.arrivalTime = arrival;
            ASSERT_EQ(link.StoreToDrain(link.storeSelector.load()).AddRecord(station, type, record),
                      RESULT_STORE_OK);
        }
    }

    // The run as the sampling start begins it, without sensors.
    static void Begin(CGleanorDlg& dialog, CGleanorApp& app)
    {
        dialog.LoadSamplingSettings();
        dialog.WriterTimer().BuildKeyList();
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

// An empty read-only file system mounted on a folder for as long as it lives; none where this
// process may not mount.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::string& folder) : folder_(folder)
    {
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~ReadOnlyMount()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

TEST_F(WriterTimerTest, TheSaveNoticeGivesTheCauseOfTheStepThatFailedAndCountsEveryResultDiscarded)
{
    struct Case {
        const char* what;
        LanguageId language;
        bool readOnly; // else a file lies in place of the result folder
        const char* count2;
        const char* count5;
        const char* step;  // "%s" the day folder
        const char* cause; // of the folder's creation
    };
    const Case cases[] = {
        {"a read-only result folder", LanguageId::English, true, "2 results not yet saved were discarded.",
         "5 results not yet saved were discarded.", "cannot create folder %s: ", "Read-only file system"},
        {"a read-only result folder, in Japanese", LanguageId::Japanese, true, "保存前の結果 2 件を破棄しました。",
         "保存前の結果 5 件を破棄しました。", "フォルダ %s を作成できません: ", "読み取り専用のファイルシステムです"},
        {"a file in place of the result folder", LanguageId::English, false, "2 results not yet saved were discarded.",
         "5 results not yet saved were discarded.", "cannot create folder %s: ", "Not a directory"},
        {"a file in place of the result folder, in Japanese", LanguageId::Japanese, false,
         "保存前の結果 2 件を破棄しました。", "保存前の結果 5 件を破棄しました。", "フォルダ %s を作成できません: ",
         "フォルダではありません"},
    };
    const std::string folder = results_.Path() + "result";
    // The records' day, whose folder the writer makes first.
    SystemTime arrival = LocalSystemTime();
    arrival.year = 2026;
    arrival.month = 12;
    arrival.day = 13;
    const std::string day = folder + "/20261213";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::unique_ptr<ReadOnlyMount> mount;
        if (c.readOnly) {
            ASSERT_TRUE(CreateFolders(folder + "/"));
            mount = std::make_unique<ReadOnlyMount>(folder);
            if (!mount->Mounted()) {
                std::printf("[ NOTE     ] %s: this process may not mount a file system (%s)\n", c.what,
                            std::strerror(errno));
                continue;
            }
        } else {
            ASSERT_TRUE(WriteWholeFile(folder, "not a folder"));
        }
        CGleanorApp app(host_, c.language);
        ASSERT_TRUE(RunProgram(app, [&](CGleanorDlg& dialog) {
            Begin(dialog, app);
            const auto shown = [&dialog] {
                QString text = dialog.SaveErr()->GetDlgItemText(IDC_LOST_RECORDS_TEXT);
                return text.remove(QChar(0x200B));
            };
            const QString failure = QString::fromUtf8(Format(c.step, day.c_str()).c_str()) + QString::fromUtf8(c.cause);
            Queue(app, 2, 1, 5, arrival);
            dialog.OnTimer(TIMER_STORE_DRAIN);
            ASSERT_NE(dialog.SaveErr(), nullptr);
            EXPECT_EQ(shown(), QString::fromUtf8(c.count2) + "\n" + failure);
            // The sensors push until the run's end stops them: what comes meanwhile is
            // discarded too, and counted by the same notice.
            Queue(app, 3, 1, 5, arrival);
            dialog.OnTimer(TIMER_STORE_DRAIN);
            EXPECT_EQ(shown(), QString::fromUtf8(c.count5) + "\n" + failure);
            EXPECT_TRUE(QTest::qWaitFor([&app] { return app.Link().samplingState.load() == SAMPLING_STOPPED; },
                                        kWaitMs));
            EXPECT_EQ(ListTree(results_.Path()).find(".dat"), std::string::npos);
            dialog.EndDialog(IDOK);
        }));
    }
}

// A cause that a result folder rarely meets (a file larger than the disk or the process may
// hold) is told in the interface's language too, never in the system's English.
TEST_F(WriterTimerTest, TheSaveNoticeTellsAnUncommonCauseInJapanese)
{
    CGleanorApp app(host_, LanguageId::Japanese);
    ASSERT_TRUE(RunProgram(app, [&](CGleanorDlg& dialog) {
        Begin(dialog, app);
        Queue(app, 2);
        {
            // The disk takes no byte more: the first record cannot be written.
            const ScopedFileSizeLimit full(1);
            dialog.OnTimer(TIMER_STORE_DRAIN);
        }
        ASSERT_NE(dialog.SaveErr(), nullptr);
        const QString text = dialog.SaveErr()->GetDlgItemText(IDC_LOST_RECORDS_TEXT).remove(QChar(0x200B));
        const QString folder = QString::fromUtf8((results_.Path() + "result/").c_str());
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("保存前の結果 2 件を破棄しました。\n") + folder))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(" に書き込めません: ファイルが大きすぎます"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("File too large"))) << text.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&app] { return app.Link().samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(WriterTimerTest, TheWholePathOfAFailedWriteIsReadableAndOneResultIsOne)
{
    // A result folder deep enough that its path is wider than the notice.
    std::string deep = results_.Path();
    for (int level = 0; level < 6; ++level)
        deep += "a_folder_with_a_long_name_" + std::to_string(level) + "/";
    WriteHarvMonIni(std::string(HarvMonKey(HARVMON_RESULT_SAVEPATH)) + "=" + deep + "result\r\n" +
                    HarvMonKey(HARVMON_CHK_RESULT) + "=1\r\n");
    ASSERT_TRUE(RunProgram([this, &deep](CGleanorDlg& dialog) {
        Begin(dialog, *app_);
        // The result folder is a file: the day folder cannot be made.
        ASSERT_TRUE(CreateFolders(deep));
        ASSERT_TRUE(WriteWholeFile(deep + "result", "not a folder"));
        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        CSaveErrDlg* notice = dialog.SaveErr();
        ASSERT_NE(notice, nullptr);
        auto* label = notice->Item<QLabel>(IDC_LOST_RECORDS_TEXT);
        ASSERT_NE(label, nullptr);
        QString shown = label->text();
        shown.remove(QChar(0x200B));
        EXPECT_TRUE(shown.startsWith("1 result not yet saved was discarded.\n")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromStdString(deep + "result/"))) << shown.toStdString();
        // Every line of it lies inside the label, and the label inside the window, above OK.
        EXPECT_GT(QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(deep)), label->width());
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        EXPECT_LE(label->geometry().bottom(), notice->GetDlgItem(IDOK)->geometry().top());
        EXPECT_LE(notice->GetDlgItem(IDOK)->geometry().bottom(), notice->height());
        EXPECT_TRUE(QTest::qWaitFor([this] { return app_->Link().samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(WriterTimerTest, WhatIsLeftOutIsShownOnceOfEachKeyAndCountedWhileShown)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Station 1 is shown from the start; its one type has no items.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});
        host_.ClearMessages();
        Begin(dialog, *app_);
        const auto shown = [&dialog] {
            return dialog.LeftOut() ? dialog.LeftOut()->GetDlgItemText(IDC_LEFT_OUT_TEXT) : QString();
        };
        // Station 2 has no settings: its results cannot be written, and the user learns so.
        Queue(*app_, 1, 2, 7);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        ASSERT_NE(dialog.LeftOut(), nullptr);
        EXPECT_TRUE(dialog.LeftOut()->isVisible());
        EXPECT_TRUE(shown().contains("(run Setup): 1\n    Station 002, type 0007")) << shown().toStdString();
        EXPECT_TRUE(DrainArmed(dialog));

        // More of them while it is up: the same notice counts them.
        CLeftOutDlg* notice = dialog.LeftOut();
        Queue(*app_, 2, 2, 7);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        EXPECT_EQ(dialog.LeftOut(), notice);
        EXPECT_TRUE(shown().contains("(run Setup): 3\n")) << shown().toStdString();

        // OK removes it; more of the same, between results written whole, bring no new one.
        QTest::mouseClick(qobject_cast<QAbstractButton*>(notice->GetDlgItem(IDOK)), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.LeftOut() == nullptr; }, kWaitMs));
        Queue(*app_, 1, 2, 7);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        EXPECT_EQ(dialog.LeftOut(), nullptr);

        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        Queue(*app_, 1, 2, 7);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        EXPECT_EQ(dialog.LeftOut(), nullptr);

        // Another station without settings is told, with all that was left out.
        Queue(*app_, 1, 3, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        ASSERT_NE(dialog.LeftOut(), nullptr);
        EXPECT_TRUE(shown().contains("(run Setup): 6\n    Station 002, type 0007\n    Station 003, type 0001"))
            << shown().toStdString();
        EXPECT_TRUE(host_.MessageIds().empty());
        app_->Link().samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(WriterTimerTest, TheRunsEndWritesTheDayHistoryAndALineThatCannotBeWrittenIsToldAndStopsNobody)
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

        // The same day's file has become a folder: the line cannot be written. The results are
        // on disk all the same, but Data Read will not list the run: the user is told, with the
        // file and its cause, and nothing else is stopped.
        ASSERT_TRUE(RemoveFile(path));
        ASSERT_TRUE(CreateFolders(path + "/"));
        Begin(dialog, *app_);
        Queue(*app_, 1);
        dialog.OnTimer(TIMER_STORE_DRAIN);
        app_->Link().samplingState = SAMPLING_STOPPED;
        host_.ClearMessages();
        dialog.WriterTimer().EndRun();
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DAY_HISTORY_NOT_WRITTEN});
        const QString told = host_.Messages()[0].text;
        // The folder stands at the path: the file was there, and could not be opened.
        EXPECT_TRUE(told.contains(FileFailureText(app_->Strings(), IDS_WRITE_STEP_OPEN, path, EISDIR)))
            << told.toStdString();
        EXPECT_EQ(dialog.WriterTimer().Writer().Counts().written, 2);
        dialog.EndDialog(IDOK);
    }));
}

// A SELECT run moved from one station to another: the counters shown start again with the new
// station, the notice of what was left out goes on counting from the sampling start, as it says.
// The dialog runs without the link threads; the worker's answers are posted as it posts them.
TEST_F(WriterTimerTest, WhatWasLeftOutIsCountedFromTheSamplingStartAcrossASelectStationSwitch)
{
    WriteLinkSettings(SELECT_METHOD_SELECT);
    ASSERT_TRUE(CreateFolders(program_.Path() + "fileformat/sta002/"));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "fileformat/sta002/0005.inf", "column definitions"));
    auto dialog = std::make_unique<CGleanorDlg>(*app_);
    ASSERT_TRUE(dialog->InitDialog());
    ASSERT_EQ(dialog->ShownStation(), 1);
    CMsgQueue& queue = app_->Queue();
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    ASSERT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS);
    ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 1), 0);
    WaitTaken(*app_);
    const auto shown = [&dialog] {
        return dialog->LeftOut() ? dialog->LeftOut()->GetDlgItemText(IDC_LEFT_OUT_TEXT) : QString();
    };

    // Station 1 sends two results of a type it has no settings of, and one of its own (the one
    // the counter shows as taken).
    Queue(*app_, 2, 1, 9);
    Queue(*app_, 1, 1, 5);
    dialog->OnTimer(TIMER_STORE_DRAIN);
    EXPECT_TRUE(shown().contains("(run Setup): 2\n")) << shown().toStdString();
    EXPECT_EQ(dialog->GetDlgItemText(IDC_PROCESS_COUNT), "1");

    // Station 2 chosen: the collection moves to it, its last step answered.
    ASSERT_NO_FATAL_FAILURE(Choose(*dialog, IDC_STATION, "002"));
    ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 2), 0);
    WaitTaken(*app_);
    ASSERT_EQ(dialog->Stations()[0].station, 2);
    Queue(*app_, 1, 2, 9);
    Queue(*app_, 2, 2, 5);
    dialog->OnTimer(TIMER_STORE_DRAIN);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_PROCESS_COUNT), "2");
    EXPECT_TRUE(shown().contains("(run Setup): 3\n    Station 001, type 0009\n    Station 002, type 0009"))
        << shown().toStdString();

    app_->Link().samplingState = SAMPLING_STOPPED;
    TakeWorkerMessages(queue);
    dialog->OnDestroy();
}

// Station 1's result that reaches the count limit is stored just as the user picks station 2 in
// a SELECT run: its notice, waiting in the queue, is taken by the switch's stop and belongs to
// station 1's run, which the switch ended. Station 2's run goes on, no limit told; station 2's
// own last result within the limit ends it.
TEST_F(WriterTimerTest, ALimitNoticeOfTheStationLeftAtASelectSwitchLeavesTheNewStationsRunGoingOn)
{
    WriteLinkSettings(SELECT_METHOD_SELECT);
    WriteHarvMonIni(std::string(HarvMonKey(HARVMON_RESULT_SAVEPATH)) + "=" + results_.Path() + "result\r\n" +
                    HarvMonKey(HARVMON_CHK_RESULT) + "=1\r\n" + HarvMonKey(HARVMON_SMP_NUMONOFF) + "=1\r\n" +
                    HarvMonKey(HARVMON_SMP_NUM) + "=5\r\n");
    ASSERT_TRUE(CreateFolders(program_.Path() + "fileformat/sta002/"));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "fileformat/sta002/0005.inf", "column definitions"));
    auto dialog = std::make_unique<CGleanorDlg>(*app_);
    ASSERT_TRUE(dialog->InitDialog());
    CMsgQueue& queue = app_->Queue();
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    ASSERT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS);
    ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 1), 0);
    WaitTaken(*app_);
    TakeWorkerMessages(queue);
    host_.ClearMessages();

    // The result server has stored station 1's fifth result as the user picks station 2.
    app_->Link().receivedResultCount = 5;
    ASSERT_EQ(queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 5, 0, 0, ""), 0);
    ASSERT_NO_FATAL_FAILURE(Choose(*dialog, IDC_STATION, "002"));
    WaitTaken(*app_);
    QTest::qWait(50);
    EXPECT_EQ(dialog->HeldNotices(), 0u);
    // Only that station 2's type has no items to show, none of a limit.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS);
    host_.ClearMessages();
    std::vector<int> codes;
    for (const SentMessage& sent : TakeWorkerMessages(queue))
        codes.push_back(sent.code);
    EXPECT_EQ(codes, (std::vector<int>{WC_SEND_STOP, WC_SET_STATION_IP, WC_SEND_START}));

    // Station 2's start answered; its fifth result reaches the limit.
    ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 2), 0);
    WaitTaken(*app_);
    app_->Link().receivedResultCount = 5;
    ASSERT_EQ(queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 2, 5, 0, 0, ""), 0);
    WaitTaken(*app_);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COUNT_LIMIT_REACHED});

    app_->Link().samplingState = SAMPLING_STOPPED;
    TakeWorkerMessages(queue);
    dialog->OnDestroy();
}

} // namespace
