// The output records and the records that point at other modules: total judgement, data
// and image output, jump condition, judgement input, adjustment source and object detail.
#include "dll/tools/output_references.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/format.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

// Entry i of the data output's 256 selections: every third one empty.
int32_t SelectedModule(int i)
{
    // Module numbers stay within 0 to 127 because the remainder wraps round: entry 130 selects
    // module 2. Entry 255 is divisible by 3 and so is empty, stored as -1.
    return i % 3 == 0 ? -1 : i % 128;
}

// Elements run from -100 at entry 0 to 1685 at entry 255 and differ from entry to entry, so a
// value taken from a neighbour's place shows up as a wrong number. Entries 0 to 14 are negative,
// which checks the sign as well.
int32_t SelectedElement(int i)
{
    return i * 7 - 100;
}

// A module set is 16 bytes, four words of 32 bits, where bit b of word w stands for module 32 x w
// + b. Module 33 is therefore bit 1 of word 1, the value 2. The words must stay in step with
// ModuleSetText, which spells out the same four.
void PlaceModuleSet(Placer& p, uint32_t at)
{
    p.I32(at, 3);                                          // modules 0 and 1
    p.I32(at + 4, 2);                                      // module 33
    p.I32(at + 8, static_cast<int32_t>(0x80000001u));      // modules 64 and 95
    p.I32(at + 12, static_cast<int32_t>(0x80000000u));     // module 127
}

std::string ModuleSetText(const std::string& k)
{
    // The words are written as signed decimals, so a set top bit gives a negative number:
    // 0x80000001 is -2147483648 + 1 = -2147483647.
    return Format("%s.SelectModule_0=3\n%s.SelectModule_1=2\n%s.SelectModule_2=-2147483647\n"
                  "%s.SelectModule_3=-2147483648\n",
                  k.c_str(), k.c_str(), k.c_str(), k.c_str());
}

// The 2084 bytes hold three words from 0, six single bytes from 12, two unnamed bytes at 18, the
// module set at 20 and, from 36, 256 pairs of module and element: 36 + 256 x 8 = 2084.
void PlaceOutputData(Placer& p)
{
    p.I32(0, 2);
    p.I32(4, 3);
    p.I32(8, 1);
    // ObjectType, the four Times fields and TotalJudgement, in the order of their lines. The 200
    // in TimesError shows that the byte is written unsigned.
    p.Raw(12, {1, 0, 1, 0, 200, 1});
    PlaceModuleSet(p, 20);
    for (int i = 0; i < 256; ++i) {
        p.I32(36 + 8 * static_cast<uint32_t>(i), SelectedModule(i));
        p.I32(40 + 8 * static_cast<uint32_t>(i), SelectedElement(i));
    }
}

// The lines follow the order of the fields in the record: 9 up to TotalJudgement, 4 for the module
// set and 2 for each of the 256 selections, 525 together.
std::string OutputDataText()
{
    std::string text = "O.Data.Timing=OK\nO.Data.Destination=EtherNet\nO.Data.Form=Variable\nO.Data.ObjectType=1\n"
                       "O.Data.TimesMeasurement=0\nO.Data.TimesOK=1\nO.Data.TimesNG=0\nO.Data.TimesError=200\n"
                       "O.Data.TotalJudgement=1\n" +
                       ModuleSetText("O.Data");
    for (int i = 0; i < 256; ++i)
        text += Format("O.Data.SelectMeasurement_%d.ModuleNo=%d\nO.Data.SelectMeasurement_%d.ElementNo=%d\n", i,
                       SelectedModule(i), i, SelectedElement(i));
    return text;
}

