// The parameter blocks of the point and shift tools.
#include "dll/modules/point_shift_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;

// Checks how the two converters map text keys to byte offsets in the 1440-byte point record and
// the 1268-byte shift record. The Place functions build the record expected from a text without
// keys; bytes they leave out must keep the fill the record had before. The goldens pair a few
// placed fields with the lines expected for them, relative to the tool's key. The other tests read
// short texts and check single bytes, where one field decides how others are read or two fields
// share a key stem. Offsets are literals, so a layout change must be carried into all of these.
const std::string kPointKey = "Set_Module.Parameter_22.PointParam";
const std::string kShiftKey = "Set_Module.Parameter_23.ShiftParam";

void PlacePointPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    // One point of 32 x 32 at (256, 240), the others at the origin, one column and one row
    // without spacing; the complete flag and the padding keep the guard.
    p.U8(428, 1);
    p.I16(430, 32);
    p.I16(432, 32);
    // Points are X, Y pairs 4 bytes apart, so point 63 ends at 434 + 4 * 63 + 3 = 689 and the
    // column count follows at 690. All 64 are preset although the point count at 428 is 1.
    for (uint32_t n = 0; n < 64; ++n) {
        p.I16(434 + 4 * n, n == 0 ? 256 : 0);
        p.I16(436 + 4 * n, n == 0 ? 240 : 0);
    }
    p.I16(690, 1);
    p.I16(692, 1);
    p.I16(694, 0);
    p.I16(696, 0);
    // Masks lie 136 bytes apart, so the 544 bytes up to the threshold at 1244 hold four.
    PlaceNoShapes(p, 700);
    PlaceBinarizeThreshold(p, 1244);
    PlaceNoNoiseRemoval(p, 1256);
    p.I32(1288, 0);
    // A single byte; 1293 to 1295 are not placed and must keep the guard.
    p.U8(1292, 100);
    p.I32(1296, 0); // the method; the 128 judgement bytes keep the guard
    PlaceRange(p, 1428, 0, 0);
    p.I32(1436, 0);
}

// The bytes 1154, 1155, 1210 and 1211 fill the gaps between byte fields and the next 32-bit field.
// They are not placed, so the converter must leave them alone.
void PlaceShiftPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    p.I32(428, 0);
    p.I32(432, 1);
    p.I32(436, 1);
    p.I32(440, 0);
    p.I32(444, 0);
    p.I32(448, 20);
    p.I32(452, 30);
    p.I32(456, 0);
    p.I32(460, 0);
    PlaceRect(p, 464, 0, 0, 511, 479);
    PlaceNoShapes(p, 600);
    p.I32(1144, 0);
    // Two edge records of three bytes each, the second from 1148 + 3 = 1151.
    p.Raw(1148, {50, 6, 4, 50, 6, 4});
    PlaceRange(p, 1156, 0, 0);
    p.I32(1164, 0);
    p.I32(1168, 255);
    PlaceRange(p, 1172, 5, 512);
    p.I32(1180, 1);
    p.I32(1184, 0);
    p.I32(1188, 0);
    PlaceRange(p, 1192, 0, 511999);
    PlaceRange(p, 1200, -179999, 180000);
    p.Raw(1208, {1, 1});
    PlaceRange(p, 1212, 0, 511999);
    PlaceRange(p, 1220, 0, 511999);
    PlaceRange(p, 1228, 0, 479999);
    PlaceRange(p, 1236, 0, 479999);
    PlaceRange(p, 1244, 0, 99999999);
    PlaceRange(p, 1252, 0, 99999999);
    PlaceRange(p, 1260, 0, 255);
}

TEST(PointShiftParameters, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CPointParamConv>, kPointKey, &PlacePointPresets);
    ExpectEmptyTextGives(&MakeConv<CShiftParamConv>, kShiftKey, &PlaceShiftPresets);
}

