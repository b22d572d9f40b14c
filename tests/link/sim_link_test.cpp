// The link client against the simulated sensor: the version read, and every misbehaviour
// the simulator can show, each ending in its error and never in a crash.
#include <csignal>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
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
        ok_ = client_.SetPeer("127.0.0.1", port).Ok() && client_.OpenSocket(socket_).Ok();
    }
    bool Ok() const { return ok_; }
    CLinkClient& Client() { return client_; }
    // The error of the last exchange.
    LinkError Error() const { return error_; }

    // Sends "D00" and receives the reply: the reply's text, or "" with the error in Error().
    std::string ReadVersion(bool connectFirst)
    {
        const LinkResult sent = client_.SendRequest(socket_.Get(), 1, "D00", nullptr, 0, connectFirst);
        error_ = sent.error;
        if (!sent.Ok())
            return {};
        const LinkResult received = client_.ReceiveReply(socket_.Get(), *buffer_);
        error_ = received.error;
        return received.Ok() ? std::string(buffer_->data(), static_cast<size_t>(received.value)) : std::string();
    }

private:
    CLinkClient client_;
    UniqueFd socket_;
    bool ok_ = false;
    LinkError error_ = LINK_OK;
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
    EXPECT_EQ(c.Error(), LINK_OK);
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
    LinkError error;      // of the exchange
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
    EXPECT_EQ(c.Error(), GetParam().error);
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
    EXPECT_EQ(c.Error(), LINK_OK);
    ASSERT_EQ(reply.size(), static_cast<size_t>(LINK_BUFFER_SIZE));
    EXPECT_EQ(reply.substr(0, 16), ":0003c8fe01D0000");
    // The data is every byte value in turn (CR and ':' among them).
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(static_cast<unsigned char>(reply[16 + i]), i % 251) << i;
    EXPECT_EQ(sim.Stop(), 0);
}

// A simulator that cannot end on SIGTERM (here: stopped) is killed once the stop's wait is
// over, and reaped.
TEST(SimFixture, StopKillsASimulatorThatDoesNotEnd)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_EQ(::kill(sim.Pid(), SIGSTOP), 0);
    EXPECT_EQ(sim.Stop(100ms), 128 + SIGKILL);
    EXPECT_FALSE(sim.Running());
}

// A test program that dies without stopping its simulator takes the simulator with it.
TEST(SimFixture, ASimulatorEndsWithItsTestProgram)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // The dying test program: starts a simulator, tells its id, and ends without Stop.
        SimProcess sim;
        const pid_t pid = sim.Start() ? sim.Pid() : -1;
        const bool told = ::write(writeEnd.Get(), &pid, sizeof pid) == sizeof pid;
        ::_exit(told ? 0 : 1);
    }
    writeEnd.Reset();
    pid_t simulator = -1;
    ASSERT_EQ(::read(readEnd.Get(), &simulator, sizeof simulator), static_cast<ssize_t>(sizeof simulator));
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_GT(simulator, 0) << "the simulator did not start";
    // The simulator is no child of this process: its pidfd tells when it has ended (when it
    // has already gone, there is nothing to open).
    const UniqueFd ended(static_cast<int>(::syscall(SYS_pidfd_open, simulator, 0)));
    if (ended) {
        pollfd entry{ended.Get(), POLLIN, 0};
        EXPECT_EQ(::poll(&entry, 1, 30000), 1) << "the simulator outlived its test program";
    } else {
        EXPECT_EQ(errno, ESRCH);
    }
}

} // namespace
