// Reading values from result data: the sizes, the bounds, the walk over module blocks, the
// value texts and the order of arrival times.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/result_data.h"
#include "tests/harvmon/harvmon_test_support.h"

namespace {

// Checks the functions that decode result data, mainly with tables of inputs and expected results.
// A builder lays out the bytes, which are read one value at a time by offset and size, or walked
// along a list of item definitions that hands each value to a visitor. The remaining tests turn
// values, keys and fixed-size fields into text and arrival times into comparable seconds. Each
// test makes its own data and shares no state with the others.
TEST(ResultData, ValuesOfEverySize)
{
    // Bytes 01 02 03 04 05 06 07 08 then 0xFF...: the integer sizes take the low bytes, any
    // other size reads 8 bytes as a double.
    const std::string data = ResultDataBuilder().Unsigned(0x0807060504030201ull, 8).Unsigned(~0ull, 8).Bytes();
    double asDouble = 0;
    // Copying the same eight bytes gives the exact double to expect, without reading the text
    // through a pointer of another type.
    std::memcpy(&asDouble, data.data(), 8);
    struct Case {
        int32_t size;
        int width;
        bool integer;
        uint32_t value;
    };
    // Sizes 1 to 4 are integers of that many bytes, lowest byte first, so size 3 gives 0x030201.
    // Zero, negative and large sizes fall back to the 8-byte double, and their value column is not
    // looked at.
    const Case cases[] = {
        {1, 1, true, 0x01},      {2, 2, true, 0x0201},  {3, 3, true, 0x030201}, {4, 4, true, 0x04030201},
        {0, 8, false, 0},        {5, 8, false, 0},      {6, 8, false, 0},       {7, 8, false, 0},
        {8, 8, false, 0},        {9, 8, false, 0},      {100, 8, false, 0},     {-1, 8, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueWidth(c.size), c.width) << c.size;
        const std::optional<RawValue> value = ReadRawValue(data, 0, c.size);
        ASSERT_TRUE(value) << c.size;
        EXPECT_EQ(value->isInteger, c.integer) << c.size;
        if (c.integer)
            EXPECT_EQ(value->integer, c.value) << c.size;
        else
            EXPECT_EQ(value->AsDouble(), asDouble) << c.size;
    }
    // The largest integers convert exactly.
    EXPECT_EQ(ReadRawValue(data, 8, 4)->AsDouble(), 4294967295.0);
    // Three 0xFF bytes give 2^24 - 1: the value is unsigned, with no sign carried up from the top
    // byte.
    EXPECT_EQ(ReadRawValue(data, 8, 3)->AsDouble(), 16777215.0);
}

// A value fits when its offset is not negative and its whole width ends within the data.
TEST(ResultData, ValueOutsideTheDataIsNone)
{
    const std::string data(10, '\0');
    struct Case {
        int64_t offset;
        int32_t size;
        bool fits;
    };
    // With 10 bytes, a double at offset 2 ends exactly at the end and one at 3 is a byte over.
    // Size 12 is read as 8 bytes, so it fits at 0 but not at 3. At INT64_MAX, adding even a width
    // of 1 would overflow, so the bounds check must not rely on that sum.
    const Case cases[] = {
        {0, 8, true},   {2, 8, true},    {3, 8, false},  {6, 4, true},  {7, 4, false},  {9, 1, true},
        {10, 1, false}, {-1, 1, false},  {-8, 8, false}, {0, 12, true}, {3, 12, false}, {INT64_MAX, 1, false},
        {INT64_MIN, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRawValue(data, c.offset, c.size).has_value(), c.fits) << c.offset << " " << c.size;
    EXPECT_FALSE(ReadRawValue({}, 0, 1));
    // A word takes 4 bytes, so one at offset 7 would end at 11, past the 10 there are.
    EXPECT_FALSE(ReadWord(data, 7));
    // Words are signed, unlike the raw integers above: 0xFFFFFFFE reads as -2.
    EXPECT_EQ(ReadWord(ResultDataBuilder().Unsigned(0xFFFFFFFE, 4).Bytes(), 0), -2);
}

TEST(ResultData, WalkSkipsEachModulesHeader)
{
    // Two items of module 3 share one header; module 4 has its own; module 3 again too.
    const ResultItemDef items[] = {MakeItem(3, "A", "-1", "a", 2, 4, 1), MakeItem(3, "A", "-1", "b", 8, 4, 1),
                                   MakeItem(4, "B", "-1", "c", 1, 4, 1), MakeItem(3, "A", "-1", "d", 4, 4, 1)};
    // A header precedes an item whenever its module differs from that of the item before, which
    // puts three headers here for two different modules. A walk that expected one header per
    // module would read the last header as a value.
    const std::string data = ResultDataBuilder()
                                 .Module(0, 1).Unsigned(7, 2).Double(2.5)
                                 .Module(1, 2).Unsigned(200, 1)
                                 .Module(0, 3).Unsigned(123456, 4)
                                 .Bytes();
    std::vector<std::pair<size_t, double>> seen;
    const auto collect = [&](size_t index, const ResultItemDef&, double value) {
        seen.emplace_back(index, value);
        return true;
    };
    WalkResultData(items, data, collect);
    EXPECT_EQ(seen, (std::vector<std::pair<size_t, double>>{{0, 7}, {1, 2.5}, {2, 200}, {3, 123456}}));

    // Data that ends inside a value gives the values before it.
    seen.clear();
    // One byte less cuts the final 4-byte value, which is dropped whole and not read from the 3
    // bytes left.
    WalkResultData(items, std::string_view(data).substr(0, data.size() - 1), collect);
    EXPECT_EQ(seen.size(), 3u);
    seen.clear();
    // The 8-byte header, the 2-byte value and 7 of the double's 8 bytes: only the first item is
    // complete.
    WalkResultData(items, std::string_view(data).substr(0, 8 + 2 + 7), collect);
    EXPECT_EQ(seen, (std::vector<std::pair<size_t, double>>{{0, 7}}));

    // A visitor that says stop ends the walk.
    seen.clear();
    WalkResultData(items, data, [&](size_t index, const ResultItemDef&, double value) {
        seen.emplace_back(index, value);
        // The visitor returns true for item 0 and false for item 1. Item 1 has been recorded by
        // then, so two values are seen.
        return index < 1;
    });
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ResultData, ValueTexts)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int width;
        int decimals;
        const char* text;
    };
    // A negative width or decimal count replaces both with 4 and 1, even when the other is usable,
    // as in 5 with -1 and 3. Zero is not such a case: 7 with 0 and 0 is plain "7". 12.25 lies
    // exactly between two texts and goes to the even digit, 12.2.
    const Case cases[] = {
        {12.5, 4, 1, "12.5"},   {13, 4, 1, "13.0"},     {3.14159, 8, 3, "   3.142"}, {-2, 6, 2, " -2.00"},
        {7, 0, 0, "7"},         {12.25, -1, -1, "12.2"}, {5, -1, 3, " 5.0"},          {5, 8, -1, " 5.0"},
        {inf, 4, 1, " inf"},    {-inf, 6, 2, "  -inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueText(c.value, c.width, c.decimals), c.text) << c.value << " " << c.width << " " << c.decimals;

    // Every text is printf's "%W.Df" with each number held to kMaxValueDigits, for values of
    // every magnitude, halfway cases, negative zero, NaN and formats wider than the bound.
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e-300, 5e-324, 1e300, -1e300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(), inf, 4294967295.0, 123456.789};
    // A generator with a fixed start value, so each run tests the same numbers. The start must not
    // be zero, because shifts and exclusive-ors would then never leave zero.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 300; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double value = 0;
        // Taking the 64 random bits as a double spreads the values over the whole exponent range
        // and can also give infinities and NaN.
        std::memcpy(&value, &state, sizeof value);
        values.push_back(value);
        // Adds an everyday value from -1000 to 1000 in steps of a thousandth, which random bits
        // would seldom give.
        values.push_back(static_cast<double>(static_cast<int64_t>(state % 2000001) - 1000000) / 1000.0);
    }
    const std::pair<int, int> formats[] = {{4, 1}, {8, 3}, {0, 0}, {12, 6}, {1, 20}, {30, 2}, {5, 400}, {300, 1}};
    for (double value : values)
        for (const auto& [width, decimals] : formats) {
            // The largest double has 309 digits before the point, and with a sign, the point and
            // at most 400 decimals it still fits.
            char expected[1024];
            std::snprintf(expected, sizeof expected, "%*.*f", std::min(width, kMaxValueDigits),
                          std::min(decimals, kMaxValueDigits), value);
            // The texts are compared and not the numbers, since NaN equals nothing and -0.0 equals
            // 0.0. The first mismatch ends the test, which keeps thousands of combinations from
            // flooding the output.
            ASSERT_EQ(ValueText(value, width, decimals), expected) << value << " " << width << "." << decimals;
        }
}

