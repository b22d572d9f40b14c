// The parameter blocks of the calculation modules.
#include "dll/modules/numeric_geometry_parameters.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/format.h"
#include "tests/dll/judge_range_test_support.h"
#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace modules_test;
using block_test::EmptyCase;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;
using record_test::ScopedTextVersion;

// ---- Numeric ------------------------------------------------------------------------------

constexpr uint32_t kNumericSize = 832;
// The 32 formula terms of 24 bytes fill 0 to 767 and the digit sits at 768. The two bounds follow
// as doubles, the lower at 776 and the upper at 784.
constexpr uint32_t kJudgementAt = 776;

// Passes the double's bit pattern on as an 8-byte integer, so that the placer lays its bytes in
// the chosen order just as it does for whole numbers.
void PlaceDouble(Placer& p, uint32_t at, double value)
{
    p.Int(at, std::bit_cast<int64_t>(value), 8);
}

// The judgement bounds as the reader's scale gives them, computed at run time: one divided by
// ten to the power three, times the widest 32-bit bounds.
double ScaledBound(int32_t bound)
{
    // The volatile read keeps the compiler from folding the division into a constant. The order of
    // operations matters too: 1/1000 has no exact binary form, so multiplying by it can differ in
    // the last bit from dividing by 1000, and the bounds are compared byte for byte.
    volatile double ten = 10.0;
    const double scale = 1.0 / (ten * ten * ten);
    return bound * scale;
}

TEST(NumericParameter, Registered)
{
    // Pairs the class name with the block size it has to be registered under.
    const record_test::ExpectedRegistration blocks[] = {{"CNumericParameterConv", kNumericSize}};
    record_test::ExpectRegistered(blocks);
}

// No formula term has a preset; the digit of a text without one is the enumeration's 3, and
// the substitution's kind and variable number 0 (its flag kept); the judgement bounds, the
// permutations and the bytes behind the used part as the table says.
TEST(NumericParameter, EmptyTextGivesThePresets)
{
    block_test::ExpectEmptyTextGives(&MakeConv<CNumericParameterConv>, "Set_Module.Parameter_0.NumericParameter",
                                     [](Placer& p, const EmptyCase&) {
                                         // A byte that is not placed here is expected to keep its
                                         // guard value. That covers the formula terms, the seven
                                         // bytes behind the digit and the substitution's flag at
                                         // 824.
                                         p.U8(768, 3);
                                         PlaceDouble(p, kJudgementAt, ScaledBound(-2147483647));
                                         PlaceDouble(p, kJudgementAt + 8, ScaledBound(2147483647));
                                         // Each permutation takes 16 bytes: a flag byte, seven
                                         // bytes that keep the guard, then a double. The values
                                         // therefore lie at 800 and 816.
                                         for (uint32_t at : {792u, 808u}) {
                                             p.U8(at, 0);
                                             PlaceDouble(p, at + 8, 0.0);
                                         }
                                         // The substitution's kind and variable number, right
                                         // behind its flag at 824.
                                         p.U8(825, 0);
                                         p.U8(826, 0);
                                     });
}

// The bounds are exactly the scaled widest bounds, and their text is those bounds again.
TEST(NumericParameter, JudgementBoundsReadBackFromTheirOwnText)
{
    CNumericParameterConv conv;
    for (uint8_t swap : {0, 1}) {
        const Record r = Read(conv, "", Record(kNumericSize, 0), swap, "N");
        // Cuts out both bounds, 16 bytes from 776, to compare them bit for bit with freshly
        // computed ones in the same byte order.
        Record bounds(r.begin() + kJudgementAt, r.begin() + kJudgementAt + 16);
        Record computed(16, 0);
        Placer c(computed, swap == 1);
        PlaceDouble(c, 0, ScaledBound(-2147483647));
        PlaceDouble(c, 8, ScaledBound(2147483647));
        EXPECT_EQ(bounds, computed);
        const std::string text = TextOf(conv, r, swap, "N");
        // The text carries a thousand times the stored value: about -2147483.647 in the record is
        // written as -2147483647.000000.
        EXPECT_NE(text.find("N.NumericJudgement.Lower=-2147483647.000000\nN.NumericJudgement.Upper=2147483647.000000\n"),
                  std::string::npos);
        // Compares the whole record, so the other fields must survive the way through the text as
        // well. Both readings start from zeroed records, which makes the bytes that no field
        // covers equal too.
        EXPECT_EQ(Read(conv, text, Record(kNumericSize, 0), swap, "N"), r);
    }
}

