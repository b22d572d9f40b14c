// The custom screen section: pages built at the layout's offsets in PC order, printed in PC
// order and, after the object-type converter's conversion, in the sensor's order; the
// references to other modules' results; random images.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dll/document/custom_screen_doc_writer.h"
#include "dll/document/doc_label_format.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_module_table_test_support.h"
#include "tests/dll/document_objtype_test_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// Label number expected where a code has no caption, such as screen mode 8 or figure shape 12.
constexpr int kEmpty = 1772;
// The page offsets below are relative to a page, and the pages lie back to back from here. Four
// pages end at 238804 + 4 * 6756 = 265828.
constexpr size_t kCustomAt = 238804;
constexpr size_t kPageBytes = 6756;
// Four regions of 40 bytes fill bytes 8 to 167 of a page. The screen mode lies just before them,
// at byte 4.
constexpr size_t kRegionsAt = 8;
constexpr size_t kRegionBytes = 40;
// Ten standard items of 20 bytes run from 652 up to the texts at 852.
constexpr size_t kStandardAt = 652;
// Texts take 56 bytes each, so 32 of them reach exactly to the judgement displays: 852 + 32 * 56 =
// 2644.
constexpr size_t kTextAt = 852;
// Judgement and value displays share one 44-byte layout, 32 of each: 2644 + 1408 = 4052, and 4052
// + 1408 = 5460.
constexpr size_t kJudgeAt = 2644;
constexpr size_t kNumericAt = 4052;
// Figures take 40 bytes each, with room for 32 before the grid at 6740.
constexpr size_t kFigureAt = 5460;
constexpr size_t kGridAt = 6740;

// Page must be 0 to 3, as nothing here checks it. Page 2 starts at 238804 + 2 * 6756 = 252316.
size_t PageAt(int page)
{
    return kCustomAt + kPageBytes * static_cast<size_t>(page);
}

// Section and page headings carry dashes, while the blocks inside a page have bracketed headings.
std::string Dash(const std::string& text)
{
    return "---" + text + "---";
}

// The name comes from the writer's own lookup, so the tests using this check where a type name
// appears and not how it is spelled. A type with an empty name gives "()".
std::string TypeText(int type)
{
    return "(" + std::string(CSetCustomDocWriter::GetModuleTypeName(type)) + ")";
}

// An object type whose custom screens hold nothing: no judgement or value display in use.
ObjtypeImage CustomImage()
{
    // The rest of the image stays zero, which the text and figure lists already take as unused.
    ObjtypeImage typ;
    for (int page = 0; page < 4; ++page)
        for (int k = 0; k < 32; ++k) {
            // The first word of a display is its module number. Zero would name module 0 and put
            // the display in use, so unused ones need -1.
            typ.I32(PageAt(page) + kJudgeAt + 44 * static_cast<size_t>(k), -1);
            typ.I32(PageAt(page) + kNumericAt + 44 * static_cast<size_t>(k), -1);
        }
    return typ;
}

// The cast keeps the bit pattern, so -12 is stored as 65524 and reads back as -12 when taken as
// signed.
void I16(ObjtypeImage& typ, size_t at, int16_t value)
{
    typ.U16(at, static_cast<uint16_t>(value));
}

// The display mode is a member of the shared writer and not part of the image, so it has to be set
// before Print.
std::vector<Cells> Rows(const ObjtypeImage& typ, int32_t customDisplay, int level = 0)
{
    gSetCustomDocWriter.m_nCustomDisplay = customDisplay;
    const std::vector<Cells> rows = ReadCsv(typ.Print(gSetCustomDocWriter, level));
    // Put back to 0 so that a mode chosen here doesn't carry over into a later test using the same
    // writer.
    gSetCustomDocWriter.m_nCustomDisplay = 0;
    return rows;
}

// The rows of page's section from its "Display" line up to the next page's heading.
std::vector<Cells> PageRows(const std::vector<Cells>& rows, int page)
{
    // The heading of page + 1 marks the end. For page 3 no such heading is printed, so its rows
    // run to the end of the section.
    const Cells start = CellsOf(Row{1, {Dash(FormatDocLabel(220, {page}))}});
    const Cells next = CellsOf(Row{1, {Dash(FormatDocLabel(220, {page + 1}))}});
    std::vector<Cells> out;
    bool in = false;
    for (const Cells& r : rows) {
        if (r == next)
            break;
        // A row is stored before the start test below, which keeps the page's own heading out of
        // the result.
        if (in)
            out.push_back(r);
        if (r == start)
            in = true;
    }
    return out;
}

// The part of a page's rows that starts at the first row equal to from and ends before the
// first row equal to to after it.
std::vector<Cells> Between(const std::vector<Cells>& rows, const Row& from, const Row& to)
{
    // Returns nothing if from is absent, and everything up to the last row if to doesn't follow
    // it.
    const Cells a = CellsOf(from);
    const Cells b = CellsOf(to);
    std::vector<Cells> out;
    bool in = false;
    for (const Cells& r : rows) {
        // The end row counts only after the start was found, so an equal row earlier in the page
        // doesn't cut the block short.
        if (in && r == b)
            break;
        // Set before the row is stored, so unlike in PageRows the starting row is part of the
        // result.
        if (r == a)
            in = true;
        if (in)
            out.push_back(r);
    }
    return out;
}

// The two labels are joined without a separator and printed as one cell.
const std::string kNothingSet = std::string(GetLabelText(1435)) + GetLabelText(6);

// Rows of the four item lists when none holds an entry, in print order: texts, judgement displays,
// value displays, figures. Each still prints its heading, one "nothing set" row and a blank row.
std::vector<Row> EmptyLists()
{
    std::vector<Row> rows;
    for (int heading : {153, 164, 166, 141}) {
        rows.push_back({2, {Bracket(heading)}});
        rows.push_back({3, {kNothingSet}});
        rows.push_back({0, {}});
    }
    return rows;
}

