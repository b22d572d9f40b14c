// The records of the edge and area tools.
#include "dll/tools/edge_area.h"

#include <gtest/gtest.h>

#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;

// The edge judgement's sixteen 32-bit values at 0 to 60, its two byte ranges at 64 to 67 and
// the relative angle at 68.
int32_t JudgementValue(uint32_t k)
{
    // The magnitude grows by 100003 per step and the sign alternates, so no two of the sixteen
    // fields hold the same number: k 0 gives 100003, k 1 gives -200006, k 15 gives -1600048. A
    // field read at a neighbour's offset therefore shows in the text.
    const int32_t magnitude = static_cast<int32_t>(k + 1) * 100003;
    return k % 2 == 1 ? -magnitude : magnitude;
}

// Must stay in step with EdgeJugementText: both take the sixteen values from JudgementValue, but
// the last six are literals repeated in each.
void PlaceEdgeJugement(Placer& p)
{
    for (uint32_t k = 0; k < 16; ++k)
        p.I32(4 * k, JudgementValue(k));
    // The detect ranges are signed bytes, unlike the edge thresholds: 0xFB is 251 - 256 = -5 and
    // 0x80 is -128, as the expected text has them.
    p.Raw(64, {0xFB, 100, 0x80, 127});
    p.I32(68, -3600);
    p.I32(72, 3600);
}

// The 22 lines in the order of the record.
std::string EdgeJugementText(const std::string& key)
{
    const char* const pairs[] = {"EdgeJugementCoordinateX", "EdgeJugementCoordinateY", "EdgeJugementDeviateX",
                                 "EdgeJugementDeviateY"};
    std::string text;
    // Runs through 4 names x 2 indices x 2 bounds, so value k belongs to offset 4 * k.
    // EdgeJugementCoordinateY_1.Upper is k 7, at offset 28, with the value -800024.
    uint32_t k = 0;
    for (const char* name : pairs) {
        for (int i = 0; i < 2; ++i) {
            // One k++ per statement fixes the order, Lower before Upper. Lower gets the positive
            // even values and Upper the negative odd ones, so Lower exceeds Upper here and the
            // text must still carry both unchanged.
            text += Format("%s.%s_%d.Lower=%d\n", key.c_str(), name, i, JudgementValue(k++));
            text += Format("%s.%s_%d.Upper=%d\n", key.c_str(), name, i, JudgementValue(k++));
        }
    }
    const char* k0 = key.c_str();
    return text + Format("%s.EdgeJugementDetect_0.Lower=-5\n%s.EdgeJugementDetect_0.Upper=100\n"
                         "%s.EdgeJugementDetect_1.Lower=-128\n%s.EdgeJugementDetect_1.Upper=127\n"
                         "%s.EdgeJugementRelativeAngle.Lower=-3600\n%s.EdgeJugementRelativeAngle.Upper=3600\n",
                         k0, k0, k0, k0, k0, k0);
}

