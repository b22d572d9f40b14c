// gleanor's sampling runs as the user starts and ends them, seen from what becomes of the
// results: a SELECT switch to a station whose type is not known yet goes on writing as the
// results come, and what the station left answered while the switch ran is written or told
// of, a run under a long current folder keeps no cut day history path, a start without the stations' settings tells the user to run Setup, a SEARCH
// start that finds no sensor lists the stations that were not started, and the count limit
// ends its run once however many notices are waiting; settings copies the user never chose
// stop nobody when they cannot be written.
#include <filesystem>
#include <set>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/view_histgram.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/display_settings.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/replay_time.h"
#include "harvmon/result_data_file.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"
#include "ui/screen_text.h"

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
std::vector<FolderEntry> DataFileEntriesOf(const std::string& resultFolder, int station)
{
    std::vector<FolderEntry> found;
    for (const FolderEntry& day : FindFiles(resultFolder + "/*"))
        if (day.isFolder)
            for (const FolderEntry& hour : FindFiles(resultFolder + "/" + day.name + "/*"))
                if (hour.isFolder)
                    for (const FolderEntry& file :
                         FindFiles(Format("%s/%s/%s/%03d_*.dat", resultFolder.c_str(), day.name.c_str(),
                                          hour.name.c_str(), station)))
                        found.push_back(file);
    return found;
}

std::vector<std::string> DataFilesOf(const std::string& resultFolder, int station)
{
    std::vector<std::string> names;
    for (const FolderEntry& file : DataFileEntriesOf(resultFolder, station))
        names.push_back(file.name);
    return names;
}

// The records a station's data files hold, each of `dataSize` bytes after its arrival time and
// length.
long WrittenRecordsOf(const std::string& resultFolder, int station, size_t dataSize)
{
    long records = 0;
    for (const FolderEntry& file : DataFileEntriesOf(resultFolder, station))
        records += static_cast<long>(file.size / (16 + 4 + dataSize));
    return records;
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

    void StartWithAStationGone(const std::vector<std::string>& others, const QStringList& listed, bool othersCollect);

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(SamplingResultsTest, ASelectSwitchToAStationWithoutALastTypeShowsItsFirstTypeAndWritesItsResultsAsTheyCome)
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

        // Station 2 has never been shown: without a type shown last it shows its first type,
        // as a station listed shows whenever none is wanted, and nothing is asked of the user.
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Choose(dialog, IDC_STATION, "002"));
        ASSERT_FALSE(dialog.View().Types().empty());
        EXPECT_EQ(dialog.ShownType(), dialog.View().Types().front());
        EXPECT_TRUE(host_.MessageIds().empty());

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
        // Station 1 pushed every 20 ms while the switch stopped its collection: each result it
        // had answered was either written or counted in the notice of what was left out.
        const WriterCounts& counts = dialog.WriterTimer().Writer().Counts();
        EXPECT_EQ(counts.LeftOut(), counts.uncollected);
        if (counts.uncollected > 0) {
            ASSERT_NE(dialog.LeftOut(), nullptr);
            EXPECT_TRUE(dialog.LeftOut()->GetDlgItemText(IDC_LEFT_OUT_TEXT).contains(
                app_->Strings().Text(IDS_LEFT_OUT_UNCOLLECTED).arg(counts.uncollected)));
        } else {
            EXPECT_EQ(dialog.LeftOut(), nullptr);
        }
        long pushedByFirst = -1;
        for (int i = 0; i < 2; ++i)
            if (const SimPushLine line = ParseSimPushLine(PumpedLineStartingWith(sim_, "push ")); line.valid &&
                line.StationNumber() == 1)
                pushedByFirst = line.results;
        ASSERT_GT(pushedByFirst, 0);
        // The station stops counting once its push is stopped: a result it had sent then may be
        // answered after that, and is written or counted all the same.
        const long accounted = WrittenRecordsOf(Results(), 1, 16) + counts.uncollected;
        EXPECT_GE(accounted, pushedByFirst);
        EXPECT_LE(accounted, pushedByFirst + 1);
        dialog.EndDialog(IDOK);
    }));
}

