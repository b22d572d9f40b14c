// Table forms beyond a fixed layout: element numbers whose reference kind the converter's
// index (a place in the owner's array) or another field's value as read chooses; union
// members chosen by ranges of selectors, with a fixed layout that SwapBytes converts for a
// selector no member has; nested records that older texts hold as a record of narrower
// fields under another key; and integers that older texts hold as doubles.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "dll/engine/record_table_check.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// ---- Element numbers of a chosen kind ---------------------------------------------------

inline constexpr KindOf kPlaceKinds[] = {{0, 2}, {1, 3}, {2, 4}};
// The arguments of ElementOfByIndex are the offset of the module number and the table from index
// to kind. With index 1, Element=5 of module 2 is renumbered as kind 3. An index that has no pair,
// such as 3 or -1, leaves the number as it was read.
inline constexpr Field kAdjustFields[] = {
    row::I32(0, "Module"),
    row::I32(4, "Element").ElementOfByIndex(0, kPlaceKinds),
};
inline constexpr RecordTable kAdjustTable{"TestAdjust", 8, kAdjustFields};
class CTestAdjustConv final : public CTableConv<kAdjustTable> {};

// The kind row lies behind the element (an enumeration) ...
inline constexpr KindOf kOutputKinds[] = {{0, 1}, {1, 0}};
// The second argument of ElementOfByRow is the offset of the row that holds the kind, here Output
// at 8. The value goes through kOutputKinds and is not the kind itself: Black, stored as 0, gives
// kind 1, and Red, stored as 1, gives kind 0. As the pairs cross, handing on the raw value would
// fail the tests.
inline constexpr Field kInfoFields[] = {
    row::I32(0, "Module"),
    row::I32(4, "Element").ElementOfByRow(0, 8, kOutputKinds),
    row::Enum(8, "Output", kColourEnum),
};
inline constexpr RecordTable kInfoTable{"TestInfo", 12, kInfoFields};
class CTestInfoConv final : public CTableConv<kInfoTable> {};

// ... or before it (an integer).
inline constexpr Field kKindFirstFields[] = {
    row::I32(0, "Kind"),
    row::U8(4, "Module"),
    row::Bytes(5, 3),
    row::I32(8, "Element").ElementOfByRow(4, 0, kOutputKinds),
};
// The module is a single byte here, so the stored byte and the number in the text can differ.
// RowBeforeChoosesTheKind uses this with Module=258.
inline constexpr RecordTable kKindFirstTable{"TestKindFirst", 12, kKindFirstFields};
class CTestKindFirstConv final : public CTableConv<kKindFirstTable> {};

// Module 2 is of type 6, whose renumbering records each call; the text is of version 4000000.
class ElementKindTest : public testing::Test {
protected:
    // The element stored at offset after reading text with swap and index.
    int32_t ElementRead(CRecordConv& conv, const std::string& text, Record start, uint8_t swap, int index,
                        uint32_t offset)
    {
        // The module table must stay current for the whole of FromText, because the rule to apply
        // depends on the module's type. It is asked for with the same swap flag as the read.
        const ScopedCurrentModuleTable table(rule_.Table(swap));
        const ParamKeyMap map = MapOf(text);
        conv.FromText(&map, start.data(), swap, "R", index);
        const uint32_t stored = LoadField<uint32_t>(start.data() + offset);
        // Brings the stored number back to the PC's order, so that callers compare the same value
        // for both swap flags.
        return static_cast<int32_t>(swap == 1 ? SwapLong(stored) : stored);
    }

    // Declared before calls, since members are initialised in order of declaration and the
    // reference below binds to this object's list.
    element_test::RecordingRule rule_{6, {2}};
    const std::vector<element_test::Call>& calls = rule_.Calls();
    // An old version is in force for each test of the fixture, as renumbering applies to old data.
    // A test that needs another version puts its own ScopedTextVersion inside, which ends before
    // this one.
    ScopedTextVersion version_{"4000000"};
};

