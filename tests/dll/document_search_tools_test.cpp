// The search tools' writers: the gray search with its two models and its single- and
// several-object forms, the angle, circle and line searches, each from a parameter block
// built byte by byte at its offsets in both byte orders; then the byte order against the
// converters, random blocks of exactly 1,736 bytes, the texts every line is made of, and
// the sections as OutPutCSV prints them.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/document/search_tool_doc_writers.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/exports/exports.h"
#include "dll/modules/gray_search_parameters.h"
#include "dll/modules/search_tool_parameters.h"
#include "platform/files.h"
#include "tests/dll/document_sub_record_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace document_test;

constexpr size_t kBlockBytes = 1736;
// Label expected where a code has no caption, such as camera code 4 in CircleImage.
constexpr int kEmpty = 1772;
constexpr int kUpper = 287;
constexpr int kLower = 288;
constexpr int kShape = 824;
constexpr int kArea = 974;
constexpr int kLevel = 1; // the level the module list hands a block's writer

std::string Model(int i)
{
    return "[" + FormatDocLabel(492, {i}) + "]";
}

// The indent of a row: its leading empty cells.
size_t IndentOf(const Cells& row)
{
    size_t n = 0;
    while (n < row.size() && row[n].empty())
        ++n;
    return n;
}

// The rows under the heading cell at level, up to the next row at that level or above.
std::vector<Cells> Section(const std::vector<Cells>& rows, int level, const std::string& heading)
{
    // The first match wins, so a heading text that occurs in several places needs a narrower set
    // of rows; callers narrow by calling Section on the result of Section. The indent is tested
    // before back(), which keeps a row without cells, indent 0, from reaching back() at the levels
    // used here.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (IndentOf(rows[i]) != static_cast<size_t>(level) || rows[i].back() != heading)
            continue;
        std::vector<Cells> section;
        for (size_t j = i + 1; j < rows.size() && IndentOf(rows[j]) > static_cast<size_t>(level); ++j)
            section.push_back(rows[j]);
        return section;
    }
    // Records a failure and returns no rows, so callers that index the result assert its size
    // first.
    ADD_FAILURE() << "no heading " << heading << " at level " << level;
    return {};
}

// Camera, reference image and the preprocessing heading, then the preprocessing record at
// 8 as its own writer prints it one level deeper; returns the rows after them.
std::vector<Cells> AfterOpening(const std::vector<Cells>& rows, const Image& pc, const std::vector<Row>& opening)
{
    CPreprocessDocWriter preprocess;
    // The record covers bytes 8 to 427, 420 bytes in PC order, and goes through the real
    // preprocessing writer. Its rows are thus not restated here; only their place and indent
    // inside the tool's output are checked.
    const std::vector<uint8_t> record(pc.Bytes().begin() + 8, pc.Bytes().begin() + 428);
    const std::vector<Cells> preprocessRows = ReadCsv(WriterText(preprocess, record, 0, kLevel + 1));
    const size_t count = opening.size() + preprocessRows.size();
    if (rows.size() < count) {
        ADD_FAILURE() << "only " << rows.size() << " rows";
        return {};
    }
    ExpectRows({rows.begin(), rows.begin() + static_cast<long>(opening.size())}, opening);
    EXPECT_EQ(std::vector<Cells>(rows.begin() + static_cast<long>(opening.size()), rows.begin() + static_cast<long>(count)),
              preprocessRows);
    return {rows.begin() + static_cast<long>(count), rows.end()};
}

// A rectangle (shape 1) with its four corners at +4 to +10.
Image& Rect(Image& image, size_t at, int16_t first)
{
    // With first 10 the corners become 10, 11, 12 and 13, four different values, so a swapped or
    // misplaced corner changes a printed row. RectRows expects the same run.
    image.I32(at, 1);
    for (int k = 0; k < 4; ++k)
        image.I16(at + 4 + 2 * static_cast<size_t>(k), static_cast<int16_t>(first + k));
    return image;
}

// Counterpart of Rect: labels 472 to 475 take the four int16 values in stored order. The line
// figure of LineImage is expected through it too, since its four values print under the same
// labels.
std::vector<Row> RectRows(int level, int first)
{
    return {{level, {472, std::to_string(first)}},
            {level, {473, std::to_string(first + 1)}},
            {level, {474, std::to_string(first + 2)}},
            {level, {475, std::to_string(first + 3)}}};
}

std::vector<Row> Join(std::initializer_list<std::vector<Row>> parts)
{
    std::vector<Row> rows;
    for (const std::vector<Row>& p : parts)
        rows.insert(rows.end(), p.begin(), p.end());
    return rows;
}

// Takes lower before upper, the order of the stored pair, but expects the upper row first, as it
// is printed.
std::vector<Row> RangeRows(int level, int heading, int lower, int upper)
{
    return {{level, {Bracket(heading)}}, {level + 1, {kUpper, std::to_string(upper)}},
            {level + 1, {kLower, std::to_string(lower)}}};
}