// An output-data run ended after a sampling run writes nothing into the result tree: its
// replay shows no record and the program's own settings, not the earlier run's results as if
// just collected; the station and type the user then chooses leave that run's settings copy
// as it was.
TEST_F(SamplingResultsTest, TheReplayAfterAnOutputDataRunShowsNothingAndLeavesTheEarlierRunsCopy)
{
    TempFolder output;
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + Results() +
                    "\r\nharvmon_opt_output_savepath=" + output.Path() + "out\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 2, data_.Path(), {"--data-size", "16"}));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !DataFilesOf(Results(), 1).empty(); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        const std::vector<std::string> copies = dialog.WriterTimer().Writer().SettingFolderList();
        ASSERT_FALSE(copies.empty());
        const std::string copy = copies.back();
        ASSERT_EQ(dialog.View().SettingsFolderInForce(), copy);
        ASSERT_GT(app_->ReplayStore().GetRecordCount(1, 1), 0);
        const std::map<std::string, std::string> copyBefore = FilesBelow(copy);

        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_OUTPUT));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_OPERATION); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_SUSPENSION); },
            kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        EXPECT_EQ(dialog.View().SettingsFolderInForce(), dialog.ProgramSettingsFolder());
        for (const int station : {1, 2})
            EXPECT_LE(app_->ReplayStore().GetRecordCount(station, 1), 0) << station;
        EXPECT_TRUE(dialog.GraphPane(0).Values().empty());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_REPLAY_FIRST)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_REPLAY_NEXT)->isEnabled());

        ASSERT_NO_FATAL_FAILURE(Choose(dialog, IDC_STATION, "002"));
        ASSERT_NO_FATAL_FAILURE(Choose(dialog, IDC_TYPE, "0002"));
        EXPECT_EQ(FilesBelow(copy), copyBefore);
        dialog.EndDialog(IDOK);
    }));
}

// A run whose result folder is made under a current folder longer than harvmon.ini gives back
// (no result folder set): its results and its day history line go into that folder, key 9
// keeps no cut path (nor the day history file of an earlier run), and the next Data Read opens
// on the result folder itself, its list empty, and finds the run's files there.
TEST_F(SamplingResultsTest, ARunUnderALongCurrentFolderKeepsNoCutDayHistoryPath)
{
    TempFolder deep;
    const std::string current =
        deep.Path() + std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(80, 'f');
    const std::string results = current + "/result";
    ASSERT_TRUE(CreateFolders(current));
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=\r\n"
                    "harvmon_opt_result_roadpath=" + result_.Path() + "20240304.dsh\r\n");
    const ScopedCurrentFolder inFolder(current);
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 1, data_.Path(), {"--data-size", "16"}));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !DataFilesOf(results, 1).empty(); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
    const std::vector<FolderEntry> histories = FindFiles(results + "/*.dsh");
    ASSERT_EQ(histories.size(), 1u);
    ASSERT_FALSE(CIniFile::HoldsWhole(results + "/" + histories[0].name));
    std::string line;
    ASSERT_TRUE(ReadWholeFile(results + "/" + histories[0].name, line));
    EXPECT_EQ(line.size(), std::string("2024/03/05 10:00:00_2024/03/05 10:05:00\r\n").size()) << line;
    CHarvMonIni ini;
    ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
    std::string road = "not read";
    ini.GetString(HARVMON_RESULT_ROADPATH, road);
    EXPECT_EQ(road, "");

    CDataReadDlg read(*app_);
    host_.QueueModal([&](CDialog& d) {
        auto& dialog = static_cast<CDataReadDlg&>(d);
        EXPECT_EQ(dialog.HistoryFilePath(), results);
        EXPECT_EQ(d.GetDlgItemPath(IDC_DATA_READ_PATH), results);
        dialog.SetRange(DateTime(2000, 1, 1), DateTime(2100, 1, 1));
        d.OnCommand(IDOK);
    });
    ASSERT_TRUE(app_->BindNewestLibrary());
    EXPECT_EQ(read.DoModal(), IDOK);
    EXPECT_FALSE(read.FileList().empty());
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