TEST_F(ElementKindTest, IndexChoosesTheKind)
{
    CTestAdjustConv conv;
    // The first three indices have a pair in kPlaceKinds. 3 lies just past them, and -1 and -2
    // check that a negative index finds no pair either.
    const struct {
        int index;
        int kind; // -1: no renumbering
    } cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, -1}, {-1, -1}, {-2, -1}};
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            // The call list outlives a single read, so it is emptied first; otherwise the count of
            // one below would include calls of earlier rounds.
            rule_.Clear();
            const int32_t element = ElementRead(conv, "R.Module=2\nR.Element=5\n", Record(8, 0), swap, c.index, 4);
            if (c.kind < 0) {
                EXPECT_EQ(element, 5) << "index " << c.index;
                EXPECT_TRUE(calls.empty()) << "index " << c.index;
                // Nothing was recorded in this case, so the checks on calls[0] must be skipped.
                continue;
            }
            EXPECT_EQ(element, element_test::Renumbered(5, c.kind)) << "index " << c.index;
            // An ASSERT and not an EXPECT: it leaves the test when the list is empty, before
            // calls[0] would be read out of bounds.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, c.kind);
            EXPECT_EQ(calls[0].module, 2); // the number read, before any swap
            EXPECT_EQ(calls[0].element, 5);
            EXPECT_EQ(calls[0].swap, swap);
        }
    }
}

// Renumbering hangs on the element's own line. Module 2 is known and index 0 has a kind, yet the 9
// that the record held stays, since it did not come from the old text. The same holds where a row
// gives the kind: Output=Black alone would choose kind 1, but there is no element to apply it to.
TEST_F(ElementKindTest, NoElementKeyNoCall)
{
    CTestAdjustConv conv;
    Record start(8, 0);
    StoreField(start.data() + 4, int32_t{9});
    EXPECT_EQ(ElementRead(conv, "R.Module=2\n", start, 0, 0, 4), 9);
    EXPECT_TRUE(calls.empty());
    CTestInfoConv info;
    Record held(12, 0);
    StoreField(held.data() + 4, int32_t{9});
    EXPECT_EQ(ElementRead(info, "R.Module=2\nR.Output=Black\n", held, 0, -1, 4), 9);
    EXPECT_TRUE(calls.empty());
}

// The output kind as read (a name), or kept when the text lacks it: the kept value is the
// caller's record as it lies (the PC's order), the row being read only after the element.
TEST_F(ElementKindTest, RowBehindChoosesTheKind)
{
    CTestInfoConv conv;
    // Where the text has an output, the kept value differs from it, so the result shows which of
    // the two was used: Black over a kept 7 must give kind 1, although 7 has no pair. In the last
    // row the line is there but its name is unknown, and the kept 1 chooses kind 0.
    const struct {
        const char* output; // nullptr: no line
        int32_t kept;
        int kind;
    } cases[] = {
        {"Black", 7, 1}, {"Red", 0, 0}, {"White", 0, -1}, {"Clear", 0, -1},
        {nullptr, 1, 0}, {nullptr, 0, 1}, {nullptr, 7, -1}, {"Unknown", 1, 0}, // an unknown name keeps
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            rule_.Clear();
            Record start(12, 0);
            // Stored in the PC's order for swap 1 as well, because FromText takes its record in
            // that order and swaps only what it leaves behind.
            StoreField(start.data() + 8, c.kept);
            std::string text = "R.Module=2\nR.Element=3\n";
            if (c.output)
                text += std::string("R.Output=") + c.output + "\n";
            const int32_t element = ElementRead(conv, text, start, swap, -1, 4);
            const std::string what = std::string(c.output ? c.output : "kept") + " swap " + std::to_string(swap);
            if (c.kind < 0) {
                EXPECT_EQ(element, 3) << what;
                EXPECT_TRUE(calls.empty()) << what;
            } else {
                EXPECT_EQ(element, element_test::Renumbered(3, c.kind)) << what;
                ASSERT_EQ(calls.size(), 1u) << what;
                EXPECT_EQ(calls[0].kind, c.kind) << what;
                EXPECT_EQ(calls[0].swap, swap) << what;
            }
        }
    }
}