// ---- Gray search ----------------------------------------------------------------------------

struct GrayBlock {
    int32_t store0 = 1;
    int32_t store1 = 1;
    int16_t searchNumber = 1;
    // 5 is the manual reference point, which adds two offset rows; model 1's 0 is a position
    // without them. The default block thus shows both forms.
    int32_t standard0 = 5;
    int32_t standard1 = 0;
};

// The judgement ranges by offset: CoordinateX_0 at 1628, then every 8 bytes to Match_1.
constexpr size_t kJudgementAt = 1628;
// Only k = 4 and 5 get negative lower limits, -140 and -150, to show that the sign survives. No
// two limits of the ten ranges are equal, so a value read from another range's offset is noticed.
int RangeLower(int k)
{
    return k == 4 || k == 5 ? -(140 + 10 * (k - 4)) : 100 + 10 * k;
}
int RangeUpper(int k)
{
    return 101 + 10 * k;
}

Image GrayImage(bool s, const GrayBlock& g)
{
    Image image(kBlockBytes, s);
    image.I32(0, 1).I32(4, 3).I32(8, 1); // CAMERA2, reference image 3, step A on the reference image
    image.I32(428, g.store0);
    Rect(image, 440, 10);              // model 0's pattern area
    Rect(image, 576, 20);              // model 0's search area
    image.I32(712, g.store1);
    // Shape 4 stores the centre and then the radius, while GraySearchBothModelsOneObject expects
    // the radius 32 first, then 30 and 31.
    image.I32(724, 4).I16(728, 30).I16(730, 31).I16(732, 32); // model 1's pattern area, a circle
    Rect(image, 860, 40);              // model 1's search area
    // Targets 1, 0, 2 and 1 are expected as labels 1170, 1171, 1171 and 1170: only 1 gives 1170
    // here, and 0 and 2 share the other caption.
    image.U8(996, 1).U8(997, 0).U8(998, 2).U8(999, 1);        // mask targets
    // The masks lie 136 bytes apart from 1000 on. A mask without a shape prints caption 6 and no
    // area rows, but still its target.
    Rect(image, 1000, 50);             // mask 0; masks 1 to 3 have no shape
    image.I32(1544, 1).I32(1548, 3).I16(1552, g.searchNumber).I16(1554, 7000).I16(1556, 2).I16(1558, 100)
        .I16(1560, -5);
    image.U8(1566, 200).U8(1567, 3).I16(1568, 5000).I16(1570, -2).I32(1572, 2).I32(1576, 9);
    image.I32(1580, g.standard0).I32(1584, g.standard1).I16(1588, 7).I16(1590, -8).I16(1592, 9).I16(1594, 10);
    // CoordinateX_0, CoordinateX_1, CoordinateY_0, ... Match_1: ranges k = 0 to 9.
    for (int k = 0; k < 10; ++k)
        image.I32(kJudgementAt + 8 * static_cast<size_t>(k), RangeLower(k))
            .I32(kJudgementAt + 8 * static_cast<size_t>(k) + 4, RangeUpper(k));
    image.U8(1708, 1).U8(1709, 2); // the Density ranges, never printed
    // The detect limits are signed bytes: 0xFF is expected as -1.
    image.U8(1712, 0xFF).U8(1713, 5).U8(1714, 2).U8(1715, 3); // Detect_0, Detect_1
    image.I32(1716, -179999).I32(1720, 180000);                 // RelativeAngle
    // The designation limits 1 and 128 and the label 4 show up only in the form for a number other
    // than 1.
    image.I16(1724, 1).I16(1726, 128).I32(1728, 1).I32(1732, 4); // DetectNumber, Designation, Label
    return image;
}

std::vector<Cells> GrayRows(const GrayBlock& g)
{
    CGraySearchDocWriter writer;
    return RowsOfBoth(writer, [&](bool s) { return GrayImage(s, g); }, kLevel);
}

// Model i's five ranges (k = i, i + 2, ...) and its detect range under their headings.
std::vector<Row> ModelRanges(int level, int model, bool detect)
{
    // Ranges alternate between the models, so range r of a model sits at k = 2r + model. Model 1's
    // third range, heading 457, is k = 5 and runs from -150 to 151.
    const int headings[] = {448, 449, 457, 458, 484};
    std::vector<Row> rows;
    for (int r = 0; r < 5; ++r)
        for (const Row& row : RangeRows(level, headings[r], RangeLower(2 * r + model), RangeUpper(2 * r + model)))
            rows.push_back(row);
    // The several-object form has no detect range, hence the switch; the values repeat the signed
    // bytes written at 1712 to 1715.
    if (detect)
        for (const Row& row : model == 0 ? RangeRows(level, 467, -1, 5) : RangeRows(level, 467, 2, 3))
            rows.push_back(row);
    return rows;
}

