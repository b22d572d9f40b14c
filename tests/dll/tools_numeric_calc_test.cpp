// The records of the numeric calculation tool: formula term, operand union, module element
// reference, judgement, permutation and substitution.
#include "dll/tools/numeric_calc.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>

#include "platform/format.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

void PlaceDouble(Placer& p, uint32_t at, double value)
{
    p.Int(at, std::bit_cast<int64_t>(value), 8);
}

// A module element reference at at: module 5, element -3 (or element), output kind.
void PlaceReference(Placer& p, uint32_t at, int32_t kind, int32_t element = -3)
{
    p.I32(at, 5);
    p.I32(at + 4, element);
    p.I32(at + 8, kind);
}

std::string ReferenceText(const std::string& k, const char* kind, int32_t element = -3)
{
    return Format("%s.ModuleElementInfoModule=5\n%s.ModuleElementInfoElement=%d\n%s.ModuleElementInfoOutputKind=%s\n",
                  k.c_str(), k.c_str(), element, k.c_str(), kind);
}

TEST(NumericCalcRecords, Golden)
{
    // Inside the window where the camera is an integer, and this library's version: no
    // element number is renumbered.
    const ScopedTextVersion version("5000717");
    std::vector<Golden> cases = {
        {"reference", &MakeConv<CModuleElementInfoConv>, 12, "M", [](Placer& p) { PlaceReference(p, 0, 2); },
         ReferenceText("M", "SetupValue")},
        {"judgement", &MakeConv<CNumericJudgementConv>, 16, "N.NumericJudgement",
         [](Placer& p) {
             PlaceDouble(p, 0, -2.5);
             PlaceDouble(p, 8, 1000.125);
         },
         "N.NumericJudgement.Lower=-2500.000000\nN.NumericJudgement.Upper=1000125.000000\n"},
        {"permutation", &MakeConv<CNumericPermuteConv>, 16, "N.NumericPermute_1",
         [](Placer& p) {
             p.U8(0, 1);
             PlaceDouble(p, 8, 0.001);
         },
         "N.NumericPermute_1.Permute=TRUE\nN.NumericPermute_1.Value=1.000000\n"},
        {"substitution", &MakeConv<CNumericSubstituteConv>, 3, "N.NumericSubstitute",
         [](Placer& p) { p.Raw(0, {1, 2, 200}); },
         "N.NumericSubstitute.Enable=TRUE\nN.NumericSubstitute.Kind=2\nN.NumericSubstitute.VariableNumber=200\n"},
        {"constant term", &MakeConv<CNumericFormulaConv>, 24, "N.NumericFormula_0",
         [](Placer& p) {
             p.I32(0, 2);
             PlaceDouble(p, 8, 1.5);
         },
         "N.NumericFormula_0.NumericFormulaType=NumTypeConstant\n"
         "N.NumericFormula_0.NumericFormulaInfo.NumericInfoConstant=1500.000000\n"},
        {"plus term", &MakeConv<CNumericFormulaConv>, 24, "N.NumericFormula_31",
         [](Placer& p) {
             p.I32(0, 100);
             PlaceReference(p, 8, 1, 0x01020304);
         },
         "N.NumericFormula_31.NumericFormulaType=NumTypePlus\n" +
             ReferenceText("N.NumericFormula_31.NumericFormulaInfo.NumericInfoElementInfo", "MeasurmentValue",
                           0x01020304)},
        {"scale term", &MakeConv<CNumericFormulaConv>, 24, "T",
         [](Placer& p) {
             p.I32(0, 213);
             p.I32(8, 3);
         },
         "T.NumericFormulaType=NumTypeScaleY\nT.NumericFormulaInfo.NumericInfoCamera=3\n"},
    };
    // Every member of the union, by each selector value that chooses it.
    for (int32_t selector : {0, 2}) {
        cases.push_back({"constant", &MakeConv<CNumericInfoConv>, 16, "I",
                         [](Placer& p) { PlaceDouble(p, 0, -0.25); }, "I.NumericInfoConstant=-250.000000\n",
                         selector});
    }
    for (int32_t selector : {1, 100, 105, 109, 200, 211, 216, 232}) {
        cases.push_back({"element", &MakeConv<CNumericInfoConv>, 16, "I",
                         [](Placer& p) { PlaceReference(p, 0, 0); },
                         ReferenceText("I.NumericInfoElementInfo", "JudgementValue"), selector});
    }
    for (int32_t selector : {3, 4}) {
        cases.push_back({"variable", &MakeConv<CNumericInfoConv>, 16, "I", [](Placer& p) { p.I32(0, -70000); },
                         "I.NumericInfoVariable=-70000\n", selector});
    }
    for (int32_t selector : {212, 213, 214, 215}) {
        cases.push_back({"camera", &MakeConv<CNumericInfoConv>, 16, "I", [](Placer& p) { p.I32(0, 0x0203); },
                         "I.NumericInfoCamera=515\n", selector});
    }
    for (const Golden& g : cases) {
        SCOPED_TRACE(Format("selector %d", g.selector));
        ExpectGolden(g);
    }
}

