// Arrays of unions whose elements are each chosen by a selector of their own (the module
// table's parameter block i chosen by Code_i), in the byte order the union states, and
// the scoped setter of CurrentModuleTable.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "dll/engine/record_table_check.h"
#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// ---- Tables ---------------------------------------------------------------------------

// A block of 8 bytes: two 32-bit values, two 16-bit values or one 32-bit enumeration.
inline constexpr UnionMember kBlockMembers[] = {
    {1, row::Rec(0, "Point", kPointTable)},
    {2, row::Rec(0, "Spot", kSpotTable)},
    {3, row::Enum(0, "Fill", kColourEnum)},
};
inline constexpr UnionTable kBlockUnion{"TestBlock", 8, kBlockMembers};

// Four codes, then four blocks, block i chosen by Code_i: the module table's layout, small.
inline constexpr Field kBlocksFields[] = {
    row::I32(0, "Code").Array(4),
    row::UnionPerElement(16, "Block", kBlockUnion, 0, 4).Array(4),
};
inline constexpr RecordTable kBlocksTable{"TestBlocks", 48, kBlocksFields};
class CBlocksConv final : public CTableConv<kBlocksTable> {};

// The same with the selectors read always in the PC's order, or always in the sensor's.
inline constexpr Field kPcBlocksFields[] = {
    row::I32(0, "Code").Array(4),
    row::UnionPerElement(16, "Block", kBlockUnion, 0, 4).Array(4).SelectorIn(SelectorOrder::Pc),
};
inline constexpr RecordTable kPcBlocksTable{"TestPcBlocks", 48, kPcBlocksFields};
class CPcBlocksConv final : public CTableConv<kPcBlocksTable> {};

inline constexpr Field kSensorBlocksFields[] = {
    row::I32(0, "Code").Array(4),
    row::Union(16, "Block", kBlockUnion, selector::Each(0, 4, 4, SelectorOrder::Sensor)).Array(4),
};
inline constexpr RecordTable kSensorBlocksTable{"TestSensorBlocks", 48, kSensorBlocksFields};
class CSensorBlocksConv final : public CTableConv<kSensorBlocksTable> {};

// Narrow selectors: one byte per element, and 16 bits per element.
inline constexpr Field kByteKindsFields[] = {
    row::U8(0, "Kind").Array(4),
    row::UnionPerElement(4, "Block", kBlockUnion, 0, 1, 1).Array(4),
};
inline constexpr RecordTable kByteKindsTable{"TestByteKinds", 36, kByteKindsFields};
class CByteKindsConv final : public CTableConv<kByteKindsTable> {};

inline constexpr Field kWordKindsFields[] = {
    row::U16(0, "Kind").Array(4),
    row::UnionPerElement(8, "Block", kBlockUnion, 0, 2, 2).Array(4),
};
inline constexpr RecordTable kWordKindsTable{"TestWordKinds", 40, kWordKindsFields};
class CWordKindsConv final : public CTableConv<kWordKindsTable> {};

// An array of unions under one shared selector: every element has the same member.
inline constexpr Field kSharedFields[] = {
    row::Enum(0, "Shape", kShapeEnum),
    row::Union(4, "Figure", kFigureUnion, 0).Array(2),
};
inline constexpr RecordTable kSharedTable{"TestSharedFigures", 20, kSharedFields};
class CSharedConv final : public CTableConv<kSharedTable> {};

// ---- Records --------------------------------------------------------------------------

void Put(Record& r, uint32_t at, uint64_t value, uint32_t width, bool sensor)
{
    for (uint32_t i = 0; i < width; ++i)
        r[at + i] = static_cast<uint8_t>(value >> (8 * (sensor ? width - 1 - i : i)));
}

