// The records of the pitch tool.
#include "dll/tools/pitch.h"

#include <gtest/gtest.h>

#include "tests/dll/judge_range_test_support.h"
#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

// Each row gives a record's size, its key, the values placed in it and the text they stand for.
// Sizes and offsets have to be changed together with the placing code.
TEST(PitchRecords, Golden)
{
    const Golden cases[] = {
        {"items", &MakeConv<CPitchItemsConv>, 4, "P.ModulePitchItems", [](Placer& p) { p.Word(0, 0x3F); },
         "P.ModulePitchItems.PitchItems=63\n"},
        {"items, number of pitches alone", &MakeConv<CPitchItemsConv>, 4, "P", [](Placer& p) { p.Word(0, 1); },
         "P.PitchItems=1\n"},
        {"measurement area on an arc", &MakeConv<CPitchAreaConv>, 148, "P.ModulePitchMeasurement",
         [](Placer& p) {
             // The shape word and the shape given to PlaceShapeArea must both be 14, because the
             // expected area text is that of an arc.
             p.I32(0, 14);
             p.I32(4, 7);
             p.I32(8, 2);
             PlaceShapeArea(p, 12, 14);
         },
         "P.ModulePitchMeasurement.PitchAreaShape=Arc\n"
         "P.ModulePitchMeasurement.PitchAreaDirection=PitchDirectionOutToIn\n"
         "P.ModulePitchMeasurement.PitchAreaHeightDirection=PitchDirectionDown\n" +
             ShapeAreaText("P.ModulePitchMeasurement.PitchAreaArea", 14)},
        {"details", &MakeConv<CModulePitchDetailesConv>, 24, "P.ModulePitchDetailes",
         [](Placer& p) {
             // Two ranges of 8 bytes fill 0 to 15, and OutputPitch takes two bytes at 16. The
             // bytes at 18 and 19 have no name, so Coordinate starts at 20.
             PlaceRanges(p, 0, 2);
             // OutputPitch is a signed 16-bit number: 0xFFFF is written as -1, not as 65535.
             p.I16(16, 0xFFFF);
             p.I32(20, 1);
         },
         RangesText("P.ModulePitchDetailes", {"LightRange", "DarkRange"}) +
             "P.ModulePitchDetailes.OutputPitch=-1\nP.ModulePitchDetailes.Coordinate=AdjustedCoordinate\n"},
        {"judgement", &MakeConv<CPitchJudgeConv>, 104, "P.ModulePitchJudgement",
         [](Placer& p) {
             p.I32(0, 1);
             // Ten ranges of 8 bytes from offset 4 end at 84, where the five pitch numbers begin;
             // 84 + 5 x 4 gives the size of 104.
             PlaceRanges(p, 4, 10);
             for (uint32_t k = 0; k < 5; ++k)
                 p.I32(84 + 4 * k, static_cast<int32_t>(k * 0x10001) - 2);
         },
         "P.ModulePitchJudgement.PitchJudgeDesignation=DesignationSpecify\n" +
             RangesText("P.ModulePitchJudgement",
                        {"PitchJudgeCount", "PitchJudgeLight", "PitchJudgeLightAngle", "PitchJudgeLightDistance",
                         "PitchJudgeLightDistanceAngle", "PitchJudgeDark", "PitchJudgeDarkAngle",
                         "PitchJudgeDarkDistance", "PitchJudgeDarkDistanceAngle", "PitchJudgeHeight"}) +
             "P.ModulePitchJudgement.PitchJudgeLightPitch=-2\n"
             "P.ModulePitchJudgement.PitchJudgeLightDistancePitch=65535\n"
             "P.ModulePitchJudgement.PitchJudgeDarkPitch=131072\n"
             "P.ModulePitchJudgement.PitchJudgeDarkDistancePitch=196609\n"
             "P.ModulePitchJudgement.PitchJudgeHeightPitch=262146\n"},
        {"threshold", &MakeConv<CPitchThresholdConv>, 12, "P.ModulePitchThreshold",
         [](Placer& p) {
             p.I32(0, 1);
             // Two thresholds of three bytes each, difference, width and flat width; 255 and 128
             // show that they are unsigned.
             p.Raw(4, {10, 20, 30, 255, 0, 128});
         },
         "P.ModulePitchThreshold.PitchThresholdDivide=DivideThresholdActiveDivide\n"
         "P.ModulePitchThreshold.PitchThresholdDivideThreshold_0.EdgeThresDifference=10\n"
         "P.ModulePitchThreshold.PitchThresholdDivideThreshold_0.EdgeThresWidth=20\n"
         "P.ModulePitchThreshold.PitchThresholdDivideThreshold_0.EdgeThresFlatWidth=30\n"
         "P.ModulePitchThreshold.PitchThresholdDivideThreshold_1.EdgeThresDifference=255\n"
         "P.ModulePitchThreshold.PitchThresholdDivideThreshold_1.EdgeThresWidth=0\n"
         "P.ModulePitchThreshold.PitchThresholdDivideThreshold_1.EdgeThresFlatWidth=128\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// In the sensor's layout bit 7 of a byte is bit 0 of the word, bit 6 bit 1; a text word is
// taken whole, -1 setting all 32 bits.
TEST(PitchRecords, ItemsWordBits)
{
    CPitchItemsConv conv;
    EXPECT_EQ(TextOf(conv, Record{0x80, 0, 0, 0}, 1, "P"), "P.PitchItems=1\n");
    EXPECT_EQ(TextOf(conv, Record{0x40, 0, 0, 0}, 1, "P"), "P.PitchItems=2\n");
    EXPECT_EQ(Read(conv, "P.PitchItems=1\n", Record(4, 0), 1, "P"), (Record{0x80, 0, 0, 0}));
    EXPECT_EQ(Read(conv, "P.PitchItems=62\n", Record(4, 0), 0, "P"), (Record{62, 0, 0, 0}));
    for (uint8_t swap : {0, 1})
        EXPECT_EQ(Read(conv, "P.PitchItems=-1\n", Record(4, 0), swap, "P"), Record(4, 0xFF));
    // A missing word stays as it is, mirrored into the sensor's layout with swap 1.
    EXPECT_EQ(Read(conv, "", Record{0x01, 0x02, 0, 0}, 0, "P"), (Record{0x01, 0x02, 0, 0}));
    // Bits are mirrored inside each byte and the bytes keep their places: 0x01 becomes 0x80 in
    // byte 0, and 0x02 becomes 0x40 in byte 1.
    EXPECT_EQ(Read(conv, "", Record{0x01, 0x02, 0, 0}, 1, "P"), (Record{0x80, 0x40, 0, 0}));
}

// Without their lines OutputPitch and the five pitch numbers become 0; ranges and the
// designation keep their values.
TEST(PitchRecords, MissingPitchNumbersAreZero)
{
    for (uint8_t swap : {0, 1}) {
        Record judge(104, 0);
        Placer pc(judge, false);
        pc.I32(0, 1);
        // The first word of the first range. The text has no line for it, so the 9 must survive,
        // unlike the 77s placed in the pitch numbers.
        pc.I32(4, 9);
        for (uint32_t k = 0; k < 5; ++k)
            pc.I32(84 + 4 * k, 77);
        // The five words from 84 are left at 0 here, which is the expected result of their missing
        // lines.
        Record expected(104, 0);
        Placer e(expected, swap == 1);
        e.I32(0, 1);
        e.I32(4, 9);
        CPitchJudgeConv judgeConv;
        EXPECT_EQ(Read(judgeConv, "P.PitchJudgeDesignation=DesignationSpecify\n", judge, swap, "P"), expected)
            << "swap " << int(swap);

        Record details(24, 0);
        // The stored 300 must be gone after reading, since the text names only Coordinate.
        Placer(details, false).I16(16, 300);
        Placer(details, false).I32(20, 1);
        Record detailsExpected(24, 0);
        Placer(detailsExpected, swap == 1).I32(20, 1);
        CModulePitchDetailesConv detailsConv;
        EXPECT_EQ(Read(detailsConv, "P.Coordinate=AdjustedCoordinate\n", details, swap, "P"), detailsExpected)
            << "swap " << int(swap);
    }
}

// The thresholds are bytes: SwapBytes turns only the Divide word, and the two bytes behind
// the thresholds (and the details' two unnamed bytes) pass through every operation.
TEST(PitchRecords, ThresholdBytesStay)
{
    CPitchThresholdConv conv;
    // The record is in the sensor's order: the Divide word 00 00 00 01 is the value 1, followed by
    // six threshold bytes and two unnamed ones.
    Record r{0, 0, 0, 1, 10, 20, 30, 40, 50, 60, 0xAB, 0xCD};
    const Record original = r;
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, (Record{1, 0, 0, 0, 10, 20, 30, 40, 50, 60, 0xAB, 0xCD}));
    // Writing and reading with the same swap must give the record back. The unnamed bytes are not
    // in the text, so they can only come from the starting record.
    r = Read(conv, TextOf(conv, original, 1, "P"), original, 1, "P");
    EXPECT_EQ(r, original);

    CModulePitchDetailesConv details;
    Record d(24, 0);
    d[18] = 0x12;
    d[19] = 0x34;
    for (uint8_t swap : {0, 1}) {
        Record after = Read(details, "P.OutputPitch=5\n", d, swap, "P");
        // Reading and SwapBytes run one after the other on the same record, so a change to bytes
        // 18 and 19 by either would be seen.
        details.SwapBytes(after.data(), swap, -1);
        EXPECT_EQ(after[18], 0x12);
        EXPECT_EQ(after[19], 0x34);
    }
}

} // namespace
