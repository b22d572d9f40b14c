// Frames byte for byte in both directions, and what a receiver makes of broken ones.
#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "link/link_client.h"
#include "link/link_server.h"
#include "tests/link/loopback.h"
#include "tests/support/sim_process.h"

namespace {

using namespace std::chrono_literals;

std::string FrameText(const LinkBuffer& buffer, int length)
{
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

TEST(LinkFrame, WorkedFramesAreSentByteForByte)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    RawConnection peer(pair.far);
    pair.far = -1;

    CLinkClient client;
    EXPECT_EQ(client.SendRequest(pair.near, 1, "D00", nullptr, 0, false), LinkResult::Done(17));
    EXPECT_EQ(peer.Receive(17), ":0000000f01D00BB\r");

    CLinkServer server(0);
    EXPECT_EQ(server.SendReply(pair.near, 1, "N10", 0, nullptr, 0), LinkResult::Done(19));
    EXPECT_EQ(peer.Receive(19), ":0000001101N1000F2\r");

    // The station in lower case; the status "%02d", of which two characters are sent.
    EXPECT_EQ(server.SendReply(pair.near, 255, "X00", 20, nullptr, 0), LinkResult::Done(19));
    EXPECT_EQ(peer.Receive(19), ":00000011ffX0020" "68\r");
    EXPECT_EQ(server.SendReply(pair.near, 1, "N10", 5, nullptr, 0), LinkResult::Done(19));
    EXPECT_EQ(peer.Receive(19), ":0000001101N1005F7\r");
    EXPECT_EQ(server.SendReply(pair.near, 1, "N10", 123, nullptr, 0), LinkResult::Done(19));
    EXPECT_EQ(peer.Receive(19), ":0000001101N1012F5\r");
    EXPECT_EQ(server.SendReply(pair.near, 1, "N10", -1, nullptr, 0), LinkResult::Done(19));
    EXPECT_EQ(peer.Receive(19), ":0000001101N10-1F0\r");

    // Data goes between header and checksum untouched, any byte included.
    const std::string data(",a\r:\0,", 6);
    EXPECT_EQ(client.SendRequest(pair.near, 1, "P00", data.data(), static_cast<int>(data.size()), false), LinkResult::Done(23));
    const std::string sent = peer.Receive(23);
    EXPECT_EQ(sent.substr(0, 14), ":0000001501P00");
    EXPECT_EQ(sent.substr(14, 6), data);
}

TEST(LinkFrame, HeaderChecksumAndHexHelpers)
{
    auto buffer = std::make_unique<LinkBuffer>();
    ASSERT_TRUE(CLinkSocket::BuildHeader(*buffer, 14, 1, "D00"));
    EXPECT_EQ(std::string(buffer->data(), 14), ":0000000f01D00");
    EXPECT_EQ((*buffer)[16], '\r');
    const auto sum = CLinkSocket::MakeChecksum(buffer->data(), 14);
    EXPECT_EQ(std::string(sum.data(), 2), "BB");
    // Any length and alignment, any byte value: the byte sum modulo 256 of offsets 1 to n - 1.
    uint32_t state = 12345; // a pseudo-random fill, so no two stretches sum alike by accident
    for (char& byte : *buffer) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    for (const int n : {1, 2, 16, 17, 63, 64, 65, 66, 127, 128, 129, 1000, 4097, LINK_BUFFER_SIZE - 2}) {
        for (const size_t start : {size_t{0}, size_t{3}}) {
            unsigned expected = 0;
            for (int i = 1; i < n; ++i)
                expected += static_cast<unsigned char>((*buffer)[start + static_cast<size_t>(i)]);
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", expected & 0xFF);
            const auto got = CLinkSocket::MakeChecksum(buffer->data() + start, n);
            EXPECT_EQ(std::string(got.data(), 2), digits) << n << " from " << start;
        }
    }
    // A header whose frame would not fit the buffer is not written.
    EXPECT_FALSE(CLinkSocket::BuildHeader(*buffer, LINK_BUFFER_SIZE - 2, 1, "D00"));
    EXPECT_TRUE(CLinkSocket::BuildHeader(*buffer, LINK_BUFFER_SIZE - 3, 1, "D00"));

    struct HexCase {
        const char* text;
        uint32_t value;
    };
    for (const HexCase& c : {HexCase{"0000000f", 15}, HexCase{"0000000F", 15}, HexCase{"00000023", 0x23},
                             HexCase{"0003c8fe", 248062}, HexCase{"ffffffff", 0xFFFFFFFFu},
                             HexCase{"00zz0010", 0x10}, HexCase{"", 0}})
        EXPECT_EQ(CLinkSocket::ParseHex(c.text), c.value) << c.text;
}

struct ReceiveCase {
    const char* name;
    std::string bytes;
    int result;      // the frame's length, or -1
    LinkError error; // of the receive
};

class ReceiveFrameTest : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveFrameTest, DeliversOnlySoundFrames)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    RawConnection peer(pair.far);
    pair.far = -1;
    ASSERT_TRUE(peer.Send(GetParam().bytes));

    CLinkSocket socket;
    auto buffer = std::make_unique<LinkBuffer>();
    const LinkResult received = socket.ReceiveFrame(pair.near, *buffer, LinkWait(5s));
    EXPECT_EQ(received, (LinkResult{GetParam().result, GetParam().error}));
    const int n = received.value;
    if (n > 0) {
        EXPECT_EQ(FrameText(*buffer, n), GetParam().bytes);
        EXPECT_EQ((*buffer)[static_cast<size_t>(n)], '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiveFrameTest,
    ::testing::Values(
        ReceiveCase{"request", ":0000000f01D00BB\r", 17, LINK_OK},
        ReceiveCase{"reply", ":0000001101N1000F2\r", 19, LINK_OK},
        ReceiveCase{"version_reply", ":0000002301D0000,RDA410K ,5000717,A9\r", 37, LINK_OK},
        ReceiveCase{"upper_case_length", ":0000000F01D009B\r", 17, LINK_OK},
        ReceiveCase{"lower_case_checksum", ":0000002301D0000,RDA410K ,5000717,a9\r", -1, LINK_ERR_CHECKSUM},
        ReceiveCase{"wrong_checksum", ":0000000f01D00BC\r", -1, LINK_ERR_CHECKSUM},
        ReceiveCase{"no_colon", "X0000000f01D00BB\r", -1, LINK_ERR_FRAME_SHAPE},
        ReceiveCase{"no_cr", ":0000000f01D00BB\n", -1, LINK_ERR_FRAME_SHAPE},
        ReceiveCase{"length_below_smallest_frame", ":0000000e01D00BB\r", -1, LINK_ERR_FRAME_SHAPE},
        ReceiveCase{"length_zero", ":00000000", -1, LINK_ERR_FRAME_SHAPE},
        ReceiveCase{"length_ffffffff", ":ffffffff01D00BB\r", -1, LINK_ERR_FRAME_SHAPE},
        ReceiveCase{"length_one_beyond_buffer", ":0003c8ff01D00", -1, LINK_ERR_FRAME_SHAPE}),
    [](const auto& info) { return std::string(info.param.name); });

// A request frame of `data` with a sound header and checksum, as the sensors send it.
std::string RequestFrame(const std::string& data)
{
    auto frame = std::make_unique<LinkBuffer>();
    const int n = static_cast<int>(data.size()) + LINK_REQUEST_DATA_OFFSET;
    EXPECT_TRUE(CLinkSocket::BuildHeader(*frame, n, 0x1F, "N01"));
    std::copy(data.begin(), data.end(), frame->begin() + LINK_REQUEST_DATA_OFFSET);
    const std::array<char, 2> sum = CLinkSocket::MakeChecksum(frame->data(), n);
    (*frame)[static_cast<size_t>(n)] = sum[0];
    (*frame)[static_cast<size_t>(n) + 1] = sum[1];
    return std::string(frame->data(), static_cast<size_t>(n) + 3);
}

// A long frame whose rest the receiver places apart: the head stays in the frame buffer, the
// rest lands where the receiver said, and the checks cover both pieces as they cover a frame
// received whole. A receiver that gives no room gets the frame whole.
TEST(LinkFrame, LongFrameInTwoPiecesIsCheckedWhole)
{
    std::string data(3000, 'x');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 23);
    const std::string sound = RequestFrame(data);
    std::string badSum = sound;
    badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';
    std::string badByte = sound; // a byte of the rest changed, the checksum left
    badByte[2000] = static_cast<char>(badByte[2000] + 1);
    std::string noCr = sound;
    noCr.back() = '\n';
    struct Case {
        const char* name;
        std::string bytes;
        bool giveRoom;
        LinkError error;
    };
    const Case cases[] = {
        {"placed", sound, true, LINK_OK},
        {"not_placed", sound, false, LINK_OK},
        {"checksum_digit", badSum, true, LINK_ERR_CHECKSUM},
        {"byte_of_the_rest", badByte, true, LINK_ERR_CHECKSUM},
        {"no_cr", noCr, true, LINK_ERR_FRAME_SHAPE},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        ASSERT_TRUE(MakeTcpPair(pair));
        RawConnection peer(pair.far);
        pair.far = -1;
        ASSERT_TRUE(peer.Send(c.bytes));

        CLinkSocket socket;
        auto buffer = std::make_unique<LinkBuffer>();
        std::string room;
        std::string head;
        const CLinkSocket::FramePlace place = [&](std::string_view first, size_t rest) -> char* {
            head.assign(first);
            if (!c.giveRoom)
                return nullptr;
            room.assign(rest, '\0');
            return room.data();
        };
        const LinkResult received = socket.ReceiveFrame(pair.near, *buffer, LinkWait(5s), LinkWait(5s), place);
        const LinkResult expected =
            c.error == LINK_OK ? LinkResult::Done(static_cast<int>(sound.size())) : LinkResult::Failed(c.error);
        EXPECT_EQ(received, expected) << c.name;
        EXPECT_EQ(head, c.bytes.substr(0, CLinkSocket::kFrameHead)) << c.name;
        if (c.error != LINK_OK)
            continue;
        if (c.giveRoom) {
            EXPECT_EQ(std::string(buffer->data(), CLinkSocket::kFrameHead) + room, sound) << c.name;
            EXPECT_EQ((*buffer)[CLinkSocket::kFrameHead], '\0') << c.name;
        } else {
            EXPECT_EQ(FrameText(*buffer, received.value), sound) << c.name;
        }
    }
}

// A frame that comes in pieces, cut anywhere (inside the ':' and the length, at the end of
// the head, inside the rest and between the checksum's digits and the CR), is checked over
// all of its bytes once, placed apart or not: the sum is taken as each piece is received.
TEST(LinkFrame, AFrameThatComesInPiecesIsCheckedOverAllItsBytes)
{
    std::string data(3000, 'x');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 % 251);
    const std::string sound = RequestFrame(data);
    std::string badByte = sound;
    badByte[2000] = static_cast<char>(badByte[2000] + 1);
    std::string badSum = sound;
    badSum[sound.size() - 2] = badSum[sound.size() - 2] == '0' ? '1' : '0';
    const size_t end = sound.size();
    const std::vector<size_t> cuts = {1, 5, 9, 20, CLinkSocket::kFrameHead, CLinkSocket::kFrameHead + 1,
                                      1999, 2001, end - 3, end - 2, end - 1};
    struct Case {
        const char* name;
        const std::string* bytes;
        bool giveRoom;
        LinkError error;
    };
    const Case cases[] = {
        {"placed", &sound, true, LINK_OK},
        {"not_placed", &sound, false, LINK_OK},
        {"byte_changed_placed", &badByte, true, LINK_ERR_CHECKSUM},
        {"byte_changed_not_placed", &badByte, false, LINK_ERR_CHECKSUM},
        {"checksum_digit", &badSum, true, LINK_ERR_CHECKSUM},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        ASSERT_TRUE(MakeTcpPair(pair));
        RawConnection peer(pair.far);
        pair.far = -1;
        std::thread sender([&] {
            size_t from = 0;
            for (const size_t cut : cuts) {
                ASSERT_TRUE(peer.Send(std::string_view(*c.bytes).substr(from, cut - from)));
                from = cut;
                std::this_thread::sleep_for(5ms); // so that the receiver takes each piece alone
            }
            ASSERT_TRUE(peer.Send(std::string_view(*c.bytes).substr(from)));
        });
        CLinkSocket socket;
        auto buffer = std::make_unique<LinkBuffer>();
        std::string room;
        const CLinkSocket::FramePlace place = [&](std::string_view, size_t rest) -> char* {
            if (!c.giveRoom)
                return nullptr;
            room.assign(rest, '\0');
            return room.data();
        };
        const LinkResult received = socket.ReceiveFrame(pair.near, *buffer, LinkWait(5s), LinkWait(5s), place);
        sender.join();
        const LinkResult expected =
            c.error == LINK_OK ? LinkResult::Done(static_cast<int>(end)) : LinkResult::Failed(c.error);
        EXPECT_EQ(received, expected) << c.name;
        if (c.error == LINK_OK) {
            const std::string got = c.giveRoom ? std::string(buffer->data(), CLinkSocket::kFrameHead) + room
                                               : FrameText(*buffer, received.value);
            EXPECT_EQ(got, *c.bytes) << c.name;
        }
    }
}

