// The simulated sensor answering the PC's search: a UDP datagram "rda410req" to its search
// port on loopback, and each station's N10 on a connection to the datagram's source at the
// result port; and each station serving its tool port on its own address, one port for all.
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/unique_fd.h"
#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"

namespace {

constexpr int kAcceptWaitMs = 30000;

sockaddr_in Address(const std::string& ip, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, ip.c_str(), &address.sin_addr);
    return address;
}

// The PC's side of a search: a result port to take the answers and a UDP socket to ask from,
// both on one loopback address.
class Asker {
public:
    explicit Asker(const std::string& ip) : ip_(ip)
    {
        sockaddr_in address = Address(ip, 0);
        listener_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        EXPECT_EQ(::bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_.Get(), 64), 0);
        socklen_t size = sizeof address;
        ::getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&address), &size);
        resultPort_ = ntohs(address.sin_port);
        udp_.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        address.sin_port = 0;
        EXPECT_EQ(::bind(udp_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    int ResultPort() const { return resultPort_; }

    void Ask(int searchPort, const std::string& datagram = "rda410req")
    {
        const sockaddr_in to = Address("127.0.0.1", searchPort);
        const ssize_t sent =
            ::sendto(udp_.Get(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        EXPECT_EQ(sent, static_cast<ssize_t>(datagram.size()));
    }

    // Takes one answer as the PC's result server does: reads the N10 frame, answers it with
    // status 00 and closes. The frame, or empty when none came.
    std::string TakeAnswer()
    {
        pollfd entry{listener_.Get(), POLLIN, 0};
        if (::poll(&entry, 1, kAcceptWaitMs) != 1)
            return {};
        SensorClient answer(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        const std::string frame = answer.ReadFrame(17);
        if (frame.size() >= 17) {
            const std::string body = frame.substr(9, 2) + "N1000";
            const std::string counted = "00000011" + body;
            answer.Send(":" + counted + Checksum(counted) + "\r");
        }
        return frame;
    }

    // An answer is waiting to be accepted.
    bool Pending()
    {
        pollfd entry{listener_.Get(), POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1;
    }

private:
    std::string ip_;
    UniqueFd listener_;
    UniqueFd udp_;
    int resultPort_ = 0;
};

// The N10 frame of a station at 127.0.1.s or another address (eight hex digits).
std::string SearchAnswer(int station, const std::string& addressHex, const std::string& model = "RDA410K ")
{
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", station);
    return RequestFrame(station, "N10", FieldData({hex, addressHex, model}));
}

int SearchPort(SimProcess& sim)
{
    const std::string line = sim.ReadLine();
    EXPECT_EQ(line.substr(0, 12), "search-port ");
    return line.size() > 12 ? std::stoi(line.substr(12)) : 0;
}

TEST(SimSearch, EachStationAnswersAtTheAskersAddressInStationOrder)
{
    Asker asker("127.0.0.5");
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--search-port", "0", "--result-port", std::to_string(asker.ResultPort()), "--stations",
                           "01-03", "--model", "RDC470K"}));
    const int searchPort = SearchPort(sim);
    ASSERT_GT(searchPort, 0);
    // Datagrams that are not the request go unanswered.
    for (const char* other : {"rda410re", "rda410reqq", "RDA410REQ", ""})
        asker.Ask(searchPort, other);
    asker.Ask(searchPort);
    for (int station = 1; station <= 3; ++station)
        EXPECT_EQ(asker.TakeAnswer(), SearchAnswer(station, "7f00010" + std::to_string(station), "RDC470K ")) << station;
    // A second search is answered again.
    asker.Ask(searchPort);
    for (int station = 1; station <= 3; ++station)
        EXPECT_EQ(asker.TakeAnswer(), SearchAnswer(station, "7f00010" + std::to_string(station), "RDC470K ")) << station;
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(asker.Pending());
}

TEST(SimSearch, OneStationAnswersWithItsToolAddress)
{
    Asker asker("127.0.0.1");
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--search-port", "0", "--result-port", std::to_string(asker.ResultPort()), "--station", "200"}));
    asker.Ask(SearchPort(sim));
    EXPECT_EQ(asker.TakeAnswer(), SearchAnswer(200, "7f000001"));
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(asker.Pending());
}

TEST(SimSearch, DupsearchAnswersTwicePerStation)
{
    Asker asker("127.0.0.1");
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--search-port", "0", "--result-port", std::to_string(asker.ResultPort()), "--stations",
                           "fe-ff", "--fault", "dupsearch"}));
    asker.Ask(SearchPort(sim));
    for (const int station : {0xfe, 0xfe, 0xff, 0xff}) {
        char address[9];
        std::snprintf(address, sizeof address, "7f0001%02x", station);
        EXPECT_EQ(asker.TakeAnswer(), SearchAnswer(station, address)) << station;
    }
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(asker.Pending());
}

// searchdelay: the answers wait --late-ms; a short delay lets them come, a long one holds them
// until the simulator ends, which it then does at once and without answering.
TEST(SimSearch, SearchdelayHoldsTheAnswers)
{
    Asker asker("127.0.0.1");
    const std::string resultPort = std::to_string(asker.ResultPort());
    SimProcess quick;
    ASSERT_TRUE(
        quick.Start({"--search-port", "0", "--result-port", resultPort, "--fault", "searchdelay", "--late-ms", "1"}));
    asker.Ask(SearchPort(quick));
    EXPECT_EQ(asker.TakeAnswer(), SearchAnswer(1, "7f000001"));
    EXPECT_EQ(quick.Stop(), 0);

    SimProcess held;
    ASSERT_TRUE(held.Start({"--search-port", "0", "--result-port", resultPort, "--fault", "searchdelay", "--late-ms",
                            "3600000", "--journal", "-"}));
    asker.Ask(SearchPort(held));
    // The tool port still serves meanwhile (and its journal shows the datagram was read first).
    SensorClient c;
    ASSERT_TRUE(c.Connect("127.0.0.1", held.ToolPort()));
    EXPECT_EQ(c.Ask(1, "D00").status, "00");
    EXPECT_EQ(held.Stop(), 0);
    EXPECT_FALSE(asker.Pending());
}

TEST(SimSearch, StationsServeTheirToolPortsOnOnePort)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--stations", "00-02", "--journal", "-"}));
    for (int station = 0; station <= 2; ++station) {
        const std::string address = "127.0.1." + std::to_string(station);
        const std::string number = std::to_string(station + 1) + " 0" + std::to_string(station);
        {
            SensorClient c;
            ASSERT_TRUE(c.Connect(address, sim.ToolPort())) << address;
            const SensorReply reply = c.Ask(7, "D00");
            EXPECT_EQ(reply.station, station);
            EXPECT_EQ(reply.data, ",RDA410K ,5000717,");
        }
        EXPECT_EQ(sim.ReadLine().substr(0, 10), "open " + number + " ");
        EXPECT_EQ(sim.ReadLine(), "request " + number + " D00 00 0");
        EXPECT_EQ(sim.ReadLine(), "close " + number + " peer");
    }
    // Only the stations' addresses listen.
    SensorClient other;
    EXPECT_FALSE(other.Connect("127.0.0.1", sim.ToolPort()));
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace
