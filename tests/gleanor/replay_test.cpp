// gleanor's replay in the main dialog: the run of simulated sensors just ended, and ranges
// the data-read dialog chose from trees built here, read page by page into the replay store
// and shown; the page buttons and texts, the trend window's scroll bar, damaged files, and
// a window that stays responsive while a page is read.
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/ng_picture_dlg.h"
#include "harvmon/app/notice_dlgs.h"
#include "harvmon/app/view_histgram.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/display_settings.h"
#include "harvmon/replay_time.h"
#include "harvmon/result_data_file.h"
#include "harvmon/result_statistics.h"
#include "link/rda410sp_ini.h"
#include "link/result_store.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/result_tree.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "ui/tab_control.h"

namespace {

// Result data of type 2 whose module 2 Area value (behind the block's two words) is n.
std::string NumberedData(int n)
{
    std::string data(24, '\0');
    const uint32_t value = static_cast<uint32_t>(n);
    std::memcpy(data.data() + 8, &value, sizeof(value));
    return data;
}

template <class Bytes>
int NumberOf(const Bytes& data)
{
    uint32_t value = 0;
    if (data.size() >= 12)
        std::memcpy(&value, data.data() + 8, sizeof(value));
    return static_cast<int>(value);
}

// The numbers of the records the statistics keep for the display.
std::vector<int> Kept(CGleanorApp& app)
{
    std::vector<int> numbers;
    for (const auto& record : app.Statistics().RecentRecords())
        numbers.push_back(NumberOf(record->data));
    return numbers;
}

std::vector<int> Range(int first, int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(first + i);
    return numbers;
}

struct PageTexts {
    QString first;
    QString last;
    bool previous;
    bool next;
    bool operator==(const PageTexts&) const = default;
};

PageTexts Texts(CGleanorDlg& dialog)
{
    return {dialog.GetDlgItemText(IDC_REPLAY_FIRST), dialog.GetDlgItemText(IDC_REPLAY_LAST),
            dialog.GetDlgItem(IDC_REPLAY_FORMER)->isEnabled(), dialog.GetDlgItem(IDC_REPLAY_NEXT)->isEnabled()};
}

void PrintTo(const PageTexts& texts, std::ostream* out)
{
    *out << texts.first.toStdString() << ".." << texts.last.toStdString() << " previous " << texts.previous
         << " next " << texts.next;
}

// The dialog's work queued to the GUI thread done.
// The page read done and shown: the window enabled again, the wait animation gone.
void WaitLoaded(CGleanorDlg& dialog)
{
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading(); }, 30000));
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(WaitAnimation(), nullptr);
}

// A result tree of one day and hour (2024-03-05 10:00) with the settings copy in force, and
// its day history holding the hour's range; the program's settings folder shows station 1,
// type 2.
class ReplayTest : public GleanorTest {
protected:
    void Prepare(int displayNumber)
    {
        WriteSettings(program_.Path() + "fileformat/");
        WriteSettings(Hour() + "fileformat_100000/");
        ASSERT_TRUE(WriteWholeFile(Root() + "20240305.dsh", "2024/03/05 10:00:00_2024/03/05 10:59:59\r\n"));
        WriteHarvMonIni(Format("harvmon_opt_set_displaynum=%d\r\nharvmon_opt_result_roadpath=%s20240305.dsh\r\n",
                               displayNumber, Root().c_str()));
    }

    static void WriteSettings(const std::string& folder)
    {
        WriteDisplaySettingsFolder(folder);
        ASSERT_TRUE(WriteWholeFile(folder + "001_0002_itemsettng.ini", "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"));
    }

    // The replayed run's settings differ from the program's (stations 1 and 3): stations 1 and
    // 2, station 2 with its type 4 shown last, and 20 records of it.
    void ReplayOfAnotherStation()
    {
        const std::string copy = Hour() + "fileformat_100000/";
        std::filesystem::remove_all(copy + "sta003");
        ASSERT_TRUE(CreateFolders(copy + "sta002/"));
        ASSERT_TRUE(WriteWholeFile(copy + "sta002/0004.inf",
                                   ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n4,1,Bar,-1,Len,4,6:0\r\n"));
        ASSERT_TRUE(WriteWholeFile(copy + kTermSettingName, "002\r\n"));
        ASSERT_TRUE(WriteWholeFile(copy + kTypeSettingName, "001_0002\r\n002_0004\r\n"));
        ASSERT_TRUE(WriteWholeFile(copy + "002_0004_itemsettng.ini", "1_Len_-1_65280_NoData_NoData_TRUE\r\r\n"));
        WriteDat(2, 4, 1, 0, 0, 20);
    }

    std::string Root() const { return settings_.Path() + "result/"; }
    std::string Hour() const { return Root() + "20240305/1000/"; }

    // A .dat of the key at 10:mm:ss holding the records numbered first to first + count - 1;
    // its path.
    std::string WriteDat(int station, int type, int minute, int second, int first, int count,
                         const std::string& tail = {}) const
    {
        std::string bytes;
        for (int n = first; n < first + count; ++n)
            bytes += DatRecord(DateTime(2024, 3, 5, 10, minute, second), NumberedData(n));
        const std::string path = Hour() + Format("%03d_%04d_10%02d%02d.dat", station, type, minute, second);
        EXPECT_TRUE(CreateFolders(Hour()));
        EXPECT_TRUE(WriteWholeFile(path, bytes + tail));
        return path;
    }

    // Data Read with the day history's range, as the user takes it.
    void DataRead(CGleanorDlg& dialog)
    {
        host_.QueueModal([](CDialog& d) { d.OnCommand(IDOK); });
        dialog.OnCommand(ID_FILE_DATA_READ);
        WaitLoaded(dialog);
    }

    // The program run with the key shown and the day history's range read; the script follows.
    void RunReplay(const std::function<void(CGleanorDlg&)>& script)
    {
        ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
            ShowKey(dialog);
            DataRead(dialog);
            script(dialog);
            dialog.EndDialog(IDOK);
        }));
    }

    // The dialog with the link settings of `selectMethod` and the program's library bound, as its
    // start binds it, but no link threads; the key shown and the day history's range read.
    void ReplayWithoutLinkThreads(int selectMethod, std::unique_ptr<CGleanorDlg>& dialog)
    {
        WriteLinkSettings(selectMethod);
        ASSERT_TRUE(app_->BindNewestLibrary());
        dialog = std::make_unique<CGleanorDlg>(*app_);
        ASSERT_TRUE(dialog->InitDialog());
        ShowKey(*dialog);
        DataRead(*dialog);
    }

    void ShowKey(CGleanorDlg& dialog)
    {
        Choose(dialog, IDC_STATION, "001");
        Choose(dialog, IDC_TYPE, "0002");
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_EQ(dialog.ShownType(), 2);
    }

    static QScrollBar* Bar(CGleanorDlg& dialog) { return dialog.Item<QScrollBar>(IDC_TREND_SCROLL); }
    static void ChooseTab(CGleanorDlg& dialog, int tab) { dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(tab); }
};

// Each page size: three pages of one key over three files, paged forward and back, with the
// trend window on the second page.
class ReplayPageSizes : public ReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReplayPageSizes, PagesForwardAndBackShowTheRecordsOfEachPage)
{
    const int setting = GetParam();
    const int p = 1000 * (setting + 1);
    const int total = 2 * p + 37;
    Prepare(setting);
    WriteDat(1, 2, 1, 0, 0, p / 2);
    WriteDat(1, 2, 2, 0, p / 2, p);
    WriteDat(1, 2, 3, 0, p / 2 + p, total - p / 2 - p);
    RunReplay([&](CGleanorDlg& dialog) {
        ASSERT_EQ(dialog.ReplayPageRecords(), p);
        EXPECT_EQ(Kept(*app_), Range(0, p));
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", QString::number(p), false, true}));
        // The range reads "1 - p": the first number against the separator, the last after it.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPLAY_TO), QStringLiteral("-"));
        EXPECT_TRUE(dialog.GetDlgItem(IDC_REPLAY_TO)->isEnabled());
        EXPECT_TRUE(dialog.Item<QLabel>(IDC_REPLAY_FIRST)->alignment() & Qt::AlignRight);
        const ItemValueSet* values = app_->Statistics().FindValues(0, "002_Area_-1");
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->values.size(), static_cast<size_t>(p));

        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        EXPECT_EQ(Kept(*app_), Range(p, p));
        EXPECT_EQ(Texts(dialog), (PageTexts{QString::number(p + 1), QString::number(2 * p), true, true}));

        // The trend window: 50 records from the page start, moved by the scroll bar.
        ChooseTab(dialog, 1);
        EXPECT_EQ(Kept(*app_), Range(p, 50));
        ASSERT_TRUE(Bar(dialog)->isEnabled());
        EXPECT_EQ(Bar(dialog)->maximum(), p - 49);
        dialog.OnTrendScroll(TrendScrollCode::PageRight, 0);
        EXPECT_EQ(Kept(*app_), Range(p + 10, 50));
        Bar(dialog)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(Bar(dialog)->value(), 12);
        EXPECT_EQ(Kept(*app_), Range(p + 11, 50));
        Bar(dialog)->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(Kept(*app_), Range(2 * p - 50, 50));
        ChooseTab(dialog, 0);

        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        EXPECT_EQ(Kept(*app_), Range(2 * p, 37));
        EXPECT_EQ(Texts(dialog), (PageTexts{QString::number(2 * p + 1), QString::number(total), true, false}));
        EXPECT_TRUE(dialog.Replay().files.empty());

        // Going back reads no file: the store holds every record read.
        dialog.OnCommand(IDC_REPLAY_FORMER);
        WaitLoaded(dialog);
        EXPECT_EQ(Kept(*app_), Range(p, p));
        dialog.OnCommand(IDC_REPLAY_FORMER);
        WaitLoaded(dialog);
        EXPECT_EQ(Kept(*app_), Range(0, p));
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", QString::number(p), false, true}));
        EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 2), total);
    });
}

INSTANTIATE_TEST_SUITE_P(Replay, ReplayPageSizes, ::testing::Values(0, 1, 2));

// What the "Please wait." marquee shows on the screen now: the pixels the window system has been
// given, not a fresh rendering.
QImage ShownMarquee()
{
    const CWaitProgressDlg* marquee = WaitAnimation();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!marquee || !screen)
        return {};
    return screen->grabWindow(marquee->winId()).toImage();
}

// The three items of type 2 listed, so that the histogram tab has three panes.
class ReplayMarqueeTest : public ReplayTest {
protected:
    void PrepareThreeItems()
    {
        Prepare(0);
        const std::string rows = "2_Area_-1_255_NoData_NoData_TRUE\r\r\n3_Width_W_65280_NoData_NoData_TRUE\r\r\n"
                                 "3_Count_-1_16711680_NoData_NoData_TRUE\r\r\n";
        for (const std::string& folder : {program_.Path() + "fileformat/", Hour() + "fileformat_100000/"})
            ASSERT_TRUE(WriteWholeFile(folder + "001_0002_itemsettng.ini", rows));
        WriteDat(1, 2, 1, 0, 0, 600);
    }

    // One pump of the marquee as the test saw it.
    struct Pump {
        QImage shown;
        size_t trendSeries;    // series the trend pane held then
        size_t histogramFull;  // histogram panes that held values then
        bool commandRan;       // the queued command had run
        size_t noticesWaiting; // link notices not yet taken
    };
};

TEST_F(ReplayMarqueeTest, TheMarqueeMovesWhileATabRefreshesAndNothingQueuedRunsInTheMiddle)
{
    PrepareThreeItems();
    RunReplay([&](CGleanorDlg& dialog) {
        ASSERT_EQ(dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItemCount(), 3);
        std::vector<Pump> pumps;
        bool commandRan = false;
        bool ranUnderTheMarquee = false;
        // The link notice of each round and the status it shows once taken.
        int notice = WN_ONLINE_STARTED;
        QString status = app_->Strings().Text(IDS_UNDER_OPERATION);
        SetWaitAnimationPumpObserver([&] {
            if (pumps.empty()) {
                // A command and a link notice arrive while the refresh works.
                PostToWindow(&dialog, [&] {
                    commandRan = true;
                    ranUnderTheMarquee = WaitAnimation() != nullptr;
                });
                ASSERT_EQ(app_->Queue().Post(QUEUE_WORKER, QUEUE_GUI, notice), 0);
            }
            size_t full = 0;
            for (int i = 0; i < CGleanorDlg::kGraphPanes; ++i)
                full += !dialog.GraphPane(i).Values().empty();
            pumps.push_back({ShownMarquee(), dialog.GraphPane(0).series.size(), full, commandRan,
                             static_cast<size_t>(app_->Queue().CountMessages(QUEUE_GUI))});
            // A quarter second passes between two pumps: the marquee's timer ticks.
            if (CWaitProgressDlg* marquee = WaitAnimation())
                marquee->OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
        });
        const auto check = [&](const char* tab) {
            ASSERT_GE(pumps.size(), 2u) << tab;
            for (size_t i = 0; i < pumps.size(); ++i) {
                EXPECT_FALSE(pumps[i].shown.isNull()) << tab << " pump " << i;
                EXPECT_FALSE(pumps[i].commandRan) << tab << " pump " << i;
                EXPECT_EQ(pumps[i].noticesWaiting, 1u) << tab << " pump " << i;
                if (i > 0) {
                    EXPECT_NE(pumps[i].shown, pumps[i - 1].shown) << tab << ": the marquee stood still at pump " << i;
                }
            }
            EXPECT_NE(dialog.GetDlgItemText(IDC_STATUS), status) << tab << ": the notice waits for the refresh";
            // Once the refresh has ended, both run.
            ASSERT_TRUE(QTest::qWaitFor([&] { return commandRan; }, kWaitMs)) << tab;
            WaitTaken(*app_);
            EXPECT_FALSE(ranUnderTheMarquee) << tab;
            EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), status) << tab;
        };

        // The trend: the marquee moves once the pane holds its series, before the refresh ends.
        ChooseTab(dialog, GRAPH_TAB_TREND);
        ASSERT_NO_FATAL_FAILURE(check("trend"));
        EXPECT_TRUE(std::any_of(pumps.begin(), pumps.end(), [](const Pump& p) { return p.trendSeries > 0; }));
        EXPECT_EQ(WaitAnimation(), nullptr);

        // The histograms: the marquee moves between the panes as they are filled.
        pumps.clear();
        commandRan = false;
        notice = WN_ONLINE_STOPPED;
        status = app_->Strings().Text(IDS_UNDER_SUSPENSION);
        ChooseTab(dialog, GRAPH_TAB_HISTOGRAM);
        ASSERT_NO_FATAL_FAILURE(check("histogram"));
        std::vector<size_t> filled;
        for (const Pump& pump : pumps)
            filled.push_back(pump.histogramFull);
        EXPECT_TRUE(std::find(filled.begin(), filled.end(), 1u) != filled.end());
        EXPECT_TRUE(std::find(filled.begin(), filled.end(), 2u) != filled.end());
        SetWaitAnimationPumpObserver({});
    });
}

