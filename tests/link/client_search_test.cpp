// The sensor search: the broadcast the worker sends, the simulated stations' answers through
// the result server, duplicates, late answers, host errors, and stations entered by hand.
#include <memory>
#include <mutex>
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

};

struct DuplicateCase {
    const char* name;
    const char* stations;
    const char* search; // mode, duplicate rule, station
    int32_t code;
    const char* text;
};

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

struct BroadcastCase {
    const char* name;
    HostAddresses host;
    int broadcastPort; // into rda410sp.ini; -1 leaves the key out
    bool sendWorks;
    std::vector<std::pair<std::string, int>> sent;
    std::vector<std::string> hostErrors;
};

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

} // namespace
