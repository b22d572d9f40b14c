// The edge, pitch, point and shift writers and the sections the image tools share (masks,
// bare areas): blocks built at their offsets in both byte orders with the exact rows
// expected, the cases each writer tells apart, then the byte order against the converters
// and random blocks in buffers of exactly 1,736 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_mask_section.h"
#include "dll/document/edge_tool_doc_writers.h"
#include "dll/modules/edge_pitch_parameters.h"
#include "dll/modules/frame_parameters.h"
#include "dll/modules/point_shift_parameters.h"
#include "tests/dll/document_image_tool_test_support.h"
#include "tests/dll/document_object_type_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// The label expected wherever a stored code has no caption, such as shape 99 in a mask. Where such
// a code should give a heading, the rows expect empty brackets, written either as Bracket(kEmpty)
// or as "[]".
constexpr int kEmpty = 1772;
constexpr int kShapeLabel = 824;
// Heading above a figure's coordinates in masks and in pitch and shift areas. Edge blocks put
// label 825 there instead, and the point section uses this same label with a number behind it.
constexpr int kAreaLabel = 974;

// A rectangle at offset at of a block: shape 1, corners left, top, right, bottom.
Image& PutRect(Image& image, size_t at, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    // Fills 12 bytes: the shape code as four bytes, then four signed 16-bit coordinates from at +
    // 4. The image comes back by reference so that calls chain; a caller that needs a different
    // shape overwrites the first four bytes afterwards.
    return image.I32(at, 1).I16(at + 4, left).I16(at + 6, top).I16(at + 8, right).I16(at + 10, bottom);
}

// The rows of a rectangle's figure, one caption and one decimal value each, in stored order.
// Negative coordinates keep their sign, as the tests with -5 and -40 need.
std::vector<Row> RectRows(int level, int left, int top, int right, int bottom)
{
    return {{level, {472, std::to_string(left)}},
            {level, {473, std::to_string(top)}},
            {level, {474, std::to_string(right)}},
            {level, {475, std::to_string(bottom)}}};
}

// ---- Mask section and bare area -------------------------------------------------------------

// Prints the masks of an edge block (without targets) or of a frame block (with them), and the
// edge block's first measurement area bare, through one shape-area writer it keeps.
class MaskSectionWriter final : public CDocWriter {
public:
    // The flag picks both the block layout and the table its fields are looked up in, so a block
    // built for one layout must not be given to a writer made for the other.
    explicit MaskSectionWriter(bool targets)
            : targets_(targets)
    {
    }
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override
    {
        const DocRecord block(data, size, swap);
        // With targets, each mask is followed by a line saying what it covers, read from a second
        // field. The bare area belongs to the edge layout, so this branch returns before it.
        if (targets_) {
            WriteDocMaskSection(area, file, level, block, DocFieldAt(kFrameParamTable, "FrameMask"),
                                DocFieldAt(kFrameParamTable, "FrameMaskTarget"));
            return;
        }
        WriteDocMaskSection(area, file, level, block, DocFieldAt(kEdgeParameterTable, "EdgeMask"));
        WriteDocBareArea(area, file, level, block, DocFieldAt(kEdgeParameterTable, "EdgeMeasurement_0.EdgeArea"));
    }
    // Public so that a test can look at the shape-area writer's state after printing. One writer
    // serves the masks and the bare area, so a flag changed for the one would carry over to the
    // other.
    CShapeAreaDocWriter area;

private:
    bool targets_;
};

TEST(DocumentMaskSection, FourMasksWithShapeLinesThenABareArea)
{
    MaskSectionWriter writer(false);
    // Masks lie 136 bytes apart from 716, so mask 1 starts at 852 and mask 3 at 1124. Masks 0 and
    // 2 are left untouched and are expected as shape 0, which has a shape line and no figure.
    const Build build = [](bool s) {
        Image image(kModuleBlockBytes, s);
        PutRect(image, 716 + 136, 1, 2, 3, 4);                // mask 1
        image.I32(716 + 3 * 136, 99);                         // mask 3: a shape without a caption
        // PutRect returns a reference to the local image, so the move hands the block out of the
        // lambda without copying it.
        return std::move(PutRect(image, 436, -5, 6, 70, 80)); // edge 0's area
    };
    std::vector<Row> expected = {{1, {Bracket(1039)}}, {2, {Bracket(1076)}},   {3, {kShapeLabel, 6}},
                                 {2, {Bracket(1077)}}, {3, {kShapeLabel, 42}}, {3, {Bracket(kAreaLabel)}}};
    Append(expected, RectRows(4, 1, 2, 3, 4));
    Append(expected, {{2, {Bracket(1078)}}, {3, {kShapeLabel, 6}}, {2, {Bracket(1079)}}, {3, {kShapeLabel, kEmpty}}});
    // The bare area gives its four coordinates at level 2 with no shape line and no heading,
    // whereas the same kind of rectangle in mask 1 has both above it.
    Append(expected, RectRows(2, -5, 6, 70, 80));
    ExpectRows(RowsOfBoth(writer, build, 1), expected);
    // The bare area leaves out the shape line, yet the flag must read 1 afterwards; otherwise the
    // next area printed through this writer would lose its shape line too.
    EXPECT_EQ(writer.area.m_bShowShape, 1);
}

TEST(DocumentMaskSection, EachMaskFollowedByWhatItCovers)
{
    MaskSectionWriter writer(true);
    const Build build = [](bool s) {
        Image image(kModuleBlockBytes, s);
        PutRect(image, 700, 10, 20, 30, 40);
        // Target bytes 1, 0, 2, 1 for masks 0 to 3 give labels 1170, 1171, 1171, 1170. The 2 shows
        // that just the value 1 selects 1170 and that other values fall in with 0.
        return std::move(image.U8(1244, 1).U8(1245, 0).U8(1246, 2).U8(1247, 1));
    };
    std::vector<Row> expected = {{0, {Bracket(1039)}},
                                 {1, {Bracket(1076)}},
                                 {2, {kShapeLabel, 42}},
                                 {2, {Bracket(kAreaLabel)}}};
    Append(expected, RectRows(3, 10, 20, 30, 40));
    // The target line follows a mask even when its shape is 0 and it has no figure, so masks 1 to
    // 3 take three rows each.
    Append(expected,
           {{2, {830, 1170}},
            {1, {Bracket(1077)}},
            {2, {kShapeLabel, 6}},
            {2, {830, 1171}},
            {1, {Bracket(1078)}},
            {2, {kShapeLabel, 6}},
            {2, {830, 1171}},
            {1, {Bracket(1079)}},
            {2, {kShapeLabel, 6}},
            {2, {830, 1170}}});
    ExpectRows(RowsOfBoth(writer, build, 0), expected);
}

std::string ModelHeading(int n)
{
    // The number goes through the label's own format rather than being appended, so its place in
    // the heading depends on the text of label 492.
    return "[" + FormatDocLabel(492, {n}) + "]";
}

// The section as it prints when no mask is set: its heading, then a heading and a shape line for
// each of the four masks, nine rows in all. It suits blocks whose mask bytes were left at zero.
std::vector<Row> MaskRows(int level)
{
    std::vector<Row> rows = {{level, {Bracket(1039)}}};
    for (int i = 0; i < 4; ++i)
        Append(rows, {{level + 1, {Bracket(1076 + i)}}, {level + 2, {kShapeLabel, 6}}});
    return rows;
}