// A kind row read before the element: its value before the swap its reading did.
TEST_F(ElementKindTest, RowBeforeChoosesTheKind)
{
    CTestKindFirstConv conv;
    for (uint8_t swap : {0, 1}) {
        rule_.Clear();
        Record start(12, 0);
        // Kind 1 and module 2 are the values held before each read below. ElementRead takes the
        // record by value, so the four reads start from the same bytes and do not see each other's
        // results.
        StoreField(start.data(), int32_t{1});
        start[4] = 2;
        // The held 1 maps to kind 0 and turns 4 into 1004. In the next read the text's 0 replaces
        // it, maps to kind 1 and gives 2004. The value 2 has no pair, so the element stays 4.
        EXPECT_EQ(ElementRead(conv, "R.Element=4\n", start, swap, -1, 8), 1004) << "kept kind 1, swap " << int(swap);
        EXPECT_EQ(ElementRead(conv, "R.Kind=0\nR.Element=4\n", start, swap, -1, 8), 2004);
        EXPECT_EQ(ElementRead(conv, "R.Kind=2\nR.Element=4\n", start, swap, -1, 8), 4);
        // The module's whole number as read: 258 is no module of the table.
        EXPECT_EQ(ElementRead(conv, "R.Kind=0\nR.Module=258\nR.Element=4\n", start, swap, -1, 8), 4);
        // Four reads but two calls: the one with Kind=2 and the one with Module=258 must not reach
        // the rule at all. The list is not cleared between the reads, so the count covers them
        // together.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].module, 2);
    }
}

TEST_F(ElementKindTest, DataOfThisVersionIsNotRenumbered)
{
    // Replaces the fixture's 4000000 until the end of the test. Index 0 would give kind 2 under
    // the old version, so the version alone accounts for the unchanged 5.
    ScopedTextVersion version("5000717");
    CTestAdjustConv conv;
    EXPECT_EQ(ElementRead(conv, "R.Module=2\nR.Element=5\n", Record(8, 0), 0, 0, 4), 5);
    EXPECT_TRUE(calls.empty());
}

// ---- Union members by ranges of selectors ----------------------------------------------

inline constexpr UnionMember kTermMembers[] = {
    {0, row::Double(0, "Constant")},
    UnionRange(100, 109, row::Rec(0, "Pair", kPointTable)),
    {2, row::Double(0, "Constant")},
    UnionRange(-5, -3, row::I32(0, "Variable")),
};
// A layout for SwapBytes alone: it adds no line to the text and none is read for it. The union
// table keeps its address, so it has to be an object of static storage, as a constant expression
// requires.
inline constexpr Field kTermOtherwise = row::Rec(0, "Ends", kSpotTable);
// The block is 12 bytes, while the largest members, the double and the pair, take 8. Bytes 8 to 11
// thus belong to no member and must come through a swap unchanged.
inline constexpr UnionTable kTermUnion{"TestTerm", 12, kTermMembers, &kTermOtherwise};
class CTestTermConv final : public CUnionConv<kTermUnion> {};

// The same union held by a record, its selector in front.
inline constexpr Field kFormulaFields[] = {
    row::I32(0, "Type"),
    row::Union(4, "Info", kTermUnion, 0),
};
// The last argument of row::Union is the offset of the selector in the record, here Type at 0. The
// union's 12 bytes behind it give the size of 16.
inline constexpr RecordTable kFormulaTable{"TestFormula", 16, kFormulaFields};
class CTestFormulaConv final : public CTableConv<kFormulaTable> {};

// Bytes counting up from 0x10.
Record Counting(size_t size)
{
    Record r(size);
    // The bytes differ from one another for sizes up to 240, so a byte that ends up in the wrong
    // place shows in a comparison.
    for (size_t i = 0; i < size; ++i)
        r[i] = static_cast<uint8_t>(0x10 + i);
    return r;
}

// The selector as a union converter expects it with swap flag 1, that is in the sensor's order:
// 100, or 0x00000064, becomes 0x64000000. With flag 0 the plain number is passed. The conversion
// goes through an unsigned type so that negative selectors keep their bits.
int Sensor(int32_t selector)
{
    return static_cast<int32_t>(SwapLong(static_cast<uint32_t>(selector)));
}