TEST(OutputReferenceRecords, Golden)
{
    // This library's data version: no element number is renumbered.
    const ScopedTextVersion version("5000717");
    const Golden cases[] = {
        {"total judgement", &MakeConv<COutputTotalConv>, 16, "O.Total", [](Placer& p) { PlaceModuleSet(p, 0); },
         ModuleSetText("O.Total")},
        {"data output", &MakeConv<COutputDataConv>, 2084, "O.Data", &PlaceOutputData, OutputDataText()},
        {"measured-value selection", &MakeConv<CSelectMeasurementConv>, 8, "S",
         [](Placer& p) {
             p.I32(0, 127);
             // A number that does not fit in 16 bits, so the element must be handled as a signed
             // 32-bit value.
             p.I32(4, -70000);
         },
         "S.ModuleNo=127\nS.ElementNo=-70000\n"},
        {"image output", &MakeConv<COutputImageConv>, 8, "O.Image",
         [](Placer& p) {
             p.I32(0, 3);
             p.I32(4, 5);
         },
         "O.Image.Timing=NG\nO.Image.Destination=Parallel\n"},
        {"jump condition", &MakeConv<CJumpObjectConv>, 8, "J.MojuleJumpCondition_6",
         [](Placer& p) {
             // Four different bytes make a wrong byte order visible: 0x01020304 is 16909060, while
             // the reversed word would be 67305985.
             p.I32(0, 0x01020304);
             p.I32(4, 1);
         },
         "J.MojuleJumpCondition_6.JumpObjectModule=16909060\nJ.MojuleJumpCondition_6.JumpObjectJudgement=JumpJudgNG\n"},
        {"judgement input", &MakeConv<CJudgeModuleConv>, 12, "P.JudgeModule_15",
         [](Placer& p) {
             p.I32(0, 5);
             p.I32(4, -3);
             p.I32(8, 2);
         },
         "P.JudgeModule_15.Module=5\nP.JudgeModule_15.Element=-3\nP.JudgeModule_15.ConditionKind=Setup\n"},
        {"adjustment source", &MakeConv<CPositionAdjustConv>, 8, "A.PositionAdjust_2",
         [](Placer& p) {
             p.I32(0, 64);
             p.I32(4, 0x7FFFFFFF);
         },
         "A.PositionAdjust_2.PositionAdjustModule=64\nA.PositionAdjust_2.PositionAdjustElement=2147483647\n"},
        {"object detail", &MakeConv<CModuleObjectDetailesConv>, 4, "B.ModuleObjectDetailes",
         [](Placer& p) { p.I32(0, 1); }, "B.ModuleObjectDetailes.Coordinate=AdjustedCoordinate\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

size_t Lines(const std::string& text)
{
    // Line ends are counted, so a last line without its '\n' would be missing from the result.
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// All 256 selections are written, used or not: 525 lines.
TEST(OutputReferenceRecords, DataOutputWritesEverySelection)
{
    COutputDataConv conv;
    Record empty(2084, 0);
    // Only the module words are set to -1; the elements stay 0, which is why entry 255 is expected
    // as -1 and 0 below.
    for (int i = 0; i < 256; ++i)
        Placer(empty, false).I32(36 + 8 * static_cast<uint32_t>(i), -1);
    const std::string text = TextOf(conv, empty, 0, "O.Data");
    EXPECT_EQ(Lines(text), 525u);
    EXPECT_NE(text.find("O.Data.SelectMeasurement_255.ModuleNo=-1\nO.Data.SelectMeasurement_255.ElementNo=0\n"),
              std::string::npos);
    // With 0xFF throughout, each word is -1 in either byte order. The same count shows that a line
    // is written for the enumeration words even then.
    EXPECT_EQ(Lines(TextOf(conv, Record(2084, 0xFF), 1, "O.Data")), 525u);
}

// The flag bytes store the low 8 bits of the number read; the two bytes behind them pass
// reading and SwapBytes as they are, and SwapBytes twice gives the record back.
TEST(OutputReferenceRecords, DataOutputFlagBytes)
{
    COutputDataConv conv;
    Record r(2084);
    // Because 13 is odd, any 256 bytes in a row differ from each other, so a moved or reversed
    // byte cannot pass for the right one.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i * 13 + 5);
    for (uint8_t swap : {0, 1}) {
        const Record read =
            Read(conv, "O.TimesOK=256\nO.TimesNG=-1\nO.TotalJudgement=257\nO.ObjectType=0\n", r, swap, "O");
        // Bytes 12 to 19 in turn: ObjectType is 0; TimesMeasurement has no line and keeps r[13];
        // 256 leaves 0 in TimesOK; -1 leaves 255 in TimesNG; TimesError keeps r[16]; 257 leaves 1
        // in TotalJudgement; the last two are the unnamed bytes.
        EXPECT_EQ(Record(read.begin() + 12, read.begin() + 20), (Record{0, r[13], 0, 255, r[16], 1, r[18], r[19]}));
        Record s = r;
        conv.SwapBytes(s.data(), swap, -1);
        EXPECT_EQ(Record(s.begin() + 12, s.begin() + 20), Record(r.begin() + 12, r.begin() + 20));
        EXPECT_EQ(Record(s.begin(), s.begin() + 4), (Record{r[3], r[2], r[1], r[0]}));
        // The last word is the element of selection 255, so the swap has to run to the very end of
        // the array.
        EXPECT_EQ(Record(s.end() - 4, s.end()), (Record{r[2083], r[2082], r[2081], r[2080]}));
        // The way back uses the opposite flag, so both directions are tried for each value of
        // swap.
        conv.SwapBytes(s.data(), 1 - swap, -1);
        EXPECT_EQ(s, r);
    }
}

// ---- Element references ---------------------------------------------------------------

// Module 5 is a frame search (type 24), whose renumbering records each call. Texts are of
// data version 4000000 unless a test says otherwise.
class OutputReferenceTest : public testing::Test {
protected:
    // The record read from text with swap and index, from start.
    Record ReadRef(CRecordConv& conv, const std::string& text, uint8_t swap, int index, Record start)
    {
        // The table has to be in place while the text is read, since the renumbering looks up the
        // type of the referenced module there. It is built in the byte order that swap asks for
        // and lives until the read has returned.
        const ScopedCurrentModuleTable table(rule_.Table(swap));
        return Read(conv, text, std::move(start), swap, "R", index);
    }

    element_test::RecordingRule rule_{24, {5}};
    // A reference to the rule's own list, so it follows new calls and Clear(). It must be declared
    // after rule_, because members are initialized in the order of declaration.
    const std::vector<element_test::Call>& calls = rule_.Calls();
    ScopedTextVersion version_{"4000000"};
};

TEST_F(OutputReferenceTest, EachRecordPassesItsKind)
{
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        const char* text;
        // For an adjustment source the index decides the kind: 0, 1 and 2 give kinds 2, 3 and 4,
        // while -1 and 3 lie outside the three places and give none.
        int index;
        int kind; // -1: no renumbering
        // 4 where the second word is an element number; 0 for the jump condition, whose second
        // word is a judgement.
        uint32_t elementAt;
    } cases[] = {
        {"selection", &MakeConv<CSelectMeasurementConv>, 8, "R.ModuleNo=5\nR.ElementNo=3\n", -1, 0, 4},
        {"judgement input", &MakeConv<CJudgeModuleConv>, 12, "R.Module=5\nR.Element=3\nR.ConditionKind=Setup\n", -1,
         1, 4},
        {"X source", &MakeConv<CPositionAdjustConv>, 8,
         "R.PositionAdjustModule=5\nR.PositionAdjustElement=3\n", 0, 2, 4},
        {"Y source", &MakeConv<CPositionAdjustConv>, 8,
         "R.PositionAdjustModule=5\nR.PositionAdjustElement=3\n", 1, 3, 4},
        {"angle source", &MakeConv<CPositionAdjustConv>, 8,
         "R.PositionAdjustModule=5\nR.PositionAdjustElement=3\n", 2, 4, 4},
        {"source at no place", &MakeConv<CPositionAdjustConv>, 8,
         "R.PositionAdjustModule=5\nR.PositionAdjustElement=3\n", -1, -1, 4},
        {"source beyond the array", &MakeConv<CPositionAdjustConv>, 8,
         "R.PositionAdjustModule=5\nR.PositionAdjustElement=3\n", 3, -1, 4},
        {"jump condition", &MakeConv<CJumpObjectConv>, 8, "R.JumpObjectModule=5\nR.JumpObjectJudgement=JumpJudgNG\n",
         -1, -1, 0},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        for (uint8_t swap : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " swap " + std::to_string(swap));
            // The list grows with each read, so it is emptied first; otherwise the count of one
            // call below would include earlier cases.
            rule_.Clear();
            const Record r = ReadRef(*conv, c.text, swap, c.index, Record(c.size, 0));
            Record expected(c.size, 0);
            Placer e(expected, swap == 1);
            if (c.elementAt == 4) {
                e.I32(0, 5);
                // Without a kind the 3 from the text is stored as it is; with one, the rule's
                // number for that kind is expected, such as Renumbered(3, 1) for the judgement
                // input.
                e.I32(4, c.kind < 0 ? 3 : element_test::Renumbered(3, c.kind));
            } else {
                e.I32(0, 5);
                e.I32(4, 1);
            }
            // Only the judgement input has 12 bytes; its third word is ConditionKind, where Setup
            // is 2.
            if (c.size == 12)
                e.I32(8, 2);
            EXPECT_EQ(r, expected);
            if (c.kind < 0) {
                EXPECT_TRUE(calls.empty());
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, c.kind);
            EXPECT_EQ(calls[0].module, 5); // as read, before any swap
            EXPECT_EQ(calls[0].element, 3);
            EXPECT_EQ(calls[0].swap, swap);
            EXPECT_EQ(calls[0].version, 4000000);
        }
    }
}

// Without the element key nothing is converted, whatever the version; the module comes from
// the record when the text lacks it.
TEST_F(OutputReferenceTest, ElementKeyDecides)
{
    CSelectMeasurementConv conv;
    for (uint8_t swap : {0, 1}) {
        Record start(8, 0);
        Placer(start, false).I32(0, 5);
        Placer(start, false).I32(4, 9);
        Record kept(8, 0);
        // The module comes from the text and the element 9 from the record. Both are still turned
        // into the sensor's order with swap 1, although nothing is renumbered.
        Placer(kept, swap == 1).I32(0, 7);
        Placer(kept, swap == 1).I32(4, 9);
        EXPECT_EQ(ReadRef(conv, "R.ModuleNo=7\n", swap, -1, start), kept);
        EXPECT_TRUE(calls.empty());
        Record renumbered(8, 0);
        Placer(renumbered, swap == 1).I32(0, 5);
        Placer(renumbered, swap == 1).I32(4, element_test::Renumbered(11, 0));
        EXPECT_EQ(ReadRef(conv, "R.ElementNo=11\n", swap, -1, start), renumbered);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].module, 5);
        // The second round, and the check after the loop, expect an empty list.
        rule_.Clear();
    }
    // This library's version renumbers nothing.
    const ScopedTextVersion version("5000717");
    Record asWritten(8, 0);
    Placer(asWritten, false).I32(0, 5);
    Placer(asWritten, false).I32(4, 11);
    EXPECT_EQ(ReadRef(conv, "R.ModuleNo=5\nR.ElementNo=11\n", 0, -1, Record(8, 0)), asWritten);
    EXPECT_TRUE(calls.empty());
}

// The data output's selections are renumbered as measured values, each by its own module.
TEST_F(OutputReferenceTest, DataOutputSelectionsAreMeasuredValues)
{
    COutputDataConv conv;
    Record start(2084, 0);
    const Record r = ReadRef(conv,
                             "R.SelectMeasurement_0.ModuleNo=5\nR.SelectMeasurement_0.ElementNo=2\n"
                             "R.SelectMeasurement_255.ModuleNo=4\nR.SelectMeasurement_255.ElementNo=2\n",
                             0, -1, start);
    // Selection 0 alone causes a call: selection 255 names module 4, which the rule does not
    // cover, and the selections between them have no element key.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, 0);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 40), element_test::Renumbered(2, 0));
    // Offset 36 + 8 x 255 + 4 = 2080 is the element of the last selection, stored as the 2 that
    // was read.
    EXPECT_EQ(LoadField<int32_t>(r.data() + 36 + 8 * 255 + 4), 2); // module 4 has no renumbering
}

} // namespace
