// The writers of the binary tools (area, blob, defect, shape): whole parameter blocks placed
// at their layouts' offsets in both byte orders with every line expected, the item words
// that switch item lines and ranges, the label orders, the noise step numbering; then the
// byte order against each block's converter, random blocks in buffers of exactly 1,736
// bytes, and the modules through OutPutCSV.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dll/document/blob_tool_doc_writers.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/modules/area_defect_parameters.h"
#include "dll/modules/blob_parameters.h"
#include "dll/modules/shape_parameters.h"
#include "tests/dll/document_image_tool_test_support.h"
#include "tests/dll/document_object_type_support.h"

namespace {

using namespace document_test;

constexpr size_t kBlockBytes = 1736;
constexpr int kEmpty = 1772;
constexpr int kValid = 2;
constexpr int kInvalid = 1;

// A bit-field word as the block stores it: in the sensor's order each byte's bits mirrored,
// the bytes in place.
void PutItemWord(Image& image, size_t at, uint32_t word, bool sensorOrder)
{
    for (size_t k = 0; k < 4; ++k) {
        auto byte = static_cast<uint8_t>(word >> (8 * k));
        if (sensorOrder) {
            uint8_t mirrored = 0;
            for (int b = 0; b < 8; ++b)
                if (byte & (1u << b))
                    mirrored = static_cast<uint8_t>(mirrored | (0x80u >> b));
            byte = mirrored;
        }
        image.U8(at + k, byte);
    }
}

// Where the parts every tool shares lie in its block.
struct Layout {
    size_t measurement;
    size_t masks;
    size_t threshold;
    size_t noise;
};
constexpr Layout kAreaLayout{428, 732, 1288, 1300};
constexpr Layout kLabelLayout{432, 736, 1292, 1304}; // blob, defect and shape

// The shared parts with values of their own: camera 3, reference image 7, a preprocessing
// with object "Ref image" in step A and a difference of two images, a manual rectangle,
// a rectangle and a circle among the masks, a three-level threshold, four noise steps.
void FillShared(Image& image, const Layout& layout)
{
    image.I32(0, 2).I32(4, 7);
    image.I32(8, 1);                                    // step A ProcessObject: Ref image
    image.I32(8 + 408, 2).I32(8 + 412, 0).I32(8 + 416, 3); // ABS diff of Cap image and Pre-pro B
    image.I32(layout.measurement, 0).I32(layout.measurement + 4, 1);
    image.I16(layout.measurement + 8, 10).I16(layout.measurement + 10, 20);
    image.I16(layout.measurement + 12, 110).I16(layout.measurement + 14, 220);
    const size_t mask1 = layout.masks + 136;
    image.I32(mask1, 1).I16(mask1 + 4, 1).I16(mask1 + 6, 2).I16(mask1 + 8, 3).I16(mask1 + 10, 4);
    const size_t mask3 = layout.masks + 3 * 136;
    image.I32(mask3, 4).I16(mask3 + 4, 250).I16(mask3 + 6, -240).I16(mask3 + 8, 30);
    image.U8(layout.threshold, 1).U8(layout.threshold + 1, 1).I32(layout.threshold + 4, 4);
    image.U8(layout.threshold + 8, 30).U8(layout.threshold + 9, 200);
    for (size_t i = 0; i < 4; ++i)
        image.I32(layout.noise + 8 * i, static_cast<int32_t>(i))
            .U8(layout.noise + 8 * i + 4, static_cast<uint8_t>(10 + i));
}

std::vector<Row> PreprocessRows(int level)
{
    std::vector<Row> rows = {{level, {Bracket(1037)}}};
    const int l = level + 1;
    for (int s = 0; s < 2; ++s) {
        Append(rows, {{l, {Bracket(807 + s)}}, {l + 1, {810, s == 0 ? 1060 : 1061}}, {l + 1, {811, 6}}});
        for (int j = 0; j < 8; ++j)
            Append(rows, {{l + 1, {Bracket(812 + j)}}, {l + 2, {812 + j, 6}}, {l + 2, {1435, "0"}}});
    }
    Append(rows, {{l, {Bracket(809)}}, {l + 1, {821, 1075}}, {l + 1, {"[1]"}}, {l + 2, {1687, 1061}},
                  {l + 1, {"[2]"}}, {l + 2, {1687, 808}}});
    return rows;
}

// The camera, reference-image and preprocessing lines of FillShared's block.
std::vector<Row> OpeningRows(int level)
{
    std::vector<Row> rows = {{level, {860, 276}}, {level, {1060, "7"}}};
    Append(rows, PreprocessRows(level));
    return rows;
}

// FillShared's lines from the measurement area to the noise steps.
std::vector<Row> AreaToNoiseRows(int level, int firstNoiseStep)
{
    std::vector<Row> rows;
    const int l = level;
    Append(rows, {{l, {Bracket(1038)}},     {l + 1, {910, 833}}, {l + 1, {824, 42}}, {l + 1, {Bracket(974)}},
                  {l + 2, {472, "10"}},     {l + 2, {473, "20"}}, {l + 2, {474, "110"}}, {l + 2, {475, "220"}},
                  {l, {Bracket(1039)}},     {l + 1, {Bracket(1076)}}, {l + 2, {824, 6}},
                  {l + 1, {Bracket(1077)}}, {l + 2, {824, 42}}, {l + 2, {Bracket(974)}}, {l + 3, {472, "1"}},
                  {l + 3, {473, "2"}},      {l + 3, {474, "3"}}, {l + 3, {475, "4"}},
                  {l + 1, {Bracket(1078)}}, {l + 2, {824, 6}},
                  {l + 1, {Bracket(1079)}}, {l + 2, {824, 37}}, {l + 2, {Bracket(974)}}, {l + 3, {359, "30"}},
                  {l + 3, {444, "250"}},    {l + 3, {445, "-240"}},
                  {l, {Bracket(1040)}},     {l + 1, {912, 914}}, {l + 1, {Bracket(921)}}, {l + 2, {899, 5}},
                  {l + 2, {909, 919}},      {l + 2, {287, "200"}}, {l + 2, {288, "30"}},
                  {l, {Bracket(1041)}}});
    const int kinds[] = {6, 1080, 1081, kEmpty};
    for (int i = 0; i < 4; ++i) {
        const std::string heading = "[" + std::string(GetLabelText(1041)) + std::to_string(firstNoiseStep + i) + "]";
        Append(rows, {{l + 1, {heading}}, {l + 2, {1041, kinds[i]}}, {l + 2, {1648, std::to_string(10 + i)}}});
    }
    return rows;
}

// The area filter of the labelling tools, 100 to 5000.
void FillAreaFilter(Image& image)
{
    image.I32(1336, 100).I32(1340, 5000);
}
std::vector<Row> AreaFilterRows(int level)
{
    std::vector<Row> rows = {{level + 1, {Bracket(1856)}}};
    Append(rows, Range(level + 2, 5000, 100));
    return rows;
}

// Range k of a judgement record: lower 100k - 7, upper 100k + 50.
void FillRanges(Image& image, size_t first, int count)
{
    for (int k = 0; k < count; ++k) {
        const size_t at = first + 8 * static_cast<size_t>(k);
        image.I32(at, 100 * k - 7).I32(at + 4, 100 * k + 50);
    }
}
std::vector<Row> RangeRows(int level, int heading, int k)
{
    std::vector<Row> rows = {{level + 1, {Bracket(heading)}}};
    Append(rows, Range(level + 2, 100 * k + 50, 100 * k - 7));
    return rows;
}

using ItemList = std::vector<std::pair<int, int>>; // caption, bit

// Item lines: Valid where the item's bit is set.
std::vector<Row> ItemRows(int level, const ItemList& items, uint32_t word)
{
    std::vector<Row> rows = {{level, {Bracket(1046)}}};
    for (const auto& [label, bit] : items)
        rows.push_back({level + 1, {label, (word >> bit) & 1 ? kValid : kInvalid}});
    return rows;
}

// Ranges in print order: heading, item bit, index of the range in the record.
struct RangeLine {
    int heading;
    int bit;
    int k;
};
std::vector<Row> EvaluationRanges(int level, const std::vector<RangeLine>& ranges, uint32_t word)
{
    std::vector<Row> rows;
    for (const RangeLine& r : ranges)
        if ((word >> r.bit) & 1)
            Append(rows, RangeRows(level, r.heading, r.k));
    return rows;
}

// A labelling tool's lines: the shared ones with its item lines and area filter, then its
// details up to the judgement head, then the ranges its word switches on.
std::vector<Row> LabelToolRows(int level, const ItemList& items, uint32_t word, const std::vector<Row>& details,
                               const std::vector<RangeLine>& ranges)
{
    std::vector<Row> rows = OpeningRows(level);
    Append(rows, ItemRows(level, items, word));
    Append(rows, AreaToNoiseRows(level, 0));
    Append(rows, AreaFilterRows(level));
    Append(rows, details);
    Append(rows, EvaluationRanges(level, ranges, word));
    return rows;
}

// ---- Area ---------------------------------------------------------------------------------

Image AreaBlock(bool s)
{
    Image image(kBlockBytes, s);
    FillShared(image, kAreaLayout);
    return std::move(image.I32(1332, -5).I32(1336, 245760));
}

// No item word and no details; the noise steps count from 1; the one range is the area's.
TEST(DocumentBlobToolWriters, AreaWholeBlock)
{
    std::vector<Row> expected = OpeningRows(2);
    Append(expected, AreaToNoiseRows(2, 1));
    Append(expected, {{2, {Bracket(1042)}}, {3, {Bracket(431)}}});
    Append(expected, Range(4, 245760, -5));
    ExpectRows(RowsOfBoth(gAreaDocWriter, AreaBlock, 2), expected);
}

// ---- Blob ---------------------------------------------------------------------------------

const ItemList kBlobItems = {{433, 0}, {432, 8}, {431, 1}, {436, 2}, {437, 3}, {440, 4}, {443, 5}, {446, 6}, {456, 7}};
const std::vector<RangeLine> kBlobRanges = {{433, 0, 0},  {432, 8, 12}, {431, 1, 1},  {436, 2, 2},  {438, 3, 3},
                                            {439, 3, 4},  {441, 4, 5},  {442, 4, 6},  {444, 5, 7},  {445, 5, 8},
                                            {446, 6, 9},  {457, 7, 10}, {458, 7, 11}};

Image BlobBlock(bool s, uint32_t items, int32_t order)
{
    Image image(kBlockBytes, s);
    FillShared(image, kLabelLayout);
    PutItemWord(image, 428, items, s);
    FillAreaFilter(image);
    image.I32(1344, order).I32(1348, 1).I32(1352, 0).I32(1356, 1).I16(1360, 255);
    image.I16(1364, -3).I32(1368, 1);  // gap measured from label -3's centre
    image.I32(1372, 1).I32(1376, 42); // label 42 judged
    FillRanges(image, 1380, 13);
    return image;
}

std::vector<Row> BlobRows(int level, uint32_t items, int orderItem, int orderDirection)
{
    const int l = level;
    const std::vector<Row> details = {
        {l, {Bracket(1047)}},
        {l + 1, {864, orderItem}},
        {l + 1, {975, orderDirection}},
        {l + 1, {865, 5}},
        {l + 1, {866, 6}},
        {l + 1, {867, "255"}},
        {l + 1, {1093, 1095}},
        {l + 1, {Bracket(979)}},
        {l + 2, {970, "-3"}},
        {l + 2, {981, 443}},
        {l, {Bracket(1042)}},
        {l + 1, {970, 884}},
        {l + 1, {971, "42"}},
    };
    return LabelToolRows(level, kBlobItems, items, details, kBlobRanges);
}

// Bits 0 and 8 alone: the first two item lines valid, and only the count and total-area
// ranges, in that order. Bits above 8 switch nothing.
TEST(DocumentBlobToolWriters, BlobItemWordSwitchesItemLinesAndRanges)
{
    for (const uint32_t items : {0x101u, 0x1FFu, 0u, 0xFFFFFE00u, 0x80u, 0x8000000Fu}) {
        SCOPED_TRACE(testing::Message() << std::hex << items);
        ExpectRows(RowsOfBoth(gBlobDocWriter, [&](bool s) { return BlobBlock(s, items, 0); }, 2),
                   BlobRows(2, items, 880, 977));
    }
}

TEST(DocumentBlobToolWriters, BlobLabelOrderNamesItemAndDirection)
{
    const struct {
        int32_t order;
        int item;
        int direction;
    } cases[] = {{0, 880, 977},  {1, 431, 977},  {2, 431, 976},  {3, 436, 977},     {4, 436, 976},
                 {5, 438, 977},  {6, 438, 976},  {7, 439, 977},  {8, 439, 976},     {9, 441, 977},
                 {10, 441, 976}, {11, 442, 977}, {12, 442, 976}, {13, 444, 977},    {14, 444, 976},
                 {15, 445, 977}, {16, 445, 976}, {17, 446, 977}, {18, 446, 976},    {19, 1884, 977},
                 {20, 1883, 977}, {21, kEmpty, kEmpty}, {-1, kEmpty, kEmpty}, {0x10000, kEmpty, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ExpectRows(RowsOfBoth(gBlobDocWriter, [&](bool s) { return BlobBlock(s, 1, c.order); }, 1),
                   BlobRows(1, 1, c.item, c.direction));
    }
}

// Captions outside their lists print empty values and keep their lines.
TEST(DocumentBlobToolWriters, BlobDetailAndJudgeCodesWithoutCaption)
{
    const std::vector<Cells> rows = RowsOfBoth(
        gBlobDocWriter,
        [](bool s) {
            Image image = BlobBlock(s, 1, 0);
            image.I32(1348, 2).I32(1352, -1).I32(1356, 2).I32(1368, 2).I32(1372, 2);
            return image;
        },
        1);
    std::vector<Row> expected = BlobRows(1, 1, 880, 977);
    const auto replace = [&](int label, int value, int occurrence) {
        for (Row& r : expected)
            if (r.cells.size() == 2 && r.cells[0] == Cell{label} && occurrence-- == 0)
                r.cells[1] = value;
    };
    replace(865, kEmpty, 0);
    replace(866, kEmpty, 0);
    replace(1093, kEmpty, 0);
    replace(981, kEmpty, 0);
    replace(970, kEmpty, 1); // the designation, after the gap's target label
    ExpectRows(rows, expected);
}

// ---- Defect -------------------------------------------------------------------------------

const ItemList kDefectItems = {{433, 0}, {431, 1}, {436, 2}, {437, 3}, {440, 4}, {443, 5}, {446, 6}};
const std::vector<RangeLine> kDefectRanges = {{433, 0, 0}, {431, 1, 1}, {436, 2, 2}, {438, 3, 3}, {439, 3, 4},
                                              {441, 4, 5}, {442, 4, 6}, {444, 5, 7}, {445, 5, 8}, {470, 6, 9}};

Image DefectBlock(bool s, uint32_t items, int32_t order)
{
    Image image(kBlockBytes, s);
    FillShared(image, kLabelLayout);
    PutItemWord(image, 428, items, s);
    FillAreaFilter(image);
    image.I32(1344, order).I32(1348, 0).I32(1352, 1).I32(1356, 0).I16(1360, -2);
    image.I32(1364, 0).I32(1368, 9);
    FillRanges(image, 1372, 10);
    return image;
}

std::vector<Row> DefectRows(int level, uint32_t items, int order)
{
    const int l = level;
    const std::vector<Row> details = {
        {l, {Bracket(1047)}},
        {l + 1, {864, order}},
        {l + 1, {865, 6}},
        {l + 1, {866, 5}},
        {l + 1, {867, "-2"}},
        {l + 1, {1093, 1094}},
        {l, {Bracket(1042)}},
        {l + 1, {970, 883}},
        {l + 1, {971, "9"}},
    };
    return LabelToolRows(level, kDefectItems, items, details, kDefectRanges);
}

// Seven items; bits 7 and 8 belong to no defect item and switch nothing.
TEST(DocumentBlobToolWriters, DefectItemsAndRanges)
{
    for (const uint32_t items : {0x7Fu, 0x41u, 0x180u, 0u}) {
        SCOPED_TRACE(testing::Message() << std::hex << items);
        ExpectRows(RowsOfBoth(gDefectDocWriter, [&](bool s) { return DefectBlock(s, items, 1); }, 2),
                   DefectRows(2, items, 882));
    }
}

// Orders 3 and 4 exist in the data but the defect tool prints no caption for them.
TEST(DocumentBlobToolWriters, DefectLabelOrders)
{
    const struct {
        int32_t order;
        int caption;
    } cases[] = {{0, 880}, {1, 882}, {2, 881}, {3, kEmpty}, {4, kEmpty}, {-1, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ExpectRows(RowsOfBoth(gDefectDocWriter, [&](bool s) { return DefectBlock(s, 0x7F, c.order); }, 1),
                   DefectRows(1, 0x7F, c.caption));
    }
}

// ---- Shape --------------------------------------------------------------------------------

const ItemList kShapeItems = {{433, 0}, {431, 1}, {436, 2}, {437, 3}, {440, 4}, {443, 5}, {446, 6}, {499, 7}, {500, 8}};
// Each size by its maximum first.
const std::vector<RangeLine> kShapeRanges = {{433, 0, 0},  {431, 1, 1},  {436, 2, 2},   {438, 3, 3},  {439, 3, 4},
                                             {441, 4, 5},  {442, 4, 6},  {444, 5, 7},   {445, 5, 8},  {306, 6, 9},
                                             {355, 7, 11}, {354, 7, 10}, {357, 8, 13},  {356, 8, 12}};

Image ShapeBlock(bool s, uint32_t items, int32_t order)
{
    Image image(kBlockBytes, s);
    FillShared(image, kLabelLayout);
    PutItemWord(image, 428, items, s);
    FillAreaFilter(image);
    image.I32(1344, order).I32(1348, 1).I32(1352, 1).I32(1356, 1).I16(1360, 1);
    image.I16(1362, 11).I16(1364, -12).U8(1366, 0xEE).U8(1367, 0xDD); // OffsetX, OffsetY, two spare bytes
    image.I32(1368, 1).I32(1372, 0);
    FillRanges(image, 1376, 14);
    return image;
}

std::vector<Row> ShapeRows(int level, uint32_t items, int order)
{
    const int l = level;
    const std::vector<Row> details = {
        {l, {Bracket(1047)}},
        {l + 1, {864, order}},
        {l + 1, {865, 5}},
        {l + 1, {866, 5}},
        {l + 1, {867, "1"}},
        {l + 1, {1093, 1095}},
        {l + 1, {944, "-12"}}, // Width blank: OffsetY
        {l + 1, {945, "11"}},  // Height blank: OffsetX
        {l, {Bracket(1042)}},
        {l + 1, {970, 884}},
        {l + 1, {971, "0"}},
    };
    return LabelToolRows(level, kShapeItems, items, details, kShapeRanges);
}

TEST(DocumentBlobToolWriters, ShapeItemsRangesAndBlanks)
{
    for (const uint32_t items : {0x1FFu, 0x180u, 0x101u, 0u, 0xFFFFFE00u}) {
        SCOPED_TRACE(testing::Message() << std::hex << items);
        ExpectRows(RowsOfBoth(gShapeDocWriter, [&](bool s) { return ShapeBlock(s, items, 2); }, 2),
                   ShapeRows(2, items, 881));
    }
}

TEST(DocumentBlobToolWriters, ShapeLabelOrders)
{
    const struct {
        int32_t order;
        int caption;
    } cases[] = {{0, 880}, {1, 882}, {2, 881}, {3, 1884}, {4, 1883}, {5, kEmpty}, {-2, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ExpectRows(RowsOfBoth(gShapeDocWriter, [&](bool s) { return ShapeBlock(s, 0, c.order); }, 1),
                   ShapeRows(1, 0, c.caption));
    }
}

// The step headings: 1 to 4 in the area tool, 0 to 3 in the labelling tools.
TEST(DocumentBlobToolWriters, NoiseStepNumbering)
{
    const struct {
        const char* name;
        CDocWriter* writer;
        int first;
    } cases[] = {{"Area", &gAreaDocWriter, 1}, {"Blob", &gBlobDocWriter, 0}, {"Defect", &gDefectDocWriter, 0},
                 {"Shape", &gShapeDocWriter, 0}};
    const std::string noise = GetLabelText(1041);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> numbers;
        for (const Cells& row : ReadCsv(WriterText(*c.writer, std::vector<uint8_t>(kBlockBytes, 0), 0, 1)))
            if (row.size() == 3 && row[2].starts_with("[" + noise) && row[2] != Bracket(1041))
                numbers.push_back(row[2].substr(1 + noise.size(), row[2].size() - noise.size() - 2));
        EXPECT_EQ(numbers, (std::vector<std::string>{std::to_string(c.first), std::to_string(c.first + 1),
                                                     std::to_string(c.first + 2), std::to_string(c.first + 3)}));
    }
}

// ---- Byte order and bad input -------------------------------------------------------------

// The automatic area prints its figure's first two values whatever its shape; a shape
// without a figure leaves them unconverted, so they have no one meaning to compare.
const std::vector<int32_t> kFigureShape = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};

// The measurement area's method and shapes, and every mask's shape, from their codes.
Draws SharedDraws(const Layout& layout)
{
    return WithMasks({{layout.measurement, Codes(2)},
                      {layout.measurement + 4, AnyShape()},
                      {layout.measurement + 140, Codes(3)},
                      {layout.measurement + 156, kFigureShape}},
                     layout.masks);
}

std::vector<AnyWriter> BlobToolWriters()
{
    return {
        BlockWriter<CAreaParameterConv>("Area", gAreaDocWriter, SharedDraws(kAreaLayout)),
        BlockWriter<CBlobParameterConv>("Blob", gBlobDocWriter, SharedDraws(kLabelLayout)),
        BlockWriter<CDefectParamConv>("Defect", gDefectDocWriter, SharedDraws(kLabelLayout)),
        BlockWriter<CShapeParamConv>("Shape", gShapeDocWriter, SharedDraws(kLabelLayout)),
    };
}

TEST(DocumentBlobToolWriters, SensorOrderThroughTheConverterPrintsTheSame)
{
    ExpectSensorOrderPrintsTheSame(BlobToolWriters(), 28122);
}

TEST(DocumentBlobToolWriters, RandomAndShortBlocksStayInside)
{
    ExpectRandomRecordsStayInside(BlobToolWriters(), 4122);
}

// ---- Through OutPutCSV --------------------------------------------------------------------

// An object type with one module of each tool in slots 0 to 3: its module section prints each
// block through its tool's writer, one level below the module's line, in either byte order.
TEST(DocumentBlobToolWriters, ModulesThroughOutPutCsv)
{
    const struct {
        int32_t type;
        int caption;
        CDocWriter* writer;
        std::function<Image(bool)> block;
    } modules[] = {
        {5, 406, &gAreaDocWriter, AreaBlock},
        {6, 408, &gBlobDocWriter, [](bool s) { return BlobBlock(s, 0x1FF, 6); }},
        {17, 386, &gDefectDocWriter, [](bool s) { return DefectBlock(s, 0x41, 2); }},
        {20, 425, &gShapeDocWriter, [](bool s) { return ShapeBlock(s, 0x180, 3); }},
    };
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor);
        std::vector<ModuleBlock> blocks;
        // <<品種番号 0001>>, then the module list's heading.
        std::string expected =
            "<<\x95\x69\x8e\xed\x94\xd4\x8d\x86 0001>>\r\n,---" + std::string(GetLabelText(66)) + "---\r\n";
        for (size_t slot = 0; slot < std::size(modules); ++slot) {
            const auto& m = modules[slot];
            blocks.push_back({m.type, m.block(sensor).Bytes()});
            expected += "," + FormatDocLabel(kLabelInsertModule, {static_cast<int>(slot), "M" + std::to_string(slot)}) +
                        "\r\n,," + GetLabelText(173) + "," + GetLabelText(m.caption) + "\r\n";
            const std::string section = WriterText(*m.writer, m.block(false).Bytes(), 0, 2);
            ASSERT_NE(section.find(Bracket(1042)), std::string::npos);
            expected += section;
        }
        EXPECT_EQ(ModuleSectionDocument(blocks, sensor), expected + "\r\n");
    }
}

} // namespace