TEST(NumericParameter, Fields)
{
    const block_test::FieldGolden cases[] = {
        {"terms",
         [](Placer& p) {
             // Term 0 is a constant: its type is at 0 and its value, a double, at 8. The stored
             // 12.5 is written as 12500.000000, again scaled by 1000.
             p.I32(0, 2);
             PlaceDouble(p, 8, 12.5);
             // The type of term 1, which starts at 24; an operator such as Plus needs no further
             // value here.
             p.I32(24, 100);
             // The last term starts at 24 * 31 = 744. For a module term the bytes from 8 on hold
             // three 32-bit numbers, module, element and output kind, in the place where a
             // constant term keeps its double, so the type decides how they are read.
             p.I32(24 * 31, 1);
             p.I32(24 * 31 + 8, 7);
             p.I32(24 * 31 + 12, -1);
             p.I32(24 * 31 + 16, 1);
         },
         {"NumericFormula_0.NumericFormulaType=NumTypeConstant",
          "NumericFormula_0.NumericFormulaInfo.NumericInfoConstant=12500.000000",
          "NumericFormula_1.NumericFormulaType=NumTypePlus", "NumericFormula_30.NumericFormulaType=NumTypeNone",
          "NumericFormula_31.NumericFormulaType=NumTypeModule",
          "NumericFormula_31.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoModule=7",
          "NumericFormula_31.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoElement=-1",
          "NumericFormula_31.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoOutputKind=MeasurmentValue"}},
        {"digit, judgement, permutations, substitution",
         [](Placer& p) {
             p.U8(768, 7);
             // Stored -1.5 and 0.25 are written as -1500.000000 and 250.000000.
             PlaceDouble(p, kJudgementAt, -1.5);
             PlaceDouble(p, kJudgementAt + 8, 0.25);
             // The second permutation alone is switched on; the first one's lines must still read
             // FALSE and 0.000000.
             p.U8(808, 1);
             PlaceDouble(p, 816, -2.125);
             // Flag, kind and variable number of the substitution, three single bytes at 824, 825
             // and 826.
             p.Raw(824, {1, 2, 31});
         },
         {"NumericDigit=Digit7", "NumericJudgement.Lower=-1500.000000", "NumericJudgement.Upper=250.000000",
          "NumericPermute_0.Permute=FALSE", "NumericPermute_0.Value=0.000000", "NumericPermute_1.Permute=TRUE",
          "NumericPermute_1.Value=-2125.000000", "NumericSubstitute.Enable=TRUE", "NumericSubstitute.Kind=2",
          "NumericSubstitute.VariableNumber=31"}},
    };
    const ScopedTextVersion version("5000717");
    for (const auto& g : cases)
        block_test::ExpectFieldGolden(&MakeConv<CNumericParameterConv>, kNumericSize,
                                      "Set_Module.Parameter_6.NumericParameter", g);
}

// The bytes behind the digit, and the substitution with the five bytes behind it, hold no
// multi-byte value: SwapBytes leaves them with either flag.
TEST(NumericParameter, SwapBytesLeavesTheByteFields)
{
    CNumericParameterConv conv;
    for (int flag : {0, 1}) {
        Record r(kNumericSize, 0);
        // The fill gives eight different bytes, 1, 8, 15 up to 50, so a reversal of any group
        // among them would show. The second fill, from 824, differs from byte to byte in the same
        // way.
        for (uint32_t n = 768; n < 776; ++n)
            r[n] = static_cast<uint8_t>(n * 7 + 1);
        for (uint32_t n = 824; n < 832; ++n)
            r[n] = static_cast<uint8_t>(n * 13 + 5);
        const Record before = r;
        conv.SwapBytes(r.data(), flag, -1);
        // Just the two byte areas are compared; the terms and doubles elsewhere in the block may
        // be reversed.
        EXPECT_EQ(Record(r.begin() + 768, r.begin() + 776), Record(before.begin() + 768, before.begin() + 776));
        EXPECT_EQ(Record(r.begin() + 824, r.end()), Record(before.begin() + 824, before.end()));
    }
}