// Rows for a grid whose bytes are all zero. The bracketed blocks 983 and 1000 with their pairs of
// numbers are absent; they appear when the grid's first byte is 2, as StandardItemsAndGrid shows.
std::vector<Row> GridOff()
{
    return {{2, {Bracket(140)}}, {3, {254, 6}}, {3, {188, 34}}, {3, {17, 22}}, {3, {260, 4}}, {3, {261, 4}}};
}

// ---- The section and page frame -----------------------------------------------------------

TEST(DocumentCustomScreen, SemiCustomSectionRowByRow)
{
    ObjtypeImage typ = CustomImage();
    typ.U8(PageAt(1), 1);                              // page 1 shown
    // Twelve menu rows come from bits 0 to 13 without 3 and 5. Skipping those two makes bit 7 the
    // sixth row (label 79) and bit 13 the twelfth (label 152); bit 0 is the first (label 144).
    typ.I32(PageAt(2) + 648, (1 << 0) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 13)); // bits 3 and 5 not shown
    std::vector<Row> expected = {{0, {Dash(GetLabelText(137))}}};
    for (int page = 0; page < 4; ++page) {
        expected.push_back({1, {Dash(FormatDocLabel(220, {page}))}});
        // Only page 1 has its first byte set. Page 2 has menu bits but isn't shown, so its menu
        // rows must print independently of the shown state.
        expected.push_back({2, {188, page == 1 ? 3 : 4}});
        expected.push_back({2, {Bracket(139)}});
        const bool set = page == 2;
        for (const auto& [label, on] : std::vector<std::pair<int, bool>>{{144, set}, {145, false}, {146, false},
                                                                        {147, false}, {148, false}, {79, set},
                                                                        {78, false}, {80, false}, {150, false},
                                                                        {106, false}, {151, false}, {152, set}})
            expected.push_back({3, {label, on ? 2 : 1}});
        for (const Row& r : EmptyLists())
            expected.push_back(r);
        // The grid closes each page, after the four lists.
        for (const Row& r : GridOff())
            expected.push_back(r);
    }
    ExpectRows(Rows(typ, 0), expected);
}

// Display mode 0 shows the menu, 1 the layout and the standard items, any other neither. The
// mode comes in PC order: a sensor-order image (Print checks it) takes the same branch.
TEST(DocumentCustomScreen, CustomDisplayChoosesTheBlocks)
{
    const ObjtypeImage typ = CustomImage();
    // The last three members are the number of times each block's marker row must occur in the
    // page. Counting also catches a block printed twice.
    struct Case {
        int32_t display;
        size_t menu;
        size_t layout;
        size_t standard;
    };
    for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 0, 1, 1}, Case{2, 0, 0, 0}, Case{-1, 0, 0, 0}}) {
        SCOPED_TRACE(c.display);
        const std::vector<Cells> page = PageRows(Rows(typ, c.display), 3);
        size_t menu = 0;
        size_t layout = 0;
        size_t standard = 0;
        for (const Cells& r : page) {
            // With no menu bits set the first menu item prints label 1, so this row marks the menu
            // block. The next two markers are the layout heading and the first standard item.
            menu += r == CellsOf(Row{3, {144, 1}});
            layout += r == CellsOf(Row{2, {Bracket(138)}});
            standard += r == CellsOf(Row{3, {Bracket(76)}});
        }
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(standard, c.standard);
        ASSERT_GE(page.size(), 2u);
        EXPECT_EQ(page[0], CellsOf(Row{2, {188, 4}}));
        // With neither block chosen, the text list must follow the shown row directly, leaving no
        // heading of an empty block between them.
        if (c.display != 0 && c.display != 1) {
            EXPECT_EQ(page[1], CellsOf(Row{2, {Bracket(153)}}));
        }
    }
}

// ---- The screen layout --------------------------------------------------------------------

