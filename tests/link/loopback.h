#pragma once
// Two connected ends for tests of the link classes: a TCP connection on loopback, or a
// local stream pair where a test must know when the reader has taken what was written.
#include <string>

struct SocketPair {
    SocketPair() = default;
    ~SocketPair();
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    int near = -1; // the end the link class under test uses
    int far = -1;  // the test's raw peer
};

// A TCP connection on 127.0.0.1; false (with a failure added) when it cannot be made.
bool MakeTcpPair(SocketPair& pair);
// A local stream pair: bytes written to one end are in the other's queue at once.
bool MakeLocalPair(SocketPair& pair);

// Waits until the socket's receive queue is empty (its reader took everything); false
// when that does not happen within a long bound.
bool WaitUntilTaken(int socket);

// A free TCP port on loopback that nothing listens on.
int UnusedPort();