TEST_F(ReplayMarqueeTest, ADoubleClickOnATrendPointOpensThePictureDialogAtThatPointAfterTheMarquee)
{
    PrepareThreeItems();
    RunReplay([&](CGleanorDlg& dialog) {
        ChooseTab(dialog, GRAPH_TAB_TREND);
        CViewHistgram& trend = dialog.GraphPane(0);
        ASSERT_FALSE(trend.series.empty());
        static_cast<void>(trend.grab());
        std::vector<QImage> shown;
        SetWaitAnimationPumpObserver([&] { shown.push_back(ShownMarquee()); });
        // Each point of the first series by its position from the newest, as the user clicks it.
        for (const size_t k : {size_t{0}, size_t{6}, size_t{31}}) {
            const std::vector<TrendPoint>& points = trend.series[0].points;
            ASSERT_GT(points.size(), k);
            ASSERT_TRUE(points[k].drawn);
            shown.clear();
            int position = -1;
            QString edit;
            bool movable = false;
            host_.QueueModal([&](CDialog& opened) {
                auto& pictures = dynamic_cast<CNgPictureDialog&>(opened);
                position = pictures.CurrentPosition();
                edit = opened.GetDlgItemText(CNgPictureDialog::IDC_POSITION);
                movable = opened.GetDlgItem(CNgPictureDialog::IDC_POSITION)->isEnabled();
                EXPECT_EQ(WaitAnimation(), nullptr) << "the marquee has gone before the dialog runs";
                opened.EndDialog(IDOK);
            });
            QTest::mouseDClick(&trend, Qt::LeftButton, Qt::NoModifier, QPoint(points[k].x, points[k].y));
            EXPECT_EQ(position, static_cast<int>(k) + 1);
            EXPECT_EQ(edit, QString::number(k + 1));
            EXPECT_TRUE(movable);
            // The marquee was on the screen while the positions were gathered.
            ASSERT_FALSE(shown.empty()) << k;
            EXPECT_FALSE(shown.front().isNull()) << k;
        }
        SetWaitAnimationPumpObserver({});
    });
}

QStringList Entries(CGleanorDlg& dialog, int id)
{
    QStringList entries;
    const auto* combo = dialog.Item<QComboBox>(id);
    for (int i = 0; combo && i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// A Sampling start in the output-data mode from a data-read replay, which fails: the worker's
// notices posted as it posts them (the dialog runs without the link threads). The window goes
// back to the replay as it was shown, and no file of one settings folder goes into the other.
TEST_F(ReplayTest, AFailedOutputStartGoesBackToTheReplayShownAndWritesNothingOfOneFolderIntoTheOther)
{
    struct Case {
        const char* what;
        std::function<void(CMsgQueue&)> fail;
    };
    const Case cases[] = {
        {"the search finds no sensor",
         [](CMsgQueue& queue) {
             ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_STARTED), 0);
             ASSERT_EQ(queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_DONE_OPTION, 0), 0);
         }},
        {"the output cannot be saved",
         [](CMsgQueue& queue) {
             ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_STARTED), 0);
             ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, 2, 2), 0);
             ASSERT_EQ(queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_DONE_OPTION, 1), 0);
             ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_LOG_ERROR), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(program_.Path() + "fileformat");
        std::filesystem::remove_all(Root());
        Prepare(0);
        WriteLinkSettings(SELECT_METHOD_SEARCH);
        ReplayOfAnotherStation();
        const std::string copy = Hour() + "fileformat_100000/";
        const std::map<std::string, std::string> programBefore = FilesBelow(program_.Path() + "fileformat/");

        // The program's library bound, as its start binds it; no link threads.
        ASSERT_TRUE(app_->BindNewestLibrary());
        auto dialog = std::make_unique<CGleanorDlg>(*app_);
        ASSERT_TRUE(dialog->InitDialog());
        DataRead(*dialog);
        ASSERT_EQ(dialog->View().SettingsFolderInForce(), copy);
        const QStringList stations{"001", "002"};
        const auto showsTheReplay = [&] {
            EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
            EXPECT_EQ(dialog->View().SettingsFolderInForce(), copy);
            EXPECT_EQ(Entries(*dialog, IDC_STATION), stations);
            EXPECT_EQ(dialog->ShownStation(), 2);
            EXPECT_EQ(dialog->ShownType(), 4);
            EXPECT_EQ(dialog->SelectedNumber(IDC_TYPE), 4);
            EXPECT_EQ(dialog->View().ItemRows(),
                      (std::vector<ItemSettingsRow>{{"1", "Len", "", "65280", "", "", true}}));
            EXPECT_GE(dialog->View().FirstItemIndex(4), 0);
            // The last types are the folder's own, none of the program's.
            EXPECT_EQ(dialog->View().LastTypes().Pairs(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 4}}));
            EXPECT_EQ(app_->ReplayStore().GetRecordCount(2, 4), 20);
        };
        showsTheReplay();
        const std::map<std::string, std::string> copyBefore = FilesBelow(copy);

        TakeWorkerMessages(app_->Queue());
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_OUTPUT));
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_EQ(app_->displayMode, COLLECT_OUTPUT_DATA);
        // The output-data mode shows the program's own settings.
        EXPECT_EQ(Entries(*dialog, IDC_STATION), (QStringList{"001", "003"}));
        c.fail(app_->Queue());
        WaitTaken(*app_);
        EXPECT_FALSE(host_.MessageIds().empty());

        showsTheReplay();
        EXPECT_EQ(FilesBelow(copy), copyBefore);
        EXPECT_EQ(FilesBelow(program_.Path() + "fileformat/"), programBefore);

        // What the user does next in the replay writes the replay's own settings into its own
        // folder: no station or type of the program's, no line of no station.
        ASSERT_NO_FATAL_FAILURE(Choose(*dialog, IDC_STATION, "001"));
        dialog->OnDestroy();
        dialog.reset();
        std::string types;
        ASSERT_TRUE(ReadWholeFile(copy + kTypeSettingName, types));
        EXPECT_EQ(types, "001_0002\r\n002_0004\r\n");
        std::string rows;
        ASSERT_TRUE(ReadWholeFile(copy + "002_0004_itemsettng.ini", rows));
        EXPECT_EQ(rows, "1_Len_-1_65280_NoData_NoData_TRUE\r\r\n");
        EXPECT_FALSE(std::filesystem::exists(copy + "003_0001_itemsettng.ini"));
        EXPECT_EQ(FilesBelow(program_.Path() + "fileformat/"), programBefore);
    }
}

