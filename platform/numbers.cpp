/*
 * Turns stored text into numbers, and a double back into text. ParseLong32, ParseDouble and
 * ScanFloat take the number at the start and ignore what follows it, while ParseDateTimeText,
 * ParseHexDigits and ParseDigitsUpTo refuse a text unless all of it fits. The two floating-point
 * readers share one locale object.
 */
#include "platform/numbers.h"

#include <cctype>
#include <cstdlib>
#include <locale.h>

#include "platform/format.h"

namespace {

locale_t CLocale()
{
    // Made once on first use and never freed, so every later call reuses it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int32_t ParseLong32(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    int64_t magnitude = 0;
    // The negative side reaches one further, 2147483648, and is negated in 64 bits because 32 bits
    // cannot hold it.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping at every digit keeps the product far inside 64 bits; "99999999999" stays at
        // 2147483647 however many digits follow.
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double ParseDouble(std::string_view text)
{
    const std::string copy(text); // strtod needs a terminated text
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

bool ScanFloat(std::string_view text, float& value)
{
    const std::string copy(text);
    char* end = nullptr;
    const float scanned = strtof_l(copy.c_str(), &end, CLocale());
    if (end == copy.c_str())
        return false;
    value = scanned;
    return true;
}

bool ParseDateTimeText(std::string_view text, std::array<int, 6>& fields)
{
    static constexpr char kSeparators[] = "// ::"; // before the second field and each one after
    std::array<int, 6> read{};
    size_t at = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        // The end is tested before the read. A third digit in a two-digit field also fails here:
        // in "2024/123" the '3' stands where '/' must.
        if (i > 0 && (at == text.size() || text[at++] != kSeparators[i - 1]))
            return false;
        const size_t most = i == 0 ? 4 : 2;
        size_t digits = 0;
        for (; digits < most && at < text.size() && text[at] >= '0' && text[at] <= '9'; ++digits)
            read[i] = read[i] * 10 + (text[at++] - '0');
        if (digits == 0)
            return false;
    }
    if (at != text.size())
        return false;
    fields = read;
    return true;
}

std::string FormatFixed6(double value)
{
    return Format("%f", value);
}

std::optional<uint64_t> ParseHexDigits(std::string_view text)
{
    // Sixteen digits of four bits fill 64 bits exactly, so the loop cannot overflow; leading zeros
    // count towards the sixteen.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

std::optional<int64_t> ParseDigitsUpTo(std::string_view text, int64_t upper)
{
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Compared before it grows, so no text, however long, takes the number past the bound.
        const int digit = c - '0';
        // With upper 255 and value 25, digit 5 passes (250 / 10 = 25) and digit 6 does not (249 /
        // 10 = 24).
        if (upper < digit || value > (upper - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
