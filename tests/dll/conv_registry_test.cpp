// The registry of converters and the soundness check that walks every registered table.
#include "dll/engine/conv_registry.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "dll/engine/record_table_check.h"
#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// Ends each problem with a newline and returns "" for an empty list, so comparing with "" both
// proves there are no problems and prints them all when there are some.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(ConvRegistry, EveryRegisteredConverterIsSound)
{
    // insert reports false in second when the name is already there, so a second entry of the same
    // name fails with that name in the message.
    std::set<std::string> names;
    for (const ConvRegistration& entry : RegisteredConverters()) {
        // The check gets the whole list besides the entry, because a row that names another
        // converter is sound only if that converter is registered too.
        EXPECT_EQ(Joined(CheckConvRegistration(entry, RegisteredConverters())), "");
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " registered twice";
    }
}

TEST(ConvRegistry, SyntheticConvertersAreSound)
{
    // These converters are checked against their own list, so a child one of them needs has to be
    // in kSyntheticConverters.
    for (const ConvRegistration& entry : kSyntheticConverters)
        EXPECT_EQ(Joined(CheckConvRegistration(entry, kSyntheticConverters)), "");
}

TEST(ConvRegistry, RegistrarAppends)
{
    // The size is taken first because the list already holds whatever was registered before this
    // test; the test counts from there.
    const size_t before = RegisteredConverters().size();
    // A registrar made at run time joins the list the same way as the static ones.
    {
        const ConvRegistrar late{TableConvEntry<CTestPointConv>("CLateTestPointConv")};
    }
    // The registrar is already destroyed here, so the entry has to outlive it. It also stays in
    // the list for whatever runs later in the same process, which is why it carries a name of its
    // own.
    ASSERT_EQ(RegisteredConverters().size(), before + 1);
    const ConvRegistration& last = RegisteredConverters().back();
    EXPECT_STREQ(last.name, "CLateTestPointConv");
    // The table is compared by address: the entry points to kPointTable itself. The size of 8 is
    // that table's size.
    EXPECT_EQ(last.table, &kPointTable);
    EXPECT_EQ(last.size, 8u);
}

// ---- What a text without the record's keys does -----------------------------------------

// Whether the converter holds a union whose selectors without a member still swap a layout:
// a text read for such a selector leaves those bytes alone, SwapBytes does not.
bool SwapsWithoutAMember(const ConvRegistration& entry, int index)
{
    // Set by visit and never cleared, so one matching row anywhere in the walked tables is enough.
    bool found = false;
    const auto visit = [&](const Field& row) {
        if (row.unionDef && row.unionDef->swappedOtherwise)
            found = true;
    };
    if (entry.table)
        ForEachRow(*entry.table, visit);
    // For a union converter the answer depends on its own swappedOtherwise first, and then on the
    // selector.
    if (entry.unionTable) {
        // Here the union itself swaps nothing for an unknown selector, so only something nested
        // can. A selected member that is a registered converter answers for itself, asked with
        // index -1; otherwise the rows of all members are walked, whichever of them index selects.
        if (!entry.unionTable->swappedOtherwise) {
            // A member that is a converter of its own holds what that converter holds.
            for (const UnionMember& m : entry.unionTable->members)
                if (m.Selects(index) && m.field.type == FieldType::Conv)
                    if (const ConvRegistration* child = EntryOfFactory(m.field.make))
                        return SwapsWithoutAMember(*child, -1);
            ForEachRow(*entry.unionTable, visit);
            return found;
        }
        // This union swaps a fixed layout for selectors without a member, so the answer is whether
        // index is such a selector: a matching member gives false, none gives true.
        for (const UnionMember& m : entry.unionTable->members)
            if (m.Selects(index))
                return false;
        return true;
    }
    // Reached without a union table: the result of the table walk, or false for an entry that has
    // neither, such as an enumeration or a code list.
    return found;
}