TEST(UnionRanges, EverySelectorOfARangeChoosesItsMember)
{
    CTestTermConv conv;
    Record r(12, 0);
    StoreField(r.data(), int32_t{-7});
    StoreField(r.data() + 4, int32_t{300});
    // The selectors lie on the ends of the ranges, inside them and just outside: 99 and 110 around
    // 100 to 109, and -6 below -5 to -3. The same bytes read as a pair or as one integer depending
    // on the selector, hence -7 in both forms.
    const struct {
        int32_t selector;
        const char* text;
    } cases[] = {
        {100, "U.Pair.PointX=-7\nU.Pair.PointY=300\n"},
        {104, "U.Pair.PointX=-7\nU.Pair.PointY=300\n"},
        {109, "U.Pair.PointX=-7\nU.Pair.PointY=300\n"},
        {-4, "U.Variable=-7\n"},
        {-5, "U.Variable=-7\n"},
        {99, ""},
        {110, ""},
        {-6, ""},
        {1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(conv, r.data(), 0, "U", c.selector), c.text) << c.selector;
        Record sensor = r;
        // Flag 1 takes the record to the sensor's order, and the selector is passed in that order
        // too. The text written from the result must equal the one from the PC's bytes.
        conv.SwapBytes(sensor.data(), 1, Sensor(c.selector));
        EXPECT_EQ(TextOf(conv, sensor.data(), 1, "U", Sensor(c.selector)), c.text) << c.selector;
        const ParamKeyMap map = MapOf(c.text);
        Record back(12, 0);
        conv.FromText(&map, back.data(), 0, "U", c.selector);
        // Four bytes are compared because Variable restores no more than that; PointY is checked
        // through the text above. Where no member is chosen the text is empty, and the zeros of
        // back must remain.
        const Record expected = *c.text ? Record(r.begin(), r.begin() + 4) : Record(4, 0);
        EXPECT_EQ(Record(back.begin(), back.begin() + 4), expected) << c.selector;
    }
    // Both single selectors of the constant.
    StoreField(r.data(), 1.5);
    // Doubles stand in the text in thousandths, so 1.5 is written as 1500.000000. Selectors 0 and
    // 2 are two separate members with the same row, and 1 between them has none.
    EXPECT_EQ(TextOf(conv, r.data(), 0, "U", 0), "U.Constant=1500.000000\n");
    EXPECT_EQ(TextOf(conv, r.data(), 0, "U", 2), "U.Constant=1500.000000\n");
}

// A selector that no member has: no line, nothing read, and SwapBytes converts the block
// as the union's fixed layout (two shorts), in either direction; the rest stays.
TEST(UnionRanges, UnknownSelectorSwapsTheFixedLayout)
{
    CTestTermConv conv;
    const Record start = Counting(12);
    // Values from the gaps between the members and from just beside the ranges. For -1 the
    // sensor's order is the same as the PC's, since its four bytes are equal.
    for (int32_t selector : {1, 50, 99, 110, -6, -1}) {
        EXPECT_EQ(TextOf(conv, start.data(), 0, "U", selector), "") << selector;
        Record read = start;
        // The text has a line for the fixed layout and for the members alike. None of them may be
        // taken, so the record must stay as it was to the last byte.
        const ParamKeyMap map = MapOf("U.Ends.X=1\nU.Pair.PointX=1\nU.Constant=1\nU.Variable=1\n");
        conv.FromText(&map, read.data(), 0, "U", selector);
        EXPECT_EQ(read, start) << selector;

        Record r = start;
        // The first two pairs of bytes change places, 0x10 0x11 to 0x11 0x10, and the other eight
        // stay. The second call undoes this with flag 0, for which the selector is given in the
        // PC's order.
        conv.SwapBytes(r.data(), 1, Sensor(selector));
        EXPECT_EQ(r, (Record{0x11, 0x10, 0x13, 0x12, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B})) << selector;
        conv.SwapBytes(r.data(), 0, selector);
        EXPECT_EQ(r, start) << selector;
    }
    // A member's selector converts the member's layout instead.
    Record r = start;
    // 100 chooses Pair, two 32-bit integers, so two groups of four bytes are reversed instead of
    // two groups of two.
    conv.SwapBytes(r.data(), 0, 100);
    EXPECT_EQ(r, (Record{0x13, 0x12, 0x11, 0x10, 0x17, 0x16, 0x15, 0x14, 0x18, 0x19, 0x1A, 0x1B}));
}

