// The area writers: every shape's figure lines with and without the shape line, the polygon's
// point list (never past its 32 stored points), the measurement areas and the circle search's
// areas, from images built at the records' offsets in both byte orders; then the byte order
// against the converters and random records in buffers of exactly their size.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dll/document/area_doc_writers.h"
#include "dll/tools/angle_circle_line_search.h"
#include "dll/tools/shape_areas.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// The caption number expected wherever a code has none of its own, such as shape 17, method 2 or
// circle 2.
constexpr int kEmpty = 1772;
constexpr int kShapeLabel = 824;
constexpr int kAreaLabel = 974;
// The layout adds up: the shape takes bytes 0 to 3, the figure starts at 4, and 32 points of 4
// bytes end at 4 + 128 = 132, where the point count follows.
constexpr size_t kShapeAreaBytes = 136;
constexpr size_t kFigureAt = 4;
constexpr size_t kPointNumAt = 132;

// A shape area whose six figure values at 4 to 14 are 101 to 106 (negative for odd ones).
Image ShapeArea(bool s, int32_t shape)
{
    // s selects the byte order in which the image stores its values, so the same calls build both
    // the PC and the sensor form of a record.
    Image image(kShapeAreaBytes, s);
    image.I32(0, shape);
    // k = 0 gives 101 at 4, k = 1 gives -102 at 6 and k = 5 gives -106 at 14. The values all
    // differ, so a line printed from the wrong offset shows, and the negative ones show a lost
    // sign.
    for (int k = 0; k < 6; ++k)
        image.I16(kFigureAt + 2 * static_cast<size_t>(k), static_cast<int16_t>(k % 2 ? -(101 + k) : 101 + k));
    // The setter's result is moved out so that the image is not copied on return.
    return std::move(image.U8(134, 1));
}

// The figure value at offset as ShapeArea stores it.
std::string FigureValue(int at)
{
    // Turns the offset back into the index ShapeArea counted with: 10 gives k = 3 and so "-104".
    // The two formulas have to be changed together.
    const int k = (at - 4) / 2;
    return std::to_string(k % 2 ? -(101 + k) : 101 + k);
}

struct ShapeCase {
    int32_t shape;
    int caption;
    // Listed in the order the lines are printed, which is not always the order of the offsets:
    // shape 4 prints the value at 8 before those at 4 and 6.
    std::vector<std::pair<int, int>> figure; // label, offset
};

const std::vector<ShapeCase>& ShapeCases()
{
    // Shapes 10, 15 and 16 have a caption but no figure lines. Shape 8, the polygon, has a list of
    // varying length and is tested on its own below; 0 and unknown codes also have their own test.
    static const std::vector<ShapeCase> cases = {
        {1, 42, {{472, 4}, {473, 6}, {474, 8}, {475, 10}}},
        {2, 1110, {{472, 4}, {473, 6}, {474, 8}, {475, 10}}},
        {3, 34, {{472, 4}, {473, 6}, {474, 8}, {475, 10}}},
        {4, 37, {{359, 8}, {444, 4}, {445, 6}}},
        {5, 39, {{506, 8}, {506, 10}, {444, 4}, {445, 6}}},
        {6, 1134, {{359, 8}, {444, 4}, {445, 6}, {472, 10}, {473, 12}}},
        {7, 1135, {{438, 8}, {439, 10}, {444, 4}, {445, 6}, {472, 12}, {473, 14}}},
        {9, 1860, {{444, 4}, {445, 6}}},
        {10, 1209, {}},
        {11, 1861, {{1862, 8}, {1863, 10}, {444, 4}, {445, 6}}},
        {12, 44, {{472, 4}, {473, 6}, {474, 8}, {475, 10}}},
        {13, 45, {{472, 4}, {473, 6}, {474, 8}, {475, 10}, {470, 12}}},
        {14, 46, {{444, 4}, {445, 6}, {1862, 8}, {1863, 10}, {480, 12}, {481, 14}}},
        {15, 983, {}},
        {16, 42, {}},
    };
    return cases;
}