// Every registered converter reads a text that lacks its keys as its rows say (kept values,
// stored values, fixed values, zero bytes; record_test::MissingKeyRule), and with swap 1
// ends exactly where SwapBytes from the PC's order takes that result: every value kept or
// stored is then in the sensor's order.
TEST(ConvRegistry, TextWithoutTheKeysDoesWhatTheRowsSay)
{
    const ScopedTextVersion version(kLibraryVersionText);
    // The map is deliberately not empty: it has keys under another prefix, an unknown key under
    // the prefix K, and K alone, so a loose match on the prefix would show up as a changed value.
    const ParamKeyMap unrelated = MapOf("Other.Kind=None\nOther.Lower=1\nK.Unknown=2\nK=3\n");
    // The fixed seed gives the same bytes on each run, so a failure can be repeated as long as the
    // converters come in the same order.
    std::mt19937 rng(410u);
    for (const ConvRegistration& entry : RegisteredConverters()) {
        const auto conv = entry.make();
        // Takes the record by value, so the caller's bytes stay as they are for later use. Either
        // hook may be null; the member hook also needs the index to know which union member the
        // bytes hold.
        const auto normalised = [&](Record r, int index) {
            if (entry.normalise)
                entry.normalise(r.data());
            if (entry.normaliseMember)
                entry.normaliseMember(r.data(), index);
            return r;
        };
        for (int index : IndicesOf(entry)) {
            for (int n = 0; n < 6; ++n) {
                Record before(entry.size);
                // Round 0 uses a fixed pattern that depends on the position: byte 0 is 0x5A, byte
                // 1 is 0xB4, and byte 3 is 0x5A * 4 + 1 = 361, cut to 0x69. A value stored at the
                // wrong offset is then visible. Rounds 1 to 5 use random bytes.
                for (size_t i = 0; i < before.size(); ++i)
                    before[i] = n == 0 ? static_cast<uint8_t>(0x5A * (i + 1) + i / 3) : static_cast<uint8_t>(rng());
                SetTextVersion(kLibraryVersionText); // the system file's reader sets it
                Record pc = before;
                conv->FromText(&unrelated, pc.data(), 0, "K", index);
                // Set again so that the second read starts from the same version as the first,
                // even if the first one changed it.
                SetTextVersion(kLibraryVersionText);
                // Starts from the same bytes as the PC read, not from its result: kept values must
                // be swapped by FromText itself.
                Record be = before;
                conv->FromText(&unrelated, be.data(), 1, "K", SensorIndex(index));

                // Bytes under rules of their own are taken as read.
                const MissingKeyRule rule(entry, before, index);
                // Bytes the rule does not know are copied from the result, so the comparison below
                // passes for them and tests the rest.
                Record expected = rule.Expected();
                for (size_t i = 0; i < pc.size(); ++i)
                    if (!rule.Known(i))
                        expected[i] = pc[i];
                ASSERT_EQ(pc, expected) << entry.name << " index " << index;
                // A union whose unknown selectors still swap a fixed layout reads nothing for
                // them, so its untouched bytes are not the swapped ones.
                if (SwapsWithoutAMember(entry, index))
                    continue;
                // The swap works in place, so it runs on a copy. Its selector is given through
                // SensorIndex, as in the read with swap 1, while the PC read takes the plain
                // index.
                Record inSensorOrder = pc;
                conv->SwapBytes(inSensorOrder.data(), 1, SensorIndex(index));
                // Both sides go through the same hooks, so bytes that an entry's hooks level out
                // cannot cause a difference here.
                ASSERT_EQ(normalised(be, index), normalised(inSensorOrder, index)) << entry.name << " index " << index;
            }
        }
    }
}

// ---- The checker finds what is wrong ----------------------------------------------------