// The index of the first row whose cells after the indent start with the label's text.
size_t FindRow(const std::vector<Cells>& rows, int level, const std::string& first, size_t from = 0)
{
    // The cells before the level must be empty, so a row matches at exactly this indent and a
    // deeper row with the same text is passed over. The first match from the given start wins.
    for (size_t i = from; i < rows.size(); ++i)
        if (rows[i].size() > static_cast<size_t>(level) && rows[i][static_cast<size_t>(level)] == first &&
            std::all_of(rows[i].begin(), rows[i].begin() + level, [](const std::string& c) { return c.empty(); }))
            return i;
    // A search without a match fails the test but does not stop it, and the returned index is one
    // past the last row. Callers that read rows next to the match have to check the range first.
    ADD_FAILURE() << "no row " << first << " at level " << level;
    return rows.size();
}

// Expected texts come from the same label lookup that supplies the program's captions, so the
// tests pin down which label is printed and not how it is worded.
std::string Text(int label)
{
    return GetLabelText(label);
}

// ---- Edge -----------------------------------------------------------------------------------

constexpr size_t kEdgeJudgementAt = 1304;

// An edge block: camera 1, no reference image; edge e (shape[e]) measures with mode 3 and
// direction 4 + e in a rectangle; thresholds 50 6 4 and 7 8 9; rotated coordinates; the
// judgement ranges numbered by their offset.
Image EdgeBlock(bool s, int32_t shape0, int32_t shape1)
{
    // The flag s is the byte order, true for the sensor's. Multi-byte values go through the
    // image's typed setters, so one description of the block serves both orders.
    Image image(kModuleBlockBytes, s);
    image.I32(0, 1).I32(4, -1);
    const int32_t shapes[2] = {shape0, shape1};
    for (size_t e = 0; e < 2; ++e) {
        // Edge 0 starts at 428 and edge 1 at 572. Within an edge the mode comes first, the
        // direction at + 4 and the area at + 8.
        const size_t at = 428 + 144 * e;
        image.I32(at, 3).I32(at + 4, static_cast<int32_t>(4 + e));
        PutRect(image, at + 8, static_cast<int16_t>(10 + e), 20, 300, -40);
        // Replaces the shape 1 that PutRect wrote, so it must come after it. The coordinates stay
        // in the block even for shape 0, which shows that the writer goes by the shape and not by
        // what the figure holds.
        image.I32(at + 8, shapes[e]);
    }
    image.U8(1260, 50).U8(1261, 6).U8(1262, 4).U8(1263, 7).U8(1264, 8).U8(1265, 9);
    image.I32(1300, 1);
    // Eight ranges of two 32-bit values, lower first: the one at k = 24 runs from -24 to 1024, so
    // a range read from the wrong place shows its true offset. At k = 64 lie four single bytes
    // instead, set below as two signed ranges.
    for (size_t k = 0; k < 68; k += 8)
        if (k != 64)
            image.I32(kEdgeJudgementAt + k, -static_cast<int32_t>(k))
                .I32(kEdgeJudgementAt + k + 4, 1000 + static_cast<int32_t>(k));
    image.U8(1368, 0xFF).U8(1369, 5).U8(1370, 0x80).U8(1371, 0x7F);
    // These two values follow the four bytes, at 1304 + 68, and form the co-angle range from lower
    // to upper.
    return std::move(image.I32(1372, -179999).I32(1376, 180000));
}

std::vector<Row> EdgeJudgementRows(int level, int e)
{
    std::vector<Row> rows = {{level + 1, {ModelHeading(e)}}};
    const int labels[] = {448, 449, 457, 458};
    for (int k = 0; k < 4; ++k) {
        // The ranges are grouped by quantity and then by edge: quantity 2 of edge 1 sits at 16 * 2
        // + 8 = 40 and is expected as upper 1040, lower -40. Range takes the upper value first,
        // the reverse of the stored order.
        const int at = 16 * k + 8 * e;
        rows.push_back({level + 2, {Bracket(labels[k])}});
        Append(rows, Range(level + 3, 1000 + at, -at));
    }
    rows.push_back({level + 2, {Bracket(467)}});
    Append(rows, e == 0 ? Range(level + 3, 5, -1) : Range(level + 3, 127, -128)); // FF 05 signed, 80 7F
    return rows;
}

TEST(DocumentEdgeWriter, FirstEdgeMeasuredSecondOff)
{
    const std::vector<Cells> rows = RowsAfterOpening(
        gEdgeDocWriter, kEdgeParameterTable, "Edge", [](bool s) { return EdgeBlock(s, 1, 0); }, 1);
    // Mode 3 gives label 1116 and direction 4 gives 1128. An edge in use has shape, mode,
    // direction and area, while edge 1 with shape 0 stops after its shape line.
    std::vector<Row> expected = {{1, {Bracket(1038)}}, {2, {ModelHeading(0)}}, {3, {kShapeLabel, 42}},
                                 {3, {1111, 1116}},    {3, {1112, 1128}},      {3, {Bracket(825)}}};
    Append(expected, RectRows(4, 10, 20, 300, -40));
    Append(expected, {{2, {ModelHeading(1)}}, {3, {kShapeLabel, 6}}});
    Append(expected, MaskRows(1));
    // Thresholds are printed for edges in use, so edge 1's stored 7, 8 and 9 are absent. The bytes
    // at 1260 to 1262 appear in stored order.
    Append(expected,
           {{1, {Bracket(1040)}}, {2, {ModelHeading(0)}}, {3, {1132, "50"}}, {3, {1133, "6"}}, {3, {1136, "4"}}});
    Append(expected, {{1, {Bracket(1047)}}, {2, {1093, 1095}}, {1, {Bracket(1042)}}});
    Append(expected, EdgeJudgementRows(1, 0));
    Append(expected, EdgeJudgementRows(1, 1)); // edge 1's ranges whatever its shape; no co-angle
    ExpectRows(rows, expected);
}

TEST(DocumentEdgeWriter, SecondEdgeAloneHasThresholdsWithoutTheHeading)
{
    const std::vector<Cells> rows = RowsAfterOpening(
        gEdgeDocWriter, kEdgeParameterTable, "Edge", [](bool s) { return EdgeBlock(s, 0, 16); }, 0);
    std::vector<Row> expected = {{0, {Bracket(1038)}},   {1, {ModelHeading(0)}}, {2, {kShapeLabel, 6}},
                                 {1, {ModelHeading(1)}}, {2, {kShapeLabel, 42}}, {2, {1111, 1116}},
                                 {2, {1112, 1129}},      {2, {Bracket(825)}}};
    Append(expected, MaskRows(0));
    // Edge 1's thresholds come straight after the masks: the 1040 heading goes with edge 0 and is
    // absent when that edge is off. The rows still stand one level in, as they would under the
    // heading.
    Append(expected, {{1, {ModelHeading(1)}}, {2, {1132, "7"}}, {2, {1133, "8"}}, {2, {1136, "9"}}});
    Append(expected, {{0, {Bracket(1047)}}, {1, {1093, 1095}}, {0, {Bracket(1042)}}});
    Append(expected, EdgeJudgementRows(0, 0));
    Append(expected, EdgeJudgementRows(0, 1));
    ExpectRows(rows, expected); // a shape 16 has no figure: its bare area prints nothing
}

