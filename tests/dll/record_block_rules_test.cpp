// Rules of the module parameter blocks, on synthetic tables: a block converted over the part
// of a larger buffer that its table names, presets that keep the other bits of a bit-field
// word, and children handed an index of their owner's choosing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/element_no_converter.h"
#include "tests/dll/modules_test_support.h"

namespace {

using modules_test::Placer;
using modules_test::Record;
using record_test::MapOf;
using record_test::TextOf;

// ---- A block that uses the first part of its buffer ---------------------------------------

inline constexpr Field kItemWordFields[] = {row::Bits(0, "Item")};
inline constexpr RecordTable kItemWordTable{"TestItemWord", 4, kItemWordFields};

// Bits 0 and 1 set, bits 2 to 5 cleared, the rest kept; the word at 8 keeps bit 31 only.
inline constexpr PresetAt kItemPresets[] = {preset::Bits(0, 0x03, 0x3C)};
inline constexpr PresetAt kBlockPresets[] = {preset::Bits(8, 0, 0x7FFFFFFF), preset::I32(12, -1)};

inline constexpr Field kBlockFields[] = {
    row::I32(0, "Camera").PresetDefaultCamera(),
    row::Rec(4, "Items", kItemWordTable).PresetInside(kItemPresets),
    row::Bits(8, "Mask"),
    row::I32(12, "Ref"),
    row::I16(16, "Score").Preset(7000),
    row::Flag(18, "Target").Array(2).MissingStores(1),
};
// The block uses 20 bytes of the 32 its owner gives it.
inline constexpr uint32_t kBuffer = 32;
inline constexpr RecordTable kBlockTable{"TestBlock", 20, kBlockFields, nullptr, ReadStart::Presets, kBlockPresets};
class CTestBlockConv final : public CTableConv<kBlockTable> {};

// What an empty text gives over a buffer of guard bytes; bytes 20 to 31 keep the guard.
Record EmptyTextBlock(uint8_t guard, bool sensor, int32_t camera)
{
    Record r(kBuffer, guard);
    const uint32_t guardWord = guard * 0x01010101u;
    Placer p(r, sensor);
    p.I32(0, camera);
    for (uint32_t at : {4u, 8u})
        p.Raw(at, {0, 0, 0, 0});
    p.Word(4, (guardWord & ~0x3Cu) | 0x03u);
    p.Word(8, guardWord & 0x80000000u);
    p.I32(12, -1);
    p.I16(16, 7000);
    p.Raw(18, {1, 1});
    return r;
}

TEST(RecordBlockRules, EmptyTextIntoGuardBytes)
{
    for (const uint8_t guard : {uint8_t{0x00}, uint8_t{0xA5}, uint8_t{0xFF}}) {
        for (const uint8_t swap : {0, 1}) {
            for (const int32_t camera : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "guard " << int(guard) << " swap " << int(swap));
                CTestBlockConv conv;
                conv.SetDefaultCamera(camera);
                Record r(kBuffer, guard);
                const ParamKeyMap none;
                conv.FromText(&none, r.data(), swap, "B", -1);
                // With swap 1 the kept bits are taken as they stand, as PC-order bits, and
                // then mirrored with the rest.
                EXPECT_EQ(r, EmptyTextBlock(guard, swap == 1, camera));
            }
        }
    }
}