inline constexpr Field kOutsideFields[] = {row::I32(0, "A"), row::I32(6, "B")};
// A covers bytes 0 to 3, so B at 2 and 3 lies wholly inside it.
inline constexpr Field kOverlapFields[] = {row::I32(0, "A"), row::I16(2, "B")};
// The same offsets as above, but B declares the sharing, which makes the table sound. The pair
// shows that the flag alone decides.
inline constexpr Field kSharedFields[] = {row::I32(0, "A"), row::I16(2, "B").SharesBytes()};
// The offsets do not touch; only the key A repeats.
inline constexpr Field kTwiceFields[] = {row::I16(0, "A"), row::I16(2, "A")};
// The three 16-bit elements of A fill bytes 0 to 5, so B at 5 hits the last byte. An overlap check
// that looked at the first element alone would miss it.
inline constexpr Field kArrayOverlapFields[] = {row::I16(0, "A").Array(3), row::U8(5, "B")};
// With a stride of 2, A takes bytes 0 and 2 and B takes 1 and 3. The spans cross but no byte is
// used twice, so the table is sound.
inline constexpr Field kInterleavedFields[] = {row::U8(0, "A").Array(2).Stride(2), row::U8(1, "B").Array(2).Stride(2)};
// Covers both ways a key can be missing, an empty string and a null pointer.
inline constexpr Field kNoKeyFields[] = {row::I16(0, ""), row::I16(2, nullptr)};
// A valid row is built first and then its form is overwritten with TrueFalse, which a 16-bit
// number row does not accept.
inline constexpr Field kBadFormFields[] = {[] {
    Field f = row::I16(0, "A");
    f.form = TextForm::TrueFalse;
    return f;
}()};
// The selector row Shape exists but comes after the union. Rows are handled in order, so the
// union's selector has to stand before it.
inline constexpr Field kSelectorAfterFields[] = {row::Union(0, "U", kFigureUnion, 8), row::I32(8, "Shape")};
// Here no row holds the selector at all; the expected message is the same as for a selector that
// comes too late.
inline constexpr Field kNoSelectorFields[] = {row::Union(0, "U", kFigureUnion, 8), row::Bytes(8, 4)};
inline constexpr Field kElementFields[] = {row::I32(0, "Element").ElementOf(4, 0), row::I32(4, "Module")};
inline constexpr int64_t kTwoPresets[] = {1, 2};
// Three elements but two presets.
inline constexpr Field kPresetCountFields[] = {row::I16(0, "A").Array(3).PresetEach(kTwoPresets)};
// One mismatch in each direction: a text preset on a number, and a number preset on a text.
inline constexpr Field kPresetTypeFields[] = {row::I16(0, "A").PresetText("x"), row::Text(2, "B", 4).Preset(1)};
// A 32-bit preset at 6 would write bytes 6 to 9, past the 8 bytes of the point record it is used
// in.
inline constexpr PresetAt kFarPresets[] = {preset::I32(6, 1)};
inline constexpr Field kPresetInsideFields[] = {row::Rec(0, "P", kPointTable).PresetInside(kFarPresets)};
// Four old-key faults in one table: A asks for a key without index but is no array, B is renamed
// without giving a name, C uses the owner's key, and D has the window 9 to 9, which holds no
// version. D is an array, so NoIndex itself is fine there.
inline constexpr Field kOldKeyFields[] = {row::I16(0, "A").OldKeyOutside(1, 2, OldKey::NoIndex),
                                          row::I16(2, "B").OldKeyOutside(1, 2, OldKey::Renamed),
                                          row::I16(4, "C").OldKeyOutside(1, 2, OldKey::OwnerKey),
                                          row::I16(6, "D").Array(2).OldKeyOutside(9, 9, OldKey::NoIndex)};
inline constexpr Field kRangeFields2[] = {row::Float(0, "A").OutOfRangeStores(1, 2, 1),
                                          row::I16(4, "B").OutOfRangeStores(5, 2, 1)};