TEST(DocumentEdgeWriter, BothEdgesAddTheCoAngle)
{
    const std::vector<Cells> rows = RowsAfterOpening(
        gEdgeDocWriter, kEdgeParameterTable, "Edge", [](bool s) { return EdgeBlock(s, 3, 1); }, 1);
    // With both edges on, each takes a heading and three values, so edge 0's heading is at + 1,
    // edge 1's at + 5, and edge 1's last threshold at + 8.
    const size_t thresholds = FindRow(rows, 1, Bracket(1040));
    ASSERT_LT(thresholds + 8, rows.size());
    EXPECT_EQ(rows[thresholds + 1], CellsOf(Row{2, {ModelHeading(0)}}));
    EXPECT_EQ(rows[thresholds + 5], CellsOf(Row{2, {ModelHeading(1)}}));
    EXPECT_EQ(rows[thresholds + 8], CellsOf(Row{3, {1136, "9"}}));
    // The co-angle has to close the section as a heading and two range rows. The range check above
    // also guarantees that there are at least three rows to step back over.
    const std::vector<Cells> tail(rows.end() - 3, rows.end());
    std::vector<Row> coAngle = {{2, {Bracket(468)}}};
    Append(coAngle, Range(3, 180000, -179999));
    ExpectRows(tail, coAngle);
}