// ---- Geometry -----------------------------------------------------------------------------

constexpr uint32_t kGeometrySize = 160;
// The ranges start at 32 and take 8 bytes each, lower bound first. The distance is the third of
// them, so its lower bound lies at 32 + 2 * 8 = 48 and its upper bound at 52.
constexpr uint32_t kDistanceLowerAt = 32 + 16;

// The order is that of the stored ranges, and a name's position gives its offset: the angle, at
// index 3, lies at 32 + 24 = 56. Thirteen ranges end at 32 + 104 = 136, where the standard points
// begin.
const std::vector<std::string> kGeometryRanges = {
    "GeometryJudgeCoordinateX", "GeometryJudgeCoordinateY", "GeometryJudgeDistance",   "GeometryJudgeAngle",
    "GeometryJudgeStartX",      "GeometryJudgeStartY",      "GeometryJudgeEndX",       "GeometryJudgeEndY",
    "GeometryJudgeDeviateX_0",  "GeometryJudgeDeviateX_1",  "GeometryJudgeDeviateY_0", "GeometryJudgeDeviateY_1",
    "GeometryJudgeRelativeAngle"};

TEST(GeometryParameter, Registered)
{
    const record_test::ExpectedRegistration blocks[] = {{"CGeometryParameterConv", kGeometrySize}};
    record_test::ExpectRegistered(blocks);
}

TEST(GeometryParameter, Golden)
{
    ScopedTextVersion version("5000717");
    const std::string key = "Set_Module.Parameter_2.GeometryParameter";
    // The keys are matched as they are spelled, "Mojule" and the small j of "judgement" included;
    // changing a letter here makes the expected text differ from the converter's.
    const Golden g{
        "geometry", &MakeConv<CGeometryParameterConv>, kGeometrySize, "Set_Module.Parameter_2.GeometryParameter",
        [](Placer& p) {
            // Camera 3 counts from 0 and is written as Camera4, and kind 8 is written as
            // GeometryDistance.
            p.I32(0, 3);
            p.I32(4, 8);
            for (uint32_t c = 0; c < 3; ++c) {
                // Each condition is a module and an element number, 8 bytes in all. Condition 2
                // gets 12 at 24 and -3 at 28, so every line has a number of its own and swapped
                // fields would show.
                p.I32(8 + 8 * c, static_cast<int32_t>(c + 10));
                p.I32(12 + 8 * c, -static_cast<int32_t>(c) - 1);
            }
            PlaceRanges(p, 32, 13);
            p.I32(136, -10000000);
            // Four different bytes, so a wrong byte order cannot pass unseen; as a decimal number
            // it is 16909060.
            p.I32(140, 0x01020304);
            p.I32(144, -2);
            p.I32(148, 479999);
            p.I32(152, -179999);
            // The opposite of the preset, which is 1.
            p.I32(156, 0);
        },
        key + ".MojuleGeometryCamera=Camera4\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasKind=GeometryDistance\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasCondition_0.GeometryConditionModule=10\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasCondition_0.GeometryConditionElement=-1\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasCondition_1.GeometryConditionModule=11\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasCondition_1.GeometryConditionElement=-2\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasCondition_2.GeometryConditionModule=12\n" + key +
            ".MojuleGeometryMeasurement.GeometryMeasCondition_2.GeometryConditionElement=-3\n" +
            RangesText(key + ".MojuleGeometryjudgement", kGeometryRanges) + key +
            ".MojuleGeometryStandard_0.PointX=-10000000\n" + key + ".MojuleGeometryStandard_0.PointY=16909060\n" +
            key + ".MojuleGeometryStandard_1.PointX=-2\n" + key + ".MojuleGeometryStandard_1.PointY=479999\n" + key +
            ".MojuleGeometryStandardAngle=-179999\n" + key + ".MojuleGeometryCoordinate=NotAdjustedCoordinate\n",
    };
    ExpectGolden(g);
}

