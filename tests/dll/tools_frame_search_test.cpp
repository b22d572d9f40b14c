// The records of the frame search tool.
#include "dll/tools/frame_search.h"

#include <gtest/gtest.h>

#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;
using record_test::ScopedTextVersion;

// The judgement's sixteen 32-bit bounds at 0 to 60.
int32_t Bound(uint32_t k)
{
    // Even k gives a positive lower bound and odd k a negative upper one: 270003 for k 0, -360004
    // for k 1. The sixteen values all differ and need more than 16 bits, so a narrowed or
    // misplaced bound cannot match.
    return (k % 2 == 1 ? -1 : 1) * static_cast<int32_t>((k + 3) * 90001);
}

// The designation follows the bounds at 64 and the label at 68, which fills 72 bytes.
// JudgementText describes the same values, so the two must change together.
void PlaceJudgement(Placer& p)
{
    for (uint32_t k = 0; k < 16; ++k)
        p.I32(4 * k, Bound(k));
    p.I32(64, 1);
    p.I32(68, 0x01020304);
}

// The names stand in record order and n counts the bounds, so name i has its lower bound at 8 * i
// and its upper at 8 * i + 4. Angle, the fourth name, takes Bound(6) = 810009 from offset 24 and
// Bound(7) = -900010 from 28.
std::string JudgementText(const char* k)
{
    std::string text;
    uint32_t n = 0;
    for (const char* name : {"DetectNumber", "CoordinateX", "CoordinateY", "Angle", "Match", "DeviateX", "DeviateY",
                             "DeviateAngle"}) {
        text += Format("%s.FrameJudgement%s.Lower=%d\n", k, name, Bound(n++));
        text += Format("%s.FrameJudgement%s.Upper=%d\n", k, name, Bound(n++));
    }
    return text + Format("%s.FrameJudgementDesignation=DesignationSpecify\n%s.FrameJudgementLabel=16909060\n", k, k);
}

TEST(FrameSearchRecords, Golden)
{
    // Which keys the detect number is read from depends on the data version. 5000717 lies in the
    // window of the newer DetectNumber keys, the ones JudgementText uses.
    const ScopedTextVersion version("5000717");
    const Golden cases[] = {
        {"areas", &MakeConv<CFrameAreaConv>, 272, "F.FrameMeasurement",
         [](Placer& p) {
             // Two shape areas of 136 bytes fill the record, at 0 to 135 and 136 to 271. The last
             // argument, 1 or 14, must match the one given to ShapeAreaText for that area.
             PlaceShapeArea(p, 0, 1);
             PlaceShapeArea(p, 136, 14);
         },
         ShapeAreaText("F.FrameMeasurement.FrameAreaPattern", 1) +
             ShapeAreaText("F.FrameMeasurement.FrameAreaSearch", 14)},
        {"threshold", &MakeConv<CFrameThresholdConv>, 8, "F.FrameThreshold",
         [](Placer& p) {
             // An upper limit of 250 would come out as -6 if the byte were taken as signed. The
             // type starts at 4, after two bytes without a field.
             p.U8(0, 10);
             p.U8(1, 250);
             p.I32(4, 1);
         },
         "F.FrameThreshold.FrameThresholdRange.UCharLower=10\nF.FrameThreshold.FrameThresholdRange.UCharUpper=250\n"
         "F.FrameThreshold.FrameThresholdType=Enable\n"},
        {"details", &MakeConv<CFrameDetailConv>, 32, "D",
         [](Placer& p) {
             p.I32(0, 1);
             p.I16(4, -30);
             p.I16(6, 0x0145);
             p.I16(8, 3);
             p.I16(10, -700);
             p.I16(12, 0x0102);
             p.I32(16, 3);
             // Each enumeration has its own numbering: Manual is 5 for this standard position but
             // 1 for the final pattern of the accuracy record below.
             p.I32(20, 5);
             p.I16(24, 11);
             p.I16(26, -12);
             p.I32(28, 1);
         },
         "D.FrameDetailCoordinate=AdjustedCoordinate\nD.FrameDetailAngleRange.ShortRange_Lower=-30\n"
         "D.FrameDetailAngleRange.ShortRange_Upper=325\nD.FrameDetailDeviationLabel=3\n"
         "D.FrameDetailLowerMatch=-700\nD.FrameDetailNumber=258\nD.FrameDetailSorttype=MatchDescend\n"
         "D.FrameDetailStandardPosition=Manual\nD.FrameDetailStandardOffset.Point_X=11\n"
         "D.FrameDetailStandardOffset.Point_Y=-12\nD.FrameDetailOverlap=Enable\n"},
        {"accuracy", &MakeConv<CAccuracySettingConv>, 160, "A",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 2);
             p.I32(8, 0);
             p.I32(12, 1);
             PlaceShapeArea(p, 16, 12);
             p.I32(152, 1000);
             p.I32(156, -3600);
         },
         "A.AccuracySettingExtraction=Fine\nA.AccuracySettingRoughRotateType=Fine\n"
         "A.AccuracySettingFinalSearch=HightSpeed\nA.AccuracySettingFinalPatarn=Manual\n" +
             ShapeAreaText("A.AccuracySettingFinalArea", 12) +
             "A.AccuracySettingUnitDistance=1000\nA.AccuracySettingUnitAngle=-3600\n"},
        {"judgement", &MakeConv<CFrameJudgementConv>, 72, "J", &PlaceJudgement, JudgementText("J")},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// The detect number of the judgement, read under each data version from a text that holds