// The shape, mode and direction captions of edge 0, and what an unknown code prints.
TEST(DocumentEdgeWriter, CaptionsOfShapeModeAndDirection)
{
    // One row of codes to store for edge 0 and the labels they should give. The three codes are
    // looked up independently, so a row may pair any of them.
    struct Case {
        int32_t shape, mode, direction;
        int shapeLabel, modeLabel, directionLabel;
    };
    // Some codes share a caption: shapes 4 and 6 both give 37, and from mode 3 up to 10 the odd
    // modes give 1116 and the even ones 1117. Past the known codes, as with shape 17, mode 11 or
    // direction -1, the caption line stays and its value is empty.
    const Case cases[] = {
        {1, 0, 0, 42, 1113, 1124},      {16, 1, 1, 42, 1114, 1125},     {2, 2, 2, 1110, 1115, 1127},
        {3, 3, 3, 34, 1116, 1126},      {4, 4, 4, 37, 1117, 1128},      {6, 5, 5, 37, 1116, 1129},
        {5, 6, 6, 39, 1117, 1130},      {7, 7, 7, 39, 1116, 1131},      {8, 8, 8, 43, 1117, kEmpty},
        {9, 9, -1, 1860, 1116, kEmpty}, {10, 10, 0, 1209, 1117, 1124},  {11, 11, 0, 1861, kEmpty, 1124},
        {12, -1, 0, 44, kEmpty, 1124},  {13, 0, 0, 45, 1113, 1124},     {14, 0, 0, 46, 1113, 1124},
        {15, 0, 0, 998, 1113, 1124},    {17, 0, 0, kEmpty, 1113, 1124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const std::vector<Cells> rows = RowsOfBoth(
            gEdgeDocWriter,
            [&](bool s) {
                Image image = EdgeBlock(s, c.shape, 0);
                // Overwrites the mode 3 and direction 4 that EdgeBlock stored for edge 0. Edge 1
                // has shape 0 here and does not touch the rows compared.
                return std::move(image.I32(428, c.mode).I32(432, c.direction));
            },
            1);
        const size_t at = FindRow(rows, 1, Bracket(1038));
        ASSERT_LT(at + 4, rows.size());
        // Takes the four rows after the section heading. What follows depends on the shape, since
        // some shapes have a figure and others none, so the comparison stops before the area.
        ExpectRows(
            {rows.begin() + static_cast<std::ptrdiff_t>(at) + 1, rows.begin() + static_cast<std::ptrdiff_t>(at) + 5},
            {{2, {ModelHeading(0)}},
             {3, {kShapeLabel, c.shapeLabel}},
             {3, {1111, c.modeLabel}},
             {3, {1112, c.directionLabel}}});
    }
}

// ---- Pitch ----------------------------------------------------------------------------------

constexpr size_t kPitchJudgementAt = 1176;

// A bit-field word: its bytes in PC order, the bits of each mirrored in the sensor's order.
Image& PutBits(Image& image, size_t at, uint32_t word, bool s)
{
    // The word is stored a byte at a time, low byte first in both orders, because here the orders
    // differ in the bits within a byte and not in the order of bytes. For example 0x45 stays 0x45
    // in PC order and becomes 0xA2 in the sensor's.
    for (size_t k = 0; k < 4; ++k) {
        auto b = static_cast<uint8_t>(word >> (8 * k));
        if (s) {
            uint8_t mirrored = 0;
            // Bit n moves to bit 7 - n, so bit 0 becomes 0x80 and bit 2 becomes 0x20.
            for (int bit = 0; bit < 8; ++bit)
                if (b & (1u << bit))
                    mirrored = static_cast<uint8_t>(mirrored | (0x80u >> bit));
            b = mirrored;
        }
        image.U8(at + k, b);
    }
    return image;
}

// The settings that decide which rows a pitch block prints; everything else in the block is fixed.
// The order of the fields matters, as the tests fill them by position.
struct PitchCase {
    uint32_t items;
    int32_t target, shape, direction, heightDirection, divide, designation;
};

// A pitch block: an arc area's figure 1 to 6 wherever the shape, thresholds 11 12 13 and 21
// 22 23, light range 0..9999, dark range 5..600, 255 pitches; each judgement range at k
// from Lower -k to Upper 2000 + k, the pitch numbers 1 to 5.
Image PitchBlock(bool s, const PitchCase& c)
{
    Image image(kModuleBlockBytes, s);
    image.I32(0, 1).I32(4, -1).I32(428, c.target);
    PutBits(image, 432, c.items, s);
    // The shape at 436 comes from the case, while the area at 448 holds the arc code 14 whatever
    // that shape is.
    image.I32(436, c.shape).I32(440, c.direction).I32(444, c.heightDirection).I32(448, 14);
    for (int k = 0; k < 6; ++k)
        image.I16(452 + 2 * static_cast<size_t>(k), static_cast<int16_t>(k + 1));
    // Two sets of three threshold bytes are stored even when the case asks for undivided
    // thresholds, so a second set printed by mistake would show as 21, 22, 23.
    image.I32(1128, c.divide).U8(1132, 11).U8(1133, 12).U8(1134, 13).U8(1135, 21).U8(1136, 22).U8(1137, 23);
    image.I32(1152, 0).I32(1156, 9999).I32(1160, 5).I32(1164, 600).I16(1168, 255);
    image.I32(kPitchJudgementAt, c.designation);
    // Ten ranges from k = 4 to k = 76, each lower then upper: k = 12 gives -12 and 2012. The
    // designation takes the first four bytes, and the pitch numbers start right after the last
    // range, at 84.
    for (int32_t k = 4; k < 84; k += 8)
        image.I32(kPitchJudgementAt + static_cast<size_t>(k), -k)
            .I32(kPitchJudgementAt + static_cast<size_t>(k) + 4, 2000 + k);
    for (int32_t n = 0; n < 5; ++n)
        image.I32(kPitchJudgementAt + 84 + 4 * static_cast<size_t>(n), n + 1);
    return image;
}

std::vector<Row> PitchJudgeRange(int level, int32_t k)
{
    // Mirrors the numbering in PitchBlock: a range stored at k prints 2000 + k first and then -k.
    return Range(level, 2000 + k, -k);
}

TEST(DocumentPitchWriter, ArcWithSpecifiedPitchesAndDividedThreshold)
{
    // The values are item bits 0 to 5 on, target 1, arc shape 14, direction 2, height direction 7,
    // divided thresholds, and pitches specified by number. This combination brings out every
    // optional row of the section.
    const PitchCase c{0x3F, 1, 14, 2, 7, 1, 1};
    const std::vector<Cells> rows = RowsAfterOpening(
        gPitchDocWriter, kPitchParamTable, "ModulePitch", [&](bool s) { return PitchBlock(s, c); }, 1);
    // Target 1 gives 917, direction 2 gives 1127 and height direction 7 gives 987. The six figure
    // rows stand two levels below their heading here, not one as in a mask or an edge area.
    std::vector<Row> expected = {{1, {Bracket(1046)}}, {2, {965, 917}},      {2, {366, 2}},
                                 {2, {368, 2}},        {2, {362, 2}},        {2, {364, 2}},
                                 {2, {519, 2}},        {1, {Bracket(1038)}}, {2, {kShapeLabel, 46}},
                                 {2, {1112, 1127}},    {2, {1010, 987}},     {2, {Bracket(kAreaLabel)}},
                                 {4, {444, "1"}},      {4, {445, "2"}},      {4, {1862, "3"}},
                                 {4, {1863, "4"}},     {4, {480, "5"}},      {4, {481, "6"}}};
    Append(expected, MaskRows(1));
    // Direction 2 names the first threshold set 1127 and the second 1126, the opposite direction.
    // With the division on, both sets appear, 11 12 13 before 21 22 23.
    Append(expected,
           {{1, {Bracket(1040)}},
            {2, {1022, 5}},
            {2, {Bracket(1127)}},
            {3, {1132, "11"}},
            {3, {1133, "12"}},
            {3, {1136, "13"}},
            {2, {Bracket(1126)}},
            {3, {1132, "21"}},
            {3, {1133, "22"}},
            {3, {1136, "23"}},
            {1, {Bracket(1047)}},
            {2, {Bracket(366)}}});
    Append(expected, Range(3, 9999, 0));
    expected.push_back({2, {Bracket(362)}});
    Append(expected, Range(3, 600, 5));
    // Designation 1 prints as 884 and makes the entries below carry a pitch number. The entry
    // headed 510 is the exception: it has a range alone.
    Append(expected, {{2, {967, "255"}}, {1, {Bracket(1042)}}, {2, {972, 884}}, {2, {Bracket(510)}}});
    Append(expected, PitchJudgeRange(3, 4));
    // Each width and distance twice, range and angle range, with its pitch number.
    const struct {
        int heading, angleHeading;
        int32_t range, angleRange;
        int pitch;
    } entries[] = {{515, 516, 12, 20, 1}, {517, 518, 28, 36, 2}, {511, 512, 44, 52, 3}, {513, 514, 60, 68, 4}};
    // Each pass covers 12 rows: two headings, each with its pitch number and a range of its own.
    // Label 515 reads the range at 12 and 516 the one at 20, and both show pitch 1 because they
    // share one stored number.
    for (const auto& e : entries) {
        Append(expected, {{2, {Bracket(e.heading)}}, {3, {973, std::to_string(e.pitch)}}});
        Append(expected, PitchJudgeRange(3, e.range));
        Append(expected, {{2, {Bracket(e.angleHeading)}}, {3, {973, std::to_string(e.pitch)}}});
        Append(expected, PitchJudgeRange(3, e.angleRange));
    }
    // The last entry has a pitch number and one range, at 76, but no angle range even for an arc.
    Append(expected, {{2, {Bracket(519)}}, {3, {973, "5"}}});
    Append(expected, PitchJudgeRange(3, 76));
    ExpectRows(rows, expected);
}

TEST(DocumentPitchWriter, ItemBitsChooseLinesAndEntries)
{
    // Bits 0 and 2 on; bit 6 belongs to nobody. All pitches: no pitch numbers, no angle
    // entries for a rectangle; one threshold under the heading of a direction that has none.
    const PitchCase c{0x45, 0, 1, 9, 0, 0, 0};
    const std::vector<Cells> rows = RowsAfterOpening(
        gPitchDocWriter, kPitchParamTable, "ModulePitch", [&](bool s) { return PitchBlock(s, c); }, 0);
    // Two known bits are set, yet of the five item lines just 368 reads as on: bit 2 has that
    // line, and bit 0 has none and shows solely as the 510 entry further down. Direction 9 leaves
    // its line with an empty value.
    std::vector<Row> head = {{0, {Bracket(1046)}},   {1, {965, 915}},     {1, {366, 1}},    {1, {368, 2}},
                             {1, {362, 1}},          {1, {364, 1}},       {1, {519, 1}},    {0, {Bracket(1038)}},
                             {1, {kShapeLabel, 42}}, {1, {1112, kEmpty}}, {1, {1010, 1124}}};
    ExpectRows({rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(head.size())}, head);
    const size_t threshold = FindRow(rows, 0, Bracket(1040));
    ASSERT_LT(threshold + 6, rows.size());
    // Exactly seven rows reach from the threshold heading to the next section, which proves that a
    // single set is printed and that the stored 21, 22, 23 are left out.
    ExpectRows({rows.begin() + static_cast<std::ptrdiff_t>(threshold),
                rows.begin() + static_cast<std::ptrdiff_t>(threshold) + 7},
               {{0, {Bracket(1040)}},
                {1, {1022, 6}},
                {1, {"[]"}},
                {2, {1132, "11"}},
                {2, {1133, "12"}},
                {2, {1136, "13"}},
                {0, {Bracket(1047)}}});
    const size_t judgement = FindRow(rows, 0, Bracket(1042));
    std::vector<Row> tail = {{0, {Bracket(1042)}}, {1, {972, 883}}, {1, {Bracket(510)}}};
    Append(tail, PitchJudgeRange(2, 4));
    tail.push_back({1, {Bracket(517)}});
    Append(tail, PitchJudgeRange(2, 28));
    // Compared up to the last row, so an entry for bit 6 or for an item that is off would fail
    // here. Bit 2's entry, headed 517, keeps its range at 28 although the entry before it is
    // skipped: offsets do not move with the bits.
    ExpectRows({rows.begin() + static_cast<std::ptrdiff_t>(judgement), rows.end()}, tail);
}

// Direction codes outside the table and divisions other than 0 and 1: the heading of each
// threshold is empty, never read from outside the table.
TEST(DocumentPitchWriter, ThresholdHeadingsByDirectionAndDivision)
{
    struct Case {
        int32_t direction, divide;
        std::vector<int> headings; // after the division line
        int divideLabel;
    };
    // Directions 0 to 7 form pairs of opposites, and dividing adds the partner's heading: 3 gives
    // 1126 then 1127. The codes 8, -1 and 0x7FFFFFFF lie just past, just before and far beyond the
    // table. An unknown division leaves its own line and no threshold set at all.
    const Case cases[] = {
        {0, 1, {1124, 1125}, 5},
        {1, 1, {1125, 1124}, 5},
        {3, 1, {1126, 1127}, 5},
        {4, 1, {1130, 1131}, 5},
        {5, 1, {1131, 1130}, 5},
        {6, 1, {986, 987}, 5},
        {7, 0, {987}, 6},
        {8, 1, {kEmpty, kEmpty}, 5},
        {-1, 1, {kEmpty, kEmpty}, 5},
        {0x7FFFFFFF, 0, {kEmpty}, 6},
        {2, 2, {}, kEmpty},
        {2, -1, {}, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.divide);
        const std::vector<Cells> rows = RowsOfBoth(
            gPitchDocWriter,
            [&](bool s) {
                return PitchBlock(s, PitchCase{0x01, 0, 1, c.direction, 0, c.divide, 0});
            },
            1);
        const size_t at = FindRow(rows, 1, Bracket(1040));
        const size_t detail = FindRow(rows, 1, Bracket(1047), at);
        // The section heading and the division line make 2, and each set adds a heading and three
        // values: 10 rows when divided, 6 when not, 2 for an unknown division. A failed search for
        // the section gives 0 and stops the test before the rows are read.
        ASSERT_EQ(detail - at, 2 + 4 * c.headings.size());
        EXPECT_EQ(rows[at + 1], CellsOf(Row{2, {1022, c.divideLabel}}));
        for (size_t j = 0; j < c.headings.size(); ++j)
            EXPECT_EQ(rows[at + 2 + 4 * j], CellsOf(Row{2, {Bracket(c.headings[j])}}));
        const size_t direction = FindRow(rows, 2, Text(1112));
        // The direction line and the first threshold heading must name the same label. The two
        // cases without thresholds both use direction 2, hence the fixed 1127.
        EXPECT_EQ(rows[direction], CellsOf(Row{2, {1112, c.headings.empty() ? 1127 : c.headings[0]}}));
    }
}

TEST(DocumentPitchWriter, ShapeAndTargetCaptions)
{
    // Not the same captions as for edges: shape 3 is 1211 here and 34 there, and shape 15 is 1830
    // here and 998 there. The two lists have to be kept apart when a caption changes.
    const int shapes[][2] = {{0, 6},    {1, 42},   {2, 1110}, {3, 1211},  {4, 37},    {5, 39},
                             {6, 1134}, {7, 1135}, {8, 43},   {9, 1860},  {10, 1209}, {11, 1861},
                             {12, 44},  {13, 45},  {14, 46},  {15, 1830}, {16, 42},   {17, kEmpty}};
    for (const auto& [shape, label] : shapes) {
        SCOPED_TRACE(shape);
        // The shape is copied into the lambda under its own name because C++17 does not let a
        // lambda capture a structured binding directly.
        const std::vector<Cells> rows = RowsOfBoth(
            gPitchDocWriter,
            [shape = shape](bool s) {
                return PitchBlock(s, PitchCase{0, shape % 3, shape, 0, 0, 0, 0});
            },
            1);
        // The search is tied to level 2, where the pitch section has its shape line. The masks
        // print the same caption one level deeper and so cannot be mistaken for it.
        EXPECT_EQ(rows[FindRow(rows, 2, Text(kShapeLabel))], CellsOf(Row{2, {kShapeLabel, label}}));
        // The target follows the shape modulo 3, so the same loop covers 0 as 915, 1 as 917 and 2
        // as an unknown target.
        EXPECT_EQ(rows[FindRow(rows, 2, Text(965))],
                  CellsOf(Row{2, {965, shape % 3 == 2 ? kEmpty : 915 + 2 * (shape % 3)}}));
    }
}

// ---- Point ----------------------------------------------------------------------------------

constexpr size_t kPointsAt = 434;
// The method takes four bytes here, and the 128 value bytes start at + 4. That is room for one
// byte or one pair of bytes for each of the 64 points.
constexpr size_t kPointJudgeAt = 1296;

std::string NumberedHeading(int label, int n)
{
    // The number follows the label's text directly, with no space, unlike the headings whose label
    // has a place of its own for the number.
    return "[" + Text(label) + std::to_string(n) + "]";
}

std::string PointHeading(int n)
{
    return "[" + FormatDocLabel(497, {n}) + "]";
}

// A point block with pointNum points (point i at 10 i, -i), size 65535 x 32, array 3 x 2 with
// spacing 40 x 50; threshold division 0 inverted 100..200; noise step i of kind i, i + 1
// times; the detail mode with 75 %; the judgement method, and from its value bytes on, byte
// k holds k % 3.
Image PointBlock(bool s, int8_t pointNum, int32_t mode, int32_t method)
{
    // The width is stored as -1 and expected as 65535, so sizes are read unsigned, while the
    // points' negative second coordinates are read signed.
    Image image(kModuleBlockBytes, s);
    image.I32(0, 1).I32(4, -1).U8(428, static_cast<uint8_t>(pointNum)).I16(430, -1).I16(432, 32);
    // All 64 points are stored whatever the count says, so a wrong count shows as too many or too
    // few rows. At four bytes each they run from 434 up to 690, where the array fields begin.
    for (size_t i = 0; i < 64; ++i)
        image.I16(kPointsAt + 4 * i, static_cast<int16_t>(10 * i))
            .I16(kPointsAt + 4 * i + 2, static_cast<int16_t>(-static_cast<int>(i)));
    image.I16(690, 3).I16(692, 2).I16(694, 40).I16(696, 50);
    image.U8(1244, 0).U8(1245, 0).I32(1248, 1).U8(1252, 100).U8(1253, 200);
    for (size_t i = 0; i < 4; ++i)
        image.I32(1256 + 8 * i, static_cast<int32_t>(i)).U8(1256 + 8 * i + 4, static_cast<uint8_t>(i + 1));
    image.I32(1288, mode).U8(1292, 75).I32(kPointJudgeAt, method);
    // The same bytes serve both detail modes: mode 0 reads byte i for point i, and mode 1 reads
    // bytes 2i and 2i + 1 as a lower and an upper value.
    for (size_t k = 0; k < 128; ++k)
        image.U8(kPointJudgeAt + 4 + k, static_cast<uint8_t>(k % 3));
    return image;
}

// The point count passed in is the number of points expected in print, which for a block with a
// bad count is not the stored one. Points are numbered from 1 here but from 0 in the judgement
// section.
std::vector<Row> PointAreaRows(int level, int points)
{
    std::vector<Row> rows = {{level, {Bracket(1038)}},
                             {level + 1, {Bracket(372)}},
                             {level + 2, {Bracket(999)}},
                             {level + 3, {499, "65535"}},
                             {level + 3, {500, "32"}}};
    for (int i = 0; i < points; ++i)
        Append(rows,
               {{level + 2, {NumberedHeading(974, i + 1)}},
                {level + 3, {448, std::to_string(10 * i)}},
                {level + 3, {449, std::to_string(-i)}}});
    Append(rows,
           {{level + 1, {Bracket(998)}},
            {level + 2, {Bracket(998)}},
            {level + 3, {1001, "3"}},
            {level + 3, {1002, "2"}},
            {level + 2, {Bracket(1000)}},
            {level + 3, {1001, "40"}},
            {level + 3, {1002, "50"}}});
    return rows;
}

TEST(DocumentPointWriter, ThreeBinaryPoints)
{
    const std::vector<Cells> rows = RowsAfterOpening(
        gPointDocWriter, kPointParamTable, "Point", [](bool s) { return PointBlock(s, 3, 0, 1); }, 1);
    // The division line, one threshold set and the inverted flag come from the fixed part of the
    // block. The range is stored as 100 then 200 and printed upper value first.
    std::vector<Row> expected = PointAreaRows(1, 3);
    Append(expected, MaskRows(1));
    Append(expected,
           {{1, {Bracket(1040)}},
            {2, {912, 913}},
            {2, {Bracket(921)}},
            {3, {899, 6}},
            {3, {826, 5}},
            {3, {287, "200"}},
            {3, {288, "100"}},
            {1, {Bracket(1041)}}});
    const int noiseKinds[] = {6, 1080, 1081, kEmpty};
    // Each step takes eight bytes, a kind and a repeat count. The headings count from 0, and kind
    // 3 is unknown: its value is empty but its count of 4 still appears.
    for (int i = 0; i < 4; ++i)
        Append(expected,
               {{2, {NumberedHeading(1041, i)}}, {3, {1041, noiseKinds[i]}}, {3, {1648, std::to_string(i + 1)}}});
    Append(expected,
           {{1, {Bracket(1047)}},
            {2, {993, 1102}},
            {2, {1224, "75"}},
            {1, {Bracket(1042)}},
            {2, {1009, 1007}},
            {2, {Bracket(1102)}},
            {3, {PointHeading(0)}},
            {4, {186, 22}}, // byte 0: Black
            {3, {PointHeading(1)}},
            {4, {186, 29}}, // byte 1: White
            {3, {PointHeading(2)}},
            {4, {186, kEmpty}}});
    ExpectRows(rows, expected);
}

// Average density: no white ratio, each point's byte range; mode 2 judges no point.
TEST(DocumentPointWriter, AverageModeRangesAndUnknownMode)
{
    const std::vector<Cells> rows = RowsOfBoth(
        gPointDocWriter, [](bool s) { return PointBlock(s, 2, 1, 0); }, 0);
    // Everything before the detail section is already compared in full by the previous test, so
    // this one starts at the detail heading.
    const size_t detail = FindRow(rows, 0, Bracket(1047));
    std::vector<Row> expected = {{0, {Bracket(1047)}}, {1, {993, 1223}},     {0, {Bracket(1042)}},
                                 {1, {1009, 1006}},    {1, {Bracket(1223)}}, {2, {PointHeading(0)}}};
    Append(expected, Range(3, 1, 0)); // bytes 0 and 1: lower 0, upper 1
    expected.push_back({2, {PointHeading(1)}});
    // Point 1's bytes are 2 and 0, a lower value above the upper one. They are expected as stored,
    // so the writer neither swaps nor drops such a range.
    Append(expected, Range(3, 0, 2)); // bytes 2 and 3
    ExpectRows({rows.begin() + static_cast<std::ptrdiff_t>(detail), rows.end()}, expected);

    // An unknown mode and an unknown method together: both lines keep their captions with empty
    // values, the heading over the points is empty, and no point follows although the block holds
    // two.
    const std::vector<Cells> other = RowsOfBoth(
        gPointDocWriter, [](bool s) { return PointBlock(s, 2, 2, 2); }, 0);
    ExpectRows({other.begin() + static_cast<std::ptrdiff_t>(FindRow(other, 0, Bracket(1047))), other.end()},
               {{0, {Bracket(1047)}}, {1, {993, kEmpty}}, {0, {Bracket(1042)}}, {1, {1009, kEmpty}}, {1, {"[]"}}});
}

// PointAreaPointNum above 64 prints the 64 stored points in both sections and reads nothing
// past them; 0 and below print none.
TEST(DocumentPointWriter, PointCountClampedToTheStoredPoints)
{
    // The count is a signed byte, so the list takes both of its ends, 127 and -128, and both sides
    // of each limit: 64 and 65 at the top, 0 and -1 at the bottom.
    const struct {
        int8_t pointNum;
        int printed;
    } cases[] = {{64, 64}, {65, 64}, {127, 64}, {0, 0}, {-1, 0}, {-128, 0}, {1, 1}};
    for (const auto& c : cases) {
        // Both modes are run because they lay out the judgement values differently, one byte a
        // point against two, so the last point ends at a different place in each.
        for (const int32_t mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << int{c.pointNum} << " mode " << mode);
            const std::vector<Cells> rows = RowsOfBoth(
                gPointDocWriter, [&](bool s) { return PointBlock(s, c.pointNum, mode, 0); }, 1);
            const std::vector<Cells> area = CellsOf(PointAreaRows(1, c.printed));
            const size_t at = FindRow(rows, 1, Bracket(1038));
            ASSERT_LE(at + area.size(), rows.size());
            EXPECT_TRUE(std::equal(area.begin(), area.end(), rows.begin() + static_cast<std::ptrdiff_t>(at)));
            // The search for the points' heading starts at the judgement section, so nothing
            // printed earlier can be taken for it.
            const size_t judged = FindRow(rows, 2, Bracket(mode == 0 ? 1102 : 1223), FindRow(rows, 1, Bracket(1042)));
            const size_t perPoint = mode == 0 ? 2 : 3;
            // Counts the rows from the heading to the end: a heading and a value per point in mode
            // 0, a heading and two limits in mode 1, so 64 points give 128 or 192. If the heading
            // was not found, the unsigned subtraction wraps round and the check fails as well.
            ASSERT_EQ(rows.size() - judged - 1, perPoint * static_cast<size_t>(c.printed));
            if (c.printed == 64) {
                if (mode == 0)
                    EXPECT_EQ(rows.back(), CellsOf(Row{4, {186, 22}})); // byte 63: 63 % 3 = 0
                else
                    ExpectRows({rows.end() - 3, rows.end()},
                               {{3, {PointHeading(63)}}, {4, {287, "1"}}, {4, {288, "0"}}}); // bytes 126, 127
            }
        }
    }
}

