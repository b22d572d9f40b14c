// gleanor on the user's road, as `scripts/run gleanor` walks it, against simulated sensors:
// Setup finds and reads them and shows a station, its type and its graph items at once,
// Sampling start draws the histograms of what they push, Sampling end replays the run on the
// same key, a restart shows it again. Beside it: a setup that shows again the key shown
// before it, one station, none, a type without items, the display reset, the output-data
// mode with the search, a search that finds a station twice.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/view_histgram.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/display_settings.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"

namespace {

constexpr const char* kColumnsHeading = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n";
// The graph items of a type as Item Set writes them: module 1's Area and Count, both checked.
constexpr const char* kGraphItems = "1_Area_-1_255_NoData_NoData_TRUE\r\r\n1_Count_-1_65280_NoData_NoData_TRUE\r\r\n";
const std::vector<std::string> kPush{"--images", "1", "--image-size", "1024", "--data-size", "64"};

// What the user sees of the shown key: the two boxes, the types offered, the item rows.
struct Seen {
    QString station;
    QString type;
    bool typeEnabled = false;
    QStringList types;
    QStringList rows;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "station '" << seen.station.toStdString() << "' type '" << seen.type.toStdString() << "' "
         << (seen.typeEnabled ? "enabled" : "disabled") << " of [" << seen.types.join(",").toStdString()
         << "] rows [" << seen.rows.join(",").toStdString() << "]";
}

Seen SeenIn(CDialog& dialog)
{
    Seen seen;
    const auto* station = dialog.Item<QComboBox>(IDC_STATION);
    const auto* type = dialog.Item<QComboBox>(IDC_TYPE);
    seen.station = station->currentText();
    seen.type = type->currentText();
    seen.typeEnabled = type->isEnabled();
    for (int i = 0; i < type->count(); ++i)
        seen.types << type->itemText(i);
    const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        seen.rows << list->topLevelItem(i)->text(2);
    return seen;
}

class UserRoadTest : public GleanorTest {
protected:
    UserRoadTest()
    {
        // The sensors' two types: type 1, whose results they push, with module 1's Area and
        // Count; type 2 without any item.
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        for (const char* type : {"0001", "0002"})
            EXPECT_TRUE(WriteWholeFile(data_.Path() + type + ".typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   std::string(kColumnsHeading) + "1,1,Blob,-1,Area,4,10:0\r\n1,1,Blob,-1,Count,1,3:0\r\n"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0002.inf", kColumnsHeading));
        for (int station = 1; station <= 3; ++station)
            WriteSetting(Format("%03d_0001_itemsettng.ini", station), kGraphItems);
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                        result_.Path() + "tree\r\n");
    }