TEST(UnionRanges, UnionRowOfARecordSwapsTheFixedLayoutToo)
{
    CTestFormulaConv conv;
    Record r = Counting(16);
    StoreField(r.data(), int32_t{50});
    const Record pc = r;
    // The -1 is the record's own index and does not select a member: the union row takes its
    // selector 50 from the bytes at 0. That word is itself swapped by the call, so the row must
    // find the right number in both directions, which the way back below confirms.
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(SwapLong(LoadField<uint32_t>(r.data())), 50u);
    EXPECT_EQ(Record(r.begin() + 4, r.end()),
              (Record{0x15, 0x14, 0x17, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}));
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, pc);
    EXPECT_EQ(TextOf(conv, pc.data(), 0, "F"), "F.Type=50\n");
}

// ---- Older narrower records -----------------------------------------------------------

inline constexpr Field kWideFields[] = {row::I32(0, "Lower"), row::I32(4, "Upper")};
// Fields of this record and of the narrower one are matched by key and not by offset: Upper lies
// at 4 here and at 1 in kNarrowTable. An older field without a counterpart is reported by the
// table check.
inline constexpr RecordTable kWideTable{"TestWide", 8, kWideFields};
inline constexpr Field kNarrowFields[] = {row::I8(0, "Lower"), row::U8(1, "Upper")};
inline constexpr RecordTable kNarrowTable{"TestNarrow", 2, kNarrowFields};

// Both limits belong to the old form: versions 5000001 to 8999999 use Count, while 5000000 and
// below, 9000000 and above, and a text without a version use OldCount. The window affects reading
// and not writing.
inline constexpr Field kCountFields[] = {
    row::Rec(0, "Count", kWideTable).OldRecordOutside(5000000, 9000000, "OldCount", kNarrowTable),
    row::I32(8, "Label"),
};
inline constexpr RecordTable kCountTable{"TestCount", 12, kCountFields};
class CTestCountConv final : public CTableConv<kCountTable> {};

// Lower and Upper after reading text under version with swap, from a record holding 1000
// and -2000 (and Label 5).
struct Pair {
    int32_t lower;
    int32_t upper;
    // EXPECT_EQ compares two pairs with this operator, member by member.
    bool operator==(const Pair&) const = default;
};

Pair ReadPair(const char* version, const std::string& text, uint8_t swap)
{
    ScopedTextVersion scoped(version);
    CTestCountConv conv;
    Record r(12, 0);
    // The start values do not fit in a byte, so a kept half that passed through the older type
    // would change: 1000 as a signed byte would be -24. They are stored in the PC's order for both
    // flags, as FromText expects.
    StoreField(r.data(), int32_t{1000});
    StoreField(r.data() + 4, int32_t{-2000});
    StoreField(r.data() + 8, int32_t{5});
    const ParamKeyMap map = MapOf(text);
    conv.FromText(&map, r.data(), swap, "J", -1);
    auto at = [&](uint32_t offset) {
        const uint32_t v = LoadField<uint32_t>(r.data() + offset);
        return static_cast<int32_t>(swap == 1 ? SwapLong(v) : v);
    };
    // The texts have no Label line, so the 5 behind the record must survive whichever form was
    // read. This has to be an EXPECT, as an ASSERT can stand only in a function that returns void.
    EXPECT_EQ(at(8), 5) << "Label kept";
    return {at(0), at(4)};
}

// GoogleTest finds this function through the namespace of Pair and uses it to show the values when
// a comparison fails, in place of raw bytes.
void PrintTo(const Pair& p, std::ostream* out)
{
    *out << "{" << p.lower << ", " << p.upper << "}";
}

