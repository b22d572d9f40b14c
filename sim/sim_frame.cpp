#include "sim/sim_frame.h"

#include <cerrno>
#include <optional>
#include <sys/socket.h>

#include "platform/format.h"
#include "platform/numbers.h"

namespace {

constexpr size_t kLengthDigits = 8;
constexpr size_t kSmallestRequest = 17;
constexpr size_t kSmallestReply = 19;

bool ReadExactly(int socket, char* into, size_t count)
{
    size_t have = 0;
    while (have < count) {
        const ssize_t n = ::recv(socket, into + have, count - have, 0);
        if (n > 0)
            have += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}

// Strict: every character must be a hexadecimal digit.
bool ParseHexField(std::string_view digits, size_t& value)
{
    const std::optional<uint64_t> parsed = ParseHexDigits(digits);
    value = parsed ? static_cast<size_t>(*parsed) : 0;
    return parsed.has_value();
}

std::string ChecksumOf(std::string_view bytes)
{
    // Summed in blocks of a fixed size, which the compiler adds in vector registers: a reply
    // of a whole part is a quarter of a megabyte.
    constexpr size_t kBlock = 64;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t left = bytes.size();
    unsigned sum = 0;
    for (; left >= kBlock; left -= kBlock, p += kBlock) {
        unsigned block = 0;
        for (size_t i = 0; i < kBlock; ++i)
            block += p[i];
        sum += block;
    }
    for (; left > 0; --left)
        sum += *p++;
    return Format("%02X", sum & 0xFFu);
}

// The whole frame's size from its head (':' and the length digits); 0 when the head is bad
// or the size lies outside smallest to kSimMaxFrame.
size_t FrameSize(std::string_view head, size_t smallest)
{
    size_t length = 0;
    if (head[0] != ':' || !ParseHexField(head.substr(1, kLengthDigits), length))
        return 0;
    const size_t total = length + 2;
    return total < smallest || total > kSimMaxFrame ? 0 : total;
}

// A whole frame's CR, checksum and station; the station is read when they hold.
bool CheckFrame(std::string_view frame, int& station)
{
    const size_t total = frame.size();
    size_t value = 0;
    if (frame.back() != '\r' || ChecksumOf(frame.substr(1, total - 4)) != frame.substr(total - 3, 2)
        || !ParseHexField(frame.substr(9, 2), value))
        return false;
    station = static_cast<int>(value);
    return true;
}

} // namespace

SimRead ReadRequest(int socket, SimRequest& request)
{
    std::string frame(1 + kLengthDigits, '\0');
    if (!ReadExactly(socket, frame.data(), frame.size()))
        return SimRead::closed;
    const size_t total = FrameSize(frame, kSmallestRequest);
    if (total == 0)
        return SimRead::bad;
    frame.resize(total);
    if (!ReadExactly(socket, frame.data() + 1 + kLengthDigits, total - 1 - kLengthDigits))
        return SimRead::closed;
    if (!CheckFrame(frame, request.station))
        return SimRead::bad;
    request.command = frame.substr(11, 3);
    request.data = frame.substr(14, total - kSmallestRequest);
    return SimRead::ok;
}

SimTake TakeReply(std::string& bytes, SimReplyFrame& reply)
{
    if (bytes.size() < 1 + kLengthDigits)
        return SimTake::more;
    const size_t total = FrameSize(bytes, kSmallestReply);
    if (total == 0)
        return SimTake::bad;
    if (bytes.size() < total)
        return SimTake::more;
    const std::string_view frame = std::string_view(bytes).substr(0, total);
    if (!CheckFrame(frame, reply.station))
        return SimTake::bad;
    reply.command = frame.substr(11, 3);
    reply.status = frame.substr(14, 2);
    reply.data = frame.substr(16, total - kSmallestReply);
    bytes.erase(0, total);
    return SimTake::ok;
}

std::string EncodeReply(int station, std::string_view command, std::string_view status, std::string_view data)
{
    // Built in one buffer: a pushed part is a quarter of a megabyte.
    std::string frame;
    frame.reserve(kSmallestReply + data.size());
    BeginReply(frame, station, command, status);
    frame.append(data);
    EndFrame(frame);
    return frame;
}

void BeginReply(std::string& frame, int station, std::string_view command, std::string_view status)
{
    // The length digits are written once the data is in.
    frame.assign(1 + kLengthDigits, '0');
    frame[0] = ':';
    frame += Format("%02x", station & 0xFF);
    frame.append(command).append(status);
}

void EndFrame(std::string& frame)
{
    // The length counts the digits themselves, the body and the two checksum digits.
    const std::string length = Format("%08zx", frame.size() - 1 + 2);
    frame.replace(1, kLengthDigits, length);
    frame += ChecksumOf(std::string_view(frame).substr(1));
    frame += '\r';
}

std::string EncodeRequest(int station, std::string_view command, std::string_view data)
{
    return EncodeReply(station, command, "", data);
}
