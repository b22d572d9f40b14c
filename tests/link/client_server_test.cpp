// The client and server sockets: addresses, options, connect, accept, and the send errors.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "link/link_client.h"
#include "link/link_server.h"
#include "tests/link/loopback.h"

namespace {

using namespace std::chrono_literals;

int SocketOption(int socket, int option)
{
    int value = 0;
    socklen_t size = sizeof value;
    ::getsockopt(socket, SOL_SOCKET, option, &value, &size);
    return value;
}

TEST(LinkClient, SetPeer)
{
    CLinkClient client;
    EXPECT_EQ(client.SetPeer("0.0.0.0", 2001), LinkResult::Failed(LINK_ERR_PEER_ADDRESS));
    EXPECT_EQ(client.PeerText(), "0.0.0.0");

    EXPECT_EQ(client.SetPeer("192.168.1.20", 2001), LinkResult::Done());
    EXPECT_EQ(client.Port(), 2001);
    EXPECT_EQ(client.Address().sin_family, AF_INET);
    EXPECT_EQ(ntohs(client.Address().sin_port), 2001);
    EXPECT_EQ(ntohl(client.Address().sin_addr.s_addr), 0xC0A80114u);
}

TEST(LinkClientServer, RequestAndReplyThroughBothClasses)
{
    CLinkServer server(0);
    UniqueFd listener;
    ASSERT_EQ(server.OpenListenSocket(listener), LinkResult::Done());
    EXPECT_TRUE(listener.IsOpen());
    EXPECT_NE(server.Port(), 0);
    EXPECT_EQ(CLinkServer::kBacklog, 64);

    CLinkClient client;
    UniqueFd socket;
    ASSERT_EQ(client.OpenSocket(socket), LinkResult::Done());
    ASSERT_EQ(client.SetPeer("127.0.0.1", server.Port()), LinkResult::Done());

    // The options as the link sets them (Linux reports buffer sizes doubled).
    EXPECT_GE(SocketOption(socket.Get(), SO_RCVBUF), LINK_BUFFER_SIZE);
    EXPECT_GE(SocketOption(socket.Get(), SO_SNDBUF), LINK_BUFFER_SIZE);
    linger lingerValue{};
    socklen_t size = sizeof lingerValue;
    ASSERT_EQ(::getsockopt(socket.Get(), SOL_SOCKET, SO_LINGER, &lingerValue, &size), 0);
    EXPECT_EQ(lingerValue.l_onoff, 1);
    EXPECT_EQ(lingerValue.l_linger, 30);

    ASSERT_EQ(client.SendRequest(socket.Get(), 7, "D00", nullptr, 0, true), LinkResult::Done(17));
    UniqueFd accepted;
    ASSERT_EQ(server.Accept(listener.Get(), accepted), LinkResult::Done());

    auto buffer = std::make_unique<LinkBuffer>();
    ASSERT_EQ(server.Receive(accepted.Get(), *buffer, std::nullopt), LinkResult::Done(17));
    EXPECT_EQ(std::string(buffer->data(), 14), ":0000000f07D00");
    const std::string data = ",RDA410K ,5000717,";
    ASSERT_EQ(server.SendReply(accepted.Get(), 7, "D00", 0, data.data(), static_cast<int>(data.size())), LinkResult::Done(37));
    ASSERT_EQ(client.ReceiveReply(socket.Get(), *buffer), LinkResult::Done(37));
    EXPECT_EQ(std::string(buffer->data(), 37), ":0000002307D0000,RDA410K ,5000717,AF\r");
}

TEST(LinkClient, ConnectFailureSendsNothing)
{
    CLinkClient client;
    ASSERT_EQ(client.SetPeer("127.0.0.1", UnusedPort()), LinkResult::Done());
    UniqueFd socket;
    ASSERT_EQ(client.OpenSocket(socket), LinkResult::Done());
    EXPECT_EQ(client.SendRequest(socket.Get(), 1, "D00", nullptr, 0, true), LinkResult::Failed(LINK_ERR_CONNECT));
}

bool IsNonBlocking(int socket)
{
    return (::fcntl(socket, F_GETFL) & O_NONBLOCK) != 0;
}

// A port that never answers the connection request: the connect ends with the reply wait, or
// sooner when the caller gives it up; either way nothing is sent, and the connection request
// ends with the socket.
TEST(LinkClientConnect, ASilentPortIsGivenUp)
{
    const SilentPort silent;
    ASSERT_NE(silent.Port(), 0);
    struct Case {
        const char* label;
        std::chrono::microseconds replyWait;
        int giveUpAt; // the call of giveUp that says yes; 0: none is given
    };
    for (const Case& c : {Case{"reply wait", 100ms, 0}, Case{"reply wait while asked", 120ms, 1000000},
                          Case{"given up", std::chrono::hours(1), 3}}) {
        SCOPED_TRACE(c.label);
        CLinkClient client;
        client.SetReplyWait(c.replyWait);
        ASSERT_EQ(client.SetPeer("127.0.0.1", silent.Port()), LinkResult::Done());
        UniqueFd socket;
        ASSERT_EQ(client.OpenSocket(socket), LinkResult::Done());
        int asked = 0;
        CLinkClient::GiveUp giveUp;
        if (c.giveUpAt > 0)
            giveUp = [&] {
                // The connection request is out and unanswered while the caller is asked.
                EXPECT_EQ(ConnectsPending(silent.Port()), 1);
                return ++asked == c.giveUpAt;
            };
        EXPECT_EQ(client.SendRequest(socket.Get(), 1, "D00", nullptr, 0, true, giveUp),
                  LinkResult::Failed(LINK_ERR_CONNECT));
        if (c.giveUpAt == 3) {
            EXPECT_EQ(asked, 3);
        }
        EXPECT_FALSE(IsNonBlocking(socket.Get()));
        socket.Reset();
        EXPECT_TRUE(WaitUntilConnectsPending(silent.Port(), 0));
    }
}

// A peer that answers is connected whatever giveUp would say, and the socket is blocking
// again for the exchange that follows.
TEST(LinkClientConnect, AnAnsweringPeerIsNeverGivenUp)
{
    CLinkServer server(0);
    UniqueFd listener;
    ASSERT_EQ(server.OpenListenSocket(listener), LinkResult::Done());
    CLinkClient client;
    client.SetReplyWait(std::chrono::hours(1));
    ASSERT_EQ(client.SetPeer("127.0.0.1", server.Port()), LinkResult::Done());
    UniqueFd socket;
    ASSERT_EQ(client.OpenSocket(socket), LinkResult::Done());
    ASSERT_EQ(client.SendRequest(socket.Get(), 2, "D00", nullptr, 0, true, [] { return true; }), LinkResult::Done(17));
    EXPECT_FALSE(IsNonBlocking(socket.Get()));
    UniqueFd accepted;
    ASSERT_EQ(server.Accept(listener.Get(), accepted), LinkResult::Done());
    auto buffer = std::make_unique<LinkBuffer>();
    ASSERT_EQ(server.Receive(accepted.Get(), *buffer, std::nullopt), LinkResult::Done(17));
    EXPECT_EQ(std::string(buffer->data(), 14), ":0000000f02D00");
}

TEST(LinkServer, AcceptWokenByShutdownFails)
{
    CLinkServer server(0);
    UniqueFd listener;
    ASSERT_EQ(server.OpenListenSocket(listener), LinkResult::Done());
    UniqueFd accepted;
    LinkResult result;
    std::atomic<pid_t> waiterId{0};
    std::thread waiter([&] {
        waiterId = CurrentThreadId();
        result = server.Accept(listener.Get(), accepted);
    });
    while (waiterId == 0)
        std::this_thread::yield();
    // Shut down only once the waiter really waits in accept, as the server's stop finds it.
    EXPECT_TRUE(WaitUntilBlockedIn(waiterId, {SYS_accept4, SYS_accept}));
    ::shutdown(listener.Get(), SHUT_RDWR);
    waiter.join();
    EXPECT_EQ(result, LinkResult::Failed(LINK_ERR_ACCEPT));
    EXPECT_FALSE(accepted.IsOpen());
}

TEST(LinkServer, PortInUseFailsToBind)
{
    CLinkServer first(0);
    UniqueFd listener;
    ASSERT_EQ(first.OpenListenSocket(listener), LinkResult::Done());
    // A failed open hands back nothing open, and leaves no descriptor behind either.
    CLinkServer second(first.Port());
    UniqueFd refused(::dup(STDERR_FILENO));
    const int descriptors = OpenDescriptorCount();
    EXPECT_EQ(second.OpenListenSocket(refused), LinkResult::Failed(LINK_ERR_BIND));
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), descriptors - 1); // the one it held before is closed
}

TEST(LinkSend, ResetPeerIsAnErrorNotASignal)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    // The peer resets the connection (linger 0) ...
    const linger reset{1, 0};
    ASSERT_EQ(::setsockopt(pair.far, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    ::close(pair.far);
    pair.far = -1;
    // ... and the reset has arrived once the socket reports it.
    pollfd entry{pair.near, POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 30000), 1);

    // SIGPIPE keeps its default action: were it raised, the test program would end here.
    CLinkClient client;
    const std::string data(100000, 'x');
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(client.SendRequest(pair.near, 1, "W00", data.data(), static_cast<int>(data.size()), false),
                  LinkResult::Failed(LINK_ERR_SEND));
}

TEST(LinkSend, PeerThatNeverReadsTimesOut)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    CLinkServer server(0);
    server.SetSendWait(50ms);
    const std::string data(LINK_MAX_REPLY_DATA, 'x');
    // The socket buffers fill up; then a wait runs out.
    LinkResult result;
    for (int i = 0; i < 1000 && result.Ok(); ++i)
        result = server.SendReply(pair.near, 1, "N01", 0, data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(result, LinkResult::Failed(LINK_ERR_SEND_WAIT));
}

} // namespace
