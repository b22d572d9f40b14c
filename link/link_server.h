#pragma once
// The PC's side towards sensors that push: listens, accepts, receives their frames and
// answers them. One object serves every connection thread of the result server at once:
// each call gives its own result.
#include "link/link_socket.h"
#include "platform/unique_fd.h"

class CLinkServer : public CLinkSocket {
public:
    static constexpr int kBacklog = 64;

    explicit CLinkServer(int port);

    // A TCP socket listening on every local address at the port (port 0: one the system
    // chooses, which Port() then gives). On failure (LinkError 3, 4, 5, or 12 when the send
    // buffer size cannot be set) `socket` holds nothing: no half-made listener is left open.
    LinkResult OpenListenSocket(UniqueFd& socket);

    // Waits for one connection. -1 with LinkError 6, also when another thread shuts the
    // listening socket down (shutdown(SHUT_RDWR) wakes the wait); 12 when the linger cannot
    // be set. On failure `socket` holds nothing.
    LinkResult Accept(int listenSocket, UniqueFd& socket) const;

    // Sends one reply frame; the status is written "%02d" and its first two characters
    // sent. More data than a reply can carry (248,045 bytes) fails with LinkError 7 and
    // sends nothing. The bytes sent, or -1.
    LinkResult SendReply(int socket, int station, CommandWord command, LinkStatus status, const char* data,
                         int length) const;

    // Receives one frame; `wait` nullopt waits without limit.
    LinkResult Receive(int socket, LinkBuffer& buffer, const LinkWait& wait) const
    {
        return ReceiveFrame(socket, buffer, wait);
    }
    // Receives one frame, waiting `idleWait` for it to begin and `frameWait` for each part
    // of the rest.
    LinkResult Receive(int socket, LinkBuffer& buffer, const LinkWait& idleWait, const LinkWait& frameWait) const
    {
        return ReceiveFrame(socket, buffer, idleWait, frameWait);
    }
    // The same, with the rest of a long frame going where `place` says (CLinkSocket::ReceiveFrame).
    LinkResult Receive(int socket, LinkBuffer& buffer, const LinkWait& idleWait, const LinkWait& frameWait,
                       const FramePlace& place) const
    {
        return ReceiveFrame(socket, buffer, idleWait, frameWait, place);
    }
};
