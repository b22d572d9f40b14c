// The record engine on a record that holds every field type: bytes placed by the test, the
// exact lines out, and back to the same bytes, in both byte orders.
#include "dll/engine/record_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// Places values at their offsets in the PC's or in the sensor's byte order.
class Placer {
public:
    Placer(Record& record, bool bigEndian) : r_(record), big_(bigEndian) {}

    void Raw(uint32_t at, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            r_[at++] = b;
    }
    void Put(uint32_t at, uint64_t value, uint32_t width)
    {
        for (uint32_t i = 0; i < width; ++i) {
            const uint32_t shift = 8 * (big_ ? width - 1 - i : i);
            r_[at + i] = static_cast<uint8_t>(value >> shift);
        }
    }
    void I16(uint32_t at, int16_t v) { Put(at, static_cast<uint16_t>(v), 2); }
    void I32(uint32_t at, int32_t v) { Put(at, static_cast<uint32_t>(v), 4); }
    void F32(uint32_t at, float v) { Put(at, std::bit_cast<uint32_t>(v), 4); }
    void F64(uint32_t at, double v) { Put(at, std::bit_cast<uint64_t>(v), 8); }
    // A bit-field word: bit n of the value lies in byte n div 8 of the field, at bit n mod 8
    // (PC) or at bit 7 - n mod 8 (sensor).
    void Bits(uint32_t at, uint32_t v)
    {
        for (uint32_t n = 0; n < 32; ++n)
            if (v & (1u << n))
                r_[at + n / 8] |= static_cast<uint8_t>(1u << (big_ ? 7 - n % 8 : n % 8));
    }
    void Text(uint32_t at, const char* text, size_t n) { std::memcpy(r_.data() + at, text, n); }

private:
    Record& r_;
    bool big_;
};

// The sample record of kSampleTable; readBack gives it as FromText builds it from its own
// text (flags 0/1, the bytes behind the name's NUL zero).
Record Sample(bool bigEndian, bool readBack = false)
{
    Record r(kSampleTable.size, 0);
    Placer p(r, bigEndian);
    p.Raw(0, {0xFB, 200});
    p.I16(2, -2);
    p.Put(4, 65535, 2);
    p.Raw(6, {0xAA, 0xBB});
    p.I32(8, -123456);
    p.Put(12, 0xC0A80114u, 4); // 192.168.1.20
    p.Raw(16, {static_cast<uint8_t>(readBack ? 1 : 2), 1, 0xCC, 0xDD});
    p.Bits(20, 0x101);
    p.F32(24, 0.1f);
    p.Raw(28, {1, 2, 3, 4});
    p.F64(32, 1.5);
    p.Text(40, readBack ? "abc\0\0\0\0\0\0\0\0" : "abc\0xyz\0\0\0\0", 12);
    p.Text(52, "WXYZ", 4);
    p.I32(56, 7);
    p.I16(60, 10);
    p.I16(62, -10);
    p.Raw(64, {1, 2, 3, 4, 5, 6, 0xEE, 0xFF});
    p.I32(72, 100);
    p.I32(76, -200);
    p.I16(80, 1);
    p.I16(82, 2);
    p.I16(84, 3);
    p.I16(86, 4);
    p.I32(88, 3); // Shape Dot
    p.I16(92, 7);
    p.I16(94, 8);
    p.Raw(96, {0x99, 0x99, 0x99, 0x99});
    p.I32(100, 5);
    p.I32(104, 6);
    p.Raw(108, {0, 1, 0, static_cast<uint8_t>(readBack ? 1 : 255)});
    p.F64(112, -0.0005);
    p.F64(120, 2.25);
    for (int i = 0; i < 4; ++i)
        p.I32(128 + 4 * i, i + 1);
    return r;
}

// The sample record read from one line, starting from bytes of 0x5A.
Record ReadLine(const std::string& line)
{
    CTestSampleConv conv;
    Record r(kSampleTable.size, 0x5A);
    const ParamKeyMap map = MapOf(line + "\n");
    conv.FromText(&map, r.data(), 0, "R", -1);
    return r;
}

