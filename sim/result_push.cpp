/*
 * Pushes simulated results to a result server over TCP, with one thread and one connection per
 * station. SimPusher::Start resolves the address and starts the senders; each runs a StationPush,
 * which takes a connecting place, connects and then sends information, images and result data,
 * waiting for the answer to one message before it starts the next. Replies are also read while a
 * frame is going out, so message_ must describe the current message before its first byte is sent.
 * A reporter thread joins the senders and then prints their counts, and Stop wakes them through an
 * event and through the connecting places.
 */
#include "sim/result_push.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <netdb.h>
#include <netinet/in.h>
#include <numeric>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/format.h"
#include "sim/search_answer.h"
#include "sim/sim_frame.h"
#include "sim/sim_result.h"

namespace {

using Clock = std::chrono::steady_clock;

// What hugeparts writes into the parts field.
constexpr long kHugeParts = 1000000;
// What a part's frame keeps free for its fields besides the file name: the digits of parts,
// index, type and length with their commas.
constexpr size_t kFieldRoom = 64;

// Rounds up: 250000 bytes in parts of 247808 make 2. An empty payload still makes one part of
// length 0, so that there is a frame the server can answer. partSize must not be 0.
long PartCount(size_t size, size_t partSize)
{
    return std::max(1L, static_cast<long>((size + partSize - 1) / partSize));
}

// The sender of one station: one connection, one message at a time.
class StationPush {
public:
    StationPush(const SimOptions& options, uint32_t address, int stopEvent, int station, SimConnectPlaces& connecting)
        : options_(options), push_(options.push), address_(address), stopEvent_(stopEvent), station_(station),
          connecting_(connecting)
    {
    }
    ~StationPush()
    {
        // Run can return before any reply came; the place must go back here too, or the stations
        // still waiting would have one fewer to share.
        LeaveConnecting();
        if (socket_ >= 0)
            ::close(socket_);
    }
    StationPush(const StationPush&) = delete;
    StationPush& operator=(const StationPush&) = delete;

    void Run(SimPushCount& count);

private:
    // The message being sent and what has come back for it.
    struct Message {
        std::string command;
        // Raised only after a whole frame has gone out, so a refusal that arrives early cannot end
        // the message before its last part is sent.
        long framesSent = 0;
        long refusals = 0;
        bool accepted = false;
        // Images and information are refused frame by frame; result data only at its last
        // part, once for the whole message.
        bool Answered() const
        {
            // Three N01 frames need three refusals, three N00 frames only one; a single 00 settles
            // either. Without the test on framesSent, 0 refusals for 0 frames would already count
            // as an answer.
            return accepted || (framesSent > 0 && refusals >= (command == "N00" ? 1 : framesSent));
        }
    };

    // After ended, Run returns at once and counts nothing more; after refused it goes on with the
    // next message.
    enum class Outcome { accepted, refused, ended };

    bool Has(SimFault fault) const { return options_.faults.Has(fault); }
    // Takes one of the connecting places, waiting while all are taken; false when the push
    // is stopped. LeaveConnecting gives it back (once the first reply came, or the station
    // ends or goes on without one).
    bool EnterConnecting();
    void LeaveConnecting();
    bool Connect();
    // Waits until the socket shows one of the events or the push is stopped; the events seen,
    // 0 when stopped or the wait failed.
    short Wait(short events);
    bool WaitUntil(Clock::time_point when);
    // Sends the first `count` bytes of the frame, taking the replies that come meanwhile.
    bool SendFrame(const std::string& frame, size_t count);
    // Reads what has arrived and takes every complete reply in it.
    bool Receive();
    bool TakeReplies();
    Outcome AwaitAnswer();
    void Fail(const std::string& what);

    Outcome SendInformation(const SimResult& result, bool cutInside);
    // The fields in front of the bytes of one part.
    using PartFields = std::function<std::string(long index, size_t length)>;
    // Sends the parts of a message in the order given and waits for its answer.
    Outcome SendParts(std::string_view command, std::string_view payload, size_t partSize, const std::vector<long>& order,
                      const PartFields& fields);
    Outcome SendImage(const SimImage& image);
    Outcome SendData(const SimResult& result);
    bool SendSearchAnswer();
    // The faults that end inside a frame: half of it, then the connection closes or is held.
    void CutFrame(const std::string& frame);
    // Reads and drops whatever comes until the server closes the connection or the push is
    // stopped.
    void HoldUntilClosed();

