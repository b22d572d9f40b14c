// The run screen's window setting and the zoom of one camera's view.
#include "dll/tools/run_screen.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(RunScreen, Golden)
{
    const Golden cases[] = {
        // Modules 0 and 33 in the set; the mask window shown.
        {"two windows", &MakeConv<CWindowSettingConv>, 20, "Set_Run.Window_Setting",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 2);
             p.U8(16, 1);
         },
         "Set_Run.Window_Setting.SelectModule_0=1\n"
         "Set_Run.Window_Setting.SelectModule_1=2\n"
         "Set_Run.Window_Setting.SelectModule_2=0\n"
         "Set_Run.Window_Setting.SelectModule_3=0\n"
         "Set_Run.Window_Setting.Mask=TRUE\n"},
        // Modules 31, 64 to 71 and 127: the words are integers, byte-swapped.
        {"top bits", &MakeConv<CWindowSettingConv>, 20, "W",
         [](Placer& p) {
             p.I32(0, INT32_MIN);
             p.I32(8, 0xFF);
             p.I32(12, INT32_MIN);
         },
         "W.SelectModule_0=-2147483648\nW.SelectModule_1=0\nW.SelectModule_2=255\nW.SelectModule_3=-2147483648\n"
         "W.Mask=FALSE\n"},
        {"zoom", &MakeConv<CRunZoomConv>, 12, "Set_Run.Zoom_2",
         [](Placer& p) {
             p.I32(0, 4);
             p.I32(4, -320);
             p.I32(8, 0x01020304);
         },
         "Set_Run.Zoom_2.RunZoomRate=4\n"
         "Set_Run.Zoom_2.RunZoomStart.PointX=-320\n"
         "Set_Run.Zoom_2.RunZoomStart.PointY=16909060\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// Missing lines keep their fields (swapped as read ones with swap 1); the three bytes after
// Mask pass through every operation.
TEST(RunScreen, MissingLinesAndUnnamedBytes)
{
    CWindowSettingConv conv;
    Record old(20, 0);
    Placer o(old, false);
    for (uint32_t i = 0; i < 4; ++i)
        o.I32(4 * i, 0x11223344 + i);
    o.Raw(16, {0, 0xAA, 0xBB, 0xCC});

    Record expected = old;
    Placer(expected, false).I32(8, 7);
    expected[16] = 1;
    EXPECT_EQ(Read(conv, "W.SelectModule_2=7\nW.Mask=yes\n", old, 0, "W"), expected);

    Record swapped(20, 0);
    Placer s(swapped, true);
    s.I32(0, 0x11223344);
    s.I32(4, 0x11223345);
    s.I32(8, 7);
    s.I32(12, 0x11223347);
    s.Raw(16, {0, 0xAA, 0xBB, 0xCC});
    EXPECT_EQ(Read(conv, "W.SelectModule_2=7\n", old, 1, "W"), swapped);

    Record r = old;
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(Record(r.begin() + 16, r.end()), Record(old.begin() + 16, old.end()));
}

} // namespace