// ---- Shift ----------------------------------------------------------------------------------

constexpr size_t kShiftJudgementAt = 1184;

// The settings that choose between the layouts of the shift section. The edge mode matters most:
// mode 0 is judged by point ranges, and the other modes by widths.
struct ShiftCase {
    int32_t edgeMode, shape, direction, divide;
};

// A shift block: projection on, way 1, cells 20 wide shifted 30, mode 6; an arc area's figure
// 1 to 6; thresholds 11 12 13 and 21 22 23; details 255 cells, lengths 5..512, original
// coordinates; one cell (7) specified; each judgement range at k from -k to 3000 + k, the
// detection range -2..9.
Image ShiftBlock(bool s, const ShiftCase& c)
{
    Image image(kModuleBlockBytes, s);
    // The 99 at 440 is in none of the expected rows, so a writer that printed it, or took it for a
    // neighbouring field, would fail the full comparison.
    image.I32(0, 1).I32(4, -1).I32(428, c.edgeMode).I32(432, c.shape).I32(436, 1).I32(440, 99).I32(444, 1);
    image.I32(448, 20).I32(452, 30).I32(456, 6).I32(460, c.direction).I32(464, 14);
    for (int k = 0; k < 6; ++k)
        image.I16(468 + 2 * static_cast<size_t>(k), static_cast<int16_t>(k + 1));
    image.I32(1144, c.divide).U8(1148, 11).U8(1149, 12).U8(1150, 13).U8(1151, 21).U8(1152, 22).U8(1153, 23);
    image.I32(1168, 255).I32(1172, 5).I32(1176, 512).I32(1180, 0);
    image.I32(kShiftJudgementAt, 1).I32(kShiftJudgementAt + 4, 7);
    // The offsets are listed one by one because they are not evenly spaced: 24 is skipped, as its
    // first two bytes hold the signed detection range. A range at k = 36 runs from -36 to 3036.
    for (const int32_t k : {8, 16, 28, 36, 44, 52, 60, 68, 76})
        image.I32(kShiftJudgementAt + static_cast<size_t>(k), -k)
            .I32(kShiftJudgementAt + static_cast<size_t>(k) + 4, 3000 + k);
    // The detection range is two signed bytes, lower first: 0xFE is -2, then 9.
    return std::move(image.U8(kShiftJudgementAt + 24, 0xFE).U8(kShiftJudgementAt + 25, 9));
}

