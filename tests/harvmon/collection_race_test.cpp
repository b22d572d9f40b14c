// The collection road without the window: sixteen simulated stations push at once to the
// result server, whose connection threads fill one store while the writer's passes drain the
// other and flip them; every result answered is written once, into pairs whose count files
// match. Run under ThreadSanitizer as well.
#include <cstring>

#include <gtest/gtest.h>

#include "harvmon/result_writer.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/link/result_server_support.h"
#include "tests/support/result_tree.h"

namespace {

constexpr int kStations = 16;
constexpr int kResultsEach = 25;

class CollectionRace : public ResultServerTest {};

TEST_F(CollectionRace, SixteenStationsPushWhileTheWriterPasses)
{
    TempFolder results;
    CResultWriter writer(context_, LibraryBinder(), nullptr);
    writer.Settings().resultFolder = results.Path();
    writer.Settings().settingsFolder = program_.Path() + "fileformat/";
    writer.Settings().collectResults = true;
    writer.Settings().collectImages = true;
    std::vector<int> stations;
    for (int station = 1; station <= kStations; ++station) {
        const std::string folder = Format("%ssta%03d/", writer.Settings().settingsFolder.c_str(), station);
        ASSERT_TRUE(CreateFolders(folder));
        ASSERT_TRUE(WriteWholeFile(folder + "0001.inf", ""));
        stations.push_back(station);
    }
    writer.BuildWriterKeyList(stations);
    writer.StartRun();
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);

    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimArgs({"--stations", Format("01-%02x", kStations), "--push", std::to_string(kResultsEach),
                                   "--images", "2", "--image-size", "512", "--data-size", "256"})));
    // The passes run while the stations push; each station's line comes once it is done.
    long pushed = 0;
    for (int lines = 0; lines < kStations;) {
        writer.RunPass(false);
        const std::string line = sim.ReadLine(std::chrono::milliseconds(2));
        if (line.empty())
            continue;
        const SimPushLine push = ParseSimPushLine(line);
        ASSERT_TRUE(push.valid) << line;
        pushed += push.results;
        ++lines;
    }
    EXPECT_EQ(pushed, kStations * kResultsEach);
    SetSampling(SAMPLING_STOPPED);
    for (int pass = 0; pass < 100 && writer.RunPass(false).rearm; ++pass) {
    }
    EXPECT_FALSE(context_.stores[0].HasRecords(-1, -1));
    EXPECT_FALSE(context_.stores[1].HasRecords(-1, -1));
    EXPECT_EQ(writer.Counts().processedResults, pushed);
    EXPECT_EQ(writer.Counts().lost, 0);
    EXPECT_EQ(writer.Counts().unlistedDropped, 0);
    EXPECT_EQ(CountPairRecords(results.Path()), pushed);
    EXPECT_EQ(context_.receivedResultCount.load(), pushed);
}

} // namespace
