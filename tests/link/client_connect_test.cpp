// The client worker against a sensor that never answers the connection request (a port that
// drops it): each transfer, the version request and the online start end by themselves after
// the reply wait; a cancel or the shut-down ends the wait at once, and nothing of the
// connection is left behind.
#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/rda410sp_ini.h"
#include "tests/link/loopback.h"
#include "tests/link/worker_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kStation = 1;
// Longer than any test may take: only a cancel or the shut-down ends such a wait.
constexpr std::chrono::hours kEndlessWait{1};

struct ConnectCase {
    const char* name;
    int32_t start;           // the GUI's start code, with the station first in its text
    std::string text;
    int32_t cancel;          // the GUI's cancel of it
    std::vector<Notice> begun; // the notices before the connection request
    Notice failed;           // the end notice when the reply wait runs out ({sensor}: the sensor named)
    Notice cancelled;        // the end notice of the cancel
};
void PrintTo(const ConnectCase& c, std::ostream* out) { *out << c.name; }

const ConnectCase kCases[] = {
    {"version_file", WC_READ_START, "1 0 D00", WC_READ_CANCEL, {{WN_READ_FILE, "1 version.ver"}},
     {WN_READ_FAILED, "41 38 1 {sensor}"}, {WN_READ_CANCELLED, ""}},
    {"snapshot", WC_READ_START, "1 3 snap.bmp", WC_READ_CANCEL, {{WN_READ_FILE, "1 snap.bmp"}},
     {WN_READ_FAILED, "41 38 1 {sensor}"}, {WN_READ_CANCELLED, ""}},
    {"file_formats", WC_READ_START, "1 6 formats", WC_READ_CANCEL,
     {{WN_READ_FILE, "1 formats"}, {WN_READ_FILE_DONE, "0"}}, {WN_READ_FAILED, "41 38 1 {sensor}"},
     {WN_READ_CANCELLED, ""}},
    {"image_groups", WC_IMAGE_START, "1 2 0", WC_READ_CANCEL, {}, {WN_IMAGE_FAILED, "41 1 {sensor}"},
     {WN_READ_CANCELLED, ""}},
    {"parameter_write", WC_WRITE_START, "1 0 write", WC_WRITE_CANCEL, {{WN_WRITE_FILE, "1 write"}},
     {WN_OP_FAILED, "22 1 {sensor}"}, {WN_WRITE_CANCELLED, ""}},
};

class ClientWorkerConnectTest : public WorkerTest, public ::testing::WithParamInterface<ConnectCase> {
protected:
    void StartAgainstSilentPort(std::chrono::microseconds replyWait)
    {
        ASSERT_NE(silent_.Port(), 0);
        SetEther(ETHER_TOOLPORT, silent_.Port());
        ClientWorkerOptions options;
        options.replyWait = replyWait;
        StartWorker(std::move(options));
        EnterStation(kStation);
    }
    void Start(const ConnectCase& c) { PostText(c.start, c.text); }
    // The transfer's connection request is out and unanswered.
    bool Connecting() { return WaitUntilConnectsPending(silent_.Port(), 1); }
    // The worker has given the connection up, not left it trying.
    bool NoneLeft() { return WaitUntilConnectsPending(silent_.Port(), 0); }
    // A failure notice's text with the sensor whose connection timed out named in it, as the
    // failure notices carry it in place of the name.
    std::string NamingTheSensor(std::string text) const
    {
        const std::string sensor = "\"" + std::to_string(ETIMEDOUT) + " @127.0.0.1:" + std::to_string(silent_.Port()) + "\"";
        const size_t at = text.find("{sensor}");
        if (at != std::string::npos)
            text.replace(at, 8, sensor);
        return text;
    }
    // A read that is done at once: everything the transfer left queued has been dispatched
    // when its notice comes.
    void Fence()
    {
        PostText(WC_READ_START, "1 5 fence");
        ASSERT_TRUE(WaitFor(WN_READ_DONE));
    }

    SilentPort silent_;
};