    void WriteSetting(const std::string& name, const std::string& contents) const
    {
        ASSERT_TRUE(CreateFolders(program_.Path() + "fileformat"));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "fileformat/" + name, contents));
    }

    // Sampling start clicked in graph priority, and waited for until the first pane shows
    // pushed values.
    void StartAndDraw(CGleanorDlg& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_OPERATION));
        const CViewHistgram& pane = dialog.GraphPane(0);
        ASSERT_TRUE(QTest::qWaitFor([&pane] { return pane.Values().size() >= 10; }, kWaitMs));
        EXPECT_TRUE(pane.isVisible());
    }

    // Sampling end clicked, and waited for until the replay of the run is shown.
    void EndAndReplay(CGleanorDlg& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
    }

    // Data Read clicked; in its dialog the day history file of the run is chosen with
    // Reference (its last run is selected) and OK clicked: that run replayed.
    void ReadLastRun(CGleanorDlg& dialog)
    {
        const std::string history = dialog.WriterTimer().Writer().DayHistoryPath();
        host_.QueueModal([this, history](CDialog& read) {
            host_.QueueFile(history);
            read.OnCommand(IDC_DATA_READ_REFERENCE);
            read.OnCommand(IDOK);
        });
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_FILE_DATA_READ));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
    }

    const Seen firstStation_{"001", "0001", true, {"0001", "0002"}, {"Area", "Count"}};
    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(UserRoadTest, TheKeyShownAfterSetupIsDrawnWhileSamplingReplayedAtTheEndAndShownAfterARestart)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 3, data_.Path(), kPush));
        // The settings folder held the graph items: the setup asks before it overwrites it.
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_SETUP_END}));
        EXPECT_EQ(SeenIn(dialog), firstStation_);
        EXPECT_EQ(dialog.ShownStation(), 1);
        EXPECT_EQ(dialog.ShownType(), 1);

        // Both graph items of station 1 drawn from its pushed results.
        ASSERT_NO_FATAL_FAILURE(StartAndDraw(dialog));
        EXPECT_TRUE(dialog.GraphPane(1).isVisible());
        EXPECT_FALSE(dialog.GraphPane(1).Values().empty());

        // The replay of the run shows the same key, drawn from what was written.
        ASSERT_NO_FATAL_FAILURE(EndAndReplay(dialog));
        EXPECT_EQ(SeenIn(dialog), firstStation_);
        EXPECT_EQ(dialog.ShownType(), 1);
        EXPECT_GT(app_->ReplayStore().GetRecordCount(1, 1), 0);
        EXPECT_FALSE(dialog.GraphPane(0).Values().empty());
        EXPECT_FALSE(dialog.GraphPane(1).Values().empty());
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_SETUP_END}));
        dialog.EndDialog(IDOK);
    }));
    ASSERT_EQ(sim_.Stop(), 0);

    // The program started again.
    app_ = std::make_unique<CGleanorApp>(host_, LanguageId::English);
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(SeenIn(dialog), firstStation_);
        EXPECT_EQ(dialog.ShownStation(), 1);
        dialog.EndDialog(IDOK);
    }));
    std::string term;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + "fileformat/" + kTermSettingName, term));
    EXPECT_EQ(term, "001\r\n");
    std::string types;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + "fileformat/" + kTypeSettingName, types));
    EXPECT_EQ(types, "001_0001\r\n");
}

TEST_F(UserRoadTest, ASetupShowsAgainTheKeyShownBeforeIt)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 3, data_.Path(), kPush));
        Choose(dialog, IDC_STATION, "003");
        Choose(dialog, IDC_TYPE, "0001");
        const Seen third{"003", "0001", true, {"0001", "0002"}, {"Area", "Count"}};
        ASSERT_EQ(SeenIn(dialog), third);
        // The second row unchecked: the rows the setup shows again are the user's.
        dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(SetUpStations(dialog));
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_SETUP_END}));
        EXPECT_EQ(SeenIn(dialog), third);
        EXPECT_EQ(dialog.ShownStation(), 3);
        EXPECT_EQ(dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(1)->checkState(0), Qt::Unchecked);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(UserRoadTest, OneStationShowsItsLastTypeAndATypeWithoutItemsIsToldAtSetupStartAndDataRead)
{
    WriteSetting(kTypeSettingName, "001_0002\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 1, data_.Path(), kPush));
        EXPECT_EQ(SeenIn(dialog), (Seen{"001", "0002", true, {"0001", "0002"}, {}}));
        EXPECT_EQ(host_.MessageIds(),
                  (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_SETUP_END, IDS_TYPE_WITHOUT_ITEMS}));

        // The start goes on: the sensor pushes and the writer writes, with nothing to draw.
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_GRAPH));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_OPERATION));
        LinkContext& link = app_->Link();
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() >= 5; }, kWaitMs));
        EXPECT_TRUE(dialog.GraphPane(0).Values().empty());
        ASSERT_NO_FATAL_FAILURE(EndAndReplay(dialog));
        EXPECT_EQ(SeenIn(dialog), (Seen{"001", "0002", true, {"0001", "0002"}, {}}));

        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(ReadLastRun(dialog));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});
        EXPECT_TRUE(dialog.Menu()->Item(ID_OPERATION_DISPLAY_RESET)->isEnabled());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(UserRoadTest, ASetupThatFindsNoStationSaysSoAndShowsNothing)
{
    // A search port where nothing answers: a socket of this test that never reads.
    const int quiet = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(quiet, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(quiet, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(quiet, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_broadcastport=%d\r\n"
                                      "rda_opt_select_method_ip=0\r\n",
                                      ntohs(address.sin_port))));
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(SetUpStations(dialog));
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_NO_SENSOR_FOUND}));
        EXPECT_EQ(SeenIn(dialog), Seen{});
        EXPECT_EQ(dialog.ShownStation(), -1);
        EXPECT_EQ(dialog.ShownType(), -1);
        EXPECT_EQ(dialog.Item<QComboBox>(IDC_STATION)->count(), 0);
        dialog.EndDialog(IDOK);
    }));
    ::close(quiet);
}

