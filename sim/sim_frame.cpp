#include "sim/sim_frame.h"

#include <cerrno>
#include <numeric>
#include <sys/socket.h>

#include "platform/format.h"

namespace {

constexpr size_t kLengthDigits = 8;
constexpr size_t kSmallestRequest = 17;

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

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict: every character must be a hexadecimal digit.
bool ParseHexField(std::string_view digits, size_t& value)
{
    value = 0;
    for (const char c : digits) {
        const int v = HexValue(c);
        if (v < 0)
            return false;
        value = value * 16 + static_cast<size_t>(v);
    }
    return true;
}

std::string ChecksumOf(std::string_view bytes)
{
    const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u,
                                         [](unsigned s, char c) { return s + static_cast<unsigned char>(c); });
    return Format("%02X", sum & 0xFFu);
}

} // namespace

SimRead ReadRequest(int socket, SimRequest& request)
{
    std::string frame(1 + kLengthDigits, '\0');
    if (!ReadExactly(socket, frame.data(), frame.size()))
        return SimRead::closed;
    size_t length = 0;
    if (frame[0] != ':' || !ParseHexField(std::string_view(frame).substr(1, kLengthDigits), length))
        return SimRead::bad;
    const size_t total = length + 2;
    if (total < kSmallestRequest || total > kSimMaxFrame)
        return SimRead::bad;
    frame.resize(total);
    if (!ReadExactly(socket, frame.data() + 1 + kLengthDigits, total - 1 - kLengthDigits))
        return SimRead::closed;
    const std::string_view view(frame);
    size_t station = 0;
    if (frame.back() != '\r' || ChecksumOf(view.substr(1, total - 4)) != view.substr(total - 3, 2)
        || !ParseHexField(view.substr(9, 2), station))
        return SimRead::bad;
    request.station = static_cast<int>(station);
    request.command = frame.substr(11, 3);
    request.data = frame.substr(14, total - kSmallestRequest);
    return SimRead::ok;
}

std::string EncodeReply(int station, std::string_view command, std::string_view status, std::string_view data)
{
    std::string body = Format("%02x", station & 0xFF);
    body.append(command).append(status).append(data);
    // The length counts the digits themselves, the body and the two checksum digits.
    std::string frame = ":" + Format("%08zx", kLengthDigits + body.size() + 2) + body;
    frame += ChecksumOf(std::string_view(frame).substr(1));
    frame += '\r';
    return frame;
}
