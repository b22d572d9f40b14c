// The client worker against a sensor that accepts the connection, reads the request and never
// answers it: each wait for the reply would run its full time (three times 32 seconds), so a
// cancel or the shut-down must end it at once, with the transfer's one end notice and nothing
// of the failed exchange reported beside it. The same holds for a sensor that keeps answering
// busy at the shut-down.
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/link/worker_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStation = 1;
// Longer than any test may take: only a cancel or the shut-down ends such a wait.
constexpr std::chrono::hours kEndlessWait{1};
// A hang check, not a timing: the wait is given up within a fraction of this.
constexpr auto kPromptly = 3s;

// Files of the program folder a request needs, by their path in it.
using Files = std::map<std::string, std::string>;

struct ReplyWaitCase {
    const char* name;
    int32_t start; // the GUI's request, with the station first in its text
    std::string text;
    int32_t cancel;              // the GUI's cancel of it
    std::vector<Notice> begun;   // the notices before the unanswered request
    Notice cancelled;            // the end notice of the cancel
    // The sensor's faults: which request it leaves unanswered.
    std::vector<std::string> simArgs = {"--fault", "silent"};
    Files files = {};
};
void PrintTo(const ReplyWaitCase& c, std::ostream* out) { *out << c.name; }

// One image group of the image write.
const Files kImageGroup = {{"temp/image/REC0001/image.inf", "image = 000001\r\n"},
                           {"temp/image/REC0001/000001.bmp", "bmp"}};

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
    {"image_write_inf", WC_WRITE_START, "1 2 images", WC_WRITE_CANCEL,
     {{WN_WRITE_FILE, "1 images"}, {WN_WRITE_FILE, "1 image\\REC0001\\image.inf"}}, {WN_WRITE_CANCELLED, ""},
     {"--fault", "silent:I32"}, kImageGroup},
    {"image_write_block", WC_WRITE_START, "1 2 images", WC_WRITE_CANCEL,
     {{WN_WRITE_FILE, "1 images"},
      {WN_WRITE_FILE, "1 image\\REC0001\\image.inf"},
      {WN_WRITE_PROGRESS, "100"},
      {WN_WRITE_FILE, "1 image\\REC0001\\000001.bmp"}},
     {WN_WRITE_CANCELLED, ""}, {"--fault", "silent:I34"}, kImageGroup},
    {"value_read_c00", WC_WRITE_START, "1 10 value", WC_WRITE_CANCEL, {{WN_VALUE_READ_START, "1 value"}},
     {WN_WRITE_CANCELLED, ""}, {"--objtype", "12", "--fault", "silent:C00"}},
    {"value_read_c01", WC_WRITE_START, "1 10 value", WC_WRITE_CANCEL,
     {{WN_VALUE_READ_START, "1 value"}, {WN_VALUE, "12"}}, {WN_WRITE_CANCELLED, ""},
     {"--objtype", "12", "--fault", "silent:C01"}},
    // The mode change's cancel tells how many of its requests the sensor took, and that the
    // one after them went out unanswered.
    {"mode_change_c50_1", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "0 1"}, {"--fault", "silent:C50:1"}},
    {"mode_change_c50_2", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "1 1"}, {"--fault", "silent:C50:2"}},
    {"mode_change_c50_3", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "2 1"}, {"--fault", "silent:C50:3"}},
    {"mode_change_c50_4", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "3 1"}, {"--fault", "silent:C50:4"}},
    {"mode_change_c50_5", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "4 1"}, {"--fault", "silent:C50:5"}},
    {"mode_change_c50_6", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "5 1"}, {"--fault", "silent:C50:6"}},
    {"mode_change_c01", WC_WRITE_START, "1 9 0005", WC_WRITE_CANCEL, {{WN_MODE_CHANGE_START, "1 0005"}},
     {WN_WRITE_CANCELLED, "6 1"}, {"--fault", "silent:C01"}},
};

