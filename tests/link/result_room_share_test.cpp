// One ceiling over the room of every connection: at the ceiling with nothing stored, the room
// in use is the connections' own, and the ceiling is shared out among the connections that
// hold room. Sensors that send images and no result hold the ceiling between them, not a
// ceiling each; each waits at its share while a well-behaved sensor's results, a search
// answer and a stop still get through.
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/result_server.h"
#include "link/worker_code.h"
#include "platform/unique_fd.h"
#include "tests/link/loopback.h"
#include "tests/link/result_server_support.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// The buffers alone, at a ceiling of 12 MiB that the connections' room fills: each step is
// one connection asking before its next frame with the room it holds.
TEST(ResultStoreShare, AtTheCeilingWithNothingStoredAConnectionReadsUpToItsShare)
{
    CResultBuffers buffers(12 * kMiB);
    std::vector<ResultBytes> taken;
    for (int i = 0; i < 12; ++i)
        taken.push_back(buffers.Take(kMiB));
    ASSERT_EQ(buffers.HeldBytes(), 12 * kMiB);
    CResultBuffers::Share a(buffers);
    CResultBuffers::Share b(buffers);
    CResultBuffers::Share c(buffers);
    CResultBuffers::Share d(buffers);

    struct Step {
        const char* what;
        CResultBuffers::Share* share;
        size_t own;
        bool reads;
        int holding; // connections holding room after the step
    };
    const Step steps[] = {
        {"a alone: the whole ceiling is its share", &a, 8 * kMiB, true, 1},
        {"b beside a: 6 MiB each", &b, 3 * kMiB, true, 2},
        {"a beyond its share of 6 MiB", &a, 8 * kMiB, false, 2},
        {"c before its first frame counts itself: 4 MiB each", &c, 0, true, 2},
        {"c at its share", &c, 4 * kMiB, false, 3},
        {"b below its share of 4 MiB", &b, 3 * kMiB, true, 3},
        {"d before its first frame: 3 MiB each", &d, 0, true, 3},
        {"b, with d holding nothing yet", &b, 3 * kMiB, true, 3},
        {"d holding: b at its share of 3 MiB", &d, kMiB, true, 4},
        {"b at 3 MiB of 3", &b, 3 * kMiB, false, 4},
        {"c has stored its result: it holds nothing", &c, 0, true, 3},
        {"b below 4 MiB again", &b, 3 * kMiB, true, 3},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(buffers.MayTake(*step.share, step.own, -1), step.reads) << step.what;
        EXPECT_EQ(buffers.Holding(), step.holding) << step.what;
    }

    // With something stored, the writer makes the room: no connection reads at the ceiling,
    // however little it holds.
    buffers.Stored(1);
    EXPECT_FALSE(buffers.MayTake(b, 3 * kMiB, -1));
    EXPECT_FALSE(buffers.MayTake(c, 0, -1));
    buffers.Unstored(1);
    // Below the ceiling, every connection reads, whatever its share.
    taken.pop_back();
    EXPECT_TRUE(buffers.MayTake(a, 8 * kMiB, -1));
    taken.push_back(buffers.Take(kMiB));
    EXPECT_FALSE(buffers.MayTake(a, 8 * kMiB, -1));
}