    const SimOptions& options_;
    const SimPushOptions& push_;
    // Network order, as it goes into sin_addr unchanged.
    const uint32_t address_;
    const int stopEvent_;
    const int station_;
    SimConnectPlaces& connecting_;
    // Lets LeaveConnecting be called any number of times while the place is given back once.
    bool inConnecting_ = false;
    int socket_ = -1;
    // Bytes read but not yet taken as replies; a reply that arrives in pieces is gathered here
    // across calls of Receive.
    std::string received_;
    // Replaced at the start of each message; TakeReplies checks replies against its command and
    // counts them in it.
    Message message_;
    bool ended_ = false; // the connection is over: closed, broken, stopped or a wrong reply
};

// Marks the connection as over but leaves the socket open; the destructor closes it.
void StationPush::Fail(const std::string& what)
{
    std::fprintf(stderr, "rda410sim: station %02x: %s\n", station_, what.c_str());
    ended_ = true;
}

short StationPush::Wait(short events)
{
    for (;;) {
        // Watching the stop event beside the socket is what lets Stop end a wait that has no
        // timeout of its own.
        pollfd entries[2] = {{socket_, events, 0}, {stopEvent_, POLLIN, 0}};
        const int ready = ::poll(entries, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop goes before whatever the socket shows, so a busy connection cannot put it off.
        if (ready < 0 || entries[1].revents != 0)
            return 0;
        // May hold POLLERR or POLLHUP although nobody asked for them, since poll reports these
        // regardless; SendFrame tests for both.
        return entries[0].revents;
    }
}

bool StationPush::WaitUntil(Clock::time_point when)
{
    for (;;) {
        // Worked out anew on each round, so a signal that interrupts the wait does not lengthen
        // it. A time already past returns true at once, which lets a late sender catch up.
        const auto left = when - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // 2.5 seconds become 2 s and 500000000 ns; poll would only take whole milliseconds.
        const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd entry{stopEvent_, POLLIN, 0};
        const int ready = ::ppoll(&entry, 1, &wait, nullptr);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return false;
    }
}

bool StationPush::EnterConnecting()
{
    inConnecting_ = connecting_.Enter();
    return inConnecting_;
}

void StationPush::LeaveConnecting()
{
    if (inConnecting_)
        connecting_.Leave();
    inConnecting_ = false;
}

bool StationPush::Connect()
{
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        Fail(std::string("no socket: ") + std::strerror(errno));
        return false;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(push_.port));
    server.sin_addr.s_addr = address_;
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0)
        return true;
    // On a non-blocking socket EINPROGRESS is the normal case: the connection is still being made.
    if (errno != EINPROGRESS) {
        Fail(std::string("cannot connect to the result server: ") + std::strerror(errno));
        return false;
    }
    if (Wait(POLLOUT) == 0)
        return false;
    // The socket turns writable when the attempt is over, whether it worked or not; only SO_ERROR
    // tells which.
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) {
        Fail(std::string("cannot connect to the result server: ") + std::strerror(error));
        return false;
    }
    return true;
}

bool StationPush::Receive()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n > 0) {
            received_.append(chunk, static_cast<size_t>(n));
            // A short read means the socket is drained for now; anything that comes later makes
            // poll report it again.
            if (static_cast<size_t>(n) < sizeof chunk)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n == 0)
            Fail("the result server closed the connection");
        else
            Fail(std::string("receive failed: ") + std::strerror(errno));
        return false;
    }
    return TakeReplies();
}