// The row starts with a valid enumeration and then loses it.
inline constexpr Field kMissingDefFields[] = {[] {
    Field f = row::Enum(0, "A", kColourEnum);
    f.enumDef = nullptr;
    return f;
}()};
// The nested point record fills bytes 0 to 7, so A at 8 starts just past the end of the 8-byte
// table it is used in.
inline constexpr Field kNestedBadFields[] = {row::Rec(0, "Inner", kPointTable), row::I16(8, "A")};
// X covers bytes 0 to 3 and Y starts at 2. The outer table has no fault of its own, so the message
// can only come from a check that goes down into nested tables and names the inner one.
inline constexpr Field kInnerBadFields[] = {row::I32(0, "X"), row::I32(2, "Y")};
inline constexpr RecordTable kInnerBadTable{"InnerBad", 8, kInnerBadFields};
inline constexpr Field kOuterFields[] = {row::Rec(0, "Inner", kInnerBadTable)};
// Two faults at once: selector 1 has two members, and C needs bytes 2 to 5 of a union of 4 bytes.
inline constexpr UnionMember kBadMembers[] = {{1, row::I32(0, "A")}, {1, row::I32(0, "B")}, {2, row::I32(2, "C")}};
inline constexpr UnionTable kBadUnion{"BadUnion", 4, kBadMembers};
// A 16-bit value at 7 needs bytes 7 and 8, one more than the 8-byte record has.
inline constexpr PresetAt kFarTablePresets[] = {preset::I16(7, 1)};
// A record that holds itself: every size check passes, yet it would never end.
extern const RecordTable kLoopTable;
// SharesBytes keeps the overlap with A from being reported, which leaves the self-reference as the
// fault to find. The table is declared above because this row needs its address before its
// definition.
inline constexpr Field kLoopFields[] = {row::I32(0, "A"), row::Rec(0, "Self", kLoopTable).SharesBytes()};
constexpr RecordTable kLoopTable{"Loop", 4, kLoopFields};

std::vector<int32_t> NoCodes()
{
    return {};
}

std::vector<int32_t> SomeCodes()
{
    return {1, 5};
}

TEST(ConvRegistrationCheck, FindsEachKindOfFault)
{
    const ConvRegistration point = TableConvEntry<CTestPointConv>("CTestPointConv");
    const ConvRegistration sample = TableConvEntry<CTestSampleConv>("CTestSampleConv");
    const ConvRegistration colour = EnumConvEntry<CEnumConv<kColourEnum>>("CTestColourEnum");
    const ConvRegistration codes = CodeConvEntry<CTestPointConv>("CTestCodeConv", &SomeCodes);
    // Takes the entry by value, so each case changes its own copy and the four sound entries above
    // stay intact for the others.
    const auto with = [](ConvRegistration entry, auto change) {
        change(entry);
        return entry;
    };
    // The second member is the list in which child converters are looked up. It may be empty for
    // entries without children, while the sample needs the point in it. The expected text is only
    // a part of the message.
    const struct {
        ConvRegistration entry;
        std::vector<ConvRegistration> registered;
        const char* problem; // nullptr: sound
    } cases[] = {
        {point, {point}, nullptr},
        {sample, {point, sample}, nullptr},
        {codes, {}, nullptr},
        {with(point, [](ConvRegistration& e) { e.table = nullptr; }), {},
         "CTestPointConv: registered without a layout"},
        {with(point, [](ConvRegistration& e) { e.enumDef = &kColourEnum; }), {}, "more than one layout"},
        {with(point, [](ConvRegistration& e) { e.size = 12; }), {}, "registered with 12 bytes, its table has 8"},
        {with(point, [](ConvRegistration& e) { e.name = ""; }), {}, "?: registered without a name"},
        {with(point, [](ConvRegistration& e) { e.make = nullptr; }), {}, "without a factory"},
        {with(colour, [](ConvRegistration& e) { e.size = 1; }), {},
         "registered with 1 bytes, its enumeration is 32-bit"},
        {with(codes, [](ConvRegistration& e) { e.codes = &NoCodes; }), {}, "code list without codes"},
        {with(codes, [](ConvRegistration& e) { e.size = 2; }), {}, "its codes are 32-bit"},
        // The sample's child converter (the point) must be registered too.
        {sample, {sample}, "CTestSampleConv: row at 100 (Extra): its converter is not registered"},
        {with(point, [](ConvRegistration& e) {
             // Swaps the record table for a union table, so the entry still has exactly one layout
             // and the size of 4 against 8 is what gets reported.
             e.table = nullptr;
             e.unionTable = &kFigureUnion;
             e.size = 4;
         }),
         {},
         "registered with 4 bytes, its union has 8"},
    };
    for (const auto& c : cases) {
        const std::string problems = Joined(CheckConvRegistration(c.entry, c.registered));
        // The expected text may stand among other problems, since one fault can bring several
        // messages. A sound entry must give none at all.
        if (c.problem)
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.entry.name << ":\n" << problems;
        else
            EXPECT_EQ(problems, "") << c.entry.name;
    }
}