Record Slice(const Record& r, uint32_t offset, size_t size)
{
    return Record(r.begin() + offset, r.begin() + offset + size);
}

const char* const kSampleText = "Root.Small=-5\n"
                                "Root.Byte=200\n"
                                "Root.Short=-2\n"
                                "Root.Word=65535\n"
                                "Root.Long=-123456\n"
                                "Root.Address=-1062731500\n"
                                "Root.Enabled=TRUE\n"
                                "Root.Mode=Manual\n"
                                "Root.Items=257\n"
                                "Root.Rate=0.100000\n"
                                "Root.Value=1500.000000\n"
                                "Root.Name=abc\n"
                                "Root.Code=WXYZ\n"
                                "Root.Colour=White\n"
                                "Root.Pair_0=10\n"
                                "Root.Pair_1=-10\n"
                                "Root.Cells_0_0=1\n"
                                "Root.Cells_1_0=2\n"
                                "Root.Cells_2_0=3\n"
                                "Root.Cells_0_1=4\n"
                                "Root.Cells_1_1=5\n"
                                "Root.Cells_2_1=6\n"
                                "Root.Origin.PointX=100\n"
                                "Root.Origin.PointY=-200\n"
                                "Root.Corner_0.X=1\n"
                                "Root.Corner_0.Y=2\n"
                                "Root.Corner_1.X=3\n"
                                "Root.Corner_1.Y=4\n"
                                "Root.Shape=Dot\n"
                                "Root.Figure.Dot.X=7\n"
                                "Root.Figure.Dot.Y=8\n"
                                "Root.Extra.PointX=5\n"
                                "Root.Extra.PointY=6\n"
                                "Root.Lamp_0=FALSE\n"
                                "Root.Lamp_1=TRUE\n"
                                "Root.Lamp_2=FALSE\n"
                                "Root.Lamp_3=TRUE\n"
                                "Root.Limit_0=-0.500000\n"
                                "Root.Limit_1=2250.000000\n"
                                "Root.Grid_0_0=1\n"
                                "Root.Grid_0_1=2\n"
                                "Root.Grid_1_0=3\n"
                                "Root.Grid_1_1=4\n";

TEST(RecordEngine, ToTextInBothByteOrders)
{
    CTestSampleConv conv;
    const Record pc = Sample(false);
    const Record be = Sample(true);
    EXPECT_EQ(TextOf(conv, pc.data(), 0, "Root"), kSampleText);
    EXPECT_EQ(TextOf(conv, be.data(), 1, "Root"), kSampleText);
    // Only a flag of exactly 1 swaps.
    EXPECT_EQ(TextOf(conv, pc.data(), 2, "Root"), kSampleText);
    EXPECT_EQ(TextOf(conv, pc.data(), 255, "Root"), kSampleText);
}

TEST(RecordEngine, ToTextLeavesTheRecord)
{
    CTestSampleConv conv;
    const Record be = Sample(true);
    Record copy = be;
    TextOf(conv, copy.data(), 1, "Root");
    EXPECT_EQ(copy, be);
}

TEST(RecordEngine, FromTextBuildsTheRecordInEitherOrder)
{
    CTestSampleConv conv;
    const ParamKeyMap map = MapOf(kSampleText);
    const struct {
        uint8_t swap;
        bool bigEndian;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        // Bytes that no row names come through from the record passed in.
        Record r = Sample(c.bigEndian);
        conv.FromText(&map, r.data(), c.swap, "Root", -1);
        EXPECT_EQ(r, Sample(c.bigEndian, true)) << int(c.swap);

        // From zero bytes they stay zero.
        Record fresh(kSampleTable.size, 0);
        conv.FromText(&map, fresh.data(), c.swap, "Root", -1);
        Record expected = Sample(c.bigEndian, true);
        for (uint32_t at : {6u, 7u, 18u, 19u, 28u, 29u, 30u, 31u, 70u, 71u, 96u, 97u, 98u, 99u})
            expected[at] = 0;
        EXPECT_EQ(fresh, expected) << int(c.swap);
    }
}

TEST(RecordEngine, SwapBytesConvertsBetweenTheOrders)
{
    CTestSampleConv conv;
    Record r = Sample(false);
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, Sample(true));
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, Sample(false));
}

