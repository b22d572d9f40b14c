// The sensor search: the broadcast the worker sends, the simulated stations' answers through
// the result server, duplicates, late answers, host errors, and stations entered by hand.
#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "link/rda410sp_ini.h"
#include "tests/link/worker_fixture.h"

namespace {

// The broadcasts a stand-in network was asked to send.
struct Sent {
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> datagrams; // address, port
};

// A PC whose lookup gives `host` and whose broadcasts are only recorded (sent: true) or fail.
ClientWorkerOptions StandInPc(HostAddresses host, const std::shared_ptr<Sent>& sent, bool sendWorks = true)
{
    ClientWorkerOptions options;
    options.network.lookUp = [host] { return host; };
    options.network.sendBroadcast = [sent, sendWorks](const std::string& address, int port, std::string_view bytes) {
        EXPECT_EQ(bytes, "rda410req");
        std::lock_guard lock(sent->mutex);
        sent->datagrams.emplace_back(address, port);
        return sendWorks;
    };
    return options;
}

// A PC on loopback that really sends: its address is 127.0.0.1, so the search goes to
// 127.0.0.255, which this host delivers to itself.
ClientWorkerOptions LoopbackPc()
{
    ClientWorkerOptions options;
    options.network.lookUp = [] { return HostAddresses{0, {127, 0, 0, 1}, std::nullopt}; };
    return options;
}

constexpr int kMarkerStation = 200;

class ClientSearchTest : public WorkerTest {
protected:
    // The result server, then the simulator answering at its port, then the worker.
    void StartSearchingSim(std::vector<std::string> arguments)
    {
        const int serverPort = StartServer();
        ASSERT_GT(serverPort, 0);
        arguments.insert(arguments.end(), {"--search-port", "0", "--result-port", std::to_string(serverPort)});
        ASSERT_TRUE(StartSim(arguments));
        StartWorker(LoopbackPc());
    }

    // Whether the worker knows the station: a start of kind 5 is done for a known station and
    // fails with 9 for another. A start for a station entered by hand follows it, so its done
    // notice says the probe has been answered.
    bool Known(int station)
    {
        const size_t before = Texts(WN_READ_DONE).size();
        const std::string probe = "probe" + std::to_string(++probes_);
        PostText(WC_READ_START, std::to_string(station) + " 5 " + probe);
        EnterStation(kMarkerStation);
        PostText(WC_READ_START, std::to_string(kMarkerStation) + " 5 marker");
        EXPECT_TRUE(WaitFor(WN_READ_DONE, before + 1));
        const bool known = Texts(WN_READ_DONE).at(before) == "5 " + probe;
        EXPECT_TRUE(WaitFor(WN_READ_DONE, before + (known ? 2 : 1)));
        return known;
    }

    int probes_ = 0;
};

TEST_F(ClientSearchTest, FindsThreeStationsAndReachesEach)
{
    ASSERT_NO_FATAL_FAILURE(StartSearchingSim({"--stations", "01-03", "--model", "RDC470K"}));
    PostText(WC_SEARCH, "4 1 0 harvmon.exe");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE_OPTION));
    EXPECT_EQ(Texts(WN_SEARCH_STARTED).size(), 1U);
    // Each answer comes on a connection of its own, so the hits may be posted in any order.
    std::vector<std::string> hits = Texts(WN_SEARCH_HIT);
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"1 1", "2 2", "3 3"}));
    EXPECT_EQ(Texts(WN_SEARCH_DONE_OPTION), std::vector<std::string>{"3"});
    EXPECT_TRUE(Texts(WN_HOST_ERROR).empty());
    // Each station is reached at the address it answered with (127.0.1.s).
    for (int station = 1; station <= 3; ++station) {
        PostText(WC_READ_VERSION, std::to_string(station) + " 0");
        ASSERT_TRUE(WaitFor(WN_VERSION, static_cast<size_t>(station)));
        EXPECT_EQ(Texts(WN_VERSION).back(), std::to_string(station) + " 5000717");
    }
    EXPECT_FALSE(Known(4));
}

struct DuplicateCase {
    const char* name;
    const char* stations;
    const char* search; // mode, duplicate rule, station
    int32_t code;
    const char* text;
};
void PrintTo(const DuplicateCase& c, std::ostream* out) { *out << c.name; }

class ClientSearchDuplicateTest : public ClientSearchTest, public ::testing::WithParamInterface<DuplicateCase> {};