// The blocks behind their selectors (codes at codeAt, codeWidth bytes each, blocks at
// blockAt): Point 100/-200, Spot 7/-8, Fill Red, and a fourth element whose code 9 names
// no member; the bytes no member uses count up from 0x10.
Record Blocks(bool sensor, uint32_t codeWidth = 4, uint32_t blockAt = 16)
{
    Record r(blockAt + 32, 0);
    for (size_t i = blockAt; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(0x10 + i - blockAt);
    const uint32_t codes[] = {1, 2, 3, 9};
    for (uint32_t i = 0; i < 4; ++i)
        Put(r, i * codeWidth, codes[i], codeWidth, sensor);
    Put(r, blockAt + 0, static_cast<uint32_t>(100), 4, sensor);
    Put(r, blockAt + 4, static_cast<uint32_t>(-200), 4, sensor);
    Put(r, blockAt + 8, 7, 2, sensor);
    Put(r, blockAt + 10, static_cast<uint16_t>(-8), 2, sensor);
    Put(r, blockAt + 16, 1, 4, sensor);
    return r;
}

const char* const kCodeLines = "T.Code_0=1\nT.Code_1=2\nT.Code_2=3\nT.Code_3=9\n";
const char* const kBlockLines = "T.Block_0.Point.PointX=100\n"
                                "T.Block_0.Point.PointY=-200\n"
                                "T.Block_1.Spot.X=7\n"
                                "T.Block_1.Spot.Y=-8\n"
                                "T.Block_2.Fill=Red\n";

std::string BlocksText()
{
    return std::string(kCodeLines) + kBlockLines;
}

Record Read(CRecordConv& conv, const std::string& text, Record start, uint8_t swap)
{
    const ParamKeyMap map = MapOf(text);
    conv.FromText(&map, start.data(), swap, "T", -1);
    return start;
}

Record Swapped(CRecordConv& conv, Record r, int flag)
{
    conv.SwapBytes(r.data(), flag, -1);
    return r;
}

// The record FromText builds from the lines over bytes of 0x5A: the bytes that no member
// of its element uses keep 0x5A.
Record BlocksRead(bool sensor)
{
    Record r = Blocks(sensor);
    for (uint32_t at : {28u, 29u, 30u, 31u, 36u, 37u, 38u, 39u})
        r[at] = 0x5A;
    std::fill(r.begin() + 40, r.end(), 0x5A);
    return r;
}

// ---- Each element chosen by its own selector ------------------------------------------------

TEST(RecordUnionArray, ToTextChoosesEachBlockByItsOwnCode)
{
    CBlocksConv conv;
    EXPECT_EQ(TextOf(conv, Blocks(false).data(), 0, "T"), BlocksText());
    EXPECT_EQ(TextOf(conv, Blocks(true).data(), 1, "T"), BlocksText());
}

TEST(RecordUnionArray, FromTextReadsEachBlockByItsOwnCode)
{
    CBlocksConv conv;
    for (const bool sensor : {false, true}) {
        const Record r = Read(conv, BlocksText(), Record(48, 0x5A), sensor ? 1 : 0);
        EXPECT_EQ(r, BlocksRead(sensor)) << sensor;
    }

    // A code read from the text chooses the block that is read after it; a code that
    // names no member leaves its block untouched, whatever lines the text has for it.
    const std::string text = "T.Code_1=3\nT.Block_1.Fill=White\nT.Block_1.Spot.X=5\n"
                             "T.Block_3.Point.PointX=1\nT.Block_3.Spot.X=1\nT.Block_3.Fill=Red\n";
    const Record r = Read(conv, text, Blocks(false), 0);
    Record expected = Blocks(false);
    Put(expected, 4, 3, 4, false);
    Put(expected, 24, 7, 4, false);
    EXPECT_EQ(r, expected);
}

TEST(RecordUnionArray, SwapBytesConvertsEachBlockByItsOwnCode)
{
    CBlocksConv conv;
    const Record pc = Blocks(false);
    const Record sensor = Blocks(true);
    // As the record lies: flag 1 takes the PC's order to the sensor's, flag 0 back;
    // the block whose code names no member keeps its bytes.
    EXPECT_EQ(Swapped(conv, pc, 1), sensor);
    EXPECT_EQ(Swapped(conv, sensor, 0), pc);
    // The other way round the codes are misread after their own conversion: only they move.
    Record codesOnly = pc;
    std::copy(sensor.begin(), sensor.begin() + 16, codesOnly.begin());
    EXPECT_EQ(Swapped(conv, pc, 0), codesOnly);
}

// ---- The byte order a selector is read in -----------------------------------------------

// Always the PC's order: right for text in the PC's order, and for SwapBytes from the
// sensor's order into the PC's with either flag (as a caller that always converts that way assumes).
TEST(RecordUnionArray, SelectorAlwaysInThePcOrder)
{
    CPcBlocksConv conv;
    const Record pc = Blocks(false);
    const Record sensor = Blocks(true);
    Record codesOnly = pc;
    std::copy(sensor.begin(), sensor.begin() + 16, codesOnly.begin());

    EXPECT_EQ(TextOf(conv, pc.data(), 0, "T"), BlocksText());
    EXPECT_EQ(TextOf(conv, sensor.data(), 1, "T"), kCodeLines); // 00 00 00 01 is no code
    EXPECT_EQ(Read(conv, BlocksText(), Record(48, 0x5A), 0), BlocksRead(false));

    EXPECT_EQ(Swapped(conv, sensor, 0), pc);
    EXPECT_EQ(Swapped(conv, sensor, 1), pc);
    EXPECT_EQ(Swapped(conv, pc, 1), codesOnly);
    EXPECT_EQ(Swapped(conv, pc, 0), codesOnly);
}

// Always the sensor's order: right for text in the sensor's order, and for SwapBytes from
// the PC's order into the sensor's with either flag (as EndianConvert does).
TEST(RecordUnionArray, SelectorAlwaysInTheSensorOrder)
{
    CSensorBlocksConv conv;
    const Record pc = Blocks(false);
    const Record sensor = Blocks(true);
    Record codesOnly = sensor;
    std::copy(pc.begin(), pc.begin() + 16, codesOnly.begin());

    EXPECT_EQ(TextOf(conv, sensor.data(), 1, "T"), BlocksText());
    EXPECT_EQ(TextOf(conv, pc.data(), 0, "T"), kCodeLines);
    EXPECT_EQ(Read(conv, BlocksText(), Record(48, 0x5A), 1), BlocksRead(true));
    Record pcCodes = Record(48, 0x5A);
    for (uint32_t i = 0; i < 4; ++i)
        std::copy(pc.begin() + 4 * i, pc.begin() + 4 * i + 4, pcCodes.begin() + 4 * i);
    EXPECT_EQ(Read(conv, BlocksText(), Record(48, 0x5A), 0), pcCodes); // blocks untouched

    EXPECT_EQ(Swapped(conv, pc, 1), sensor);
    EXPECT_EQ(Swapped(conv, pc, 0), sensor);
    EXPECT_EQ(Swapped(conv, sensor, 0), codesOnly);
    EXPECT_EQ(Swapped(conv, sensor, 1), codesOnly);
}

// A byte reads the same in either order: every choice finds the member, either flag
// converts either way.
TEST(RecordUnionArray, ByteSelectorsPerElement)
{
    CByteKindsConv conv;
    const Record pc = Blocks(false, 1, 4);
    const Record sensor = Blocks(true, 1, 4);
    std::string text = std::string("T.Kind_0=1\nT.Kind_1=2\nT.Kind_2=3\nT.Kind_3=9\n") + kBlockLines;
    EXPECT_EQ(TextOf(conv, pc.data(), 0, "T"), text);
    EXPECT_EQ(TextOf(conv, sensor.data(), 1, "T"), text);
    for (const int flag : {0, 1}) {
        EXPECT_EQ(Swapped(conv, pc, flag), sensor) << flag;
        EXPECT_EQ(Swapped(conv, sensor, flag), pc) << flag;
    }
    Record fresh(36, 0);
    Record expected = pc;
    for (uint32_t at : {16u, 17u, 18u, 19u, 24u, 25u, 26u, 27u})
        expected[at] = 0;
    std::fill(expected.begin() + 28, expected.end(), 0);
    EXPECT_EQ(Read(conv, text, fresh, 0), expected);
}

TEST(RecordUnionArray, SixteenBitSelectorsPerElement)
{
    CWordKindsConv conv;
    const Record pc = Blocks(false, 2, 8);
    const Record sensor = Blocks(true, 2, 8);
    const std::string text = std::string("T.Kind_0=1\nT.Kind_1=2\nT.Kind_2=3\nT.Kind_3=9\n") + kBlockLines;
    EXPECT_EQ(TextOf(conv, pc.data(), 0, "T"), text);
    EXPECT_EQ(TextOf(conv, sensor.data(), 1, "T"), text);
    EXPECT_EQ(Swapped(conv, pc, 1), sensor);
    EXPECT_EQ(Swapped(conv, sensor, 0), pc);

    // A 16-bit selector is zero-extended: 0xFFFF is 65535, no member.
    Record high = pc;
    Put(high, 0, 0xFFFF, 2, false);
    EXPECT_EQ(TextOf(conv, high.data(), 0, "T"), "T.Kind_0=65535\nT.Kind_1=2\nT.Kind_2=3\nT.Kind_3=9\n"
                                                 "T.Block_1.Spot.X=7\nT.Block_1.Spot.Y=-8\nT.Block_2.Fill=Red\n");
}

// One shared selector: every element of the array has the member it names.
TEST(RecordUnionArray, SharedSelectorChoosesEveryElement)
{
    CSharedConv conv;
    Record r(20, 0);
    Put(r, 0, 3, 4, false); // Dot
    Put(r, 4, 1, 2, false);
    Put(r, 6, 2, 2, false);
    Put(r, 12, 3, 2, false);
    Put(r, 14, 4, 2, false);
    const std::string text =
        "T.Shape=Dot\nT.Figure_0.Dot.X=1\nT.Figure_0.Dot.Y=2\nT.Figure_1.Dot.X=3\nT.Figure_1.Dot.Y=4\n";
    EXPECT_EQ(TextOf(conv, r.data(), 0, "T"), text);
    const Record sensor = Swapped(conv, r, 1);
    EXPECT_EQ(Record(sensor.begin() + 12, sensor.begin() + 16), (Record{0, 3, 0, 4}));
    EXPECT_EQ(TextOf(conv, sensor.data(), 1, "T"), text);
    EXPECT_EQ(Read(conv, text, Record(20, 0), 0), r);
}

// ---- The union row's pieces ---------------------------------------------------------------

TEST(RecordUnionArray, ReadSelectorPerElementAndOrder)
{
    Record r(16, 0);
    Put(r, 0, 5, 4, false);
    Put(r, 4, 5, 4, true);
    Put(r, 8, 0x0102, 2, false);
    r[12] = 0xFE;
    const SelectorRef each = selector::Each(0, 4);
    EXPECT_EQ(ReadSelector(each, r.data(), 0, -1, 0), 5);
    EXPECT_EQ(ReadSelector(each, r.data(), 1, -1, 1), 5);
    EXPECT_EQ(ReadSelector(each, r.data(), 1, -1, 0), 0x05000000);
    EXPECT_EQ(ReadSelector(each, r.data(), 0, -1, 2), 5); // only exactly 1 reverses
    EXPECT_EQ(ReadSelector(selector::Each(0, 4, 4, SelectorOrder::Pc), r.data(), 0, -1, 1), 5);
    EXPECT_EQ(ReadSelector(selector::Each(0, 4, 4, SelectorOrder::Sensor), r.data(), 1, -1, 0), 5);
    EXPECT_EQ(ReadSelector(selector::At(0), r.data(), 1, -1, 0), 5); // shared: element 1 reads element 0's
    EXPECT_EQ(ReadSelector(selector::At(8, 2), r.data(), 0, -1, 0), 0x0102);
    EXPECT_EQ(ReadSelector(selector::At(8, 2), r.data(), 0, -1, 1), 0x0201);
    EXPECT_EQ(ReadSelector(selector::At(12, 1, SelectorOrder::Sensor), r.data(), 0, -1, 1), 0xFE);
    EXPECT_EQ(ReadSelector(selector::Index(), nullptr, 0, 3, 0), 3);
    EXPECT_EQ(ReadSelector(selector::Index(), nullptr, 0, 0x03000000, 1), 3);
    EXPECT_EQ(ReadSelector(selector::Index(SelectorOrder::Pc), nullptr, 0, 3, 1), 3);
    EXPECT_EQ(ReadSelector(selector::Index(SelectorOrder::Sensor), nullptr, 0, 0x03000000, 0), 3);
}

TEST(RecordUnionArray, BuildersKeepTheirMeaning)
{
    constexpr Field shared = row::Union(4, "U", kBlockUnion, 12, 1);
    static_assert(shared.selector.offset == 12 && shared.selector.stride == 0 && shared.selector.width == 1);
    static_assert(shared.selector.order == SelectorOrder::AsRecord);
    constexpr Field byIndex = row::UnionByIndex(4, "U", kBlockUnion);
    static_assert(byIndex.selector.IsIndex());
    constexpr Field each = row::UnionPerElement(16, "U", kBlockUnion, 0, 4).Array(4).SelectorIn(SelectorOrder::Pc);
    static_assert(each.selector.stride == 4 && each.selector.width == 4 && each.selector.order == SelectorOrder::Pc);
    static_assert(each.selector.OffsetOf(3) == 12);
    static_assert(FieldFits(each, 48) && !FieldFits(row::UnionPerElement(16, "U", kBlockUnion, 36, 4).Array(4), 48));
    EXPECT_EQ(each.count1, 4);
}

// ---- The table check ----------------------------------------------------------------------

inline constexpr Field kSelectorPastEndFields[] = {
    row::I32(0, "Code").Array(4),
    row::UnionPerElement(16, "Block", kBlockUnion, 40, 4).Array(4),
    row::I32(48, "Last"),
};
inline constexpr Field kSelectorGapFields[] = {
    row::I32(0, "Code").Array(3),
    row::UnionPerElement(16, "Block", kBlockUnion, 0, 4).Array(4),
};
inline constexpr Field kSelectorWidthFields[] = {
    row::I32(0, "Code").Array(4),
    row::UnionPerElement(16, "Block", kBlockUnion, 0, 4, 3).Array(4),
};
inline constexpr Field kSelectorStrideFields[] = {
    row::I32(0, "Code").Array(4),
    row::UnionPerElement(16, "Block", kBlockUnion, 0, 2).Array(4),
};
inline constexpr Field kSelectorNoArrayFields[] = {
    row::I32(0, "Code").Array(4),
    row::UnionPerElement(16, "Block", kBlockUnion, 0, 4),
};

std::string Problems(const RecordTable& table)
{
    std::string all;
    for (const std::string& p : CheckRecordTable(table))
        all += p + "\n";
    return all;
}

TEST(RecordUnionArray, TableCheckFollowsEveryElementsSelector)
{
    for (const RecordTable* sound : {&kBlocksTable, &kPcBlocksTable, &kSensorBlocksTable, &kByteKindsTable,
                                     &kWordKindsTable, &kSharedTable})
        EXPECT_EQ(Problems(*sound), "") << sound->name;
    const struct {
        RecordTable table;
        const char* problem;
    } cases[] = {
        {{"PastEnd", 52, kSelectorPastEndFields},
         "row at 16 (Block): selector of element 3 lies outside the record of 52 bytes"},
        {{"Gap", 48, kSelectorGapFields}, "row at 16 (Block): no row before the union holds its selector (element 3)"},
        {{"Width", 48, kSelectorWidthFields}, "selector width 3 is not 1, 2 or 4"},
        {{"Stride", 48, kSelectorStrideFields}, "selector stride 2 is smaller than its width 4"},
        {{"NoArray", 48, kSelectorNoArrayFields}, "selector per element on a union that is no array"},
    };
    for (const auto& c : cases) {
        const std::string problems = Problems(c.table);
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.table.name << ":\n" << problems;
    }
}

// ---- The drawing functions draw every element ---------------------------------------------

// The member codes of the four elements of a drawn record, read as the union reads them.
std::vector<int32_t> CodesOf(const RecordTable& table, const Record& r)
{
    std::vector<int32_t> codes;
    for (uint32_t e = 0; e < 4; ++e)
        codes.push_back(ReadSelector(table.fields[1].selector, r.data(), e, -1, 0));
    return codes;
}

TEST(RecordUnionArray, RepresentableDrawsEveryElementAndComesBack)
{
    Rng rng(20240612u);
    std::set<std::vector<int32_t>> seen;
    const struct {
        const RecordTable* table;
        std::unique_ptr<CRecordConv> conv;
    } cases[] = {
        {&kBlocksTable, std::make_unique<CBlocksConv>()},
        {&kPcBlocksTable, std::make_unique<CPcBlocksConv>()},
        {&kSensorBlocksTable, std::make_unique<CSensorBlocksConv>()},
        {&kByteKindsTable, std::make_unique<CByteKindsConv>()},
        {&kWordKindsTable, std::make_unique<CWordKindsConv>()},
    };
    for (const auto& c : cases) {
        for (int n = 0; n < 30; ++n) {
            Record pc(c.table->size, 0);
            DrawRepresentable(*c.table, pc.data(), rng);
            const std::vector<int32_t> codes = CodesOf(*c.table, pc);
            for (const int32_t code : codes)
                EXPECT_TRUE(code >= 1 && code <= 3) << c.table->name << " " << code;
            seen.insert(codes);
            const std::string text = TextOf(*c.conv, pc.data(), 0, "T");
            for (const char* block : {"T.Block_0.", "T.Block_1.", "T.Block_2.", "T.Block_3."})
                EXPECT_NE(text.find(block), std::string::npos) << c.table->name << "\n" << text;
            EXPECT_EQ(Read(*c.conv, text, Record(c.table->size, 0), 0), pc) << c.table->name << "\n" << text;
            if (c.table == &kPcBlocksTable || c.table == &kSensorBlocksTable)
                continue; // a fixed order is right for one direction only
            const Record be = Swapped(*c.conv, pc, 1);
            EXPECT_EQ(TextOf(*c.conv, be.data(), 1, "T"), text) << c.table->name;
            EXPECT_EQ(Read(*c.conv, text, Record(c.table->size, 0), 1), be) << c.table->name;
            EXPECT_EQ(Swapped(*c.conv, be, 0), pc) << c.table->name;
        }
    }
    // The elements are drawn one by one, not as copies of element 0.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::vector<int32_t>& codes) {
        return std::any_of(codes.begin(), codes.end(), [&](int32_t code) { return code != codes[0]; });
    }));
}