// A connection waiting at its share is woken when another stops holding room while nothing is
// stored (the shares have grown), by its telling so or by its end; while something is stored,
// the writer's removal wakes it instead.
TEST(ResultStoreShare, AConnectionThatStopsHoldingRoomWakesThoseAtTheirShare)
{
    CResultBuffers buffers(12 * kMiB);
    std::vector<ResultBytes> taken;
    for (int i = 0; i < 12; ++i)
        taken.push_back(buffers.Take(kMiB));
    const UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(wake);
    const auto woken = [&] {
        eventfd_t signalled = 0;
        return ::eventfd_read(wake.Get(), &signalled) == 0;
    };
    CResultBuffers::Share a(buffers);
    CResultBuffers::Share b(buffers);
    auto c = std::make_unique<CResultBuffers::Share>(buffers);
    ASSERT_TRUE(buffers.MayTake(b, 2 * kMiB, -1));
    ASSERT_TRUE(buffers.MayTake(*c, 2 * kMiB, -1));
    ASSERT_FALSE(buffers.MayTake(a, 8 * kMiB, wake.Get())) << "8 MiB of a share of 4";
    EXPECT_EQ(buffers.Waiting(), 1);

    buffers.Stored(1);
    EXPECT_FALSE(buffers.MayTake(b, 0, -1)) << "holding nothing, it waits for the writer all the same";
    EXPECT_EQ(buffers.Holding(), 2);
    EXPECT_FALSE(woken()) << "something is stored: the writer's removal wakes";
    buffers.Unstored(1);
    EXPECT_TRUE(woken()) << "the stores hold nothing";
    ASSERT_FALSE(buffers.MayTake(a, 8 * kMiB, wake.Get())) << "8 MiB of a share of 6";

    c.reset(); // the connection ends
    EXPECT_EQ(buffers.Holding(), 1);
    EXPECT_TRUE(woken());
    EXPECT_EQ(buffers.Waiting(), 0);
    EXPECT_TRUE(buffers.MayTake(a, 8 * kMiB, wake.Get())) << "alone, its share is the ceiling";
}

using namespace std::chrono_literals;

constexpr size_t kCeiling = kMiB;
constexpr int kSensors = 8;
constexpr size_t kImage = 50000;
constexpr int kGoodStation = 0x40;

class ResultServerShareTest : public ResultServerTest {
protected:
    void SetUp() override
    {
        ResultServerTest::SetUp();
        context_.resultBuffers.SetCeiling(kCeiling);
        SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    }
    void TearDown() override
    {
        ResultServerTest::TearDown();
        for (std::thread& sender : senders_)
            if (sender.joinable())
                sender.join();
    }
    CResultBuffers& Buffers() { return context_.resultBuffers; }

    // Sensors 0x10 and on that send their image information, then `first` images each in
    // turn, each after the last one's reply (all below the ceiling together), then images
    // without end, each sensor from a thread of its own as fast as the server reads them.
    void SendImagesWithoutResults(int first)
    {
        for (int i = 0; i < kSensors; ++i) {
            ASSERT_TRUE(Connect(sensors_[i]));
            ASSERT_TRUE(sensors_[i].Send(Request(0x10 + i, "N02", N02("objtype = 0001\r\n"))));
            ASSERT_EQ(sensors_[i].Receive(19), Reply(0x10 + i, "N02", 0));
        }
        // From their image information on, each holds room.
        ASSERT_TRUE(WaitUntil([&] { return Buffers().Holding() == kSensors; }));
        const std::string image = Bytes(kImage, 3);
        for (int round = 0; round < first; ++round)
            for (int i = 0; i < kSensors; ++i) {
                ASSERT_TRUE(sensors_[i].Send(Request(0x10 + i, "N01", N01(1, 0, "A001.bmp", image))));
                ASSERT_EQ(sensors_[i].Receive(19), Reply(0x10 + i, "N01", 0));
            }
        ASSERT_LT(Buffers().HeldBytes(), kCeiling);
        for (int i = 0; i < kSensors; ++i)
            senders_.emplace_back([this, i, image] {
                const std::string frame = Request(0x10 + i, "N01", N01(1, 0, "A001.bmp", image));
                // Ends when the server shuts the connection down.
                while (sensors_[i].Send(frame)) {
                }
            });
    }

