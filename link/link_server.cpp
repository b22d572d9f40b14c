/*
 * Opens the listening socket, takes connections from it and answers the frames that arrive on
 * them. OpenListenSocket comes first and is the step that writes the object's port and address.
 * Accept and SendReply are const and work on the descriptor passed in, and each reply is built in
 * the calling thread's own send buffer, so connection threads do not mix their frames.
 */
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

LinkResult CLinkServer::OpenListenSocket(UniqueFd& socket)
{
    // Lets go of a listener the caller still holds before bind asks for a port it may occupy.
    socket.Reset();
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener)
        return LinkResult::Failed(LINK_ERR_LISTEN_SOCKET);
    // A receive buffer that cannot be set leaves the system's size, which still works.
    SetReceiveBufferSize(listener.Get());
    // Kept until after listen, so a bind or listen failure is reported under its own code first.
    const bool sendBufferSet = SetSendBufferSize(listener.Get());
    // A restarted server binds its port again although connections of the last run linger
    // in TIME_WAIT, as the sensors' PCs always could.
    const int reuse = 1;
    ::setsockopt(listener.Get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);

    address_ = {};
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_ANY);
    address_.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0)
        return LinkResult::Failed(LINK_ERR_BIND);
    // With port 0 this reads back the port the system chose; a later call then asks for that same
    // port. If it fails, port_ stays as it was.
    socklen_t size = sizeof address_;
    if (::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address_), &size) == 0)
        port_ = ntohs(address_.sin_port);
    if (::listen(listener.Get(), kBacklog) != 0)
        return LinkResult::Failed(LINK_ERR_LISTEN);
    // Reported as a failure, so the listener goes with it instead of being handed back open.
    if (!sendBufferSet)
        return LinkResult::Failed(LINK_ERR_SOCKET_OPTION);
    socket = std::move(listener);
    return LinkResult::Done();
}

LinkResult CLinkServer::Accept(int listenSocket, UniqueFd& socket) const
{
    socket.Reset();
    UniqueFd accepted;
    for (;;) {
        accepted.Reset(::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC));
        if (accepted)
            break;
        // Only a call interrupted by a signal is repeated; any other errno, ECONNABORTED included,
        // goes back to the caller.
        if (errno != EINTR)
            return LinkResult::Failed(LINK_ERR_ACCEPT);
    }
    if (!SetLinger(accepted.Get()))
        return LinkResult::Failed(LINK_ERR_SOCKET_OPTION);
    socket = std::move(accepted);
    return LinkResult::Done();
}

LinkResult CLinkServer::SendReply(int socket, int station, CommandWord command, LinkStatus status, const char* data,
                                  int length) const
{
    if (length < 0 || length > LINK_MAX_REPLY_DATA)
        return LinkResult::Failed(LINK_ERR_FRAME_SIZE);
    LinkBuffer& frame = SendBuffer();
    // Two bytes further on than in a request, for the status: without data the checksum stands at
    // 16 and the frame has 19 bytes.
    const int checksumAt = length + LINK_REPLY_DATA_OFFSET;
    BuildHeader(frame, checksumAt, station, command);
    // Room for any int as text, though only two characters are sent: 0 gives "00" and 20 gives
    // "20".
    char statusText[16];
    std::snprintf(statusText, sizeof statusText, "%02d", status);
    frame[LINK_STATUS_OFFSET] = statusText[0];
    frame[LINK_STATUS_OFFSET + 1] = statusText[1];
    if (length > 0)
        std::memcpy(frame.data() + LINK_REPLY_DATA_OFFSET, data, static_cast<size_t>(length));
    // The status counts in the sum too, so it has to be in place by now.
    PutChecksum(frame, checksumAt);
    return SendAll(socket, frame.data(), length + LINK_REPLY_OVERHEAD);
}