// A heading and the range stored at k, upper 3000 + k before lower -k, which ties each label to
// the offset it must be read from.
std::vector<Row> ShiftRange(int level, int heading, int32_t k)
{
    std::vector<Row> rows = {{level, {Bracket(heading)}}};
    Append(rows, Range(level + 1, 3000 + k, -k));
    return rows;
}

// The object is a cell and not a label number because for edge widths its text is put together
// from two labels. The shape and figure rows are fixed to the arc, so these rows fit blocks with
// shape 14.
std::vector<Row> ShiftAreaRows(int level, const Cell& object, int direction)
{
    return {{level, {Bracket(1038)}},
            {level + 1, {982, object}},
            {level + 1, {kShapeLabel, 46}},
            {level + 1, {984, 5}},
            {level + 1, {Bracket(985)}},
            {level + 2, {1028, 1127}},
            {level + 2, {990, "20"}},
            {level + 2, {991, "30"}},
            {level + 1, {1111, 917}},
            {level + 1, {1112, direction}},
            {level + 1, {Bracket(kAreaLabel)}},
            {level + 2, {444, "1"}},
            {level + 2, {445, "2"}},
            {level + 2, {1862, "3"}},
            {level + 2, {1863, "4"}},
            {level + 2, {480, "5"}},
            {level + 2, {481, "6"}}};
}

