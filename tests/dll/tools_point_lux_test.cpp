// The records of the point tool and the illumination correction of the lux tool.
#include "dll/tools/point_lux.h"

#include <gtest/gtest.h>

#include "tests/dll/judge_range_test_support.h"
#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

// Point i at (i x 10 - 300, 1000 - i x 33): both signs among them.
void PlacePointArea(Placer& p)
{
    p.U8(0, 0x80);
    p.I16(2, 0xFFFF);
    p.I16(4, 24);
    for (uint32_t i = 0; i < 64; ++i) {
        p.I16(6 + 4 * i, static_cast<int32_t>(i) * 10 - 300);
        p.I16(8 + 4 * i, 1000 - static_cast<int32_t>(i) * 33);
    }
    p.I16(262, 8);
    p.I16(264, 8);
    p.I16(266, 40000);
    p.I16(268, 1);
    p.U8(270, 1);
}

std::string PointAreaText(const std::string& key)
{
    const char* k = key.c_str();
    std::string text = Format("%s.PointAreaPointNum=-128\n%s.PointAreaSize.PointSizeWidth=65535\n"
                              "%s.PointAreaSize.PointSizeHeight=24\n",
                              k, k, k);
    for (int i = 0; i < 64; ++i)
        text += Format("%s.PointAreaPoint_%d.Point_X=%d\n%s.PointAreaPoint_%d.Point_Y=%d\n", k, i, i * 10 - 300, k, i,
                       1000 - i * 33);
    return text + Format("%s.PointAreaArrey.PointProcessColumn=8\n%s.PointAreaArrey.PointProcessRow=8\n"
                         "%s.PointAreaApace.PointProcessColumn=40000\n%s.PointAreaApace.PointProcessRow=1\n"
                         "%s.PointAreaComplete=TRUE\n",
                         k, k, k, k, k);
}

// The judgement's point values: a colour byte per point (selector 0), or a byte range per
// point (selector 1).
void PlaceColours(Placer& p)
{
    p.I32(0, 1);
    for (uint32_t i = 0; i < 64; ++i)
        p.U8(4 + i, i % 3 == 0 ? 1 : i == 5 ? 255 : 0);
}

std::string ColoursText(const std::string& key)
{
    std::string text = key + ".PointJudgeMethod=JudgementMethodIndividual\n";
    for (int i = 0; i < 64; ++i)
        text += Format("%s.PointJudgePoint_%d=%d\n", key.c_str(), i, i % 3 == 0 ? 1 : i == 5 ? 255 : 0);
    return text;
}

void PlaceByteRanges(Placer& p)
{
    for (uint32_t i = 0; i < 64; ++i)
        p.Raw(4 + 2 * i, {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i)});
}

std::string ByteRangesText(const std::string& key)
{
    std::string text = key + ".PointJudgeMethod=JudgementMethodPackage\n";
    for (int i = 0; i < 64; ++i)
        text += Format("%s.PointJudgePoint_%d.UCharLower=%d\n%s.PointJudgePoint_%d.UCharUpper=%d\n", key.c_str(), i, i,
                       key.c_str(), i, 255 - i);
    return text;
}

TEST(PointLuxRecords, Golden)
{
    const Golden cases[] = {
        {"point size", &MakeConv<CPointSizeConv>, 4, "S",
         [](Placer& p) {
             p.I16(0, 0xFFFF);
             p.I16(2, 0x0102);
         },
         "S.PointSizeWidth=65535\nS.PointSizeHeight=258\n"},
        {"column and row", &MakeConv<CPointProcessConv>, 4, "A",
         [](Placer& p) {
             p.I16(0, 0x8000);
             p.I16(2, 3);
         },
         "A.PointProcessColumn=32768\nA.PointProcessRow=3\n"},
        {"point arrangement", &MakeConv<CPointAreaConv>, 272, "P.PointArea", &PlacePointArea,
         PointAreaText("P.PointArea")},
        {"point detail", &MakeConv<CPointDetailConv>, 8, "P.PointDetail",
         [](Placer& p) {
             p.I32(0, 1);
             p.U8(4, 200);
         },
         "P.PointDetail.PointDetailMode=Average\nP.PointDetail.PointDetailPercentage=200\n"},
        // The member follows the detail's mode, handed over in the index argument.
        {"judgement by colour", &MakeConv<CPointJudgeConv>, 132, "P.PointJudgement", &PlaceColours,
         ColoursText("P.PointJudgement"), 0},
        {"judgement by byte ranges", &MakeConv<CPointJudgeConv>, 132, "P.PointJudgement", &PlaceByteRanges,
         ByteRangesText("P.PointJudgement"), 1},
        {"judgement of another mode: the method alone", &MakeConv<CPointJudgeConv>, 132, "P.PointJudgement",
         [](Placer& p) { p.I32(0, 1); }, "P.PointJudgement.PointJudgeMethod=JudgementMethodIndividual\n", 2},
        {"illumination", &MakeConv<CModuleLuxIlluminationConv>, 152, "L.ModuleLuxIllumination",
         [](Placer& p) {
             p.U8(0, 255);
             p.U8(1, 16);
             p.I32(4, 1);
             PlaceShapeArea(p, 8, 5);
             PlaceRanges(p, 144, 1);
         },
         "L.ModuleLuxIllumination.Reference=255\nL.ModuleLuxIllumination.Times=16\n"
         "L.ModuleLuxIllumination.Execute=Enable\n" +
             ShapeAreaText("L.ModuleLuxIllumination.Area", 5) +
             RangesText("L.ModuleLuxIllumination", {"Judgement"})},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// The mode as the owner hands it over with swap 1 (stored 00 00 00 01, the sensor's order)
// chooses the byte ranges; the point values are bytes that no byte order changes, so
// SwapBytes turns the method word alone, whatever the mode.
TEST(PointLuxRecords, JudgementModeInTheSensorsOrder)
{
    CPointJudgeConv conv;
    Record detail(8, 0);
    Placer(detail, true).I32(0, 1);
    const int mode = static_cast<int>(LoadField<int32_t>(detail.data()));
    Record r(132, 0);
    Placer sensor(r, true);
    PlaceByteRanges(sensor);
    EXPECT_EQ(TextOf(conv, r, 1, "P", mode), ByteRangesText("P"));

    Record points(132);
    for (uint32_t i = 0; i < 132; ++i)
        points[i] = static_cast<uint8_t>(i + 1);
    for (int selector : {0, 1, 2, -1}) {
        Record s = points;
        conv.SwapBytes(s.data(), 1, selector);
        EXPECT_EQ(Record(s.begin() + 4, s.end()), Record(points.begin() + 4, points.end())) << selector;
        EXPECT_EQ(Record(s.begin(), s.begin() + 4), (Record{4, 3, 2, 1})) << selector;
    }
}

// Read by colour, the bytes behind the 64 colours (68 to 131) stay as they were; another
// mode reads no point at all.
TEST(PointLuxRecords, ReadingLeavesWhatTheModeDoesNotHold)
{
    CPointJudgeConv conv;
    std::string text = "P.PointJudgeMethod=JudgementMethodIndividual\n";
    for (int i = 0; i < 64; ++i)
        text += Format("P.PointJudgePoint_%d=%d\nP.PointJudgePoint_%d.UCharLower=9\n", i, i + 300, i);
    for (uint8_t swap : {0, 1}) {
        Record start(132, 0xEE);
        const Record byColour = Read(conv, text, start, swap, "P", swap == 1 ? SensorIndex(0) : 0);
        for (uint32_t i = 0; i < 64; ++i)
            EXPECT_EQ(byColour[4 + i], static_cast<uint8_t>(i + 300)) << i;
        EXPECT_EQ(Record(byColour.begin() + 68, byColour.end()), Record(64, 0xEE));

        const Record other = Read(conv, text, start, swap, "P", swap == 1 ? SensorIndex(2) : 2);
        EXPECT_EQ(Record(other.begin() + 4, other.end()), Record(128, 0xEE));
        Record method(4, 0);
        Placer(method, swap == 1).I32(0, 1);
        EXPECT_EQ(Record(other.begin(), other.begin() + 4), method);
    }
}

// Bytes store the low 8 bits of the number read: 257 Times is 1, a point count of 200 is
// written back as -56; a 16-bit size keeps its low 16 bits.
TEST(PointLuxRecords, NarrowFieldsKeepTheLowBits)
{
    CModuleLuxIlluminationConv lux;
    CPointAreaConv area;
    for (uint8_t swap : {0, 1}) {
        const Record l = Read(lux, "L.Times=257\nL.Reference=-1\n", Record(152, 0), swap, "L");
        EXPECT_EQ(l[0], 255);
        EXPECT_EQ(l[1], 1);
        const Record a = Read(area, "A.PointAreaPointNum=200\nA.PointAreaSize.PointSizeWidth=65537\n",
                              Record(272, 0), swap, "A");
        EXPECT_EQ(a[0], 200);
        const std::string text = TextOf(area, a, swap, "A");
        EXPECT_EQ(text.substr(0, text.find("A.PointAreaSize.PointSizeHeight")),
                  "A.PointAreaPointNum=-56\nA.PointAreaSize.PointSizeWidth=1\n");
    }
}

} // namespace