TEST(RecordBlockRules, SensorOrderPresetsAsTheyEnd)
{
    // The sensor-order bytes of the edge cases: FF FF FF FF for -1, 1B 58 for 7000, the
    // item word 0x103 mirrored per byte.
    CTestBlockConv conv;
    Record r(kBuffer, 0);
    r[5] = 0x01; // bit 8 of the item word, as the word stands
    const ParamKeyMap none;
    conv.FromText(&none, r.data(), 1, "B", -1);
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0xC0, 0x80, 0x00, 0x00}));
    EXPECT_EQ(Record(r.begin() + 12, r.begin() + 16), (Record{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Record(r.begin() + 16, r.begin() + 18), (Record{0x1B, 0x58}));
}

TEST(RecordBlockRules, FoundKeysReplaceThePresets)
{
    CTestBlockConv conv;
    Record r(kBuffer, 0xFF);
    const ParamKeyMap map = MapOf("B.Items.Item=4\nB.Mask=-2\nB.Target_0=FALSE\nB.Target_1=false\n");
    conv.FromText(&map, r.data(), 0, "B", -1);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 4); // the whole word as read
    EXPECT_EQ(LoadField<int32_t>(r.data() + 8), -2);
    // Only the exact text FALSE is false.
    EXPECT_EQ(r[18], 0);
    EXPECT_EQ(r[19], 1);
}

TEST(RecordBlockRules, BytesBehindTheBlockAreNeverTouched)
{
    CTestBlockConv conv;
    Record r(kBuffer, 0);
    Placer p(r, false);
    p.I32(0, 1);
    p.Word(4, 0x103);
    p.I32(12, 9);
    p.I16(16, 300);
    for (uint32_t at = 20; at < kBuffer; ++at)
        r[at] = static_cast<uint8_t>(at);
    const Record before = r;

    EXPECT_EQ(TextOf(conv, r.data(), 0, "B"),
              "B.Camera=1\nB.Items.Item=259\nB.Mask=0\nB.Ref=9\nB.Score=300\nB.Target_0=FALSE\nB.Target_1=FALSE\n");
    EXPECT_EQ(r, before);

    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(Record(r.begin() + 20, r.end()), Record(before.begin() + 20, before.end()));
    EXPECT_EQ(TextOf(conv, r.data(), 1, "B"), TextOf(conv, before.data(), 0, "B"));
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, before);

    const ParamKeyMap map = MapOf(TextOf(conv, before.data(), 0, "B"));
    Record read(kBuffer, 0);
    for (uint32_t at = 20; at < kBuffer; ++at)
        read[at] = static_cast<uint8_t>(at);
    conv.FromText(&map, read.data(), 0, "B", -1);
    EXPECT_EQ(read, before);
}

// ---- Children handed an index --------------------------------------------------------------

// A child whose layout its index chooses, read as a PC-order number in either byte order.
inline constexpr UnionMember kPlaceMembers[] = {
    {0, row::I32(0, "X")},
    {1, row::I16(0, "Y")},
    {2, row::U8(0, "Z")},
};
inline constexpr UnionTable kPlaceUnion{"TestPlace", 4, kPlaceMembers};
inline constexpr Field kPlaceChildFields[] = {
    row::Union(0, nullptr, kPlaceUnion, selector::Index(SelectorOrder::Pc)),
};
inline constexpr RecordTable kPlaceChildTable{"TestPlaceChild", 4, kPlaceChildFields};
inline constexpr Field kPlaceOwnerFields[] = {
    row::Rec(0, "Part", kPlaceChildTable).Array(3).IndexIsPlace(),
};
inline constexpr RecordTable kPlaceOwnerTable{"TestPlaceOwner", 12, kPlaceOwnerFields};
class CPlaceOwnerConv final : public CTableConv<kPlaceOwnerTable> {};

// A child that reads its owner's mode word, handed over as it stands: in the record's order,
// which the child's union takes as such (reversed when swap or flag is 1).
inline constexpr UnionMember kModeMembers[] = {
    {0, row::U8(0, "P").Array(4)},
    {1, row::I16(0, "P").Array(2)},
};
inline constexpr UnionTable kModeUnion{"TestModePoints", 4, kModeMembers};
inline constexpr Field kModeChildFields[] = {
    row::UnionByIndex(0, nullptr, kModeUnion),
};
inline constexpr RecordTable kModeChildTable{"TestModeChild", 4, kModeChildFields};
inline constexpr Field kModeOwnerFields[] = {
    row::I32(0, "Mode"),
    row::Rec(4, "Judge", kModeChildTable).IndexFromWordAt(0),
};
inline constexpr RecordTable kModeOwnerTable{"TestModeOwner", 8, kModeOwnerFields};
class CModeOwnerConv final : public CTableConv<kModeOwnerTable> {};