// Every station answers twice: the duplicate rule and the chosen station decide whether that
// counts, and the mode which notice ends the search (one end notice only).
TEST_P(ClientSearchDuplicateTest, EndsWithItsNotice)
{
    ASSERT_NO_FATAL_FAILURE(StartSearchingSim({"--stations", GetParam().stations, "--fault", "dupsearch"}));
    PostText(WC_SEARCH, GetParam().search);
    ASSERT_TRUE(WaitFor(GetParam().code));
    const std::vector<Notice> ends = Notices({WN_SERVER_LISTENING, WN_FRAME_RECEIVED, WN_SEARCH_STARTED,
                                              WN_SEARCH_HIT, WN_TIMER_REQUEST});
    EXPECT_EQ(ends, (std::vector<Notice>{{GetParam().code, GetParam().text}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientSearchDuplicateTest,
    ::testing::Values(DuplicateCase{"OptionSearchAnyStation", "05-05", "4 1 0", WN_SEARCH_DUPLICATE, "8 1 "},
                      DuplicateCase{"OtherThanTheChosenStation", "05-05", "0 0 7", WN_SEARCH_DONE, "1"},
                      DuplicateCase{"TheChosenStation", "07-07", "0 0 7", WN_OP_FAILED, "8 1 "},
                      DuplicateCase{"UpgradeSearchTwoStations", "05-06", "7 1 0", WN_OP_FAILED, "8 2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// An answer that comes after the search's end is still entered.
TEST_F(ClientSearchTest, LateAnswerIsStillEntered)
{
    ASSERT_NO_FATAL_FAILURE(StartSearchingSim({"--fault", "searchdelay", "--late-ms", "2500"}));
    PostText(WC_SEARCH, "0 0 1");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE));
    EXPECT_EQ(Texts(WN_SEARCH_DONE), std::vector<std::string>{"0"});
    ASSERT_TRUE(WaitFor(WN_SEARCH_HIT));
    EXPECT_EQ(Texts(WN_SEARCH_HIT), std::vector<std::string>{"1 1"});
    EXPECT_TRUE(Known(1));
}

struct BroadcastCase {
    const char* name;
    HostAddresses host;
    int broadcastPort; // into rda410sp.ini; -1 leaves the key out
    bool sendWorks;
    std::vector<std::pair<std::string, int>> sent;
    std::vector<std::string> hostErrors;
};
void PrintTo(const BroadcastCase& c, std::ostream* out) { *out << c.name; }

class ClientSearchBroadcastTest : public WorkerTest, public ::testing::WithParamInterface<BroadcastCase> {};

// Where the request goes, from the PC's first address as a /24 network and the port of
// rda410sp.ini; a host that cannot send is told, and the search still ends after its second.
TEST_P(ClientSearchBroadcastTest, SendsToTheFirstAddressesNetwork)
{
    if (GetParam().broadcastPort >= 0)
        SetEther(ETHER_BROADCASTPORT, GetParam().broadcastPort);
    const auto sent = std::make_shared<Sent>();
    StartWorker(StandInPc(GetParam().host, sent, GetParam().sendWorks));
    PostText(WC_SEARCH, "0 1 0");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE));
    EXPECT_EQ(Texts(WN_SEARCH_DONE), std::vector<std::string>{"0"});
    EXPECT_EQ(Texts(WN_HOST_ERROR), GetParam().hostErrors);
    std::lock_guard lock(sent->mutex);
    EXPECT_EQ(sent->datagrams, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientSearchBroadcastTest,
    ::testing::Values(
        BroadcastCase{"DefaultPort", {0, {10, 1, 2, 3}, std::nullopt}, -1, true, {{"10.1.2.255", 2010}}, {}},
        BroadcastCase{"PortBeyondRange", {0, {10, 1, 2, 3}, std::nullopt}, 70000, true, {{"10.1.2.255", 2010}}, {}},
        BroadcastCase{"PortOfTheSettings",
                      {0, {192, 168, 7, 9}, Ipv4Address{10, 0, 0, 1}},
                      3000,
                      true,
                      {{"192.168.7.255", 3000}},
                      {}},
        BroadcastCase{"NoHostName", {TE_HOST_NAME, {}, std::nullopt}, -1, true, {}, {"1 -1"}},
        BroadcastCase{"NotResolved", {TE_HOST_RESOLVE, {}, std::nullopt}, -1, true, {}, {"2 -1"}},
        BroadcastCase{"NoIpv4Address", {TE_HOST_NO_IPV4, {}, std::nullopt}, -1, true, {}, {"3 -1"}},
        BroadcastCase{"SendFails", {0, {10, 1, 2, 3}, std::nullopt}, -1, false, {{"10.1.2.255", 2010}}, {"4 -1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A search whose timer is refused, every timer being taken, still ends, with its notice:
// nothing else would end it, and the dialog that started it waits for that notice.
TEST_F(ClientSearchTest, ASearchWhoseTimerIsRefusedStillEnds)
{
    const auto sent = std::make_shared<Sent>();
    StartWorker(StandInPc({0, {10, 1, 2, 3}, std::nullopt}, sent));
    for (int code = 0; code < CMsgQueue::kMaxTimers; ++code)
        ASSERT_EQ(context_.queue.RequestTimer(QUEUE_GUI, 900000 + code, 60000), 0) << code;
    PostText(WC_SEARCH, "4 1 0");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE_OPTION));
    EXPECT_EQ(Texts(WN_SEARCH_STARTED).size(), 1U);
    EXPECT_EQ(Texts(WN_SEARCH_DONE_OPTION), std::vector<std::string>{"0"});
    std::lock_guard lock(sent->mutex);
    EXPECT_EQ(sent->datagrams.size(), 1U) << "the request went out all the same";
}

// A search's time-out that comes when no search runs (one left from a search that ended
// already) ends nothing: each search is told ended once.
TEST_F(ClientSearchTest, ATimeOutOutsideASearchEndsNothing)
{
    const auto sent = std::make_shared<Sent>();
    StartWorker(StandInPc({0, {10, 1, 2, 3}, std::nullopt}, sent));
    PostToWorker(WC_SEARCH_TIMEOUT);
    PostText(WC_SEARCH, "0 1 0");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE));
    PostToWorker(WC_SEARCH_TIMEOUT);
    EXPECT_FALSE(Known(4)) << "the worker has handled the time-out";
    EXPECT_EQ(Texts(WN_SEARCH_DONE), std::vector<std::string>{"0"});
}

// Answers handed over outside a search are entered as well; one without a model is entered
// with an empty model, one without a station is not an answer. A search empties the table.
TEST_F(ClientSearchTest, AnswersOutsideASearchAndTheNextSearchEmptiesTheTable)
{
    const auto sent = std::make_shared<Sent>();
    StartWorker(StandInPc({0, {10, 1, 2, 3}, std::nullopt}, sent));
    context_.queue.PostInt5Str(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, 127, 0, 0, 9, 4, "");
    context_.queue.PostInt4Str(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, 127, 0, 0, 9, "");
    EXPECT_TRUE(Known(4));
    EXPECT_FALSE(Known(0));
    EXPECT_EQ(Texts(WN_SEARCH_HIT), std::vector<std::string>{"4 9"});
    PostText(WC_SEARCH, "4 1 0");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE_OPTION));
    EXPECT_EQ(Texts(WN_SEARCH_DONE_OPTION), std::vector<std::string>{"0"});
    EXPECT_FALSE(Known(4));
}

// Every answer is announced with its own address, also a station's repeated one, whose
// address the table does not take.
TEST_F(ClientSearchTest, ARepeatedAnswerIsAnnouncedWithItsOwnAddress)
{
    StartWorker(StandInPc({0, {10, 1, 2, 3}, std::nullopt}, std::make_shared<Sent>()));
    context_.queue.PostInt5Str(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, 127, 0, 0, 9, 4, "M");
    context_.queue.PostInt5Str(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, 127, 0, 0, 12, 4, "M");
    context_.queue.PostInt5Str(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, 127, 0, 0, 300, 5, "M");
    ASSERT_TRUE(WaitFor(WN_SEARCH_HIT, 3));
    EXPECT_EQ(Texts(WN_SEARCH_HIT), (std::vector<std::string>{"4 9", "4 12", "5 44"}));
}

// The search's end leaves alone a transfer that was started while it ran.
TEST_F(ClientSearchTest, TransferStartedDuringASearchOutlivesItsEnd)
{
    PutSimFile("system.sys", "abc");
    ASSERT_TRUE(StartSim());
    PostText(WC_SEARCH, "0 1 0");
    EnterStation(1);
    PostText(WC_READ_START, "1 0 P00");
    PostText(WC_SEARCH_TIMEOUT, ""); // before the read's run
    StartWorker(StandInPc({0, {10, 1, 2, 3}, std::nullopt}, std::make_shared<Sent>()));
    ASSERT_TRUE(WaitFor(WN_READ_DONE));
    EXPECT_EQ(Texts(WN_READ_DONE), std::vector<std::string>{"0 P00"});
    EXPECT_EQ(FileText(ProgramDir() + "temp/param/system.sys"), "abc");
    EXPECT_EQ(Texts(WN_SEARCH_DONE).at(0), "1");
}

struct HandCase {
    const char* name;
    const char* text;
    int station;
    bool known;
};
void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }

class ClientStationByHandTest : public ClientSearchTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(ClientStationByHandTest, EntersOnlyFiveArgumentsWithAStation)
{
    StartWorker();
    PostText(WC_SET_STATION_IP, GetParam().text);
    EXPECT_EQ(Known(GetParam().station), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientStationByHandTest,
                         ::testing::Values(HandCase{"FiveArguments", "192 168 1 20 3", 3, true},
                                           HandCase{"StationZero", "10 0 0 1 0", 0, true},
                                           HandCase{"FourArguments", "192 168 1 20", 20, false},
                                           HandCase{"SixArguments", "192 168 1 20 3 4", 3, false},
                                           HandCase{"StationBeyond255", "192 168 1 20 259", 3, false},
                                           HandCase{"NegativeStation", "192 168 1 20 -1", 255, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
