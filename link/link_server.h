#pragma once
// The PC's side towards sensors that push: listens, accepts, receives their frames and
// answers them. One object serves every connection thread of the result server at once.
#include "link/link_socket.h"

class CLinkServer : public CLinkSocket {
public:
    static constexpr int kBacklog = 64;

    explicit CLinkServer(int port);

    // A TCP socket listening on every local address at the port (port 0: one the system
    // chooses, which Port() then gives). -1 with LinkError 3, 4 or 5; -1 also when the send
    // buffer size could not be set, although the socket then listens.
    int OpenListenSocket(int& socket);

    // Waits for one connection. -1 with LinkError 6, also when another thread shuts the
    // listening socket down (shutdown(SHUT_RDWR) wakes the wait); 12 when the linger cannot
    // be set (the new socket is handed back open).
    int Accept(int listenSocket, int& socket);

    // Sends one reply frame; the status is written "%02d" and its first two characters
    // sent. More data than a reply can carry (248,045 bytes) fails with LinkError 7 and
    // sends nothing. The bytes sent, or -1.
    int SendReply(int socket, int station, CommandWord command, LinkStatus status, const char* data, int length);

    // Receives one frame; `wait` nullopt waits without limit.
    int Receive(int socket, LinkBuffer& buffer, const LinkWait& wait) { return ReceiveFrame(socket, buffer, wait); }

    int Backlog() const { return backlog_; }

private:
    int backlog_ = kBacklog;
};
