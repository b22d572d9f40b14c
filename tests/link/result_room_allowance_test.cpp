// One ceiling over the room of every connection: at the ceiling with nothing stored, the room
// in use is the connections' own, and each may read on only while its own room is below a
// fixed allowance. Sensors that send images and no result hold the ceiling between them and
// the allowance each, whatever order they come in, not a ceiling each; they wait there while a
// well-behaved sensor's results, a search answer and a stop still get through.
#include <atomic>
#include <memory>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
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

// One connection asking before its next frame with the room it holds, with a result stored or
// not, and whether it may read.
struct RoomStep {
    const char* what;
    CResultBuffers::Reader* reader;
    size_t own;
    bool stored; // a result waits for the writer
    bool reads;
};

void Ask(CResultBuffers& buffers, const RoomStep& step)
{
    if (step.stored)
        buffers.Stored(1);
    EXPECT_EQ(buffers.MayTake(*step.reader, step.own, -1), step.reads) << step.what;
    if (step.stored)
        buffers.Unstored(1);
}

// The buffers alone, at a ceiling of 16 MiB (an allowance of 1 MiB, an overdraft of up to
// 2 MiB): each case is one connection asking before its next frame with the room it holds.
TEST(ResultRoomAllowance, AtTheCeilingWithNothingStoredAConnectionReadsBelowTheAllowanceOrWithTheOverdraft)
{
    CResultBuffers buffers(16 * kMiB);
    ASSERT_EQ(buffers.Allowance(), kMiB);
    ASSERT_EQ(buffers.OverdraftMost(), 2 * kMiB);
    CResultBuffers::Reader a(buffers);
    CResultBuffers::Reader b(buffers);
    CResultBuffers::Reader c(buffers);
    std::vector<ResultBytes> taken;
    for (int i = 0; i < 15; ++i)
        taken.push_back(buffers.Take(kMiB));

    const RoomStep below[] = {
        {"below the ceiling, however much it holds", &a, 15 * kMiB, false, true},
        {"below the ceiling, with something stored", &b, 4 * kMiB, true, true},
    };
    const RoomStep at[] = {
        {"holding nothing", &a, 0, false, true},
        {"just below the allowance", &a, kMiB - 1, false, true},
        {"holding nothing, with something stored: the writer makes the room", &a, 0, true, false},
        {"beyond the allowance, with something stored", &a, 3 * kMiB / 2, true, false},
        {"at the overdraft's end already: never the overdraft", &c, 2 * kMiB, false, false},
        {"beyond the allowance: a takes the overdraft", &a, 3 * kMiB / 2, false, true},
        {"b beyond the allowance: the overdraft is a's", &b, 3 * kMiB / 2, false, false},
        {"b below the allowance reads all the same", &b, kMiB / 2, false, true},
        {"a reads on with it", &a, 2 * kMiB - 1, false, true},
        {"a's result is stored: below the allowance, it gives the overdraft back", &a, 0, false, true},
        {"b takes it", &b, 3 * kMiB / 2, false, true},
        {"b at the overdraft's end without its result: it gives it back", &b, 2 * kMiB, false, false},
        {"a takes it", &a, 3 * kMiB / 2, false, true},
        {"a's result is stored", &a, 0, false, true},
        {"b, spent for this result, takes it no more", &b, 2 * kMiB, false, false},
        {"b's result is stored at last", &b, 0, false, true},
        {"b takes it for its next result", &b, 3 * kMiB / 2, false, true},
    };
    for (const RoomStep& step : below)
        Ask(buffers, step);
    taken.push_back(buffers.Take(kMiB));
    ASSERT_EQ(buffers.HeldBytes(), 16 * kMiB);
    for (const RoomStep& step : at)
        Ask(buffers, step);

    // The allowance is fixed: a sixteenth of the ceiling, never more than kAllowanceMost.
    buffers.SetCeiling(size_t{1} << 30);
    EXPECT_EQ(buffers.Allowance(), CResultBuffers::kAllowanceMost);
    EXPECT_EQ(buffers.OverdraftMost(), CResultBuffers::kOverdraftMost);
}

