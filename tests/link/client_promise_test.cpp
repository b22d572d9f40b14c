// The worker's promise to the GUIs (worker_code.h) for every kind of request a dialog starts:
// whenever its cancel lands (before the request goes out, while the sensor holds the reply,
// or just as the held reply is let go), the request ends with one end notice, the cancel is
// answered by one notice of its own, which comes last, and nothing of the request is left
// behind: no end notice after the cancel's, and the sensor's connection closed.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/link/worker_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kStation = 1;

using Files = std::map<std::string, std::string>;

// One kind of request: how the GUI starts it, the command whose reply the sensor holds, the
// cancel the GUI posts, and the notices that can end it.
struct PromiseRequest {
    const char* name;
    int32_t start; // with the station first in its text
    std::string text;
    std::string held; // the command word
    int32_t cancel;
    std::set<int32_t> ends;         // the request's own end notices
    bool cancelEndsIt;              // the cancel's notice is the request's end when it meets it
    Files programFiles = {};        // staged in the program folder
    std::vector<std::string> simArgs = {};
};

// When the cancel lands.
enum class Moment { beforeTheSend, replyHeld, replyLetGo };

struct PromiseCase {
    PromiseRequest request;
    Moment moment;
};
void PrintTo(const PromiseCase& c, std::ostream* out) { *out << c.request.name << "/" << static_cast<int>(c.moment); }

const Files kImageGroup = {{"temp/image/REC0001/image.inf", "image = 000001\r\n"},
                           {"temp/image/REC0001/000001.bmp", std::string(1000, 'b')}};
const Files kParameters = {{"temp/param/system.sys", std::string(27940, 's')},
                           {"temp/param/0001.inf", std::string(34, 'i')}};

const std::set<int32_t> kReadEnds = {WN_READ_DONE, WN_READ_FAILED, WN_READ_CANCELLED};
const std::set<int32_t> kListEnds = {WN_IMAGE_DONE, WN_IMAGE_FAILED, WN_READ_CANCELLED};
const std::set<int32_t> kWriteEnds = {WN_WRITE_DONE, WN_OP_FAILED, WN_WRITE_CANCELLED};

const PromiseRequest kRequests[] = {
    {"system_file", WC_READ_START, "1 0 P00", "P00", WC_READ_CANCEL, kReadEnds, true},
    // The Write mode's read of the sensor's system file, cancelled with the write's cancel.
    {"write_mode_system_read", WC_READ_START, "1 0 P00-S", "P00", WC_WRITE_CANCEL, kReadEnds, false},
    {"snapshot", WC_READ_START, "1 3 snap.bmp", "I00", WC_READ_CANCEL, kReadEnds, true},
    {"type_files", WC_IMAGE_START, "1 0 P10", "P13", WC_READ_CANCEL, kListEnds, true},
    {"reference_images", WC_IMAGE_START, "1 0 P20", "P23", WC_READ_CANCEL, kListEnds, true},
    {"group_images", WC_IMAGE_START, "1 2 0", "I33", WC_READ_CANCEL, kListEnds, true},
    {"parameter_write", WC_WRITE_START, "1 0 system.sys", "P14", WC_WRITE_CANCEL, kWriteEnds, true, kParameters},
    {"image_write", WC_WRITE_START, "1 2 none", "I34", WC_WRITE_CANCEL, kWriteEnds, true, kImageGroup},
    {"value_read", WC_WRITE_START, "1 10 none", "C00", WC_WRITE_CANCEL, kWriteEnds, true, {}, {"--objtype", "12"}},
    {"mode_change", WC_WRITE_START, "1 9 0012", "C50", WC_WRITE_CANCEL, kWriteEnds, true},
    {"version_read", WC_READ_VERSION, "1 0", "D00", WC_READ_CANCEL, {WN_VERSION, WN_OP_FAILED}, true},
};

