// The frame writer: a block built at its offsets in both byte orders with the exact rows
// expected, the lines that its overlap, feature-area and threshold settings switch, its
// captions, then the byte order against the converter and random blocks of 1,736 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dll/document/frame_doc_writer.h"
#include "dll/modules/frame_parameters.h"
#include "tests/dll/document_image_tool_test_support.h"
#include "tests/dll/document_object_type_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

constexpr int kEmpty = 1772;
constexpr int kShapeLabel = 824;
constexpr int kAreaLabel = 974;
constexpr size_t kJudgementAt = 1472;

struct FrameCase {
    int32_t overlap, finalPattern, thresholdType;
    uint8_t targets[4];
};

// A frame block: camera 1, no reference image; the pattern a rectangle, the search area a
// circle; mask 2 a rectangle; threshold 40..100; angles -180..180, 6000 lower match, gap
// label -3, 12 detections, sort 4, rotated coordinates; standard precision, fine pattern,
// label distance 100 and angle 45, the feature area a rectangle; each judgement range at k
// from -k to 4000 + k, label 9 specified.
Image FrameBlock(bool s, const FrameCase& c)
{
    Image image(kModuleBlockBytes, s);
    image.I32(0, 1).I32(4, -1);
    image.I32(428, 1).I16(432, 192).I16(434, 176).I16(436, 319).I16(438, 303);
    image.I32(564, 4).I16(568, 256).I16(570, 240).I16(572, 90);
    image.I32(700 + 2 * 136, 1).I16(704 + 2 * 136, 1).I16(706 + 2 * 136, 2).I16(708 + 2 * 136, 3).I16(710 + 2 * 136, 4);
    for (size_t i = 0; i < 4; ++i)
        image.U8(1244 + i, c.targets[i]);
    image.U8(1248, 40).U8(1249, 100).I32(1252, c.thresholdType);
    image.I32(1280, 1).I16(1284, -180).I16(1286, 180).I16(1288, -3).I16(1290, 6000).I16(1292, 12).I32(1296, 4);
    image.I32(1300, 4).I16(1304, 63).I16(1306, 63).I32(1308, c.overlap); // the standard position is not printed
    image.I32(1312, 1).I32(1316, 1).I32(1320, 2).I32(1324, c.finalPattern);
    image.I32(1328, 1).I16(1332, 10).I16(1334, 20).I16(1336, 30).I16(1338, 40).I32(1464, 100).I32(1468, 45);
    for (int32_t k = 0; k < 64; k += 8)
        image.I32(kJudgementAt + static_cast<size_t>(k), -k).I32(kJudgementAt + static_cast<size_t>(k) + 4, 4000 + k);
    return std::move(image.I32(kJudgementAt + 64, 1).I32(kJudgementAt + 68, 9));
}

std::vector<Row> JudgementRows(int level)
{
    std::vector<Row> rows = {{level, {Bracket(1042)}}, {level + 1, {970, 884}}, {level + 1, {971, "9"}}};
    const int headings[] = {1891, 448, 449, 470, 484, 457, 458, 468};
    for (int n = 0; n < 8; ++n) {
        rows.push_back({level + 1, {Bracket(headings[n])}});
        Append(rows, Range(level + 2, 4000 + 8 * n, -8 * n));
    }
    return rows;
}

TEST(DocumentFrameWriter, OverlapManualFeatureAreaAndHandSetThreshold)
{
    const FrameCase c{1, 1, 0, {1, 0, 2, 1}};
    const std::vector<Cells> rows = RowsAfterOpening(
        gFrameDocWriter, kFrameParamTable, "Frame", [&](bool s) { return FrameBlock(s, c); }, 1);
    std::vector<Row> expected = {
        {1, {Bracket(1038)}},   {2, {Bracket(1170)}},
        {3, {kShapeLabel, 42}}, {3, {Bracket(kAreaLabel)}},
        {4, {472, "192"}},      {4, {473, "176"}},
        {4, {474, "319"}},      {4, {475, "303"}},
        {2, {Bracket(1171)}},   {3, {359, "90"}},
        {3, {444, "256"}},      {3, {445, "240"}},
        {1, {Bracket(1039)}},   {2, {Bracket(1076)}},
        {3, {kShapeLabel, 6}},  {3, {830, 1170}},
        {2, {Bracket(1077)}},   {3, {kShapeLabel, 6}},
        {3, {830, 1171}},       {2, {Bracket(1078)}},
        {3, {kShapeLabel, 42}}, {3, {Bracket(kAreaLabel)}},
        {4, {472, "1"}},        {4, {473, "2"}},
        {4, {474, "3"}},        {4, {475, "4"}},
        {3, {830, 1171}}, // a target byte other than 1 covers the search area
        {2, {Bracket(1079)}},   {3, {kShapeLabel, 6}},
        {3, {830, 1170}},       {1, {Bracket(1047)}},
        {2, {Bracket(1189)}},   {3, {287, "180"}},
        {3, {288, "-180"}},     {2, {1891, "12"}},
        {2, {1249, 5}},         {2, {1873, 1877}},
        {2, {1186, "6000"}},    {2, {1246, "-3"}},
        {2, {1093, 1095}},      {2, {Bracket(1241)}},
        {3, {1219, 1221}},      {3, {1242, 1236}},
        {3, {1247, "100"}},     {3, {1248, "45"}},
        {3, {1244, 833}},       {3, {Bracket(1245)}},
        {4, {472, "10"}},       {4, {473, "20"}},
        {4, {474, "30"}},       {4, {475, "40"}},
        {3, {Bracket(1243)}},   {4, {Bracket(1632)}},
        {5, {1238, 6}},         {5, {287, "100"}},
        {5, {288, "40"}},
    };
    Append(expected, JudgementRows(1));
    ExpectRows(rows, expected);
}