// Stations 1 to 3 set up; then station 3 is switched off (the sensor serves stations 1 and 2
// alone, `others` given to it) and a SEARCH start is clicked: the start-error notice names
// station 3 and then the stations that refused, in `listed`; what collects says so.
void SamplingResultsTest::StartWithAStationGone(const std::vector<std::string>& others, const QStringList& listed,
                                                bool othersCollect)
{
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 3, data_.Path(), {}));
        ASSERT_EQ(sim_.Stop(), 0);
        SimProcess two;
        ASSERT_NO_FATAL_FAILURE(StartSim(two, 2, data_.Path(), others));
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.StartErr() && ListedStations(*dialog.StartErr()) == listed; },
                                    kWaitMs))
            << (dialog.StartErr() ? ListedStations(*dialog.StartErr()).join(",").toStdString() : "no notice");
        EXPECT_TRUE(dialog.StartErr()->isVisible());
        if (othersCollect) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !DataFilesOf(Results(), 1).empty() &&
                                                        !DataFilesOf(Results(), 2).empty(); }, kWaitMs));
            EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_OPERATION));
        }
        EXPECT_TRUE(DataFilesOf(Results(), 3).empty());
        EXPECT_TRUE(host_.MessageIds().empty());
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingResultsTest, ASearchStartNamesTheStationSetUpThatNoLongerAnswersWhileTheOthersCollect)
{
    StartWithAStationGone({}, {"3"}, true);
}

TEST_F(SamplingResultsTest, ASearchStartNamesTheStationGoneBesideTheStationsThatRefuseTheStart)
{
    StartWithAStationGone({"--fault", "refuse:C71"}, {"3", "1", "2"}, false);
}