// A Sampling start in the output-data mode after a replay of station 2, which the program's own
// folder does not list: the window shows the program folder's station 1, and the reception,
// started by the SEARCH and the SELECT method alike, is station 1's. The simulated sensor tells
// which station it was asked for.
TEST_F(ReplayTest, AnOutputDataStartAfterAReplayOfAnotherStationReceivesFromTheStationShown)
{
    for (const int method : {SELECT_METHOD_SELECT, SELECT_METHOD_SEARCH}) {
        SCOPED_TRACE(method == SELECT_METHOD_SELECT ? "SELECT" : "SEARCH");
        std::filesystem::remove_all(program_.Path() + "fileformat");
        std::filesystem::remove_all(Root());
        Prepare(0);
        ReplayOfAnotherStation();
        TempFolder output;
        WriteHarvMonIni(Format("harvmon_opt_result_roadpath=%s20240305.dsh\r\nharvmon_opt_output_savepath=%sout\r\n",
                               Root().c_str(), output.Path().c_str()));
        // Each station at a loopback address of its own for SELECT.
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini", "1,127.0.1.1\r\n2,127.0.1.2\r\n3,127.0.1.3\r\n"));
        const std::vector<std::string> simulated{"--journal", "-", "--online-period-ms", "20"};
        SimProcess sim;
        if (method == SELECT_METHOD_SELECT) {
            std::vector<std::string> arguments{"--stations", "01-03"};
            arguments.insert(arguments.end(), simulated.begin(), simulated.end());
            ASSERT_TRUE(sim.Start(arguments));
            ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                       Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                              "rda_opt_select_method_ip=2\r\n",
                                              sim.ToolPort())));
        }
        app_ = std::make_unique<CGleanorApp>(host_, LanguageId::English);
        ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
            if (method == SELECT_METHOD_SEARCH) {
                ASSERT_NO_FATAL_FAILURE(StartSim(sim, 3, settings_.Path(), simulated));
            }
            DataRead(dialog);
            ASSERT_EQ(dialog.ShownStation(), 2);
            host_.ClearMessages();
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_OUTPUT));
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
            EXPECT_EQ(dialog.GetDlgItemText(IDC_STATION), QStringLiteral("001"));
            EXPECT_EQ(dialog.ShownStation(), 1);
            const std::string opened = PumpedLineStartingWith(sim, "open ");
            EXPECT_EQ(LineWord(opened, 2), "01") << opened;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_OPERATION); },
                kWaitMs));
            EXPECT_TRUE(host_.MessageIds().empty());
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
            EXPECT_EQ(LineWord(PumpedLineStartingWith(sim, "close "), 2), "01");
            WaitLoaded(dialog);
            dialog.EndDialog(IDOK);
        }));
        EXPECT_EQ(sim.Stop(), 0);
    }
}

// An output-data start refused after the switch (the SELECT address of the station shown is
// refused) gives the window back to the replay where the user was: the second page, the trend
// window scrolled on it; the pages go on from there.
TEST_F(ReplayTest, ARefusedOutputStartGivesTheReplayBackAtThePageAndTrendWindowShown)
{
    const int p = 1000;
    const int total = 2 * p + 37;
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, p / 2);
    WriteDat(1, 2, 2, 0, p / 2, p);
    WriteDat(1, 2, 3, 0, p / 2 + p, total - p / 2 - p);
    TempFolder output;
    WriteHarvMonIni(Format("harvmon_opt_result_roadpath=%s20240305.dsh\r\nharvmon_opt_output_savepath=%sout\r\n",
                           Root().c_str(), output.Path().c_str()));
    std::unique_ptr<CGleanorDlg> dialog;
    ASSERT_NO_FATAL_FAILURE(ReplayWithoutLinkThreads(SELECT_METHOD_SELECT, dialog));
    ASSERT_EQ(dialog->ReplayPageRecords(), p);
    dialog->OnCommand(IDC_REPLAY_NEXT);
    WaitLoaded(*dialog);
    ChooseTab(*dialog, 1);
    Bar(*dialog)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Bar(*dialog)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(Bar(*dialog)->value(), 12);
    ASSERT_EQ(Kept(*app_), Range(p + 11, 50));
    const PageTexts shown = Texts(*dialog);
    ASSERT_EQ(shown, (PageTexts{QString::number(p + 1), QString::number(2 * p), true, true}));

    app_->StationAddresses() = {{"1", "300.1.2.3"}};
    host_.ClearMessages();
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_OUTPUT));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_ADDRESS_REFUSED});
    WaitLoaded(*dialog);
    EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
    EXPECT_EQ(Texts(*dialog), shown);
    EXPECT_EQ(Bar(*dialog)->value(), 12);
    EXPECT_EQ(Kept(*app_), Range(p + 11, 50));

    ChooseTab(*dialog, 0);
    dialog->OnCommand(IDC_REPLAY_NEXT);
    WaitLoaded(*dialog);
    EXPECT_EQ(Kept(*app_), Range(2 * p, 37));
    dialog->OnDestroy();
}

// A notice of the worker that waits in the queue while the user chooses another station in
// the output-data mode of the SELECT method, its start made from a replay: the output cannot be
// saved (WN_LOG_ERROR), which takes the window back to the replay. It is handled after the
// switch, never in its middle: the window ends in the replay with the reception stopped and the
// close box usable, the last request to the worker a stop. The dialog runs without the link
// threads; the worker's notices are posted as it posts them.
TEST_F(ReplayTest, ALogErrorWaitingDuringASelectSwitchInTheOutputDataModeEndsItWhole)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 20);
    std::unique_ptr<CGleanorDlg> dialog;
    ASSERT_NO_FATAL_FAILURE(ReplayWithoutLinkThreads(SELECT_METHOD_SELECT, dialog));
    const std::string copy = Hour() + "fileformat_100000/";
    ASSERT_EQ(dialog->View().SettingsFolderInForce(), copy);
    CMsgQueue& queue = app_->Queue();
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_OUTPUT));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    ASSERT_EQ(app_->Link().samplingState.load(), SAMPLING_OUTPUT_DATA);
    ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 1), 0);
    WaitTaken(*app_);
    TakeWorkerMessages(queue);
    host_.ClearMessages();

    ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_LOG_ERROR), 0);
    ASSERT_NO_FATAL_FAILURE(Choose(*dialog, IDC_STATION, "003"));
    WaitTaken(*app_);
    EXPECT_EQ(dialog->HeldNotices(), 0u);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_SAVE_ERROR});
    EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
    EXPECT_EQ(dialog->View().SettingsFolderInForce(), copy);
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    EXPECT_TRUE(dialog->CloseAllowed());
    const std::vector<SentMessage> sent = TakeWorkerMessages(queue);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().code, WC_ONLINE_STOP);
    // The station chosen in the output-data mode is no change of the replay it returned to: Data
    // Read's OK then saves into the replayed run's copy, which refuses it, without a box.
    {
        ReadOnlyFolder readOnly(copy);
        ASSERT_TRUE(readOnly.RefusesNewFile());
        host_.ClearMessages();
        ::testing::internal::CaptureStderr();
        DataRead(*dialog);
        const std::string log = ::testing::internal::GetCapturedStderr();
        std::vector<uint32_t> boxes = host_.MessageIds();
        std::erase(boxes, IDS_TYPE_WITHOUT_ITEMS);
        EXPECT_EQ(boxes, std::vector<uint32_t>{});
        EXPECT_NE(log.find(copy), std::string::npos) << log;
    }
    dialog->OnDestroy();
}