std::vector<Row> FigureRows(int level, const ShapeCase& c)
{
    std::vector<Row> rows;
    for (const auto& [label, at] : c.figure)
        rows.push_back({level, {label, FigureValue(at)}});
    return rows;
}

TEST(DocumentAreaWriters, EveryShapeWithAndWithoutItsShapeLine)
{
    for (const ShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.shape);
        CShapeAreaDocWriter writer;
        // Showing the shape is the default; the first half of the test relies on it without
        // setting the flag.
        EXPECT_EQ(writer.m_bShowShape, 1);
        // The shape line and the heading stand at the level passed in, the figure one level
        // deeper. The heading is expected even for a shape without figure lines.
        std::vector<Row> shown = {{2, {kShapeLabel, c.caption}}, {2, {Bracket(kAreaLabel)}}};
        for (const Row& r : FigureRows(3, c))
            shown.push_back(r);
        ExpectRows(RowsOfBoth(writer, [&](bool s) { return ShapeArea(s, c.shape); }, 2), shown);

        writer.SetShowShape(0);
        // Without the shape line the heading goes too, but the figure lines stay at level 3. For
        // shapes 10, 15 and 16 nothing at all is printed.
        ExpectRows(RowsOfBoth(writer, [&](bool s) { return ShapeArea(s, c.shape); }, 2), FigureRows(3, c));
    }
}

// No shape and a shape without a caption print their one line whatever the flag.
TEST(DocumentAreaWriters, NoShapeAndUnknownShapePrintOneLine)
{
    // 17 and -1 lie just outside the known codes. 0x10000 has zero in its low 16 bits, so a reader
    // that cut the code to 16 bits would take it for shape 0 and print caption 6.
    const struct {
        int32_t shape;
        int caption;
    } cases[] = {{0, 6}, {17, kEmpty}, {-1, kEmpty}, {0x10000, kEmpty}};
    for (const auto& c : cases) {
        for (uint8_t show : {uint8_t{1}, uint8_t{0}}) {
            SCOPED_TRACE(testing::Message() << c.shape << " show " << int{show});
            CShapeAreaDocWriter writer;
            writer.SetShowShape(show);
            ExpectRows(RowsOfBoth(writer, [&](bool s) { return ShapeArea(s, c.shape); }, 1),
                       {{1, {kShapeLabel, c.caption}}});
        }
    }
}

Image Polygon(bool s, int16_t pointNum)
{
    Image image(kShapeAreaBytes, s);
    image.I32(0, 8);
    // Point i lies at 4 + 4 * i with the values 10 * i and -i. The last one, 31, takes bytes 128
    // to 131, directly before the point count.
    for (int i = 0; i < 32; ++i)
        image.I16(kFigureAt + 4 * static_cast<size_t>(i), static_cast<int16_t>(i * 10))
            .I16(kFigureAt + 4 * static_cast<size_t>(i) + 2, static_cast<int16_t>(-i));
    return std::move(image.I16(kPointNumAt, pointNum));
}

// PointNum points (32 at most: the record stores no more), each under its number.
TEST(DocumentAreaWriters, PolygonPointList)
{
    // Negative counts print no points and counts above 32 stop at 32. A 33rd point would be read
    // from offset 132, where the count itself lies.
    const struct {
        int16_t pointNum;
        int printed;
    } cases[] = {{3, 3}, {5, 5}, {0, 0}, {-1, 0}, {32, 32}, {33, 32}, {32767, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointNum);
        // The shape line and the heading are expected even when no point follows.
        std::vector<Row> expected = {{1, {kShapeLabel, 43}}, {1, {Bracket(kAreaLabel)}}};
        for (int i = 0; i < c.printed; ++i) {
            expected.push_back({1, {"[" + std::to_string(i) + "]"}});
            expected.push_back({2, {448, std::to_string(i * 10)}});
            expected.push_back({2, {449, std::to_string(-i)}});
        }
        CShapeAreaDocWriter writer;
        ExpectRows(RowsOfBoth(writer, [&](bool s) { return Polygon(s, c.pointNum); }, 1), expected);
    }
}