TEST(LinkFrame, PeerClosingOrStayingSilent)
{
    CLinkSocket socket;
    auto buffer = std::make_unique<LinkBuffer>();
    {
        SocketPair pair;
        ASSERT_TRUE(MakeTcpPair(pair));
        ASSERT_EQ(::write(pair.far, ":0000002301D00", 14), 14); // then the peer goes
        ::close(pair.far);
        pair.far = -1;
        EXPECT_EQ(socket.ReceiveFrame(pair.near, *buffer, LinkWait(5s)), LinkResult::Failed(LINK_ERR_RECEIVE));
    }
    {
        SocketPair pair;
        ASSERT_TRUE(MakeTcpPair(pair));
        ::shutdown(pair.far, SHUT_WR); // closed between frames
        EXPECT_EQ(socket.ReceiveFrame(pair.near, *buffer, LinkWait(5s)), LinkResult::Failed(LINK_ERR_RECEIVE));
    }
    {
        SocketPair pair;
        ASSERT_TRUE(MakeTcpPair(pair));
        EXPECT_EQ(socket.ReceiveFrame(pair.near, *buffer, LinkWait(50ms)), LinkResult::Failed(LINK_ERR_RECEIVE_WAIT));
        // Silent in the middle of a frame: the wait applies to every part.
        ASSERT_EQ(::write(pair.far, ":0000000f01", 11), 11);
        EXPECT_EQ(socket.ReceiveFrame(pair.near, *buffer, LinkWait(50ms)), LinkResult::Failed(LINK_ERR_RECEIVE_WAIT));
    }
    {
        // A wait without limit for a frame to begin, a short one for each part of its rest:
        // the stalled frame fails, the quiet time before the next one does not.
        SocketPair pair;
        ASSERT_TRUE(MakeTcpPair(pair));
        ASSERT_EQ(::write(pair.far, ":0000000f01", 11), 11);
        EXPECT_EQ(socket.ReceiveFrame(pair.near, *buffer, std::nullopt, LinkWait(50ms)),
                  LinkResult::Failed(LINK_ERR_RECEIVE_WAIT));
        ASSERT_EQ(::write(pair.far, ":", 1), 1); // the first byte alone has begun a frame too
        EXPECT_EQ(socket.ReceiveFrame(pair.near, *buffer, std::nullopt, LinkWait(50ms)),
                  LinkResult::Failed(LINK_ERR_RECEIVE_WAIT));
    }
    // A descriptor that is no socket at all: the wait fails.
    EXPECT_EQ(socket.ReceiveFrame(-1, *buffer, LinkWait(50ms)), LinkResult::Failed(LINK_ERR_RECEIVE_WAIT));
    EXPECT_EQ(socket.SendAll(-1, ":", 1), LinkResult::Failed(LINK_ERR_SEND_WAIT));
}

