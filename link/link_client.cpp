/*
 * Makes the TCP connection to a sensor and sends request frames over it. SetPeer fills the address
 * that Connect uses, so it comes first; OpenSocket then hands the caller a socket, which the later
 * calls take as a plain descriptor. SendRequest can run the connect itself before it builds the
 * frame in the calling thread's send buffer.
 */
#include "link/link_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include "link/socket_options.h"
#include "link/socket_wait.h"

LinkResult CLinkClient::SetPeer(const std::string& address, int port)
{
    peerText_ = address;
    port_ = port;
    const in_addr_t converted = ::inet_addr(address.c_str());
    if (converted == 0)
        return LinkResult::Failed(LINK_ERR_PEER_ADDRESS);
    address_ = {};
    address_.sin_family = AF_INET;
    address_.sin_port = htons(static_cast<uint16_t>(port));
    // inet_addr already gives network byte order, so only the port goes through htons.
    address_.sin_addr.s_addr = converted;
    return LinkResult::Done();
}

LinkResult CLinkClient::OpenSocket(UniqueFd& socket) const
{
    socket.Reset();
    UniqueFd opened(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!opened)
        return LinkResult::Failed(LINK_ERR_CLIENT_SOCKET);
    // The buffer sizes are set before the connect because TCP settles its window scaling during
    // the handshake.
    if (!SetReceiveBufferSize(opened.Get()) || !SetSendBufferSize(opened.Get()) || !SetLinger(opened.Get()))
        return LinkResult::Failed(LINK_ERR_SOCKET_OPTION);
    socket = std::move(opened);
    return LinkResult::Done();
}

namespace {

// Sets or clears O_NONBLOCK; false when the flags cannot be read or written.
bool SetNonBlocking(int socket, bool on)
{
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0)
        return false;
    const int wanted = on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return wanted == flags || ::fcntl(socket, F_SETFL, wanted) == 0;
}

} // namespace

LinkResult CLinkClient::Connect(int socket, const GiveUp& giveUp, int* cause) const
{
    int reason = 0;
    // Starts as a failure, so a socket that cannot be made non-blocking falls through with this
    // result and its errno.
    LinkResult connected = LinkResult::Failed(LINK_ERR_CONNECT);
    if (!SetNonBlocking(socket, true))
        reason = errno;
    else
        connected = ConnectWithin(socket, giveUp, reason);
    // Every send and receive waits for its socket first and then expects the call to block.
    if (!SetNonBlocking(socket, false) && connected.Ok()) {
        // Reached only after a connect that worked; an earlier failure keeps its own reason.
        reason = errno;
        connected = LinkResult::Failed(LINK_ERR_CONNECT);
    }
    if (cause != nullptr)
        *cause = connected.Ok() ? 0 : reason;
    return connected;
}

LinkResult CLinkClient::ConnectWithin(int socket, const GiveUp& giveUp, int& cause) const
{
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0)
        return LinkResult::Done();
    // The connect goes on by itself: wait for its end and take its result.
    if (errno != EINPROGRESS && errno != EINTR) {
        cause = errno;
        return LinkResult::Failed(LINK_ERR_CONNECT);
    }
    const SocketWait waited = WaitForSocket(socket, POLLOUT, LinkWait(replyWait_), giveUp);
    if (waited != SocketWait::ready) {
        // A wait given up has no cause of the sensor's.
        cause = waited == SocketWait::timedOut ? ETIMEDOUT : waited == SocketWait::failed ? errno : 0;
        return LinkResult::Failed(LINK_ERR_CONNECT);
    }
    // Writable means only that the connect has ended, not that it worked. SO_ERROR holds the
    // outcome, ECONNREFUSED for example, and returns it in result instead of errno.
    int result = 0;
    socklen_t size = sizeof result;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &result, &size) != 0) {
        cause = errno;
        return LinkResult::Failed(LINK_ERR_CONNECT);
    }
    if (result != 0) {
        cause = result;
        return LinkResult::Failed(LINK_ERR_CONNECT);
    }
    return LinkResult::Done();
}

LinkResult CLinkClient::SendRequest(int socket, int station, CommandWord command, const char* data, int length,
                                    bool connectFirst, const GiveUp& giveUp, int* connectCause) const
{
    // Checked before the connect, so a request that is too long opens no connection.
    if (length < 0 || length > LINK_MAX_REQUEST_DATA)
        return LinkResult::Failed(LINK_ERR_FRAME_SIZE);
    if (connectFirst) {
        const LinkResult connected = Connect(socket, giveUp, connectCause);
        if (!connected.Ok())
            return connected;
    }
    LinkBuffer& frame = SendBuffer();
    // Without data the checksum stands at 14 and the CR at 16, which makes 17 bytes and a length
    // field of 15.
    const int checksumAt = length + LINK_REQUEST_DATA_OFFSET;
    // The length check keeps this within what BuildHeader accepts (at most 248,047 + 14 + 3 =
    // 248,064), so its result is not looked at.
    BuildHeader(frame, checksumAt, station, command);
    if (length > 0)
        std::memcpy(frame.data() + LINK_REQUEST_DATA_OFFSET, data, static_cast<size_t>(length));
    // Comes last because the sum covers the header and the data.
    PutChecksum(frame, checksumAt);
    return SendAll(socket, frame.data(), length + LINK_REQUEST_OVERHEAD, giveUp);
}
