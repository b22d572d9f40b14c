// The client worker against a sensor that accepts the connection, reads the request and never
// answers it: each wait for the reply would run its full time (three times 32 seconds), so a
// cancel or the shut-down must end it at once, with the transfer's one end notice and nothing
// of the failed exchange reported beside it. The same holds for a sensor that keeps answering
// busy at the shut-down.
#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/link/worker_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStation = 1;
// Longer than any test may take: only a cancel or the shut-down ends such a wait.
constexpr std::chrono::hours kEndlessWait{1};
// A hang check, not a timing: the wait is given up within a fraction of this.
constexpr auto kPromptly = 3s;

struct ReplyWaitCase {
    const char* name;
    int32_t start; // the GUI's request, with the station first in its text
    std::string text;
    int32_t cancel;              // the GUI's cancel of it
    std::vector<Notice> begun;   // the notices before the unanswered request
    Notice cancelled;            // the end notice of the cancel
};
void PrintTo(const ReplyWaitCase& c, std::ostream* out) { *out << c.name; }

const ReplyWaitCase kCases[] = {
    {"version_file", WC_READ_START, "1 0 D00", WC_READ_CANCEL, {{WN_READ_FILE, "1 version.ver"}},
     {WN_READ_CANCELLED, ""}},
    {"snapshot", WC_READ_START, "1 3 snap.bmp", WC_READ_CANCEL, {{WN_READ_FILE, "1 snap.bmp"}},
     {WN_READ_CANCELLED, ""}},
    {"file_formats", WC_READ_START, "1 6 formats", WC_READ_CANCEL,
     {{WN_READ_FILE, "1 formats"}, {WN_READ_FILE_DONE, "0"}}, {WN_READ_CANCELLED, ""}},
    {"type_list", WC_IMAGE_START, "1 0 P10", WC_READ_CANCEL, {}, {WN_READ_CANCELLED, ""}},
    {"image_groups", WC_IMAGE_START, "1 2 0", WC_READ_CANCEL, {}, {WN_READ_CANCELLED, ""}},
    {"parameter_write", WC_WRITE_START, "1 0 write", WC_WRITE_CANCEL, {{WN_WRITE_FILE, "1 write"}},
     {WN_WRITE_CANCELLED, ""}},
    // The transfer dialog's version read-out: its cancel is a read's.
    {"version_request", WC_READ_VERSION, "1 0", WC_READ_CANCEL, {}, {WN_READ_CANCELLED, ""}},
};

class ClientWorkerReplyWaitTest : public WorkerTest, public ::testing::WithParamInterface<ReplyWaitCase> {
protected:
    // The simulator takes every request and answers none (or as `fault` says).
    void StartAgainstSilentSensor(const std::string& fault = "silent")
    {
        ASSERT_TRUE(StartSim({"--fault", fault}, true));
        ClientWorkerOptions options;
        options.replyWait = kEndlessWait;
        StartWorker(std::move(options));
        EnterStation(kStation);
    }
    // The sensor has read a request that it will never answer (its journal line shows no
    // status).
    void WaitForTheRequest()
    {
        for (;;) {
            const std::string line = JournalLine();
            ASSERT_FALSE(line.empty()) << "no request reached the sensor unanswered";
            std::istringstream fields(line);
            std::string word, connection, station, command, status;
            fields >> word >> connection >> station >> command >> status;
            if (word == "request" && status == "-")
                return;
        }
    }
    // A read that is done at once: everything the transfer left queued has been dispatched
    // when its notice comes.
    void Fence()
    {
        PostText(WC_READ_START, "1 5 fence");
        ASSERT_TRUE(WaitFor(WN_READ_DONE));
    }
    std::vector<Notice> TransferNotices() const { return Notices({WN_SEARCH_HIT, WN_TIMER_REQUEST, WN_PART_FILE}); }
    // The case's request is out and the sensor sits on it; the time from then on.
    Clock::time_point RequestUnanswered(const ReplyWaitCase& c)
    {
        StartAgainstSilentSensor();
        PostText(c.start, c.text);
        WaitForTheRequest();
        return Clock::now();
    }
};

TEST_P(ClientWorkerReplyWaitTest, ACancelEndsTheWaitAtOnce)
{
    const ReplyWaitCase& c = GetParam();
    const Clock::time_point cancelled = RequestUnanswered(c);
    PostToWorker(c.cancel);
    ASSERT_TRUE(WaitFor(c.cancelled.code));
    EXPECT_LT(Clock::now() - cancelled, kPromptly);
    Fence();
    // The cancel is the transfer's one end: the given-up exchange reports nothing of its own.
    std::vector<Notice> expected = c.begun;
    expected.push_back(c.cancelled);
    expected.push_back({WN_READ_DONE, "5 fence"});
    EXPECT_EQ(TransferNotices(), expected);
}

TEST_P(ClientWorkerReplyWaitTest, TheShutDownEndsTheWaitAtOnce)
{
    const ReplyWaitCase& c = GetParam();
    const Clock::time_point stopped = RequestUnanswered(c);
    ASSERT_TRUE(StopWorker());
    EXPECT_LT(Clock::now() - stopped, kPromptly);
    // The thread ended on WC_QUIT, before any end of the transfer was dispatched: its own
    // last notice follows the transfer's first ones.
    std::vector<Notice> expected = c.begun;
    expected.push_back({WN_ONLINE_STOPPED, ""});
    EXPECT_EQ(TransferNotices(), expected);
}

INSTANTIATE_TEST_SUITE_P(Requests, ClientWorkerReplyWaitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A sensor that answers every request busy keeps a transaction repeating it; the shut-down
// ends the repetition as a cancel does.
TEST_F(ClientWorkerReplyWaitTest, TheShutDownEndsABusyRepetition)
{
    StartAgainstSilentSensor("busyforever");
    PostText(WC_READ_START, "1 0 P00");
    ASSERT_TRUE(WaitFor(WN_BUSY, 2));
    const Clock::time_point stopped = Clock::now();
    ASSERT_TRUE(StopWorker());
    EXPECT_LT(Clock::now() - stopped, kPromptly);
    EXPECT_EQ(Notices({WN_BUSY}), (std::vector<Notice>{{WN_READ_FILE, "1 system.sys"}, {WN_ONLINE_STOPPED, ""}}));
}

// After a firmware upgrade has ended, a version request can be cancelled again: only a
// running upgrade refuses the cancel.
TEST_F(ClientWorkerReplyWaitTest, AVersionRequestAfterAnEndedUpgradeCanBeCancelled)
{
    // The upgrade's D00 is answered, the version request's is not.
    StartAgainstSilentSensor("silent:D00:2");
    // An upgrade without its files ends with its failure after the sensor's version.
    PostText(WC_WRITE_START, "1 7 none");
    ASSERT_TRUE(WaitFor(WN_OP_FAILED));
    PostText(WC_READ_VERSION, "1 0");
    WaitForTheRequest();
    PostToWorker(WC_READ_CANCEL);
    ASSERT_TRUE(WaitFor(WN_READ_CANCELLED));
    EXPECT_EQ(Texts(WN_OP_FAILED).size(), 1u);
}

} // namespace