// The automatic area at 140 of the measurement area: shape, cell operation, rate, and its
// figure's first two values at 16 + 4.
Image AutoArea(Image image, size_t at, int32_t shape, int32_t cellOperation)
{
    // The offsets count from at, so the same layout serves the record on its own (at 0) and inside
    // the measurement area (at 140).
    image.I32(at, shape).I32(at + 4, cellOperation).I32(at + 8, 1).I32(at + 12, 75).I32(at + 16, 1);
    // The last two values, 55 and 66, are stored but not expected in the output, which proves that
    // the list stops after two.
    return std::move(image.I16(at + 20, 33).I16(at + 22, -44).I16(at + 24, 55).I16(at + 26, 66));
}

std::vector<Row> AutoRows(int level, int shapeCaption, int cellCaption)
{
    // The lines do not follow the record: the figure's values are printed before the cell
    // operation and the rate, though they are stored behind them.
    return {{level, {902, shapeCaption}},  {level, {Bracket(480)}},        {level + 1, {448, "33"}},
            {level + 1, {449, "-44"}},     {level, {821, cellCaption}},    {level, {904, "75"}}};
}

TEST(DocumentAreaWriters, MeasurementAreaAutoCaptions)
{
    // This shape code has a numbering of its own: 0, 1 and 2 give the captions 42, 1209 and 44,
    // which a shape area gives for 1, 10 and 12. The last case puts both codes outside their
    // range.
    const struct {
        int32_t shape;
        int32_t cellOperation;
        int shapeCaption;
        int cellCaption;
    } cases[] = {{0, 0, 42, 958}, {1, 1, 1209, 959}, {2, 2, 44, 960}, {3, -1, kEmpty, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        CMeasurementAreaAutoDocWriter writer;
        ExpectRows(RowsOfBoth(writer, [&](bool s) { return AutoArea(Image(164, s), 0, c.shape, c.cellOperation); }, 1),
                   AutoRows(1, c.shapeCaption, c.cellCaption));
    }
}

Image MeasurementArea(bool s, int32_t method)
{
    // The 304 bytes are the method (4), the manual shape area at 4 (136) and the automatic area at
    // 140 (164).
    Image image(304, s);
    image.I32(0, method).I32(4, 1).I16(8, 10).I16(10, 20).I16(12, 110).I16(14, 220);
    // The manual and the automatic area are both filled whatever the method, so printing the wrong
    // one gives visible lines instead of zeros.
    return AutoArea(std::move(image), 140, 2, 1);
}

TEST(DocumentAreaWriters, MeasurementAreaByMethod)
{
    const std::vector<Row> manual = {{2, {910, 833}},       {2, {kShapeLabel, 42}}, {2, {Bracket(kAreaLabel)}},
                                     {3, {472, "10"}},      {3, {473, "20"}},       {3, {474, "110"}},
                                     {3, {475, "220"}}};
    std::vector<Row> automatic = {{2, {910, 832}}};
    for (const Row& r : AutoRows(2, 44, 959))
        automatic.push_back(r);
    // Method 0 prints the manual area and 1 the automatic one. An unknown method prints its own
    // line with the empty caption and neither area.
    const struct {
        int32_t method;
        std::vector<Row> rows;
    } cases[] = {{0, manual}, {1, automatic}, {2, {{2, {910, kEmpty}}}}, {-1, {{2, {910, kEmpty}}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        CMeasurementAreaDocWriter writer;
        ExpectRows(RowsOfBoth(writer, [&](bool s) { return MeasurementArea(s, c.method); }, 2), c.rows);
    }
}

// Both areas as bare figures under their headings.
TEST(DocumentAreaWriters, CSearchMesurmentAreasWithoutShapeLines)
{
    const struct {
        int32_t circle;
        int caption;
    } circles[] = {{0, 1215}, {1, 1216}, {2, kEmpty}};
    for (const auto& c : circles) {
        SCOPED_TRACE(c.circle);
        CCSearchMesurmentDocWriter writer;
        const std::vector<Cells> rows = RowsOfBoth(
            writer,
            [&](bool s) {
                // The 276 bytes are the circle code (4) and two shape areas of 136 bytes, at 4 and
                // at 140. The first has shape 4, the second shape 11.
                Image image(276, s);
                image.I32(0, c.circle).I32(4, 4).I16(8, 200).I16(10, 150).I16(12, 40);
                return std::move(image.I32(140, 11).I16(144, 201).I16(146, 151).I16(148, 60).I16(150, 30));
            },
            1);
        // The two areas use neighbouring values, 200 and 150 against 201 and 151, so mixing them
        // up shows. No line with the shape label is expected for either.
        ExpectRows(rows, {{1, {909, c.caption}},
                          {1, {Bracket(1171)}},
                          {2, {359, "40"}},
                          {2, {444, "200"}},
                          {2, {445, "150"}},
                          {1, {Bracket(1218)}},
                          {2, {1862, "60"}},
                          {2, {1863, "30"}},
                          {2, {444, "201"}},
                          {2, {445, "151"}}});
    }
}

// ---- Byte order and bad input -------------------------------------------------------------

// Codes drawn at offsets of a PC-order record, each from its list of values.
using Draws = std::vector<std::pair<size_t, std::vector<int32_t>>>;
std::function<void(std::mt19937&, std::vector<uint8_t>&)> Draw(Draws draws)
{
    // The list is captured by value because the returned function is used long after the temporary
    // passed to Draw is gone. Values are written in PC order.
    return [draws](std::mt19937& random, std::vector<uint8_t>& image) {
        for (const auto& [at, values] : draws)
            PutI32(image, at, values[random() % values.size()], false);
    };
}

// Includes 0 and 17, so the paths for no shape and for an unknown shape are drawn as well.
const std::vector<int32_t> kAnyShape = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// The automatic area prints the first two values of its figure whatever its shape; a shape
// without a figure leaves those bytes unconverted, so they have no one meaning to compare.
const std::vector<int32_t> kFigureShape = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
// 3 lies past the known values of the codes drawn from this list, so the empty captions and
// skipped areas come up too.
const std::vector<int32_t> kSmallCode = {0, 1, 2, 3};

std::vector<AnyWriter> AreaWriters()
{
    std::vector<AnyWriter> writers = {
        Entry<CShapeAreaDocWriter, CShapeAreaConv>("ShapeArea"),
        Entry<CMeasurementAreaDocWriter, CMeasurementAreaConv>("MeasurementArea"),
        Entry<CMeasurementAreaAutoDocWriter, CMeasurementAreaAutoConv>("MeasurementAreaAuto"),
        Entry<CCSearchMesurmentDocWriter, CCSearchMesurmentConv>("CSearchMesurment"),
    };
    // The indices follow the order of the list above, so a writer inserted there shifts them.
    writers[0].drawSelectors = Draw({{0, kAnyShape}});
    // 0 is the method, 4 the manual area's shape, 140 the automatic area's own shape code and 156
    // = 140 + 16 the shape of its figure.
    writers[1].drawSelectors = Draw({{0, kSmallCode}, {4, kAnyShape}, {140, kSmallCode}, {156, kFigureShape}});
    writers[2].drawSelectors = Draw({{0, kSmallCode}, {4, kSmallCode}, {16, kFigureShape}});
    writers[3].drawSelectors = Draw({{0, kSmallCode}, {4, kAnyShape}, {140, kAnyShape}});
    return writers;
}

TEST(DocumentAreaWriters, SensorOrderThroughTheConverterPrintsTheSame)
{
    ExpectSensorOrderPrintsTheSame(AreaWriters(), 28125);
}

TEST(DocumentAreaWriters, RandomAndShortRecordsStayInside)
{
    ExpectRandomRecordsStayInside(AreaWriters(), 4125);
}

} // namespace