// ReceiveFrame running in a thread of its own on one end of a local pair, while the test
// writes to the other end: what is written is in the reader's queue at once, so the test
// can tell when the receiver has taken it.
class BackgroundReceive {
public:
    explicit BackgroundReceive(LinkWait wait = LinkWait(30s))
    {
        if (MakeLocalPair(pair_))
            thread_ = std::thread([this, wait] {
                threadId_ = CurrentThreadId();
                result_ = socket_.ReceiveFrame(pair_.near, *buffer_, wait);
            });
    }
    ~BackgroundReceive()
    {
        if (thread_.joinable()) {
            ::shutdown(pair_.far, SHUT_RDWR); // a test that ended early still ends the receive
            thread_.join();
        }
    }
    bool Started() const { return thread_.joinable(); }
    pthread_t Thread() { return thread_.native_handle(); }
    // Waits until the receiver is blocked in its wait for the socket: a poll, or the receive
    // itself for a wait without limit.
    bool WaitUntilWaiting()
    {
        while (threadId_ == 0)
            std::this_thread::yield();
        return WaitUntilBlockedIn(threadId_, {SYS_poll, SYS_ppoll, SYS_recvfrom});
    }
    bool Write(std::string_view bytes)
    {
        return ::write(pair_.far, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    bool WaitUntilTaken() { return ::WaitUntilTaken(pair_.near); }
    // Waits for the receive to end: the frame, or "" with the error in Error().
    std::string Frame()
    {
        thread_.join();
        return FrameText(*buffer_, result_.value);
    }
    LinkError Error() const { return result_.error; }

private:
    SocketPair pair_;
    CLinkSocket socket_;
    std::unique_ptr<LinkBuffer> buffer_ = std::make_unique<LinkBuffer>();
    LinkResult result_;
    std::atomic<pid_t> threadId_{0};
    std::thread thread_;
};

TEST(LinkFrame, HeaderArrivingInPiecesIsJoined)
{
    BackgroundReceive receive;
    ASSERT_TRUE(receive.Started());
    for (const char* piece : {":", "000", "0000f", "01D", "00B", "B\r"}) {
        ASSERT_TRUE(receive.Write(piece));
        EXPECT_TRUE(receive.WaitUntilTaken()) << piece;
    }
    EXPECT_EQ(receive.Frame(), ":0000000f01D00BB\r");
    EXPECT_EQ(receive.Error(), LINK_OK);
}

std::atomic<int> signalsTaken{0};
void CountSignal(int)
{
    ++signalsTaken;
}

TEST(LinkFrame, SignalsDuringTheWaitDoNotEndIt)
{
    struct sigaction action {};
    action.sa_handler = CountSignal; // no SA_RESTART: poll returns EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    // A wait with a time-out goes on for the rest of its time, one without limit goes on.
    for (const LinkWait& wait : {LinkWait(30s), LinkWait()}) {
        BackgroundReceive receive(wait);
        ASSERT_TRUE(receive.Started());
        // Between header pieces too: each wait survives its signals.
        for (const char* piece : {":0000", "000f01D00BB\r"}) {
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(receive.WaitUntilWaiting());
                const int before = signalsTaken;
                ::pthread_kill(receive.Thread(), SIGUSR1);
                while (signalsTaken == before)
                    std::this_thread::yield();
            }
            ASSERT_TRUE(receive.Write(piece));
        }
        EXPECT_EQ(receive.Frame(), ":0000000f01D00BB\r");
        EXPECT_EQ(receive.Error(), LINK_OK);
    }
    ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST(LinkFrame, ServerReceiveWithoutLimitWaitsForTheFrame)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    CLinkServer server(0);
    auto buffer = std::make_unique<LinkBuffer>();
    std::atomic<pid_t> readerId{0};
    LinkResult received;
    std::thread reader([&] {
        readerId = CurrentThreadId();
        received = server.Receive(pair.near, *buffer, std::nullopt);
    });
    while (readerId == 0)
        std::this_thread::yield();
    // Nothing can give this wait up and it has no end: the receive itself waits, with no
    // poll before it.
    EXPECT_TRUE(WaitUntilBlockedIn(readerId, {SYS_recvfrom}));
    ASSERT_EQ(::write(pair.far, ":0000001101N1000F2\r", 19), 19);
    reader.join();
    EXPECT_EQ(received, LinkResult::Done(19));
    EXPECT_EQ(FrameText(*buffer, received.value), ":0000001101N1000F2\r");
}

// The wait is poll(): a socket whose descriptor number is beyond what select() could take
// is served like any other.
TEST(LinkFrame, DescriptorNumbersHaveNoLimit)
{
    constexpr int kHighDescriptor = FD_SETSIZE + 500;
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur <= kHighDescriptor) {
        const rlimit raised{kHighDescriptor + 1, limit.rlim_max};
        if (limit.rlim_max <= kHighDescriptor || ::setrlimit(RLIMIT_NOFILE, &raised) != 0)
            GTEST_SKIP() << "descriptor limit below " << kHighDescriptor;
    }
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    ASSERT_EQ(::dup3(pair.near, kHighDescriptor, O_CLOEXEC), kHighDescriptor);
    ::close(pair.near);
    pair.near = kHighDescriptor;

    CLinkClient client;
    ASSERT_EQ(client.SendRequest(pair.near, 1, "D00", nullptr, 0, false), LinkResult::Done(17));
    ASSERT_EQ(::write(pair.far, ":0000001101N1000F2\r", 19), 19);
    auto buffer = std::make_unique<LinkBuffer>();
    EXPECT_EQ(client.ReceiveReply(pair.near, *buffer), LinkResult::Done(19));
    RawConnection peer(pair.far);
    pair.far = -1;
    EXPECT_EQ(peer.Receive(17), ":0000000f01D00BB\r");
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace
