// The records of the gray-scale pattern search tool.
#include "dll/tools/gray_search.h"

#include <gtest/gtest.h>

#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;

// Single values fill the bytes up to 17. From 18 on come pairs whose two elements lie side by
// side, which kDetailText numbers _0 and _1 in the same order, so the two must change together.
void PlaceDetail(Placer& p)
{
    p.I32(0, 1);
    p.I32(4, 3);
    p.I16(8, 32);
    p.I16(10, -70);
    p.I16(12, 0x0102);
    p.I16(14, 15);
    p.I16(16, -16);
    // DensityMode on and off, Density 200 and 7, Skip 1 and 8. The Skip values are the ends of the
    // allowed range: reading would store one beyond it as 1, and bytes and text would no longer
    // agree.
    p.Raw(18, {1, 0, 200, 7, 1, 8});
    p.I16(24, 650);
    p.I16(26, -1);
    p.I32(28, 4);
    p.I32(32, 0);
    p.I32(36, 5);
    p.I32(40, 2);
    p.I16(44, 11);
    p.I16(46, -12);
    p.I16(48, 13);
    p.I16(50, 0x7F00);
}

const char* const kDetailText = "D.Coordinate=AdjustedCoordinate\nD.SortType=MatchDescend\nD.SearchNumber=32\n"
                                "D.Scorethrshold=-70\nD.ReferenceLabel=258\nD.NearestNeighborDistancereX=15\n"
                                "D.NearestNeighborDistancereY=-16\nD.DensityMode_0=TRUE\nD.DensityMode_1=FALSE\n"
                                "D.Density_0=200\nD.Density_1=7\nD.Skip_0=1\nD.Skip_1=8\nD.LowerMatch_0=650\n"
                                "D.LowerMatch_1=-1\nD.Compress_0=Compress4\nD.Compress_1=Compress0\n"
                                "D.StandardPosition_0=Manual\nD.StandardPosition_1=AutoRightUpper\n"
                                "D.StandardOffset_0.Point_X=11\nD.StandardOffset_0.Point_Y=-12\n"
                                "D.StandardOffset_1.Point_X=13\nD.StandardOffset_1.Point_Y=32512\n";

// The judgement's ten 32-bit values at 0 to 76 and the relative angle at 88.
int32_t RangeValue(uint32_t k)
{
    // k 0 gives 70001 and k 1 gives -140002. Even the smallest magnitude needs more than 16 bits,
    // so a bound cut to a short cannot match.
    return (k % 2 == 1 ? -1 : 1) * static_cast<int32_t>((k + 1) * 70001);
}

void PlaceJudgement(Placer& p)
{
    for (uint32_t k = 0; k < 20; ++k)
        p.I32(4 * k, RangeValue(k));
    // The first four bytes are unsigned density ranges, so 250 and 255 stay as they are. The last
    // four are signed detect ranges, where 0xFF is -1 and 0x80 is -128.
    p.Raw(80, {10, 250, 0, 255, 0xFF, 3, 0x80, 0x7F});
    p.I32(88, -1800);
    p.I32(92, 1800);
    p.I16(96, -2);
    p.I16(98, 0x0304);
    p.I32(100, 1);
    p.I32(104, 0x01020304);
}

// n follows the offsets of PlaceJudgement: name by name, element 0 before 1, lower before upper.
// DeviateX_1 thus takes RangeValue(10) = 770011 from offset 40 and RangeValue(11) = -840012 from
// 44.
std::string JudgementText(const std::string& key)
{
    const char* k = key.c_str();
    std::string text;
    uint32_t n = 0;
    for (const char* name : {"CoordinateX", "CoordinateY", "DeviateX", "DeviateY", "Match"}) {
        for (int i = 0; i < 2; ++i) {
            text += Format("%s.%s_%d.Lower=%d\n", k, name, i, RangeValue(n++));
            text += Format("%s.%s_%d.Upper=%d\n", k, name, i, RangeValue(n++));
        }
    }
    // Each of the fourteen lines uses up one k, so a line added here needs one more argument.
    return text + Format("%s.Density_0.UCharLower=10\n%s.Density_0.UCharUpper=250\n"
                         "%s.Density_1.UCharLower=0\n%s.Density_1.UCharUpper=255\n"
                         "%s.Detect_0.Lower=-1\n%s.Detect_0.Upper=3\n%s.Detect_1.Lower=-128\n%s.Detect_1.Upper=127\n"
                         "%s.RelativeAngle.Lower=-1800\n%s.RelativeAngle.Upper=1800\n"
                         "%s.DetectNumber.ShortRange_Lower=-2\n%s.DetectNumber.ShortRange_Upper=772\n"
                         "%s.Designation=DesignationSpecify\n%s.Label=16909060\n",
                         k, k, k, k, k, k, k, k, k, k, k, k, k, k);
}

TEST(GraySearchRecords, Golden)
{
    const Golden cases[] = {
        {"search model", &MakeConv<CGSearchMeasurementConv>, 284, "G.Measurement_0",
         [](Placer& p) {
             p.I32(0, 1);
             p.I16(4, 100);
             p.I16(6, -50);
             p.I16(8, 300);
             p.I16(10, 0x0201);
             // The flag and the rectangle take the first 12 bytes, and the two 136-byte areas the
             // rest, 12 to 147 and 148 to 283.
             PlaceShapeArea(p, 12, 8);
             PlaceShapeArea(p, 148, 13);
         },
         "G.Measurement_0.Measurement=Enable\nG.Measurement_0.ReferenceRect.Left=100\n"
         "G.Measurement_0.ReferenceRect.Top=-50\nG.Measurement_0.ReferenceRect.Right=300\n"
         "G.Measurement_0.ReferenceRect.Bottom=513\n" +
             ShapeAreaText("G.Measurement_0.ReferenceArea", 8) + ShapeAreaText("G.Measurement_0.SearchArea", 13)},
        {"search details", &MakeConv<CGSearchDetailConv>, 52, "D", &PlaceDetail, kDetailText},
        {"judgement", &MakeConv<CGSearchJudgementConv>, 108, "G.Judgement", &PlaceJudgement,
         JudgementText("G.Judgement")},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A missing DensityMode is on; "FALSE" is off and any other text on.
TEST(GraySearchRecords, DensityModeWithoutAKeyIsOn)
{
    CGSearchDetailConv conv;
    const struct {
        const char* text;
        uint8_t first;
        uint8_t second;
    } cases[] = {
        {"", 1, 1},
        {"D.DensityMode_0=FALSE\n", 0, 1},
        {"D.DensityMode_0=FALSE\nD.DensityMode_1=FALSE\n", 0, 0},
        {"D.DensityMode_0=false\nD.DensityMode_1=0\n", 1, 1},
        {"D.DensityMode=FALSE\n", 1, 1},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            Record old(52, 0);
            // Neither start byte is 1, so a 1 found afterwards cannot be a kept value: an element
            // without its key is set to on.
            old[18] = 0;
            old[19] = 0x5A;
            old[22] = old[23] = 3;
            const Record r = Read(conv, c.text, old, swap, "D");
            EXPECT_EQ(r[18], c.first) << c.text;
            EXPECT_EQ(r[19], c.second) << c.text;
        }
    }
}

// Skip outside 1 to 8, read or kept, is stored as 1, compared before it becomes a byte.
TEST(GraySearchRecords, SkipOutsideOneToEightIsOne)
{
    CGSearchDetailConv conv;
    // A number outside the range does not fall back to the kept byte: Skip_0=9 over a kept 4
    // stores 1, not 4. Without a key the kept byte meets the same test, so 4 stays and 12 becomes
    // 1.
    const struct {
        const char* text;
        uint8_t kept;
        uint8_t stored;
    } cases[] = {
        {"D.Skip_0=0\n", 4, 1},    {"D.Skip_0=9\n", 4, 1},   {"D.Skip_0=-1\n", 4, 1},  {"D.Skip_0=8\n", 4, 8},
        {"D.Skip_0=1\n", 4, 1},    {"D.Skip_0=257\n", 4, 1}, {"D.Skip_0=x\n", 4, 1},   {"", 4, 4},
        {"", 12, 1},               {"", 0, 1},               {"", 255, 1},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            Record old(52, 0);
            old[22] = c.kept;
            old[23] = 12; // the second element is never in the text: kept 12 becomes 1
            const Record r = Read(conv, c.text, old, swap, "D");
            EXPECT_EQ(r[22], c.stored) << c.text << " kept " << int(c.kept);
            EXPECT_EQ(r[23], 1) << c.text;
        }
    }
}

// A missing Label becomes 0; every other missing value is kept.
TEST(GraySearchRecords, MissingLabelIsCleared)
{
    CGSearchJudgementConv conv;
    for (uint8_t swap : {0, 1}) {
        Record old(108, 0);
        Placer o(old, false);
        // The 5 stands for the values that are kept and only put into the swap's order, while the
        // label's 77 must go. The frame search judgement differs here, as it keeps a missing
        // label.
        o.I32(0, 5);
        o.I32(104, 77);
        Record expected(108, 0);
        Placer(expected, swap == 1).I32(0, 5);
        EXPECT_EQ(Read(conv, "", old, swap, "J"), expected) << "swap " << int(swap);
    }
}

// SwapBytes leaves the bytes of the detail's DensityMode, Density and Skip, and the
// judgement's byte ranges, as they are.
TEST(GraySearchRecords, SwapBytesLeavesTheByteFields)
{
    // from is included and to is not: bytes 18 to 23 of the detail, 80 to 87 of the judgement.
    const struct {
        ConvFactory make;
        uint32_t size;
        uint32_t from;
        uint32_t to;
    } cases[] = {
        {&MakeConv<CGSearchDetailConv>, 52, 18, 24},
        {&MakeConv<CGSearchJudgementConv>, 108, 80, 88},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        Record r(c.size);
        // Neighbouring bytes always differ, so no 16-bit or 32-bit field looks the same once it is
        // reversed.
        for (uint32_t i = 0; i < c.size; ++i)
            r[i] = static_cast<uint8_t>(i * 3 + 1);
        for (int flag : {0, 1}) {
            Record s = r;
            conv->SwapBytes(s.data(), flag, -1);
            EXPECT_EQ(Record(s.begin() + c.from, s.begin() + c.to), Record(r.begin() + c.from, r.begin() + c.to));
            EXPECT_NE(s, r);
            // Reversing the same fields again restores the record, so the flag can stay the same
            // for both calls.
            conv->SwapBytes(s.data(), flag, -1);
            EXPECT_EQ(s, r);
        }
    }
}

} // namespace