// A run with a count limit and NG images: once the limit is reached only images are taken, two
// and more of them in a second, each result's under the number of its pair's last result with
// data. Every image lies whole in its own file, each result with data's under its own number
// where the replay looks for it, and nothing is told as left out.
TEST_F(SamplingResultsTest, ACountLimitRunWithImagesKeepsEveryImageAndTellsOfNothingLeftOut)
{
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\n"
                    "harvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=5\r\n"
                    "harvmon_opt_sendinterval_onoff=1\r\nharvmon_opt_sendinterval_num=20\r\n"
                    "harvmon_opt_result_savepath=" + Results() + "\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 1, data_.Path(),
                                              {"--images", "2", "--image-size", "256", "--data-size", "16"}));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        LinkContext& link = app_->Link();
        // The limit leaves images alone; thirty results of them come after it.
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.samplingState.load() == SAMPLING_IMAGES; }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedImageCount.load() >= 2 * 40; }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(dialog.LeftOut(), nullptr);
        EXPECT_EQ(dialog.WriterTimer().Writer().Counts().LeftOut(), 0);
        // The images the result server took, as the sensor counts them once its push ended.
        SimPushLine pushed;
        for (int line = 0; line < 8 && !pushed.valid; ++line)
            pushed = ParseSimPushLine(sim_.ReadLine());
        ASSERT_TRUE(pushed.valid);

        // The files of the hour folders: each data file's results under their numbers, every
        // image once.
        std::set<std::string> names;
        std::vector<std::string> hours;
        for (const FolderEntry& day : FindFiles(Results() + "/*"))
            for (const FolderEntry& hour : FindFiles(Results() + "/" + day.name + "/*"))
                if (hour.isFolder)
                    hours.push_back(Results() + "/" + day.name + "/" + hour.name + "/");
        int images = 0;
        int informations = 0;
        std::vector<std::string> dataFiles;
        for (const std::string& hour : hours) {
            for (const FolderEntry& file : FindFiles(hour + "*")) {
                if (file.isFolder)
                    continue;
                names.insert(file.name);
                images += file.name.ends_with(".bmp");
                informations += file.name.ends_with("_image.inf");
                if (file.name.ends_with(".dat"))
                    dataFiles.push_back(hour + file.name);
            }
        }
        EXPECT_EQ(images, pushed.images);
        EXPECT_EQ(informations * 2, images);
        int withData = 0;
        for (const std::string& path : dataFiles) {
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(path, bytes));
            std::vector<StoredRecord> records;
            ASSERT_TRUE(ParseResultDataFile(bytes, records, nullptr)) << path;
            const std::string key(FileNameOf(path).substr(0, 8));
            for (size_t i = 0; i < records.size(); ++i, ++withData) {
                const SystemTime& t = records[i].arrival;
                const std::string prefix =
                    Format("%s_%02d%02d%02d_%06zu_", key.c_str(), t.hour, t.minute, t.second, i + 1);
                for (const char* file : {"A001.bmp", "A002.bmp", "image.inf"})
                    EXPECT_EQ(names.count(prefix + file), 1u) << prefix + file;
            }
        }
        EXPECT_GE(withData, 5);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingResultsTest, SettingsCopiesThatCannotBeWrittenAtTheRunsEndAreToldAndStopNobody)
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
        // The run's end writes the display settings into its own copy, which cannot take them:
        // its replay would show other rows than the user's, which the user is told, naming the
        // file; the run ends all the same.
        const std::vector<std::string>& copies = dialog.WriterTimer().Writer().SettingFolderList();
        ASSERT_FALSE(copies.empty());
        const std::string blocked = copies[0] + kTermSettingName;
        std::filesystem::remove(blocked);
        ASSERT_TRUE(CreateFolders(blocked));
        ASSERT_NO_FATAL_FAILURE(end());
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DISPLAY_SETTINGS_NOT_SAVED});
        ASSERT_FALSE(host_.Messages().empty());
        EXPECT_TRUE(host_.Messages().back().text.contains(FileNameToScreen(blocked))) << host_.Messages().back().text.toStdString();
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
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

TEST_F(SamplingStartTest, ALimitNoticeAndASearchsEndTakenWhileTheRunStopsEndItOnceAndStartNothing)
{
    TempFolder results;
    // Stations 1 and 3 set up; the SEARCH method.
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               "[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=0\r\n"));
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=3\r\n"
                    "harvmon_opt_result_savepath=" + results.Path() + "tree\r\n");
    const auto dialog = OpenDialog();
    CMsgQueue& queue = app_->Queue();
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_DATA));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    ASSERT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS);
    EXPECT_EQ(SentCodes(TakeWorkerMessages(queue)), (std::vector<int>{WC_SEARCH}));
    host_.ClearMessages();
    // A message box runs the window's events while it is open, as a modal one does.
    host_.OnMessage([](const MessageBoxRequest&) { QTest::qWait(100); });

    // The user ends the run before its search has ended. The worker's search notices and a
    // result past the limit wait in the queue, and the end handles them while it stops the
    // stations.
    app_->Link().receivedResultCount = 3;
    ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_STARTED), 0);
    ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, 1, 1), 0);
    ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, 3, 3), 0);
    ASSERT_EQ(queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_DONE_OPTION, 2), 0);
    ASSERT_EQ(queue.PostInt3(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 2, 0), 0);
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_END));
    WaitTaken(*app_);
    QTest::qWait(200);
    host_.OnMessage({});

    // One end: each station stopped once, none started, no limit told of a run that ended.
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{{WC_SEND_STOP, "1"}, {WC_SEND_STOP, "3"}}));
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
    EXPECT_TRUE(host_.MessageIds().empty());
    EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
    dialog->OnDestroy();
}

} // namespace
