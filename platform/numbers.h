#pragma once
// Number reading with the semantics of the C runtime calls that the stored texts were
// written for, independent of the width of long and of the process locale.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// atol on a 32-bit long: leading white space, an optional sign, decimal digits; stops at
// the first other character; saturates at INT32_MIN/INT32_MAX; no digits read 0.
int32_t ParseLong32(std::string_view text);

// A text of decimal digits alone (no sign, no blank) whose number is at most upper: that
// number; nullopt for an empty text, any other character, or a larger number.
std::optional<int64_t> ParseDigitsUpTo(std::string_view text, int64_t upper);

// A text of hexadecimal digits alone, of either case and at most 16 of them: its number;
// nullopt for an empty text, any other character or more digits.
std::optional<uint64_t> ParseHexDigits(std::string_view text);

// A date and time as the programs write it, "2024/03/05 10:15:00": year, month, day, hour,
// minute and second, each of decimal digits alone (the year up to four, the others up to two),
// between '/', '/', one blank, ':' and ':', nothing after. False (fields untouched) for any
// other text; whether the numbers make a valid time is the caller's check.
bool ParseDateTimeText(std::string_view text, std::array<int, 6>& fields);

// atof: strtod of the text in the C locale; text that is not a number reads 0.0.
double ParseDouble(std::string_view text);

// sscanf("%f"): true and the value when a number was scanned, false (value untouched) else.
bool ScanFloat(std::string_view text, float& value);

// printf("%f") of the value: six decimals, '.' as decimal point.
std::string FormatFixed6(double value);