// An empty key map into a whole parameter block of guard bytes: every preset of the block,
// the camera from the default camera, and the bytes behind the 160 untouched.
TEST(GeometryParameter, EmptyTextGivesThePresets)
{
    block_test::ExpectEmptyTextGives(
        &MakeConv<CGeometryParameterConv>, "Set_Module.Parameter_0.GeometryParameter",
        [](Placer& p, const EmptyCase& c) {
            // Thirteen pairs of lower and upper bound in the order of kGeometryRanges. The
            // distance, at entries 4 and 5, runs from 0 to 99999999; the angle, at entries 6 and
            // 7, from -179999 to 180000.
            const int32_t judgement[26] = {0,         511999,    0,         479999,  0,         99999999, -179999,
                                           180000,    -99999999, 511999,    -99999999, 479999, -99999999, 511999,
                                           -99999999, 479999,    -511999,   511999,  -511999,  511999,   -479999,
                                           479999,    -479999,   479999,    -179999, 180000};
            p.I32(0, c.camera);
            p.I32(4, 0);
            // Module and element of all three conditions, 8 to 31, start as -1.
            for (uint32_t w = 0; w < 6; ++w)
                p.I32(8 + 4 * w, -1);
            for (uint32_t w = 0; w < 26; ++w)
                p.I32(32 + 4 * w, judgement[w]);
            // Both coordinates of the two standard points, 136 to 151.
            for (uint32_t w = 0; w < 4; ++w)
                p.I32(136 + 4 * w, -10000000);
            p.I32(152, 0);
            p.I32(156, 1);
        });
}

// The lower bound of the distance is never stored negative, in either byte order (the
// comparison is made on the value, not on the bytes as the sensor's order lays them);
// other ranges keep negative bounds.
TEST(GeometryParameter, DistanceLowerBoundClampedAtZero)
{
    // Two rows catch a comparison made on the sensor's bytes. 128 is laid as 00 00 00 80, which a
    // PC would read as a negative number and clamp wrongly. -16777216 is laid as FF 00 00 00,
    // which a PC would read as 255 and let through. The last three rows show that the upper bound
    // and other ranges are not clamped.
    const struct {
        const char* text;
        uint32_t at;
        int32_t stored;
    } cases[] = {
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Lower=-5\n", kDistanceLowerAt, 0},
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Lower=-2147483648\n", kDistanceLowerAt, 0},
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Lower=0\n", kDistanceLowerAt, 0},
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Lower=5\n", kDistanceLowerAt, 5},
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Lower=128\n", kDistanceLowerAt, 128},
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Lower=-16777216\n", kDistanceLowerAt, 0},
        {"G.MojuleGeometryjudgement.GeometryJudgeDistance.Upper=-5\n", kDistanceLowerAt + 4, -5},
        {"G.MojuleGeometryjudgement.GeometryJudgeAngle.Lower=-5\n", 32 + 24, -5},
        {"G.MojuleGeometryjudgement.GeometryJudgeStartX.Lower=-5\n", 32 + 32, -5},
    };
    CGeometryParameterConv conv;
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            // Starts from the presets and changes one number, so a clamp that touched a
            // neighbouring field would fail as well.
            Record expected = Read(conv, "", Record(kGeometrySize, 0), sensor ? 1 : 0, "G");
            Placer(expected, sensor).I32(c.at, c.stored);
            EXPECT_EQ(Read(conv, c.text, Record(kGeometrySize, 0), sensor ? 1 : 0, "G"), expected)
                << c.text << " sensor " << sensor;
        }
    }
}

} // namespace