TEST_F(UserRoadTest, TheDisplayResetAfterARunAndDuringAReplayEmptiesThePanesOnTheShownStation)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 2, data_.Path(), kPush));
        ASSERT_NO_FATAL_FAILURE(StartAndDraw(dialog));
        ASSERT_NO_FATAL_FAILURE(EndAndReplay(dialog));
        ASSERT_FALSE(dialog.GraphPane(0).Values().empty());

        const auto resetShows = [&](const char* when) {
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_DISPLAY_RESET)) << when;
            EXPECT_TRUE(dialog.GraphPane(0).Values().empty()) << when;
            EXPECT_TRUE(dialog.GraphPane(1).Values().empty()) << when;
            EXPECT_EQ(app_->displayMode, COLLECT_GRAPH) << when;
            EXPECT_EQ(SeenIn(dialog), firstStation_) << when;
            EXPECT_EQ(dialog.Item<QComboBox>(IDC_STATION)->currentText(),
                      QString::fromStdString(Format("%03d", dialog.ShownStation())))
                << when;
            EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 1), 0) << when;
            EXPECT_FALSE(dialog.Menu()->Item(ID_OPERATION_DISPLAY_RESET)->isEnabled()) << when;
        };
        resetShows("after the run");

        ASSERT_NO_FATAL_FAILURE(ReadLastRun(dialog));
        ASSERT_EQ(app_->displayMode, COLLECT_REPLAY);
        ASSERT_FALSE(dialog.GraphPane(0).Values().empty());
        resetShows("during the replay");
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_SETUP_END}));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(UserRoadTest, TheOutputDataModeWithTheSearchStartsTheShownStationOnceTheSearchHasEnded)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 2, data_.Path(), kPush));
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_OUTPUT));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        EXPECT_EQ(app_->displayMode, COLLECT_OUTPUT_DATA);
        // The sensor's online reception answers once the worker has reached it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_OPERATION); }, kWaitMs));
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_SETUP_END}));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_SUSPENSION); },
            kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
}

// A search that finds a station twice ends a start that waits for it, in either mode.
class DuplicateSearchStartTest : public UserRoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(DuplicateSearchStartTest, EndsTheStartWithItsMessage)
{
    const int mode = GetParam();
    // Stations 1 and 3 known from an earlier setup, station 1 shown; the sensor answers each
    // search twice.
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    ASSERT_TRUE(RunProgram([this, mode](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartSim(sim_, 1, data_.Path(), {"--fault", "dupsearch"}));
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, mode));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !host_.MessageIds().empty(); }, kWaitMs));
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DUPLICATE_STATION});
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
        EXPECT_TRUE(dialog.Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
        EXPECT_FALSE(dialog.Menu()->Item(ID_OPERATION_SAMPLING_END)->isEnabled());
        dialog.EndDialog(IDOK);
    }));
}

INSTANTIATE_TEST_SUITE_P(GraphAndOutputData, DuplicateSearchStartTest, ::testing::Values(ID_MODE_GRAPH, ID_MODE_OUTPUT));

} // namespace