// Position 5 at 1580 prints caption 1199 and is followed by the offset, 7 and -8.
const std::vector<Row> kModel0Details = {
    {2, {Model(0)}},   {3, {1029, 1178}},   {3, {1030, "200"}}, {3, {1186, "5000"}},
    {3, {Bracket(1187)}}, {4, {1193, 1199}}, {4, {448, "7"}},  {4, {449, "-8"}},
};
const std::vector<Row> kModel1Details = {
    {2, {Model(1)}},   {3, {1029, kEmpty}}, {3, {1030, "3"}}, {3, {1186, "-2"}},
    {3, {Bracket(1187)}}, {4, {1193, 1194}},
};

TEST(DocumentSearchTools, GraySearchBothModelsOneObject)
{
    const GrayBlock g;
    const std::vector<Cells> rows =
        AfterOpening(GrayRows(g), GrayImage(false, g), {{1, {860, 275}}, {1, {1060, "3"}}, {1, {Bracket(1037)}}});
    // The pattern area has a shape row and an area heading, putting its figure at level 5, while
    // the search area prints its figure straight under its own heading at level 4. The list runs
    // to the end of the block, so one missing or extra row or a wrong indent fails the comparison.
    const std::vector<Row> expected = Join({
        {{1, {Bracket(1038)}},
         {2, {Model(0)}},
         {3, {1205, 3}},
         {3, {Bracket(1170)}},
         {4, {kShape, 42}},
         {4, {Bracket(kArea)}}},
        RectRows(5, 10),
        {{3, {Bracket(1171)}}},
        RectRows(4, 20), // the search area's figure alone
        {{2, {Model(1)}},
         {3, {1205, 3}},
         {3, {Bracket(1170)}},
         {4, {kShape, 37}},
         {4, {Bracket(kArea)}},
         {5, {359, "32"}},
         {5, {444, "30"}},
         {5, {445, "31"}},
         {3, {Bracket(1171)}}},
        RectRows(4, 40),
        // The masks after the bare search areas print their shape lines again.
        {{1, {Bracket(1039)}}, {2, {Bracket(1076)}}, {3, {kShape, 42}}, {3, {Bracket(kArea)}}},
        RectRows(4, 50),
        {{3, {830, 1170}},
         {2, {Bracket(1077)}},
         {3, {kShape, 6}},
         {3, {830, 1171}},
         {2, {Bracket(1078)}},
         {3, {kShape, 6}},
         {3, {830, 1171}},
         {2, {Bracket(1079)}},
         {3, {kShape, 6}},
         {3, {830, 1170}},
         {1, {Bracket(1047)}},
         {2, {1172, "1"}},
         {2, {1093, 1095}}},
        kModel0Details,
        kModel1Details,
        {{1, {Bracket(1042)}}, {2, {Model(0)}}},
        ModelRanges(3, 0, true),
        {{2, {Model(1)}}},
        ModelRanges(3, 1, true),
        RangeRows(2, 468, -179999, 180000),
    });
    ExpectRows(rows, expected);
}

// Model 1 off: its heading and "Off" in the measurement section, no details, but its full
// ranges for a single object; no co-angle.
TEST(DocumentSearchTools, GraySearchModelOneOff)
{
    GrayBlock g;
    g.store1 = 0;
    const std::vector<Cells> rows = GrayRows(g);
    const std::vector<Cells> measurement = Section(rows, 1, Bracket(1038));
    ASSERT_GE(measurement.size(), 2u);
    // Heading and Off row must be the last two, which shows that no area rows of model 1 follow
    // even though its shapes are still in the block.
    ExpectRows({measurement.end() - 2, measurement.end()}, {{2, {Model(1)}}, {3, {1205, 4}}});
    ExpectRows(Section(rows, 1, Bracket(1047)), Join({{{2, {1172, "1"}}, {2, {1093, 1095}}}, kModel0Details}));
    // Comparing the whole section also shows that the co-angle rows, which close it when both
    // models are on, are gone.
    ExpectRows(Section(rows, 1, Bracket(1042)),
               Join({{{2, {Model(0)}}}, ModelRanges(3, 0, true), {{2, {Model(1)}}}, ModelRanges(3, 1, true)}));
}

// From two objects on: the five sorting lines, the first searching model's details alone,
// and the designation form with model 0's ranges, two levels deep with no model heading.
TEST(DocumentSearchTools, GraySearchSeveralObjects)
{
    // With store0 at 0 model 1 becomes the first model that searches, so its details are expected
    // instead; it stays on in both cases through the default store1.
    const struct {
        int32_t store0;
        std::vector<Row> details;
    } cases[] = {{1, kModel0Details}, {0, kModel1Details}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store0);
        GrayBlock g;
        g.store0 = c.store0;
        g.searchNumber = 3;
        const std::vector<Cells> rows = GrayRows(g);
        ExpectRows(Section(rows, 1, Bracket(1047)), Join({{{2, {1172, "3"}},
                                                           {2, {1185, "7000"}},
                                                           {2, {1873, 1876}},
                                                           {2, {1173, "2"}},
                                                           {2, {1174, "100"}},
                                                           {2, {1175, "-5"}},
                                                           {2, {1093, 1095}}},
                                                          c.details}));
        // These rows start at level 3 although the section heading is at level 1, as there is no
        // model heading between. Model 0's ranges are expected even when model 0 is off, and
        // without its detect range.
        ExpectRows(Section(rows, 1, Bracket(1042)),
                   Join({{{3, {970, 884}}, {3, {971, "4"}}, {3, {Bracket(1891)}}, {4, {kUpper, "128"}},
                          {4, {kLower, "1"}}},
                         ModelRanges(3, 0, false)}));
    }
}