bool StationPush::TakeReplies()
{
    SimReplyFrame reply;
    // One read can bring several replies, so they are taken until only an incomplete one, or
    // nothing, is left.
    for (;;) {
        const SimTake take = TakeReply(received_, reply);
        if (take == SimTake::more)
            return true;
        if (take == SimTake::bad) {
            Fail("a reply that breaks the frame format");
            return false;
        }
        // With one message at a time, a valid reply can only name the current command and this
        // station, with status 00 or 20. Anything else ends the connection, as the counts could no
        // longer be matched to messages.
        if (reply.command != message_.command || reply.station != station_
            || (reply.status != "00" && reply.status != "20")) {
            Fail(Format("unexpected reply %s%s for station %02x to %s", reply.command.c_str(), reply.status.c_str(),
                        reply.station, message_.command.c_str()));
            return false;
        }
        if (reply.status == "00")
            message_.accepted = true;
        else
            ++message_.refusals;
    }
}

// Waits for both directions at once: if it only wrote, a server blocked on sending its replies
// might stop reading, and both sides would stand still.
bool StationPush::SendFrame(const std::string& frame, size_t count)
{
    size_t sent = 0;
    while (sent < count) {
        const short events = Wait(POLLIN | POLLOUT);
        if (events == 0) {
            // Wait does not set ended_ itself, so the stop is recorded here for the callers.
            ended_ = true;
            return false;
        }
        // Reading comes before writing, so a closed connection or a wrong reply is noticed before
        // more bytes go out.
        if ((events & (POLLIN | POLLHUP | POLLERR)) && !Receive())
            return false;
        if (!(events & POLLOUT))
            continue;
        // The socket may take only part of the rest, and sent keeps the position. MSG_NOSIGNAL
        // turns a write to a closed connection into an error instead of a SIGPIPE, which would end
        // the whole process.
        const ssize_t n = ::send(socket_, frame.data() + sent, count - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail(std::string("send failed: ") + std::strerror(errno));
            return false;
        }
    }
    return true;
}

StationPush::Outcome StationPush::AwaitAnswer()
{
    // The answer may already have been taken while the last frame was going out; then there is
    // nothing to wait for.
    while (!message_.Answered()) {
        if (Wait(POLLIN) == 0 || !Receive()) {
            ended_ = true;
            return Outcome::ended;
        }
    }
    return message_.accepted ? Outcome::accepted : Outcome::refused;
}

void StationPush::CutFrame(const std::string& frame)
{
    // The frame's own length field still announces the full size, so the server is left waiting
    // for the second half.
    const size_t half = frame.size() / 2;
    if (!SendFrame(frame, half))
        return;
    if (Has(SimFault::pushdrop)) {
        // Whatever came back is read first, so the close is an orderly one and the bytes sent
        // reach the server.
        Receive();
        ::shutdown(socket_, SHUT_RDWR);
        ended_ = true;
        return;
    }
    HoldUntilClosed();
}

void StationPush::HoldUntilClosed()
{
    char chunk[4096];
    while (Wait(POLLIN) != 0) {
        // The bytes do not pass through TakeReplies, so no reply can raise a fault at this stage.
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            break;
    }
    ended_ = true;
}

StationPush::Outcome StationPush::SendInformation(const SimResult& result, bool cutInside)
{
    // Set before sending, because SendFrame takes replies and compares them with this command.
    message_ = Message{"N02"};
    // The length stands in front of the text between commas: 12 bytes of information give ",12,"
    // and then the text.
    const std::string frame = EncodeRequest(station_, "N02", Format(",%zu,", result.information.size()) + result.information);
    if (cutInside) {
        CutFrame(frame);
        return Outcome::ended;
    }
    if (!SendFrame(frame, frame.size()))
        return Outcome::ended;
    message_.framesSent = 1;
    return AwaitAnswer();
}

// The order may repeat an index, and each entry is sent as a frame of its own and counted in
// framesSent.
StationPush::Outcome StationPush::SendParts(std::string_view command, std::string_view payload, size_t partSize,
                                            const std::vector<long>& order, const PartFields& fields)
{
    message_ = Message{std::string(command)};
    for (const long index : order) {
        // With 600 bytes in parts of 256, index 2 starts at 512 and carries the last 88. The min
        // keeps the start within the payload, since substr throws when it lies past the end.
        const std::string_view bytes = payload.substr(std::min(payload.size(), static_cast<size_t>(index) * partSize), partSize);
        std::string data = fields(index, bytes.size());
        data.append(bytes);
        const std::string frame = EncodeRequest(station_, command, data);
        if (!SendFrame(frame, frame.size()))
            return Outcome::ended;
        ++message_.framesSent;
    }
    return AwaitAnswer();
}

