/*
 * Builds the serial frame from the inside out and judges whether a received one is still short.
 * The counter goes in first because the checksum sums its digits too, and the marks go on last
 * because neither covers them.
 */
#include "Pulsewick/signal_frame.h"

#include <cstdint>
#include <optional>

#include "platform/format.h"
#include "platform/numbers.h"

namespace {

constexpr size_t kCounterDigits = 8;
constexpr size_t kChecksumDigits = 2;

} // namespace

std::string PrependByteCounter(std::string_view command, ChecksumMode mode)
{
    // A checksum typed by the user is already part of the command, so adding two here would count
    // it twice.
    const size_t checksum = mode == ChecksumMode::Manual ? 0 : kChecksumDigits;
    const size_t counted = kCounterDigits + command.size() + checksum;
    return Format("%08X", static_cast<unsigned>(counted)) + std::string(command);
}

std::string AppendChecksum(std::string_view counted, ChecksumMode mode)
{
    switch (mode) {
    case ChecksumMode::Auto: {
        unsigned sum = 0;
        for (const char c : counted)
            sum += static_cast<unsigned char>(c);
        return std::string(counted) + Format("%02X", sum & 0xFFu);
    }
    case ChecksumMode::Fix:
        return std::string(counted) + "@@";
    case ChecksumMode::Manual:
        break;
    }
    return std::string(counted);
}

std::string AddFrameMarks(std::string_view body)
{
    return ":" + std::string(body) + "\r";
}

bool FrameAwaitsBytes(std::string_view received)
{
    // A byte or two before the frame (a line end left from the last answer, noise as the port
    // opened) does not hide it.
    const size_t start = received.find(':');
    if (start == std::string_view::npos)
        return false;
    received.remove_prefix(start);
    const std::string_view counter = received.substr(1, kCounterDigits);
    if (counter.empty())
        return true;
    const std::optional<uint64_t> counted = ParseHexDigits(counter);
    // Tested before the digit count, so a character that is not hexadecimal ends the wait even
    // when fewer than eight have come.
    if (!counted)
        return false;
    if (counter.size() < kCounterDigits)
        return true;
    // For the command AB in Auto the counter is 8 + 2 + 2 = 12, sent as 0000000C, and the frame is
    // complete at 14 bytes.
    return received.size() < *counted + 2;
}

std::string BuildSignalFrame(std::string_view command, ChecksumMode mode)
{
    return AddFrameMarks(AppendChecksum(PrependByteCounter(command, mode), mode));
}
