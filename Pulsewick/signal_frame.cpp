#include "Pulsewick/signal_frame.h"

#include <cstdint>

#include "platform/format.h"

namespace {

constexpr size_t kCounterDigits = 8;
constexpr size_t kChecksumDigits = 2;

// The value of a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string PrependByteCounter(std::string_view command, ChecksumMode mode)
{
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
    if (received.empty() || received.front() != ':')
        return false;
    const std::string_view counter = received.substr(1, kCounterDigits);
    uint64_t counted = 0;
    for (const char c : counter) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        counted = counted * 16 + static_cast<uint64_t>(digit);
    }
    if (counter.size() < kCounterDigits)
        return true;
    return received.size() < counted + 2;
}

std::string BuildSignalFrame(std::string_view command, ChecksumMode mode)
{
    return AddFrameMarks(AppendChecksum(PrependByteCounter(command, mode), mode));
}