std::vector<PromiseCase> AllCases()
{
    std::vector<PromiseCase> cases;
    for (const PromiseRequest& request : kRequests)
        for (const Moment moment : {Moment::beforeTheSend, Moment::replyHeld, Moment::replyLetGo})
            cases.push_back({request, moment});
    return cases;
}

class ClientWorkerPromiseTest : public WorkerTest, public ::testing::WithParamInterface<PromiseCase> {
protected:
    void SetUp() override
    {
        PutSensorFiles();
        for (const auto& [name, bytes] : GetParam().request.programFiles) {
            const std::filesystem::path path = ProgramDir() + name;
            ASSERT_TRUE(CreateFolders(path.parent_path().string()));
            ASSERT_TRUE(WriteWholeFile(path.string(), bytes));
        }
    }
    static ClientWorkerOptions Options()
    {
        ClientWorkerOptions options;
        options.pauses = {1ms, 1ms, 1ms};
        return options;
    }
    // Reads the journal until the held command's request has come; false when it does not.
    bool WaitForHeldRequest(const std::string& command)
    {
        for (;;) {
            const std::string line = JournalLine();
            if (line.empty())
                return false;
            std::istringstream fields(line);
            std::string word, connection, station, word3;
            fields >> word >> connection >> station >> word3;
            if (word == "request" && word3 == command)
                return true;
        }
    }
    // The journal lines up to now: every connection opened has been closed, and how many
    // requests of the command reached the sensor.
    void ExpectConnectionsClosed(const std::string& command, int* requests)
    {
        int open = 0;
        for (std::string line = JournalLine(200ms); !line.empty(); line = JournalLine(200ms)) {
            std::istringstream fields(line);
            std::string word, connection, station, word3;
            fields >> word >> connection >> station >> word3;
            if (word == "open")
                ++open;
            if (word == "close")
                --open;
            if (word == "request" && word3 == command && requests)
                ++*requests;
        }
        EXPECT_LE(open, 0) << "a connection of the request was left open";
    }
    std::string JournalLine(std::chrono::milliseconds wait) { return sim_.ReadLine(wait); }
    // The done notice of a read of kind 5 posted last: the request's own done notice may come
    // before it.
    bool WaitForFence()
    {
        for (size_t count = 1; count <= 2; ++count) {
            if (!WaitFor(WN_READ_DONE, count))
                return false;
            const std::vector<std::string> texts = Texts(WN_READ_DONE);
            if (std::find(texts.begin(), texts.end(), "5 fence") != texts.end())
                return true;
        }
        return false;
    }
    using WorkerTest::JournalLine;
};