TEST_F(ReplayTest, OneKeyOf2500And500RecordsReadsTheSecondFileOnlyForTheThirdPage)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 2500);
    WriteDat(1, 2, 2, 0, 2500, 500);
    RunReplay([&](CGleanorDlg& dialog) {
        EXPECT_EQ(dialog.Replay().files.size(), 1u);
        EXPECT_EQ(dialog.Replay().recordsRead, 2500);
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", "1000", false, true}));
        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        EXPECT_EQ(dialog.Replay().files.size(), 1u);
        EXPECT_EQ(Texts(dialog), (PageTexts{"1001", "2000", true, true}));
        EXPECT_EQ(Kept(*app_), Range(1000, 1000));
        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        EXPECT_TRUE(dialog.Replay().files.empty());
        EXPECT_EQ(dialog.Replay().recordsRead, 3000);
        EXPECT_EQ(Texts(dialog), (PageTexts{"2001", "3000", true, false}));
        EXPECT_EQ(Kept(*app_), Range(2000, 1000));
    });
}

TEST_F(ReplayTest, TwoKeysOf1200And300RecordsAreBothReadWithTheFirstPage)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 1200);
    WriteDat(3, 1, 1, 0, 5000, 300);
    RunReplay([&](CGleanorDlg& dialog) {
        EXPECT_TRUE(dialog.Replay().files.empty());
        EXPECT_EQ(dialog.Replay().recordsRead, 1200);
        EXPECT_EQ(app_->ReplayStore().GetRecordCount(3, 1), 300);
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", "1000", false, true}));
        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        EXPECT_EQ(Texts(dialog), (PageTexts{"1001", "1200", true, false}));
        EXPECT_EQ(Kept(*app_), Range(1000, 200));
    });
}

TEST_F(ReplayTest, ItemSettingsAndAnotherKeyReadTheFirstPageAgainAndTheResetEmptiesTheReplay)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 2500);
    WriteDat(1, 2, 2, 0, 2500, 500);
    RunReplay([&](CGleanorDlg& dialog) {
        const auto secondPage = [&] {
            dialog.OnCommand(IDC_REPLAY_NEXT);
            WaitLoaded(dialog);
            ASSERT_EQ(dialog.Replay().pageStart, 1000);
        };
        secondPage();
        host_.QueueModal([](CDialog& opened) { opened.OnCommand(IDOK); });
        dialog.OnCommand(IDC_ITEM_SET);
        WaitLoaded(dialog);
        EXPECT_EQ(dialog.Replay().pageStart, 0);
        EXPECT_EQ(Kept(*app_), Range(0, 1000));

        secondPage();
        Choose(dialog, IDC_TYPE, "0005");
        WaitLoaded(dialog);
        EXPECT_EQ(dialog.Replay().pageStart, 0);
        EXPECT_EQ(Kept(*app_), std::vector<int>{});
        Choose(dialog, IDC_TYPE, "0002");
        WaitLoaded(dialog);
        EXPECT_EQ(Kept(*app_), Range(0, 1000));

        secondPage();
        Choose(dialog, IDC_STATION, "003");
        WaitLoaded(dialog);
        EXPECT_EQ(dialog.Replay().pageStart, 0);

        dialog.OnCommand(ID_OPERATION_DISPLAY_RESET);
        EXPECT_FALSE(app_->ReplayStore().HasRecords(-1, -1));
        EXPECT_TRUE(dialog.Replay().files.empty());
        EXPECT_TRUE(dialog.Replay().counts.empty());
        EXPECT_EQ(dialog.Replay().pageStart, 0);
    });
}

// A replayed run's settings copy on media that takes no file (a read-only card): the three
// saves of the display settings (a type change, Item Set's OK, a station change) each keep what
// they can; the first refused one is told, naming the copy, and the others of the same replay
// are not, nor does the user meet the box at every click; the replay goes on with what was
// chosen, and neither folder changes. The replay read again tells it again once.
TEST_F(ReplayTest, TheSavesIntoAReadOnlySettingsCopyAreToldOncePerReplayAndChangeNoFile)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 20);
    const std::string copy = Hour() + "fileformat_100000/";
    const std::map<std::string, std::string> copyBefore = FilesBelow(copy);
    RunReplay([&](CGleanorDlg& dialog) {
        ASSERT_EQ(dialog.View().SettingsFolderInForce(), copy);
        const std::map<std::string, std::string> programBefore = FilesBelow(program_.Path() + "fileformat/");
        host_.ClearMessages();
        {
            ReadOnlyFolder readOnly(copy);
            ASSERT_TRUE(readOnly.RefusesNewFile());
            struct Save {
                const char* what;
                std::function<void()> act;
                int station;
                int type;
            };
            const Save saves[] = {
                {"a type change", [&] { Choose(dialog, IDC_TYPE, "0005"); }, 1, 5},
                {"Item Set's OK",
                 [&] {
                     host_.QueueModal([](CDialog& opened) { opened.OnCommand(IDOK); });
                     dialog.Item<QPushButton>(IDC_ITEM_SET)->click();
                 },
                 1, 5},
                {"a station change", [&] { Choose(dialog, IDC_STATION, "003"); }, 3, 1},
            };
            int told = 0;
            for (const Save& save : saves) {
                SCOPED_TRACE(save.what);
                host_.ClearMessages();
                save.act();
                WaitLoaded(dialog);
                // Type 5 has no items, which is told; the first refused save is told too.
                for (const MessageBoxRequest& box : host_.Messages()) {
                    if (box.textId == IDS_TYPE_WITHOUT_ITEMS)
                        continue;
                    EXPECT_EQ(box.textId, IDS_DISPLAY_SETTINGS_NOT_SAVED);
                    EXPECT_TRUE(box.text.contains(FileNameToScreen(copy))) << box.text.toStdString();
                    ++told;
                }
                EXPECT_EQ(told, 1);
                EXPECT_EQ(dialog.ShownStation(), save.station);
                EXPECT_EQ(dialog.ShownType(), save.type);
                EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
                EXPECT_EQ(FilesBelow(copy), copyBefore);
            }
            // The range read again is a replay of its own: its first refused save is told.
            DataRead(dialog);
            host_.ClearMessages();
            ASSERT_NO_FATAL_FAILURE(Choose(dialog, IDC_STATION, dialog.ShownStation() == 3 ? "001" : "003"));
            WaitLoaded(dialog);
            std::vector<uint32_t> saveBoxes;
            for (const uint32_t id : host_.MessageIds())
                if (id != IDS_TYPE_WITHOUT_ITEMS)
                    saveBoxes.push_back(id);
            EXPECT_EQ(saveBoxes, std::vector<uint32_t>{IDS_DISPLAY_SETTINGS_NOT_SAVED});
            EXPECT_EQ(FilesBelow(copy), copyBefore);
        }
        EXPECT_EQ(FilesBelow(program_.Path() + "fileformat/"), programBefore);
    });
}