// The part size is the smaller of --part-size and what the largest frame leaves beside the name.
// The name counts for at most half of kSimMaxFrame, which keeps a huge one from wrapping the
// unsigned subtraction around.
StationPush::Outcome StationPush::SendImage(const SimImage& image)
{
    // A long name leaves less room for the bytes, so that every frame keeps to the largest size.
    const size_t partSize =
        std::min(push_.partSize, kSimMaxFrame - 17 - kFieldRoom - std::min(image.name.size(), kSimMaxFrame / 2));
    const long parts = PartCount(image.bytes.size(), partSize);
    // The fault changes only the announced number; the frames sent are still those of the real
    // parts.
    const long partsField = Has(SimFault::hugeparts) ? kHugeParts : parts;
    std::vector<long> order(static_cast<size_t>(parts));
    std::iota(order.begin(), order.end(), 0L);
    return SendParts("N01", image.bytes, partSize, order, [&](long index, size_t length) {
        return Format(",%ld,%ld,", partsField, index) + image.name + Format(",%zu,", length);
    });
}

StationPush::Outcome StationPush::SendData(const SimResult& result)
{
    const long parts = PartCount(result.data.size(), push_.partSize);
    const long partsField = Has(SimFault::hugeparts) ? kHugeParts : parts;
    // Makes the length field claim one byte more than the part carries, while the frame itself is
    // built from the real bytes.
    const size_t beyond = Has(SimFault::longlen) ? 1 : 0;
    std::vector<long> order;
    for (long index = 0; index < parts; ++index) {
        // Sends the part before the last twice: three parts go out as 0, 1, 1, 2. With a single
        // part there is no earlier one to repeat, so the fault does nothing.
        if (Has(SimFault::badindex) && parts >= 2 && index == parts - 1)
            order.push_back(parts - 2);
        order.push_back(index);
    }
    return SendParts("N00", result.data, push_.partSize, order, [&](long index, size_t length) {
        return Format(",%ld,%ld,%d,%zu,", partsField, index, kSimResultType, length + beyond);
    });
}

bool StationPush::SendSearchAnswer()
{
    message_ = Message{"N10"};
    // The connected socket's own address is the one announced; ntohl is needed because
    // SearchAnswerData takes host order.
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &size);
    const std::string frame =
        EncodeRequest(station_, "N10", SearchAnswerData(station_, ntohl(local.sin_addr.s_addr), options_.model));
    if (!SendFrame(frame, frame.size()))
        return false;
    message_.framesSent = 1;
    // A refusal also counts as the answer here; only a connection that is over stops the exchange
    // early.
    if (AwaitAnswer() == Outcome::ended)
        return false;
    LeaveConnecting();
    // The server closes the connection after its answer.
    HoldUntilClosed();
    return true;
}