TEST(EdgeAreaRecords, Golden)
{
    const Golden cases[] = {
        {"edge measurement", &MakeConv<CEdgeMeasurementConv>, 144, "K.EdgeMeasurement_1",
         [](Placer& p) {
             p.I32(0, 8);
             p.I32(4, 6);
             // The shape area fills the remaining 136 of the 144 bytes. Its last argument has to
             // equal the one given to ShapeAreaText below, here 14.
             PlaceShapeArea(p, 8, 14);
         },
         "K.EdgeMeasurement_1.EdgeMode=EdgeCenterShade2\nK.EdgeMeasurement_1.EdgeDirection=DirectionCW\n" +
             ShapeAreaText("K.EdgeMeasurement_1.EdgeArea", 14)},
        {"edge measurement along a line", &MakeConv<CEdgeMeasurementConv>, 144, "E",
         [](Placer& p) {
             p.I32(0, 0);
             p.I32(4, 5);
             PlaceShapeArea(p, 8, 3);
         },
         "E.EdgeMode=EdgeChange\nE.EdgeDirection=DirectionEndToOrigin\n" + ShapeAreaText("E.EdgeArea", 3)},
        // Unsigned bytes: 200 prints as 200 in either order.
        {"edge thresholds", &MakeConv<CEdgeThresConv>, 3, "K.EdgeThreshold_0",
         [](Placer& p) { p.Raw(0, {200, 0, 255}); },
         "K.EdgeThreshold_0.EdgeThresDifference=200\nK.EdgeThreshold_0.EdgeThresWidth=0\n"
         "K.EdgeThreshold_0.EdgeThresFlatWidth=255\n"},
        {"adjusted coordinates", &MakeConv<CEdgeAdjustModeConv>, 4, "K.EdgeDetailes",
         [](Placer& p) { p.I32(0, 1); }, "K.EdgeDetailes.EdgeAdjustMode=AdjustedCoordinate\n"},
        {"edge judgement", &MakeConv<CEdgeJugementConv>, 76, "K.Edgejudgement", &PlaceEdgeJugement,
         EdgeJugementText("K.Edgejudgement")},
        // One level below its own key, never directly under it.
        {"area judgement", &MakeConv<CAreaJudgeAreaConv>, 8, "K.Areajudge",
         [](Placer& p) {
             p.I32(0, 1000);
             p.I32(4, 307200);
         },
         "K.Areajudge.AreaJudgeArea.Lower=1000\nK.Areajudge.AreaJudgeArea.Upper=307200\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A byte keeps the low 8 bits of the number read, with or without swap.
TEST(EdgeAreaRecords, ThresholdBytesKeepTheLowEightBits)
{
    CEdgeThresConv conv;
    for (uint8_t swap : {0, 1}) {
        // 256 is 0x100 and leaves 0; -1 leaves 0xFF, which is 255. EdgeThresDifference has no line
        // and keeps its 9.
        EXPECT_EQ(Read(conv, "T.EdgeThresWidth=256\nT.EdgeThresFlatWidth=-1\n", Record{9, 9, 9}, swap, "T"),
                  (Record{9, 0, 255}));
        EXPECT_EQ(Read(conv, "T.EdgeThresDifference=511\n", Record{9, 8, 7}, swap, "T"), (Record{255, 8, 7}));
    }
}

// Two thresholds lie 3 bytes apart: each touches its own 3 bytes only, the swap neither.
TEST(EdgeAreaRecords, PackedThresholdsStayApart)
{
    CEdgeThresConv conv;
    // Bytes 0 to 2 are the first threshold, 3 to 5 the second, and byte 6 is a guard that shows a
    // write past the end.
    Record block{1, 2, 3, 4, 5, 6, 7};
    const ParamKeyMap map = record_test::MapOf("P.EdgeThreshold_1.EdgeThresDifference=40\n"
                                               "P.EdgeThreshold_1.EdgeThresWidth=50\n"
                                               "P.EdgeThreshold_1.EdgeThresFlatWidth=60\n");
    conv.FromText(&map, block.data() + 3, 1, "P.EdgeThreshold_1", -1);
    EXPECT_EQ(block, (Record{1, 2, 3, 40, 50, 60, 7}));
    EXPECT_EQ(TextOf(conv, Record(block.begin() + 3, block.end()), 1, "P.EdgeThreshold_1"),
              "P.EdgeThreshold_1.EdgeThresDifference=40\nP.EdgeThreshold_1.EdgeThresWidth=50\n"
              "P.EdgeThreshold_1.EdgeThresFlatWidth=60\n");
    for (int flag : {0, 1}) {
        conv.SwapBytes(block.data(), flag, -1);
        conv.SwapBytes(block.data() + 3, flag, -1);
        EXPECT_EQ(block, (Record{1, 2, 3, 40, 50, 60, 7}));
    }
}

// SwapBytes reverses every 32-bit value and leaves the two byte ranges at 64 to 67.
TEST(EdgeAreaRecords, JudgementSwapLeavesTheByteRanges)
{
    CEdgeJugementConv conv;
    Record r(76);
    for (uint32_t i = 0; i < 76; ++i)
        r[i] = static_cast<uint8_t>(i);
    // Builds the expected record by reversing each group of four: bytes 0, 1, 2, 3 become 3, 2, 1,
    // 0. The group at 64 is skipped because its four values are one byte each.
    Record expected = r;
    for (uint32_t at = 0; at < 76; at += 4) {
        if (at == 64)
            continue;
        std::swap(expected[at], expected[at + 3]);
        std::swap(expected[at + 1], expected[at + 2]);
    }
    for (int flag : {0, 1}) {
        Record s = r;
        conv.SwapBytes(s.data(), flag, -1);
        EXPECT_EQ(s, expected);
        // Reversal undoes itself, so a second call with the same flag restores the record; the
        // flag makes no difference to the result.
        conv.SwapBytes(s.data(), flag, -1);
        EXPECT_EQ(s, r);
    }
}

// Missing keys keep their fields; with swap 1 the kept values end in the sensor's order.
TEST(EdgeAreaRecords, MissingKeysKeepTheirFields)
{
    CEdgeMeasurementConv conv;
    for (uint8_t swap : {0, 1}) {
        // The old record is in the PC's order for both values of swap; only the expected one
        // follows swap.
        Record old(144, 0);
        Placer o(old, false);
        o.I32(0, 3);
        o.I32(4, 2);
        PlaceShapeArea(o, 8, 4);
        old[143] = 0xEE; // the byte behind PoltgonComplete
        Record expected(144, 0);
        Placer e(expected, swap == 1);
        e.I32(0, 3);
        // DirectionCCW is stored as 7, replacing the old 2. The mode stays 3 because an unknown
        // name such as NoSuchMode is treated like a missing key.
        e.I32(4, 7);
        PlaceShapeArea(e, 8, 4);
        expected[143] = 0xEE;
        EXPECT_EQ(Read(conv, "M.EdgeDirection=DirectionCCW\nM.EdgeMode=NoSuchMode\n", old, swap, "M"), expected)
            << "swap " << int(swap);
    }
}

} // namespace
