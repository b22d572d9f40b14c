// The parameter blocks of the edge and pitch tools.
#include "dll/modules/edge_pitch_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;

// Checks how the edge and pitch blocks convert between their bytes and their text lines. Two
// preset functions lay out, offset by offset, the block that an empty text has to produce; bytes
// they do not place must still hold the guard pattern. The golden tests place a few fields and
// list the lines that belong to them. Both use absolute offsets, so a field that moves in a
// converter has to move in the presets and in the goldens together.
const std::string kEdgeKey = "Set_Module.Parameter_4.EdgeParameter";
const std::string kPitchKey = "Set_Module.Parameter_21.PitchParam";

// Two thresholds of three unsigned bytes each: difference, width and flat width. Threshold 1
// therefore starts at at + 3, which is 1263 in the edge block and 1135 in the pitch block.
void PlaceEdgeThresholds(Placer& p, uint32_t at)
{
    p.Raw(at, {50, 6, 4, 50, 6, 4});
}

// The block is packed: two measurements of 144 bytes from 428, four masks of 136 bytes from 716,
// then the thresholds, standards and judgement up to 1380. What is not placed here, such as the
// directions at 432 and 576, must come out as the guard left it.
void PlaceEdgePresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    // Edge 0 in a rectangle (its sides keep the guard), edge 1 nowhere; the directions keep
    // the guard.
    p.I32(428, 0);
    p.I32(436, 1);
    p.I32(572, 0);
    p.I32(580, 0);
    // A mask is a shape word followed by room for its sides, 136 bytes in all. Only the shape word
    // has a preset, so the sides keep the guard.
    for (uint32_t m = 0; m < 4; ++m)
        p.I32(716 + 136 * m, 0);
    PlaceEdgeThresholds(p, 1260);
    PlaceRange(p, 1268, -1, -1);
    PlaceRange(p, 1276, -1, -1);
    PlaceRange(p, 1284, 0, 0);
    p.I32(1292, 0);
    p.I32(1296, 0);
    p.I32(1300, 1);
    for (uint32_t n = 0; n < 2; ++n) {
        PlaceRange(p, 1304 + 8 * n, 0, 511999);
        PlaceRange(p, 1320 + 8 * n, 0, 479999);
        PlaceRange(p, 1336 + 8 * n, -511999, 511999);
        PlaceRange(p, 1352 + 8 * n, -479999, 479999);
    }
    // Two detect ranges as signed byte pairs, lower then upper, so each is preset to 1 to 1.
    p.Raw(1368, {1, 1, 1, 1});
    PlaceRange(p, 1372, -179999, 180000);
}

void PlacePitchPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    p.I32(428, 0); // the target: a missing one is LightPart
    // The item word: bits 0 and 1 set, 2 to 5 cleared, the others as the guard had them.
    p.Raw(432, {0, 0, 0, 0});
    // ~0x3C clears bits 2 to 5 and 0x03 sets bits 0 and 1: a guard word of 0xFFFFFFFF becomes
    // 0xFFFFFFC3. Bits 6 to 31 must come through from the guard.
    p.Word(432, (c.GuardWord() & ~0x3Cu) | 0x03u);
    p.I32(436, 1);
    p.I32(440, 0);
    p.I32(444, 0); // the height direction: a missing one is PitchDirectionRight
    PlaceRect(p, 448, 0, 0, 511, 479);
    for (uint32_t m = 0; m < 4; ++m)
        p.I32(584 + 136 * m, 0);
    p.I32(1128, 0);
    PlaceEdgeThresholds(p, 1132);
    PlaceRange(p, 1140, 0, 0);
    p.I32(1148, 0);
    PlaceRange(p, 1152, 0, 9999);
    PlaceRange(p, 1160, 0, 9999);
    p.I16(1168, 0); // OutputPitch: the details record stores 0 for a missing one
    p.I32(1172, 1);
    p.I32(1176, 0);
    PlaceRange(p, 1180, 0, 255);
    // These ranges and those of the next loop alternate every 8 bytes, 1188, 1196, 1204 and on to
    // 1252, and so leave no gap up to the pitch numbers at 1260.
    for (const uint32_t at : {1188u, 1204u, 1220u, 1236u, 1252u})
        PlaceRange(p, at, 0, 99999999);
    for (const uint32_t at : {1196u, 1212u, 1228u, 1244u})
        PlaceRange(p, at, -179999, 180000);
    for (uint32_t at = 1260; at < 1280; at += 4)
        p.I32(at, 0); // the pitch numbers: a missing one is 0
}

TEST(EdgePitchParameters, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CEdgeParameterConv>, kEdgeKey, &PlaceEdgePresets);
    ExpectEmptyTextGives(&MakeConv<CPitchParamConv>, kPitchKey, &PlacePitchPresets);
}

TEST(EdgePitchParameters, PitchItemsKeepTheBitsAboveTheirOwn)
{
    // All bits but 0 to 5 set before the text without PitchItems: bits 0 and 1 set, 2 to 5
    // clear, the rest still set.
    ExpectItemWordKeepsOtherBits(&MakeConv<CPitchParamConv>, 1280, kPitchKey, 432, 0xFFFFFFC0u, 0xFFFFFFC3u,
                                 "ModulePitchItems.PitchItems", 36);
}

