// One custom screen block: its page flag, layout, menu word, the ten standard items, the four
// lists of 32 items and the grid.
#include "dll/modules/custom_screen_block.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

constexpr uint32_t kBlockSize = 6756;
constexpr uint32_t kStandardAt = 652;
constexpr uint32_t kTextAt = 852;
constexpr uint32_t kJudgeAt = 2644;
constexpr uint32_t kNumericAt = 4052;
constexpr uint32_t kFigureAt = 5460;
constexpr uint32_t kGridAt = 6740;

// The field of each line directly under the block key, each run of lines of one field once.
std::vector<std::string> FieldOrder(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.compare(0, key.size() + 1, key + "."), 0) << line;
        const std::string rest = line.substr(key.size() + 1);
        const std::string field = rest.substr(0, rest.find_first_of(".="));
        if (fields.empty() || fields.back() != field)
            fields.push_back(field);
    }
    return fields;
}

size_t Count(const std::string& text, const std::string& line)
{
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

TEST(CustomScreenBlock, Registered)
{
    const record_test::ExpectedRegistration blocks[] = {{"CSetCustomConv", kBlockSize}};
    record_test::ExpectRegistered(blocks);
}

// Visible, Screen, Select_Menu, then every entry of each list, used or not, and the grid.
TEST(CustomScreenBlock, LinesInFieldOrderWithEveryEntry)
{
    std::vector<std::string> expected{"Visible", "Screen", "Select_Menu"};
    for (int n = 0; n < 10; ++n)
        expected.push_back(Format("Standard_%d", n));
    for (const char* list : {"Text", "Judge", "Numeric", "Figure"})
        for (int n = 0; n < 32; ++n)
            expected.push_back(Format("%s_%d", list, n));
    expected.push_back("Grid");

    CSetCustomConv conv;
    const Record zero(kBlockSize, 0);
    for (uint8_t swap : {0, 1})
        EXPECT_EQ(FieldOrder(TextOf(conv, zero, swap, "Set_Custom_2"), "Set_Custom_2"), expected);
}

// Fields placed at their offsets give their lines in both byte orders, each read back into
// its place from zero bytes, and SwapBytes takes one order to the other.
TEST(CustomScreenBlock, FieldsByOffset)
{
    const auto place = [](Placer& p) {
        p.U8(0, 1);
        p.Raw(1, {0x11, 0x22, 0x33}); // behind the page flag: carried through
        p.I32(4, 3);                  // Screen4
        p.I32(4 + 4 + 40 * 15 + 16 + 8, 250); // region 15's magnification
        p.I32(648, 0x12345678);
        p.I32(kStandardAt + 20 * 9 + 8, 7); // Red
        p.Chars(kTextAt + 56 * 31, "Hello");
        p.I16(kTextAt + 56 * 31 + 36 + 2, -300);
        p.I32(kJudgeAt + 44 * 5, -1);
        p.I32(kJudgeAt + 44 * 5 + 8, 12);
        p.I32(kNumericAt + 44 * 31 + 28, 127);
        p.I32(kFigureAt + 4, 5); // Circle
        p.I16(kFigureAt + 16 + 4, 40);
        p.U8(kFigureAt + 24 + 4 + 1, 1);
        p.U8(kGridAt, 3);
        p.I16(kGridAt + 4, -2);
        p.I16(kGridAt + 10, 480);
        p.U8(kGridAt + 13, 1);
        p.Raw(kGridAt + 14, {0x44, 0x55}); // behind the grid
    };
    const char* const lines[] = {
        "Set_Custom_2.Visible=TRUE\n",
        "Set_Custom_2.Screen.CustomScreenMode=Screen4\n",
        "Set_Custom_2.Screen.CustomScreenRegion_15.CustomDisplayRegionDisplay.RegDispMagnification=250\n",
        "Set_Custom_2.Select_Menu=305419896\n",
        "Set_Custom_2.Standard_9.CustomStandardColor=Red\n",
        "Set_Custom_2.Text_31.Text=Hello\n",
        "Set_Custom_2.Text_31.Point.Point_Y=-300\n",
        "Set_Custom_2.Judge_5.Module=-1\n",
        "Set_Custom_2.Judge_5.Element=12\n",
        "Set_Custom_2.Numeric_31.Link.Module=127\n",
        "Set_Custom_2.Figure_0.Shape=Circle\n",
        "Set_Custom_2.Figure_0.Area.Circle.Radius=40\n",
        "Set_Custom_2.Figure_0.Link.Display_1=1\n",
        "Set_Custom_2.Grid.GridKind=3\n",
        "Set_Custom_2.Grid.GridStart.Point_X=-2\n",
        "Set_Custom_2.Grid.GridSpace.Height=480\n",
        "Set_Custom_2.Grid.GridDisplay=TRUE\n",
    };
    Record pc(kBlockSize, 0);
    Record sensor(kBlockSize, 0);
    Placer pcPlacer(pc, false);
    Placer sensorPlacer(sensor, true);
    place(pcPlacer);
    place(sensorPlacer);

    CSetCustomConv conv;
    const std::string text = TextOf(conv, pc, 0, "Set_Custom_2");
    EXPECT_EQ(TextOf(conv, sensor, 1, "Set_Custom_2"), text);
    for (const char* line : lines)
        EXPECT_EQ(Count(text, line), 1u) << line;

    // The bytes behind the page flag and the grid are not in the text: zero when read.
    Record pcRead = pc;
    Record sensorRead = sensor;
    for (Record* r : {&pcRead, &sensorRead}) {
        for (uint32_t at : {1u, 2u, 3u, kGridAt + 14, kGridAt + 15})
            (*r)[at] = 0;
    }
    EXPECT_EQ(Read(conv, text, Record(kBlockSize, 0), 0, "Set_Custom_2"), pcRead);
    EXPECT_EQ(Read(conv, text, Record(kBlockSize, 0), 1, "Set_Custom_2"), sensorRead);

    Record r = pc;
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, sensor) << "PC to sensor";
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, pc) << "sensor to PC";
}

// Any non-zero page byte is written TRUE; only the exact text "FALSE" reads as 0, and a
// text without the line keeps the byte.
TEST(CustomScreenBlock, VisibleFlag)
{
    CSetCustomConv conv;
    Record block(kBlockSize, 0);
    block[0] = 2;
    const std::string text = TextOf(conv, block, 0, "Set_Custom_1");
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Set_Custom_1.Visible=TRUE\n");

    const struct {
        const char* text;
        uint8_t stored;
    } cases[] = {
        {"Set_Custom_1.Visible=TRUE\n", 1},
        {"Set_Custom_1.Visible=FALSE\n", 0},
        {"Set_Custom_1.Visible=false\n", 1},
        {"Set_Custom_1.Visible=0\n", 1},
        {"Set_Custom_1.Visible=\n", 1},
        {"Set_Custom_0.Visible=FALSE\n", 2}, // another block's line: kept
    };
    for (const auto& c : cases)
        for (uint8_t swap : {0, 1})
            EXPECT_EQ(Read(conv, c.text, block, swap, "Set_Custom_1")[0], c.stored) << c.text << " swap " << int(swap);
}

// The block has no presets. A text without any of its lines keeps every field but those the
// item records set for a missing key: the screen mode, each region's kind, magnification
// and size, each item's display method and each link, which become 0. With swap 1 the
// kept values, taken as PC-order values, end in the sensor's order. Bytes behind the block
// are never touched.
TEST(CustomScreenBlock, EmptyKeyMapKeepsAllButWhatItemsClear)
{
    Record guarded(kBlockSize + 16);
    for (size_t n = 0; n < guarded.size(); ++n)
        guarded[n] = static_cast<uint8_t>(n * 29 + 7);
    Record expected = guarded;
    const auto zero = [&](uint32_t at, uint32_t size) { std::fill_n(expected.begin() + at, size, uint8_t{0}); };
    zero(4, 4);
    for (uint32_t region = 0; region < 16; ++region) {
        const uint32_t at = 8 + 40 * region;
        zero(at, 4);           // kind: no image source is read then
        zero(at + 16 + 8, 4);  // magnification
        zero(at + 16 + 20, 4); // size
    }
    for (uint32_t n = 0; n < 32; ++n) {
        zero(kTextAt + 56 * n + 20, 4);
        zero(kTextAt + 56 * n + 40, 16);
        for (uint32_t list : {kJudgeAt, kNumericAt}) {
            zero(list + 44 * n + 4, 4);
            zero(list + 44 * n + 28, 16);
        }
        zero(kFigureAt + 40 * n, 4);
        zero(kFigureAt + 40 * n + 24, 16);
    }

    CSetCustomConv conv;
    EXPECT_EQ(Read(conv, "", guarded, 0, "Set_Custom_0"), expected);

    Record sensorExpected = expected;
    conv.SwapBytes(sensorExpected.data(), 1, -1);
    EXPECT_EQ(Read(conv, "", guarded, 1, "Set_Custom_0"), sensorExpected);
}

} // namespace
