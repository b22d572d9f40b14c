/*
 * Turns dotted text, a station number or a packed integer into byte values; both text readers
 * share one digit check, so a single bad field refuses the whole text.
 */
#include "harvmon/station_address.h"

namespace {

// One byte field: one to three digits, at most 255.
std::optional<int> ParseByte(std::string_view text)
{
    // At most three digits keep value within 999, so the int cannot overflow; leading zeros pass,
    // "007" giving 7.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<StationAddress> ParseStationAddress(std::string_view text)
{
    StationAddress address{};
    for (size_t field = 0; field < address.size(); ++field) {
        const size_t dot = text.find('.');
        // "1.2.3" fails at its third field, which has no dot; "1.2.3.4.5" at its fourth, which
        // still has one.
        const bool last = field + 1 == address.size();
        // Exactly three dots: the last field runs to the end, the others to their dot.
        if (last != (dot == std::string_view::npos))
            return std::nullopt;
        const std::optional<int> value = ParseByte(text.substr(0, dot));
        if (!value)
            return std::nullopt;
        address[field] = *value;
        text = last ? std::string_view() : text.substr(dot + 1);
    }
    return address;
}

std::optional<int> ParseStationNumber(std::string_view text)
{
    return ParseByte(text);
}

StationAddress UnpackStationAddress(unsigned long packed)
{
    // The masks also drop bits above the low 32 where unsigned long is wider.
    const StationAddress address{static_cast<int>((packed >> 24) & 0xff), static_cast<int>((packed >> 16) & 0xff),
                                 static_cast<int>((packed >> 8) & 0xff), static_cast<int>(packed & 0xff)};
    return OrDefaultAddress(address);
}
