// gleanor's whole collection road against simulated sensors: the setup finds and reads them,
// the sampling start makes them push, the result server stores, the writer pass writes the
// result tree, the sampling end stops them; every result stored is written, none lost or
// dropped.
#include <QComboBox>
#include <QTest>

#include <cstring>


#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/writer_timer.h"
#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/result_tree.h"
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
// Results received before the sampling end.
constexpr int kEnough = 1000;

class CollectionRoadTest : public GleanorTest {
protected:
    CollectionRoadTest()
    {
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "0001.typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n1,1,Blob,-1,Area,4,10:0\r\n"));
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                        result_.Path() + "tree\r\n");
    }

    // Stations 1 to `count` of one simulated sensor, found and read by the setup.
    void StartAndSetUp(CGleanorDlg& dialog, int count, const std::vector<std::string>& extra)
    {
        GleanorTest::StartAndSetUp(sim_, dialog, count, data_.Path(), extra);
    }

    // Each station's count of results answered 00, from the line it prints once its push ends.
    int PushedResults(int stations)
    {
        int pushed = 0;
        for (int i = 0; i < stations; ++i) {
            const SimPushLine line = ParseSimPushLine(PumpedLineStartingWith(sim_, ""));
            EXPECT_TRUE(line.valid);
            pushed += static_cast<int>(line.results);
        }
        return pushed;
    }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(CollectionRoadTest, FourSensorsResultsAreWrittenIntoPairsWithNothingLost)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        StartAndSetUp(dialog, kStations, {"--images", "2", "--image-size", "2048", "--data-size", "512"});
        dialog.OnCommand(ID_MODE_DATA);
        dialog.OnCommand(ID_OPERATION_SAMPLING_START);
        LinkContext& link = app_->Link();
        EXPECT_EQ(link.samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() >= kEnough; }, 30000));
        // The end proper (the command's replay switch would reset the counters): from here
        // on the result server stores nothing, so the received count stays.
        dialog.EndSampling();
        // Every stop reached the worker, though the result server's notices filled the queue.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_END});
        EXPECT_EQ(link.samplingState.load(), SAMPLING_STOPPED);

        // Each station prints what it had answered once its push has stopped.
        const int pushed = PushedResults(kStations);

        // Once the stores are empty nothing more is stored or counted.
        CResultWriter& writer = dialog.WriterTimer().Writer();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !link.stores[0].HasRecords(-1, -1) && !link.stores[1].HasRecords(-1, -1) &&
                       writer.Counts().processedResults >= link.receivedResultCount.load();
            },
            kWaitMs));
        const int received = link.receivedResultCount.load();
        // A result answered after the end is not stored; every one stored is written. The
        // first station's start answer resets both counters, so records received before it
        // and written after it count as written only.
        EXPECT_GE(received, kEnough);
        EXPECT_GE(writer.Counts().processedResults, received);
        EXPECT_LE(writer.Counts().processedResults, pushed);
        EXPECT_EQ(writer.Counts().lost, 0);
        EXPECT_EQ(writer.Counts().unlistedDropped, 0);
        EXPECT_GE(CountFiles(result_.Path() + "tree/", ".dat"), kStations);
        EXPECT_EQ(CountFiles(result_.Path() + "tree/", ".dat"), CountFiles(result_.Path() + "tree/", ".cnt"));
        const int written = CountPairRecords(result_.Path() + "tree/");
        EXPECT_GE(written, received);
        EXPECT_LE(written, pushed);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(CollectionRoadTest, ASensorThatDisconnectsMidResultLosesOnlyThatResult)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Each station's connection closes inside the first frame of its second result.
        StartAndSetUp(dialog, 2, {"--fault", "pushdrop", "--images", "1", "--image-size", "1024"});
        dialog.OnCommand(ID_MODE_DATA);
        dialog.OnCommand(ID_OPERATION_SAMPLING_START);
        EXPECT_EQ(PushedResults(2), 2);
        LinkContext& link = app_->Link();
        CResultWriter& writer = dialog.WriterTimer().Writer();
        dialog.EndSampling();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !link.stores[0].HasRecords(-1, -1) && !link.stores[1].HasRecords(-1, -1); }, kWaitMs));
        // The first result of each station, nothing of the second.
        EXPECT_EQ(CountPairRecords(result_.Path() + "tree/"), 2);
        EXPECT_EQ(writer.Counts().lost, 0);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_END});
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