TEST(RecordTableCheck, FindsEachKindOfFault)
{
    // A table with several faults comes up once for each message looked for, as OldKey does four
    // times. Sound tables stand next to the faulty ones so that a checker that complains too much
    // fails as well.
    const struct {
        RecordTable table;
        const char* problem; // nullptr: sound
    } cases[] = {
        {{"Outside", 8, kOutsideFields}, "outside the record"},
        {{"Overlap", 8, kOverlapFields}, "overlaps the row at 0 (A)"},
        {{"Shared", 8, kSharedFields}, nullptr},
        {{"Twice", 8, kTwiceFields}, "key used twice"},
        {{"ArrayOverlap", 8, kArrayOverlapFields}, "overlaps"},
        {{"Interleaved", 4, kInterleavedFields}, nullptr},
        {{"NoKey", 4, kNoKeyFields}, "has no key"},
        {{"BadForm", 2, kBadFormFields}, "text form not valid"},
        {{"SelectorAfter", 12, kSelectorAfterFields}, "no row before the union holds its selector"},
        {{"NoSelector", 12, kNoSelectorFields}, "no row before the union holds its selector"},
        {{"ElementFirst", 8, kElementFields}, "holds its module number"},
        {{"PresetCount", 6, kPresetCountFields}, "preset count differs"},
        {{"PresetType", 6, kPresetTypeFields}, "text preset on a field that is no text"},
        {{"PresetType", 6, kPresetTypeFields}, "number preset on a field that holds no number"},
        {{"PresetInside", 8, kPresetInsideFields}, "preset at 6 lies outside its record of 8 bytes"},
        {{"OldKey", 10, kOldKeyFields}, "old key without index on a field that is no array"},
        {{"OldKey", 10, kOldKeyFields}, "renamed old key without a name"},
        {{"OldKey", 10, kOldKeyFields}, "owner's key as old key"},
        {{"OldKey", 10, kOldKeyFields}, "version window is empty"},
        {{"Range", 6, kRangeFields2}, "range on a field that is no integer"},
        {{"MissingDef", 4, kMissingDefFields}, "misses its definition"},
        {{"NestedTooBig", 8, kNestedBadFields}, "outside the record"},
        {{"Outer", 8, kOuterFields}, "InnerBad, row at 2 (Y): overlaps"},
        {{"Empty", 0, {}}, "record of 0 bytes"},
        {{"TablePreset", 8, kSharedFields, nullptr, ReadStart::Presets, kFarTablePresets}, "preset at 7 lies outside"},
        {{"Loop", 4, kLoopFields}, "Loop, row at 0 (Self): holds a record that holds it"},
        {{"Sample", kSampleTable.size, kSampleFields}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string problems = Joined(CheckRecordTable(c.table));
        if (c.problem)
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.table.name << ":\n" << problems;
        else
            EXPECT_EQ(problems, "") << c.table.name;
    }
    // A union table has its own check, so it cannot be a case above. One call must report both of
    // its faults and not stop at the first.
    const std::string problems = Joined(CheckUnionTable(kBadUnion));
    EXPECT_NE(problems.find("selector 1 used twice"), std::string::npos) << problems;
    EXPECT_NE(problems.find("row at 2 (C): lies outside"), std::string::npos) << problems;
}

} // namespace
