/*
 * Answers search datagrams by connecting back to whoever asked. Start binds the UDP socket and
 * runs a listening thread; for each valid request Run starts an answering thread, which goes
 * through the stations and makes one TCP connection per N10. The answering threads are kept in a
 * list under mutex_, and Reap joins the finished ones when the next request comes and all of them
 * in Stop. Every wait also watches stopEvent_, which stays readable once written, so one write
 * ends them all.
 */
#include "sim/search_answer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include "platform/format.h"
#include "sim/sim_frame.h"

namespace {

constexpr std::string_view kSearchRequest = "rda410req";
// How long an answer waits for the connection, the sending and the PC's reply before it
// gives up (the PC's search lasts one second).
constexpr int kAnswerWaitMs = 10000;

void Complain(int station, const std::string& what)
{
    std::fprintf(stderr, "rda410sim: station %02x: search answer: %s\n", station, what.c_str());
}

} // namespace

std::string SearchAnswerData(int station, uint32_t address, const std::string& model)
{
    return Format(",%02x,%02x%02x%02x%02x,", station, address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF)
        + model + ",";
}

bool SimSearch::Start(std::string& error)
{
    if (options_.searchPort < 0)
        return true;
    stopEvent_.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    socket_.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options_.searchPort));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!stopEvent_ || !socket_ || ::bind(socket_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = Format("cannot take the search port %d: %s", options_.searchPort, std::strerror(errno));
        return false;
    }
    // With port 0 the system picks a free one, so the port really bound is asked for and kept for
    // Port().
    socklen_t size = sizeof address;
    ::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void SimSearch::Stop()
{
    if (!stopEvent_)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_.Get(), &one, sizeof one);
    // The listening thread must be gone before the last Reap, or it could still add an answer that
    // nobody would join.
    if (thread_.joinable())
        thread_.join();
    Reap(true);
}

// poll skips a negative descriptor, so with socket -1 this is a plain pause that the stop can cut
// short.
short SimSearch::Wait(int socket, short events, int ms)
{
    for (;;) {
        pollfd entries[2] = {{socket, events, 0}, {stopEvent_.Get(), POLLIN, 0}};
        const int ready = ::poll(entries, 2, ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || entries[1].revents != 0)
            return 0;
        return entries[0].revents;
    }
}

void SimSearch::Run()
{
    char datagram[64];
    while (Wait(socket_.Get(), POLLIN, -1) != 0) {
        sockaddr_in asker{};
        socklen_t size = sizeof asker;
        const ssize_t n =
            ::recvfrom(socket_.Get(), datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&asker), &size);
        // The length must match exactly. The buffer is larger than the request, so a longer
        // datagram shows a different length instead of being cut down to a match.
        if (n != static_cast<ssize_t>(kSearchRequest.size()) || kSearchRequest != std::string_view(datagram, 9))
            continue;
        // Keeps the list from growing with each request. Reap locks mutex_ itself, so it has to
        // run before the lock below is taken.
        Reap(false);
        const std::lock_guard lock(mutex_);
        auto answering = std::make_unique<Answering>();
        // The thread keeps a reference to this object, which stays valid because the list holds a
        // pointer and the object itself never moves.
        Answering& a = *answering;
        answering_.push_back(std::move(answering));
        a.thread = std::thread([this, &a, address = asker.sin_addr.s_addr] {
            AnswerAll(address);
            a.done = true;
        });
    }
}

void SimSearch::Reap(bool all)
{
    // Joining under the lock cannot deadlock, since the answering threads do not take mutex_.
    const std::lock_guard lock(mutex_);
    for (auto it = answering_.begin(); it != answering_.end();) {
        // done is the last thing a thread sets, so joining a finished one takes hardly any time
        // and the listener is not held up.
        if (!all && !(*it)->done) {
            ++it;
            continue;
        }
        (*it)->thread.join();
        it = answering_.erase(it);
    }
}

bool SimSearch::Stopped() const
{
    pollfd stop{stopEvent_.Get(), POLLIN, 0};
    // A timeout of 0 only looks and does not wait; a failed poll also counts as stopped.
    return ::poll(&stop, 1, 0) != 0;
}

void SimSearch::AnswerAll(uint32_t asker)
{
    if (options_.faults.Has(SimFault::searchdelay)) {
        // A pause that only the stop ends early.
        Wait(-1, 0, options_.lateMs);
        if (Stopped())
            return;
    }
    // The repeated answer follows directly after the first of the same station, on a connection of
    // its own.
    const int answers = options_.faults.Has(SimFault::dupsearch) ? 2 : 1;
    for (const int station : SimStations(options_))
        for (int i = 0; i < answers && !Stopped(); ++i)
            AnswerOnce(station, asker);
}

void SimSearch::AnswerOnce(int station, uint32_t asker)
{
    const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket) {
        Complain(station, std::string("no socket: ") + std::strerror(errno));
        return;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(options_.push.port));
    server.sin_addr.s_addr = asker;
    if (::connect(socket.Get(), reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        // Holds the error of either path: errno when connect fails at once, or SO_ERROR after the
        // wait, where 0 means connected.
        int failed = errno;
        if (failed == EINPROGRESS) {
            if (Wait(socket.Get(), POLLOUT, kAnswerWaitMs) == 0)
                return; // stopped, or nobody took the connection
            socklen_t size = sizeof failed;
            ::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &failed, &size);
        }
        if (failed != 0) {
            Complain(station, std::string("cannot connect: ") + std::strerror(failed));
            return;
        }
    }
    uint32_t own = 0;
    // An address that is not plain IPv4 text is announced as 00000000 and the answer still goes
    // out.
    if (::inet_pton(AF_INET, SimToolAddress(options_, station).c_str(), &own) != 1)
        own = 0;
    const std::string frame = EncodeRequest(station, "N10", SearchAnswerData(station, ntohl(own), options_.model));
    for (size_t sent = 0; sent < frame.size();) {
        // The time limit starts again for each piece sent, so it bounds a standstill and not the
        // whole transfer.
        if (Wait(socket.Get(), POLLOUT, kAnswerWaitMs) == 0)
            return;
        const ssize_t n = ::send(socket.Get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            Complain(station, std::string("send failed: ") + std::strerror(errno));
            return;
        }
        sent += static_cast<size_t>(n);
    }
    // The PC answers and closes; whatever it sends ends the wait once a frame or the end
    // has come.
    std::string received;
    SimReplyFrame reply;
    char chunk[256];
    while (Wait(socket.Get(), POLLIN, kAnswerWaitMs) != 0) {
        const ssize_t n = ::recv(socket.Get(), chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return;
        received.append(chunk, static_cast<size_t>(n));
        // Whether the reply accepts, refuses or breaks the format makes no difference here; each
        // ends the exchange.
        if (TakeReply(received, reply) != SimTake::more)
            return;
    }
}