// A connection waiting at the ceiling beyond the allowance is woken when room comes back below
// the ceiling while nothing is stored (another connection has ended), and when the overdraft
// is given back, by its holder's result or by its end; while something is stored, only the
// writer's room well below the ceiling, or the stores coming to hold nothing, wake it.
TEST(ResultRoomAllowance, AWaiterBeyondTheAllowanceIsWokenWhenRoomOrTheOverdraftComesBack)
{
    CResultBuffers buffers(16 * kMiB);
    std::vector<ResultBytes> taken;
    for (int i = 0; i < 16; ++i)
        taken.push_back(buffers.Take(kMiB));
    const UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(wake);
    const auto woken = [&] {
        eventfd_t signalled = 0;
        return ::eventfd_read(wake.Get(), &signalled) == 0;
    };
    auto waiter = std::make_unique<CResultBuffers::Reader>(buffers);
    auto holder = std::make_unique<CResultBuffers::Reader>(buffers);
    ASSERT_TRUE(buffers.MayTake(*holder, 3 * kMiB / 2, -1)) << "takes the overdraft";
    ASSERT_FALSE(buffers.MayTake(*waiter, 3 * kMiB / 2, wake.Get()));
    EXPECT_EQ(buffers.Waiting(), 1);

    buffers.Stored(1);
    taken.pop_back(); // 15 of 16 MiB, something stored
    EXPECT_FALSE(woken()) << "the writer's room wakes only well below the ceiling";
    taken.push_back(buffers.Take(kMiB));
    buffers.Unstored(1);
    EXPECT_TRUE(woken()) << "the stores hold nothing";
    ASSERT_FALSE(buffers.MayTake(*waiter, 3 * kMiB / 2, wake.Get())) << "the overdraft is the holder's";

    taken.pop_back(); // a connection's room comes back, nothing stored
    EXPECT_TRUE(woken());
    EXPECT_EQ(buffers.Waiting(), 0);
    EXPECT_TRUE(buffers.MayTake(*waiter, 3 * kMiB / 2, wake.Get())) << "below the ceiling again";

    taken.push_back(buffers.Take(kMiB));
    ASSERT_FALSE(buffers.MayTake(*waiter, 3 * kMiB / 2, wake.Get()));
    ASSERT_TRUE(buffers.MayTake(*holder, kMiB / 2, -1)) << "its result stored, it gives the overdraft back";
    EXPECT_TRUE(woken());
    EXPECT_TRUE(buffers.MayTake(*waiter, 3 * kMiB / 2, wake.Get())) << "and the waiter takes it";
    CResultBuffers::Reader third(buffers);
    ASSERT_FALSE(buffers.MayTake(third, 3 * kMiB / 2, wake.Get()));
    holder.reset(); // ends without the overdraft: nothing to give back
    EXPECT_FALSE(woken());
    waiter.reset(); // ends holding it
    EXPECT_TRUE(woken());
    EXPECT_TRUE(buffers.MayTake(third, 3 * kMiB / 2, wake.Get()));

    // Its holder quiet, or at the overdraft's end without its result, gives it back.
    CResultBuffers::Reader fourth(buffers);
    ASSERT_FALSE(buffers.MayTake(fourth, 3 * kMiB / 2, wake.Get()));
    EXPECT_TRUE(buffers.HoldsOverdraft(third));
    buffers.GiveBackOverdraft(third);
    EXPECT_TRUE(woken());
    EXPECT_FALSE(buffers.HoldsOverdraft(third));
    EXPECT_TRUE(buffers.MayTake(fourth, 3 * kMiB / 2, wake.Get()));
    ASSERT_FALSE(buffers.MayTake(third, 7 * kMiB / 4, wake.Get())) << "quiet, it gave the overdraft to fourth";
    EXPECT_FALSE(buffers.MayTake(fourth, buffers.OverdraftMost(), -1));
    EXPECT_TRUE(woken());
    EXPECT_FALSE(buffers.HoldsOverdraft(fourth));
}

using namespace std::chrono_literals;

constexpr size_t kCeiling = kMiB;
constexpr int kSensors = 8;
constexpr size_t kImage = 10000;
constexpr int kGoodStation = 0x40;

enum class Arrival { together, oneAfterAnother };

class ResultServerAllowanceTest : public ResultServerTest {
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

    // Sensors 0x10 and on send their image information, then images without end, each from a
    // thread of its own as fast as the server reads them: together (each first sends two
    // images in turn with the others, all below the ceiling), or one after another, each
    // starting once those before it are held.
    void SendImagesWithoutResults(Arrival arrival)
    {
        const std::string image = Bytes(kImage, 3);
        const auto begin = [&](int i) {
            ASSERT_TRUE(Connect(sensors_[i]));
            ASSERT_TRUE(sensors_[i].Send(Request(0x10 + i, "N02", N02("objtype = 0001\r\n"))));
            ASSERT_EQ(sensors_[i].Receive(19), Reply(0x10 + i, "N02", 0));
        };
        const auto run = [&](int i) {
            senders_.emplace_back([this, i, image] {
                const std::string frame = Request(0x10 + i, "N01", N01(1, 0, "A001.bmp", image));
                // Ends when the server shuts the connection down.
                while (sensors_[i].Send(frame)) {
                }
            });
        };
        if (arrival == Arrival::oneAfterAnother) {
            for (int i = 0; i < kSensors; ++i) {
                begin(i);
                run(i);
                ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == i + 1; }))
                    << "sensor " << i << ": " << Buffers().HeldBytes() << " bytes held";
            }
            return;
        }
        for (int i = 0; i < kSensors; ++i)
            begin(i);
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < kSensors; ++i) {
                ASSERT_TRUE(sensors_[i].Send(Request(0x10 + i, "N01", N01(1, 0, "A001.bmp", image))));
                ASSERT_EQ(sensors_[i].Receive(19), Reply(0x10 + i, "N01", 0));
            }
        ASSERT_LT(Buffers().HeldBytes(), kCeiling);
        for (int i = 0; i < kSensors; ++i)
            run(i);
        ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == kSensors; }));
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
    // overdraft's end (or the allowance) and the two images it may read on the way past it
    // (one read as the room went, one below the limit).
    size_t HeldAtMost() { return kCeiling + kSensors * (Buffers().OverdraftMost() + 2 * (kImage + 4096)); }

    RawConnection sensors_[kSensors];
    RawConnection good_;
    std::vector<std::thread> senders_;
};

class ResultServerArrivalTest : public ResultServerAllowanceTest, public ::testing::WithParamInterface<Arrival> {};

// Eight sensors that send images and no result stop being read once the ceiling is reached
// between them, each within the allowance beyond it, instead of once each holds a ceiling of
// its own, or a share of it on top of what those before it hold. A well-behaved sensor's
// results are still read, answered and stored meanwhile, and the sensors held stay held.
TEST_P(ResultServerArrivalTest, SensorsSendingImagesAndNoResultHoldOneCeilingBetweenThem)
{
    SendImagesWithoutResults(GetParam());
    EXPECT_GE(Buffers().HeldBytes(), kCeiling);
    EXPECT_LE(Buffers().HeldBytes(), HeldAtMost());
    EXPECT_EQ(Buffers().StoredBytes(), 0u);

    ASSERT_TRUE(Connect(good_));
    for (int result = 1; result <= 3; ++result)
        SendOneResult(result);
    ASSERT_TRUE(WaitUntil([&] { return Buffers().Waiting() == kSensors; }));
    EXPECT_LE(Buffers().HeldBytes(), HeldAtMost());
    for (int i = 0; i < kSensors; ++i)
        EXPECT_EQ(context_.stores[0].GetRecordCount(0x10 + i, 1), 0);
}