std::vector<Row> ShiftDetailRows(int level)
{
    // Runs on past the details into the judgement section, taking in its heading, the designation
    // and the specified cell 7, since those rows are the same for each edge mode compared. The
    // upper length 512 comes before the lower 5, though it is stored after it.
    return {{level, {Bracket(1047)}},  {level + 1, {1017, "512"}}, {level + 1, {1018, "5"}}, {level + 1, {992, "255"}},
            {level + 1, {1093, 1094}}, {level, {Bracket(1042)}},   {level + 1, {988, 884}},  {level + 1, {989, "7"}}};
}

std::vector<Row> ShiftDetectRows(int level)
{
    std::vector<Row> rows = {{level, {Bracket(467)}}};
    Append(rows, Range(level + 1, 9, -2));
    return rows;
}

TEST(DocumentShiftWriter, EdgeWidthOfLightPartsOnAnArc)
{
    const ShiftCase c{1, 14, 3, 1};
    const std::vector<Cells> rows = RowsAfterOpening(
        gShiftDocWriter, kShiftParamTable, "Shift", [&](bool s) { return ShiftBlock(s, c); }, 1);
    // Edge mode 1 adds label 915 in parentheses to the text of 1133; mode 2 does the same with
    // 917.
    std::vector<Row> expected = ShiftAreaRows(1, Text(1133) + "(" + Text(915) + ")", 1126);
    Append(expected, MaskRows(1));
    Append(expected,
           {{1, {Bracket(911)}},
            {2, {1022, 5}},
            {2, {Bracket(1126)}},
            {3, {1132, "11"}},
            {3, {1133, "12"}},
            {3, {1136, "13"}},
            {2, {Bracket(1127)}},
            {3, {1132, "21"}},
            {3, {1133, "22"}},
            {3, {1136, "23"}}});
    Append(expected, ShiftDetailRows(1));
    // The judgement rows do not follow the order of the block: the range at 16 comes near the end,
    // after those at 60 and 68.
    Append(expected, ShiftRange(2, 499, 8));
    // Printed point by point but stored axis by axis: X of both points at 28 and 36, then Y of
    // both at 44 and 52. Reading the offsets in order would mix up the points.
    const struct {
        int point;
        const char* axis;
        int32_t k;
    } points[] = {{480, "X", 28}, {480, "Y", 44}, {481, "X", 36}, {481, "Y", 52}};
    for (const auto& p : points) {
        expected.push_back({2, {"[" + Text(p.point) + p.axis + "]"}});
        Append(expected, Range(3, 3000 + p.k, -p.k));
    }
    Append(expected, ShiftRange(2, 482, 60));
    Append(expected, ShiftRange(2, 483, 68));
    Append(expected, ShiftRange(2, 470, 16));
    Append(expected, ShiftDetectRows(2));
    ExpectRows(rows, expected);
}

TEST(DocumentShiftWriter, EdgePositionHasOneThresholdAndPointRanges)
{
    // The arc shape adds one range, labelled 470 and read at 16, just before the detection range.
    // Running both shapes shows that nothing else in these rows depends on it.
    for (const int32_t shape : {1, 14}) {
        SCOPED_TRACE(shape);
        const ShiftCase c{0, shape, 0, 1};
        const std::vector<Cells> rows = RowsAfterOpening(
            gShiftDocWriter, kShiftParamTable, "Shift", [&](bool s) { return ShiftBlock(s, c); }, 0);
        EXPECT_EQ(rows.at(1), CellsOf(Row{1, {982, 1023}}));
        const size_t at = FindRow(rows, 0, Bracket(911));
        // The block asks for divided thresholds, yet edge mode 0 prints a single set with neither
        // a division line nor headings, and the stored 21, 22, 23 stay out.
        std::vector<Row> expected = {{0, {Bracket(911)}}, {1, {1132, "11"}}, {1, {1133, "12"}}, {1, {1136, "13"}}};
        Append(expected, ShiftDetailRows(0));
        // Edge mode 0 reuses offsets that the widths read for other labels: 28 is X of label 480
        // there and label 448 here, and 60 is label 482 there and 469 here.
        Append(expected, ShiftRange(1, 448, 28));
        Append(expected, ShiftRange(1, 449, 44));
        Append(expected, ShiftRange(1, 469, 60));
        if (shape == 14)
            Append(expected, ShiftRange(1, 470, 16));
        Append(expected, ShiftDetectRows(1));
        ExpectRows({rows.begin() + static_cast<std::ptrdiff_t>(at), rows.end()}, expected);
    }
}

// Dark parts name their part; a measurement object without a text keeps its caption with an
// empty value, and is judged as the widths are.
TEST(DocumentShiftWriter, MeasurementObjectByEdgeMode)
{
    // The value 0x01000000 has the bytes of 1 in reverse, so a writer reading the mode in the
    // wrong byte order would print a caption instead of the empty value.
    const struct {
        int32_t edgeMode;
        Cell object;
    } cases[] = {{2, Text(1133) + "(" + Text(917) + ")"}, {3, ""}, {-1, ""}, {0x01000000, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edgeMode);
        const std::vector<Cells> rows = RowsOfBoth(
            gShiftDocWriter,
            [&](bool s) {
                return ShiftBlock(s, ShiftCase{c.edgeMode, 1, 0, 0});
            },
            1);
        EXPECT_EQ(rows.at(FindRow(rows, 1, Bracket(1038)) + 1), CellsOf(Row{2, {982, c.object}}));
        const size_t at = FindRow(rows, 1, Bracket(911));
        ExpectRows({rows.begin() + static_cast<std::ptrdiff_t>(at), rows.begin() + static_cast<std::ptrdiff_t>(at) + 3},
                   {{1, {Bracket(911)}}, {2, {1022, 6}}, {2, {Bracket(1124)}}});
        // The X range of label 480 is printed for widths and not for edge mode 0, so finding it
        // shows which set of judgements was chosen.
        EXPECT_LT(FindRow(rows, 2, "[" + Text(480) + "X]"), rows.size());
    }
}

