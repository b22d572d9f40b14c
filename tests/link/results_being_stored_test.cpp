// What the result server promises gleanor's end of a run: a result's frame that read the
// collection running is counted among the results being stored until it has been handled, and
// a result of several parts begun so from its first part until its last, so that the run's
// last drain waits for it; a frame that reads the collection stopped stores
// nothing and holds no one up; and every count is taken off again, however the frame ends.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "link/link_frame.h"
#include "link/result_server.h"
#include "link/worker_code.h"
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

// A result's first part decides that it is stored: between its parts and through its last
// part, sent after the stop, it is waited for by the end's drain as well. The state its first
// part read at its head holds for it even when the stop comes while the rest of that part is
// on its way, whether its data is kept (results collected) or not (images alone).
TEST_F(ResultsBeingStored, TheLastPartOfAResultBegunWhileCollectingIsWaitedForAfterTheStop)
{
    struct Case {
        const char* what;
        SamplingState sampling;
        bool stopInFirstPart; // the stop comes once the first part's head is in, before its rest
        int type;
    };
    const Case cases[] = {
        {"results, stopped between the parts", SAMPLING_RESULTS, false, 12},
        {"results, stopped inside the first part", SAMPLING_RESULTS, true, 13},
        {"images, stopped between the parts", SAMPLING_IMAGES, false, 14},
        {"images, stopped inside the first part", SAMPLING_IMAGES, true, 15},
    };
    size_t frames = 0; // received by the server so far, each told to the window
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSampling(c.sampling);
        const bool images = c.sampling == SAMPLING_IMAGES;
        const int imagesBefore = context_.receivedImageCount.load();
        const std::string data = Bytes(2 * LINK_BLOCK_SIZE, 4);
        const std::string first = Request(5, "N00", N00(2, 0, c.type, std::string_view(data).substr(0, LINK_BLOCK_SIZE)));
        const std::string last = Request(5, "N00", N00(2, 1, c.type, std::string_view(data).substr(LINK_BLOCK_SIZE)));
        RawConnection peer;
        ASSERT_TRUE(Connect(peer));
        if (images) {
            ASSERT_TRUE(peer.Send(Request(5, "N01", N01(1, 0, "a.bmp", Bytes(10000, 2)))));
            ASSERT_EQ(peer.Receive(19), Reply(5, "N01", 0));
            ++frames;
        }
        if (c.stopInFirstPart) {
            ASSERT_TRUE(peer.Send(std::string_view(first).substr(0, kHead)));
            ASSERT_TRUE(WaitUntil([&] { return Count() == 1; })) << "the first part's head read the collection running";
            SetSampling(SAMPLING_STOPPED);
            ASSERT_TRUE(peer.Send(std::string_view(first).substr(kHead)));
            ASSERT_TRUE(window_.WaitForCode(WN_FRAME_RECEIVED, ++frames));
        } else {
            ASSERT_TRUE(peer.Send(first));
            ASSERT_TRUE(window_.WaitForCode(WN_FRAME_RECEIVED, ++frames));
            ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
            SetSampling(SAMPLING_STOPPED);
        }
        EXPECT_EQ(Count(), 1) << "between its parts, the end's drain waits for it";
        ASSERT_TRUE(peer.Send(std::string_view(last).substr(0, kHead)));
        EXPECT_TRUE(WaitUntil([&] { return Count() > 0; })) << "the last part's head read the collection stopped";
        ASSERT_TRUE(peer.Send(std::string_view(last).substr(kHead)));
        EXPECT_EQ(peer.Receive(19), Reply(5, "N00", 0));
        ++frames;
        EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
        EXPECT_EQ(context_.stores[0].GetRecordCount(5, c.type) + context_.stores[1].GetRecordCount(5, c.type), 1);
        EXPECT_EQ(context_.receivedImageCount.load() - imagesBefore, images ? 1 : 0) << "stored with its image";
    }
}

// With images collected and results not, a result of several parts is stored with its images
// all the same: it is counted between its parts too.
TEST_F(ResultsBeingStored, AResultOfSeveralPartsIsCountedBetweenThemWhenImagesAreCollected)
{
    SetSampling(SAMPLING_IMAGES);
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    ASSERT_TRUE(peer.Send(Request(5, "N01", N01(1, 0, "a.bmp", Bytes(10000, 2)))));
    EXPECT_EQ(peer.Receive(19), Reply(5, "N01", 0));
    ASSERT_TRUE(peer.Send(Request(5, "N00", N00(2, 0, 12, Bytes(LINK_BLOCK_SIZE, 4)))));
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
    SetSampling(SAMPLING_STOPPED);
    ASSERT_TRUE(peer.Send(Request(5, "N00", N00(2, 1, 12, "end"))));
    EXPECT_EQ(peer.Receive(19), Reply(5, "N00", 0));
    EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
    EXPECT_EQ(context_.stores[0].GetRecordCount(5, 12) + context_.stores[1].GetRecordCount(5, 12), 1);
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
    // The sensor closes in the middle of a result's body, once the server has counted it.
    {
        RawConnection peer;
        ASSERT_TRUE(Connect(peer));
        ASSERT_TRUE(peer.Send(std::string_view(frame_).substr(0, kHead)));
        ASSERT_TRUE(WaitUntil([&] { return Count() > 0; }));
        peer.Close();
        EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
    }
    // The sensor closes between the parts of a result.
    {
        RawConnection peer;
        ASSERT_TRUE(Connect(peer));
        ASSERT_TRUE(peer.Send(Request(5, "N00", N00(2, 0, 12, Bytes(LINK_BLOCK_SIZE, 3)))));
        ASSERT_TRUE(window_.WaitForCode(WN_FRAME_RECEIVED));
        ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
        peer.Close();
        EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
    }
    // The sensor falls quiet between the parts of a result, its connection open: the count
    // comes off after a while, so the run's end does not wait for it for good.
    {
        RawConnection peer;
        ASSERT_TRUE(Connect(peer));
        ASSERT_TRUE(peer.Send(Request(5, "N00", N00(2, 0, 12, Bytes(LINK_BLOCK_SIZE, 3)))));
        ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
        EXPECT_TRUE(WaitUntil([&] { return Count() == 0; }));
    }
    // The server ends the connection: a result whose checksum fails, a command nobody knows.
    std::string badChecksum = frame_;
    badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
    for (const std::string& sent : {badChecksum, Request(5, "XYZ", "abc")}) {
        RawConnection peer;
        ASSERT_TRUE(Connect(peer));
        ASSERT_TRUE(peer.Send(sent));
        EXPECT_EQ(peer.ReceiveToEnd(), "");
        EXPECT_EQ(Count(), 0);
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
