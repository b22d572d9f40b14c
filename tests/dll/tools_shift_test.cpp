// The records of the shift tool.
#include "dll/tools/shift.h"

#include <gtest/gtest.h>

#include "dll/engine/field_access.h"
#include "tests/dll/judge_range_test_support.h"
#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

// Fills the 16 bytes from `at` on, so a caller can place the block at 0 as a record of its own or
// at 12 inside the measurement area, whose next field then starts at 12 + 16 = 28. The values and
// the lines of CellDivisionText have to change together.
void PlaceCellDivision(Placer& p, uint32_t at)
{
    p.I32(at, -1);
    p.I32(at + 4, 2);
    // Its four bytes all differ, so a wrong byte order shows in the text; in decimal it is 65536 +
    // 0x2345 = 65536 + 9029 = 74565.
    p.I32(at + 8, 0x00012345);
    p.I32(at + 12, -300);
}

std::string CellDivisionText(const std::string& key)
{
    // The pointer holds as long as `key` lives, which covers the call; each of the four %s takes
    // it once.
    const char* k = key.c_str();
    return Format("%s.ShiftCellNumber=-1\n%s.ShiftWay=ShiftWayCcw\n%s.ShiftCellWidth=74565\n%s.ShiftWidth=-300\n", k, k,
                  k, k);
}

TEST(ShiftRecords, Golden)
{
    const Golden cases[] = {
        {"cell division", &MakeConv<CShiftAreaShiftConv>, 16, "S", [](Placer& p) { PlaceCellDivision(p, 0); },
         CellDivisionText("S")},
        {"measurement area", &MakeConv<CShiftAreaConv>, 172, "S.ShiftMeasurement",
         [](Placer& p) {
             p.I32(0, 2);
             // Shape 12 prints as RotateRect; the same 12 goes to PlaceShapeArea and ShapeAreaText
             // below, and the three must agree.
             p.I32(4, 12);
             p.I32(8, 1);
             PlaceCellDivision(p, 12);
             p.I32(28, 10);
             p.I32(32, 5);
             PlaceShapeArea(p, 36, 12);
         },
         "S.ShiftMeasurement.ShiftAreaEdgeMode=DarkLength\nS.ShiftMeasurement.ShiftAreaShape=RotateRect\n"
         "S.ShiftMeasurement.ShiftAreaProjection=Enable\n" +
             CellDivisionText("S.ShiftMeasurement.ShiftAreaShift") +
             "S.ShiftMeasurement.ShiftAreaMode=EdgeShade2\n"
             "S.ShiftMeasurement.ShiftAreaDirection=ShiftDirectionOutToIn\n" +
             ShapeAreaText("S.ShiftMeasurement.ShiftAreaArea", 12)},
        {"details", &MakeConv<CShiftDetailsConv>, 16, "S.ShiftDetails",
         [](Placer& p) {
             p.I32(0, 7);
             // One range is two 32-bit values, so it takes bytes 4 to 11 and the coordinate
             // follows at 12.
             PlaceRanges(p, 4, 1);
             p.I32(12, 1);
         },
         "S.ShiftDetails.ShiftDetailsOutputCell=7\n" + RangesText("S.ShiftDetails", {"ShiftDetailsLengthRange"}) +
             "S.ShiftDetails.ShiftDetailsCoordinate=AdjustedCoordinate\n"},
        // The cell number's line comes second, the range of the same name last.
        {"judgement", &MakeConv<CShiftJudgeConv>, 84, "S.ShiftJudgement",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 3);
             PlaceRanges(p, 8, 2);
             // Two signed bytes, not 32-bit values: 0x9C is 156 - 256 = -100 and 0x64 is 100. The
             // next ranges start at 28, so bytes 26 and 27 have no line in the expected text.
             p.Raw(24, {0x9C, 0x64});
             // Seven ranges of 8 bytes run from 28 to 84, the end of the record; the last,
             // ShiftJudgeCell, lies at 28 + 6 * 8 = 76. The final 4 has to match the one given to
             // RangesText.
             PlaceRanges(p, 28, 7, 4);
         },
         "S.ShiftJudgement.ShiftJudgeDesignation=DesignationSpecify\nS.ShiftJudgement.ShiftJudgeCell=3\n" +
             RangesText("S.ShiftJudgement", {"ShiftJudgeLength", "ShiftJudgeAngle"}) +
             "S.ShiftJudgement.ShiftJudgeDetect.Lower=-100\nS.ShiftJudgement.ShiftJudgeDetect.Upper=100\n" +
             RangesText("S.ShiftJudgement",
                        {"ShiftJudgeCoordinateX_0", "ShiftJudgeCoordinateX_1", "ShiftJudgeCoordinateY_0",
                         "ShiftJudgeCoordinateY_1", "ShiftJudgeRadius_0", "ShiftJudgeRadius_1", "ShiftJudgeCell"},
                        4)},
        {"threshold", &MakeConv<CShiftThresholdConv>, 12, "S.ShiftThreshold",
         [](Placer& p) {
             p.I32(0, 0);
             // Three single bytes for each edge, at 4 to 9. They print unsigned, so 250 stays 250,
             // unlike the signed pair of the judgement record.
             p.Raw(4, {1, 2, 3, 250, 251, 252});
         },
         "S.ShiftThreshold.ShiftThresholdDivide=DivideThresholdNonDivide\n"
         "S.ShiftThreshold.ShiftThresholdEdge_0.EdgeThresDifference=1\n"
         "S.ShiftThreshold.ShiftThresholdEdge_0.EdgeThresWidth=2\n"
         "S.ShiftThreshold.ShiftThresholdEdge_0.EdgeThresFlatWidth=3\n"
         "S.ShiftThreshold.ShiftThresholdEdge_1.EdgeThresDifference=250\n"
         "S.ShiftThreshold.ShiftThresholdEdge_1.EdgeThresWidth=251\n"
         "S.ShiftThreshold.ShiftThresholdEdge_1.EdgeThresFlatWidth=252\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// The one name reads into two fields: the cell number from K.ShiftJudgeCell, the range at
// 76 from K.ShiftJudgeCell.Lower and .Upper; each without the other's lines.
TEST(ShiftRecords, JudgeCellNumberAndRangeShareTheirName)
{
    CShiftJudgeConv conv;
    const struct {
        const char* text;
        int32_t cell;
        int32_t lower;
        int32_t upper;
    } cases[] = {
        {"J.ShiftJudgeCell=3\nJ.ShiftJudgeCell.Lower=1\nJ.ShiftJudgeCell.Upper=9\n", 3, 1, 9},
        {"J.ShiftJudgeCell=3\n", 3, 11, 12},
        {"J.ShiftJudgeCell.Lower=1\nJ.ShiftJudgeCell.Upper=9\n", 10, 1, 9},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            Record start(84, 0);
            Placer s(start, false);
            // The start values 10, 11 and 12 occur in none of the texts, so a kept field is told
            // apart from one that was read.
            s.I32(4, 10);
            s.I32(76, 11);
            s.I32(80, 12);
            const Record r = Read(conv, c.text, start, swap, "J");
            Record expected(84, 0);
            // The start record has the same byte order for both flags, the expected one follows
            // the flag: with swap 1 a kept 10 must come out as 00 00 00 0A.
            Placer e(expected, swap == 1);
            e.I32(4, c.cell);
            e.I32(76, c.lower);
            e.I32(80, c.upper);
            EXPECT_EQ(r, expected) << c.text << " swap " << int(swap);
        }
    }
    // Readers by key find each field under its own path.
    EXPECT_EQ(FieldAt(kShiftJudgeTable, "ShiftJudgeCell").Offset(), 4u);
    EXPECT_EQ(FieldAt(kShiftJudgeTable, "ShiftJudgeCell.Lower").Offset(), 76u);
    EXPECT_EQ(FieldAt(kShiftJudgeTable, "ShiftJudgeCell.Upper").Offset(), 80u);
}

