/*
 * Takes serial frames apart in two steps: CheckSerialFrame tests the frame's shape, counter and
 * checksum and leaves the bare command, and SerialRequest splits a command into station,
 * three-character command and data.
 */
#include "sim/serial_frame.h"

#include <numeric>
#include <optional>

#include "platform/format.h"
#include "platform/numbers.h"

namespace {

constexpr size_t kCounterDigits = 8;

} // namespace

SimSerialFrame CheckSerialFrame(std::string_view frame)
{
    SimSerialFrame result;
    // The shortest frame is the colon, eight counter digits and the carriage return, 10
    // characters; this test also keeps the substr calls below in range.
    if (frame.size() < 2 + kCounterDigits || frame.front() != ':' || frame.back() != '\r') {
        result.check = "no-header";
        return result;
    }
    const std::optional<uint64_t> counter = ParseHexDigits(frame.substr(1, kCounterDigits));
    if (!counter) {
        result.check = "bad-counter";
        return result;
    }
    const std::string_view counted = frame.substr(1, frame.size() - 2);
    // The counter includes its own eight digits but not the colon or the carriage return: a
    // command of 5 characters needs 0000000D.
    if (*counter != counted.size()) {
        result.check = "wrong-length";
        return result;
    }
    std::string_view command = counted.substr(kCounterDigits);
    if (command.size() >= 2) {
        // The sum covers the counter digits and the command without its last two characters, and
        // only its low byte is compared.
        const std::string_view summed = counted.substr(0, counted.size() - 2);
        const unsigned sum = std::accumulate(summed.begin(), summed.end(), 0u,
                                             [](unsigned s, char c) { return s + static_cast<unsigned char>(c); });
        if (command.ends_with("@@"))
            result.checksum = "fix";
        else if (command.ends_with(Format("%02X", sum & 0xFFu)))
            result.checksum = "auto";
        // When neither form matches, the last two characters stay part of the command.
        if (result.checksum != std::string_view("none"))
            command.remove_suffix(2);
    }
    result.command = command;
    return result;
}

SimRequest SerialRequest(std::string_view command, int ownStation)
{
    SimRequest request;
    const std::string_view station = command.substr(0, 2);
    const std::optional<uint64_t> named = station.size() == 2 ? ParseHexDigits(station) : std::nullopt;
    request.station = named ? static_cast<int>(*named) : ownStation;
    // "05N02abc" gives station 5, N02 and "abc". If the first two characters are not hex,
    // ownStation is used but they are still skipped. The min keeps substr from throwing on short
    // input, and "01R" is padded to "R" and two spaces.
    request.command = command.substr(std::min<size_t>(2, command.size()), 3);
    request.command.resize(3, ' ');
    request.data = command.substr(std::min<size_t>(5, command.size()));
    return request;
}
