#include "link/link_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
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
    address_.sin_addr.s_addr = converted;
    return LinkResult::Done();
}

LinkResult CLinkClient::OpenSocket(UniqueFd& socket) const
{
    socket.Reset();
    UniqueFd opened(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!opened)
        return LinkResult::Failed(LINK_ERR_CLIENT_SOCKET);
    if (!SetReceiveBufferSize(opened.Get()) || !SetSendBufferSize(opened.Get()) || !SetLinger(opened.Get()))
        return LinkResult::Failed(LINK_ERR_SOCKET_OPTION);
    socket = std::move(opened);
    return LinkResult::Done();
}

LinkResult CLinkClient::Connect(int socket) const
{
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0)
        return LinkResult::Done();
    if (errno != EINTR)
        return LinkResult::Failed(LINK_ERR_CONNECT);
    // An interrupted connect goes on by itself: wait for its end and take its result.
    if (WaitForSocket(socket, POLLOUT, std::nullopt) != SocketWait::ready)
        return LinkResult::Failed(LINK_ERR_CONNECT);
    int result = 0;
    socklen_t size = sizeof result;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &result, &size) != 0 || result != 0)
        return LinkResult::Failed(LINK_ERR_CONNECT);
    return LinkResult::Done();
}

LinkResult CLinkClient::SendRequest(int socket, int station, CommandWord command, const char* data, int length,
                                    bool connectFirst) const
{
    if (length < 0 || length > LINK_MAX_REQUEST_DATA)
        return LinkResult::Failed(LINK_ERR_FRAME_SIZE);
    if (connectFirst) {
        const LinkResult connected = Connect(socket);
        if (!connected.Ok())
            return connected;
    }
    LinkBuffer& frame = SendBuffer();
    const int checksumAt = length + LINK_REQUEST_DATA_OFFSET;
    BuildHeader(frame, checksumAt, station, command);
    if (length > 0)
        std::memcpy(frame.data() + LINK_REQUEST_DATA_OFFSET, data, static_cast<size_t>(length));
    PutChecksum(frame, checksumAt);
    return SendAll(socket, frame.data(), length + LINK_REQUEST_OVERHEAD);
}