TEST(OldNarrowerRecord, VersionWindowChoosesTheForm)
{
    // Both forms are in the text with different values, so the version alone decides which is
    // taken. 70000 needs more than 16 bits, so the newer form read through a byte would show.
    const std::string both = "J.Count.Lower=70000\nJ.Count.Upper=-70000\nJ.OldCount.Lower=-3\nJ.OldCount.Upper=9\n";
    const struct {
        const char* version;
        Pair expected;
    } cases[] = {
        {"4000000", {-3, 9}},
        {"5000000", {-3, 9}},
        {"5000001", {70000, -70000}},
        {"8999999", {70000, -70000}},
        {"9000000", {-3, 9}},
        {"", {-3, 9}},
    };
    for (const auto& c : cases)
        for (uint8_t swap : {0, 1})
            EXPECT_EQ(ReadPair(c.version, both, swap), c.expected) << c.version << " swap " << int(swap);
}

// The older field's type narrows first: a signed byte reads 200 as -56, an unsigned one
// keeps it; 256 is 0 in either.
TEST(OldNarrowerRecord, ValuesAreNarrowedToTheOlderType)
{
    // 200 - 256 is -56 for the signed Lower, while the unsigned Upper turns -1 into 255. The value
    // x is a line that is present but holds no number: it gives 0 and does not keep the held
    // -2000.
    const struct {
        const char* text;
        Pair expected;
    } cases[] = {
        {"J.OldCount.Lower=200\nJ.OldCount.Upper=200\n", {-56, 200}},
        {"J.OldCount.Lower=-1\nJ.OldCount.Upper=-1\n", {-1, 255}},
        {"J.OldCount.Lower=256\nJ.OldCount.Upper=256\n", {0, 0}},
        {"J.OldCount.Lower=127\nJ.OldCount.Upper=x\n", {127, 0}},
    };
    for (const auto& c : cases)
        for (uint8_t swap : {0, 1})
            EXPECT_EQ(ReadPair("4000000", c.text, swap), c.expected) << c.text << " swap " << int(swap);
}

// A half that the older text lacks keeps its whole 32-bit value (in the target order).
TEST(OldNarrowerRecord, MissingHalfKeepsItsWholeValue)
{
    for (uint8_t swap : {0, 1}) {
        EXPECT_EQ(ReadPair("4000000", "J.OldCount.Lower=-3\n", swap), (Pair{-3, -2000}));
        EXPECT_EQ(ReadPair("4000000", "J.OldCount.Upper=3\n", swap), (Pair{1000, 3}));
        // The version is old, so a line in the newer form counts as missing and both held values
        // stay.
        EXPECT_EQ(ReadPair("4000000", "J.Count.Lower=7\n", swap), (Pair{1000, -2000}));
        EXPECT_EQ(ReadPair("4000000", "", swap), (Pair{1000, -2000}));
    }
}

TEST(OldNarrowerRecord, WrittenInTheNewerForm)
{
    // The old version must not influence writing. Upper 1000 would not fit the older unsigned
    // byte, but is written whole under the newer key.
    ScopedTextVersion scoped("4000000");
    CTestCountConv conv;
    Record r(12, 0);
    StoreField(r.data(), int32_t{-3});
    StoreField(r.data() + 4, int32_t{1000});
    EXPECT_EQ(TextOf(conv, r.data(), 0, "J"), "J.Count.Lower=-3\nJ.Count.Upper=1000\nJ.Label=0\n");
}

// ---- Integers that older texts hold as doubles ----------------------------------------

inline constexpr Field kScaleFields[] = {
    row::I32(0, "Camera").OldKeyOutside(5000000, 9000000, OldKey::RenamedMilli, "Constant"),
    row::I32(4, "Label"),
};
// Inside the version window Camera is a plain integer under its own key. Outside it the value is
// looked up as Constant, a double in thousandths.
inline constexpr RecordTable kScaleTable{"TestScale", 8, kScaleFields};
class CTestScaleConv final : public CTableConv<kScaleTable> {};

// The camera read from text under version, from a record holding 7 (in the record's order).
int32_t CameraRead(const char* version, const std::string& text, uint8_t swap)
{
    ScopedTextVersion scoped(version);
    CTestScaleConv conv;
    Record r(8, 0);
    // The 7 marks a kept value: it comes back when the text lacks the line that the version asks
    // for, even if the line of the other form is there.
    StoreField(r.data(), int32_t{7});
    const ParamKeyMap map = MapOf(text);
    conv.FromText(&map, r.data(), swap, "S", -1);
    const uint32_t stored = LoadField<uint32_t>(r.data());
    return static_cast<int32_t>(swap == 1 ? SwapLong(stored) : stored);
}