// both forms, into a record whose detect number is 1000 to -2000 (in the record's order).
TEST(FrameSearchRecords, DetectNumberFormByDataVersion)
{
    // An expected 1000 or -2000 means the text gave no bound in the form the version reads. The
    // forms are never mixed: under 9000000 the newer Lower=300 is ignored and 1000 stays, while
    // the older Upper gives 7.
    const struct {
        const char* version;
        const char* text;
        int32_t lower;
        int32_t upper;
    } cases[] = {
        // Both forms: the window 5000001 to 8999999 reads the newer one.
        {"5000717", "J.FrameJudgementDetectNumber.Lower=300\nJ.FrameJudgementDetectNumber.Upper=-300\n"
                    "J.FrameJudgementDetect.Lower=-3\nJ.FrameJudgementDetect.Upper=7\n", 300, -300},
        {"5000001", "J.FrameJudgementDetectNumber.Lower=300\nJ.FrameJudgementDetect.Lower=-3\n", 300, -2000},
        {"5000000", "J.FrameJudgementDetectNumber.Lower=300\nJ.FrameJudgementDetect.Lower=-3\n", -3, -2000},
        {"4000000", "J.FrameJudgementDetectNumber.Lower=300\nJ.FrameJudgementDetect.Lower=-3\n"
                    "J.FrameJudgementDetect.Upper=7\n", -3, 7},
        {"9000000", "J.FrameJudgementDetectNumber.Lower=300\nJ.FrameJudgementDetect.Upper=7\n", 1000, 7},
        {"", "J.FrameJudgementDetect.Lower=5\n", 5, -2000},
        // The older bounds are signed bytes: 200 is -56, 300 is 44.
        {"4000000", "J.FrameJudgementDetect.Lower=200\nJ.FrameJudgementDetect.Upper=300\n", -56, 44},
        {"4000000", "J.FrameJudgementDetect.Lower=-1\nJ.FrameJudgementDetect.Upper=-128\n", -1, -128},
        // A bound the older text lacks keeps its whole value, neither narrowed nor cleared.
        {"4000000", "", 1000, -2000},
        {"9000000", "J.FrameJudgementDetectNumber.Lower=300\n", 1000, -2000},
    };
    CFrameJudgementConv conv;
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        for (uint8_t swap : {0, 1}) {
            // The start is in PC order for both swap values, because a kept value is taken as a
            // PC-order number and stored in the order swap asks for. With swap 1 a kept 1000
            // therefore ends with its four bytes reversed.
            Record start(72, 0);
            Placer(start, false).I32(0, 1000);
            Placer(start, false).I32(4, -2000);
            Placer(start, false).I32(68, 44);
            Record expected(72, 0);
            Placer e(expected, swap == 1);
            e.I32(0, c.lower);
            e.I32(4, c.upper);
            e.I32(68, 44); // the label keeps its preset
            EXPECT_EQ(Read(conv, c.text, start, swap, "J"), expected)
                << c.version << " swap " << int(swap) << "\n" << c.text;
        }
    }
    // Written in the newer form whatever the version.
    const ScopedTextVersion version("4000000");
    Record r(72, 0);
    Placer(r, false).I32(0, -56);
    const std::string text = TextOf(conv, r, 0, "J");
    // With position 0, rfind can match only at the start of the text, so this checks a prefix and
    // the order of its lines.
    EXPECT_EQ(text.rfind("J.FrameJudgementDetectNumber.Lower=-56\nJ.FrameJudgementDetectNumber.Upper=0\n"
                         "J.FrameJudgementCoordinateX.Lower=0\n",
                         0),
              0u)
        << text;
    // The dot is needed: without it the search would also hit FrameJudgementDetectNumber.
    EXPECT_EQ(text.find("FrameJudgementDetect."), std::string::npos) << text;
}

