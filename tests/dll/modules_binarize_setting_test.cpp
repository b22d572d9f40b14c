// The binarize setting and the union of its Target word, chosen by its Division byte.
#include "dll/modules/binarize_setting.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(BinarizeSetting, Golden)
{
    const Golden cases[] = {
        {"three levels", &MakeConv<CBinarizeSettingConv>, 12, "K.Detail.Threshold",
         [](Placer& p) {
             p.Raw(0, {1, 1});
             p.I32(4, 4);
             p.Raw(8, {30, 220});
         },
         "K.Detail.Threshold.Binarize=AutoEnable\n"
         "K.Detail.Threshold.Division=Light_Middle_Dark\n"
         "K.Detail.Threshold.Target.Target=MiddleAndDrak\n"
         "K.Detail.Threshold.Range.UCharLower=30\n"
         "K.Detail.Threshold.Range.UCharUpper=220\n"},
        {"two levels", &MakeConv<CBinarizeSettingConv>, 12, "B",
         [](Placer& p) {
             p.Raw(0, {0, 0});
             p.I32(4, 1);
             p.Raw(8, {0, 255});
         },
         "B.Binarize=AutoDisable\nB.Division=Light_Dark\nB.Target.Invert=Revers\n"
         "B.Range.UCharLower=0\nB.Range.UCharUpper=255\n"},
        {"target levels", &MakeConv<CTargetConv>, 4, "T", [](Placer& p) { p.I32(0, 5); }, "T.Target=LightAndDrak\n",
         1},
        {"inversion", &MakeConv<CTargetConv>, 4, "T", [](Placer& p) { p.I32(0, 2); }, "T.Invert=MaxBinaryReversMode\n",
         0},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A word without a name: the target levels write "Light", the inversion an empty value; a
// Division without a name writes "Light_Dark" and no Target line at all.
TEST(BinarizeSetting, CodesWithoutAName)
{
    CBinarizeSettingConv conv;
    const struct {
        uint8_t division;
        int32_t word;
        const char* text;
    } cases[] = {
        {1, 9, "B.Binarize=AutoDisable\nB.Division=Light_Middle_Dark\nB.Target.Target=Light\n"
               "B.Range.UCharLower=0\nB.Range.UCharUpper=0\n"},
        {0, -1, "B.Binarize=AutoDisable\nB.Division=Light_Dark\nB.Target.Invert=\n"
                "B.Range.UCharLower=0\nB.Range.UCharUpper=0\n"},
        {2, 1, "B.Binarize=AutoDisable\nB.Division=Light_Dark\nB.Range.UCharLower=0\nB.Range.UCharUpper=0\n"},
    };
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            Record r(12, 0);
            Placer p(r, sensor);
            p.U8(1, c.division);
            p.I32(4, c.word);
            EXPECT_EQ(TextOf(conv, r, sensor ? 1 : 0, "B"), c.text) << int(c.division) << " sensor " << sensor;
        }
    }
}

// The Division the text gives (or the record keeps) decides which Target key is read.
TEST(BinarizeSetting, DivisionChoosesTheTargetKey)
{
    CBinarizeSettingConv conv;
    const char* const both = "B.Target.Target=Drak\nB.Target.Invert=Revers\n";
    const struct {
        uint8_t oldDivision;
        std::string text;
        uint8_t division;
        int32_t word;
        bool converted; // false: no member, the word's bytes stay as they lay
    } cases[] = {
        {0, std::string("B.Division=Light_Middle_Dark\n") + both, 1, 2, true},
        {1, std::string("B.Division=Light_Dark\n") + both, 0, 1, true},
        {1, both, 1, 2, true},
        {0, both, 0, 1, true},
        {1, std::string("B.Division=Unknown\n") + both, 1, 2, true},
        {1, "B.Target.Target=Unknown\n", 1, 3, true},       // no such name: the word is kept
        {0, "B.Target.Target=Drak\n", 0, 3, true},          // the other member's key is not read
        {2, both, 2, 3, false},
        {2, std::string("B.Division=Light_Dark\n") + both, 0, 1, true},
    };
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            Record old(12, 0);
            Placer o(old, false);
            o.Raw(0, {1, c.oldDivision, 0xAA, 0xBB});
            o.I32(4, 3);
            o.Raw(8, {7, 8, 0xCC, 0xDD});
            Record expected = old;
            expected[1] = c.division;
            Placer(expected, sensor && c.converted).I32(4, c.word);
            EXPECT_EQ(Read(conv, c.text, old, sensor ? 1 : 0, "B"), expected)
                << int(c.oldDivision) << " " << c.text << " sensor " << sensor;
        }
    }
}

// Only the Target word of a known Division is converted, whatever the flag: the selector is
// a byte, which both byte orders hold alike.
TEST(BinarizeSetting, SwapBytesConvertsOnlyTheTargetWord)
{
    CBinarizeSettingConv conv;
    for (uint8_t division : {0, 1, 2, 255}) {
        for (int flag : {0, 1}) {
            const Record before = {1, division, 0xAA, 0xBB, 0x11, 0x22, 0x33, 0x44, 5, 6, 0xCC, 0xDD};
            Record expected = before;
            if (division <= 1)
                expected = {1, division, 0xAA, 0xBB, 0x44, 0x33, 0x22, 0x11, 5, 6, 0xCC, 0xDD};
            Record r = before;
            conv.SwapBytes(r.data(), flag, -1);
            EXPECT_EQ(r, expected) << int(division) << " flag " << flag;
            conv.SwapBytes(r.data(), 1 - flag, -1);
            EXPECT_EQ(r, before) << int(division) << " flag " << flag;
        }
    }
}

// The union on its own: any other selector writes, reads and converts nothing.
TEST(BinarizeSetting, TargetUnionOutsideItsSelectors)
{
    CTargetConv conv;
    const Record word = {0x00, 0x00, 0x00, 0x01};
    const ParamKeyMap map = record_test::MapOf("T.Target=Drak\nT.Invert=Revers\n");
    for (int index : {2, -1, 256, 0x02000000}) {
        for (int flag : {0, 1}) {
            EXPECT_EQ(TextOf(conv, word, static_cast<uint8_t>(flag), "T", index), "") << index;
            Record r = word;
            conv.FromText(&map, r.data(), static_cast<uint8_t>(flag), "T", index);
            EXPECT_EQ(r, word) << index;
            conv.SwapBytes(r.data(), flag, index);
            EXPECT_EQ(r, word) << index;
        }
    }
}

} // namespace
