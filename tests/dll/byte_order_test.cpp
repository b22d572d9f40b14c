#include "dll/engine/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

// The bytes of a value as they lie in memory.
template <class T>
std::array<uint8_t, sizeof(T)> BytesOf(T value)
{
    std::array<uint8_t, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A big-endian record's eight bytes, each half read as a PC-order word.
void Words(const std::array<uint8_t, 8>& record, uint32_t& first, uint32_t& second)
{
    first = LoadField<uint32_t>(record.data());
    second = LoadField<uint32_t>(record.data() + 4);
}

TEST(ByteOrder, SwapShortAndLong)
{
    EXPECT_EQ(SwapShort(0x1234), 0x3412);
    EXPECT_EQ(SwapShort(0x00FF), 0xFF00);
    EXPECT_EQ(SwapLong(0x12345678u), 0x78563412u);
    EXPECT_EQ(SwapLong(0x000000FFu), 0xFF000000u);
    // The bytes 00 00 00 05 of a sensor-order selector read on the PC.
    EXPECT_EQ(SwapLong(5u), 83886080u);
}

TEST(ByteOrder, ReverseBitsPerByte)
{
    const struct {
        uint32_t word;
        uint32_t reversed;
    } cases[] = {
        {1u, 128u},
        {0x78563412u, 0x1E6A2C48u}, // the bytes 12 34 56 78 become 48 2C 6A 1E
        {0xFFFFFFFFu, 0xFFFFFFFFu},
        {0u, 0u},
        {0x00000100u, 0x00008000u}, // each byte keeps its place
        {0x80000000u, 0x01000000u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReverseBitsPerByte(c.word), c.reversed) << std::hex << c.word;
        EXPECT_EQ(ReverseBitsPerByte(c.reversed), c.word) << std::hex << c.word;
    }
}

TEST(ByteOrder, TwiceRestoresEveryValue)
{
    const uint32_t words[] = {0u, 1u, 0x12345678u, 0x80000001u, 0xFFFFFFFFu, 0xDEADBEEFu, 0x00FF00FFu};
    for (uint32_t w : words) {
        EXPECT_EQ(SwapLong(SwapLong(w)), w);
        EXPECT_EQ(ReverseBitsPerByte(ReverseBitsPerByte(w)), w);
        EXPECT_EQ(SwapShort(SwapShort(static_cast<uint16_t>(w))), static_cast<uint16_t>(w));
    }
}

TEST(ByteOrder, BigEndianRealsFromRecordBytes)
{
    uint32_t first = 0;
    uint32_t second = 0;
    Words({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, first, second);
    EXPECT_EQ(BigEndianToDouble(first, second), 1.0);
    Words({0xC0, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, first, second);
    EXPECT_EQ(BigEndianToDouble(first, second), -3.141592653589793);

    EXPECT_EQ(BigEndianToFloat(LoadField<uint32_t>(std::array<uint8_t, 4>{0x3F, 0x80, 0, 0}.data())), 1.0f);
    EXPECT_EQ(BigEndianToFloat(LoadField<uint32_t>(std::array<uint8_t, 4>{0xBE, 0x20, 0, 0}.data())), -0.15625f);
}

// Every bit pattern passes both ways unchanged: NaNs with payloads, signalling NaNs,
// infinities, negative zero, the smallest subnormal.
TEST(ByteOrder, EveryDoublePatternPassesThroughUnchanged)
{
    const uint64_t patterns[] = {
        0x7FF0000000000001ull, // signalling NaN
        0xFFF4000000000000ull, // negative signalling NaN
        0x7FF8000000000123ull, // quiet NaN with a payload
        0x7FF0000000000000ull, // infinity
        0x8000000000000000ull, // negative zero
        0x0000000000000001ull, // smallest subnormal
        0x3FF0000000000000ull,
    };
    for (uint64_t bits : patterns) {
        // The record holds the pattern big-endian.
        std::array<uint8_t, 8> record = BytesOf(bits);
        ReverseBytes(record.data(), record.size());
        uint32_t first = 0;
        uint32_t second = 0;
        Words(record, first, second);
        const double pc = BigEndianToDouble(first, second);
        EXPECT_EQ(BytesOf(pc), BytesOf(bits)) << std::hex << bits;

        // And back: the PC double's words through the same reversal give the record again.
        const auto pcBytes = BytesOf(pc);
        Words(pcBytes, first, second);
        EXPECT_EQ(BytesOf(BigEndianToDouble(first, second)), record) << std::hex << bits;
    }
}

TEST(ByteOrder, EveryFloatPatternPassesThroughUnchanged)
{
    const uint32_t patterns[] = {0x7F800001u, 0xFFA00000u, 0x7FC00123u, 0x7F800000u, 0x80000000u, 0x00000001u};
    for (uint32_t bits : patterns) {
        const float pc = BigEndianToFloat(SwapLong(bits));
        EXPECT_EQ(BytesOf(pc), BytesOf(bits)) << std::hex << bits;
        EXPECT_EQ(BytesOf(BigEndianToFloat(std::bit_cast<uint32_t>(pc))), BytesOf(SwapLong(bits))) << std::hex << bits;
    }
}

TEST(ByteOrder, ReverseBytes)
{
    std::array<uint8_t, 5> odd{1, 2, 3, 4, 5};
    ReverseBytes(odd.data(), odd.size());
    EXPECT_EQ(odd, (std::array<uint8_t, 5>{5, 4, 3, 2, 1}));
    std::array<uint8_t, 1> one{7};
    ReverseBytes(one.data(), 1);
    ReverseBytes(one.data(), 0);
    EXPECT_EQ(one[0], 7);
}

} // namespace
