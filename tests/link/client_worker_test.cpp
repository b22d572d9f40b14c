// The client worker against the simulated sensor: the read machines' starts, ends and
// refusals, the busy repetition with its cancel, WC_QUIT during a transfer, and a failed
// exchange that never lets a late reply answer the next request.
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/link/result_server_support.h"
#include "link/rda410sp_ini.h"
#include "tests/link/worker_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kStation = 1; // the simulator's own station
const std::string kSystemFile = Bytes(100, 7);

class ClientWorkerTest : public WorkerTest {
protected:
    void SetUp() override { PutSimFile("system.sys", kSystemFile); }
    std::string SystemFileCopy() const { return FileText(ProgramDir() + "temp/param/system.sys"); }
    void StartSystemFileRead() { PostText(WC_READ_START, "1 0 P00"); }
};

// The notices of a read of system.sys that ran to its end.
const std::vector<Notice> kSystemFileRead = {
    {WN_READ_FILE, "1 system.sys"}, {WN_READ_FILE_DONE, "100"}, {WN_READ_DONE, "0 P00"}};

struct MachineCase {
    const char* name;
    std::vector<Notice> posts; // to the worker, in order, before it runs
    std::vector<Notice> notices;
};
void PrintTo(const MachineCase& c, std::ostream* out) { *out << c.name; }

class ClientWorkerMachineTest : public ClientWorkerTest, public ::testing::WithParamInterface<MachineCase> {};

size_t CountOf(const std::vector<Notice>& notices, int32_t code)
{
    return static_cast<size_t>(
        std::count_if(notices.begin(), notices.end(), [code](const Notice& n) { return n.code == code; }));
}