TEST(EdgePitchParameters, EdgeFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"measurements",
         [](Placer& p) {
             p.I32(428, 10);
             p.I32(432, 7);
             p.I16(440, -1);
             p.I32(572 + 4, 5);
             // 580 is 572 + 8, behind the mode and direction words of edge 1. PlaceRect writes the
             // shape word as well as the sides, hence the Shape=Rect line.
             PlaceRect(p, 580, 1, 2, 3, 4);
         },
         {"EdgeMeasurement_0.EdgeMode=EdgeShade2", "EdgeMeasurement_0.EdgeDirection=DirectionCCW",
          "EdgeMeasurement_0.EdgeArea.Area.Rect.Left=-1", "EdgeMeasurement_1.EdgeDirection=DirectionEndToOrigin",
          "EdgeMeasurement_1.EdgeArea.Shape=Rect", "EdgeMeasurement_1.EdgeArea.Area.Rect.Bottom=4"}},
        {"masks and thresholds",
         [](Placer& p) {
             PlaceRect(p, 716 + 136, 9, 8, 7, 6);
             p.Raw(1263, {200, 0, 255});
         },
         {"EdgeMask_1.Shape=Rect", "EdgeMask_1.Area.Rect.Top=8", "EdgeThreshold_1.EdgeThresDifference=200",
          "EdgeThreshold_1.EdgeThresWidth=0", "EdgeThreshold_1.EdgeThresFlatWidth=255"}},
        {"standard, adjust, angles, details and judgement",
         [](Placer& p) {
             // PlaceRange serves here as a writer of two 32-bit words: X goes first and Y second,
             // with no order between them.
             PlaceRange(p, 1276, 12345, -6789);
             PlaceRange(p, 1284, 5, 6);
             p.I32(1292, -100);
             p.I32(1296, 100);
             p.I32(1300, 0);
             PlaceRange(p, 1344, -1, 2);
             // The 0x80 at 1369 is the upper end of range 0 and has to print as -128, so these
             // bytes are signed, unlike the thresholds.
             p.Raw(1368, {0x7F, 0x80, 3, 4});
             PlaceRange(p, 1372, -90000, 90000);
         },
         {"EdgeStandard_1.PointX=12345", "EdgeStandard_1.PointY=-6789", "EdgeInitialAdjust.PointY=6",
          "EdgeInitialAngle=-100", "EdgeStandardAngle=100", "EdgeDetailes.EdgeAdjustMode=NotAdjustedCoordinate",
          "Edgejudgement.EdgeJugementDeviateX_1.Lower=-1", "Edgejudgement.EdgeJugementDetect_0.Upper=-128",
          "Edgejudgement.EdgeJugementRelativeAngle.Upper=90000"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CEdgeParameterConv>, 1380, kEdgeKey, g);
}

TEST(EdgePitchParameters, PitchFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"target, items and measurement",
         [](Placer& p) {
             p.I32(428, 1);
             p.Raw(432, {0, 0, 0, 0});
             // Bits 0, 2, 5 and 31. The text shows the word as a signed number: 37 - 2147483648 =
             // -2147483611.
             p.Word(432, 0x80000025u);
             p.I32(440, 5);
             p.I32(444, 3);
             p.I16(452, 300);
         },
         {"ModulePitchTarget=ShadePart", "ModulePitchItems.PitchItems=-2147483611",
          "ModulePitchMeasurement.PitchAreaDirection=PitchDirectionCcw",
          "ModulePitchMeasurement.PitchAreaHeightDirection=PitchDirectionUp",
          "ModulePitchMeasurement.PitchAreaArea.Area.Rect.Left=300"}},
        {"threshold, details and judgement",
         [](Placer& p) {
             p.I32(1128, 1);
             p.Raw(1135, {1, 2, 3});
             PlaceRange(p, 1160, -5, 5);
             p.I16(1168, 32);
             p.I32(1176, 1);
             PlaceRange(p, 1252, 7, 8);
             p.I32(1276, 63);
         },
         {"ModulePitchThreshold.PitchThresholdDivide=DivideThresholdActiveDivide",
          "ModulePitchThreshold.PitchThresholdDivideThreshold_1.EdgeThresFlatWidth=3",
          "ModulePitchDetailes.DarkRange.Lower=-5", "ModulePitchDetailes.OutputPitch=32",
          "ModulePitchJudgement.PitchJudgeDesignation=DesignationSpecify",
          "ModulePitchJudgement.PitchJudgeHeight.Upper=8", "ModulePitchJudgement.PitchJudgeHeightPitch=63"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CPitchParamConv>, 1280, kPitchKey, g);
}

TEST(EdgePitchParameters, BytesBetweenAndBehindPassThrough)
{
    // 1,266 and 1,267 of Edge and the two bytes behind the pitch thresholds: never written,
    // read or swapped.
    struct Case {
        ConvFactory make;
        const std::string* key;
        uint32_t at;
    };
    for (const Case& c : {Case{&MakeConv<CEdgeParameterConv>, &kEdgeKey, 1266},
                          Case{&MakeConv<CPitchParamConv>, &kPitchKey, 1138}}) {
        const auto conv = c.make();
        Record r(1736, 0);
        r[c.at] = 0x12;
        r[c.at + 1] = 0x34;
        const std::string text = modules_test::TextOf(*conv, r, 0, *c.key);
        // The text was taken first, while the record was in PC order. Two different bytes reveal a
        // swap: exchanged as a 16-bit field they would read 0x34, 0x12.
        conv->SwapBytes(r.data(), 1, -1);
        EXPECT_EQ(r[c.at], 0x12);
        EXPECT_EQ(r[c.at + 1], 0x34);
        // The record now in the sensor's order is also the one read into, so this shows that
        // reading with swap 1 neither clears nor exchanges the pair.
        r = modules_test::Read(*conv, text, r, 1, *c.key);
        EXPECT_EQ(r[c.at], 0x12);
        EXPECT_EQ(r[c.at + 1], 0x34);
    }
}

} // namespace
