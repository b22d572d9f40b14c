// The records of the angle, circle and line search tools.
#include "dll/tools/angle_circle_line_search.h"

#include <gtest/gtest.h>

#include "tests/dll/judge_range_test_support.h"
#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

// A binarize setting with inversion: the byte code, the inversion word, the byte range.
void PlaceBinarizeInvert(Placer& p, uint32_t at, uint8_t binarize, int32_t invert, uint8_t lower, uint8_t upper)
{
    // The setting covers 12 bytes counted from at: the code in byte 0, the inversion word at 4 and
    // the range in bytes 8 and 9. Bytes 1 to 3, 10 and 11 are not written here and keep what the
    // record held.
    p.U8(at, binarize);
    p.I32(at + 4, invert);
    p.Raw(at + 8, {lower, upper});
}

TEST(AngleCircleLineSearchRecords, Golden)
{
    // A row gives the converter, the record's size in bytes, the key prefix, a lambda that places
    // the fields and the text expected for them. A field placed in the lambda needs its line in
    // the text, in record order.
    const Golden cases[] = {
        {"angle search noise mode", &MakeConv<CNoiseModeConv>, 4, "A.Detailes", [](Placer& p) { p.I32(0, 1); },
         "A.Detailes.NoiseMode=HeavyNoise\n"},
        {"angle search judgement", &MakeConv<CASearchJudgeConv>, 16, "A.Judge",
         [](Placer& p) { PlaceRanges(p, 0, 2); }, RangesText("A.Judge", {"Angle", "RelativeAngle"})},
        {"circle search measurement", &MakeConv<CCSearchMesurmentConv>, 276, "C.Mesurment",
         [](Placer& p) {
             // The mode word fills bytes 0 to 3 and the two areas start at 4 and 140, 136 bytes
             // apart, so the second ends at 276, the record's size. The last argument, 4 or 11,
             // must be the one given to ShapeAreaText for the same area.
             p.I32(0, 1);
             PlaceShapeArea(p, 4, 4);
             PlaceShapeArea(p, 140, 11);
         },
         "C.Mesurment.Circle=BlackCircle\n" + ShapeAreaText("C.Mesurment.SearchArea", 4) +
             ShapeAreaText("C.Mesurment.DoubleSircle", 11)},
        {"circle search thresholds", &MakeConv<CCSearchThresholdConv>, 24, "C.Threshold",
         [](Placer& p) {
             PlaceBinarizeInvert(p, 0, 1, 1, 10, 200);
             // The second setting starts right behind the first one's 12 bytes. Its range runs
             // backwards, 255 to 0, and the expected text shows both numbers as stored, neither
             // exchanged nor limited.
             PlaceBinarizeInvert(p, 12, 0, 0, 255, 0);
         },
         "C.Threshold.CompressImage.Binarize=AutoEnable\nC.Threshold.CompressImage.Invert=Revers\n"
         "C.Threshold.CompressImage.Range.UCharLower=10\nC.Threshold.CompressImage.Range.UCharUpper=200\n"
         "C.Threshold.OriginalImage.Binarize=AutoDisable\nC.Threshold.OriginalImage.Invert=NonRevers\n"
         "C.Threshold.OriginalImage.Range.UCharLower=255\nC.Threshold.OriginalImage.Range.UCharUpper=0\n"},
        {"circle search details", &MakeConv<CCSearchDetailsConv>, 8, "C.Details",
         [](Placer& p) {
             p.I32(0, 2);
             p.I32(4, 1);
         },
         "C.Details.Precision=HigheSpeed\nC.Details.Coordinate=AdjustedCoordinate\n"},
        {"circle search judgement", &MakeConv<CCSearchJudgeConv>, 44, "C.Judge",
         [](Placer& p) {
             PlaceRanges(p, 0, 5);
             // Five ranges of 8 bytes end at 40, where the detect bytes begin. They are signed:
             // 0xFF is written as -1, while 127 is the largest value a byte can show.
             p.Raw(40, {0xFF, 127});
         },
         RangesText("C.Judge", {"CenterX", "CenterY", "Radius", "DeviateX", "DeviateY"}) +
             "C.Judge.Detect.Lower=-1\nC.Judge.Detect.Upper=127\n"},
        {"line search details", &MakeConv<CLSearchDetailsConv>, 16, "L.Details",
         [](Placer& p) {
             // Four different bytes make a wrong byte order visible: 0x01020304 is 16909060, but
             // read backwards it would be 67305985.
             p.I32(0, 0x01020304);
             p.I32(4, -7);
             p.I32(8, 1);
             p.I32(12, 2);
         },
         "L.Details.DetectMinmum=16909060\nL.Details.MarginOfBreak=-7\nL.Details.Mode=HeavyNoise\n"
         "L.Details.Coordinate=MaxCoordinate\n"},
        {"line search judgement", &MakeConv<CLSearchJudgeConv>, 44, "L.Judge",
         [](Placer& p) {
             // The last argument, 3, must equal the one passed to RangesText below, or the placed
             // numbers and the expected ones part.
             PlaceRanges(p, 0, 5, 3);
             p.Raw(40, {0x80, 0x05});
         },
         RangesText("L.Judge", {"StartX", "StartY", "EndX", "EndY", "EdgeCount"}, 3) +
             "L.Judge.Detect.Lower=-128\nL.Judge.Detect.Upper=5\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// The same noise enumeration stands under Detailes.NoiseMode in the angle search and under
// Details.Mode in the line search: each converter takes only its own key, and a missing
// noise mode is LightNoise.
TEST(AngleCircleLineSearchRecords, NoiseModeReadsOnlyItsOwnKey)
{
    const std::string both = "A.Detailes.NoiseMode=HeavyNoise\nL.Details.Mode=HeavyNoise\n";
    for (uint8_t swap : {0, 1}) {
        Record angle(4, 0);
        // The word starts as HeavyNoise, so the zero expected from the second read proves that a
        // missing key clears it rather than leaving it alone.
        Placer(angle, swap == 1).I32(0, 1);
        const Record heavy = angle;
        CNoiseModeConv noise;
        EXPECT_EQ(Read(noise, both, angle, swap, "A.Detailes"), heavy);
        EXPECT_EQ(Read(noise, "A.Detailes.Mode=HeavyNoise\nL.Details.Mode=HeavyNoise\n", angle, swap, "A.Detailes"),
                  Record(4, 0));

        Record line(16, 0);
        // The mode is the third word, at offset 8. The other three start at zero and no key in the
        // texts names them, so a difference in the result can come from the mode alone.
        Placer(line, swap == 1).I32(8, 1);
        const Record lineHeavy = line;
        CLSearchDetailsConv details;
        EXPECT_EQ(Read(details, both, line, swap, "L.Details"), lineHeavy);
        EXPECT_EQ(Read(details, "A.Detailes.NoiseMode=HeavyNoise\nL.Details.NoiseMode=HeavyNoise\n", line, swap,
                       "L.Details"),
                  Record(16, 0));
    }
}

// DetectMinmum and MarginOfBreak keep their values when their keys are missing; with swap 1
// the kept value, a PC-order number, is stored in the sensor's order like a read one.
TEST(AngleCircleLineSearchRecords, LineSearchDetailsKeepMissingValues)
{
    CLSearchDetailsConv conv;
    Record start(16, 0);
    // The start record is in PC order for both values of swap; the expected record alone follows
    // swap. The kept 123456 is 0x0001E240, so it goes in as 40 E2 01 00 and with swap 1 must come
    // out as 00 01 E2 40.
    Placer pc(start, false);
    pc.I32(0, 123456);
    pc.I32(4, -2);
    pc.I32(8, 1);
    for (uint8_t swap : {0, 1}) {
        Record expected(16, 0);
        Placer e(expected, swap == 1);
        e.I32(0, 123456);
        e.I32(4, 40);
        e.I32(8, 1);
        e.I32(12, 1);
        EXPECT_EQ(Read(conv, "L.MarginOfBreak=40\nL.Mode=HeavyNoise\nL.Coordinate=AdjustedCoordinate\n", start, swap,
                       "L"),
                  expected)
            << "swap " << int(swap);
    }
}

// The two bytes behind the detect range of both judgements pass through every operation
// unchanged; the detect bytes keep the low 8 bits of the number read.
TEST(AngleCircleLineSearchRecords, JudgementTailBytesPassThrough)
{
    for (ConvFactory make : {&MakeConv<CCSearchJudgeConv>, &MakeConv<CLSearchJudgeConv>}) {
        const auto conv = make();
        for (uint8_t swap : {0, 1}) {
            Record start(44, 0);
            // Two different markers, so that exchanging the pair would show as well as clearing
            // it.
            start[42] = 0xA5;
            start[43] = 0x5A;
            // 383 is 0x17F, whose low byte 0x7F is written back as 127; -1 leaves 0xFF.
            const Record r = Read(*conv, "J.Detect.Lower=-1\nJ.Detect.Upper=383\n", start, swap, "J");
            EXPECT_EQ(Record(r.begin() + 40, r.end()), (Record{0xFF, 0x7F, 0xA5, 0x5A}));
            EXPECT_EQ(TextOf(*conv, r, swap, "J").find("J.Detect.Upper=127\n") != std::string::npos, true);
            Record swapped = r;
            // The swap works on a copy, so r stays as the reference. Bytes from 40 on are
            // single-byte fields or unnamed, and none of them may move when the record changes its
            // byte order.
            conv->SwapBytes(swapped.data(), swap, -1);
            EXPECT_EQ(Record(swapped.begin() + 40, swapped.end()), Record(r.begin() + 40, r.end()));
        }
    }
}

} // namespace