// The direction pairs name the thresholds; a direction outside them gives empty headings.
TEST(DocumentShiftWriter, ThresholdHeadingsByDirection)
{
    // The codes are not those of the pitch block: direction 4 gives 986 and 987 here but 1130 and
    // 1131 there, and the list ends at 5 instead of 7.
    const struct {
        int32_t direction;
        int first, second;
    } cases[] = {{0, 1124, 1125}, {1, 1125, 1124}, {2, 1127, 1126},     {3, 1126, 1127},
                 {4, 986, 987},   {5, 987, 986},   {6, kEmpty, kEmpty}, {-1, kEmpty, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const std::vector<Cells> rows = RowsOfBoth(
            gShiftDocWriter,
            [&](bool s) {
                return ShiftBlock(s, ShiftCase{2, 1, c.direction, 1});
            },
            1);
        EXPECT_EQ(rows.at(FindRow(rows, 2, Text(1112))), CellsOf(Row{2, {1112, c.first}}));
        const size_t at = FindRow(rows, 1, Bracket(911));
        EXPECT_EQ(rows.at(at + 2), CellsOf(Row{2, {Bracket(c.first)}}));
        // The second heading is six rows below the section's: the division line, the first heading
        // and its three values come between.
        EXPECT_EQ(rows.at(at + 6), CellsOf(Row{2, {Bracket(c.second)}}));
    }
}

TEST(DocumentShiftWriter, ModeWayAndProjectionCaptions)
{
    // Modes 5 and 6 are 915 and 917 here, whereas an edge block gives 1116 and 1117 for the same
    // codes. From 7 on the lists agree.
    const int modes[][2] = {{0, 1113}, {1, 1114}, {2, 1115}, {3, 1116},  {4, 1117},    {5, 915},    {6, 917},
                            {7, 1116}, {8, 1117}, {9, 1116}, {10, 1117}, {11, kEmpty}, {-1, kEmpty}};
    const int ways[] = {1124, 1127, 1131, kEmpty};
    const int projections[] = {6, 5, kEmpty};
    for (const auto& [mode, label] : modes) {
        SCOPED_TRACE(mode);
        // In C++ the remainder of a negative number is not positive, so -1 would index outside the
        // two lists below. It is replaced by 3, which picks the unknown way and projection 0.
        const int32_t n = mode < 0 ? 3 : mode;
        const std::vector<Cells> rows = RowsOfBoth(
            gShiftDocWriter,
            [mode = mode, n](bool s) {
                Image image = ShiftBlock(s, ShiftCase{0, 1, 0, 0});
                // One loop covers three fields: as mode runs from 0 to 11, its remainders by 4 and
                // by 3 pair each way with each projection exactly once.
                return std::move(image.I32(456, mode).I32(444, n % 4).I32(436, n % 3));
            },
            1);
        EXPECT_EQ(rows.at(FindRow(rows, 2, Text(1111))), CellsOf(Row{2, {1111, label}}));
        EXPECT_EQ(rows.at(FindRow(rows, 3, Text(1028))), CellsOf(Row{3, {1028, ways[n % 4]}}));
        EXPECT_EQ(rows.at(FindRow(rows, 2, Text(984))), CellsOf(Row{2, {984, projections[n % 3]}}));
    }
}

// ---- Byte order and bad input ----------------------------------------------------------------

std::vector<AnyWriter> EdgeToolWriters()
{
    // Each entry joins a writer with the converter for its block and lists the offsets of fields
    // that hold codes, such as 428 and 572 for the two edges' modes. The last number is where the
    // block's masks start, which differs by type. An offset moved in a layout must be moved here
    // too.
    return {
        BlockWriter<CEdgeParameterConv>("Edge", gEdgeDocWriter,
                                        WithMasks({{428, Codes(11)},
                                                   {432, Codes(8)},
                                                   {436, AnyShape()},
                                                   {572, Codes(11)},
                                                   {576, Codes(8)},
                                                   {580, AnyShape()},
                                                   {1300, Codes(2)}},
                                                  716)),
        BlockWriter<CPitchParamConv>("Pitch", gPitchDocWriter,
                                     WithMasks({{428, Codes(2)},
                                                {436, AnyShape()},
                                                {440, Codes(8)},
                                                {444, Codes(8)},
                                                {448, AnyShape()},
                                                {1128, Codes(2)},
                                                {1176, Codes(2)}},
                                               584)),
        BlockWriter<CPointParamConv>("Point", gPointDocWriter,
                                     WithMasks({{1256, Codes(3)},
                                                {1264, Codes(3)},
                                                {1272, Codes(3)},
                                                {1280, Codes(3)},
                                                {1288, Codes(2)},
                                                {1296, Codes(2)}},
                                               700)),
        BlockWriter<CShiftParamConv>("Shift", gShiftDocWriter,
                                     WithMasks({{428, Codes(3)},
                                                {432, AnyShape()},
                                                {436, Codes(2)},
                                                {444, Codes(3)},
                                                {456, Codes(11)},
                                                {460, Codes(6)},
                                                {464, AnyShape()},
                                                {1144, Codes(2)},
                                                {1180, Codes(2)},
                                                {1184, Codes(2)}},
                                               600)),
    };
}

TEST(DocumentEdgeToolWriters, SensorOrderThroughTheConverterPrintsTheSame)
{
    ExpectSensorOrderPrintsTheSame(EdgeToolWriters(), 4123);
}

TEST(DocumentEdgeToolWriters, RandomAndShortBlocksStayInside)
{
    ExpectRandomRecordsStayInside(EdgeToolWriters(), 1234);
}

// ---- Through the document entry -------------------------------------------------------------

// An object type with one module of each of the four types, in either byte order: the
// document's module section prints each block as its writer does.
TEST(DocumentEdgeToolWriters, EachTypePrintsItsSectionThroughOutPutCsv)
{
    for (const bool s : {true, false}) {
        SCOPED_TRACE(s);
        // Held as pointers to the common base because the four writers are different types. The
        // settings are ones used by the tests above, except that the edge block has both edges on
        // and so includes the co-angle.
        const std::vector<std::pair<CDocWriter*, std::vector<uint8_t>>> sections = {
            {&gEdgeDocWriter, EdgeBlock(s, 1, 3).Bytes()},
            {&gPitchDocWriter, PitchBlock(s, PitchCase{0x3F, 1, 14, 2, 7, 1, 1}).Bytes()},
            {&gPointDocWriter, PointBlock(s, 3, 0, 1).Bytes()},
            {&gShiftDocWriter, ShiftBlock(s, ShiftCase{1, 14, 3, 1}).Bytes()},
        };
        // The numbers 4, 21, 22 and 23 are the module types that select the edge, pitch, point and
        // shift writers. They must stay in the order of the list above, since the sections are
        // checked in that order.
        const std::string document = ModuleSectionDocument(
            {{4, sections[0].second}, {21, sections[1].second}, {22, sections[2].second}, {23, sections[3].second}}, s);
        // A guard for the check below: a writer that printed nothing, or next to nothing, would
        // give a text that any document contains, and the search would pass without proving
        // anything.
        for (const auto& [writer, block] : sections)
            ASSERT_GT(WriterText(*writer, block, s ? 1 : 0, 2).size(), 1000u);
        ExpectModuleSectionsInOrder(document, sections, s);
    }
}

} // namespace