// Only 1 is the single-object form and only 2 or more the several-object lines; any
// other number takes the designation form without them.
TEST(DocumentSearchTools, GraySearchNumberChoosesTheForms)
{
    // The extremes of int16 and the values around 1 and 2 are tried: 2 and 32767 give the sorting
    // lines, while 0, -1 and -32768 give neither these lines nor the single-object form.
    const struct {
        int16_t searchNumber;
        bool sortingLines;
        bool singleForm;
    } cases[] = {{1, false, true}, {2, true, false}, {32767, true, false}, {0, false, false}, {-1, false, false},
                 {-32768, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.searchNumber);
        GrayBlock g;
        g.searchNumber = c.searchNumber;
        const std::vector<Cells> rows = GrayRows(g);
        const std::vector<Cells> details = Section(rows, 1, Bracket(1047));
        ASSERT_GE(details.size(), 2u);
        // Row 0 is the object count whatever the form, so row 1 is the first that tells them
        // apart: label 1185 with sorting lines, label 1093 directly without them.
        EXPECT_EQ(details[1], CellsOf(c.sortingLines ? Row{2, {1185, "7000"}} : Row{2, {1093, 1095}}));
        const std::vector<Cells> evaluation = Section(rows, 1, Bracket(1042));
        ASSERT_FALSE(evaluation.empty());
        EXPECT_EQ(evaluation[0], CellsOf(c.singleForm ? Row{2, {Model(0)}} : Row{3, {970, 884}}));
    }
}

// The co-angle needs both models exactly 1; a Measurement of 2 prints an empty value but
// its areas, and counts as off for the co-angle.
TEST(DocumentSearchTools, GraySearchCoAngleOnlyWithBothModelsOn)
{
    // The values 2 and -1 are neither off nor on. A writer that only tested for nonzero would
    // print the co-angle in four of the cases marked false.
    const struct {
        int32_t store0, store1;
        bool coAngle;
    } cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, false}, {2, 2, false}, {0, 1, false}, {1, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.store0 << " " << c.store1);
        GrayBlock g;
        g.store0 = c.store0;
        g.store1 = c.store1;
        const std::vector<Cells> rows = GrayRows(g);
        const std::vector<Cells> evaluation = Section(rows, 1, Bracket(1042));
        if (c.coAngle) {
            ExpectRows(Section(evaluation, 2, Bracket(468)), {{3, {kUpper, "180000"}}, {3, {kLower, "-179999"}}});
        } else {
            // Absence has to be checked row by row, since Section would report a missing heading
            // as a failure.
            for (const Cells& row : evaluation)
                EXPECT_NE(row.back(), Bracket(468));
        }
        if (c.store1 == 2) {
            const std::vector<Cells> measurement = Section(rows, 1, Bracket(1038));
            const std::vector<Cells> model1 = Section(measurement, 2, Model(1));
            ASSERT_GE(model1.size(), 2u);
            // Only the first two rows matter: the on or off row with an empty caption, then the
            // pattern area heading, which an off model would not have.
            ExpectRows({model1.begin(), model1.begin() + 2}, {{3, {1205, kEmpty}}, {3, {Bracket(1170)}}});
        }
    }
}