// A kind no member has: no line but the kind's, nothing read, and SwapBytes converts the
// first 12 bytes of the operand as a reference (three words); the last 4 stay.
TEST(NumericCalcRecords, UnknownKindSwapsAReference)
{
    CNumericFormulaConv term;
    CNumericInfoConv info;
    for (int32_t kind : {5, 50, 99, 110, 199, 233, -1}) {
        SCOPED_TRACE(kind);
        Record pc(24);
        for (size_t i = 0; i < pc.size(); ++i)
            pc[i] = static_cast<uint8_t>(0x30 + i);
        Placer(pc, false).I32(0, kind);
        EXPECT_EQ(TextOf(term, pc, 0, "T"), "T.NumericFormulaType=\n");
        const std::string all = "T.NumericFormulaInfo.NumericInfoConstant=1\nT.NumericFormulaInfo.NumericInfoVariable=1\n"
                                "T.NumericFormulaInfo.NumericInfoCamera=1\n"
                                "T.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoModule=1\n";
        // Read from a record in the PC's order (as FromText's buffer holds its presets): with
        // swap 1 the kept kind ends in the sensor's order, and the operand stays.
        for (uint8_t swap : {0, 1}) {
            Record expected = pc;
            Placer(expected, swap == 1).I32(0, kind);
            EXPECT_EQ(Read(term, all, pc, swap, "T"), expected);
        }

        Record sensor = pc;
        term.SwapBytes(sensor.data(), 1, -1);
        Record expected(24);
        Placer e(expected, true);
        e.I32(0, kind);
        for (uint32_t at : {4u, 8u, 12u, 16u, 20u})
            for (uint32_t n = 0; n < 4; ++n)
                expected[at + n] = pc[at + (at >= 8 && at < 20 ? 3 - n : n)];
        EXPECT_EQ(sensor, expected);
        term.SwapBytes(sensor.data(), 0, -1);
        EXPECT_EQ(sensor, pc);

        // The union alone, with its selector as the owner hands it over.
        Record block(pc.begin() + 8, pc.end());
        info.SwapBytes(block.data(), 1, SensorIndex(kind));
        EXPECT_EQ(block, Record(expected.begin() + 8, expected.end()));
        EXPECT_EQ(TextOf(info, block, 1, "I", SensorIndex(kind)), "");
    }
}