// Outside the window the double's text in thousandths, truncated toward zero; beyond the
// 32-bit range saturated, NaN 0; a missing line keeps the value.
TEST(OldMilliInteger, TruncatedSaturatedOrKept)
{
    // 2500 thousandths are 2.5 and give 2; -999 are -0.999 and give 0, not -1. 2147483647999 still
    // truncates to the largest integer, and 1e300 is held at it. Range and NaN have to be dealt
    // with before the conversion, because C++ leaves converting such a double to an integer
    // undefined.
    const struct {
        const char* version;
        const char* text;
        int32_t camera;
    } cases[] = {
        {"4000000", "S.Constant=2000.000000\nS.Camera=5\n", 2},
        {"4000000", "S.Constant=2500.000000\n", 2},
        {"4000000", "S.Constant=-999.000000\n", 0},
        {"4000000", "S.Constant=-2500\n", -2},
        {"9000000", "S.Constant=3999.999\n", 3},
        {"5000000", "S.Constant=1000\n", 1},
        {"4000000", "S.Constant=nan\n", 0},
        {"4000000", "S.Constant=-nan\n", 0},
        {"4000000", "S.Constant=inf\n", INT32_MAX},
        {"4000000", "S.Constant=-inf\n", INT32_MIN},
        {"4000000", "S.Constant=1e300\n", INT32_MAX},
        {"4000000", "S.Constant=-1e300\n", INT32_MIN},
        {"4000000", "S.Constant=2147483647999\n", INT32_MAX},
        {"4000000", "S.Constant=2147483646999\n", 2147483646},
        {"4000000", "S.Constant=-2147483648999\n", INT32_MIN},
        {"4000000", "S.Constant=x\n", 0},
        {"4000000", "S.Camera=5\n", 7},
        {"5000717", "S.Constant=2000.000000\nS.Camera=5\n", 5},
        {"5000717", "S.Constant=2000.000000\n", 7},
        {"8999999", "S.Camera=-5\n", -5},
    };
    for (const auto& c : cases)
        for (uint8_t swap : {0, 1})
            EXPECT_EQ(CameraRead(c.version, c.text, swap), c.camera) << c.version << " " << c.text << " swap " << int(swap);
}

// ---- The table check -------------------------------------------------------------------

inline constexpr Field kNoKindRowFields[] = {
    row::I32(0, "Module"),
    row::I32(4, "Element").ElementOfByRow(0, 8, kOutputKinds),
    row::Bytes(8, 4),
};
// The offset given for the kind is that of the element itself. It is an integer row, so its type
// alone would pass; the check also has to rule out the row that asks.
inline constexpr Field kKindOnItselfFields[] = {
    row::I32(0, "Module"),
    row::I32(4, "Element").ElementOfByRow(0, 4, kOutputKinds),
};
// The module row lies behind the element, which the check reports. A kind row may lie there, as in
// kInfoFields, but the module number must already have been read.
inline constexpr Field kIndexKindFirstFields[] = {
    row::I32(0, "Element").ElementOfByIndex(4, kPlaceKinds),
    row::I32(4, "Module"),
};

// Selector 10 ends the range of A and starts that of B, and 5 lies within A, so C repeats it. The
// range of D runs backwards, from 9 to 5, and so contains no selector.
inline constexpr UnionMember kOverlapMembers[] = {
    UnionRange(1, 10, row::I32(0, "A")),
    UnionRange(10, 12, row::I32(0, "B")),
    {5, row::I32(0, "C")},
    UnionRange(9, 5, row::I32(0, "D")),
};
inline constexpr UnionTable kOverlapUnion{"Overlap", 4, kOverlapMembers};
// Four bytes from offset 2 end at 6, past the union's size of 4. The fixed layout must fit in the
// block just as the members must.
inline constexpr Field kFarOtherwise = row::I32(2, "Far");
inline constexpr UnionTable kFarOtherwiseUnion{"FarOtherwise", 4, kOverlapMembers, &kFarOtherwise};

