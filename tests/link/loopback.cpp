/*
 * Builds connected socket pairs and ports in known states, and reads from the kernel how far a
 * socket or thread has come, so that tests wait for a state instead of sleeping for a guessed
 * time. A listener on a port the kernel picks serves the TCP pair, the unused port and the silent
 * port. The waiting functions poll until the state is reached or 30 seconds have passed on the
 * steady clock. Thread states come from /proc/self/task and pending connects from /proc/net/tcp,
 * so these helpers need Linux.
 */
#include "tests/link/loopback.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The address leaves sin_port at 0, so the kernel picks a free port, and getsockname writes that
// port back into `address` for the caller. The caller owns the returned descriptor; on failure
// nothing stays open and the result is -1.
int ListenOnLoopback(sockaddr_in& address)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    return listener;
}

} // namespace

SocketPair::~SocketPair()
{
    if (near >= 0)
        ::close(near);
    if (far >= 0)
        ::close(far);
}

bool MakeTcpPair(SocketPair& pair)
{
    sockaddr_in address{};
    const int listener = ListenOnLoopback(address);
    if (listener < 0) {
        ADD_FAILURE() << "cannot listen on loopback";
        return false;
    }
    pair.near = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // One thread can connect first and accept afterwards: the kernel completes the handshake for a
    // listening socket with room in its backlog, so this blocking connect does not need accept to
    // be running.
    const bool connected = ::connect(pair.near, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // After a failed connect, `near` stays in the pair and its destructor closes it, while `far`
    // is -1 and selects the failure below.
    pair.far = connected ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    ::close(listener);
    if (pair.far < 0)
        ADD_FAILURE() << "cannot connect on loopback";
    return pair.far >= 0;
}

bool MakeLocalPair(SocketPair& pair)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        ADD_FAILURE() << "cannot create a socket pair";
        return false;
    }
    pair.near = fds[0];
    pair.far = fds[1];
    return true;
}

bool WaitUntilTaken(int socket)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int queued = 0;
        // FIONREAD gives the bytes still unread. Zero means the reader has taken them, not that it
        // has finished working on them.
        if (::ioctl(socket, FIONREAD, &queued) != 0)
            return false;
        if (queued == 0)
            return true;
        ::sched_yield();
    }
    return false;
}

int OpenDescriptorCount()
{
    int count = 0;
    std::error_code error;
    // The error_code forms keep a failed listing from throwing; the loop then just ends.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count - 1; // the listing's own descriptor
}

int UnusedPort()
{
    sockaddr_in address{};
    const int listener = ListenOnLoopback(address);
    if (listener < 0)
        return 0;
    ::close(listener); // the port stays free: nothing listens on it any more
    return ntohs(address.sin_port);
}

SilentPort::SilentPort()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A backlog of 0 holds one connection; the filler takes it.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ADD_FAILURE() << "cannot listen on loopback";
        return;
    }
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "cannot fill the backlog";
        return;
    }
    // Set last, so Port() stays 0 after either early return. The constructor still ends normally
    // there, so the destructor runs and closes what was opened.
    port_ = ntohs(address.sin_port);
}

SilentPort::~SilentPort()
{
    if (filler_ >= 0)
        ::close(filler_);
    if (listener_ >= 0)
        ::close(listener_);
}

int ConnectsPending(int port)
{
    // Lines of "sl local_address rem_address st ...", addresses as hex address:port.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the titles
    char remote[32] = {};
    std::snprintf(remote, sizeof remote, "0100007F:%04X", static_cast<unsigned>(port));
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, rem, state;
        // State 02 is SYN_SENT. Matching the remote column finds the connecting side's socket, not
        // the listener's.
        if (fields >> slot >> local >> rem >> state && rem == remote && state == "02")
            ++count;
    }
    return count;
}

bool WaitUntilConnectsPending(int port, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // The count must match exactly: with 3 pending, a wait for 2 goes on until one of them
        // ends.
        if (ConnectsPending(port) == count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

pid_t CurrentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

namespace {

// Whether the thread is blocked in one of the calls now. The first word of its syscall file
// is the number of the call it is blocked in, "running" while it runs, -1 while it is
// blocked outside a call.
bool BlockedIn(const std::string& task, std::initializer_list<long> calls, bool& exists)
{
    std::ifstream in("/proc/self/task/" + task + "/syscall");
    std::string word;
    // An unreadable file means the thread has ended, which lets a caller tell "gone" from "not
    // blocked yet".
    exists = static_cast<bool>(in >> word);
    if (!exists || word == "running")
        return false;
    for (const long call : calls)
        if (word == std::to_string(call))
            return true;
    return false;
}

} // namespace

bool WaitUntilBlockedIn(pid_t thread, std::initializer_list<long> calls)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        bool exists = false;
        if (BlockedIn(std::to_string(thread), calls, exists))
            return true;
        // A thread that has ended will never block again, so waiting out the deadline would gain
        // nothing.
        if (!exists)
            return false;
        ::sched_yield();
    }
    return false;
}

pid_t FindThreadBlockedIn(std::initializer_list<long> calls)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            bool exists = false;
            const std::string task = it->path().filename().string();
            // `exists` is ignored here: a thread that ends between the listing and the read is
            // passed over, and the next round lists afresh.
            if (BlockedIn(task, calls, exists))
                return static_cast<pid_t>(std::stol(task));
        }
        ::sched_yield();
    }
    return 0;
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LinkResult.
void PrintTo(const LinkResult& result, std::ostream* out)
{
    *out << result.value;
    if (result.error != LINK_OK)
        *out << " (LinkError " << result.error << ")";
}