// Each case's messages are queued before the worker takes the first. Once its notices are in
// (or at once, when it has none), a read of system.sys follows: it is the sensor's first
// connection and first request, so nothing of the case reached the sensor.
TEST_P(ClientWorkerMachineTest, EndsWithItsNoticesAndNoRequest)
{
    ASSERT_TRUE(StartSim({}, true));
    EnterStation(kStation);
    for (const Notice& post : GetParam().posts)
        PostText(post.code, post.text);
    const std::vector<Notice>& caseNotices = GetParam().notices;
    if (caseNotices.empty())
        StartSystemFileRead();
    StartWorker();
    if (!caseNotices.empty()) {
        const int32_t last = caseNotices.back().code;
        ASSERT_TRUE(WaitFor(last, CountOf(caseNotices, last)));
        StartSystemFileRead();
    }

    std::vector<Notice> expected = caseNotices;
    expected.insert(expected.end(), kSystemFileRead.begin(), kSystemFileRead.end());
    ASSERT_TRUE(WaitFor(WN_READ_DONE, CountOf(expected, WN_READ_DONE)));
    EXPECT_EQ(Notices(), expected);
    EXPECT_EQ(SystemFileCopy(), kSystemFile);
    const std::vector<std::string> journal = JournalUntil("request");
    ASSERT_EQ(journal.size(), 2U);
    EXPECT_EQ(journal[0].rfind("open 1 01 127.0.0.1:", 0), 0U) << journal[0];
    EXPECT_EQ(journal[1], "request 1 01 P00 00 100");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientWorkerMachineTest,
    ::testing::Values(
        MachineCase{"UnknownStation", {{WC_READ_START, "9 0 P00"}}, {{WN_READ_FAILED, "9 38 9 P00"}}},
        MachineCase{"UnknownStationOfAListRead", {{WC_IMAGE_START, "9 0 P10"}}, {{WN_READ_FAILED, "9 38 9 P10"}}},
        MachineCase{"KindFiveIsDoneAtOnce", {{WC_READ_START, "1 5 anything"}}, {{WN_READ_DONE, "5 anything"}}},
        // The kind is refused by the reply error; the set-up's own failure after it is no
        // second end of the same request.
        MachineCase{"KindTwoAsSingleRead", {{WC_READ_START, "1 2 P00"}}, {{WN_READ_FAILED, "41 38 1 P00"}}},
        MachineCase{"KindThreeAsListRead", {{WC_IMAGE_START, "1 3 x"}}, {{WN_IMAGE_FAILED, "41 1 x"}}},
        MachineCase{"UnknownListName", {{WC_IMAGE_START, "1 0 P99"}}, {{WN_IMAGE_FAILED, "34 1 P99"}}},
        MachineCase{"EmptyReadName", {{WC_READ_START, "1 0 "}}, {{WN_READ_FAILED, "6 38 1 "}}},
        MachineCase{"KindBeyondTheReads", {{WC_READ_START, "1 7 P00"}}, {{WN_READ_FAILED, "6 38 1 P00"}}},
        MachineCase{"CancelRightBehindTheStart",
                    {{WC_READ_START, "1 0 P00"}, {WC_READ_CANCEL, ""}},
                    {{WN_READ_CANCELLED, ""}}},
        MachineCase{"CancelRightBehindAListStart",
                    {{WC_IMAGE_START, "1 0 P10"}, {WC_READ_CANCEL, ""}},
                    {{WN_PART_FILE, "1 P10"}, {WN_READ_CANCELLED, ""}}},
        MachineCase{"StopRightBehindTheStart",
                    {{WC_READ_START, "1 0 P00"}, {WC_READ_STOP, ""}},
                    {{WN_READ_FAILED, "15 38 1 P00"}}},
        // A second start replaces the first before it ran: the first ends as stopped, and
        // only the latest reads.
        MachineCase{"StartReplacesAnArmedStart",
                    {{WC_READ_START, "1 0 P00-S"}, {WC_READ_START, "1 0 P00"}},
                    {{WN_READ_FAILED, "15 38 1 P00-S"},
                     {WN_READ_FILE, "1 system.sys"},
                     {WN_READ_FILE_DONE, "100"},
                     {WN_READ_DONE, "0 P00"}}},
        MachineCase{"UnknownCodes", {{WC_INITIALIZE, "1 0"}, {9999, "1 2 3"}, {WC_SEARCH_REPLY, "1 2"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One busy answer after another: a WN_BUSY each, and the read goes on to its end.
TEST_F(ClientWorkerTest, BusyTwiceThenAccepted)
{
    ASSERT_TRUE(StartSim({"--fault", "busy:P00:2"}));
    StartWorker();
    EnterStation(kStation);
    StartSystemFileRead();
    ASSERT_TRUE(WaitFor(WN_READ_DONE));
    EXPECT_EQ(Notices(), (std::vector<Notice>{{WN_READ_FILE, "1 system.sys"},
                                              {WN_BUSY, ""},
                                              {WN_BUSY, ""},
                                              {WN_READ_FILE_DONE, "100"},
                                              {WN_READ_DONE, "0 P00"}}));
    EXPECT_EQ(SystemFileCopy(), kSystemFile);
}

// A sensor that answers busy for ever is left by the cancel: one end notice, the connection
// closed, temp/ gone.
TEST_F(ClientWorkerTest, CancelEndsEndlessBusy)
{
    ASSERT_TRUE(StartSim({"--fault", "busyforever:P00"}, true));
    StartWorker();
    EnterStation(kStation);
    StartSystemFileRead();
    ASSERT_TRUE(WaitFor(WN_BUSY, 2));
    PostToWorker(WC_READ_CANCEL);
    ASSERT_TRUE(WaitFor(WN_READ_CANCELLED));
    const std::vector<std::string> journal = JournalUntil("close");
    EXPECT_EQ(journal.back(), "close 1 01 peer");
    // An error the cancelled step left would come before this next start's notice.
    PostText(WC_READ_START, "1 5 after");
    ASSERT_TRUE(WaitFor(WN_READ_DONE));
    std::vector<Notice> ends;
    for (const Notice& n : Notices({WN_BUSY, WN_READ_FILE}))
        ends.push_back(n);
    EXPECT_EQ(ends, (std::vector<Notice>{{WN_READ_CANCELLED, ""}, {WN_READ_DONE, "5 after"}}));
    EXPECT_EQ(FileText(ProgramDir() + "temp/param/system.sys"), "<missing>");
}

// A cancel that comes while the last request of a step waits for its reply ends the read; the
// step's own end, queued behind the cancel, reports nothing more.
TEST_F(ClientWorkerTest, CancelDuringTheLastExchangeIsTheOnlyEnd)
{
    ASSERT_TRUE(StartSim({"--fault", "late:P00", "--late-ms", "300"}));
    StartWorker();
    EnterStation(kStation);
    StartSystemFileRead();
    ASSERT_TRUE(WaitFor(WN_READ_FILE));
    PostToWorker(WC_READ_CANCEL);
    ASSERT_TRUE(WaitFor(WN_READ_CANCELLED));
    PostText(WC_READ_START, "1 5 after");
    ASSERT_TRUE(WaitFor(WN_READ_DONE));
    EXPECT_EQ(Notices({WN_READ_FILE, WN_READ_FILE_DONE}),
              (std::vector<Notice>{{WN_READ_CANCELLED, ""}, {WN_READ_DONE, "5 after"}}));
}

// WC_QUIT while a step waits for its reply ends the wait (the shut-down does not wait for a
// slow sensor): the step ends with nothing of the reply in its file, and the thread ends
// before the read's own end is dispatched.
TEST_F(ClientWorkerTest, QuitDuringATransferEndsTheStep)
{
    ASSERT_TRUE(StartSim({"--fault", "late:P00", "--late-ms", "300"}));
    StartWorker();
    EnterStation(kStation);
    StartSystemFileRead();
    ASSERT_TRUE(WaitFor(WN_READ_FILE));
    ASSERT_TRUE(StopWorker());
    EXPECT_EQ(SystemFileCopy(), "");
    EXPECT_TRUE(Texts(WN_READ_DONE).empty());
    EXPECT_TRUE(Texts(WN_READ_FAILED).empty());
}

// A failed exchange closes the connection and opens a new one: what the sensor still sends
// for the failed request never answers the next.
class ClientWorkerResyncTest : public ClientWorkerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClientWorkerResyncTest, NextRequestGoesOnAFreshConnection)
{
    ASSERT_TRUE(StartSim({"--fault", std::string(GetParam()) + ":P00", "--late-ms", "1500"}, true));
    ClientWorkerOptions options;
    options.replyWait = 200ms;
    CClientWorker worker(context_, options);
    auto dispatch = [&](int32_t code, const std::string& text) {
        QueueMessage message;
        message.code = code;
        text.copy(message.text, sizeof message.text - 1);
        return worker.Dispatch(message);
    };
    dispatch(WC_SET_STATION_IP, "127 0 0 1 1");
    dispatch(WC_READ_START, "1 0 P00"); // the set-up opens the station socket
    const auto buffer = std::make_unique<LinkBuffer>();
    LinkBuffer& reply = *buffer;
    LinkStatus status = -1;
    EXPECT_EQ(worker.Transact("P00", nullptr, 0, status, reply), -1);
    EXPECT_EQ(status, LINK_STATUS_NO_REPLY);
    EXPECT_EQ(worker.Transact("D00", nullptr, 0, status, reply), 0);
    EXPECT_EQ(status, LINK_STATUS_OK);
    EXPECT_EQ(std::string(reply.data()), ":0000002301D0000,RDA410K ,5000717,A9\r");
    // The first connection's close and the second's request, in whichever order they come.
    bool closed = false;
    bool asked = false;
    while (!(closed && asked)) {
        const std::string line = JournalLine();
        ASSERT_FALSE(line.empty());
        closed = closed || line.rfind("close 1 01 ", 0) == 0;
        if (line.rfind("request 2 ", 0) == 0) {
            EXPECT_EQ(line, "request 2 01 D00 00 0");
            asked = true;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ClientWorkerResyncTest, ::testing::Values("late", "badsum", "nocr", "dropmid", "hugelen"));


// A sensor of the test's own that answers each request with the next of its replies (an
// empty one: no answer), taking the worker's new connection after it closed the old one.
class ScriptedSensor {
public:
    explicit ScriptedSensor(std::vector<std::string> replies) : replies_(std::move(replies))
    {
        listener_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(listener_.Get(), 8), 0);
        ::getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedSensor()
    {
        if (thread_.joinable())
            thread_.join();
    }
    int Port() const { return port_; }
    // Waits until the script has run and the worker has closed the connection; the requests
    // as they came.
    std::vector<std::string> Finish()
    {
        thread_.join();
        return requests_;
    }

private:
    void Serve()
    {
        std::unique_ptr<RawConnection> connection;
        for (const std::string& reply : replies_) {
            std::string request;
            while (request.size() < kRequestSize) {
                if (!connection) {
                    pollfd entry{listener_.Get(), POLLIN, 0};
                    if (::poll(&entry, 1, 30000) != 1)
                        return;
                    connection = std::make_unique<RawConnection>(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
                }
                request = connection->Receive(kRequestSize);
                if (request.size() < kRequestSize)
                    connection.reset(); // the worker closed it
            }
            requests_.push_back(request);
            if (!reply.empty())
                connection->Send(reply);
        }
        // Held until the worker closes it, so that silence stays silence.
        if (connection)
            connection->ReceiveToEnd();
    }

    static constexpr size_t kRequestSize = 17; // a request without data
    std::vector<std::string> replies_;
    UniqueFd listener_;
    int port_ = 0;
    std::vector<std::string> requests_;
    std::thread thread_;
};

struct TransactCase {
    const char* name;
    std::vector<std::string> replies;
    int result;
    LinkStatus status;
    size_t busy;     // WN_BUSY notices
    size_t requests; // sent in all
};
void PrintTo(const TransactCase& c, std::ostream* out) { *out << c.name; }

class ClientWorkerTransactTest : public WorkerTest, public ::testing::WithParamInterface<TransactCase> {};

TEST_P(ClientWorkerTransactTest, JudgesTheReplies)
{
    ScriptedSensor sensor(GetParam().replies);
    SetEther(ETHER_TOOLPORT, sensor.Port());
    {
        ClientWorkerOptions options;
        options.replyWait = 100ms;
        CClientWorker worker(context_, options);
        QueueMessage message;
        message.code = WC_SET_STATION_IP;
        std::snprintf(message.text, sizeof message.text, "127 0 0 1 1");
        worker.Dispatch(message);
        message.code = WC_READ_START;
        std::snprintf(message.text, sizeof message.text, "1 0 P00");
        worker.Dispatch(message);
        const auto reply = std::make_unique<LinkBuffer>();
        LinkStatus status = -1;
        EXPECT_EQ(worker.Transact("P00", nullptr, 0, status, *reply), GetParam().result);
        EXPECT_EQ(status, GetParam().status);
    }
    // The worker's last notice is behind every WN_BUSY it posted.
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED));
    EXPECT_EQ(Texts(WN_BUSY).size(), GetParam().busy);
    EXPECT_EQ(sensor.Finish(), std::vector<std::string>(GetParam().requests, Request(1, "P00", "")));
}

const std::string kSilence;

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientWorkerTransactTest,
    ::testing::Values(TransactCase{"Accepted", {Reply(1, "P00", 0)}, 0, LINK_STATUS_OK, 0, 1},
                      TransactCase{"Refused", {Reply(1, "P00", 41)}, -1, 0x41, 0, 1},
                      TransactCase{"WrongEcho", {Reply(1, "P01", 0)}, -1, LINK_STATUS_NO_REPLY, 0, 1},
                      // A busy answer with a wrong echo is busy too, but the transaction stays
                      // failed when the next repetition is accepted.
                      TransactCase{"BusyWithWrongEchoThenAccepted",
                                   {Reply(1, "P00", 61), Reply(1, "P01", 61), Reply(1, "P00", 0)},
                                   -1,
                                   LINK_STATUS_NO_REPLY,
                                   2,
                                   3},
                      TransactCase{"BusyThenNoAnswer", {Reply(1, "P00", 61), kSilence}, -1, LINK_STATUS_NO_REPLY, 1, 2},
                      // A frame without room for a status is no reply.
                      TransactCase{"RequestShapedReply", {Request(1, "P00", "")}, -1, LINK_STATUS_NO_REPLY, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });


// Before the main window has registered, the worker only waits: what the GUI posted stays
// queued and is handled once the window is there, and a WC_QUIT ends the thread at once.
TEST(ClientWorkerThread, WaitsForTheMainWindow)
{
    ScopedProgramFolder program;
    LinkContext context;
    std::thread worker = StartClientWorker(context);
    context.queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, 127, 0, 0, 1, 3);
    context.queue.PostIntStr(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, 3, "5 early");
    EXPECT_EQ(context.queue.CountMessages(QUEUE_GUI), 0);
    MainWindowStandIn window(context.queue);
    ASSERT_TRUE(window.WaitForCode(WN_READ_DONE));
    context.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
    worker.join();
    ASSERT_TRUE(window.WaitForCode(WN_ONLINE_STOPPED));
    std::vector<std::string> texts;
    for (const QueueMessage& m : window.Messages())
        texts.push_back(std::to_string(m.code) + " " + m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2023 5 early", "27 "}));
    EXPECT_EQ(context.busyCounter.Wait(0), 0);
}

TEST(ClientWorkerThread, QuitBeforeTheMainWindowEndsIt)
{
    LinkContext context;
    std::thread worker = StartClientWorker(context);
    context.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
    worker.join();
    EXPECT_EQ(context.queue.CountMessages(QUEUE_GUI), 0);
}

} // namespace
