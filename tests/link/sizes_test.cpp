// The frame size limits: what fits LINK_BUFFER_SIZE passes whole, what does not is never sent.
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "link/link_client.h"
#include "link/link_server.h"
#include "tests/link/loopback.h"

namespace {

using namespace std::chrono_literals;

// Multiplying by 7, which is odd, makes each run of 256 bytes hold every value once, so the data
// contains the frame's own marks: byte 38 is 38 * 7 + 3 = 269, or 13, a CR, and byte 219 is a
// zero. A receiver that looked for the end by its bytes would stop short.
std::string Pattern(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + 3) % 256);
    return data;
}

// Sends on one end while the other receives one frame (a large frame does not fit the
// socket buffers, so both must run at once). The received frame, or "" with its error.
struct Exchange {
    LinkResult sent;
    LinkResult received;
    std::string frame;
};

// The reader thread writes only `received` and `frame` and this thread writes only `sent`, so the
// result needs no lock; it is complete once join has returned. When no pair can be made, `send` is
// not called and the Exchange comes back as constructed.
template <typename SendFn>
Exchange SendAndReceive(SendFn send)
{
    SocketPair pair;
    Exchange result;
    if (!MakeTcpPair(pair))
        return result;
    auto buffer = std::make_unique<LinkBuffer>();
    CLinkSocket receiver;
    std::thread reader([&] {
        result.received = receiver.ReceiveFrame(pair.far, *buffer, LinkWait(30s));
        if (result.received.Ok()) {
            result.frame.assign(buffer->data(), static_cast<size_t>(result.received.value));
            // The received text is followed by a zero that the count leaves out. For a full-size
            // frame this reads index 248064.
            EXPECT_EQ((*buffer)[static_cast<size_t>(result.received.value)], '\0');
        }
    });
    result.sent = send(pair.near);
    reader.join();
    return result;
}

class ReplySizeTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplySizeTest, ReplyPassesWhole)
{
    const std::string data = Pattern(static_cast<size_t>(GetParam()));
    CLinkServer server(0);
    const Exchange e = SendAndReceive(
        [&](int s) { return server.SendReply(s, 3, "N00", 0, data.data(), static_cast<int>(data.size())); });
    // A reply adds 19 bytes: ':' (1), length (8), station (2), command (3) and status (2) before
    // the data, checksum (2) and CR (1) after it.
    const int total = GetParam() + 19;
    EXPECT_EQ(e.sent, LinkResult::Done(total));
    ASSERT_EQ(e.received, LinkResult::Done(total));
    // The length field is eight lowercase hex digits and counts two less than the whole frame:
    // with no data 19 - 2 = 17, written 00000011.
    EXPECT_EQ(e.frame.substr(0, 16), std::string(":") + [&] {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(total - 2));
        return std::string(digits);
    }() + "03N0000");
    EXPECT_EQ(e.frame.substr(16, data.size()), data);
}

// No data at all, the smallest data, and the most that fits: 248045 + 19 = 248064.
INSTANTIATE_TEST_SUITE_P(Sizes, ReplySizeTest, ::testing::Values(0, 1, 248045));

TEST(LinkFrameSize, FullSizeReplyIsExactlyTheBuffer)
{
    const std::string data = Pattern(248045);
    CLinkServer server(0);
    const Exchange e = SendAndReceive([&](int s) { return server.SendReply(s, 1, "N01", 0, data.data(), 248045); });
    EXPECT_EQ(e.sent, LinkResult::Done(LINK_BUFFER_SIZE));
    EXPECT_EQ(e.received, LinkResult::Done(LINK_BUFFER_SIZE));
    EXPECT_EQ(e.frame.substr(0, 9), ":0003c8fe");
}

// A request has no status field, so it adds 17 bytes and can carry two more than a reply: 248047 +
// 17 = 248064. Its data starts at 14 instead of 16.
TEST(LinkFrameSize, LargestRequestPasses)
{
    const std::string data = Pattern(248047);
    CLinkClient client;
    const Exchange e =
        SendAndReceive([&](int s) { return client.SendRequest(s, 1, "W00", data.data(), 248047, false); });
    EXPECT_EQ(e.sent, LinkResult::Done(LINK_BUFFER_SIZE));
    ASSERT_EQ(e.received, LinkResult::Done(LINK_BUFFER_SIZE));
    EXPECT_EQ(e.frame.substr(14, data.size()), data);
}

// Each oversize case is one byte over: 248046 + 19 and 248048 + 17 both make 248065. The pattern
// is as long as the largest size passed.
TEST(LinkFrameSize, OversizeFramesFailAndSendNothing)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    const std::string data = Pattern(248048);
    CLinkServer server(0);
    EXPECT_EQ(server.SendReply(pair.near, 1, "N00", 0, data.data(), 248046), LinkResult::Failed(LINK_ERR_FRAME_SIZE));
    EXPECT_EQ(server.SendReply(pair.near, 1, "N00", 0, data.data(), -1), LinkResult::Failed(LINK_ERR_FRAME_SIZE));

    CLinkClient client;
    EXPECT_EQ(client.SendRequest(pair.near, 1, "W00", data.data(), 248048, false), LinkResult::Failed(LINK_ERR_FRAME_SIZE));
    // Refused before connecting: a connect-first request does not connect either.
    ASSERT_EQ(client.SetPeer("127.0.0.1", UnusedPort()), LinkResult::Done());
    EXPECT_EQ(client.SendRequest(pair.near, 1, "W00", data.data(), 248048, true), LinkResult::Failed(LINK_ERR_FRAME_SIZE));

    // Nothing of the refused frames went out: the first bytes the peer sees are the next frame's.
    ASSERT_EQ(client.SendRequest(pair.near, 1, "D00", nullptr, 0, false), LinkResult::Done(17));
    CLinkSocket receiver;
    auto buffer = std::make_unique<LinkBuffer>();
    // No reader thread is needed here, as 17 bytes fit the socket buffers. In the expected text,
    // BB is the low byte of the sum of the characters between ':' and the checksum, 0x2BB.
    EXPECT_EQ(receiver.ReceiveFrame(pair.far, *buffer, LinkWait(5s)), LinkResult::Done(17));
    EXPECT_EQ(std::string(buffer->data(), 17), ":0000000f01D00BB\r");
}

} // namespace
