// gleanor's whole collection road against simulated sensors: the setup finds and reads them,
// the sampling start makes them push, the result server stores, the writer pass writes the
// result tree, the sampling end stops them; nothing received is lost or dropped.
#include <QComboBox>
#include <QTest>


#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/writer_timer.h"
#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"

namespace {

// The files below the folder whose names end in the extension.
int CountFiles(const std::string& folder, const std::string& extension)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return 0;
    int count = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder)
            count += CountFiles(folder + entry.name + "/", extension);
        else if (entry.name.size() > extension.size() &&
                 entry.name.compare(entry.name.size() - extension.size(), extension.size(), extension) == 0)
            ++count;
    }
    return count;
}

constexpr int kStations = 4;
// Results received before the sampling end (a short run on two cores).
constexpr int kEnough = 200;

class CollectionRoadTest : public GleanorTest {
protected:
    CollectionRoadTest()
    {
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "0001.typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf", "columns"));
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                        result_.Path() + "tree\r\n");
    }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(CollectionRoadTest, FourSensorsResultsAreWrittenIntoPairsWithNothingLost)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        const int resultPort = ResultPort(*app_);
        ASSERT_GT(resultPort, 0);
        ASSERT_TRUE(sim_.Start({"--stations", Format("01-%02x", kStations), "--search-port", "0", "--result-port",
                                std::to_string(resultPort), "--data-dir", data_.Path(), "--images", "2",
                                "--image-size", "2048", "--data-size", "512"}));
        const std::string line = sim_.ReadLine();
        ASSERT_EQ(line.rfind("search-port ", 0), 0u) << line;
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                          "rda_opt_broadcastport=%s\r\nrda_opt_select_method_ip=0\r\n",
                                          sim_.ToolPort(), line.substr(12).c_str())));
        dialog.LoadSamplingSettings();

        dialog.OnCommand(ID_OPERATION_SETUP);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.SetupState() == nullptr; }, kWaitMs));
        ASSERT_EQ(dialog.Item<QComboBox>(IDC_STATION)->count(), kStations);

        dialog.OnCommand(ID_MODE_DATA);
        dialog.OnCommand(ID_OPERATION_SAMPLING_START);
        LinkContext& link = app_->Link();
        EXPECT_EQ(link.samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() >= kEnough; }, 30000));
        dialog.OnCommand(ID_OPERATION_SAMPLING_END);
        EXPECT_EQ(link.samplingState.load(), SAMPLING_STOPPED);

        CResultWriter& writer = dialog.WriterTimer().Writer();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !link.stores[0].HasRecords(-1, -1) && !link.stores[1].HasRecords(-1, -1) &&
                       writer.Counts().processedResults >= kEnough;
            },
            kWaitMs));
        EXPECT_GE(writer.Counts().processedResults, kEnough);
        EXPECT_EQ(writer.Counts().lost, 0);
        EXPECT_EQ(writer.Counts().unlistedDropped, 0);
        EXPECT_GE(CountFiles(result_.Path() + "tree/", ".dat"), kStations);
        EXPECT_EQ(CountFiles(result_.Path() + "tree/", ".dat"), CountFiles(result_.Path() + "tree/", ".cnt"));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