TEST(RecordEngine, KeptValuesAreSwappedWithTheReadOnes)
{
    // PointX is in the text, PointY is not: with swap 1 both end in the sensor's order.
    CTestPointConv conv;
    const ParamKeyMap map = MapOf("P.PointX=1\n");
    Record r(8, 0);
    StoreField(r.data() + 4, int32_t{0x01020304});
    conv.FromText(&map, r.data(), 1, "P", -1);
    EXPECT_EQ(r, (Record{0, 0, 0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(TextOf(conv, r.data(), 1, "P"), "P.PointX=1\nP.PointY=16909060\n");
}

TEST(RecordEngine, NarrowFieldsStoreTheLowBits)
{
    CTestSampleConv conv;
    const struct {
        const char* line;
        uint32_t offset;
        std::vector<uint8_t> bytes;
        const char* written;
    } cases[] = {
        {"R.Small=200", 0, {0xC8}, "R.Small=-56"},
        {"R.Small=-1", 0, {0xFF}, "R.Small=-1"},
        {"R.Byte=300", 1, {44}, "R.Byte=44"},
        {"R.Byte=-1", 1, {0xFF}, "R.Byte=255"},
        {"R.Short=65537", 2, {1, 0}, "R.Short=1"},
        {"R.Short=65535", 2, {0xFF, 0xFF}, "R.Short=-1"},
        {"R.Word=-1", 4, {0xFF, 0xFF}, "R.Word=65535"},
        {"R.Long=99999999999", 8, {0xFF, 0xFF, 0xFF, 0x7F}, "R.Long=2147483647"}, // atol on 32 bits
        {"R.Long=12abc", 8, {12, 0, 0, 0}, "R.Long=12"},
        {"R.Long=abc", 8, {0, 0, 0, 0}, "R.Long=0"},
        {"R.Address=-256", 12, {0, 0xFF, 0xFF, 0xFF}, "R.Address=-256"},
        {"R.Items=-1", 20, {0xFF, 0xFF, 0xFF, 0xFF}, "R.Items=-1"},
    };
    for (const auto& c : cases) {
        const Record r = ReadLine(c.line);
        EXPECT_EQ(Slice(r, c.offset, c.bytes.size()), c.bytes) << c.line;
        EXPECT_NE(TextOf(conv, r.data(), 0, "R").find(std::string(c.written) + "\n"), std::string::npos) << c.line;
    }
}

TEST(RecordEngine, FlagsAndReals)
{
    const struct {
        const char* line;
        uint32_t offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"R.Enabled=FALSE", 16, {0}},
        {"R.Enabled=FALSE ", 16, {1}}, // only the exact text is false
        {"R.Enabled=false", 16, {1}},
        {"R.Enabled=0", 16, {1}},
        {"R.Enabled=", 16, {1}},
        {"R.Value=abc", 32, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"R.Value=1500", 32, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},   // 1.5
        {"R.Rate=0.5", 24, {0, 0, 0, 0x3F}},
        {"R.Rate=abc", 24, {0x5A, 0x5A, 0x5A, 0x5A}},           // no number: the field stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(Slice(ReadLine(c.line), c.offset, c.bytes.size()), c.bytes) << c.line;
}

// Kept and swapped reals move as bytes: a signalling NaN keeps every bit.
TEST(RecordEngine, RealsKeptAsBytes)
{
    CTestSampleConv conv;
    Record pc(kSampleTable.size, 0);
    StoreField(pc.data() + 24, uint32_t{0x7F800001u});           // Rate: signalling NaN
    StoreField(pc.data() + 32, uint64_t{0x7FF0000000000001ull}); // Value: signalling NaN
    StoreField(pc.data() + 112, uint64_t{0xFFF4000000000123ull});

    Record be = pc;
    conv.SwapBytes(be.data(), 1, -1);
    EXPECT_EQ(SwapLong(LoadField<uint32_t>(be.data() + 24)), 0x7F800001u);
    conv.SwapBytes(be.data(), 0, -1);
    EXPECT_EQ(be, pc);

    // Keys missing: the kept reals are reversed with swap 1, unchanged with swap 0.
    const ParamKeyMap none;
    Record read = pc;
    conv.FromText(&none, read.data(), 1, "R", -1);
    Record expected = pc;
    ReverseBytes(expected.data() + 24, 4);
    ReverseBytes(expected.data() + 32, 8);
    ReverseBytes(expected.data() + 112, 8);
    EXPECT_EQ(Slice(read, 24, 4), Slice(expected, 24, 4));
    EXPECT_EQ(Slice(read, 32, 8), Slice(expected, 32, 8));
    EXPECT_EQ(Slice(read, 112, 8), Slice(expected, 112, 8));

    const std::string text = TextOf(conv, pc.data(), 0, "R");
    EXPECT_NE(text.find("R.Rate=nan\n"), std::string::npos) << text;
    EXPECT_NE(text.find("R.Limit_0=-nan\n"), std::string::npos) << text;
}

TEST(RecordEngine, TextsStayInsideTheirField)
{
    const struct {
        const char* line;
        uint32_t offset;
        std::vector<uint8_t> bytes; // the whole field
    } cases[] = {
        // Name: at most 11 characters and a NUL, the rest zero.
        {"R.Name=ab", 40, {'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"R.Name=abcdefghijklmnop", 40, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0}},
        // A double-byte character that would lose its second byte is left out whole.
        {"R.Name=abcdefghij\x88\x9F", 40, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0, 0}},
        {"R.Name=abcdefghi\x88\x9F", 40, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0x88, 0x9F, 0}},
        {"R.Name=", 40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Code: up to 4 characters, without a NUL when it is full.
        {"R.Code=WXYZ", 52, {'W', 'X', 'Y', 'Z'}},
        {"R.Code=ABCDEFG", 52, {'A', 'B', 'C', 'D'}},
        {"R.Code=A", 52, {'A', 0, 0, 0}},
        {"R.Code=ABC\x88\x9F", 52, {'A', 'B', 'C', 0}},
    };
    for (const auto& c : cases) {
        const Record r = ReadLine(c.line);
        EXPECT_EQ(Slice(r, c.offset, c.bytes.size()), c.bytes) << c.line;
        EXPECT_EQ(r[c.offset + c.bytes.size()], 0x5A) << c.line << ": the byte behind the field";
    }
}

TEST(RecordEngine, TextValueEndsAtTheFieldAndAtALineBreak)
{
    CTestSampleConv conv;
    const struct {
        uint32_t offset;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        // Name without any NUL: 11 characters, the last byte is the terminator's place.
        {40, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}, "R.Name=abcdefghijk\n"},
        {40, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0x88, 0x9F}, "R.Name=abcdefghij\n"},
        // A line break in the field would end the line and start a forged one.
        {40, {'a', 'b', '\n', 'R', '.', 'L', 'o', 'n', 'g', '=', '9', 0}, "R.Name=ab\n"},
        {40, {'a', 'b', 'c', '\r', 'x', 0, 0, 0, 0, 0, 0, 0}, "R.Name=abc\n"},
        {52, {'W', 'X', 'Y', 'Z'}, "R.Code=WXYZ\n"},
        {52, {0x88, 0x9F, 0x88, 0x9F}, "R.Code=\x88\x9F\x88\x9F\n"},
    };
    for (const auto& c : cases) {
        Record r(kSampleTable.size, 0);
        std::memcpy(r.data() + c.offset, c.bytes.data(), c.bytes.size());
        const std::string text = TextOf(conv, r.data(), 0, "R");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.line << text;
        const ParamKeyMap map = MapOf(text);
        ASSERT_TRUE(map.Contains("R.Long"));
        EXPECT_EQ(*map.Find("R.Long"), "0");
    }
}

// A text stored with its NUL, but written whole when the field holds none.
inline constexpr Field kLabelFields[] = {row::TextWrittenWhole(0, "Label", 6), row::I16(6, "After")};
inline constexpr RecordTable kLabelTable{"TestLabel", 8, kLabelFields};
class CLabelConv final : public CTableConv<kLabelTable> {};

TEST(RecordEngine, TextWrittenWholeIsStoredWithItsNul)
{
    CLabelConv conv;
    const struct {
        std::vector<uint8_t> field;
        const char* line;
        std::vector<uint8_t> readBack;
    } cases[] = {
        {{'a', 'b', 'c', 'd', 'e', 'f'}, "L.Label=abcdef\n", {'a', 'b', 'c', 'd', 'e', 0}},
        {{'a', 'b', 'c', 'd', 0x88, 0x9F}, "L.Label=abcd\x88\x9F\n", {'a', 'b', 'c', 'd', 0, 0}},
        {{'a', 'b', 'c', 0x88, 0x9F, 0}, "L.Label=abc\x88\x9F\n", {'a', 'b', 'c', 0x88, 0x9F, 0}},
        {{'a', 'b', 0, 'x', 'y', 'z'}, "L.Label=ab\n", {'a', 'b', 0, 0, 0, 0}},
        {{0, 'x', 'y', 'z', 'w', 'v'}, "L.Label=\n", {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Record r(8, 0);
        std::memcpy(r.data(), c.field.data(), 6);
        StoreField(r.data() + 6, int16_t{-3});
        const std::string text = TextOf(conv, r.data(), 0, "L");
        EXPECT_EQ(text, std::string(c.line) + "L.After=-3\n");
        Record back(8, 0x5A);
        const ParamKeyMap map = MapOf(text);
        conv.FromText(&map, back.data(), 0, "L", -1);
        EXPECT_EQ(Slice(back, 0, 6), c.readBack) << c.line;
        EXPECT_EQ(LoadField<int16_t>(back.data() + 6), -3) << c.line;
    }
    // A long text is cut to five characters, never a half double-byte character.
    const struct {
        const char* line;
        std::vector<uint8_t> field;
    } reads[] = {
        {"L.Label=abcdefghij", {'a', 'b', 'c', 'd', 'e', 0}},
        {"L.Label=abcd\x88\x9F", {'a', 'b', 'c', 'd', 0, 0}},
        {"L.Label=abc\x88\x9Fz", {'a', 'b', 'c', 0x88, 0x9F, 0}},
    };
    for (const auto& c : reads) {
        Record r(8, 0x5A);
        const ParamKeyMap map = MapOf(std::string(c.line) + "\n");
        conv.FromText(&map, r.data(), 0, "L", -1);
        EXPECT_EQ(Slice(r, 0, 6), c.field) << c.line;
        EXPECT_EQ(Slice(r, 6, 2), (Record{0x5A, 0x5A})) << c.line;
    }
}

TEST(RecordEngine, EmptyKeyWritesNoLeafLine)
{
    // The line writers refuse an empty prefix: a record called with an empty key writes its
    // leaves nowhere, while enumerations and nested records start their keys afresh.
    CTestPointConv point;
    Record r(8, 1);
    EXPECT_EQ(TextOf(point, r.data(), 0, ""), "");
    const ParamKeyMap map = MapOf(".PointX=5\nPointX=6\n");
    point.FromText(&map, r.data(), 0, "", -1);
    EXPECT_EQ(r, Record(8, 1));
}

TEST(RecordEngine, NothingHappensWithoutData)
{
    CTestSampleConv conv;
    CStdioFile out;
    out.OpenMemoryWrite();
    conv.ToText(nullptr, &out, 0, "R", -1);
    EXPECT_EQ(out.MemoryText(), "");
    const ParamKeyMap map = MapOf(kSampleText);
    conv.FromText(&map, nullptr, 0, "R", -1);
    EXPECT_EQ(conv.SwapBytes(nullptr, 1, -1), 0);

    // No map: every key is missing; the fields keep their values, except where the missing
    // key stores a value (Mode: its enumeration stores 2 for a text that names nothing).
    Record r = Sample(false);
    conv.FromText(nullptr, r.data(), 0, "Root", -1);
    Record expected = Sample(false);
    expected[17] = 2;
    EXPECT_EQ(r, expected);
    // No file: nothing is written, nothing breaks.
    conv.ToText(r.data(), nullptr, 0, "Root", -1);
}

} // namespace
