#include "sim/tool_port.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pause between the bytes of a trickled frame: long enough that a reader sees the
// frame in pieces.
constexpr timespec kTricklePause{0, 1000000};

bool SendBytes(int socket, const char* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::send(socket, bytes, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SimToolPort::~SimToolPort()
{
    if (listenSocket_ >= 0)
        ::close(listenSocket_);
}

bool SimToolPort::Listen(std::string& error)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options_.toolPort));
    if (::inet_pton(AF_INET, options_.toolAddress.c_str(), &address.sin_addr) != 1) {
        error = "not an IPv4 address: " + options_.toolAddress;
        return false;
    }
    listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (listenSocket_ < 0 || ::setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listenSocket_, 16) != 0) {
        error = "cannot listen on " + options_.toolAddress + ":" + std::to_string(options_.toolPort) + ": "
            + std::strerror(errno);
        return false;
    }
    socklen_t size = sizeof address;
    ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    return true;
}

void SimToolPort::Run()
{
    while (!stopping_) {
        const int socket = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            if (stopping_ || (errno != EINTR && errno != ECONNABORTED))
                break;
            continue;
        }
        Reap(false);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection& c = *connection;
        const std::lock_guard lock(mutex_);
        connections_.push_back(std::move(connection));
        c.thread = std::thread([this, &c] { Serve(c); });
    }
    Reap(true);
}

void SimToolPort::Stop()
{
    stopping_ = true;
    ::shutdown(listenSocket_, SHUT_RDWR);
}

void SimToolPort::Reap(bool all)
{
    const std::lock_guard lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& c = **it;
        if (!all && !c.done) {
            ++it;
            continue;
        }
        if (all)
            ::shutdown(c.socket, SHUT_RDWR); // wakes a thread waiting for a request
        if (c.thread.joinable())
            c.thread.join();
        ::close(c.socket);
        it = connections_.erase(it);
    }
}

void SimToolPort::Serve(Connection& connection)
{
    const int socket = connection.socket;
    if (options_.faults.count(SimFault::trickle)) {
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    SimRequest request;
    while (!stopping_ && ReadRequest(socket, request) == SimRead::ok) {
        if (options_.faults.count(SimFault::silent))
            continue;
        const SimReply reply = sensor_.Answer(request);
        std::string frame = EncodeReply(sensor_.Station(), request.command, reply.status, reply.data);
        for (const SimFault fault : options_.faults)
            SpoilFrame(fault, frame);
        if (options_.faults.count(SimFault::dropmid)) {
            SendBytes(socket, frame.data(), frame.size() / 2);
            break;
        }
        if (!Send(socket, frame))
            break;
    }
    // The peer sees the end at once; the descriptor is closed when the thread is joined.
    ::shutdown(socket, SHUT_RDWR);
    connection.done = true;
}

bool SimToolPort::Send(int socket, const std::string& frame)
{
    if (!options_.faults.count(SimFault::trickle))
        return SendBytes(socket, frame.data(), frame.size());
    for (const char byte : frame) {
        if (stopping_ || !SendBytes(socket, &byte, 1))
            return false;
        ::nanosleep(&kTricklePause, nullptr);
    }
    return true;
}
