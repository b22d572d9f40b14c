/*
 * Checks how text is turned into numbers and back: 32-bit integers, bounded decimal digits,
 * hexadecimal digits, date and time fields, and floating point. The integer and date tests run a
 * table of texts through one parser and print the failing text in quotes, so that blanks and empty
 * texts show in the message. The lenient parsers fall back to 0, while the strict ones give an
 * empty optional or false. The last test changes the locale of the whole process and sets "C" at
 * its end.
 */
#include "platform/numbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(Numbers, ParseLong32LikeA32BitAtol)
{
    // Reading stops at the first character that does not fit, so "1 2" gives 1. Values out of
    // range are clamped, not wrapped: "2147483648" is one past the maximum and gives 2147483647.
    // "65537" would come out as 1 if the result were cut to 16 bits.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"123", 123},
        {"  -45x", -45},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", std::numeric_limits<int32_t>::min()},
        {"65537", 65537},
        {"1 2", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLong32(c.text), c.value) << '"' << c.text << '"';
}

// What a digits-only field holds: nothing but digits, up to its bound; whatever else gives no
// number, so a field is never read as 0 or as a part of what it shows.
TEST(Numbers, ParseDigitsUpToTakesDigitsAloneWithinTheBound)
{
    // The bound is inclusive: 65535 passes against 65535 and 65536 does not. Leading zeros do not
    // count, so a text cannot be refused by its length alone. Against -1 even "0" is too large.
    const struct {
        const char* text;
        int64_t upper;
        std::optional<int64_t> value;
    } cases[] = {
        {"0", 65535, 0},
        {"065535", 65535, 65535},
        {"65536", 65535, std::nullopt},
        {"", 65535, std::nullopt},
        {" 1", 65535, std::nullopt},
        {"1 ", 65535, std::nullopt},
        {"-5", 99999, std::nullopt},
        {"+5", 99999, std::nullopt},
        {"zz9", 99999, std::nullopt},
        {"1234567", 99999, std::nullopt},
        {"99999999999999999999999", 2147483647, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        // Against the widest bound: no text, however long, runs the number past it.
        {"999999999999999999", INT64_MAX, 999999999999999999},
        {"9223372036854775807", INT64_MAX, INT64_MAX},
        {"9223372036854775808", INT64_MAX, std::nullopt},
        {"9999999999999999999", INT64_MAX, std::nullopt},
        {"99999999999999999999", INT64_MAX, std::nullopt},
        {"9999999999999999999999999999999999999999", INT64_MAX, std::nullopt},
        {"0000000000000000000000000000000000000009", INT64_MAX, 9},
        {"9", 5, std::nullopt},
        {"0", -1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDigitsUpTo(c.text, c.upper), c.value) << '"' << c.text << '"';
}

TEST(Numbers, ParseHexDigitsTakesHexadecimalDigitsAlone)
{
    // Sixteen digits fill all 64 bits; one more significant digit gives no value instead of losing
    // the high bits.
    const struct {
        const char* text;
        std::optional<uint64_t> value;
    } cases[] = {
        {"00000023", 0x23},
        {"aBcDeF09", 0xABCDEF09},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX},
        {"1FFFFFFFFFFFFFFFF", std::nullopt},
        {"", std::nullopt},
        {"0x1F", std::nullopt},
        {" 1", std::nullopt},
        {"12G4", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexDigits(c.text), c.value) << '"' << c.text << '"';
}

// A date and time as the programs write it, and the texts that are none.
TEST(Numbers, DateTimeTextsTakeTheirLayoutExactly)
{
    // No text in the table yields -1, so a field that was written can be told from one left alone.
    const std::array<int, 6> kept = {-1, -1, -1, -1, -1, -1};
    const struct {
        const char* text;
        std::optional<std::array<int, 6>> fields;
    } cases[] = {
        {"2024/03/05 10:15:00", std::array<int, 6>{2024, 3, 5, 10, 15, 0}},
        {"2024/3/5 1:02:3", std::array<int, 6>{2024, 3, 5, 1, 2, 3}},
        {"0/0/0 0:0:0", std::array<int, 6>{0, 0, 0, 0, 0, 0}},
        {"2024/02/30 10:00:00", std::array<int, 6>{2024, 2, 30, 10, 0, 0}}, // valid or not: the caller's
        {"", std::nullopt},
        {"2024/03/05", std::nullopt},
        {"2024-03-05 10:14:59", std::nullopt},
        {"2024/03/05 10:14:59x", std::nullopt},
        {"2024/03/05 10:14:59 ", std::nullopt},
        {" 2024/03/05 10:14:59", std::nullopt},
        {"2024/03/05  10:14:59", std::nullopt},
        {"2024/03/05T10:14:59", std::nullopt},
        {"20245/03/05 10:14:59", std::nullopt},
        {"2024/003/05 10:14:59", std::nullopt},
        {"2024/+3/05 10:14:59", std::nullopt},
        {"2024/03/05 10:14:", std::nullopt},
        {"2024/03/05 10::59", std::nullopt},
    };
    for (const auto& c : cases) {
        std::array<int, 6> fields = kept;
        EXPECT_EQ(ParseDateTimeText(c.text, fields), c.fields.has_value()) << '"' << c.text << '"';
        // A refused text must leave all six fields as they were: "2024/03/05" may not leave 2024,
        // 3 and 5 behind.
        EXPECT_EQ(fields, c.fields.value_or(kept)) << '"' << c.text << '"';
    }
}

TEST(Numbers, DoublesAndFloats)
{
    EXPECT_DOUBLE_EQ(ParseDouble("1500.000000"), 1500.0);
    EXPECT_DOUBLE_EQ(ParseDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseDouble(" -0.5e1"), -5.0);
    EXPECT_EQ(FormatFixed6(-0.5), "-0.500000");
    EXPECT_EQ(FormatFixed6(1.0 / 3.0), "0.333333");

    // A failed scan must keep this 9, not set 0.
    float f = 9.0F;
    EXPECT_FALSE(ScanFloat("x", f));
    EXPECT_EQ(f, 9.0F);
    EXPECT_TRUE(ScanFloat("2.25", f));
    EXPECT_EQ(f, 2.25F);
}

TEST(Numbers, FormattingKeepsTheDecimalPointWhateverTheLocale)
{
    // A process locale with a decimal comma must not leak into the texts we write.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    // With a decimal comma in force, printf would write "1,500000" and strtod would stop at the
    // point and return 1.
    EXPECT_EQ(FormatFixed6(1.5), "1.500000");
    EXPECT_DOUBLE_EQ(ParseDouble("1.5"), 1.5);
    // The locale belongs to the process, so without this it would carry over into tests that run
    // later.
    std::setlocale(LC_ALL, "C");
}

} // namespace