TEST_P(ClientWorkerConnectTest, TheReplyWaitEndsIt)
{
    const ConnectCase& c = GetParam();
    StartAgainstSilentPort(kShortReplyWait);
    Start(c);
    ASSERT_TRUE(WaitFor(c.failed.code));
    Fence();
    std::vector<Notice> expected = c.begun;
    expected.push_back({c.failed.code, NamingTheSensor(c.failed.text)});
    expected.push_back({WN_READ_DONE, "5 fence"});
    EXPECT_EQ(Notices({WN_SEARCH_HIT, WN_TIMER_REQUEST, WN_PART_FILE}), expected);
    EXPECT_TRUE(NoneLeft());
}

TEST_P(ClientWorkerConnectTest, ACancelEndsIt)
{
    const ConnectCase& c = GetParam();
    StartAgainstSilentPort(kEndlessWait);
    Start(c);
    ASSERT_TRUE(Connecting());
    PostToWorker(c.cancel);
    ASSERT_TRUE(WaitFor(c.cancelled.code));
    Fence();
    // The cancel is the transfer's one end: the failed connect reports nothing of its own.
    std::vector<Notice> expected = c.begun;
    expected.push_back(c.cancelled);
    expected.push_back({WN_READ_DONE, "5 fence"});
    EXPECT_EQ(Notices({WN_SEARCH_HIT, WN_TIMER_REQUEST, WN_PART_FILE}), expected);
    EXPECT_TRUE(NoneLeft());
}

TEST_P(ClientWorkerConnectTest, TheShutDownEndsIt)
{
    const ConnectCase& c = GetParam();
    StartAgainstSilentPort(kEndlessWait);
    Start(c);
    ASSERT_TRUE(Connecting());
    ASSERT_TRUE(StopWorker());
    EXPECT_TRUE(NoneLeft());
}

INSTANTIATE_TEST_SUITE_P(Transfers, ClientWorkerConnectTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The version request of the transfer dialog: failed after the reply wait, and given up at
// the shut-down.
TEST_F(ClientWorkerConnectTest, TheVersionRequest)
{
    StartAgainstSilentPort(kShortReplyWait);
    PostText(WC_READ_VERSION, "1 0");
    ASSERT_TRUE(WaitFor(WN_OP_FAILED));
    EXPECT_EQ(Texts(WN_OP_FAILED), std::vector<std::string>{NamingTheSensor("9 1 {sensor}")});
    EXPECT_TRUE(NoneLeft());
}

TEST_F(ClientWorkerConnectTest, TheVersionRequestAtTheShutDown)
{
    StartAgainstSilentPort(kEndlessWait);
    PostText(WC_READ_VERSION, "1 0");
    ASSERT_TRUE(Connecting());
    ASSERT_TRUE(StopWorker());
    EXPECT_TRUE(NoneLeft());
}

// The online start: refused after the reply wait, and given up by the stop or the shut-down.
class ClientOnlineConnectTest : public ClientWorkerConnectTest {
protected:
    void StartOnline()
    {
        context_.queue.PostInt5Str(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_START, kStation, 0, 0, 0, 4,
                                   "\"" + ProgramDir() + "\"");
    }
};

TEST_F(ClientOnlineConnectTest, TheReplyWaitEndsIt)
{
    StartAgainstSilentPort(kShortReplyWait);
    StartOnline();
    ASSERT_TRUE(WaitFor(WN_SEND_RESULT));
    EXPECT_EQ(Texts(WN_SEND_RESULT), std::vector<std::string>{"-1 4 1"});
    EXPECT_TRUE(Texts(WN_ONLINE_STARTED).empty());
    EXPECT_TRUE(NoneLeft());
}

TEST_F(ClientOnlineConnectTest, TheStopEndsIt)
{
    StartAgainstSilentPort(kEndlessWait);
    StartOnline();
    ASSERT_TRUE(Connecting());
    PostToWorker(WC_ONLINE_STOP);
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED));
    EXPECT_EQ(Notices(), (std::vector<Notice>{{WN_SEND_RESULT, "-1 4 1"}, {WN_ONLINE_STOPPED, ""}}));
    EXPECT_TRUE(NoneLeft());
}

TEST_F(ClientOnlineConnectTest, TheShutDownEndsIt)
{
    StartAgainstSilentPort(kEndlessWait);
    StartOnline();
    ASSERT_TRUE(Connecting());
    ASSERT_TRUE(StopWorker());
    EXPECT_TRUE(NoneLeft());
}

} // namespace
