// The module link of a custom-screen item.
#include "dll/modules/link_item.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// Module 17; display, colour and inversion per result OK, NG, error, not executed.
void PlaceLink(Placer& p)
{
    // The module is the record's one 32-bit number and follows the placer's byte order. The twelve
    // bytes behind it are single values, four per property, indexed by result: the colour of
    // result 2 lies at 8 + 2 = 10.
    p.I32(0, 17);
    p.Raw(4, {1, 0, 1, 0});
    p.Raw(8, {2, 5, 255, 0});
    p.Raw(12, {0, 1, 1, 0});
}

// The lines go property by property, each through its four results, in the order of the bytes from
// 4 to 15.
const char* const kLinkText = "Set_Custom_0.Text_4.Link.Module=17\n"
                              "Set_Custom_0.Text_4.Link.Display_0=1\n"
                              "Set_Custom_0.Text_4.Link.Display_1=0\n"
                              "Set_Custom_0.Text_4.Link.Display_2=1\n"
                              "Set_Custom_0.Text_4.Link.Display_3=0\n"
                              "Set_Custom_0.Text_4.Link.Color_0=2\n"
                              "Set_Custom_0.Text_4.Link.Color_1=5\n"
                              "Set_Custom_0.Text_4.Link.Color_2=255\n"
                              "Set_Custom_0.Text_4.Link.Color_3=0\n"
                              "Set_Custom_0.Text_4.Link.Invert_0=0\n"
                              "Set_Custom_0.Text_4.Link.Invert_1=1\n"
                              "Set_Custom_0.Text_4.Link.Invert_2=1\n"
                              "Set_Custom_0.Text_4.Link.Invert_3=0\n";

TEST(LinkItem, Golden)
{
    ExpectGolden({"link", &MakeConv<CLinkConv>, 16, "Set_Custom_0.Text_4.Link", &PlaceLink, kLinkText});
    // Module -1 is written as a plain number, and the fields left unplaced still get their lines,
    // with 0.
    ExpectGolden({"no module", &MakeConv<CLinkConv>, 16, "L", [](Placer& p) { p.I32(0, -1); },
                  "L.Module=-1\nL.Display_0=0\nL.Display_1=0\nL.Display_2=0\nL.Display_3=0\n"
                  "L.Color_0=0\nL.Color_1=0\nL.Color_2=0\nL.Color_3=0\n"
                  "L.Invert_0=0\nL.Invert_1=0\nL.Invert_2=0\nL.Invert_3=0\n"});
}

// A link is read whole: every field whose key is missing becomes 0, not what it held.
TEST(LinkItem, MissingKeysClearTheirFields)
{
    CLinkConv conv;
    // Offset 10 is Color_2 (8 + 2), where 258 = 256 + 2 keeps its low byte 2; offset 15 is
    // Invert_3 (12 + 3). A text without the module's line expects module 0.
    const struct {
        const char* text;
        int64_t module;
        uint32_t at; // one byte set by the text (0: none)
        uint8_t value;
    } cases[] = {
        {"L.Module=9\n", 9, 0, 0},
        {"L.Module=-1\nL.Color_2=258\n", -1, 10, 2},
        {"L.Invert_3=1\n", 0, 15, 1},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            // The old record is filled by PlaceLink, so a field that survived the reading would
            // differ from the zeros expected.
            Record old(16, 0);
            Placer pOld(old, sensor);
            PlaceLink(pOld);
            Record expected(16, 0);
            Placer(expected, sensor).I32(0, c.module);
            if (c.at != 0)
                expected[c.at] = c.value;
            EXPECT_EQ(Read(conv, c.text, old, sensor ? 1 : 0, "L"), expected) << c.text << " sensor " << sensor;
        }
    }
}

TEST(LinkItem, SwapBytesReversesOnlyTheModule)
{
    CLinkConv conv;
    Record r(16, 0);
    Placer p(r, false);
    PlaceLink(p);
    const Record pc = r;
    // The second call must restore the block, because the next flag starts from the same record.
    for (int flag : {0, 1}) {
        conv.SwapBytes(r.data(), flag, -1);
        EXPECT_EQ(Record(r.begin(), r.begin() + 4), (Record{0, 0, 0, 17}));
        EXPECT_EQ(Record(r.begin() + 4, r.end()), Record(pc.begin() + 4, pc.end()));
        conv.SwapBytes(r.data(), flag, -1);
        EXPECT_EQ(r, pc);
    }
}

} // namespace