    // A result of the well-behaved sensor: image information, an image, its data, each
    // answered 00; the store then holds it, and the writer takes it out.
    void SendOneResult(int number)
    {
        const std::string data = "result " + std::to_string(number);
        ASSERT_TRUE(good_.Send(Request(kGoodStation, "N02", N02("objtype = 0001\r\n"))));
        EXPECT_EQ(good_.Receive(19), Reply(kGoodStation, "N02", 0));
        ASSERT_TRUE(good_.Send(Request(kGoodStation, "N01", N01(1, 0, "B001.bmp", Bytes(20000, number)))));
        EXPECT_EQ(good_.Receive(19), Reply(kGoodStation, "N01", 0));
        ASSERT_TRUE(good_.Send(Request(kGoodStation, "N00", N00(1, 0, 1, data))));
        EXPECT_EQ(good_.Receive(19), Reply(kGoodStation, "N00", 0));
        CResultStore& store = context_.stores[0];
        const std::vector<Stored> stored = Records(store, kGoodStation, 1);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].data, data);
        ASSERT_EQ(stored[0].images.size(), 1u);
        EXPECT_EQ(stored[0].images[0].second, Bytes(20000, number));
        EXPECT_EQ(store.RemoveFirstRecord(kGoodStation, 1), RESULT_STORE_OK);
    }

    // What the sensors that send images may hold between them: the ceiling, and each the
    // image it read on the way past its share and one it read as the last room went.
    static constexpr size_t kHeldAtMost = kCeiling + 2 * kSensors * (kImage + 4096);

    RawConnection sensors_[kSensors];
    RawConnection good_;
    std::vector<std::thread> senders_;
};

// Eight sensors that send images and no result: they stop being read once the ceiling is
// reached between them, each at its share, instead of once each holds a ceiling of its own.
// A well-behaved sensor's results are still read, answered and stored meanwhile, and the
// sensors held stay held.
TEST_F(ResultServerShareTest, SensorsSendingImagesAndNoResultHoldOneCeilingBetweenThem)
{
    SendImagesWithoutResults(2);
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == kSensors; }));
    EXPECT_GE(Buffers().HeldBytes(), kCeiling);
    EXPECT_LE(Buffers().HeldBytes(), kHeldAtMost);
    EXPECT_EQ(Buffers().StoredBytes(), 0u);

    ASSERT_TRUE(Connect(good_));
    for (int result = 1; result <= 3; ++result)
        SendOneResult(result);
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == kSensors; }));
    EXPECT_LE(Buffers().HeldBytes(), kHeldAtMost);
    for (int i = 0; i < kSensors; ++i)
        EXPECT_EQ(context_.stores[0].GetRecordCount(0x10 + i, 1), 0);
}

// With the sensors that send images held at their shares, a search answer is answered and
// entered, and the stop ends every held connection and gives their room back.
TEST_F(ResultServerShareTest, ASearchAnswerAndAStopGetThroughAtTheSharedCeiling)
{
    SendImagesWithoutResults(2);
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == kSensors; }));

    RawConnection search;
    ASSERT_TRUE(Connect(search));
    ASSERT_TRUE(search.Send(Request(0x1F, "N10", ",1F,c0a80114,RDA410K ,")));
    EXPECT_EQ(search.ReceiveToEnd(), Reply(0x1F, "N10", 0));
    EXPECT_EQ(Buffers().Waiting(), kSensors);

    EXPECT_EQ(StopResultServer(context_, server_), 0);
    for (std::thread& sender : senders_)
        sender.join();
    senders_.clear();
    EXPECT_EQ(Buffers().Waiting(), 0);
    EXPECT_EQ(Buffers().Holding(), 0);
    EXPECT_EQ(Buffers().HeldBytes(), 0u);
}

// A sensor that sends images and no result and then goes gives its share back: the others,
// held at theirs, read on to the larger shares.
TEST_F(ResultServerShareTest, ASensorThatGoesGivesItsShareToTheOthers)
{
    SendImagesWithoutResults(2);
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == kSensors; }));
    // Its sender ends once the socket is shut down; the close, with replies unread, resets
    // the connection (a shut-down alone would wait behind the frames the server has not read).
    ::shutdown(sensors_[0].Socket(), SHUT_RDWR);
    senders_[0].join();
    sensors_[0].Close();
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Holding() == kSensors - 1 && Buffers().Waiting() == kSensors - 1; }))
        << Buffers().Holding() << " holding, " << Buffers().Waiting() << " waiting, " << Buffers().HeldBytes();
    // Without it the others would hold seven eighths of the ceiling.
    EXPECT_GE(Buffers().HeldBytes(), kCeiling);
    EXPECT_LE(Buffers().HeldBytes(), kHeldAtMost);
}

} // namespace
