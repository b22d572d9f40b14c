#include "link/link_server.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>

#include "link/socket_options.h"

CLinkServer::CLinkServer(int port)
{
    port_ = port;
}

int CLinkServer::OpenListenSocket(int& socket)
{
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return Fail(LINK_ERR_LISTEN_SOCKET);
    if (!SetReceiveBufferSize(socket))
        SetLastError(LINK_ERR_SOCKET_OPTION);
    const bool sendBufferSet = SetSendBufferSize(socket);
    if (!sendBufferSet)
        SetLastError(LINK_ERR_SOCKET_OPTION);
    // A restarted server binds its port again although connections of the last run linger
    // in TIME_WAIT, as the sensors' PCs always could.
    const int reuse = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);

    address_ = {};
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_ANY);
    address_.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0)
        return Fail(LINK_ERR_BIND);
    socklen_t size = sizeof address_;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address_), &size) == 0)
        port_ = ntohs(address_.sin_port);
    if (::listen(socket, backlog_) != 0)
        return Fail(LINK_ERR_LISTEN);
    return sendBufferSet ? 0 : -1;
}

int CLinkServer::Accept(int listenSocket, int& socket)
{
    for (;;) {
        socket = ::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0)
            break;
        if (errno != EINTR)
            return Fail(LINK_ERR_ACCEPT);
    }
    if (!SetLinger(socket))
        return Fail(LINK_ERR_SOCKET_OPTION);
    return 0;
}

int CLinkServer::SendReply(int socket, int station, CommandWord command, LinkStatus status, const char* data,
                           int length)
{
    if (length < 0 || length > LINK_MAX_REPLY_DATA)
        return Fail(LINK_ERR_FRAME_SIZE);
    LinkBuffer& frame = SendBuffer();
    const int checksumAt = length + LINK_REPLY_DATA_OFFSET;
    BuildHeader(frame, checksumAt, station, command);
    char statusText[16];
    std::snprintf(statusText, sizeof statusText, "%02d", status);
    frame[LINK_STATUS_OFFSET] = statusText[0];
    frame[LINK_STATUS_OFFSET + 1] = statusText[1];
    if (length > 0)
        std::memcpy(frame.data() + LINK_REPLY_DATA_OFFSET, data, static_cast<size_t>(length));
    PutChecksum(frame, checksumAt);
    return SendAll(socket, frame.data(), length + LINK_REPLY_OVERHEAD);
}