// Without overlap no label angle, an automatic feature area prints no area, and an automatic
// threshold no range.
TEST(DocumentFrameWriter, AutomaticThresholdAndFeatureAreaWithoutOverlap)
{
    const FrameCase c{0, 0, 1, {0, 0, 0, 0}};
    const std::vector<Cells> rows = RowsAfterOpening(
        gFrameDocWriter, kFrameParamTable, "Frame", [&](bool s) { return FrameBlock(s, c); }, 0);
    const auto at = std::find(rows.begin(), rows.end(), CellsOf(Row{1, {Bracket(1241)}}));
    ASSERT_NE(at, rows.end());
    std::vector<Row> expected = {{1, {Bracket(1241)}}, {2, {1219, 1221}},    {2, {1242, 1236}},    {2, {1247, "100"}},
                                 {2, {1244, 832}},     {2, {Bracket(1243)}}, {3, {Bracket(1632)}}, {4, {1238, 5}}};
    Append(expected, JudgementRows(0));
    ExpectRows({at, rows.end()}, expected);
}

// Values without a caption leave the line's value empty; a manual feature area or a hand-set
// threshold is only the value 1 or 0 exactly.
TEST(DocumentFrameWriter, CaptionsAndOtherCodes)
{
    struct Case {
        int32_t code;
        int sort, precision, extraction, overlap, finalPattern, threshold, designation;
    };
    const Case cases[] = {
        {0, 1883, 1222, 1221, 6, 832, 6, 883},
        {1, 1884, 1221, 1236, 5, 833, 5, 884},
        {2, 1875, 1220, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {3, 1876, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {5, 1878, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {6, 1879, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {7, 1880, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {8, 1881, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {9, 1882, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {10, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
        {-1, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Build build = [&](bool s) {
            Image image = FrameBlock(s, FrameCase{c.code, c.code, c.code, {0, 0, 0, 0}});
            return std::move(
                image.I32(1296, c.code).I32(1316, c.code).I32(1312, c.code).I32(kJudgementAt + 64, c.code));
        };
        const std::vector<Cells> rows = RowsOfBoth(gFrameDocWriter, build, 0);
        const auto has = [&](const Row& row) {
            return std::find(rows.begin(), rows.end(), CellsOf(row)) != rows.end();
        };
        EXPECT_TRUE(has({1, {1873, c.sort}}));
        EXPECT_TRUE(has({2, {1219, c.precision}}));
        EXPECT_TRUE(has({2, {1242, c.extraction}}));
        EXPECT_TRUE(has({1, {1249, c.overlap}}));
        EXPECT_TRUE(has({2, {1244, c.finalPattern}}));
        EXPECT_TRUE(has({4, {1238, c.threshold}}));
        EXPECT_TRUE(has({1, {970, c.designation}}));
        EXPECT_EQ(has({2, {1248, "45"}}), c.code == 1);
        EXPECT_EQ(has({2, {Bracket(1245)}}), c.code == 1);
        EXPECT_EQ(has({4, {287, "100"}}), c.code == 0);
    }
}

// ---- Byte order and bad input ----------------------------------------------------------------

// The shapes of both areas, the masks and the feature area, and the codes the lines tell apart.
std::vector<AnyWriter> FrameWriters()
{
    return {BlockWriter<CFrameParamConv>("Frame", gFrameDocWriter,
                                         WithMasks({{428, AnyShape()},
                                                    {564, AnyShape()},
                                                    {1252, Codes(2)},
                                                    {1280, Codes(2)},
                                                    {1296, Codes(10)},
                                                    {1308, Codes(2)},
                                                    {1312, Codes(2)},
                                                    {1316, Codes(3)},
                                                    {1324, Codes(2)},
                                                    {1328, AnyShape()},
                                                    {1536, Codes(2)}},
                                                   700))};
}

TEST(DocumentFrameWriter, SensorOrderThroughTheConverterPrintsTheSame)
{
    ExpectSensorOrderPrintsTheSame(FrameWriters(), 4126);
}

TEST(DocumentFrameWriter, RandomAndShortBlocksStayInside)
{
    ExpectRandomRecordsStayInside(FrameWriters(), 6214);
}

// ---- Through the document entry -------------------------------------------------------------

TEST(DocumentFrameWriter, PrintsItsSectionThroughOutPutCsv)
{
    for (const bool s : {true, false}) {
        SCOPED_TRACE(s);
        const std::vector<uint8_t> block = FrameBlock(s, FrameCase{1, 1, 0, {1, 0, 2, 1}}).Bytes();
        const std::string document = ModuleSectionDocument({{24, block}, {4, {}}}, s);
        ASSERT_GT(WriterText(gFrameDocWriter, block, s ? 1 : 0, 2).size(), 1000u);
        ExpectModuleSectionsInOrder(document, {{&gFrameDocWriter, block}}, s);
    }
}

} // namespace