TEST(PointShiftParameters, SensorOrderPresetsAsBytes)
{
    CShiftParamConv conv;
    Record r(1268, 0x11);
    // Passes no key map at all, with swap 1. The presets checked, 0 and -1, have the same four
    // bytes in either order, and the 0x11 fill differs from both, so a field left alone would
    // show.
    conv.FromText(nullptr, r.data(), 1, kShiftKey, -1);
    EXPECT_EQ(Record(r.begin() + 1164, r.begin() + 1168), (Record{0, 0, 0, 0})) << "ShiftInitAngle";
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0xFF, 0xFF, 0xFF, 0xFF})) << "ShiftRefimageNum";
}

TEST(PointShiftParameters, PointJudgementTakesTheModeJustRead)
{
    // The same text with the mode Average reads the point ranges, with Binary one byte per
    // point from the plain keys and none of the ranges, in either byte order.
    const std::string judge = kPointKey + ".PointJudgement.PointJudgePoint_";
    // One text holds both kinds of key, ranges for points 0 and 63 and a plain line for point 1,
    // so each mode meets lines it must pass over.
    const std::string points = judge + "0.UCharLower=10\n" + judge + "0.UCharUpper=20\n" + judge +
                               "63.UCharUpper=30\n" + judge + "1=1\n";
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "sensor" : "PC");
        CPointParamConv conv;
        // The 0xEE fill is neither mode's code, so the choice has to come from the mode line read
        // in this same call.
        const Record average = modules_test::Read(conv, kPointKey + ".PointDetail.PointDetailMode=Average\n" + points,
                                                  Record(1440, 0xEE), sensor ? 1 : 0, kPointKey);
        // Average stores a lower and upper byte per point at 1300 + 2 * n.
        EXPECT_EQ(Record(average.begin() + 1300, average.begin() + 1302), (Record{10, 20}));
        // Point 1 has only the plain key, which this mode does not read, and a missing range has
        // no preset, so the fill stays.
        EXPECT_EQ(Record(average.begin() + 1302, average.begin() + 1304), (Record{0xEE, 0xEE}));
        // The upper limit of point 63: 1300 + 2 * 63 + 1 = 1427.
        EXPECT_EQ(average[1427], 30);

        const Record binary = modules_test::Read(conv, kPointKey + ".PointDetail.PointDetailMode=Binary\n" + points,
                                                 Record(1440, 0xEE), sensor ? 1 : 0, kPointKey);
        // Binary stores one byte at 1300 + n, so point 1 lands on 1301, the byte that is point 0's
        // upper limit in Average.
        EXPECT_EQ(Record(binary.begin() + 1300, binary.begin() + 1303), (Record{0xEE, 1, 0xEE}));
        // Binary uses 1300 to 1363, so the range line of point 63 must not reach this byte.
        EXPECT_EQ(binary[1427], 0xEE);
    }
}

TEST(PointShiftParameters, PointFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"area and masks",
         [](Placer& p) {
             p.U8(428, 64);
             p.I16(430, 8);
             p.I16(434 + 4 * 63, -7);
             p.I16(436 + 4 * 63, 470);
             p.I16(694, 12);
             p.U8(698, 1);
             // The second mask. The values are left, top, right and bottom, so Right is 3.
             PlaceRect(p, 700 + 136, 1, 2, 3, 4);
         },
         {"PointArea.PointAreaPointNum=64", "PointArea.PointAreaSize.PointSizeWidth=8",
          "PointArea.PointAreaPoint_63.Point_X=-7", "PointArea.PointAreaPoint_63.Point_Y=470",
          "PointArea.PointAreaApace.PointProcessColumn=12", "PointArea.PointAreaComplete=TRUE",
          "PointMask_1.Area.Rect.Right=3"}},
        {"binary judgement of each point",
         [](Placer& p) {
             // The mode at 1288 is not placed here; the expected Binary is its preset code 0.
             p.U8(1292, 55);
             p.I32(1296, 1);
             p.U8(1300, 1);
             p.U8(1363, 255);
             // The pair holds a point here: the second value, at 1432, is PointY.
             PlaceRange(p, 1428, 6, -6);
             p.I32(1436, 90000);
         },
         {"PointDetail.PointDetailMode=Binary", "PointDetail.PointDetailPercentage=55",
          "PointJudgement.PointJudgeMethod=JudgementMethodIndividual", "PointJudgement.PointJudgePoint_0=1",
          "PointJudgement.PointJudgePoint_63=255", "PointInitAdjust.PointY=-6", "PointInitAngle=90000"}},
        {"average judgement of each point",
         [](Placer& p) {
             p.I32(1288, 1);
             p.Raw(1300, {3, 4});
             // The last pair, at 1300 + 2 * 63 = 1426.
             p.Raw(1426, {200, 250});
         },
         {"PointDetail.PointDetailMode=Average", "PointJudgement.PointJudgePoint_0.UCharLower=3",
          "PointJudgement.PointJudgePoint_0.UCharUpper=4", "PointJudgement.PointJudgePoint_63.UCharLower=200",
          "PointJudgement.PointJudgePoint_63.UCharUpper=250"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CPointParamConv>, 1440, kPointKey, g);
}