// With the sensors that send images held, a search answer is answered and entered, and the
// stop ends every held connection and gives their room back.
TEST_P(ResultServerArrivalTest, ASearchAnswerAndAStopGetThroughAtTheCeiling)
{
    SendImagesWithoutResults(GetParam());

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
    EXPECT_EQ(Buffers().HeldBytes(), 0u);
}

// A sensor that sends images and no result and then goes gives its room back: the others,
// held at the ceiling, are woken and read on (more of their images are answered) until it is
// reached again. The first of sensors that come one after another holds the most: all the
// room below the ceiling, so that its going takes the room in use well below it.
TEST_F(ResultServerAllowanceTest, ASensorThatGoesGivesItsRoomToTheOthers)
{
    SendImagesWithoutResults(Arrival::oneAfterAnother);
    // The replies the others have been sent and have not read: one per image read.
    const auto repliesToTheOthers = [&] {
        int bytes = 0;
        for (int i = 1; i < kSensors; ++i) {
            int queued = 0;
            EXPECT_EQ(::ioctl(sensors_[i].Socket(), FIONREAD, &queued), 0);
            bytes += queued;
        }
        return bytes;
    };
    const int before = repliesToTheOthers();
    // Its sender ends once the socket is shut down; the close, with replies unread, resets
    // the connection (a shut-down alone would wait behind the frames the server has not read).
    ::shutdown(sensors_[0].Socket(), SHUT_RDWR);
    senders_[0].join();
    sensors_[0].Close();
    ASSERT_TRUE(WaitUntil([&] {
        return repliesToTheOthers() > before && Buffers().Waiting() == kSensors - 1
               && Buffers().HeldBytes() >= kCeiling;
    })) << Buffers().Waiting() << " waiting, " << Buffers().HeldBytes() << " held, replies " << before << " then "
        << repliesToTheOthers();
    EXPECT_LE(Buffers().HeldBytes(), HeldAtMost());
}

// Well-behaved sensors whose results in progress fill the ceiling together, each beyond the
// allowance and with nothing stored, are not held for good: the one that holds the overdraft
// finishes its result, the writer takes it out, and the next finishes. Twelve sensors send two
// images each in turn (below the ceiling), then each its third image and its data at once.
TEST_F(ResultServerAllowanceTest, ResultsThatFillTheCeilingTogetherAreFinishedOneAfterAnother)
{
    constexpr int kBusy = 12;
    constexpr size_t kLargeImage = 40000;
    RawConnection sensors[kBusy];
    const auto station = [](int i) { return 0x20 + i; };
    const auto image = [](int i, int k) { return Bytes(kLargeImage, i * 3 + k); };
    for (int i = 0; i < kBusy; ++i) {
        ASSERT_TRUE(Connect(sensors[i]));
        ASSERT_TRUE(sensors[i].Send(Request(station(i), "N02", N02("objtype = 0001\r\n"))));
        ASSERT_EQ(sensors[i].Receive(19), Reply(station(i), "N02", 0));
    }
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kBusy; ++i) {
            ASSERT_TRUE(sensors[i].Send(Request(station(i), "N01", N01(1, 0, "A00" + std::to_string(k) + ".bmp", image(i, k)))));
            ASSERT_EQ(sensors[i].Receive(19), Reply(station(i), "N01", 0));
        }
    ASSERT_LT(Buffers().HeldBytes(), kCeiling);
    ASSERT_GT(2 * kLargeImage, Buffers().Allowance());
    std::atomic<int> answered = 0;
    std::vector<std::thread> finishing;
    for (int i = 0; i < kBusy; ++i)
        finishing.emplace_back([&, i] {
            if (sensors[i].Send(Request(station(i), "N01", N01(1, 0, "A002.bmp", image(i, 2))))
                && sensors[i].Receive(19) == Reply(station(i), "N01", 0)
                && sensors[i].Send(Request(station(i), "N00", N00(1, 0, 1, "data " + std::to_string(i))))
                && sensors[i].Receive(19) == Reply(station(i), "N00", 0))
                ++answered;
        });
    // The writer: each result taken out as it is stored.
    CResultStore& store = context_.stores[0];
    int written = 0;
    const bool all = WaitUntil([&] {
        for (int i = 0; i < kBusy; ++i) {
            const std::vector<Stored> stored = Records(store, station(i), 1);
            if (stored.empty())
                continue;
            EXPECT_EQ(stored[0].data, "data " + std::to_string(i));
            EXPECT_EQ(stored[0].images.size(), 3u);
            EXPECT_EQ(store.RemoveFirstRecord(station(i), 1), RESULT_STORE_OK);
            ++written;
        }
        return written == kBusy;
    });
    for (int i = 0; i < kBusy; ++i)
        if (!all)
            ::shutdown(sensors[i].Socket(), SHUT_RDWR);
    for (std::thread& thread : finishing)
        thread.join();
    ASSERT_TRUE(all) << written << " of " << kBusy << " results stored; " << Buffers().HeldBytes()
                     << " bytes held, " << Buffers().Waiting() << " waiting";
    EXPECT_EQ(answered, kBusy);
}