// Two separate reasons: A has an old name but is a double, and B is an integer but names no old
// key.
inline constexpr Field kMilliDoubleFields[] = {
    row::Double(0, "A").OldKeyOutside(1, 2, OldKey::RenamedMilli, "OldA"),
    row::I32(8, "B").OldKeyOutside(1, 2, OldKey::RenamedMilli),
};
inline constexpr Field kLeafNarrowerFields[] = {
    row::I32(0, "A").OldRecordOutside(1, 2, "OldA", kNarrowTable),
};
// The keys match those of kNarrowTable, so the type of Upper, a double, is the one thing that
// rules out this record as the wider form.
inline constexpr Field kMixedFields[] = {row::I32(0, "Lower"), row::Double(4, "Upper")};
inline constexpr RecordTable kMixedTable{"TestMixed", 12, kMixedFields};
inline constexpr Field kMixedNarrowerFields[] = {
    row::Rec(0, "M", kMixedTable).OldRecordOutside(1, 2, "OldM", kNarrowTable),
};
// Lower has its counterpart in kWideTable, but Middle has none, so its value would have nowhere to
// go.
inline constexpr Field kStrayFields[] = {row::I8(0, "Lower"), row::I8(1, "Middle")};
inline constexpr RecordTable kStrayTable{"TestStray", 2, kStrayFields};
inline constexpr Field kStrayNarrowerFields[] = {
    row::Rec(0, "W", kWideTable).OldRecordOutside(1, 2, "OldW", kStrayTable),
};

std::string Problems(const std::vector<std::string>& lines)
{
    std::string problems;
    // One problem to a line, so an empty result means that none was found, which the sound tables
    // are compared with.
    for (const std::string& p : lines)
        problems += p + "\n";
    return problems;
}

TEST(TableForms, CheckFindsMisplacedForms)
{
    // The tables used by the tests above must pass the check themselves; otherwise their results
    // would rest on a layout that the check rejects.
    for (const RecordTable* sound : {&kAdjustTable, &kInfoTable, &kKindFirstTable, &kFormulaTable, &kCountTable,
                                     &kScaleTable})
        EXPECT_EQ(Problems(CheckRecordTable(*sound)), "") << sound->name;
    EXPECT_EQ(Problems(CheckUnionTable(kTermUnion)), "");
    // The messages are searched for as parts of the whole output, so a table may have further
    // problems. MilliDouble is listed twice because its two rows are each expected to be reported.
    const struct {
        RecordTable table;
        const char* problem;
    } cases[] = {
        {{"NoKindRow", 12, kNoKindRowFields}, "no integer or enumeration row holds the element number's kind"},
        {{"KindOnItself", 8, kKindOnItselfFields}, "no integer or enumeration row holds the element number's kind"},
        {{"IndexKindFirst", 8, kIndexKindFirstFields}, "holds its module number"},
        {{"MilliDouble", 12, kMilliDoubleFields}, "(A): old key as a double on a field that is no single integer"},
        {{"MilliDouble", 12, kMilliDoubleFields}, "(B): old key as a double on a field that is no single integer, or without a name"},
        {{"LeafNarrower", 4, kLeafNarrowerFields}, "narrower old record on a field that is no record"},
        {{"MixedNarrower", 12, kMixedNarrowerFields}, "holds more than single integers"},
        {{"StrayNarrower", 8, kStrayNarrowerFields}, "older field Middle has no field of its key"},
    };
    for (const auto& c : cases) {
        const std::string problems = Problems(CheckRecordTable(c.table));
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.table.name << ":\n" << problems;
    }
    const std::string overlaps = Problems(CheckUnionTable(kOverlapUnion));
    EXPECT_NE(overlaps.find("(B): selector 10 used twice"), std::string::npos) << overlaps;
    EXPECT_NE(overlaps.find("(C): selector 5 used twice"), std::string::npos) << overlaps;
    EXPECT_NE(overlaps.find("(D): selectors 9 to 5 are none"), std::string::npos) << overlaps;
    // This union shares its members with kOverlapUnion, whose problems may appear here as well;
    // the search looks for the one about Far.
    const std::string far = Problems(CheckUnionTable(kFarOtherwiseUnion));
    EXPECT_NE(far.find("(Far): lies outside"), std::string::npos) << far;
}

} // namespace
