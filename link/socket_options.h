#pragma once
// The socket options the link sets on its sockets.

// SO_RCVBUF and SO_SNDBUF of LINK_BUFFER_SIZE, so a full frame passes in one socket buffer.
bool SetReceiveBufferSize(int socket);
bool SetSendBufferSize(int socket);
// SO_LINGER on, 30 seconds: closing a socket with unsent data waits for it that long.
bool SetLinger(int socket);