// The wait cursor or the "Please wait." window on the screen.
bool WaitShown()
{
    return QGuiApplication::overrideCursor() != nullptr || WaitAnimation() != nullptr;
}

// How often the text occurs in the other.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A replayed run's settings copy that refuses every save (a read-only card): the saves that
// carry nothing the copy keeps of the user's choosing (Data Read's OK, Display Reset, a tab
// chosen, which no copy holds) raise no box; a change the user made (a type chosen) is told once.
// A check mark changed is written only with the rows, at the close the user asks for: its refusal
// is told then, while the window is still on the screen; after a change told already the close
// adds no box, and what it could not write is in the log.
TEST_F(ReplayTest, OnlyARefusedSaveOfAChangeTheUserMadeIsToldAndAtTheCloseOverTheWindow)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 20);
    const std::string copy = Hour() + "fileformat_100000/";
    struct Case {
        const char* what;
        std::function<void(CGleanorDlg&)> act;
        size_t told;    // boxes of the refused save before the close
        size_t atClose; // and at the close
    };
    const Case cases[] = {
        {"nothing done", [](CGleanorDlg&) {}, 0, 0},
        {"Data Read's OK", [this](CGleanorDlg& dialog) { DataRead(dialog); }, 0, 0},
        {"Display Reset", [](CGleanorDlg& dialog) { Trigger(dialog, ID_OPERATION_DISPLAY_RESET); }, 0, 0},
        {"a type chosen", [](CGleanorDlg& dialog) { Choose(dialog, IDC_TYPE, "0005"); }, 1, 0},
        {"a tab chosen, then Data Read's OK",
         [this](CGleanorDlg& dialog) {
             ChooseTab(dialog, GRAPH_TAB_TREND);
             WaitLoaded(dialog);
             DataRead(dialog);
         },
         0, 0},
        {"a check mark changed",
         [](CGleanorDlg& dialog) {
             dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
         },
         0, 1},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::vector<uint32_t> beforeClose;
        std::vector<bool> shownAtBox;
        host_.ClearMessages();
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
            ShowKey(dialog);
            DataRead(dialog);
            ASSERT_EQ(dialog.View().SettingsFolderInForce(), copy);
            readOnly = std::make_unique<ReadOnlyFolder>(copy);
            ASSERT_TRUE(readOnly->RefusesNewFile());
            host_.ClearMessages();
            one.act(dialog);
            WaitLoaded(dialog);
            beforeClose = host_.MessageIds();
            host_.OnMessage([&](const MessageBoxRequest& box) {
                if (box.textId == IDS_DISPLAY_SETTINGS_NOT_SAVED)
                    shownAtBox.push_back(dialog.isVisible());
            });
            // File, Exit, as the user closes the window.
            Trigger(dialog, ID_FILE_EXIT);
        }));
        host_.OnMessage({});
        const std::string log = ::testing::internal::GetCapturedStderr();
        readOnly.reset();
        std::erase(beforeClose, IDS_TYPE_WITHOUT_ITEMS);
        EXPECT_EQ(beforeClose, std::vector<uint32_t>(one.told, IDS_DISPLAY_SETTINGS_NOT_SAVED));
        std::vector<uint32_t> all = host_.MessageIds();
        std::erase(all, IDS_TYPE_WITHOUT_ITEMS);
        EXPECT_EQ(all, std::vector<uint32_t>(one.told + one.atClose, IDS_DISPLAY_SETTINGS_NOT_SAVED));
        // The close's box stands over the window, which is still shown.
        EXPECT_EQ(shownAtBox, std::vector<bool>(one.atClose, true));
        if (std::string(one.what) != "Display Reset" && one.atClose == 0)
            EXPECT_GE(Occurrences(log, copy), 1u) << log;
    }
}

// A refused save of what the user chose is told once the wait (the wait cursor, the "Please
// wait." window) has ended, not under it: Item Set's OK in a replay and outside one (the
// program's own folder), and Data Read's OK that saves the check marks the user changed into the
// outgoing replay's copy.
TEST_F(ReplayTest, TheRefusedSaveIsToldAfterTheWait)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 20);
    const std::string copy = Hour() + "fileformat_100000/";
    const std::string own = program_.Path() + "fileformat/";
    const auto itemSetOk = [this](CGleanorDlg& dialog) {
        host_.QueueModal([](CDialog& opened) { opened.OnCommand(IDOK); });
        dialog.Item<QPushButton>(IDC_ITEM_SET)->click();
    };
    struct Case {
        const char* what;
        bool replay;
        std::function<void(CGleanorDlg&)> act;
    };
    const Case cases[] = {
        {"Item Set's OK in a replay", true, itemSetOk},
        {"Item Set's OK outside a replay", false, itemSetOk},
        {"a check mark changed, then Data Read's OK", true,
         [this](CGleanorDlg& dialog) {
             dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
             DataRead(dialog);
         }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const std::string refusing = one.replay ? copy : own;
        std::vector<bool> waitAtBox;
        host_.ClearMessages();
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
            ShowKey(dialog);
            if (one.replay)
                DataRead(dialog);
            ReadOnlyFolder readOnly(refusing);
            ASSERT_TRUE(readOnly.RefusesNewFile());
            host_.ClearMessages();
            host_.OnMessage([&waitAtBox](const MessageBoxRequest& box) {
                if (box.textId == IDS_DISPLAY_SETTINGS_NOT_SAVED)
                    waitAtBox.push_back(WaitShown());
            });
            one.act(dialog);
            WaitLoaded(dialog);
            host_.OnMessage({});
            EXPECT_FALSE(WaitShown());
            std::vector<QString> boxes;
            for (const MessageBoxRequest& box : host_.Messages())
                if (box.textId == IDS_DISPLAY_SETTINGS_NOT_SAVED)
                    boxes.push_back(box.text);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].contains(FileNameToScreen(refusing))) << boxes[0].toStdString();
            dialog.EndDialog(IDOK);
        }));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(waitAtBox, std::vector<bool>{false});
    }
}

// Damaged or hostile trees: the whole records before the damage replay, the stored files stay
// as they were, and the user is told which file was not read whole.
struct BadTree {
    const char* name;
    std::string tail;  // bytes behind three whole records
    bool linkLoop;     // links in the tree that lead back into it
};

class ReplayBadInput : public ReplayTest, public ::testing::WithParamInterface<BadTree> {};