// The holder of the overdraft that falls quiet in the middle of its result (a sensor cut off)
// gives it back after a while, so that the others' results still finish; its own finishes when
// it speaks again. Thirteen sensors send two images each in turn (the last reaches the
// ceiling), the first its third image (it takes the overdraft to read it) and then nothing for
// a while.
TEST_F(ResultServerAllowanceTest, AHolderOfTheOverdraftThatFallsQuietHoldsNoOneUp)
{
    constexpr int kBusy = 13;
    constexpr size_t kLargeImage = 40000;
    RawConnection sensors[kBusy];
    const auto station = [](int i) { return 0x30 + i; };
    const auto send = [&](int i, const std::string& command, const std::string& fields) {
        return sensors[i].Send(Request(station(i), command, fields)) && sensors[i].Receive(19) == Reply(station(i), command, 0);
    };
    const auto image = [](int k) { return N01(1, 0, "A00" + std::to_string(k) + ".bmp", Bytes(kLargeImage, k)); };
    for (int i = 0; i < kBusy; ++i) {
        ASSERT_TRUE(Connect(sensors[i]));
        ASSERT_TRUE(send(i, "N02", N02("objtype = 0001\r\n")));
    }
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kBusy; ++i)
            ASSERT_TRUE(send(i, "N01", image(k)));
    ASSERT_TRUE(send(0, "N01", image(2)));
    ASSERT_GE(Buffers().HeldBytes(), kCeiling);
    CResultStore& store = context_.stores[0];
    const auto writeOut = [&](int i) {
        return WaitUntil([&] { return store.RemoveFirstRecord(station(i), 1) == RESULT_STORE_OK; });
    };
    // The others finish one after the other while the first is quiet.
    for (int i = 1; i < kBusy; ++i) {
        std::thread finishing([&, i] {
            EXPECT_TRUE(send(i, "N01", image(2)));
            EXPECT_TRUE(send(i, "N00", N00(1, 0, 1, "data")));
        });
        EXPECT_TRUE(writeOut(i)) << "sensor " << i << ": " << Buffers().HeldBytes() << " bytes held, "
                                 << Buffers().Waiting() << " waiting";
        if (::testing::Test::HasFailure())
            ::shutdown(sensors[i].Socket(), SHUT_RDWR);
        finishing.join();
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    ASSERT_TRUE(send(0, "N00", N00(1, 0, 1, "data")));
    EXPECT_TRUE(writeOut(0));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ResultServerArrivalTest,
                         ::testing::Values(Arrival::together, Arrival::oneAfterAnother),
                         [](const ::testing::TestParamInfo<Arrival>& info) {
                             return info.param == Arrival::together ? "Together" : "OneAfterAnother";
                         });

} // namespace