void StationPush::Run(SimPushCount& count)
{
    count = SimPushCount{};
    // Set before anything can fail, so a station that never connects still reports the hash of no
    // results.
    count.hash = kFnvOffsetBasis;
    // The place comes before the connection, as it is there to limit how many connection requests
    // are open at once.
    if (!EnterConnecting() || !Connect())
        return;
    if (Has(SimFault::n10)) {
        SendSearchAnswer();
        return;
    }
    const bool cutting = Has(SimFault::pushdrop) || Has(SimFault::pushstall);
    // The second result is the one cut, so one whole result goes ahead of it; with only one result
    // it is that one, number 0.
    const long cutResult = std::min(1L, push_.results - 1);
    const Clock::time_point start = Clock::now();
    for (long number = 0; number < push_.results && !ended_; ++number) {
        if (push_.rate > 0) {
            // Counted from the common start and not from the result before, so delays do not add
            // up: at 4 results per second, number 6 is due 1.5 s after the start.
            const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(number / push_.rate));
            if (!WaitUntil(due))
                return;
        }
        const SimResult result = MakeSimResult(push_, station_, number, Has(SimFault::badname));
        const bool cut = cutting && number == cutResult;
        if (cut)
            LeaveConnecting(); // a frame cut short may never be answered
        const Outcome information = SendInformation(result, cut);
        // The first answer has come, so the place is free for another station; on later results
        // this does nothing.
        LeaveConnecting();
        if (information == Outcome::ended)
            return;
        count.refused += information == Outcome::refused;
        // The hash may take in images only once the result data is accepted, so they are
        // remembered until then. The pointers stay valid because result lives to the end of this
        // round.
        std::vector<const SimImage*> taken;
        for (const SimImage& image : result.images) {
            const Outcome outcome = SendImage(image);
            if (outcome == Outcome::ended)
                return;
            if (outcome == Outcome::accepted) {
                ++count.images;
                taken.push_back(&image);
            } else {
                ++count.refused;
            }
        }
        const Outcome data = SendData(result);
        if (data == Outcome::ended)
            return;
        // The images accepted before stay in count.images, but neither the result count nor the
        // hash takes in anything of this result.
        if (data == Outcome::refused) {
            ++count.refused;
            continue;
        }
        ++count.results;
        // The order of information, images and data is part of the hash's definition; changing it
        // breaks the comparison with the server's hash.
        if (information == Outcome::accepted)
            count.hash = Fnv1a64(count.hash, result.information);
        for (const SimImage* image : taken)
            count.hash = Fnv1a64(count.hash, image->bytes);
        count.hash = Fnv1a64(count.hash, result.data);
    }
}

} // namespace

std::string PushEndLine(int station, const SimPushCount& count)
{
    return Format("push %02x results %ld images %ld refused %ld hash %016llx", station, count.results, count.images,
                  count.refused, static_cast<unsigned long long>(count.hash));
}

bool SimPusher::Start(std::string& error)
{
    const SimPushOptions& push = options_.push;
    addrinfo hints{};
    // Only IPv4 is asked for, which is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int failed = ::getaddrinfo(push.host.c_str(), nullptr, &hints, &found); failed != 0 || !found) {
        error = "cannot find the result server " + push.host + ": " + ::gai_strerror(failed);
        return false;
    }
    address_ = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    stopEvent_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0) {
        error = std::string("no event: ") + std::strerror(errno);
        return false;
    }
    stations_ = SimStations(options_);
    // Sized before the first thread starts: each sender holds a reference to its element, and a
    // later resize could move them.
    counts_.resize(stations_.size());
    for (size_t i = 0; i < stations_.size(); ++i)
        senders_.emplace_back([this, i] {
            StationPush sender(options_, address_, stopEvent_, stations_[i], connecting_);
            sender.Run(counts_[i]);
        });
    // Started last, because it walks senders_, which must not grow any more.
    reporter_ = std::thread([this] { ReportWhenDone(); });
    return true;
}

void SimPusher::ReportWhenDone()
{
    // After the joins no sender writes to counts_, so it is read without a lock, and the lines
    // come in station order whoever finished first.
    for (std::thread& sender : senders_)
        sender.join();
    for (size_t i = 0; i < stations_.size(); ++i)
        std::printf("%s\n", PushEndLine(stations_[i], counts_[i]).c_str());
    std::fflush(stdout);
    // Set after the flush, so whoever sees Done() true can rely on the lines being out.
    done_ = true;
}

void SimPusher::Stop()
{
    // Nothing was started, or an earlier Stop has finished; the destructor's call then does
    // nothing.
    if (stopEvent_ < 0)
        return;
    // Senders waiting for a place sleep on a condition variable, which the event cannot wake, so
    // both signals are needed.
    connecting_.Stop();
    const uint64_t one = 1;
    // No sender reads the event, so one write keeps it readable for all of them.
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_, &one, sizeof one);
    // The reporter ends only after every sender has, so nobody is still polling the event when it
    // is closed.
    if (reporter_.joinable())
        reporter_.join();
    ::close(stopEvent_);
    stopEvent_ = -1;
}
