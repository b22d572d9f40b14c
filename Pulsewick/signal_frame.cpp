#include "Pulsewick/signal_frame.h"

#include "platform/format.h"

namespace {

constexpr size_t kCounterDigits = 8;
constexpr size_t kChecksumDigits = 2;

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

std::string BuildSignalFrame(std::string_view command, ChecksumMode mode)
{
    return AddFrameMarks(AppendChecksum(PrependByteCounter(command, mode), mode));
}