TEST_P(ClientWorkerPromiseTest, OneEndAndTheCancelsNoticeLast)
{
    const PromiseRequest& r = GetParam().request;
    const Moment moment = GetParam().moment;
    std::vector<std::string> simArgs = r.simArgs;
    simArgs.insert(simArgs.end(), {"--fault", "hold:" + r.held + ":1"});
    ASSERT_TRUE(StartSim(simArgs, true));
    EnterStation(kStation);
    if (moment == Moment::beforeTheSend) {
        // Both are queued before the worker takes the first.
        PostText(r.start, r.text);
        PostToWorker(r.cancel);
        StartWorker(Options());
    } else {
        StartWorker(Options());
        PostText(r.start, r.text);
        ASSERT_TRUE(WaitForHeldRequest(r.held));
        if (moment == Moment::replyLetGo) {
            ASSERT_EQ(::kill(sim_.Pid(), SIGUSR1), 0);
        }
        PostToWorker(r.cancel);
    }
    const int32_t cancelled = r.cancel == WC_READ_CANCEL ? WN_READ_CANCELLED : WN_WRITE_CANCELLED;
    ASSERT_TRUE(WaitFor(cancelled));
    // A held reply goes now, into a connection that was given up.
    if (moment == Moment::replyHeld) {
        ASSERT_EQ(::kill(sim_.Pid(), SIGUSR1), 0);
    }
    // Everything the worker had queued has been dispatched once the fence's notice is in.
    PostText(WC_READ_START, "1 5 fence");
    ASSERT_TRUE(WaitForFence());

    std::vector<int32_t> ends;
    for (const Notice& n : Notices())
        if ((r.ends.contains(n.code) || n.code == cancelled) && n.text != "5 fence")
            ends.push_back(n.code);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back(), cancelled) << "the cancel's notice is the last of the request";
    EXPECT_EQ(std::count(ends.begin(), ends.end(), cancelled), 1);
    if (r.cancelEndsIt) {
        EXPECT_LE(ends.size(), 2U) << "at most the request's own end before the cancel's notice";
    } else {
        EXPECT_EQ(ends.size(), 2U) << "the read ends with its own notice before the cancel's";
    }
    if (moment == Moment::beforeTheSend) {
        int requests = 0;
        ExpectConnectionsClosed(r.held, &requests);
        EXPECT_EQ(requests, 0) << "the request went out after its cancel";
        if (r.cancelEndsIt) {
            EXPECT_EQ(ends.size(), 1U);
        } else {
            EXPECT_EQ(ends.front(), WN_READ_FAILED);
        }
    } else {
        ExpectConnectionsClosed(r.held, nullptr);
        // A request the cancel met while its reply was held never ran to its end.
        if (moment == Moment::replyHeld && !r.cancelEndsIt) {
            EXPECT_EQ(ends.front(), WN_READ_FAILED);
        }
        if (moment == Moment::replyHeld && r.cancelEndsIt) {
            EXPECT_EQ(ends.size(), 1U);
        }
    }
}

// A firmware upgrade finishes the file it has started: a cancel during the last file meets an
// upgrade that went whole, which ends done, and the cancel's notice follows.
class ClientWorkerUpgradeCancelTest : public WorkerTest {};

TEST_F(ClientWorkerUpgradeCancelTest, ACancelDuringTheLastFileEndsDoneBeforeTheCancelsNotice)
{
    const Files firmware = {{"versionup/upgrade.inf", "system\r\n"}, {"versionup/rda410k.mot", "firmware"}};
    for (const auto& [name, bytes] : firmware) {
        const std::filesystem::path path = ProgramDir() + name;
        ASSERT_TRUE(CreateFolders(path.parent_path().string()));
        ASSERT_TRUE(WriteWholeFile(path.string(), bytes));
    }
    // The sensor takes an upgrade only with a firmware folder to put it in.
    TempFolder installed;
    ASSERT_TRUE(StartSim({"--version", "3000515", "--fw-dir", installed.Path(), "--fault", "hold:D33:1"}, true));
    EnterStation(kStation);
    ClientWorkerOptions options;
    options.pauses = {1ms, 1ms, 1ms};
    StartWorker(options);
    PostText(WC_WRITE_START, "1 7 upgrade");
    for (std::string line = JournalLine(); line.find(" D33") == std::string::npos; line = JournalLine())
        ASSERT_FALSE(line.empty()) << "the last file's request never came";
    PostToWorker(WC_WRITE_CANCEL);
    ASSERT_EQ(::kill(sim_.Pid(), SIGUSR1), 0);
    ASSERT_TRUE(WaitFor(WN_WRITE_CANCELLED));
    std::vector<int32_t> ends;
    for (const Notice& n : Notices())
        if (kWriteEnds.contains(n.code))
            ends.push_back(n.code);
    EXPECT_EQ(ends, (std::vector<int32_t>{WN_WRITE_DONE, WN_WRITE_CANCELLED}));
    EXPECT_EQ(FileText(installed.Path() + "upgrade.inf"), "system\r\n") << "the sensor took the upgrade";
}

const char* const kMoments[] = {"BeforeTheSend", "ReplyHeld", "ReplyLetGo"};

INSTANTIATE_TEST_SUITE_P(Requests, ClientWorkerPromiseTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             return std::string(info.param.request.name) + "_" +
                                    kMoments[static_cast<int>(info.param.moment)];
                         });

} // namespace
