/*
 * Reads numbers and fields out of received text without copying it: the fields are views into the
 * caller's data and last only as long as it does.
 */
#include "link/wire_fields.h"

bool ParseDecimal(std::string_view text, int32_t& value)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int64_t parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        parsed = parsed * 10 + (c - '0');
        // Tested after each digit, so int64 never overflows; 2147483648 passes here for the sake
        // of -2147483648 and is refused below when it has no sign.
        if (parsed > int64_t{INT32_MAX} + 1)
            return false;
    }
    if (negative)
        parsed = -parsed;
    if (parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ParseCount(std::string_view text, int32_t& value)
{
    return text.size() <= 9 && !text.starts_with('-') && ParseDecimal(text, value);
}

size_t SplitFields(std::string_view data, std::span<std::string_view> fields, std::string_view& rest)
{
    rest = {};
    if (data.empty() || data.front() != ',')
        return 0;
    size_t at = 1;
    size_t filled = 0;
    for (; filled < fields.size(); ++filled) {
        const size_t comma = data.find(',', at);
        if (comma == std::string_view::npos)
            break;
        fields[filled] = data.substr(at, comma - at);
        at = comma + 1;
    }
    // With two slots, ",a,b" fills one with "a" and leaves "b" here.
    rest = data.substr(at);
    return filled;
}