TEST(FrameSearchRecords, MissingUnitsAreCleared)
{
    CAccuracySettingConv conv;
    for (uint8_t swap : {0, 1}) {
        Record start(160, 0);
        Placer(start, false).I32(4, 2); // kept, as its enumeration keeps a missing name
        Placer(start, false).I32(152, 1000);
        Placer(start, false).I32(156, -3600);
        // Neither unit is placed here, so both must end as 0 although they start at 1000 and
        // -3600.
        Record expected(160, 0);
        Placer(expected, swap == 1).I32(4, 2);
        EXPECT_EQ(Read(conv, "", start, swap, "A"), expected) << "swap " << int(swap);
        // Each unit is cleared on its own: with only the angle in the text, the distance still
        // becomes 0.
        Placer(expected, swap == 1).I32(156, 25);
        EXPECT_EQ(Read(conv, "A.AccuracySettingUnitAngle=25\n", start, swap, "A"), expected) << "swap " << int(swap);
    }
}

// The bytes no field names pass FromText and SwapBytes as they are, in both directions.
TEST(FrameSearchRecords, UnnamedBytesStay)
{
    // at is the first of two neighbouring bytes: 2 and 3 in the threshold record, 14 and 15 in the
    // detail record, where they lie between the number and the sort type.
    const struct {
        ConvFactory make;
        uint32_t size;
        uint32_t at;
        const char* text;
    } cases[] = {
        {&MakeConv<CFrameThresholdConv>, 8, 2,
         "K.FrameThresholdRange.UCharLower=1\nK.FrameThresholdRange.UCharUpper=2\nK.FrameThresholdType=Enable\n"},
        {&MakeConv<CFrameDetailConv>, 32, 14, "K.FrameDetailNumber=9\nK.FrameDetailCoordinate=MaxCoordinate\n"},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        Record r(c.size);
        // Every byte gets its own non-zero value, so clearing or exchanging the two bytes would
        // show.
        for (uint32_t i = 0; i < c.size; ++i)
            r[i] = static_cast<uint8_t>(0xA0 + i);
        for (uint8_t swap : {0, 1}) {
            const Record read = Read(*conv, c.text, r, swap, "K");
            EXPECT_EQ(read[c.at], r[c.at]);
            EXPECT_EQ(read[c.at + 1], r[c.at + 1]);
            Record s = r;
            conv->SwapBytes(s.data(), swap, -1);
            EXPECT_EQ(s[c.at], r[c.at]);
            EXPECT_EQ(s[c.at + 1], r[c.at + 1]);
            EXPECT_NE(s, r);
            conv->SwapBytes(s.data(), 1 - swap, -1);
            EXPECT_EQ(s, r);
        }
    }
    // The threshold's byte range is never swapped either.
    CFrameThresholdConv threshold;
    Record t = {1, 2, 3, 4, 5, 6, 7, 8};
    threshold.SwapBytes(t.data(), 1, -1);
    // Only the type at 4 to 7 is reversed, from 5 6 7 8 to 8 7 6 5.
    EXPECT_EQ(t, (Record{1, 2, 3, 4, 8, 7, 6, 5}));
}

} // namespace
