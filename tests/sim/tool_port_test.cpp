// The simulated sensor on its tool port, byte for byte, without the link library: what it
// answers is written out here as the frame tables give it.
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/sim_process.h"

namespace {

const std::string kVersionRequest = ":0000000f01D00BB\r";
const std::string kVersionReply = ":0000002301D0000,RDA410K ,5000717,A9\r";

TEST(SimToolPort, AnswersTheVersionReadAndStopsCleanly)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start());
    EXPECT_GT(sim.ToolPort(), 0);
    RawConnection c;
    ASSERT_TRUE(c.Connect(sim.ToolPort()));
    ASSERT_TRUE(c.Send(kVersionRequest));
    EXPECT_EQ(c.Receive(kVersionReply.size()), kVersionReply);
    // The connection stays open while the simulator ends.
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(c.ReceiveToEnd(), "");
}

TEST(SimToolPort, ServesSeveralRequestsOnOneConnectionAndSeveralConnections)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start());
    std::vector<std::thread> clients;
    std::vector<std::string> received(4);
    for (size_t i = 0; i < received.size(); ++i)
        clients.emplace_back([&, i] {
            RawConnection c;
            if (!c.Connect(sim.ToolPort()))
                return;
            for (int n = 0; n < 3; ++n) {
                c.Send(kVersionRequest);
                received[i] += c.Receive(kVersionReply.size());
            }
        });
    for (auto& t : clients)
        t.join();
    for (const std::string& r : received)
        EXPECT_EQ(r, kVersionReply + kVersionReply + kVersionReply);
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimToolPort, OptionsSetStationModelAndVersion)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--station", "255", "--model", "RDA430K", "--version", "3000516"}));
    RawConnection c;
    ASSERT_TRUE(c.Connect(sim.ToolPort()));
    ASSERT_TRUE(c.Send(kVersionRequest));
    // 18 data bytes as before; the sum changes with station, model and version.
    const std::string expected = ":00000023ffD0000,RDA430K ,3000516,";
    const std::string reply = c.Receive(expected.size() + 3);
    EXPECT_EQ(reply.substr(0, expected.size()), expected);
    EXPECT_EQ(reply.back(), '\r');
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimToolPort, RefusesUnknownCommandsAndDropsBrokenFrames)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start());
    RawConnection c;
    ASSERT_TRUE(c.Connect(sim.ToolPort()));
    // The simulator answers with its own station, whatever the request was sent to.
    ASSERT_TRUE(c.Send(":0000000fffD0026\r"));
    EXPECT_EQ(c.Receive(kVersionReply.size()), kVersionReply);
    ASSERT_TRUE(c.Send(":0000000f01X00CF\r"));
    EXPECT_EQ(c.Receive(19), ":0000001101X0020FD\r");
    // A wrong checksum: no answer, the connection ends.
    ASSERT_TRUE(c.Send(":0000000f01D00BC\r"));
    EXPECT_EQ(c.ReceiveToEnd(), "");

    RawConnection d;
    ASSERT_TRUE(d.Connect(sim.ToolPort()));
    ASSERT_TRUE(d.Send(":ffffffff01D00BB\r")); // a length no sensor takes
    EXPECT_EQ(d.ReceiveToEnd(), "");
    EXPECT_EQ(sim.Stop(), 0);
}

struct FaultCase {
    const char* fault;
    std::string reply; // everything the simulator sends before it closes or goes quiet
};

class SimFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimFaultTest, SpoilsTheReplyAsNamed)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", GetParam().fault}));
    RawConnection c;
    ASSERT_TRUE(c.Connect(sim.ToolPort()));
    ASSERT_TRUE(c.Send(kVersionRequest));
    // Ending our side lets the simulator end the connection once it has answered.
    c.ShutdownWrite();
    EXPECT_EQ(c.ReceiveToEnd(), GetParam().reply);
    EXPECT_EQ(sim.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimFaultTest,
    ::testing::Values(FaultCase{"badsum", ":0000002301D0000,RDA410K ,5000717,A0\r"},
                      FaultCase{"lowersum", ":0000002301D0000,RDA410K ,5000717,a9\r"},
                      FaultCase{"nocr", ":0000002301D0000,RDA410K ,5000717,A9\n"},
                      FaultCase{"hugelen", ":ffffffff01D0000,RDA410K ,5000717,A9\r"},
                      FaultCase{"shortlen", ":0000000501D0000,RDA410K ,5000717,A9\r"},
                      FaultCase{"trickle", kVersionReply},
                      FaultCase{"dropmid", kVersionReply.substr(0, kVersionReply.size() / 2)},
                      FaultCase{"silent", ""}),
    [](const auto& info) { return std::string(info.param.fault); });

TEST(SimToolPort, FullSizeReplyFillsTheLargestFrame)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", "fullsize"}));
    RawConnection c;
    ASSERT_TRUE(c.Connect(sim.ToolPort()));
    ASSERT_TRUE(c.Send(kVersionRequest));
    c.ShutdownWrite();
    const std::string reply = c.ReceiveToEnd();
    ASSERT_EQ(reply.size(), 248064u);
    EXPECT_EQ(reply.substr(0, 16), ":0003c8fe01D0000"); // 248,062 = 0x3c8fe
    EXPECT_EQ(reply.back(), '\r');
    unsigned sum = 0;
    for (size_t i = 1; i < reply.size() - 3; ++i)
        sum += static_cast<unsigned char>(reply[i]);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum & 0xFF);
    EXPECT_EQ(reply.substr(reply.size() - 3, 2), digits);
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimToolPort, StopsCleanlyWhileTrickling)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", "trickle", "--fault", "fullsize"}));
    RawConnection c;
    ASSERT_TRUE(c.Connect(sim.ToolPort()));
    ASSERT_TRUE(c.Send(kVersionRequest));
    EXPECT_EQ(c.Receive(9), ":0003c8fe"); // the reply has begun
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimCommandLine, RefusesBadOptions)
{
    for (const char* args : {"--fault nosuchfault", "--station 256", "--tool-port x", "--model TOOLONGMODEL", "--bogus 1",
                             // NAME:CMD:N: a command word of three characters, N from 1, and
                             // neither on a fault that acts on the whole run
                             "--fault busy:P0", "--fault busy:P000", "--fault busy:P00:0", "--fault refuse:P00:x",
                             "--fault late:P00:", "--fault busyforever:P00:2", "--fault dupsearch:P00",
                             "--fault searchdelay:I30:1", "--fault n10:N10", "--late-ms -1", "--search-port 65536",
                             "--journal"}) {
        const int status = std::system((SimExecutablePath() + " " + args + " 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
    // A folder of setting data that is not there ends the start.
    const int status = std::system((SimExecutablePath() + " --tool-port 0 --data-dir /no/such/folder 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
