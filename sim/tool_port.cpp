/*
 * Plays the network side of a simulated sensor: Run accepts connections and hands them to threads
 * that read requests and send back reply frames, bent by the faults drawn for each request. Listen
 * must succeed before Run, because it creates the sockets and the stop event that Run polls. The
 * threads share the fault counter, the journal, the control state and the release count, while
 * store and upgrade belong to one connection. Stop sets a flag, wakes held replies and makes the
 * event readable; Run then joins the threads.
 */
#include "sim/tool_port.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/format.h"
#include "sim/sim_online.h"

namespace {

// The pause between the bytes of a trickled frame: long enough that a reader sees the
// frame in pieces.
constexpr timespec kTricklePause{0, 1000000};
// What EndFrame adds behind the data: the checksum and CR.
constexpr size_t kFrameTail = 3;
// How often a free port is drawn again when another program holds it at a later station's
// address.
constexpr int kBindAttempts = 20;

// Loops because send may take only a part: of 10 bytes with 4 taken, the next round sends 6 from
// offset 4. Without MSG_NOSIGNAL a closed peer would raise SIGPIPE and end the process instead of
// returning an error.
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

bool SimToolPort::BindAll(int port)
{
    // Drops the sockets of an earlier attempt. After a failure the list holds just the stations
    // bound so far, and Listen uses its size to name the one that failed.
    endpoints_.clear();
    for (const int station : SimStations(options_)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, SimToolAddress(options_, station).c_str(), &address.sin_addr) != 1) {
            errno = EINVAL;
            return false;
        }
        Endpoint endpoint{station, UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))};
        const int on = 1;
        if (!endpoint.socket || ::setsockopt(endpoint.socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
            || ::bind(endpoint.socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(endpoint.socket.Get(), 16) != 0)
            return false;
        // The system has chosen a port for the first station. If it is 40001, port is no longer 0
        // and the next station asks for 40001 at its own address.
        if (port == 0) {
            socklen_t size = sizeof address;
            ::getsockname(endpoint.socket.Get(), reinterpret_cast<sockaddr*>(&address), &size);
            port = ntohs(address.sin_port);
        }
        endpoints_.push_back(std::move(endpoint));
    }
    port_ = port;
    return true;
}

bool SimToolPort::Listen(std::string& error)
{
    stopEvent_.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!stopEvent_) {
        error = std::string("no event: ") + std::strerror(errno);
        return false;
    }
    bool bound = BindAll(options_.toolPort);
    // The call above counts as the first attempt, so at most 19 more follow. Only a drawn port is
    // worth another try, since a configured one would stay the same. errno still comes from the
    // BindAll just made.
    for (int attempt = 1; !bound && options_.toolPort == 0 && errno == EADDRINUSE && attempt < kBindAttempts; ++attempt)
        bound = BindAll(0);
    if (!bound) {
        const int failed = errno;
        const std::vector<int> stations = SimStations(options_);
        error = Format("cannot listen on %s:%d: %s", SimToolAddress(options_, stations[endpoints_.size()]).c_str(),
                       options_.toolPort, std::strerror(failed));
        endpoints_.clear();
        return false;
    }
    return true;
}

