// The station gleanor shows is the one its station box shows, whatever Termsettng.ini holds at
// the start: the box, the type and the item rows agree, an output-data start receives from that
// station (or asks for one when none is listed), and Exit keeps that station for the next start.
#include <optional>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/display_settings.h"
#include "harvmon/harvmon_ini.h"
#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"

namespace {

QStringList ItemRows(CDialog& dialog)
{
    QStringList rows;
    const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(2);
    return rows;
}

struct StartCase {
    const char* what;
    std::optional<std::string> term; // Termsettng.ini's contents; none: no file
    bool stations;                   // the settings folder lists stations 1 and 3
    // What is seen and kept: the station box's text (empty: none), the type, the rows, then
    // harvmon.ini key 14 and Termsettng.ini after Exit (none: no file).
    QString station;
    QString type;
    QStringList rows;
    int keptStation;
    std::optional<std::string> keptTerm;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.what;
}

const QStringList kRows{"Area", "Count"};
const StartCase kStartCases[] = {
    {"no Termsettng.ini", std::nullopt, true, "001", "0002", kRows, 1, "001\r\n"},
    {"an empty Termsettng.ini", std::string(), true, "001", "0002", kRows, 1, "001\r\n"},
    {"a station that is not listed", std::string("007\r\n"), true, "001", "0002", kRows, 1, "001\r\n"},
    {"a station that is listed", std::string("003\r\n"), true, "003", "0001", {}, 3, "003\r\n"},
    {"no station listed", std::nullopt, false, "", "", {}, -1, std::nullopt},
};

class ShownStationAtStart : public GleanorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ShownStationAtStart, TheBoxsStationIsShownReceivedFromAndKept)
{
    const StartCase& c = GetParam();
    const std::string folder = program_.Path() + "fileformat/";
    if (c.stations) {
        WriteDisplaySettingsFolder(folder);
        ASSERT_TRUE(WriteWholeFile(folder + "001_0002_itemsettng.ini",
                                   "2_Area_-1_255_NoData_NoData_TRUE\r\r\n3_Count_-1_65280_NoData_NoData_TRUE\r\r\n"));
        ASSERT_TRUE(RemoveFile(folder + kTermSettingName));
    } else {
        ASSERT_TRUE(CreateFolders(folder));
    }
    if (c.term) {
        ASSERT_TRUE(WriteWholeFile(folder + kTermSettingName, *c.term));
    }
    TempFolder output;
    WriteHarvMonIni("harvmon_opt_output_savepath=" + output.Path() + "out\r\n");
    // The stations at loopback addresses of their own, reached with the SELECT method.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini", "1,127.0.1.1\r\n3,127.0.1.3\r\n"));
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--stations", "01-03", "--journal", "-", "--online-period-ms", "20"}));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                      "rda_opt_select_method_ip=2\r\n",
                                      sim.ToolPort())));
    const int shownStation = c.station.isEmpty() ? -1 : c.station.toInt();
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        EXPECT_EQ(dialog.Item<QComboBox>(IDC_STATION)->currentText(), c.station);
        EXPECT_EQ(dialog.ShownStation(), shownStation);
        EXPECT_EQ(dialog.Item<QComboBox>(IDC_TYPE)->currentText(), c.type);
        EXPECT_EQ(dialog.ShownType(), c.type.isEmpty() ? -1 : c.type.toInt());
        EXPECT_EQ(ItemRows(dialog), c.rows);

        // The output-data start receives from the station shown, or asks for one.
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_OUTPUT));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        if (shownStation < 0) {
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_NOT_CHOSEN});
            EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        } else {
            // The worker's reception connects to the station's own address.
            const std::string opened = PumpedLineStartingWith(sim, "open ");
            EXPECT_EQ(LineWord(opened, 2), Format("%02x", shownStation)) << opened;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog.GetDlgItemText(IDC_STATUS) == app_->Strings().Text(IDS_UNDER_OPERATION); },
                kWaitMs));
            EXPECT_TRUE(host_.MessageIds().empty());
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
            EXPECT_EQ(LineWord(PumpedLineStartingWith(sim, "close "), 2), Format("%02x", shownStation))
                << "the reception has ended";
            ASSERT_TRUE(
                QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        }
        // Back in replay, the same station.
        EXPECT_EQ(dialog.Item<QComboBox>(IDC_STATION)->currentText(), c.station);
        EXPECT_EQ(dialog.ShownStation(), shownStation);
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_FILE_EXIT));
    }));
    ASSERT_EQ(sim.Stop(), 0);
    CHarvMonIni ini;
    ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
    EXPECT_EQ(ini.GetValue(HARVMON_SET_TERM), c.keptStation);
    std::string term;
    if (c.keptTerm) {
        ASSERT_TRUE(ReadWholeFile(folder + kTermSettingName, term));
        EXPECT_EQ(term, *c.keptTerm);
    } else {
        EXPECT_FALSE(FileExists(folder + kTermSettingName));
    }
}

INSTANTIATE_TEST_SUITE_P(Termsettng, ShownStationAtStart, ::testing::ValuesIn(kStartCases));

} // namespace
