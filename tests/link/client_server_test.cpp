// The client and server sockets: addresses, options, connect, accept, and the send errors.
#include <atomic>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <list>

#include <gtest/gtest.h>

#include "link/link_client.h"
#include "link/link_server.h"
#include "tests/link/loopback.h"

namespace {

using namespace std::chrono_literals;

// The descriptors a test opens, closed whatever way it ends.
class Fds {
public:
    ~Fds()
    {
        for (const int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    // A new descriptor slot (-1 until an operation fills it); it stays where it is.
    int& New() { return fds_.emplace_back(-1); }

private:
    std::list<int> fds_;
};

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
    EXPECT_EQ(client.SetPeer("0.0.0.0", 2001), -1);
    EXPECT_EQ(client.LastError(), LINK_ERR_PEER_ADDRESS);
    EXPECT_EQ(client.PeerText(), "0.0.0.0");

    EXPECT_EQ(client.SetPeer("192.168.1.20", 2001), 0);
    EXPECT_EQ(client.Port(), 2001);
    EXPECT_EQ(client.Address().sin_family, AF_INET);
    EXPECT_EQ(ntohs(client.Address().sin_port), 2001);
    EXPECT_EQ(ntohl(client.Address().sin_addr.s_addr), 0xC0A80114u);
}

TEST(LinkClientServer, RequestAndReplyThroughBothClasses)
{
    Fds fds;
    CLinkServer server(0);
    int& listener = fds.New();
    ASSERT_EQ(server.OpenListenSocket(listener), 0);
    EXPECT_NE(server.Port(), 0);
    EXPECT_EQ(server.Backlog(), 64);

    CLinkClient client;
    int& socket = fds.New();
    ASSERT_EQ(client.OpenSocket(socket), 0);
    ASSERT_EQ(client.SetPeer("127.0.0.1", server.Port()), 0);

    // The options as the link sets them (Linux reports buffer sizes doubled).
    EXPECT_GE(SocketOption(socket, SO_RCVBUF), LINK_BUFFER_SIZE);
    EXPECT_GE(SocketOption(socket, SO_SNDBUF), LINK_BUFFER_SIZE);
    linger lingerValue{};
    socklen_t size = sizeof lingerValue;
    ASSERT_EQ(::getsockopt(socket, SOL_SOCKET, SO_LINGER, &lingerValue, &size), 0);
    EXPECT_EQ(lingerValue.l_onoff, 1);
    EXPECT_EQ(lingerValue.l_linger, 30);

    ASSERT_EQ(client.SendRequest(socket, 7, "D00", nullptr, 0, true), 17);
    int& accepted = fds.New();
    ASSERT_EQ(server.Accept(listener, accepted), 0);

    auto buffer = std::make_unique<LinkBuffer>();
    ASSERT_EQ(server.Receive(accepted, *buffer, std::nullopt), 17);
    EXPECT_EQ(std::string(buffer->data(), 14), ":0000000f07D00");
    const std::string data = ",RDA410K ,5000717,";
    ASSERT_EQ(server.SendReply(accepted, 7, "D00", 0, data.data(), static_cast<int>(data.size())), 37);
    ASSERT_EQ(client.ReceiveReply(socket, *buffer), 37);
    EXPECT_EQ(std::string(buffer->data(), 37), ":0000002307D0000,RDA410K ,5000717,AF\r");
}

TEST(LinkClient, ConnectFailureSendsNothing)
{
    CLinkClient client;
    ASSERT_EQ(client.SetPeer("127.0.0.1", UnusedPort()), 0);
    Fds fds;
    int& socket = fds.New();
    ASSERT_EQ(client.OpenSocket(socket), 0);
    EXPECT_EQ(client.SendRequest(socket, 1, "D00", nullptr, 0, true), -1);
    EXPECT_EQ(client.LastError(), LINK_ERR_CONNECT);
}

TEST(LinkServer, AcceptWokenByShutdownFails)
{
    Fds fds;
    CLinkServer server(0);
    int& listener = fds.New();
    ASSERT_EQ(server.OpenListenSocket(listener), 0);
    int& accepted = fds.New();
    int result = 0;
    std::atomic<pid_t> waiterId{0};
    std::thread waiter([&] {
        waiterId = CurrentThreadId();
        result = server.Accept(listener, accepted);
    });
    while (waiterId == 0)
        std::this_thread::yield();
    // Shut down only once the waiter really waits in accept, as the server's stop finds it.
    EXPECT_TRUE(WaitUntilBlockedIn(waiterId, {SYS_accept4, SYS_accept}));
    ::shutdown(listener, SHUT_RDWR);
    waiter.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(server.LastError(), LINK_ERR_ACCEPT);
    EXPECT_EQ(accepted, -1);
}

TEST(LinkServer, PortInUseFailsToBind)
{
    Fds fds;
    CLinkServer first(0);
    ASSERT_EQ(first.OpenListenSocket(fds.New()), 0);
    CLinkServer second(first.Port());
    EXPECT_EQ(second.OpenListenSocket(fds.New()), -1);
    EXPECT_EQ(second.LastError(), LINK_ERR_BIND);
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
    EXPECT_EQ(client.SendRequest(pair.near, 1, "W00", data.data(), static_cast<int>(data.size()), false), -1);
    EXPECT_EQ(client.LastError(), LINK_ERR_SEND);
    EXPECT_EQ(client.SendRequest(pair.near, 1, "W00", data.data(), static_cast<int>(data.size()), false), -1);
    EXPECT_EQ(client.LastError(), LINK_ERR_SEND);
}

TEST(LinkSend, PeerThatNeverReadsTimesOut)
{
    SocketPair pair;
    ASSERT_TRUE(MakeTcpPair(pair));
    CLinkServer server(0);
    server.SetSendWait(50ms);
    const std::string data(LINK_MAX_REPLY_DATA, 'x');
    // The socket buffers fill up; then a wait runs out.
    int result = 0;
    for (int i = 0; i < 1000 && result >= 0; ++i)
        result = server.SendReply(pair.near, 1, "N01", 0, data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(server.LastError(), LINK_ERR_SEND_WAIT);
}

} // namespace