TEST(ResultData, Keys)
{
    EXPECT_EQ(ItemKey(3, "Size", "-1"), "003_Size_-1");
    EXPECT_EQ(ItemKey(128, "X", "M2"), "128_X_M2");
    EXPECT_EQ(StationTypeKey(5, 12), "005_0012");
    char full[64];
    // Fills the array to its last byte, leaving no terminator, so the reader has to stop at the
    // array's size.
    std::memset(full, 'a', sizeof full);
    EXPECT_EQ(FieldText(full), std::string(64, 'a')) << "a field without its zero byte ends with the field";
}

TEST(ResultData, ArrivalTimesInCalendarOrder)
{
    // A time before 1900 and an all-zero time both give 0, so neither can be told from the other
    // by its seconds.
    EXPECT_EQ(CalendarSeconds(MakeTime(1899, 12, 31, 23, 59, 59)), 0);
    EXPECT_EQ(CalendarSeconds(SystemTime{}), 0);
    EXPECT_LT(CalendarSeconds(MakeTime(1900, 1, 1, 0, 0, 0)), CalendarSeconds(MakeTime(1970, 1, 1, 0, 0, 1)));
    const SystemTime ordered[] = {MakeTime(2023, 12, 31, 23, 59, 59), MakeTime(2024, 1, 1, 0, 0, 0),
                                  MakeTime(2024, 1, 1, 0, 0, 1), MakeTime(2024, 3, 1, 10, 0, 0),
                                  MakeTime(2024, 3, 1, 10, 59, 58)};
    // Comparing neighbours is enough to prove the whole order. Starting at 1 keeps the index
    // before it valid.
    for (size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LT(CalendarSeconds(ordered[i - 1]), CalendarSeconds(ordered[i])) << i;
    // Milliseconds and the day of the week do not count.
    SystemTime a = MakeTime(2024, 3, 1, 10, 0, 0), b = a;
    b.milliseconds = 999;
    b.dayOfWeek = 5;
    EXPECT_EQ(CalendarSeconds(a), CalendarSeconds(b));
}

} // namespace