// A constant term's double is reversed as one 8-byte value, and back.
TEST(NumericCalcRecords, ConstantTermSwapsItsDoubleWhole)
{
    CNumericFormulaConv term;
    Record pc(24, 0);
    Placer(pc, false).I32(0, 2);
    for (uint32_t i = 8; i < 24; ++i)
        pc[i] = static_cast<uint8_t>(i);
    Record r = pc;
    term.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(Record(r.begin() + 8, r.end()), (Record{15, 14, 13, 12, 11, 10, 9, 8, 16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(Record(r.begin(), r.begin() + 4), (Record{0, 0, 0, 2}));
    term.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, pc);
}

// The camera of a scale term, read from a text under each data version, into a term whose
// camera word is 7, in either byte order; the term lies between guard bytes.
TEST(NumericCalcRecords, CameraOfOlderTextsFromTheConstant)
{
    const struct {
        const char* version;
        const char* text;
        int32_t camera;
    } cases[] = {
        {"5000717", "NumericInfoCamera=4\nNumericInfoConstant=2000.000000\n", 4},
        {"5000717", "NumericInfoConstant=2000.000000\n", 7},
        {"5000001", "NumericInfoCamera=-4\n", -4},
        {"4000000", "NumericInfoCamera=4\nNumericInfoConstant=2000.000000\n", 2},
        {"4000000", "NumericInfoConstant=2500.000000\n", 2},
        {"4000000", "NumericInfoConstant=-999.000000\n", 0},
        {"9000000", "NumericInfoConstant=2000.000000\n", 2},
        {"5000000", "NumericInfoConstant=3000.000000\n", 3},
        {"4000000", "NumericInfoCamera=4\n", 7},
        {"9000000", "", 7},
        // Beyond the 32-bit range saturated, NaN 0.
        {"4000000", "NumericInfoConstant=1e300\n", INT32_MAX},
        {"4000000", "NumericInfoConstant=-1e300\n", INT32_MIN},
        {"4000000", "NumericInfoConstant=inf\n", INT32_MAX},
        {"4000000", "NumericInfoConstant=-inf\n", INT32_MIN},
        {"4000000", "NumericInfoConstant=nan\n", 0},
        {"4000000", "NumericInfoConstant=2147483648000\n", INT32_MAX},
        {"4000000", "NumericInfoConstant=-2147483649000\n", INT32_MIN},
        {"4000000", "NumericInfoConstant=99999999999999999999999999999\n", INT32_MAX},
    };
    CNumericFormulaConv term;
    constexpr uint32_t kGuard = 8;
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        // Every line under the operand's key.
        std::string text;
        const std::string lines = c.text;
        for (size_t start = 0, end = 0; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
            text += "T.NumericFormulaInfo." + lines.substr(start, end + 1 - start);
        for (uint8_t swap : {0, 1}) {
            for (int32_t kind : {212, 215}) {
                Record buffer(kGuard + 24 + kGuard, 0xA5);
                Record start(24, 0); // in the PC's order, as FromText's buffer holds its presets
                Placer(start, false).I32(0, kind);
                Placer(start, false).I32(8, 7);
                std::copy(start.begin(), start.end(), buffer.begin() + kGuard);
                const ParamKeyMap map = record_test::MapOf(text);
                term.FromText(&map, buffer.data() + kGuard, swap, "T", -1);
                Record expected(kGuard + 24 + kGuard, 0xA5);
                Record term24(24, 0);
                Placer e(term24, swap == 1);
                e.I32(0, kind);
                e.I32(8, c.camera);
                std::copy(term24.begin(), term24.end(), expected.begin() + kGuard);
                EXPECT_EQ(buffer, expected) << c.version << " " << c.text << " swap " << int(swap);
            }
        }
    }
}

// A variable without its line is 0; the constant and the judgement keep theirs.
TEST(NumericCalcRecords, MissingLines)
{
    const ScopedTextVersion version("5000717");
    CNumericInfoConv info;
    CNumericSubstituteConv substitute;
    CNumericJudgementConv judgement;
    CNumericPermuteConv permute;
    for (uint8_t swap : {0, 1}) {
        SCOPED_TRACE(int(swap));
        Record held(16, 0);
        Placer(held, false).I32(0, 9);
        for (int32_t selector : {3, 4}) {
            EXPECT_EQ(Read(info, "", held, swap, "I", swap == 1 ? SensorIndex(selector) : selector), Record(16, 0));
        }
        Record kept(16, 0);
        Placer(kept, swap == 1).I32(0, 9);
        EXPECT_EQ(Read(info, "", held, swap, "I", swap == 1 ? SensorIndex(212) : 212), kept);

        Record doubles(16, 0);
        Placer d(doubles, false);
        PlaceDouble(d, 0, 2.5);
        PlaceDouble(d, 8, -1.0);
        Record swapped(16, 0);
        Placer s(swapped, swap == 1);
        PlaceDouble(s, 0, 2.5);
        PlaceDouble(s, 8, -1.0);
        EXPECT_EQ(Read(judgement, "", doubles, swap, "J"), swapped);
        // The constant member: its 8 bytes kept (reversed with swap 1), the rest as they are.
        Record constant = doubles;
        std::copy(swapped.begin(), swapped.begin() + 8, constant.begin());
        EXPECT_EQ(Read(info, "", doubles, swap, "I", swap == 1 ? SensorIndex(0) : 0), constant);

        // The substitution: Enable keeps, Kind and VariableNumber become 0.
        EXPECT_EQ(Read(substitute, "", Record{1, 7, 9}, swap, "S"), (Record{1, 0, 0}));
        EXPECT_EQ(Read(substitute, "S.VariableNumber=3\n", Record{0, 7, 9}, swap, "S"), (Record{0, 0, 3}));
        EXPECT_EQ(Read(substitute, "S.Enable=FALSE\nS.Kind=256\n", Record{1, 7, 9}, swap, "S"), (Record{0, 0, 0}));

        // The permutation's seven bytes behind the flag pass as they are.
        const Record p = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        const Record read = Read(permute, "P.Permute=FALSE\n", p, swap, "P");
        EXPECT_EQ(Record(read.begin(), read.begin() + 8), (Record{0, 2, 3, 4, 5, 6, 7, 8}));
    }
}

// The three bytes of the substitution are all it touches, inside a larger block.
TEST(NumericCalcRecords, SubstitutionIsThreeBytes)
{
    CNumericSubstituteConv conv;
    for (uint8_t swap : {0, 1}) {
        Record buffer = {0xEE, 1, 2, 3, 0xEE, 0xEE};
        const ParamKeyMap map = record_test::MapOf("S.Enable=TRUE\nS.Kind=300\nS.VariableNumber=-1\n");
        conv.FromText(&map, buffer.data() + 1, swap, "S", -1);
        EXPECT_EQ(buffer, (Record{0xEE, 1, 44, 255, 0xEE, 0xEE}));
        conv.SwapBytes(buffer.data() + 1, swap, -1);
        EXPECT_EQ(buffer, (Record{0xEE, 1, 44, 255, 0xEE, 0xEE}));
        EXPECT_EQ(record_test::TextOf(conv, buffer.data() + 1, swap, "S"),
                  "S.Enable=TRUE\nS.Kind=44\nS.VariableNumber=255\n");
    }
}

// ---- Element references ---------------------------------------------------------------

// Module 5 is a blob (type 6), whose renumbering records each call; texts of version 4000000.
class NumericReferenceTest : public testing::Test {
protected:
    Record ReadRef(CRecordConv& conv, const std::string& text, uint8_t swap, Record start, int index = -1)
    {
        const ScopedCurrentModuleTable table(rule_.Table(swap));
        return Read(conv, text, std::move(start), swap, "R", index);
    }

    element_test::RecordingRule rule_{6, {5}};
    ScopedTextVersion version_{"4000000"};
};

// The output kind as read, before any swap, chooses the kind: a judgement is kind 1, a
// measured value kind 0, a set-up value is kept as written.
TEST_F(NumericReferenceTest, OutputKindChoosesTheKind)
{
    CModuleElementInfoConv conv;
    const struct {
        const char* outputKind; // nullptr: no line, the record's kind counts
        int32_t held;
        int kind; // -1: no renumbering
    } cases[] = {
        {"JudgementValue", 2, 1}, {"MeasurmentValue", 2, 0}, {"SetupValue", 0, -1},
        {nullptr, 0, 1},         {nullptr, 1, 0},           {nullptr, 2, -1},
        {"Unknown", 1, 0},       {"", 0, 1},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            SCOPED_TRACE(std::string(c.outputKind ? c.outputKind : "no line") + " held " + std::to_string(c.held) +
                         " swap " + std::to_string(swap));
            rule_.Clear();
            std::string text = "R.ModuleElementInfoModule=5\nR.ModuleElementInfoElement=7\n";
            if (c.outputKind)
                text += std::string("R.ModuleElementInfoOutputKind=") + c.outputKind + "\n";
            Record start(12, 0);
            Placer(start, false).I32(8, c.held);
            const Record r = ReadRef(conv, text, swap, start);
            Record expected(12, 0);
            Placer e(expected, swap == 1);
            e.I32(0, 5);
            e.I32(4, c.kind < 0 ? 7 : element_test::Renumbered(7, c.kind));
            const std::string named = c.outputKind ? c.outputKind : "";
            e.I32(8, named == "JudgementValue" ? 0 : named == "MeasurmentValue" ? 1 : named == "SetupValue" ? 2 : c.held);
            EXPECT_EQ(r, expected);
            if (c.kind < 0) {
                EXPECT_TRUE(rule_.Calls().empty());
                continue;
            }
            ASSERT_EQ(rule_.Calls().size(), 1u);
            EXPECT_EQ(rule_.Calls()[0].kind, c.kind);
            EXPECT_EQ(rule_.Calls()[0].module, 5);
            EXPECT_EQ(rule_.Calls()[0].element, 7);
            EXPECT_EQ(rule_.Calls()[0].swap, swap);
            EXPECT_EQ(rule_.Calls()[0].version, 4000000);
        }
    }
}

// Without the element line nothing is renumbered; the module held is the one referred to.
TEST_F(NumericReferenceTest, ElementLineDecides)
{
    CModuleElementInfoConv conv;
    Record start(12, 0);
    Placer(start, false).I32(0, 5);
    Placer(start, false).I32(4, 8);
    for (uint8_t swap : {0, 1}) {
        rule_.Clear();
        Record kept(12, 0);
        Placer(kept, swap == 1).I32(0, 5);
        Placer(kept, swap == 1).I32(4, 8);
        EXPECT_EQ(ReadRef(conv, "R.ModuleElementInfoOutputKind=JudgementValue\n", swap, start), kept);
        EXPECT_TRUE(rule_.Calls().empty());
        Record renumbered(12, 0);
        Placer(renumbered, swap == 1).I32(0, 5);
        Placer(renumbered, swap == 1).I32(4, element_test::Renumbered(3, 1));
        EXPECT_EQ(ReadRef(conv, "R.ModuleElementInfoElement=3\n", swap, start), renumbered);
        ASSERT_EQ(rule_.Calls().size(), 1u);
        EXPECT_EQ(rule_.Calls()[0].module, 5);
    }
    const ScopedTextVersion version("5000717");
    rule_.Clear();
    Record asWritten(12, 0);
    Placer(asWritten, false).I32(0, 5);
    Placer(asWritten, false).I32(4, 3);
    EXPECT_EQ(ReadRef(conv, "R.ModuleElementInfoElement=3\n", 0, start), asWritten);
    EXPECT_TRUE(rule_.Calls().empty());
}

// The reference inside a term is renumbered the same way, for every kind that carries one.
TEST_F(NumericReferenceTest, TermsCarryTheReference)
{
    CNumericFormulaConv term;
    for (const char* type : {"NumTypeModule", "NumTypeMinus", "NumTypeATAN", "NumTypeMinN"}) {
        for (uint8_t swap : {0, 1}) {
            rule_.Clear();
            const std::string text = std::string("R.NumericFormulaType=") + type +
                                     "\nR.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoModule=5\n"
                                     "R.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoElement=2\n"
                                     "R.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoOutputKind="
                                     "MeasurmentValue\n";
            const Record r = ReadRef(term, text, swap, Record(24, 0));
            const uint32_t element = LoadField<uint32_t>(r.data() + 12);
            EXPECT_EQ(static_cast<int32_t>(swap == 1 ? SwapLong(element) : element), element_test::Renumbered(2, 0))
                << type;
            ASSERT_EQ(rule_.Calls().size(), 1u) << type;
            EXPECT_EQ(rule_.Calls()[0].swap, swap);
        }
    }
}

} // namespace