TEST(DocumentCustomScreen, RegionsOfFourScreens)
{
    ObjtypeImage typ = CustomImage();
    const size_t p = PageAt(0);
    const size_t r0 = p + kRegionsAt;
    const size_t r1 = r0 + kRegionBytes;
    const size_t r2 = r1 + kRegionBytes;
    const size_t r3 = r2 + kRegionBytes;
    // The mode word is zero-based: 3 selects label 225 and four regions.
    typ.I32(p + 4, 3); // 4 screens
    // Live image from camera 3, module 5; zoom 200 scrolled to (10, 20); size 6 at (0, 0).
    typ.I32(r0, 1).I32(r0 + 4, 2).I32(r0 + 8, 5);
    // The visible image part is worked out from 512 by 480 pixels and the zoom, whatever the
    // region's size. At 200 it is 256 by 240, so scrolling to (10, 20) ends at 10 + 256 - 1 = 265
    // and 20 + 240 - 1 = 259. Size code 6 affects just the screen window, 512x360, ending at 511
    // and 359.
    typ.I32(r0 + 24, 200).I32(r0 + 28, 10).I32(r0 + 32, 20).I32(r0 + 36, 6);
    // Reference image 3; zoom 100, size 1 at (30, 40).
    typ.I32(r1, 4).I32(r1 + 4, 3).I32(r1 + 16, 30).I32(r1 + 20, 40).I32(r1 + 24, 100).I32(r1 + 36, 1);
    // Region 2 disabled, its window left out.
    typ.I32(r2, 0).I32(r2 + 24, 300);
    // Image memory: no module, no camera, 2nd past record; an unknown size.
    typ.I32(r3, 5).I32(r3 + 4, -1).I32(r3 + 8, 5).I32(r3 + 12, 2).I32(r3 + 24, 400).I32(r3 + 36, 9);
    // For the unknown size code the size cell is empty, but the window still ends as if it were
    // 512 by 480: -5 + 511 = 506 and 7 + 479 = 486. At zoom 400 the image part is 128 by 120.
    typ.I32(r3 + 16, -5).I32(r3 + 20, 7);

    // Takes end positions instead of sizes, so the expected numbers are written out and don't
    // repeat the writer's arithmetic.
    const auto window = [](int scrollX, int scrollY, int endX, int endY, int zoom, int sx, int sy, int ex, int ey,
                           const std::string& size) {
        return std::vector<Row>{
            {4, {Bracket(234)}},
            {5, {Bracket(1895)}},
            {6, {472, std::to_string(scrollX)}},
            {6, {473, std::to_string(scrollY)}},
            {6, {474, std::to_string(endX)}},
            {6, {475, std::to_string(endY)}},
            {5, {1663, std::to_string(zoom)}},
            {5, {Bracket(974)}},
            {6, {472, std::to_string(sx)}},
            {6, {473, std::to_string(sy)}},
            {6, {474, std::to_string(ex)}},
            {6, {475, std::to_string(ey)}},
            {5, {999, size}},
        };
    };
    // The region number stands inside the brackets, so a label number alone can't describe this
    // heading.
    const auto area = [](int r) { return "[" + std::string(GetLabelText(974)) + std::to_string(r) + "]"; };
    std::vector<Row> expected = {
        {2, {Bracket(138)}}, {3, {221, 225}}, {3, {area(0)}}, {4, {231, 107}}, {4, {Bracket(233)}},
        {5, {860, 276}},     {5, {1826, "M005"}},
    };
    for (const Row& r : window(10, 20, 265, 259, 200, 0, 0, 511, 359, "512x360"))
        expected.push_back(r);
    expected.push_back({0, {}});
    for (const Row& r : std::vector<Row>{{3, {area(1)}}, {4, {231, 773}}, {4, {Bracket(233)}}, {5, {1036, "REF0003"}}})
        expected.push_back(r);
    for (const Row& r : window(0, 0, 511, 479, 100, 30, 40, 285, 279, "256x240"))
        expected.push_back(r);
    expected.push_back({0, {}});
    // A disabled region is cut down to its heading, its kind row and the blank row, even though it
    // has a zoom set.
    for (const Row& r : std::vector<Row>{{3, {area(2)}}, {4, {231, 6}}, {0, {}}})
        expected.push_back(r);
    for (const Row& r : std::vector<Row>{{3, {area(3)}},
                                         {4, {231, 232}},
                                         {4, {Bracket(233)}},
                                         {5, {150, 248}},
                                         {5, {173, 248}},
                                         {5, {236, 239}}})
        expected.push_back(r);
    for (const Row& r : window(0, 0, 127, 119, 400, -5, 7, 506, 486, ""))
        expected.push_back(r);
    expected.push_back({0, {}});
    expected.push_back({2, {Bracket(139)}});

    const std::vector<Cells> page = PageRows(Rows(typ, 1), 0);
    // Between leaves out its end row, so the closing heading added last to expected is dropped
    // before comparing.
    ExpectRows(Between(page, Row{2, {Bracket(138)}}, Row{2, {Bracket(139)}}),
               std::vector<Row>(expected.begin(), expected.end() - 1));
}

// Each region kind's image lines, the screen modes' region counts, and the magnifications
// below 100 (no division by zero) with sums past 32 bits.
TEST(DocumentCustomScreen, RegionCases)
{
    // Each case changes a few words of region 0 on an otherwise empty page. Offsets are counted
    // from the region's start: 0 kind, 4 camera, module or reference image, 8 module, 16 and 20
    // position, 24 zoom, 28 and 32 scroll.
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<std::pair<size_t, int32_t>> region0; // offset in region 0, value
        std::vector<Row> rows;                           // from the mode line on, region 0 only
    };
    const auto area0 = "[" + std::string(GetLabelText(974)) + "0]";
    // Covers regions without scrolling and with size code 0, which is 512x480; hence the fixed
    // zeros and the fixed lower end of 479.
    const auto windowOf = [](std::string endX, std::string endY, std::string zoom, std::string sx, std::string ex) {
        return std::vector<Row>{{4, {Bracket(234)}}, {5, {Bracket(1895)}}, {6, {472, "0"}}, {6, {473, "0"}},
                                {6, {474, endX}},    {6, {475, endY}},     {5, {1663, zoom}}, {5, {Bracket(974)}},
                                {6, {472, sx}},      {6, {473, "0"}},      {6, {474, ex}},  {6, {475, "479"}},
                                {5, {999, "512x480"}}};
    };
    const auto join = [](std::vector<Row> a, const std::vector<Row>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Modes 0 to 7 map to labels 222 to 229, and 8 has no caption. Zooms of 50, 0 and -300 are
    // printed as stored but give the window of zoom 100. In the last case zoom 300 shows 170 by
    // 160 pixels, so the ends are 2147483647 + 169 = 2147483816 and -2147483648 + 159 =
    // -2147483489. The screen window ends at 2147483647 + 511 = 2147484158, so the sums need more
    // than 32 bits.
    const std::vector<Case> cases = {
        {"free screen", 7, {}, {{3, {221, 229}}}},
        {"unknown mode", 8, {}, {{3, {221, kEmpty}}}},
        {"latest image, no camera caption, no module", 0, {{0, 2}, {4, -1}, {8, 4}, {24, 100}},
         join({{3, {221, 222}}, {3, {area0}}, {4, {231, 230}}, {4, {Bracket(233)}}, {5, {860, kEmpty}},
               {5, {1826, 248}}},
              join(windowOf("511", "479", "100", "0", "511"), {{0, {}}}))},
        {"module image", 1, {{0, 3}, {4, 12}, {24, 100}},
         join({{3, {221, 223}}, {3, {area0}}, {4, {231, 97}}, {4, {Bracket(233)}}, {5, {1826, "M012"}}},
              join(windowOf("511", "479", "100", "0", "511"), {{0, {}}}))},
        {"no reference image", 2, {{0, 4}, {4, -1}, {24, 100}},
         join({{3, {221, 224}}, {3, {area0}}, {4, {231, 773}}, {4, {Bracket(233)}}, {5, {1036, 248}}},
              join(windowOf("511", "479", "100", "0", "511"), {{0, {}}}))},
        {"unknown kind keeps its window, zoom 50 counts as 100", 4, {{0, 9}, {24, 50}},
         join({{3, {221, 226}}, {3, {area0}}, {4, {231, kEmpty}}},
              join(windowOf("511", "479", "50", "0", "511"), {{0, {}}}))},
        {"zoom 0 and a negative zoom count as 100", 5, {{0, 1}, {4, 0}, {8, 0}, {24, -300}},
         join({{3, {221, 227}}, {3, {area0}}, {4, {231, 107}}, {4, {Bracket(233)}}, {5, {860, 274}},
               {5, {1826, "M000"}}},
              join(windowOf("511", "479", "-300", "0", "511"), {{0, {}}}))},
        {"sums past 32 bits", 6, {{0, 3}, {4, 1}, {24, 300}, {28, INT_MAX}, {32, INT_MIN}, {16, INT_MAX}},
         join({{3, {221, 228}}, {3, {area0}}, {4, {231, 97}}, {4, {Bracket(233)}}, {5, {1826, "M001"}},
               {4, {Bracket(234)}}, {5, {Bracket(1895)}}, {6, {472, std::to_string(INT_MAX)}},
               {6, {473, std::to_string(INT_MIN)}}, {6, {474, "2147483816"}}, {6, {475, "-2147483489"}},
               {5, {1663, "300"}}, {5, {Bracket(974)}}, {6, {472, std::to_string(INT_MAX)}}, {6, {473, "0"}},
               {6, {474, "2147484158"}}, {6, {475, "479"}}, {5, {999, "512x480"}}},
              {{0, {}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjtypeImage typ = CustomImage();
        typ.I32(PageAt(0) + 4, c.mode);
        for (const auto& [at, value] : c.region0)
            typ.I32(PageAt(0) + kRegionsAt + at, value);
        const std::vector<Cells> page = PageRows(Rows(typ, 1), 0);
        // The case's own mode row is the starting point, so a wrong mode caption gives an empty
        // block and fails the size check below.
        std::vector<Cells> block = Between(page, Row{3, {221, c.rows[0].cells[1]}}, Row{2, {Bracket(139)}});
        // Modes with more regions list the others (all zeros: disabled) after region 0.
        const size_t wanted = CellsOf(c.rows).size();
        // Needed before the resize, which would otherwise lengthen a short block with empty rows
        // and blur the failure.
        ASSERT_GE(block.size(), wanted);
        block.resize(wanted);
        ExpectRows(block, c.rows);
    }
}

TEST(DocumentCustomScreen, StandardItemsAndGrid)
{
    ObjtypeImage typ = CustomImage();
    const size_t p = PageAt(1);
    // Item 0 uses codes 1, 1, 4 and 1, which print as labels 3, 160, 25 and 5. Its position
    // follows as two signed 16-bit numbers at 16 and 18.
    typ.U8(p + kStandardAt, 1).I32(p + kStandardAt + 4, 1).I32(p + kStandardAt + 8, 4).I32(p + kStandardAt + 12, 1);
    I16(typ, p + kStandardAt + 16, -12);
    I16(typ, p + kStandardAt + 18, 300);
    // The tenth item ends where the texts begin. A first byte of 2 counts as not shown (label 4),
    // and its other three codes have no caption.
    const size_t last = p + kStandardAt + 20 * 9;
    typ.U8(last, 2).I32(last + 4, 2).I32(last + 8, 9).I32(last + 12, 3);
    // The first three grid codes 2, 3 and 8 print as 256, 1830 and 29.
    typ.U8(p + kGridAt, 2).U8(p + kGridAt + 1, 3).U8(p + kGridAt + 2, 8);
    I16(typ, p + kGridAt + 4, 5);
    I16(typ, p + kGridAt + 6, -6);
    I16(typ, p + kGridAt + 8, 32);
    I16(typ, p + kGridAt + 10, 16);
    // Of the last two bytes, 1 gives label 3, while 7 gives label 4 just as 0 does in GridOff.
    typ.U8(p + kGridAt + 12, 1).U8(p + kGridAt + 13, 7);

    const std::vector<Cells> page = PageRows(Rows(typ, 1), 1);
    std::vector<Row> standard = {{2, {Bracket(139)}},
                                 {3, {Bracket(76)}},
                                 {4, {188, 3}},
                                 {4, {157, 160}},
                                 {4, {17, 25}},
                                 {4, {161, 5}},
                                 {4, {448, "-12"}},
                                 {4, {449, "300"}},
                                 {0, {}}};
    // The eight items between the first and the last stay all zero, so each prints the same rows
    // under its own heading, in this fixed order.
    for (int label : {252, 82, 253, 79, 78, 80, 993, 294})
        for (const Row& r : std::vector<Row>{{3, {Bracket(label)}}, {4, {188, 4}}, {4, {157, 159}}, {4, {17, 22}},
                                             {4, {161, 6}}, {4, {448, "0"}}, {4, {449, "0"}}, {0, {}}})
            standard.push_back(r);
    for (const Row& r : std::vector<Row>{{3, {Bracket(295)}}, {4, {188, 4}}, {4, {157, kEmpty}}, {4, {17, kEmpty}},
                                         {4, {161, kEmpty}}, {4, {448, "0"}}, {4, {449, "0"}}, {0, {}}})
        standard.push_back(r);
    ExpectRows(Between(page, Row{2, {Bracket(139)}}, Row{2, {Bracket(153)}}), standard);

    // No row equals the given end, so the block runs to the end of the page. That also shows
    // nothing follows the grid.
    ExpectRows(Between(page, Row{2, {Bracket(140)}}, Row{9, {"none"}}),
               {{2, {Bracket(140)}},
                {3, {254, 256}},
                {3, {188, 1830}},
                {3, {17, 29}},
                {3, {Bracket(983)}},
                {4, {448, "5"}},
                {4, {449, "-6"}},
                {3, {Bracket(1000)}},
                {4, {499, "32"}},
                {4, {500, "16"}},
                {3, {260, 3}},
                {3, {261, 4}}});
}

// ---- The item lists -----------------------------------------------------------------------

std::vector<Row> LinkRows(int level, const std::string& module, const std::vector<std::vector<int>>& states)
{
    // Builds the rows of an item linked to a module: the module's cell, then one group of captions
    // for each of four states. States must have four inner lists, in the order of stateLabels.
    std::vector<Row> rows = {{level, {Bracket(162)}}, {level + 1, {173, module}}};
    const int stateLabels[4] = {770, 771, 214, 167};
    for (int j = 0; j < 4; ++j) {
        rows.push_back({level + 1, {Bracket(stateLabels[j])}});
        const int captions[3] = {188, 17, 188};
        // The inner list's length decides how many rows a state has, at most three. Two labels
        // describe an item without the last row, such as a linked line figure.
        for (size_t k = 0; k < states[static_cast<size_t>(j)].size(); ++k)
            rows.push_back({level + 2, {captions[k], states[static_cast<size_t>(j)][k]}});
    }
    return rows;
}

TEST(DocumentCustomScreen, FreeTexts)
{
    ObjtypeImage typ = CustomImage();
    typ.Module(3, "Cam,1", 1).Module(4, "", 5);
    const size_t p = PageAt(2) + kTextAt;
    // Writes the characters without a terminator and returns the entry's offset, so the caller can
    // fill the fields behind the name. Text 5 starts 280 bytes into the table.
    const auto text = [&](int t, const std::string& s) {
        for (size_t k = 0; k < s.size(); ++k)
            typ.U8(p + 56 * static_cast<size_t>(t) + k, static_cast<uint8_t>(s[k]));
        return p + 56 * static_cast<size_t>(t);
    };
    // Twenty characters without a NUL, the method (1) right behind them.
    size_t at = text(1, "ABCDEFGHIJKLMNOPQRST");
    // In PC order the byte right after the twentieth letter is 1, so a reader that doesn't stop at
    // 20 would take it into the name. The codes 1, 1, 7 and 0 print as labels 3, 160, 26 and 6.
    typ.I32(at + 20, 1).I32(at + 24, 1).I32(at + 28, 7).I32(at + 32, 0);
    I16(typ, at + 36, 100);
    I16(typ, at + 38, -1);
    // A text with a comma, linked to module 3 whose name holds a comma.
    at = text(5, "a,b");
    // Method 2 links the text to the module number at 40 and prints label 154. The 5 at byte 24
    // has no caption.
    typ.I32(at + 20, 2).I32(at + 24, 5).I32(at + 40, 3);
    // State j has one byte in each of three groups. The first holds 0 to 3, where 0 gives label 4,
    // 1 gives 3, and 2 and 3 have no caption. The second holds 5 to 8, giving 24, 28, 26 and 29,
    // so labels don't rise in step with codes. The third again holds 0 to 3, with 0 giving 6 and 1
    // giving 5.
    for (int j = 0; j < 4; ++j)
        typ.U8(at + 44 + j, static_cast<uint8_t>(j)).U8(at + 48 + j, static_cast<uint8_t>(j + 5))
            .U8(at + 52 + j, static_cast<uint8_t>(j));
    // Linked to a module without a name (its type then), to none, and past the table.
    at = text(6, "x");
    typ.I32(at + 20, 2).I32(at + 40, 4);
    at = text(7, "y");
    typ.I32(at + 20, 2).I32(at + 40, -1);
    at = text(8, "z");
    typ.I32(at + 20, 2).I32(at + 40, 200);

    std::vector<Row> expected = {{2, {Bracket(153)}}, {3, {155, "1"}},  {3, {188, 3}},
                                 {3, {1829, "ABCDEFGHIJKLMNOPQRST"}}, {3, {157, 160}}, {3, {17, 26}},
                                 {3, {161, 6}},       {3, {Bracket(163)}}, {4, {448, "100"}},
                                 {4, {449, "-1"}},    {0, {}},
                                 {3, {155, "5"}},     {3, {188, 154}},  {3, {1829, "a,b"}},
                                 {3, {157, kEmpty}}};
    // Reading across, state 1 is {3, 28, 5}: codes 1, 6 and 1. States 2 and 3 keep their rows even
    // where the caption is empty.
    for (const Row& r : LinkRows(3, "M003 Cam,1", {{4, 24, 6}, {3, 28, 5}, {kEmpty, 26, kEmpty}, {kEmpty, 29, kEmpty}}))
        expected.push_back(r);
    for (const Row& r : std::vector<Row>{{3, {Bracket(163)}}, {4, {448, "0"}}, {4, {449, "0"}}, {0, {}}})
        expected.push_back(r);
    const std::vector<std::vector<int>> zeros(4, std::vector<int>{4, 22, 6});
    // An unnamed module shows its type in parentheses. Module -1 prints as M-01 because the sign
    // takes one of the three places, and for both -1 and 200 the space after the number stays with
    // nothing behind it.
    for (const auto& [t, name, module] : {std::tuple{6, "x", "M004 " + TypeText(5)}, std::tuple{7, "y", std::string("M-01 ")},
                                          std::tuple{8, "z", std::string("M200 ")}}) {
        for (const Row& r : std::vector<Row>{{3, {155, std::to_string(t)}}, {3, {188, 154}}, {3, {1829, name}},
                                             {3, {157, 159}}})
            expected.push_back(r);
        for (const Row& r : LinkRows(3, module, zeros))
            expected.push_back(r);
        for (const Row& r : std::vector<Row>{{3, {Bracket(163)}}, {4, {448, "0"}}, {4, {449, "0"}}, {0, {}}})
            expected.push_back(r);
    }
    // The raw text is kept because parsing removes the quotes that the last two checks look for.
    // Mode 2 leaves out the menu and layout blocks, and the member is reset as in Rows.
    const std::string printed = [&] {
        gSetCustomDocWriter.m_nCustomDisplay = 2;
        std::string t = typ.Print(gSetCustomDocWriter, 0);
        gSetCustomDocWriter.m_nCustomDisplay = 0;
        return t;
    }();
    ExpectRows(Between(PageRows(ReadCsv(printed), 2), Row{2, {Bracket(153)}}, Row{2, {Bracket(164)}}), expected);
    // Texts and module names are cells of their own, quoted.
    EXPECT_NE(printed.find(",\"a,b\"\r\n"), std::string::npos);
    EXPECT_NE(printed.find(",\"M003 Cam,1\"\r\n"), std::string::npos);
}

// A judgement or value display, module slot 5 a GraySearch with one detection and both
// models in use.
TEST(DocumentCustomScreen, JudgementAndValueDisplays)
{
    ObjtypeImage typ = CustomImage();
    typ.Module(5, "Search", 3).Module(7, "Wait", 13);
    // Slot 5 starts 8680 bytes into the module blocks. One detection and both models in use make
    // element 1 read as ". X. 1", the X of the first model, where several detections would give a
    // different list.
    typ.U16(kModuleBlocksAt + 1736 * 5 + 1552, 1).I32(kModuleBlocksAt + 1736 * 5 + 428, 1);
    typ.I32(kModuleBlocksAt + 1736 * 5 + 712, 1);
    const size_t judge = PageAt(0) + kJudgeAt;
    // Entry 2 names module 5 at 0, method 1 at 4 and element 1 at 8. The codes 3 at 16 and 1 at 20
    // print as labels 23 and 5, and the unset word at 12 prints as 159.
    typ.I32(judge + 44 * 2, 5).I32(judge + 44 * 2 + 4, 1).I32(judge + 44 * 2 + 8, 1).I32(judge + 44 * 2 + 16, 3);
    typ.I32(judge + 44 * 2 + 20, 1);
    I16(typ, judge + 44 * 2 + 24, 7);
    I16(typ, judge + 44 * 2 + 26, 8);
    const size_t value = PageAt(0) + kNumericAt;
    // Element -1 stands for the module's overall result, so the reference ends in label 149
    // instead of an item name. Method 0 gives label 4.
    typ.I32(value + 44 * 0, 5).I32(value + 44 * 0 + 8, -1);
    // The last slot of the list is linked. The module it refers to (at 0) and the module that
    // controls it (at 28) are separate fields; both are 7 here but print differently, as the next
    // rows show.
    typ.I32(value + 44 * 31, 7).I32(value + 44 * 31 + 4, 2).I32(value + 44 * 31 + 28, 7);

    const std::vector<Cells> page = PageRows(Rows(typ, 0), 0);
    ExpectRows(Between(page, Row{2, {Bracket(164)}}, Row{2, {Bracket(166)}}),
               {{2, {Bracket(164)}},
                {3, {155, "2"}},
                {3, {188, 3}},
                {3, {165, "M005" + TypeText(3) + " . X. 1"}},
                {3, {157, 159}},
                {3, {17, 23}},
                {3, {161, 5}},
                {3, {Bracket(163)}},
                {4, {448, "7"}},
                {4, {449, "8"}},
                {0, {}}});
    std::vector<Row> values = {{2, {Bracket(166)}},
                               {3, {155, "0"}},
                               {3, {188, 4}},
                               {3, {165, "M005" + TypeText(3) + " " + GetLabelText(149)}},
                               {3, {157, 159}},
                               {3, {17, 22}},
                               {3, {161, 6}},
                               {3, {Bracket(163)}},
                               {4, {448, "0"}},
                               {4, {449, "0"}},
                               {0, {}},
                               {3, {155, "31"}},
                               {3, {188, 154}},
                               {3, {165, "M007 "}},
                               {3, {157, 159}}};
    for (const Row& r : LinkRows(3, "M007 Wait", std::vector<std::vector<int>>(4, std::vector<int>{4, 22, 6})))
        values.push_back(r);
    for (const Row& r : std::vector<Row>{{3, {Bracket(163)}}, {4, {448, "0"}}, {4, {449, "0"}}, {0, {}}})
        values.push_back(r);
    ExpectRows(Between(page, Row{2, {Bracket(166)}}, Row{2, {Bracket(141)}}), values);
}

TEST(DocumentCustomScreen, Figures)
{
    ObjtypeImage typ = CustomImage();
    const size_t p = PageAt(3) + kFigureAt;
    // Method 2 links the figure to a module, 1 prints label 3 and 0 prints label 4. The four
    // numbers are read according to the shape: corner points, a centre with one or two radii, or a
    // single position.
    struct Figure {
        int index;
        int32_t method;
        int32_t shape;
        int16_t a[4];
    };
    const Figure figures[] = {
        {0, 2, 4, {1, 2, 3, 4}},     // linked rectangle: three lines per state
        {1, 2, 1, {5, 6, 7, 8}},     // linked line: two
        {2, 1, 8, {9, 10, 11, 12}},  // filled circle: no fill line
        {3, 0, 6, {-1, -2, -3, -4}}, // ellipse: fill, then colour
        {4, 1, 2, {13, 14, 0, 0}},   // cross cursor
        {5, 1, 12, {1, 1, 1, 1}},    // unknown shape: no position lines
    };
    for (const Figure& f : figures) {
        const size_t at = p + 40 * static_cast<size_t>(f.index);
        // All six get the same fill code, link module and state bytes, even where they don't
        // apply. A filled circle printing a fill row, or an unlinked figure printing link rows,
        // would therefore be noticed.
        typ.I32(at, f.method).I32(at + 4, f.shape).I32(at + 8, 6).I32(at + 12, 1);
        for (size_t k = 0; k < 4; ++k)
            I16(typ, at + 16 + 2 * k, f.a[k]);
        typ.I32(at + 24, 9);
        // Only state 0 has non-zero bytes, giving labels 3, 27 and 5. The other states stay zero
        // and give 4, 22 and 6.
        typ.U8(at + 28, 1).U8(at + 32, 2).U8(at + 36, 1);
    }
    const std::vector<std::vector<int>> three = {{3, 27, 5}, {4, 22, 6}, {4, 22, 6}, {4, 22, 6}};
    // A line has no fill, so its states lack the third row that the rectangle's have.
    const std::vector<std::vector<int>> two = {{3, 27}, {4, 22}, {4, 22}, {4, 22}};
    std::vector<Row> expected = {{2, {Bracket(141)}}, {3, {155, "0"}}, {3, {188, 154}}, {3, {31, 35}}};
    const auto add = [&](const std::vector<Row>& rows) { expected.insert(expected.end(), rows.begin(), rows.end()); };
    // Slot 9 holds no module, and its empty type name leaves just the parentheses.
    add(LinkRows(3, "M009 ()", three));
    // A rectangle groups its numbers as two nested points, while the line below prints all four
    // flat, one level higher.
    add({{3, {Bracket(163)}}, {4, {Bracket(480)}}, {5, {448, "1"}}, {5, {449, "2"}}, {4, {Bracket(481)}},
         {5, {448, "3"}}, {5, {449, "4"}}, {0, {}}});
    add({{3, {155, "1"}}, {3, {188, 154}}, {3, {31, 34}}});
    add(LinkRows(3, "M009 ()", two));
    add({{3, {Bracket(163)}}, {4, {472, "5"}}, {4, {473, "6"}}, {4, {474, "7"}}, {4, {475, "8"}}, {0, {}}});
    add({{3, {155, "2"}}, {3, {188, 3}}, {3, {31, 38}}, {3, {17, 28}}, {3, {Bracket(163)}}, {4, {444, "9"}},
         {4, {445, "10"}}, {4, {506, "11"}}, {0, {}}});
    // An ellipse has two radii under a heading of their own, where the circle has a single row.
    // Negative radii are printed as stored.
    add({{3, {155, "3"}}, {3, {188, 4}}, {3, {31, 39}}, {3, {40, 5}}, {3, {17, 28}}, {3, {Bracket(163)}},
         {4, {444, "-1"}}, {4, {445, "-2"}}, {4, {Bracket(506)}}, {5, {499, "-3"}}, {5, {500, "-4"}}, {0, {}}});
    add({{3, {155, "4"}}, {3, {188, 3}}, {3, {31, 32}}, {3, {17, 28}}, {3, {Bracket(163)}}, {4, {448, "13"}},
         {4, {449, "14"}}, {0, {}}});
    // An unknown shape keeps its position heading, but with no numbers under it.
    add({{3, {155, "5"}}, {3, {188, 3}}, {3, {31, kEmpty}}, {3, {17, 28}}, {3, {Bracket(163)}}, {0, {}}});
    const std::vector<Cells> page = PageRows(Rows(typ, 1), 3);
    ExpectRows(Between(page, Row{2, {Bracket(141)}}, Row{2, {Bracket(140)}}), expected);
}

// ---- The references -----------------------------------------------------------------------

TEST(DocumentCustomScreen, References)
{
    // The format functions are given module and element directly, so the custom pages need no
    // contents here; just the module table and the parameter blocks matter.
    ObjtypeImage typ;
    // Each slot has 1736 bytes of parameters, so offset 428 of slot 3 lies 5208 + 428 = 5636 bytes
    // into the blocks.
    const auto block = [](int slot, size_t at) { return kModuleBlocksAt + 1736 * static_cast<size_t>(slot) + at; };
    typ.Module(0, "", 3).U16(block(0, 1552), 3);                                  // GraySearch, 3 hits
    typ.Module(1, "", 3).U16(block(1, 1552), 1).I32(block(1, 428), 1).I32(block(1, 712), 1); // both models
    typ.Module(2, "", 8);                                                         // PIn
    typ.Module(3, "", 22).U8(block(3, 428), 4);                                   // Point, 4 points
    typ.Module(4, "", 12);                                                        // Jump
    typ.Module(5, "", 20).I32(block(5, 428), 1);                                  // Shape, N
    typ.Module(6, "", 9).Module(7, "", 13).Module(8, "", 18).Module(9, "", 1).Module(10, "", 0);
    typ.Module(11, "", 4).I32(block(11, 436), 1).I32(block(11, 436 + 144), 2);    // Edge, both models
    typ.Module(12, "", 17).I32(block(12, 428), 1);                                // Defect, N twice
    typ.Module(13, "", 6).I32(block(13, 428), 1 << 1).U16(block(13, 1360), 2);    // Blob, AR per label

    // The same element number can mean different items for a judgement and for a value, so each
    // case holds both texts.
    struct Case {
        int module;
        int element;
        std::string judge;
        std::string value;
    };
    const auto ref = [](int module, int type, const std::string& item) {
        return FormatDocText("M%03d", {module}) + TypeText(type) + " " + item;
    };
    const std::string overall = GetLabelText(149);
    // An element beyond the module's items prints the type's name after the dot instead of
    // failing.
    const auto none = [](int type) { return ". " + std::string(CSetCustomDocWriter::GetModuleTypeName(type)); };
    // With several hits the value list expands each quantity into MAX, MIN and one entry per hit.
    // For slot 0 with 3 hits, element 0 is N, 1 and 2 are X's MAX and MIN, 3 to 5 are hits 000 to
    // 002, and 6 is Y's MAX. The judgement list isn't expanded: 1 is X, 2 is Y, and 6 is already
    // past its end. Slot 13 has 2 labels, so its element 3 is AR of label 001.
    const std::vector<Case> cases = {
        {0, 0, ref(0, 3, ". N"), ref(0, 3, ". N")},
        {0, 1, ref(0, 3, ". X"), ref(0, 3, ". X. MAX")},
        {0, 2, ref(0, 3, ". Y"), ref(0, 3, ". X. MIN")},
        {0, 4, ref(0, 3, ". DY"), ref(0, 3, ". X. 001")},
        {0, 6, ref(0, 3, none(3)), ref(0, 3, ". Y. MAX")},
        {0, -1, ref(0, 3, overall), ref(0, 3, overall)},
        {1, 1, ref(1, 3, ". X. 1"), ref(1, 3, ". X. 1")},
        {1, 12, ref(1, 3, ". RA"), ref(1, 3, ". RA")},
        {2, 5, ref(2, 8, ". IN. 5"), ref(2, 8, ". IN. 5")},
        {3, 2, ref(3, 22, ". 002"), ref(3, 22, ". 002")},
        {3, 4, ref(3, 22, none(22)), ref(3, 22, none(22))},
        {4, 0, ref(4, 12, none(12)), ref(4, 12, none(12))},
        {4, -1, ref(4, 12, overall), ref(4, 12, overall)},
        {5, 0, ref(5, 20, ". N"), ref(5, 20, ". N")},
        {5, 1, ref(5, 20, none(20)), ref(5, 20, none(20))},
        {6, 0, "M006 ", "M006 "},
        {7, -1, "M007 ", "M007 "},
        {8, 0, "M008 ", "M008 "},
        {9, 0, "M009 ", "M009 "},
        {10, -1, "M010 ", "M010 "},
        {11, 1, ref(11, 4, ". X. 1"), ref(11, 4, ". X. 1")},
        {11, 10, ref(11, 4, ". RA"), ref(11, 4, ". RA")},
        {12, 1, ref(12, 17, ". N"), ref(12, 17, ". N")},
        {13, 0, ref(13, 6, ". AR"), ref(13, 6, ". AR. MAX")},
        {13, 3, ref(13, 6, none(6)), ref(13, 6, ". AR. 001")},
        {128, 0, "M128 ", "M128 "},
        {255, -1, "M255 ", "M255 "},
        {1000, 0, "M1000 ", "M1000 "},
    };
    // The converter works on a copy, so the PC image remains available for the comparison.
    std::vector<uint8_t> sensor = typ.Pc();
    CObjtypeSettingConv().SwapBytes(sensor.data(), 1, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << "/" << c.element);
        // Both byte orders must give the same text. The cast makes the two pairs the same type,
        // which a braced list in a range loop requires.
        for (const auto& [image, swap] : {std::pair{&typ.Pc(), uint8_t{0}}, std::pair{static_cast<const std::vector<uint8_t>*>(&sensor), uint8_t{1}}}) {
            const auto size = static_cast<UINT>(image->size());
            EXPECT_EQ(CSetCustomDocWriter::FormatJudgeReference(c.module, c.element, image->data(), size, swap), c.judge);
            EXPECT_EQ(CSetCustomDocWriter::FormatValueReference(c.module, c.element, image->data(), size, swap), c.value);
        }
    }
}

// ---- Bad input ----------------------------------------------------------------------------

TEST(DocumentCustomScreen, RandomImagesStayInside)
{
    // A fixed seed gives the same six images on each run, so a failure can be repeated.
    std::mt19937 random(160);
    for (int round = 0; round < 6; ++round) {
        std::vector<uint8_t> image = RandomRecord(random, kTypBytes);
        // The block is exactly as long as the image, so a read beyond its end leaves the
        // allocation and can be caught by a memory checker.
        auto exact = std::make_unique<uint8_t[]>(kTypBytes);
        std::memcpy(exact.get(), image.data(), kTypBytes);
        // Three modes and two byte orders repeat together after six rounds, so each combination
        // occurs once: round 4, for example, is mode 1 with swap 0.
        gSetCustomDocWriter.m_nCustomDisplay = round % 3;
        CStdioFile file;
        file.OpenMemoryWrite();
        gSetCustomDocWriter.Write(exact.get(), kTypBytes, &file, static_cast<BYTE>(round % 2), 0);
        gSetCustomDocWriter.m_nCustomDisplay = 0;
        const std::string text(file.MemoryText());
        ASSERT_FALSE(text.empty());
        // Even with random contents the last row must be complete, ending in a line break.
        EXPECT_EQ(text.back(), '\n');
        // The untouched copy in image shows that Write left the caller's block as it was,
        // including in the rounds that read it in sensor order.
        EXPECT_TRUE(std::memcmp(exact.get(), image.data(), kTypBytes) == 0);
    }
}

} // namespace
