// What the result server promises gleanor's end of a run: a result's frame that read the
// collection running is counted among the results being stored until it has been handled, so
// that the run's last drain waits for it; a frame that reads the collection stopped stores
// nothing and holds no one up; and every count is taken off again, however the frame ends.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "link/result_server.h"
#include "tests/link/loopback.h"
#include "tests/link/result_server_support.h"

namespace {

class ResultsBeingStored : public ResultServerTest {
protected:
    int Count() const { return context_.resultsBeingStored.load(); }
    // A result of one part large enough to be received in place, its head sent alone.
    const std::string frame_ = Request(5, "N00", N00(1, 0, 12, Bytes(100000, 1)));
    static constexpr size_t kHead = 4096;
};

TEST_F(ResultsBeingStored, AResultBegunWhileCollectingIsWaitedForAndStoredAfterTheStop)
{
    SetSampling(SAMPLING_RESULTS);
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    ASSERT_TRUE(peer.Send(std::string_view(frame_).substr(0, kHead)));
    ASSERT_TRUE(WaitUntil([&] { return Count() > 0; }));
    SetSampling(SAMPLING_STOPPED);
    EXPECT_GT(Count(), 0) << "the end's drain waits for it";
    ASSERT_TRUE(peer.Send(std::string_view(frame_).substr(kHead)));
    EXPECT_EQ(peer.Receive(19), Reply(5, "N00", 0));
    EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
    EXPECT_EQ(context_.stores[0].GetRecordCount(5, 12), 1);
}

TEST_F(ResultsBeingStored, AResultSentAfterTheStopIsNotStored)
{
    SetSampling(SAMPLING_STOPPED);
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    ASSERT_TRUE(peer.Send(Request(5, "N01", N01(1, 0, "a.bmp", Bytes(10000, 2)))));
    EXPECT_EQ(peer.Receive(19), Reply(5, "N01", 20));
    ASSERT_TRUE(peer.Send(frame_));
    EXPECT_EQ(peer.Receive(19), Reply(5, "N00", 0));
    EXPECT_FALSE(context_.stores[0].HasRecords(-1, -1));
    EXPECT_FALSE(context_.stores[1].HasRecords(-1, -1));
    EXPECT_EQ(Count(), 0);
}

TEST_F(ResultsBeingStored, TheCountIsTakenOffHoweverTheFrameEnds)
{
    SetSampling(SAMPLING_RESULTS);
    struct Ending {
        const char* what;
        std::string sent;
    };
    std::string badChecksum = Request(5, "N00", N00(1, 0, 12, Bytes(10000, 2)));
    badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
    const Ending endings[] = {
        {"closed in the middle of its body", frame_.substr(0, kHead)},
        {"a checksum that fails", badChecksum},
        {"a command nobody knows", Request(5, "XYZ", "abc")},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        RawConnection peer;
        ASSERT_TRUE(Connect(peer));
        ASSERT_TRUE(peer.Send(ending.sent));
        peer.Close();
        EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
    }
    // A frame stalled as the server shuts down.
    RawConnection stalled;
    ASSERT_TRUE(Connect(stalled));
    ASSERT_TRUE(stalled.Send(std::string_view(frame_).substr(0, kHead)));
    ASSERT_TRUE(WaitUntil([&] { return Count() > 0; }));
    EXPECT_EQ(StopResultServer(context_, server_), 0);
    EXPECT_EQ(Count(), 0);
}

} // namespace