class SilentSensorTest : public WorkerTest {
protected:
    // The simulator takes every request and answers none (or as its arguments say), the
    // program folder holds the files; the pauses that pace a sensor are a millisecond.
    void StartAgainstSilentSensor(const std::vector<std::string>& simArgs = {"--fault", "silent"},
                                  const Files& files = {})
    {
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = ProgramDir() + name;
            ASSERT_TRUE(CreateFolders(path.parent_path().string()));
            ASSERT_TRUE(WriteWholeFile(path.string(), bytes));
        }
        ASSERT_TRUE(StartSim(simArgs, true));
        ClientWorkerOptions options;
        options.replyWait = kEndlessWait;
        options.pauses = {1ms, 1ms, 1ms};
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
        StartAgainstSilentSensor(c.simArgs, c.files);
        PostText(c.start, c.text);
        WaitForTheRequest();
        return Clock::now();
    }
};

class ClientWorkerReplyWaitTest : public SilentSensorTest, public ::testing::WithParamInterface<ReplyWaitCase> {};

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

// Requests that no cancel ends: the firmware upgrade takes none while it runs (a file once
// begun is finished), and gleanor has none for switching a sensor's sending on. The shut-down
// still ends their waits at once.
struct ShutDownCase {
    const char* name;
    int32_t start;
    std::string text;
    std::vector<std::string> simArgs;
    Files files;
    // The notices up to the worker's last: the start's, and what the request reports of its
    // given-up exchange.
    std::vector<Notice> notices;
};
void PrintTo(const ShutDownCase& c, std::ostream* out) { *out << c.name; }

// A model file and upgrade.inf for a sensor of data version 3,000,515 (no protect.enc).
const Files kFirmware = {{"versionup/upgrade.inf", "system\r\n"}, {"versionup/rda410k.mot", "firmware"}};

const ShutDownCase kShutDownCases[] = {
    {"upgrade_version", WC_WRITE_START, "1 7 upgrade", {"--version", "3000515", "--fault", "silent:D00"}, kFirmware,
     {{WN_WRITE_FILE, "1 upgrade"}}},
    {"upgrade_block", WC_WRITE_START, "1 7 upgrade", {"--version", "3000515", "--fault", "silent:D32"}, kFirmware,
     {{WN_WRITE_FILE, "1 upgrade"}, {WN_WRITE_FILE, "1 versionup\\rda410k.mot"}}},
    // The sending switched on answers that it failed.
    {"send_start_version", WC_SEND_START, "1 1 250 7", {"--fault", "silent:D00"}, {}, {{WN_SEND_RESULT, "-1 7 1"}}},
    {"send_start_interval", WC_SEND_START, "1 1 250 7", {"--fault", "silent:C72"}, {}, {{WN_SEND_RESULT, "-1 7 1"}}},
    {"send_start_switch", WC_SEND_START, "1 1 250 7", {"--fault", "silent:C71"}, {}, {{WN_SEND_RESULT, "-1 7 1"}}},
};

class ClientWorkerShutDownWaitTest : public SilentSensorTest, public ::testing::WithParamInterface<ShutDownCase> {};

TEST_P(ClientWorkerShutDownWaitTest, TheShutDownEndsTheWaitAtOnce)
{
    const ShutDownCase& c = GetParam();
    StartAgainstSilentSensor(c.simArgs, c.files);
    PostText(c.start, c.text);
    WaitForTheRequest();
    const Clock::time_point stopped = Clock::now();
    ASSERT_TRUE(StopWorker());
    EXPECT_LT(Clock::now() - stopped, kPromptly);
    std::vector<Notice> expected = c.notices;
    expected.push_back({WN_ONLINE_STOPPED, ""});
    EXPECT_EQ(TransferNotices(), expected);
}

INSTANTIATE_TEST_SUITE_P(Requests, ClientWorkerShutDownWaitTest, ::testing::ValuesIn(kShutDownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A sensor that answers every request busy keeps a transaction repeating it; the shut-down
// ends the repetition as a cancel does.
TEST_F(ClientWorkerReplyWaitTest, TheShutDownEndsABusyRepetition)
{
    StartAgainstSilentSensor({"--fault", "busyforever"});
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
    StartAgainstSilentSensor({"--fault", "silent:D00:2"});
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