TEST_P(ReplayBadInput, ReplaysTheWholeRecordsBeforeTheDamage)
{
    const BadTree& bad = GetParam();
    Prepare(0);
    const std::string path = WriteDat(1, 2, 1, 0, 0, 3, bad.tail);
    if (bad.linkLoop) {
        ASSERT_EQ(::symlink("..", (Hour() + "loop").c_str()), 0);
        ASSERT_EQ(::symlink(".", (Root() + "20240305/1001").c_str()), 0);
    }
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, before));
    std::vector<bool> waitAtBox;
    host_.OnMessage([&waitAtBox](const MessageBoxRequest&) { waitAtBox.push_back(WaitShown()); });
    ::testing::internal::CaptureStderr();
    RunReplay([&](CGleanorDlg& dialog) {
        EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 2), 3);
        EXPECT_EQ(Kept(*app_), Range(0, 3));
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", "3", false, false}));
    });
    // The damage is told once, with the file's name: to the user in a box that lists it, and in
    // the log.
    EXPECT_EQ(Occurrences(::testing::internal::GetCapturedStderr(), path), bad.tail.empty() ? 0u : 1u);
    std::vector<QString> lists;
    for (const MessageBoxRequest& box : host_.Messages())
        if (box.textId == IDS_REPLAY_FILES_NOT_READ)
            lists.push_back(box.list);
    EXPECT_EQ(lists, bad.tail.empty() ? std::vector<QString>{}
                                      : std::vector<QString>{FileNameToScreen(path) + QStringLiteral(": damaged")});
    // Not under the wait cursor nor the "Please wait." window of the read.
    host_.OnMessage({});
    EXPECT_EQ(waitAtBox, std::vector<bool>(host_.Messages().size(), false));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
}

std::string LengthOnly(uint32_t length)
{
    std::string header = DatRecord(DateTime(2024, 3, 5, 10, 1), {});
    header.resize(16);
    for (int shift = 0; shift < 32; shift += 8)
        header += static_cast<char>((length >> shift) & 0xFF);
    return header;
}

INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayBadInput,
    ::testing::Values(BadTree{"CutMidRecord", LengthOnly(24) + std::string(10, 'x'), false},
                      BadTree{"LengthFFFFFFFF", LengthOnly(0xFFFFFFFF) + std::string(64, 'x'), false},
                      BadTree{"Garbage", std::string(41, '\xA5'), false},
                      BadTree{"LinkLoop", {}, true}),
    [](const ::testing::TestParamInfo<BadTree>& info) { return std::string(info.param.name); });

// A data file removed after Data Read listed it and a damaged one, read for the third page: the
// box tells, in the interface's language, that the first could not be opened and why, and that
// the second is damaged; it comes once the read is over, its wait ended.
TEST_F(ReplayTest, FilesNotReadWholeAreListedWithTheirCauseInTheUsersLanguage)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 2500);
    const std::string damaged = WriteDat(1, 2, 3, 0, 3000, 3, std::string(41, '\xA5'));
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        SCOPED_TRACE(language == LanguageId::Japanese ? "Japanese" : "English");
        const auto app = std::make_unique<CGleanorApp>(host_, language);
        const std::string removed = WriteDat(1, 2, 2, 0, 2500, 500);
        std::vector<bool> waitAtBox;
        host_.ClearMessages();
        ASSERT_TRUE(RunProgram(*app, [&](CGleanorDlg& dialog) {
            ShowKey(dialog);
            DataRead(dialog);
            ASSERT_EQ(dialog.Replay().files.size(), 2u);
            ASSERT_TRUE(std::filesystem::remove(removed));
            host_.ClearMessages();
            host_.OnMessage([&waitAtBox](const MessageBoxRequest&) { waitAtBox.push_back(WaitShown()); });
            for (int page = 0; page < 2; ++page) {
                dialog.Item<QPushButton>(IDC_REPLAY_NEXT)->click();
                WaitLoaded(dialog);
            }
            host_.OnMessage({});
            EXPECT_TRUE(dialog.Replay().files.empty());
            dialog.EndDialog(IDOK);
        }));
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_REPLAY_FILES_NOT_READ});
        const MessageBoxRequest& box = host_.Messages()[0];
        EXPECT_EQ(box.text, app->Strings().Text(IDS_REPLAY_FILES_NOT_READ));
        EXPECT_EQ(box.list, FileFailureText(app->Strings(), IDS_WRITE_STEP_OPEN, removed, ENOENT) + QLatin1Char('\n') +
                                app->Strings().Text(IDS_REPLAY_FILE_DAMAGED).arg(FileNameToScreen(damaged)));
        EXPECT_EQ(waitAtBox, std::vector<bool>{false});
    }
}

// A file Data Read lists by its form ("*_*_hhmmss.dat") whose name is no result data file's:
// the box names it as such in the interface's language, not as a file the system refused.
TEST_F(ReplayTest, AFileWhoseNameIsNoResultDataFilesIsListedAsSuch)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 20);
    const std::string stray = Hour() + "1_2_100200.dat";
    ASSERT_TRUE(WriteWholeFile(stray, DatRecord(DateTime(2024, 3, 5, 10, 2), NumberedData(0))));
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        SCOPED_TRACE(language == LanguageId::Japanese ? "Japanese" : "English");
        const auto app = std::make_unique<CGleanorApp>(host_, language);
        host_.ClearMessages();
        ASSERT_TRUE(RunProgram(*app, [&](CGleanorDlg& dialog) {
            ShowKey(dialog);
            host_.ClearMessages();
            DataRead(dialog);
            EXPECT_EQ(app->ReplayStore().GetRecordCount(1, 2), 20);
            dialog.EndDialog(IDOK);
        }));
        std::vector<QString> lists;
        for (const MessageBoxRequest& box : host_.Messages())
            if (box.textId == IDS_REPLAY_FILES_NOT_READ)
                lists.push_back(box.list);
        EXPECT_EQ(lists, std::vector<QString>{app->Strings().Text(IDS_REPLAY_FILE_NOT_NAMED).arg(FileNameToScreen(stray))});
    }
}

TEST_F(ReplayTest, ImageNamesThatLeaveTheHourFolderAreRefused)
{
    Prepare(0);
    WriteDat(1, 2, 1, 0, 0, 1);
    ASSERT_TRUE(WriteWholeFile(Hour() + "001_0002_100100_000001_image.inf",
                               "image = ../../outside.bmp\r\nimage = \r\nimage = /etc/passwd\r\n"
                               "image = A001.bmp\r\n"));
    RunReplay([&](CGleanorDlg&) {
        ResultRecord record;
        ASSERT_EQ(app_->ReplayStore().GetRecordAt(1, 2, 0, &record), RESULT_STORE_OK);
        ASSERT_NE(record.images, nullptr);
        std::vector<std::string> names;
        for (const ImageRecord& image : *record.images)
            names.push_back(image.fileName);
        EXPECT_EQ(names, std::vector<std::string>{Hour() + "001_0002_100100_000001_A001.bmp"});
    });
}

TEST_F(ReplayTest, TheWindowStaysResponsiveWhileAPageIsRead)
{
    Prepare(0);
    // Many small files, each record with its image information: a read that takes a while.
    for (int file = 0; file < 400; ++file) {
        WriteDat(1, 2, file / 60, file % 60, file * 5, 5);
        for (int record = 1; record <= 5; ++record)
            ASSERT_TRUE(WriteWholeFile(Hour() + Format("001_0002_10%02d%02d_%06d_image.inf", file / 60, file % 60,
                                                       record),
                                       "judge = OK\r\nimage = A001.bmp\r\n"));
    }
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ShowKey(dialog);
        int ticksWhileLoading = 0;
        bool enabledWhileLoading = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!dialog.ReplayLoading())
                return;
            ++ticksWhileLoading;
            enabledWhileLoading = enabledWhileLoading || dialog.isEnabled();
        });
        timer.start(0);
        host_.QueueModal([](CDialog& d) { d.OnCommand(IDOK); });
        dialog.OnCommand(ID_FILE_DATA_READ);
        EXPECT_TRUE(dialog.ReplayLoading());
        // A page asked for meanwhile is read once the first one is shown.
        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        timer.stop();
        EXPECT_GT(ticksWhileLoading, 0);
        EXPECT_FALSE(enabledWhileLoading);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_EQ(Texts(dialog), (PageTexts{"1001", "2000", true, false}));
        EXPECT_EQ(Kept(*app_), Range(1000, 1000));
        dialog.EndDialog(IDOK);
    }));
}

// A sampling run of a simulated sensor, ended by the command: the dialog replays what the
// writer stored, record for record.
class ReplayRunTest : public GleanorTest {
protected:
    ReplayRunTest()
    {
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "0001.typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                                   "1,1,Blob,-1,Area,4,10:0\r\n"));
        EXPECT_TRUE(CreateFolders(program_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "fileformat/001_0001_itemsettng.ini",
                                   "1_Area_-1_255_NoData_NoData_TRUE\r\r\n"));
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                        result_.Path() + "tree\r\n");
    }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(ReplayRunTest, TheRunJustEndedReplaysEveryStoredResult)
{
    static constexpr int kEnough = 1100;
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        StartAndSetUp(sim_, dialog, 1, data_.Path(), {"--images", "1", "--image-size", "256", "--data-size", "64"});
        // The setup shows the one station and its type.
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_EQ(dialog.ShownType(), 1);
        dialog.OnCommand(ID_MODE_DATA);
        dialog.OnCommand(ID_OPERATION_SAMPLING_START);
        LinkContext& link = app_->Link();
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() >= kEnough; }, 60000));
        dialog.OnCommand(ID_OPERATION_SAMPLING_END);
        // What was still queued when the run ended is written before the replay lists files.
        EXPECT_FALSE(link.stores[0].HasRecords(-1, -1));
        EXPECT_FALSE(link.stores[1].HasRecords(-1, -1));
        WaitLoaded(dialog);
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        // The run's settings copy names the key shown at its end: the replay opens on it.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATION), QStringLiteral("001"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0001"));
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_EQ(dialog.ShownType(), 1);

        // Every result the writer took is in the store, as its files hold it.
        const CResultWriter& writer = dialog.WriterTimer().Writer();
        const std::string tree = result_.Path() + "tree/";
        const int written = CountPairRecords(tree);
        EXPECT_GE(written, kEnough);
        std::vector<StoredRecord> stored;
        for (const std::string& file : RunDataFiles(tree, writer.RunStartText(), writer.RunEndText()))
            EXPECT_TRUE(ReadResultDataFile(file, stored));
        ASSERT_EQ(static_cast<int>(stored.size()), written);
        CResultStore& store = app_->ReplayStore();
        ASSERT_EQ(store.GetRecordCount(1, 1), written);
        for (int i = 0; i < written; ++i) {
            ResultRecord record;
            ASSERT_EQ(store.GetRecordAt(1, 1, i, &record), RESULT_STORE_OK);
            ASSERT_EQ(std::string(record.data, record.dataLength), stored[static_cast<size_t>(i)].data) << i;
            ASSERT_EQ(record.arrivalTime, stored[static_cast<size_t>(i)].arrival) << i;
        }
        const auto page = [&](int first, int count) {
            std::vector<std::string> data;
            for (int i = first; i < first + count; ++i)
                data.push_back(stored[static_cast<size_t>(i)].data);
            return data;
        };
        const auto kept = [this] {
            std::vector<std::string> data;
            for (const auto& record : app_->Statistics().RecentRecords())
                data.emplace_back(record->data.begin(), record->data.end());
            return data;
        };
        EXPECT_EQ(kept(), page(0, 1000));
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", "1000", false, true}));
        const ItemValueSet* values = app_->Statistics().FindValues(0, "001_Area_-1");
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->values.size(), 1000u);

        dialog.OnCommand(IDC_REPLAY_NEXT);
        WaitLoaded(dialog);
        EXPECT_EQ(kept(), page(1000, written - 1000));
        EXPECT_EQ(Texts(dialog), (PageTexts{"1001", QString::number(written), true, false}));

        // The trend window of the second page, scrolled.
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(1);
        EXPECT_EQ(kept(), page(1000, std::min(50, written - 1000)));
        if (written - 1000 > 50) {
            dialog.OnTrendScroll(TrendScrollCode::LineRight, 0);
            EXPECT_EQ(kept(), page(1001, std::min(50, written - 1001)));
        }

        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(0);
        dialog.OnCommand(IDC_REPLAY_FORMER);
        WaitLoaded(dialog);
        EXPECT_EQ(kept(), page(0, 1000));
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", "1000", false, true}));

        // The run's trend exported: three heading lines, then a row per stored result in order.
        host_.ClearMessages();
        host_.QueueFolder(result_.Path());
        dialog.OnCommand(ID_FILE_SAVE_TREND);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.CsvExportRunning(); }, 30000));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TREND_SAVED});
        std::string csv;
        ASSERT_TRUE(ReadWholeFile(result_.Path() + "001_0001_Trendgraph.csv", csv));
        std::vector<std::string> rows;
        for (size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
            rows.push_back(csv.substr(at, end - at));
        ASSERT_EQ(rows.size(), static_cast<size_t>(written) + 3);
        for (const size_t i : {size_t{0}, static_cast<size_t>(written) - 1}) {
            const SystemTime& t = stored[i].arrival;
            EXPECT_EQ(rows[i + 3].substr(0, 20), Format("%04d/%02d/%02d,%02d:%02d:%02d,", t.year, t.month, t.day,
                                                        t.hour, t.minute, t.second))
                << i;
        }

        // The day history rebuilt from the tree keeps the run's range (its settings copy lies
        // within it), which replays the same.
        const std::string dayFile = writer.DayHistoryPath();
        std::string before;
        ASSERT_TRUE(ReadWholeFile(dayFile, before));
        const std::string runLine = writer.RunStartText() + "_" + writer.RunEndText() + "\r\n";
        EXPECT_NE(before.find(runLine), std::string::npos) << before;
        host_.ClearMessages();
        host_.QueueModal([this, &tree](CDialog& d) {
            auto& read = static_cast<CDataReadDlg&>(d);
            host_.QueueFolder(tree);
            read.OnBnClickedHistoryCreate();
            read.OnCommand(IDOK);
        });
        const size_t asked = host_.FolderRequests().size();
        dialog.OnCommand(ID_FILE_DATA_READ);
        WaitLoaded(dialog);
        EXPECT_EQ(host_.FolderRequests().size(), asked + 1);
        std::string after;
        ASSERT_TRUE(ReadWholeFile(dayFile, after));
        EXPECT_EQ(after, before);
        EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 1), written);
        EXPECT_EQ(Texts(dialog), (PageTexts{"1", "1000", false, true}));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