TEST(RecordUnionArray, SharedSelectorDrawsTheSameMemberInEveryElement)
{
    Rng rng(7u);
    CSharedConv conv;
    bool secondDrawn = false;
    for (int n = 0; n < 30; ++n) {
        Record pc(kSharedTable.size, 0);
        DrawRepresentable(kSharedTable, pc.data(), rng);
        const std::string text = TextOf(conv, pc.data(), 0, "T");
        EXPECT_NE(text.find("T.Figure_0."), std::string::npos) << text;
        EXPECT_NE(text.find("T.Figure_1."), std::string::npos) << text;
        EXPECT_EQ(Read(conv, text, Record(kSharedTable.size, 0), 0), pc) << text;
        secondDrawn = secondDrawn || std::any_of(pc.begin() + 12, pc.end(), [](uint8_t b) { return b != 0; });
    }
    EXPECT_TRUE(secondDrawn); // element 1 gets values of its own, not only zero bytes
}

TEST(RecordUnionArray, RandomFirstPassNamesAMemberInEveryElement)
{
    Rng rng(99u);
    CBlocksConv conv;
    for (int n = 0; n < 30; ++n) {
        Record r(kBlocksTable.size);
        DrawRandom(kBlocksTable, r.data(), rng, RandomLimits::FirstPass);
        for (const int32_t code : CodesOf(kBlocksTable, r))
            EXPECT_TRUE(code >= 1 && code <= 3) << code;
        const std::string text = TextOf(conv, r.data(), 0, "T");
        EXPECT_EQ(TextOf(conv, Read(conv, text, r, 0).data(), 0, "T"), text);
        Record back = Swapped(conv, Swapped(conv, r, 1), 0);
        EXPECT_EQ(back, r);
    }
}

// ---- CurrentModuleTable -------------------------------------------------------------------

TEST(CurrentModuleTable, ScopedSetterPutsThePreviousTableBack)
{
    const void* before = GetCurrentModuleTable();
    const int outer = 0;
    const int inner = 0;
    {
        ScopedCurrentModuleTable first(&outer);
        EXPECT_EQ(GetCurrentModuleTable(), &outer);
        {
            ScopedCurrentModuleTable second(&inner);
            EXPECT_EQ(GetCurrentModuleTable(), &inner);
        }
        EXPECT_EQ(GetCurrentModuleTable(), &outer);
        {
            ScopedCurrentModuleTable none(nullptr);
            EXPECT_EQ(GetCurrentModuleTable(), nullptr);
        }
        EXPECT_EQ(GetCurrentModuleTable(), &outer);
    }
    EXPECT_EQ(GetCurrentModuleTable(), before);
}

} // namespace