// Every 32-bit value of the cell division, read or kept, ends in the other byte order with
// swap 1 (the shift way by its name: a missing one is ShiftWayRight, as its enumeration
// says); a cell number of -1 sets all 32 bits.
TEST(ShiftRecords, CellDivisionKeptValuesAreSwapped)
{
    CShiftAreaShiftConv conv;
    Record start(16, 0);
    Placer s(start, false);
    s.I32(0, 5);
    s.I32(4, 1);
    s.I32(8, 0x01020304);
    s.I32(12, -2);
    Record sensor = start;
    // ShiftWayDown is the 1 that the start already holds, so the record read with swap 1 must
    // differ from the start in byte order alone, which is what SwapBytes produces.
    conv.SwapBytes(sensor.data(), 1, -1);
    EXPECT_EQ(Read(conv, "S.ShiftWay=ShiftWayDown\n", start, 1, "S"), sensor);
    EXPECT_EQ(Read(conv, "S.ShiftWay=ShiftWayDown\n", start, 0, "S"), start);

    const Record all = Read(conv, "S.ShiftCellNumber=-1\n", Record(16, 0), 1, "S");
    EXPECT_EQ(Record(all.begin(), all.begin() + 4), Record(4, 0xFF));
    // The first 20 characters are the first line without its newline: 18 up to the equals sign and
    // 2 for -1.
    EXPECT_EQ(TextOf(conv, all, 1, "S").substr(0, 20), "S.ShiftCellNumber=-1");
}

} // namespace
