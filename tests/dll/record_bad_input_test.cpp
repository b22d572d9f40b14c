// Bad input: names that no enumeration holds, numbers and texts too large for their field,
// and tables that are wrong. Nothing is ever written outside a record (the buffers here are
// exactly the record's size, so the sanitizer build sees any byte past them).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

TEST(RecordBadInput, NamesThatNoEnumerationHolds)
{
    CTestSampleConv conv;
    const struct {
        const char* line;
        uint8_t swap;
        uint32_t offset;
        Record before;
        Record after;
    } cases[] = {
        // Colour keeps its content; with swap 1 the kept content is reversed with the rest.
        {"R.Colour=Green", 0, 56, {1, 0, 0, 0}, {1, 0, 0, 0}},
        {"R.Colour=green", 1, 56, {1, 0, 0, 0}, {0, 0, 0, 1}},
        {"R.Colour=White ", 0, 56, {1, 0, 0, 0}, {1, 0, 0, 0}}, // no trimming
        {"R.Colour=7", 0, 56, {1, 0, 0, 0}, {1, 0, 0, 0}},      // numbers are no names
        {"R.Colour=Crimson", 0, 56, {0, 0, 0, 0}, {1, 0, 0, 0}}, // an older name is read
        {"R.Colour=", 0, 56, {1, 0, 0, 0}, {1, 0, 0, 0}},
        // Mode stores its fixed value 2 for any text it does not know, and is never swapped.
        {"R.Mode=manual", 1, 17, {1}, {2}},
        {"R.Mode=Manual", 1, 17, {0}, {1}},
    };
    for (const auto& c : cases) {
        Record r(kSampleTable.size, 0);
        std::copy(c.before.begin(), c.before.end(), r.begin() + c.offset);
        const ParamKeyMap map = MapOf(std::string(c.line) + "\n");
        conv.FromText(&map, r.data(), c.swap, "R", -1);
        EXPECT_EQ(Record(r.begin() + c.offset, r.begin() + c.offset + c.after.size()), c.after) << c.line;
    }
}

TEST(RecordBadInput, HugeValuesStayInTheirField)
{
    CTestSampleConv conv;
    const std::string huge(1 << 20, 'x');
    const ParamKeyMap map = MapOf("R.Name=" + huge + "\nR.Code=" + huge + "\nR.Long=" + std::string(5000, '9') +
                                  "\nR.Value=1e400\nR.Rate=1e99\nR.Short=-99999999999\n");
    auto r = std::make_unique<uint8_t[]>(kSampleTable.size);
    std::fill(r.get(), r.get() + kSampleTable.size, 0);
    conv.FromText(&map, r.get(), 0, "R", -1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.get() + 40), 12), std::string(11, 'x') + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.get() + 52), 4), "xxxx");
    EXPECT_EQ(r[56], 0); // Colour behind Code untouched
    EXPECT_EQ(LoadField<int32_t>(r.get() + 8), INT32_MAX);
    EXPECT_EQ(LoadField<int16_t>(r.get() + 2), 0); // INT32_MIN's low 16 bits
    EXPECT_TRUE(std::isinf(LoadField<double>(r.get() + 32)));
    EXPECT_TRUE(std::isinf(LoadField<float>(r.get() + 24)));
}

// ---- Tables that are wrong --------------------------------------------------------------

inline constexpr UnionMember kWideMembers[] = {{1, row::I32(2, "Wide")}, {2, row::I16(0, "Fits")}};
inline constexpr UnionTable kWideUnion{"TestWide", 4, kWideMembers};

inline constexpr Field kBrokenFields[] = {
    row::I16(0, "Good"),
    row::I32(6, "PastTheEnd"),                         // 6..10 in a record of 8
    row::I16(2, "Many").Array(60000),                  // far past the end
    row::Text(4, "LongText", 9),                       // 4..13
    row::Rec(2, "Nested", kPointTable),                // 2..10
    row::Union(4, "Figure", kWideUnion, 100),          // selector outside the record
    row::Union(4, "Member", kWideUnion, 0),            // its member 1 lies past the union
    row::U8(4, "Strided").Array(3).Stride(3),          // 4, 7, 10
    row::Bytes(0, 0),
    [] {
        Field f = row::I16(4, "ShortStride").Array(2);
        f.stride = 1;
        return f;
    }(),
    [] {
        Field f = row::Enum(4, "NoDef", kColourEnum);
        f.enumDef = nullptr;
        return f;
    }(),
    row::I16(6, "LastGood"),
};
inline constexpr RecordTable kBrokenTable{"TestBroken", 8, kBrokenFields, nullptr, ReadStart::Kept};
class CBrokenConv final : public CTableConv<kBrokenTable> {};

TEST(RecordBadInput, RowsOutsideTheRecordAreSkipped)
{
    CBrokenConv conv;
    auto r = std::make_unique<uint8_t[]>(8);
    const uint8_t start[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    std::copy(start, start + 8, r.get());

    // Only the rows that fit are written; the union with its selector at 0 (value 1) finds a
    // member that lies past the union and does nothing.
    EXPECT_EQ(TextOf(conv, r.get(), 0, "B"), "B.Good=1\nB.LastGood=4\n");

    const ParamKeyMap map = MapOf("B.Good=5\nB.PastTheEnd=6\nB.Many_3=7\nB.LongText=abcdefgh\nB.Nested.PointX=8\n"
                                  "B.Member.Wide=9\nB.Strided_2=10\nB.ShortStride_1=11\nB.NoDef=Red\nB.LastGood=12\n");
    conv.FromText(&map, r.get(), 1, "B", -1);
    const uint8_t read[8] = {0, 5, 2, 0, 3, 0, 0, 12};
    EXPECT_TRUE(std::equal(read, read + 8, r.get()));

    conv.SwapBytes(r.get(), 1, -1);
    const uint8_t swapped[8] = {5, 0, 2, 0, 3, 0, 12, 0};
    EXPECT_TRUE(std::equal(swapped, swapped + 8, r.get()));

    ApplyPresets(kBrokenTable, r.get(), 0);
    EXPECT_TRUE(std::equal(swapped, swapped + 8, r.get()));
}

TEST(RecordBadInput, UnionMemberPastTheUnionIsSkipped)
{
    CUnionConv<kWideUnion> conv;
    auto r = std::make_unique<uint8_t[]>(4);
    const uint8_t start[4] = {1, 2, 3, 4};
    std::copy(start, start + 4, r.get());
    EXPECT_EQ(TextOf(conv, r.get(), 0, "U", 1), "");
    const ParamKeyMap map = MapOf("U.Wide=5\nU.Fits=6\n");
    conv.FromText(&map, r.get(), 0, "U", 1);
    conv.SwapBytes(r.get(), 0, 1);
    EXPECT_TRUE(std::equal(start, start + 4, r.get()));
    conv.FromText(&map, r.get(), 0, "U", 2);
    EXPECT_EQ(LoadField<int16_t>(r.get()), 6);
}

TEST(RecordBadInput, PresetsOutsideTheRecordAreSkipped)
{
    static constexpr PresetAt far[] = {preset::I32(6, -1), preset::Text(2, 100, "abc"), preset::I16(0, 7)};
    static constexpr Field fields[] = {row::I16(0, "A").PresetInside(far)};
    static constexpr RecordTable table{"TestFarPreset", 8, fields, nullptr, ReadStart::Presets, far};
    auto r = std::make_unique<uint8_t[]>(8);
    std::fill(r.get(), r.get() + 8, 0);
    ApplyPresets(table, r.get(), 0);
    const uint8_t expected[8] = {7, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(expected, expected + 8, r.get()));
}

} // namespace