TEST(PointShiftParameters, ShiftFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"measurement and threshold",
         [](Placer& p) {
             p.I32(428, 2);
             p.I32(432, 14);
             p.I32(436, 0);
             p.I32(440, 8);
             p.I32(444, 2);
             p.I32(456, 2);
             p.I32(460, 5);
             p.I32(1144, 1);
             // Starts at the second edge record, whose third byte, 9, is the flat width.
             p.Raw(1151, {7, 8, 9});
         },
         {"ShiftMeasurement.ShiftAreaEdgeMode=DarkLength", "ShiftMeasurement.ShiftAreaShape=Arc",
          "ShiftMeasurement.ShiftAreaProjection=Disable", "ShiftMeasurement.ShiftAreaShift.ShiftCellNumber=8",
          "ShiftMeasurement.ShiftAreaShift.ShiftWay=ShiftWayCcw", "ShiftMeasurement.ShiftAreaMode=EdgeLightToShade",
          "ShiftMeasurement.ShiftAreaDirection=ShiftDirectionOutToIn",
          "ShiftThreshold.ShiftThresholdDivide=DivideThresholdActiveDivide",
          "ShiftThreshold.ShiftThresholdEdge_1.EdgeThresFlatWidth=9"}},
        {"details and judgement, the cell number beside the cell range",
         [](Placer& p) {
             p.I32(1164, -1);
             p.I32(1168, 3);
             PlaceRange(p, 1172, 1, 2);
             p.I32(1184, 1);
             p.I32(1188, 42);
             // The detect limits are signed bytes, so 0x80 prints as -128 and not as 128.
             p.Raw(1208, {0x80, 0x7F});
             // Radius range 1; range 0 lies 8 bytes before it, at 1244.
             PlaceRange(p, 1252, 10, 20);
             PlaceRange(p, 1260, 4, 9);
         },
         {"ShiftInitAngle=-1", "ShiftDetails.ShiftDetailsOutputCell=3", "ShiftDetails.ShiftDetailsLengthRange.Upper=2",
          "ShiftJudgement.ShiftJudgeDesignation=DesignationSpecify", "ShiftJudgement.ShiftJudgeCell=42",
          "ShiftJudgement.ShiftJudgeDetect.Lower=-128", "ShiftJudgement.ShiftJudgeRadius_1.Lower=10",
          "ShiftJudgement.ShiftJudgeCell.Lower=4", "ShiftJudgement.ShiftJudgeCell.Upper=9"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CShiftParamConv>, 1268, kShiftKey, g);
}

TEST(PointShiftParameters, CellNumberAndCellRangeReadIntoTheirOwnFields)
{
    CShiftParamConv conv;
    const std::string cell = kShiftKey + ".ShiftJudgement.ShiftJudgeCell";
    // The plain key is also the beginning of both range keys, so each line must be matched by its
    // whole key: 7 goes to 1188, 2 to 1260 and 3 to 1264.
    const ParamKeyMap map = MapOf(cell + "=7\n" + cell + ".Lower=2\n" + cell + ".Upper=3\n");
    Record r(1268, 0);
    conv.FromText(&map, r.data(), 0, kShiftKey, -1);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 1188), 7);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 1260), 2);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 1264), 3);
}

} // namespace
