#pragma once
// What the tests of the shared small records use: bytes placed at a record's offsets in
// either byte order, and one golden check that runs a converter both ways in both orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dll/engine/byte_order.h"
#include "tests/dll/record_test_support.h"

namespace modules_test {

using Record = std::vector<uint8_t>;

// Writes values at their offsets, most significant byte first in the sensor's order.
class Placer {
public:
    Placer(Record& record, bool sensorOrder) : record_(record), sensor_(sensorOrder) {}

    // The low width bytes of value.
    void Int(uint32_t at, int64_t value, uint32_t width)
    {
        const auto bits = static_cast<uint64_t>(value);
        for (uint32_t n = 0; n < width; ++n)
            record_.at(at + (sensor_ ? width - 1 - n : n)) = static_cast<uint8_t>(bits >> (8 * n));
    }
    void U8(uint32_t at, int64_t value) { Int(at, value, 1); }
    void I16(uint32_t at, int64_t value) { Int(at, value, 2); }
    void I32(uint32_t at, int64_t value) { Int(at, value, 4); }
    // A bit-field word: bit n lies in byte n div 8, at bit n mod 8 on the PC and at bit
    // 7 - n mod 8 in the sensor's order.
    void Word(uint32_t at, uint32_t value)
    {
        for (uint32_t n = 0; n < 32; ++n)
            if (value & (1u << n))
                record_.at(at + n / 8) |= static_cast<uint8_t>(1u << (sensor_ ? 7 - n % 8 : n % 8));
    }
    void Raw(uint32_t at, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            record_.at(at++) = b;
    }
    void Chars(uint32_t at, std::string_view text)
    {
        for (char c : text)
            record_.at(at++) = static_cast<uint8_t>(c);
    }

private:
    Record& record_;
    bool sensor_;
};

// One record: the values its place function puts at their offsets, and the exact lines of
// its text under key.
struct Golden {
    const char* name;
    ConvFactory make;
    uint32_t size;
    const char* key;
    void (*place)(Placer&);
    std::string text;
    int selector = -1; // a union's member selector (in the PC's order)
};

inline Record Placed(const Golden& g, bool sensorOrder)
{
    Record r(g.size, 0);
    Placer p(r, sensorOrder);
    g.place(p);
    return r;
}

// The selector as an owner hands it over with swap or flag 1.
inline int SensorIndex(int index)
{
    return index == -1 ? -1 : static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index)));
}

inline std::string TextOf(CRecordConv& conv, const Record& r, uint8_t swap, const std::string& key, int index = -1)
{
    return record_test::TextOf(conv, r.data(), swap, key, index);
}

// The record read from text, starting from start.
inline Record Read(CRecordConv& conv, const std::string& text, Record start, uint8_t swap, const std::string& key,
                   int index = -1)
{
    const ParamKeyMap map = record_test::MapOf(text);
    conv.FromText(&map, start.data(), swap, key, index);
    return start;
}

// Bytes to text in both orders, text back to the same bytes from zero bytes, and SwapBytes
// from each order to the other.
inline void ExpectGolden(const Golden& g)
{
    SCOPED_TRACE(g.name);
    const auto conv = g.make();
    const Record pc = Placed(g, false);
    const Record sensor = Placed(g, true);
    EXPECT_EQ(TextOf(*conv, pc, 0, g.key, g.selector), g.text);
    EXPECT_EQ(TextOf(*conv, sensor, 1, g.key, SensorIndex(g.selector)), g.text);
    EXPECT_EQ(Read(*conv, g.text, Record(g.size, 0), 0, g.key, g.selector), pc);
    EXPECT_EQ(Read(*conv, g.text, Record(g.size, 0), 1, g.key, SensorIndex(g.selector)), sensor);

    Record r = pc;
    conv->SwapBytes(r.data(), 1, SensorIndex(g.selector));
    EXPECT_EQ(r, sensor) << "PC to sensor";
    conv->SwapBytes(r.data(), 0, g.selector);
    EXPECT_EQ(r, pc) << "sensor to PC";
}

// A number beyond its field read from one line into zero bytes: in either byte order the
// field holds the low bits that fit, and no other byte changes.
struct NarrowedValue {
    ConvFactory make;
    uint32_t size;
    const char* line; // key=value, without the line break
    uint32_t at;
    uint32_t width;
    int64_t stored;
};

inline void ExpectNarrowed(const NarrowedValue& c, const std::string& key)
{
    const auto conv = c.make();
    for (bool sensor : {false, true}) {
        Record expected(c.size, 0);
        Placer(expected, sensor).Int(c.at, c.stored, c.width);
        EXPECT_EQ(Read(*conv, std::string(c.line) + "\n", Record(c.size, 0), sensor ? 1 : 0, key), expected)
            << c.line << " sensor " << sensor;
    }
}

} // namespace modules_test