// The offset of the reference point only for a manual position.
TEST(DocumentSearchTools, GraySearchReferencePointOffsetOnlyWhenManual)
{
    // Codes 0 to 5 have captions whose labels do not follow the code order; 6 and -1 are the first
    // codes beyond either end.
    const struct {
        int32_t position;
        int caption;
    } cases[] = {{0, 1194}, {1, 1197}, {2, 1195}, {3, 1196}, {4, 1198}, {5, 1199}, {6, kEmpty}, {-1, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        GrayBlock g;
        g.standard0 = c.position;
        g.store1 = 0;
        // Model(0) is a heading at level 2 in several sections, so the details section is cut out
        // first.
        const std::vector<Cells> model0 = Section(Section(GrayRows(g), 1, Bracket(1047)), 2, Model(0));
        std::vector<Row> expected = {{3, {1029, 1178}}, {3, {1030, "200"}}, {3, {1186, "5000"}},
                                     {3, {Bracket(1187)}}, {4, {1193, c.caption}}};
        if (c.position == 5) {
            expected.push_back({4, {448, "7"}});
            expected.push_back({4, {449, "-8"}});
        }
        ExpectRows(model0, expected);
    }
}

// The model heading's label is a format with one number, in both columns.
TEST(DocumentSearchTools, ModelHeadingLabelHoldsOneNumber)
{
    // Model passes exactly one integer to this format whichever text column is in use, so a text
    // with another conversion, or none, would not fit the call.
    for (const char* text : LabelTable[492].text)
        EXPECT_EQ(DocFormatConversions(text), "d") << text;
}

// ---- Angle search ---------------------------------------------------------------------------

Image AngleImage(bool s, int32_t noise)
{
    Image image(kBlockBytes, s);
    image.I32(0, 5).I32(4, -1);
    Rect(image, 428, 60);
    image.I32(576, noise);
    // 250 is above 127, so the expected text requires the threshold bytes to be read as unsigned.
    image.I32(580, 1).I32(584, 1).U8(588, 20).U8(589, 250); // Binarize and Invert are not printed
    image.I32(592, 77);                                     // StandardAngle, not printed
    image.I32(596, -90000).I32(600, 90000).I32(604, -1000).I32(608, 2000);
    return image;
}

TEST(DocumentSearchTools, ASearch)
{
    CASearchDocWriter writer;
    const std::vector<Cells> rows =
        AfterOpening(RowsOfBoth(writer, [](bool s) { return AngleImage(s, 1); }, kLevel), AngleImage(false, 1),
                     {{1, {860, 6}}, {1, {1060, 6}}, {1, {Bracket(1037)}}});
    // The area prints as bare corner rows right under the measurement heading, without a shape row
    // or area heading, so the corners stand at level 2.
    ExpectRows(rows, Join({{{1, {Bracket(1038)}}},
                           RectRows(2, 60),
                           {{1, {Bracket(1040)}}, {2, {kUpper, "250"}}, {2, {kLower, "20"}}},
                           {{1, {Bracket(1047)}}, {2, {1012, 995}}, {1, {Bracket(1042)}}},
                           RangeRows(2, 323, -90000, 90000),
                           RangeRows(2, 321, -1000, 2000)}));
}

TEST(DocumentSearchTools, ASearchNoiseModes)
{
    const struct {
        int32_t noise;
        int caption;
    } cases[] = {{0, 996}, {1, 995}, {2, kEmpty}, {-1, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noise);
        CASearchDocWriter writer;
        ExpectRows(Section(RowsOfBoth(writer, [&](bool s) { return AngleImage(s, c.noise); }, kLevel), 1,
                           Bracket(1047)),
                   {{2, {1012, c.caption}}});
    }
}

// ---- Circle search --------------------------------------------------------------------------

Image CircleImage(bool s)
{
    Image image(kBlockBytes, s);
    image.I32(0, 4).I32(4, 0);
    image.I32(428, 1).I32(432, 4).I16(436, 200).I16(438, 150).I16(440, 40);     // black circle in a circle
    // Stored as 201 and 151, then 60 and 30, but the test expects the pair 60 and 30 first.
    image.I32(568, 11).I16(572, 201).I16(574, 151).I16(576, 60).I16(578, 30);   // the double circle
    // Masks start at 704 and lie 136 bytes apart, so mask 2 is at 976.
    Rect(image, 704 + 2 * 136, 70);                                            // mask 2
    image.I32(1248, 1).I32(1252, 1).U8(1256, 10).U8(1257, 200);                // coarse threshold
    image.I32(1260, 1).I32(1264, 1).U8(1268, 30).U8(1269, 220);                // fine threshold
    image.I32(1272, 5).I32(1276, 6).I32(1280, 1).U8(1284, 3);                  // Standard, NoiseRemove: not printed
    image.I32(1312, 2).I32(1316, 0);
    // Five int32 ranges, lower before upper. Only the last two lower limits are negative, which
    // shows that the sign is kept; the absolute values 1 to 10 make each limit identifiable.
    const int32_t judge[] = {1, 2, 3, 4, 5, 6, -7, 8, -9, 10};
    for (size_t k = 0; k < 10; ++k)
        image.I32(1320 + 4 * k, judge[k]);
    // The chained setter yields a reference to the local image, so returning it plainly would copy
    // the block; std::move avoids that. The two bytes are the detect range, 1 to 2.
    return std::move(image.U8(1360, 1).U8(1361, 2));
}

TEST(DocumentSearchTools, CSearch)
{
    CCSearchDocWriter writer;
    const std::vector<Cells> rows = AfterOpening(RowsOfBoth(writer, CircleImage, kLevel), CircleImage(false),
                                                 {{1, {860, kEmpty}}, {1, {1060, "0"}}, {1, {Bracket(1037)}}});
    // Unlike the gray search masks, these print no target row after the shape or area; a mask
    // without a shape prints caption 6 alone.
    ExpectRows(rows, Join({{{1, {Bracket(1038)}},
                            {2, {909, 1216}},
                            {2, {Bracket(1171)}},
                            {3, {359, "40"}},
                            {3, {444, "200"}},
                            {3, {445, "150"}},
                            {2, {Bracket(1218)}},
                            {3, {1862, "60"}},
                            {3, {1863, "30"}},
                            {3, {444, "201"}},
                            {3, {445, "151"}},
                            {1, {Bracket(1039)}},
                            {2, {Bracket(1076)}},
                            {3, {kShape, 6}},
                            {2, {Bracket(1077)}},
                            {3, {kShape, 6}},
                            {2, {Bracket(1078)}},
                            {3, {kShape, 42}},
                            {3, {Bracket(kArea)}}},
                           RectRows(4, 70),
                           {{2, {Bracket(1079)}}, {3, {kShape, 6}}, {1, {Bracket(1040)}}},
                           RangeRows(2, 925, 10, 200),
                           RangeRows(2, 926, 30, 220),
                           {{1, {Bracket(1047)}}, {2, {1219, 1222}}, {2, {1093, 1094}}, {1, {Bracket(1042)}},
                            {2, {Bracket(1217)}}},
                           RangeRows(3, 307, 1, 2),
                           RangeRows(3, 308, 3, 4),
                           RangeRows(2, 506, 5, 6),
                           {{2, {Bracket(456)}}},
                           RangeRows(3, 457, -7, 8),
                           RangeRows(3, 458, -9, 10),
                           RangeRows(2, 467, 1, 2)}));
}

// ---- Line search ----------------------------------------------------------------------------

struct LineBlock {
    int32_t object = 1;
    int32_t mode = 0;
    int32_t coordinate = 1;
};

Image LineImage(bool s, const LineBlock& l)
{
    Image image(kBlockBytes, s);
    image.I32(0, 3).I32(4, 2);
    image.I32(428, 3).I16(432, 80).I16(434, 81).I16(436, 82).I16(438, 83); // a line
    image.I32(564, l.object);
    image.I32(568, 1).I32(572, 1).U8(576, 15).U8(577, 240);
    image.I32(580, 10).I32(584, 2).I32(588, l.mode).I32(592, l.coordinate);
    // The first eight values form four ranges that LSearchWithoutEdgeCount expects in this order;
    // 77 and 88 must not be printed.
    const int32_t judge[] = {0, 511999, 1, 479999, 2, 511998, 3, 479998, 77, 88}; // ... EdgeCount
    for (size_t k = 0; k < 10; ++k)
        image.I32(596 + 4 * k, judge[k]);
    // Detect limits again as signed bytes: 0xFE reads as -2 and 0x7F as 127, expected in the last
    // rows.
    return std::move(image.U8(636, 0xFE).U8(637, 0x7F));
}

TEST(DocumentSearchTools, LSearchWithoutEdgeCount)
{
    const LineBlock l;
    CLSearchDocWriter writer;
    const std::vector<Cells> rows =
        AfterOpening(RowsOfBoth(writer, [&](bool s) { return LineImage(s, l); }, kLevel), LineImage(false, l),
                     {{1, {860, 277}}, {1, {1060, "2"}}, {1, {Bracket(1037)}}});
    ExpectRows(rows, Join({{{1, {Bracket(1038)}}, {2, {909, 1214}}, {2, {Bracket(kArea)}}},
                           RectRows(3, 80),
                           {{1, {Bracket(1040)}}, {2, {kUpper, "240"}}, {2, {kLower, "15"}}, {1, {Bracket(1047)}},
                            {2, {907, "10"}}, {2, {908, "2"}}, {2, {994, 996}}, {2, {1093, 1095}},
                            {1, {Bracket(1042)}}, {2, {Bracket(480)}}},
                           RangeRows(3, 448, 0, 511999),
                           RangeRows(3, 449, 1, 479999),
                           {{2, {Bracket(481)}}},
                           RangeRows(3, 448, 2, 511998),
                           RangeRows(3, 449, 3, 479998),
                           RangeRows(2, 467, -2, 127)}));
}

TEST(DocumentSearchTools, LSearchCaptions)
{
    // The object labels do not rise with the code: 1 gives 1214 and 2 gives 1213. The last two
    // cases also cover mode and coordinate codes on both sides of the known ones.
    const struct {
        LineBlock block;
        int object, mode, coordinate;
    } cases[] = {
        {{0, 1, 0}, 1212, 995, 1094},
        {{1, 0, 1}, 1214, 996, 1095},
        {{2, 2, 2}, 1213, kEmpty, kEmpty},
        {{3, -1, -1}, kEmpty, kEmpty, kEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block.object);
        CLSearchDocWriter writer;
        const std::vector<Cells> rows = RowsOfBoth(writer, [&](bool s) { return LineImage(s, c.block); }, kLevel);
        const std::vector<Cells> measurement = Section(rows, 1, Bracket(1038));
        ASSERT_FALSE(measurement.empty());
        EXPECT_EQ(measurement[0], CellsOf(Row{2, {909, c.object}}));
        const std::vector<Cells> details = Section(rows, 1, Bracket(1047));
        // The section holds exactly four rows, labels 907 and 908 first, so the two captions under
        // test sit at index 2 and 3.
        ASSERT_EQ(details.size(), 4u);
        EXPECT_EQ(details[2], CellsOf(Row{2, {994, c.mode}}));
        EXPECT_EQ(details[3], CellsOf(Row{2, {1093, c.coordinate}}));
    }
}

// ---- Byte order, bad input and the texts of the lines ----------------------------------------

void PutI16(std::vector<uint8_t>& image, size_t at, int16_t value)
{
    // Writes the low byte first, the PC order: -2 becomes 0xFE, 0xFF. at() throws on an offset
    // outside the block instead of writing beyond it.
    image.at(at) = static_cast<uint8_t>(value);
    image.at(at + 1) = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

// Pairs the entry for the shared random and byte order checks with a writer that a test can call
// directly. The writer is not owned; SearchWriters points it at its static objects.
struct SearchWriter {
    AnyWriter any;
    CDocWriter* writer;
};

// shapes: where the block holds shape codes, drawn from the codes with a caption and one past
// them; more draws further selectors.
template <class Writer, class Conv>
SearchWriter SearchEntry(const char* name, CDocWriter& writer, std::vector<size_t> shapes,
                         std::function<void(std::mt19937&, std::vector<uint8_t>&)> more = nullptr)
{
    AnyWriter any{name, kBlockBytes,
                  [](const uint8_t* data, size_t size, uint8_t swap) {
                      Writer w;
                      CStdioFile file;
                      file.OpenMemoryWrite();
                      w.Write(data, static_cast<UINT>(size), &file, swap, kLevel);
                      return std::string(file.MemoryText());
                  },
                  [](std::vector<uint8_t>& image) { Conv().SwapBytes(image.data(), 1, -1); }};
    // Captures by value, since the function outlives this call and its parameters. The draw of 0
    // to 17 replaces random 32-bit values, which would almost never hit a real shape code and
    // would leave the figure rows untried.
    any.drawSelectors = [shapes, more](std::mt19937& random, std::vector<uint8_t>& image) {
        for (const size_t at : shapes)
            PutI32(image, at, static_cast<int32_t>(random() % 18), false);
        // Entries without further selectors leave more empty, and calling an empty std::function
        // throws.
        if (more)
            more(random, image);
    };
    return SearchWriter{any, &writer};
}

std::vector<SearchWriter> SearchWriters()
{
    // Static so that the pointers in the returned entries stay valid after the function returns.
    static CGraySearchDocWriter gray;
    static CASearchDocWriter angle;
    static CCSearchDocWriter circle;
    static CLSearchDocWriter line;
    return {
        SearchEntry<CGraySearchDocWriter, CGraySearchParameterConv>(
            "GraySearch", gray, {440, 576, 724, 860, 1000, 1136, 1272, 1408},
            [](std::mt19937& random, std::vector<uint8_t>& image) {
                // The cast to int comes before the subtraction; in the generator's unsigned type 0
                // - 1 would wrap. The range covers both forms and the numbers below 1.
                PutI16(image, 1552, static_cast<int16_t>(static_cast<int>(random() % 5) - 1)); // SearchNumber -1 to 3
                // 0 to 6 covers the six positions with a caption and one code beyond them, here
                // and for model 1 below.
                PutI32(image, 1580, static_cast<int32_t>(random() % 7), false);                       // StandardPosition_0
                PutI32(image, 1584, static_cast<int32_t>(random() % 7), false);
            }),
        SearchEntry<CASearchDocWriter, CASearchParamConv>("ASearch", angle, {428}),
        SearchEntry<CCSearchDocWriter, CCSearchParamConv>("CSearch", circle,
                                                          {432, 568, 704, 840, 976, 1112}),
        SearchEntry<CLSearchDocWriter, CLSearchParamConv>("LSearch", line, {428}),
    };
}

std::vector<AnyWriter> AnyWriters()
{
    std::vector<AnyWriter> writers;
    for (const SearchWriter& w : SearchWriters())
        writers.push_back(w.any);
    return writers;
}

TEST(DocumentSearchTools, SensorOrderThroughTheConverterPrintsTheSame)
{
    ExpectSensorOrderPrintsTheSame(AnyWriters(), 28121);
}

TEST(DocumentSearchTools, RandomAndShortBlocksStayInside)
{
    ExpectRandomRecordsStayInside(AnyWriters(), 4121);
}

bool IsNumber(const std::string& cell)
{
    // An optional minus needs at least one digit after it: -12 passes, while a lone minus and the
    // empty text do not. A plus sign or decimal point fails as well.
    size_t i = cell.starts_with("-") ? 1 : 0;
    if (i == cell.size())
        return false;
    // isdigit is undefined for most negative arguments, so the cast matters for label bytes above
    // 127 where char is signed.
    for (; i < cell.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(cell[i])))
            return false;
    return true;
}

// Over random blocks every caption is a label's text (plain, in brackets, or a numbered
// heading) and every value a label's text or a number.
TEST(DocumentSearchTools, EveryLineIsMadeOfLabelTexts)
{
    std::set<std::string> labels;
    for (int id = 0; id < kLabelCount; ++id) {
        labels.insert(GetLabelText(id));
        labels.insert(Bracket(id));
    }
    // The model headings are added with their number filled in, because the loop above puts label
    // 492 into the set only as an unfilled format.
    for (int i = 0; i < 2; ++i)
        labels.insert(Model(i));
    std::mt19937 random(1917);
    for (const SearchWriter& w : SearchWriters()) {
        SCOPED_TRACE(w.any.name);
        for (int round = 0; round < 100; ++round) {
            std::vector<uint8_t> block = RandomRecord(random, kBlockBytes);
            w.any.drawSelectors(random, block);
            // Odd rounds read the same bytes in the other order. The selectors were written in PC
            // order, so a 4 then reads as 0x04000000, a code without a caption, and these rounds
            // exercise the empty captions.
            for (const Cells& row : ReadCsv(WriterText(*w.writer, block, round % 2 == 0 ? 0 : 1, kLevel))) {
                const size_t indent = IndentOf(row);
                if (indent == row.size())
                    continue; // a binarize target line of label 1772 with the empty value
                const std::string& caption = row[indent];
                // The size test excludes an empty pair of brackets and keeps front() and back()
                // off an empty cell. substr drops both brackets, so [12] is tested as 12.
                const bool numbered = caption.size() > 2 && caption.front() == '[' && caption.back() == ']' &&
                                      IsNumber(caption.substr(1, caption.size() - 2));
                EXPECT_TRUE(labels.count(caption) || numbered) << caption;
                for (size_t k = indent + 1; k < row.size(); ++k)
                    EXPECT_TRUE(labels.count(row[k]) || IsNumber(row[k])) << row[k];
            }
        }
    }
}

// ---- Through OutPutCSV ------------------------------------------------------------------------

// An object type holding the four search tools prints each block through its writer, in
// either byte order.
TEST(DocumentSearchTools, SectionsThroughOutPutCsv)
{
    const struct {
        int slot;
        int32_t type;
        std::function<Image(bool)> block;
        CDocWriter* writer;
    } modules[] = {
        {2, 3, [](bool s) { return GrayImage(s, GrayBlock{}); }, &gGraySearchDocWriter},
        {7, 15, [](bool s) { return AngleImage(s, 0); }, &gASearchDocWriter},
        {8, 16, CircleImage, &gCSearchDocWriter},
        {127, 19, [](bool s) { return LineImage(s, LineBlock{}); }, &gLSearchDocWriter},
    };
    // Checked first, since a wrong table entry would otherwise only appear as a missing section
    // later.
    for (const auto& m : modules)
        EXPECT_EQ(ModuleDocWriterTable[m.type], m.writer) << m.type;
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor);
        // A fresh folder for each byte order, so the second run cannot pick up the files or the
        // CSV of the first.
        TempFolder folder;
        std::vector<uint8_t> typ(kTypBytes, 0);
        for (const auto& m : modules) {
            PutModule(typ, m.slot, "S" + std::to_string(m.slot), m.type, sensor);
            const std::vector<uint8_t> block = m.block(sensor).Bytes();
            std::copy(block.begin(), block.end(), typ.begin() + static_cast<long>(kModuleBlocksAt + kModuleBlockBytes * m.slot));
        }
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "system.sys", AsString(SystemImage(sensor))));
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "0001.typ", AsString(typ)));
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "0001.inf", AsString(InfImage("T"))));
        CStringList typFiles = {folder.Path() + "0001.typ"};
        CStringList sysFiles = {folder.Path() + "system.sys"};
        const std::string csv = folder.Path() + "doc.csv";
        OutPutCSV(csv, DOC_MODULE, "1", &typFiles, &sysFiles);
        std::string document;
        ASSERT_TRUE(ReadWholeFile(csv, document));
        for (const auto& m : modules) {
            SCOPED_TRACE(m.type);
            const std::string heading = FormatDocLabel(kLabelInsertModule, {m.slot, "S" + std::to_string(m.slot)});
            // The expected text comes from the PC order block in both runs, so the sensor order
            // run passes only if it prints the same rows. Level 2 sets the indentation, which must
            // match, as the search below is textual.
            const std::string section = WriterText(*m.writer, m.block(false).Bytes(), 0, 2);
            // An empty text would be found in any document; the length check rules out such an
            // empty success.
            ASSERT_GT(section.size(), 500u);
            EXPECT_NE(document.find(heading + "\r\n"), std::string::npos);
            EXPECT_NE(document.find(section), std::string::npos) << "the section of type " << m.type;
        }
    }
}

} // namespace