void SimToolPort::Run()
{
    std::vector<pollfd> entries;
    for (const Endpoint& e : endpoints_)
        entries.push_back({e.socket.Get(), POLLIN, 0});
    // The stop event sits behind the endpoints, so entry i belongs to endpoint i and back() is the
    // event.
    entries.push_back({stopEvent_.Get(), POLLIN, 0});
    while (!stopping_) {
        if (::poll(entries.data(), entries.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Stop wins over waiting connections. The event is not read here, so it stays readable for
        // the connection threads that poll it too.
        if (entries.back().revents != 0)
            break;
        for (size_t i = 0; i < endpoints_.size(); ++i)
            if (entries[i].revents != 0)
                Accept(endpoints_[i]);
    }
    Reap(true);
}

void SimToolPort::Accept(const Endpoint& endpoint)
{
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    UniqueFd socket(::accept4(endpoint.socket.Get(), reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC));
    if (!socket)
        return;
    Reap(false);
    auto connection = std::make_unique<Connection>(options_);
    connection->socket = std::move(socket);
    connection->station = endpoint.station;
    connection->number = ++accepted_;
    char address[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    connection->peer = address;
    journal_.Opened(connection->number, connection->station, Format("%s:%d", address, ntohs(peer.sin_port)));
    if (gone_) {
        // A lost sensor answers nothing: the PC meets the connection's end before a reply.
        ::shutdown(connection->socket.Get(), SHUT_RDWR);
        journal_.Closed(connection->number, connection->station, "gone");
        return;
    }
    // Taken before the pointer moves into the list. The object itself stays where it is, so the
    // thread may use the reference until Reap has joined it.
    Connection& c = *connection;
    const std::lock_guard lock(mutex_);
    connections_.push_back(std::move(connection));
    c.thread = std::thread([this, &c] { Serve(c); });
}

void SimToolPort::Stop()
{
    {
        // The flag changes under the mutex that Hold waits with; otherwise it could change between
        // Hold's check and its sleep, and the wake-up would be lost.
        const std::lock_guard lock(holdMutex_);
        stopping_ = true;
        released_.notify_all();
    }
    // There is no event when Listen was never called, yet the destructor still comes here.
    if (stopEvent_) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopEvent_.Get(), &one, sizeof one);
    }
}

void SimToolPort::Release()
{
    const std::lock_guard lock(holdMutex_);
    // A count instead of a flag lets a reply wait for a release newer than its own request: one
    // that saw 3 goes at 4, and one that saw 4 waits for 5.
    ++releases_;
    released_.notify_all();
}

bool SimToolPort::Hold(unsigned long seen)
{
    std::unique_lock lock(holdMutex_);
    released_.wait(lock, [&] { return releases_ != seen || stopping_; });
    return !stopping_;
}

void SimToolPort::Reap(bool all)
{
    // Held across join, so a connection's thread must never take mutex_, or both would wait for
    // ever.
    const std::lock_guard lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& c = **it;
        if (!all && !c.done) {
            ++it;
            continue;
        }
        if (all)
            ::shutdown(c.socket.Get(), SHUT_RDWR); // wakes a thread waiting for a request
        if (c.thread.joinable())
            c.thread.join();
        it = connections_.erase(it);
    }
}

void SimToolPort::Serve(Connection& connection)
{
    const int socket = connection.socket.Get();
    if (options_.faults.Has(SimFault::trickle)) {
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    const char* reason = Online(connection);
    SimRequest request;
    while (!reason) {
        const SimRead read = ReadRequest(socket, request);
        if (read == SimRead::ok)
            reason = Reply(connection, request);
        else
            reason = read == SimRead::bad ? "bad-frame" : (stopping_ ? "stop" : "peer");
    }
    // The peer sees the end at once; the descriptor is closed when the thread is joined.
    ::shutdown(socket, SHUT_RDWR);
    journal_.Closed(connection.number, connection.station, reason);
    connection.done = true;
}

void SimToolPort::Answer(Connection& connection, const SimRequest& request)
{
    SimAnswer& answer = connection.answer;
    // The first handler that claims the command wins, and the sensor takes the rest. Control
    // serves all connections, so it is told which station and peer are asking.
    if (SimStore::Handles(request.command)) {
        answer.Clear();
        answer.status = connection.store.Answer(request);
    } else if (SimUpgrade::Handles(request.command)) {
        answer.Clear();
        answer.status = connection.upgrade.Answer(request);
    } else if (SimControl::Handles(request.command)) {
        answer = control_.Answer(request, connection.station, connection.peer);
    } else {
        sensor_.Answer(request, answer);
    }
}

void SimToolPort::Journal(const Connection& connection, const SimRequest& request, std::string_view status,
                          size_t replyBytes)
{
    std::string_view fields = request.data;
    size_t bytes = replyBytes;
    std::optional<size_t> count = SimStore::FileFields(request.command, options_.version);
    if (SimUpgrade::Handles(request.command))
        count = SimUpgrade::kFileFields;
    // For a file of 500 bytes the line shows the text fields and 500 in place of the reply's size.
    // Data that cannot be split is recorded whole, with the reply's size.
    if (count)
        if (const std::optional<SimFileData> data = SplitFileData(request.data, *count)) {
            fields = fields.substr(0, data->fieldsLength);
            bytes = data->bytes.size();
        }
    journal_.Request(connection.number, connection.station, request.command, status, bytes, fields);
}

const char* SimToolPort::Online(const Connection& connection)
{
    const int socket = connection.socket.Get();
    // The first frame waits for the idle time, later ones for the period. A signal restarts the
    // current wait in full and leaves the frame number alone.
    int wait = options_.onlineIdleMs;
    for (long number = 1;;) {
        pollfd entries[2] = {{socket, POLLIN, 0}, {stopEvent_.Get(), POLLIN, 0}};
        const int ready = ::poll(entries, 2, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (entries[1].revents != 0)
            return "stop";
        // A request, the connection's end or a failed wait: the read tells which.
        if (ready != 0)
            return nullptr;
        // The frame faults act on the online text too, counted as the command O00.
        std::string frame = SimOnlineFrame(connection.station, number++);
        SpoilFrame(faults_.Take("O00"), frame);
        if (!Send(socket, frame, false))
            return stopping_ ? "stop" : "send";
        wait = options_.onlinePeriodMs;
    }
}

const char* SimToolPort::Reply(Connection& connection, const SimRequest& request)
{
    // The checks below run in order: silent beats gone, gone beats busy, and busy beats the
    // refusals. None of these reaches Answer, so such a request changes neither the store, the
    // upgrade nor the control state.
    const SimFaultSet faults = faults_.Take(request.command);
    // Taken before the journal line: a release the test sends on seeing it is never missed.
    unsigned long seen = 0;
    {
        const std::lock_guard lock(holdMutex_);
        seen = releases_;
    }
    if (faults.Has(SimFault::silent)) {
        Journal(connection, request, "-", 0);
        return nullptr;
    }
    if (faults.Has(SimFault::gone)) {
        // Set before the journal line, so a test that reads the line and connects again already
        // finds the sensor gone.
        gone_ = true;
        Journal(connection, request, "-", 0);
        return "gone";
    }
    SimAnswer& answer = connection.answer;
    answer.Clear();
    if (faults.Has(SimFault::busy) || faults.Has(SimFault::busyforever)) {
        answer.status = "61";
    } else if (faults.Has(SimFault::refuse)) {
        answer.status = "41";
    } else if (faults.Has(SimFault::refuse50) || faults.Has(SimFault::refuse60)) {
        answer.status = faults.Has(SimFault::refuse50) ? "50" : "60";
    } else {
        Answer(connection, request);
        SpoilAnswer(faults, answer);
    }
    std::string& frame = connection.frame;
    BeginReply(frame, connection.station, request.command, answer.status);
    AppendReplyData(answer, faults, frame);
    // The tail is still to come, so it is counted here; a total of exactly kSimMaxFrame passes.
    if (frame.size() + kFrameTail > kSimMaxFrame) {
        // More than one frame holds: the sensor cannot send it.
        answer.Clear();
        BeginReply(frame, connection.station, request.command, answer.status);
    }
    EndFrame(frame);
    SpoilFrame(faults, frame);
    // A reply that waits or breaks off is journalled before it goes; any other once it has
    // gone, so that a test that reads its line knows the PC has it to read.
    const bool delayed = faults.Has(SimFault::late) || faults.Has(SimFault::hold) || faults.Has(SimFault::drop) ||
                         faults.Has(SimFault::trickle);
    if (delayed)
        Journal(connection, request, answer.status, answer.bytes.size());
    // Late comes before hold: a release during the delay already counts, because seen is older,
    // and Hold then returns at once.
    if (faults.Has(SimFault::late) && !Pause(options_.lateMs))
        return "stop";
    if (faults.Has(SimFault::hold) && !Hold(seen))
        return "stop";
    if (faults.Has(SimFault::drop)) {
        // A frame of 101 bytes breaks off after 50. The result is not needed, as the connection
        // ends either way.
        SendBytes(connection.socket.Get(), frame.data(), frame.size() / 2);
        return "drop";
    }
    const bool sent = Send(connection.socket.Get(), frame, faults.Has(SimFault::trickle));
    if (!delayed)
        Journal(connection, request, answer.status, answer.bytes.size());
    // Reap shuts sockets down to end their threads, which can fail the send as well; the flag
    // tells that from a lost peer.
    if (!sent)
        return stopping_ ? "stop" : "send";
    return nullptr;
}

bool SimToolPort::Pause(int ms)
{
    pollfd stop{stopEvent_.Get(), POLLIN, 0};
    // Waiting on the event instead of sleeping lets Stop cut the delay short. A signal starts the
    // wait again in full: coming at 200 of 500 ms, it makes 700 in all.
    while (::poll(&stop, 1, ms) < 0 && errno == EINTR) {
    }
    return stop.revents == 0;
}

bool SimToolPort::Send(int socket, const std::string& frame, bool trickle)
{
    if (!trickle)
        return SendBytes(socket, frame.data(), frame.size());
    for (const char byte : frame) {
        // With 1 ms after each byte, a frame of 1000 bytes takes about a second or more, so the
        // flag is checked every time.
        if (stopping_ || !SendBytes(socket, &byte, 1))
            return false;
        ::nanosleep(&kTricklePause, nullptr);
    }
    return true;
}
