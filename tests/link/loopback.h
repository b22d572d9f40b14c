#pragma once
// Two connected ends for tests of the link classes: a TCP connection on loopback, or a
// local stream pair where a test must know when the reader has taken what was written.
#include <chrono>
#include <initializer_list>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <thread>

#include "link/link_error.h"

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

// The number of descriptors this process holds open.
int OpenDescriptorCount();

// A free TCP port on loopback that nothing listens on.
int UnusedPort();

// A port on 127.0.0.1 that drops every connection request without an answer, as a sensor
// behind a router that is switched off does: a listening socket without room in its backlog,
// which one connection that is never accepted fills. A connect to it goes on trying.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    // 0 when the port could not be made (a failure has been added).
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

// How many connections to 127.0.0.1 at the port are waiting for their
// answer (SYN sent), as the kernel's table of TCP sockets lists them.
int ConnectsPending(int port);
// Waits until that count is `count`; false when it does not become so within a long bound.
bool WaitUntilConnectsPending(int port, int count);

// Waits until the condition holds, asking every millisecond, at most for a long bound (a
// sanitizer build is slow); false when it never did.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The kernel's id of the calling thread.
pid_t CurrentThreadId();
// Waits until the thread of this process is blocked in one of the system calls (their
// numbers, SYS_...), as /proc reports it; false when that does not happen within a long
// bound. Lets a test act on a thread only once it is really waiting.
bool WaitUntilBlockedIn(pid_t thread, std::initializer_list<long> calls);
// Waits until some thread of this process is blocked in one of the calls and gives its id;
// 0 when none is within a long bound.
pid_t FindThreadBlockedIn(std::initializer_list<long> calls);

// How a failed expectation shows a link result: "17" or "-1 (LinkError 9)".
void PrintTo(const LinkResult& result, std::ostream* out);
