// The ceiling of the result room on a running result server, set small by each test: a store
// that fills stops the reading until a writer makes room, and nothing is lost or answered
// before it is held; a sensor that sends images and no result is held at the ceiling while
// the others go on; a held connection ends with the server, or when its sensor goes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/result_server.h"
#include "link/worker_code.h"
#include "tests/link/loopback.h"
#include "tests/link/result_server_support.h"

namespace {

using namespace std::chrono_literals;

constexpr size_t kCeiling = 1u << 20;
constexpr int kStation = 5;

bool Readable(const RawConnection& peer)
{
    pollfd fd{peer.Socket(), POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

class ResultRoomTest : public ResultServerTest {
protected:
    void SetUp() override
    {
        ResultServerTest::SetUp();
        context_.resultBuffers.SetCeiling(kCeiling);
        SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    }
    CResultBuffers& Buffers() { return context_.resultBuffers; }
    // The results announced stored (notice 23 of part kind 0) of the station.
    size_t ResultsAnswered() const
    {
        const std::vector<std::string> texts = Texts(WN_RESULT_STORED);
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), std::to_string(kStation) + " 1 0 0 "));
    }
    // A sensor that sends image information and then images of 200,000 bytes and no result,
    // each after the last one's reply, until the server stops reading: the images answered.
    int SendImagesUntilHeld(RawConnection& peer)
    {
        EXPECT_TRUE(Connect(peer));
        EXPECT_TRUE(peer.Send(Request(kStation, "N02", N02("objtype = 0001\r\n"))));
        EXPECT_EQ(peer.Receive(19), Reply(kStation, "N02", 0));
        const std::string image = Bytes(200000, 7);
        int answered = 0;
        for (int i = 0; i < 40 && Buffers().Waiting() == 0; ++i) {
            EXPECT_TRUE(peer.Send(Request(kStation, "N01", N01(1, 0, "A001.bmp", image))));
            EXPECT_TRUE(WaitUntil([&] { return Readable(peer) || Buffers().Waiting() == 1; }));
            if (Readable(peer)) {
                EXPECT_EQ(peer.Receive(19), Reply(kStation, "N01", 0));
                ++answered;
            }
        }
        return answered;
    }
};

// Pushed results of 300,000 bytes fill the store to its ceiling of 1 MiB while nothing is
// written: the connection stops reading with every answered result held. A writer that
// drains the stores then lets the rest in, and what it took out is everything the simulator
// saw answered, in order.
TEST_F(ResultRoomTest, AFullStoreStopsTheReadingUntilTheWriterMakesRoom)
{
    constexpr int kResults = 12;
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimArgs({"--push", std::to_string(kResults), "--stations", "05-05", "--images", "2",
                                   "--image-size", "100000", "--data-size", "100000"})));
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == 1; }));
    const int held = context_.stores[0].GetRecordCount(kStation, 1);
    EXPECT_GE(held, 1);
    EXPECT_LT(held, kResults);
    EXPECT_GE(Buffers().HeldBytes(), kCeiling);
    EXPECT_GE(Buffers().StoredBytes(), static_cast<size_t>(held) * 300000);
    // Nothing answered that is not held.
    EXPECT_EQ(ResultsAnswered(), static_cast<size_t>(held));

    // The writer: a pass over the store that is not filling, then the flip.
    std::vector<Stored> drained;
    std::atomic<bool> done{false};
    const auto pass = [&] {
        CResultStore& store = context_.StoreToDrain(context_.storeSelector.load());
        for (Stored& record : Records(store, kStation, 1))
            drained.push_back(std::move(record));
        while (store.RemoveFirstRecord(kStation, 1) == RESULT_STORE_OK) {
        }
        context_.FlipStoreSelector();
    };
    std::thread writer([&] {
        while (!done.load()) {
            pass();
            std::this_thread::sleep_for(1ms);
        }
        pass();
        pass();
    });
    const SimPushLine line = ParseSimPushLine(sim.ReadLine());
    done = true;
    writer.join();
    EXPECT_EQ(sim.Stop(), 0);
    ASSERT_TRUE(line.valid);
    EXPECT_EQ(line.results, kResults);
    EXPECT_EQ(line.refused, 0);
    EXPECT_EQ(drained.size(), static_cast<size_t>(kResults));
    EXPECT_EQ(HashOf(drained), line.hash);
    EXPECT_EQ(Buffers().StoredBytes(), 0u);
}

// Images sent without a result count against the ceiling: the sensor gets its replies until
// what it holds reaches the ceiling, and then no more. Another sensor's result still goes
// through meanwhile (the writer has nothing to make room with), and when the held sensor goes,
// its room comes back.
TEST_F(ResultRoomTest, ASensorSendingImagesAndNoResultIsHeldAtTheCeiling)
{
    RawConnection images;
    const int answered = SendImagesUntilHeld(images);
    ASSERT_EQ(Buffers().Waiting(), 1);
    EXPECT_GE(answered, 1);
    EXPECT_LE(static_cast<size_t>(answered - 1) * 200000, kCeiling);
    EXPECT_LE(Buffers().HeldBytes(), kCeiling + 2 * 200000);
    EXPECT_FALSE(Readable(images));

    RawConnection other;
    ASSERT_TRUE(Connect(other));
    ASSERT_TRUE(other.Send(Request(kStation + 1, "N02", N02("objtype = 0001\r\n"))));
    EXPECT_EQ(other.Receive(19), Reply(kStation + 1, "N02", 0));
    ASSERT_TRUE(other.Send(Request(kStation + 1, "N00", N00(1, 0, 1, "result"))));
    EXPECT_EQ(other.Receive(19), Reply(kStation + 1, "N00", 0));
    EXPECT_EQ(context_.stores[0].GetRecordCount(kStation + 1, 1), 1);
    EXPECT_EQ(context_.stores[0].GetRecordCount(kStation, 1), 0);

    images.Close();
    EXPECT_TRUE(WaitUntil([&] { return Buffers().Waiting() == 0 && Buffers().HeldBytes() < 200000; }));
}

// A connection held at the ceiling ends with the server: the stop does not wait for room.
TEST_F(ResultRoomTest, AStopWhileAConnectionWaitsForRoomEndsIt)
{
    RawConnection images;
    SendImagesUntilHeld(images);
    ASSERT_EQ(Buffers().Waiting(), 1);
    EXPECT_EQ(StopResultServer(context_, server_), 0);
    EXPECT_EQ(images.ReceiveToEnd(), "");
    EXPECT_EQ(Buffers().Waiting(), 0);
    EXPECT_EQ(Buffers().HeldBytes(), 0u);
}

// A search answer needs no room: it is answered and entered while the room is at its ceiling.
TEST_F(ResultRoomTest, ASearchAnswerComesInAtTheCeiling)
{
    RawConnection images;
    SendImagesUntilHeld(images);
    ASSERT_EQ(Buffers().Waiting(), 1);
    RawConnection search;
    ASSERT_TRUE(Connect(search));
    ASSERT_TRUE(search.Send(Request(0x1F, "N10", ",1F,c0a80114,RDA410K ,")));
    EXPECT_EQ(search.ReceiveToEnd(), Reply(0x1F, "N10", 0));
    EXPECT_EQ(Buffers().Waiting(), 1);
}

} // namespace
