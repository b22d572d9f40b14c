// The link client against the simulated sensor: the version read, and every misbehaviour
// the simulator can show, each ending in its error and never in a crash.
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "link/link_client.h"
#include "tests/support/sim_process.h"

namespace {

using namespace std::chrono_literals;

const std::string kVersionReply = ":0000002301D0000,RDA410K ,5000717,A9\r";

// One client connection to the simulator.
class SimClient {
public:
    explicit SimClient(int port)
    {
        ok_ = client_.SetPeer("127.0.0.1", port) == 0 && client_.OpenSocket(socket_) == 0;
    }
    ~SimClient()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    bool Ok() const { return ok_; }
    CLinkClient& Client() { return client_; }

    // Sends "D00" and receives the reply: the reply's text, or "" with the error left.
    std::string ReadVersion(bool connectFirst)
    {
        if (client_.SendRequest(socket_, 1, "D00", nullptr, 0, connectFirst) != 17)
            return {};
        const int n = client_.ReceiveReply(socket_, *buffer_);
        return n > 0 ? std::string(buffer_->data(), static_cast<size_t>(n)) : std::string();
    }

private:
    CLinkClient client_;
    int socket_ = -1;
    bool ok_ = false;
    std::unique_ptr<LinkBuffer> buffer_ = std::make_unique<LinkBuffer>();
};

TEST(LinkWithSim, VersionReadByteForByte)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start());
    SimClient c(sim.ToolPort());
    ASSERT_TRUE(c.Ok());
    EXPECT_EQ(c.ReadVersion(true), kVersionReply);
    EXPECT_EQ(c.ReadVersion(false), kVersionReply); // again on the same connection
    EXPECT_EQ(c.Client().LastError(), LINK_OK);
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(LinkWithSim, SeveralConnectionsAtOnce)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start());
    std::vector<std::string> replies(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < replies.size(); ++i)
        threads.emplace_back([&, i] {
            SimClient c(sim.ToolPort());
            replies[i] = c.ReadVersion(true);
            replies[i] += c.ReadVersion(false);
        });
    for (auto& t : threads)
        t.join();
    for (const std::string& r : replies)
        EXPECT_EQ(r, kVersionReply + kVersionReply);
    EXPECT_EQ(sim.Stop(), 0);
}

struct FaultCase {
    const char* fault;
    int32_t error;        // LinkError after the reply is received
    std::string reply;    // the reply when it is delivered
};

class LinkFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LinkFaultTest, EachFaultGivesItsError)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", GetParam().fault}));
    SimClient c(sim.ToolPort());
    ASSERT_TRUE(c.Ok());
    if (GetParam().error == LINK_ERR_RECEIVE_WAIT)
        c.Client().SetReplyWait(300ms); // the wait for a silent sensor, shortened
    EXPECT_EQ(c.ReadVersion(true), GetParam().reply);
    EXPECT_EQ(c.Client().LastError(), GetParam().error);
    EXPECT_EQ(sim.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkFaultTest,
    ::testing::Values(FaultCase{"badsum", LINK_ERR_CHECKSUM, ""}, FaultCase{"lowersum", LINK_ERR_CHECKSUM, ""},
                      FaultCase{"nocr", LINK_ERR_FRAME_SHAPE, ""}, FaultCase{"hugelen", LINK_ERR_FRAME_SHAPE, ""},
                      FaultCase{"shortlen", LINK_ERR_FRAME_SHAPE, ""}, FaultCase{"trickle", LINK_OK, kVersionReply},
                      FaultCase{"dropmid", LINK_ERR_RECEIVE, ""}, FaultCase{"silent", LINK_ERR_RECEIVE_WAIT, ""}),
    [](const auto& info) { return std::string(info.param.fault); });

TEST(LinkWithSim, FullSizeReplyIsReceivedWhole)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", "fullsize"}));
    SimClient c(sim.ToolPort());
    ASSERT_TRUE(c.Ok());
    const std::string reply = c.ReadVersion(true);
    EXPECT_EQ(c.Client().LastError(), LINK_OK);
    ASSERT_EQ(reply.size(), static_cast<size_t>(LINK_BUFFER_SIZE));
    EXPECT_EQ(reply.substr(0, 16), ":0003c8fe01D0000");
    // The data is every byte value in turn (CR and ':' among them).
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(static_cast<unsigned char>(reply[16 + i]), i % 251) << i;
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace
