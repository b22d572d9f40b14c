// The shortcut menu entry and the Micro PLC ladder block of the object-type file.
#include "dll/modules/shortcut_plc_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

constexpr uint32_t kEntrySize = 52;
constexpr uint32_t kLadderSize = 9216;

// Screen 1 is "Mode_Top"; 363 is the identifier of no screen, which has no name.
TEST(ShortcutMenuEntry, Golden)
{
    const Golden cases[] = {
        {"menu item for a module", &MakeConv<CSetCustomMenuConv>, kEntrySize, "Set_CustomMenu_4",
         [](Placer& p) {
             p.I32(0, 2);
             p.U8(4, 1);
             p.Chars(5, "Gray 1");
             p.Raw(37, {0xA1, 0xA2, 0xA3}); // carried through, never written
             p.I32(40, 1);
             p.I32(44, 12);
             p.I32(48, -70000);
         },
         "Set_CustomMenu_4.Kind=Menu\n"
         "Set_CustomMenu_4.Visible=TRUE\n"
         "Set_CustomMenu_4.Name=Gray 1\n"
         "Set_CustomMenu_4.UI=Mode_Top\n"
         "Set_CustomMenu_4.Module=12\n"
         "Set_CustomMenu_4.IndexNum=-70000\n"},
        // 32 characters fill the field without a NUL, right up to the bytes behind it.
        {"caption of 32 characters", &MakeConv<CSetCustomMenuConv>, kEntrySize, "Set_CustomMenu_31",
         [](Placer& p) {
             p.I32(0, 1);
             p.Chars(5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
             p.Raw(37, {0x41});
             p.I32(40, 363);
             p.I32(44, -1);
         },
         "Set_CustomMenu_31.Kind=Group\n"
         "Set_CustomMenu_31.Visible=FALSE\n"
         "Set_CustomMenu_31.Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\n"
         "Set_CustomMenu_31.UI=\n"
         "Set_CustomMenu_31.Module=-1\n"
         "Set_CustomMenu_31.IndexNum=0\n"},
    };
    for (Golden g : cases) {
        // The three bytes behind the name are not read back from text: expect them as zero.
        const Record pc = Placed(g, false);
        EXPECT_EQ(TextOf(*g.make(), pc, 0, g.key), g.text) << g.name;
        EXPECT_EQ(TextOf(*g.make(), Placed(g, true), 1, g.key), g.text) << g.name;
        // Read over an entry of a text-built file, whose UI 363 an empty UI line keeps.
        Record start(kEntrySize, 0);
        Placer(start, false).I32(40, 363);
        for (uint8_t swap : {0, 1}) {
            Record expected = Placed(g, swap == 1);
            for (uint32_t at = 37; at < 40; ++at)
                expected[at] = 0;
            EXPECT_EQ(Read(*g.make(), g.text, start, swap, g.key), expected) << g.name;
        }
        // SwapBytes converts Kind, UI, Module and IndexNum and leaves flag, name and gap.
        Record r = pc;
        g.make()->SwapBytes(r.data(), 1, -1);
        EXPECT_EQ(r, Placed(g, true)) << g.name;
        g.make()->SwapBytes(r.data(), 0, -1);
        EXPECT_EQ(r, pc) << g.name;
    }
}

// The entry a text-built file starts from: Visible 1, UI 363, the rest zero; here with a
// caption, a kind, a module and an index already there.
Record HeldEntry(bool sensorOrder)
{
    Record r(kEntrySize, 0);
    Placer p(r, sensorOrder);
    p.I32(0, 2);
    p.U8(4, 1);
    p.Chars(5, "ABCDEF");
    p.I32(40, 363);
    p.I32(44, 9);
    p.I32(48, 4);
    return r;
}

TEST(ShortcutMenuEntry, ReadingFromText)
{
    const std::string k = "Set_CustomMenu_0.";
    const auto withName = [](std::string name) {
        Record r = HeldEntry(false);
        name.resize(32, '\0');
        for (size_t n = 0; n < 32; ++n)
            r[5 + n] = static_cast<uint8_t>(name[n]);
        return r;
    };
    const auto withInt = [](uint32_t at, int32_t value) {
        Record r = HeldEntry(false);
        Placer(r, false).I32(at, value);
        return r;
    };
    const auto withVisible = [](uint8_t value) {
        Record r = HeldEntry(false);
        r[4] = value;
        return r;
    };
    // Every case but the first names Module and IndexNum, whose missing lines store 0.
    const std::string kept = k + "Module=9\n" + k + "IndexNum=4\n";
    const struct {
        std::string text;
        Record expected;
    } cases[] = {
        {"", [&] {
             Record r = withInt(0, 0);
             Placer(r, false).I32(44, 0);
             Placer(r, false).I32(48, 0);
             return r;
         }()},
        {k + "Kind=Menu\n" + kept, HeldEntry(false)},
        // A kind not in the list, or a missing one, stores None.
        {k + "Kind=Menus\n" + kept, withInt(0, 0)},
        {kept, withInt(0, 0)},
        {k + "Kind=Max\n" + kept, withInt(0, 3)},
        // Only "FALSE" clears the flag, so "false" sets it.
        {k + "Kind=Menu\n" + k + "Visible=FALSE\n" + kept, withVisible(0)},
        {k + "Kind=Menu\n" + k + "Visible=false\n" + kept, withVisible(1)},
        // A shorter caption clears what an older, longer one left behind it.
        {k + "Kind=Menu\n" + k + "Name=XY\n" + kept, withName("XY")},
        {k + "Kind=Menu\n" + k + "Name=\n" + kept, withName("")},
        // A longer one stops at 32 bytes, never splitting a double-byte character.
        {k + "Kind=Menu\n" + k + "Name=" + std::string(40, 'L') + "\n" + kept, withName(std::string(32, 'L'))},
        {k + "Kind=Menu\n" + k + "Name=" + std::string(31, 'L') + "\x88\x9F\n" + kept,
         withName(std::string(31, 'L'))},
        {k + "Kind=Menu\n" + k + "Name=" + std::string(30, 'L') + "\x88\x9F\n" + kept,
         withName(std::string(30, 'L') + "\x88\x9F")},
        // A screen name that names no screen keeps the identifier.
        {k + "Kind=Menu\n" + k + "UI=Mode_Top\n" + kept, withInt(40, 1)},
        {k + "Kind=Menu\n" + k + "UI=NoSuchScreen\n" + kept, HeldEntry(false)},
        {k + "Kind=Menu\n" + k + "Module=-1\n" + k + "IndexNum=4\n", withInt(44, -1)},
        {k + "Kind=Menu\n" + k + "IndexNum=4\n", withInt(44, 0)},
    };
    CSetCustomMenuConv conv;
    for (const auto& c : cases) {
        EXPECT_EQ(Read(conv, c.text, HeldEntry(false), 0, "Set_CustomMenu_0"), c.expected) << c.text;
        // The same stored in the sensor's order: the reader starts from a PC-order entry.
        Record sensor = c.expected;
        conv.SwapBytes(sensor.data(), 1, -1);
        EXPECT_EQ(Read(conv, c.text, HeldEntry(false), 1, "Set_CustomMenu_0"), sensor) << c.text;
    }
}

// Every step Max (no operand) but the ones a case places.
void EmptySteps(Placer& p)
{
    for (uint32_t step = 0; step < 576; ++step)
        p.I32(16 * step + 4, 7);
}

std::string EmptyStepLines(int r, int s)
{
    const std::string key = Format("Set_MicroPLC.Ladder_%d_%d.", s, r);
    return key + "Command=NOP\n" + key + "IOKind=Max\n";
}

// The lines of the whole ladder: special(r, s) for the steps it knows, empty steps else.
template <class Special>
std::string LadderText(Special special)
{
    std::string text;
    for (int r = 0; r < 64; ++r)
        for (int s = 0; s < 9; ++s) {
            const std::string lines = special(r, s);
            text += lines.empty() ? EmptyStepLines(r, s) : lines;
        }
    return text;
}

TEST(MicroPLCBlock, Golden)
{
    // Step (r, s) at 16 (9 r + s), its key Ladder_s_r: (0, 8) at 128, (1, 0) at 144,
    // (63, 8) at 9200, the block's last 16 bytes.
    Golden g{"steps", &MakeConv<CSetMicroPLCConv>, kLadderSize, "Set_MicroPLC",
             [](Placer& p) {
                 EmptySteps(p);
                 p.I32(128, 1); // STR of a measured value
                 p.I32(132, 0);
                 p.U8(136, 17);
                 p.U8(137, 1);
                 p.I32(140, 3);
                 p.I32(144, 8); // TMR 2 at 40000
                 p.I32(148, 5);
                 p.U8(152, 2);
                 p.I16(154, 40000);
                 p.I32(9200, 7); // OUT to output 258
                 p.I32(9204, 3);
                 p.I16(9208, 258);
             },
             LadderText([](int r, int s) -> std::string {
                 if (r == 0 && s == 8)
                     return "Set_MicroPLC.Ladder_8_0.Command=STR\n"
                            "Set_MicroPLC.Ladder_8_0.IOKind=Measure\n"
                            "Set_MicroPLC.Ladder_8_0.LadderInfo.MeasureData.ModuleNum=17\n"
                            "Set_MicroPLC.Ladder_8_0.LadderInfo.MeasureData.ModuleJudgement=TRUE\n"
                            "Set_MicroPLC.Ladder_8_0.LadderInfo.MeasureData.ElementNum=3\n";
                 if (r == 1 && s == 0)
                     return "Set_MicroPLC.Ladder_0_1.Command=TMR\n"
                            "Set_MicroPLC.Ladder_0_1.IOKind=Timer\n"
                            "Set_MicroPLC.Ladder_0_1.LadderInfo.Timer.Number=2\n"
                            "Set_MicroPLC.Ladder_0_1.LadderInfo.Timer.Value=40000\n";
                 if (r == 63 && s == 8)
                     return "Set_MicroPLC.Ladder_8_63.Command=OUT\n"
                            "Set_MicroPLC.Ladder_8_63.IOKind=Output\n"
                            "Set_MicroPLC.Ladder_8_63.LadderInfo.Output.OutNum=258\n";
                 return "";
             })};
    ExpectGolden(g);
    // Read from a text over the ladder a text-built file starts with.
    Record start(kLadderSize, 0);
    ApplyPresets(kSetMicroPLCTable, start.data(), 0);
    EXPECT_EQ(Read(*g.make(), g.text, start, 0, g.key), Placed(g, false));
}

TEST(MicroPLCBlock, EmptyLadderOfATextBuiltFile)
{
    Record defaults(kLadderSize, 0xEE);
    ApplyPresets(kSetMicroPLCTable, defaults.data(), 0);
    Golden g{"empty", &MakeConv<CSetMicroPLCConv>, kLadderSize, "Set_MicroPLC", &EmptySteps, ""};
    Record expected = Placed(g, false);
    // Presets write Command and IOKind; the operand bytes stay as they were.
    for (uint32_t step = 0; step < 576; ++step)
        for (uint32_t at = 16 * step + 8; at < 16 * step + 16; ++at)
            expected[at] = 0xEE;
    EXPECT_EQ(defaults, expected);
    const std::string text = LadderText([](int, int) { return std::string(); });
    EXPECT_EQ(TextOf(*g.make(), defaults, 0, "Set_MicroPLC"), text);
    // An empty key map keeps every step.
    EXPECT_EQ(Read(*g.make(), "", defaults, 0, "Set_MicroPLC"), defaults);
}

TEST(Registry, ShortcutMenuAndLadderBlocks)
{
    const record_test::ExpectedRegistration classes[] = {{"CSetCustomMenuConv", 52}, {"CSetMicroPLCConv", 9216}};
    record_test::ExpectRegistered(classes);
}

} // namespace