// The same word named outside the owner's record: the child gets -1.
inline constexpr Field kModeOutsideFields[] = {
    row::I32(0, "Mode"),
    row::Rec(4, "Judge", kModeChildTable).IndexFromWordAt(6),
};
inline constexpr RecordTable kModeOutsideTable{"TestModeOutside", 8, kModeOutsideFields};
class CModeOutsideConv final : public CTableConv<kModeOutsideTable> {};

TEST(RecordBlockRules, ChildIndexGoldens)
{
    using modules_test::Golden;
    const Golden goldens[] = {
        {"place", &MakeConv<CPlaceOwnerConv>, 12, "O",
         [](Placer& p) {
             p.I32(0, -2);
             p.I16(4, 300);
             p.U8(8, 7);
         },
         "O.Part_0.X=-2\nO.Part_1.Y=300\nO.Part_2.Z=7\n"},
        {"mode 0", &MakeConv<CModeOwnerConv>, 8, "O",
         [](Placer& p) {
             p.I32(0, 0);
             p.Raw(4, {1, 2, 3, 250});
         },
         "O.Mode=0\nO.Judge.P_0=1\nO.Judge.P_1=2\nO.Judge.P_2=3\nO.Judge.P_3=250\n"},
        {"mode 1", &MakeConv<CModeOwnerConv>, 8, "O",
         [](Placer& p) {
             p.I32(0, 1);
             p.I16(4, -300);
             p.I16(6, 513);
         },
         "O.Mode=1\nO.Judge.P_0=-300\nO.Judge.P_1=513\n"},
        {"mode without layout", &MakeConv<CModeOwnerConv>, 8, "O", [](Placer& p) { p.I32(0, 2); }, "O.Mode=2\n"},
        {"word outside the record", &MakeConv<CModeOutsideConv>, 8, "O", [](Placer& p) { p.I32(0, 0); },
         "O.Mode=0\n"},
    };
    for (const Golden& g : goldens)
        modules_test::ExpectGolden(g);
}

TEST(RecordBlockRules, ChildReadsTheModeJustRead)
{
    // The mode read from the text, not the one the record held, chooses the child's layout.
    CModeOwnerConv conv;
    for (const uint8_t swap : {0, 1}) {
        Record r(8, 0);
        Placer(r, swap == 1).I32(0, 0);
        const ParamKeyMap map = MapOf("O.Mode=1\nO.Judge.P_0=258\nO.Judge.P_2=9\n");
        conv.FromText(&map, r.data(), swap, "O", -1);
        Record expected(8, 0);
        Placer p(expected, swap == 1);
        p.I32(0, 1);
        p.I16(4, 258);
        EXPECT_EQ(r, expected) << "swap " << int(swap);
    }
}

// ---- A module's parameter block in the module table ------------------------------------------

TEST(RecordBlockRules, ModuleParameterBlockOnlyInsideTheTable)
{
    const std::vector<uint8_t> table(kModuleParametersOffset + kModuleCount * kModuleParameterSize, 0);
    EXPECT_EQ(ModuleParameterBlock(table.data(), 0), table.data() + 4608);
    EXPECT_EQ(ModuleParameterBlock(table.data(), 127), table.data() + 4608 + 127 * 1736);
    EXPECT_EQ(table.size(), 226816u); // the module table: names, codes and the 128 blocks
    for (const int outside : {-1, 128, 1000, -2147483647 - 1, 2147483647})
        EXPECT_EQ(ModuleParameterBlock(table.data(), outside), nullptr) << outside;
    EXPECT_EQ(ModuleParameterBlock(nullptr, 0), nullptr);
}

} // namespace
