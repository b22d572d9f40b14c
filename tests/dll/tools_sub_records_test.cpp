// The small records that the tool records share: range of signed counts, point, judgement
// range and its twin.
#include "dll/tools/sub_records.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(SubRecords, Golden)
{
    const Golden cases[] = {
        // Signed bytes, no byte order: 0xC8 prints as -56.
        {"char range", &MakeConv<CCharRangeConv>, 2, "K.Judgement.Detect_1",
         [](Placer& p) {
             p.U8(0, 0xC8);
             p.U8(1, 0x7F);
         },
         "K.Judgement.Detect_1.Lower=-56\nK.Judgement.Detect_1.Upper=127\n"},
        {"point", &MakeConv<CPointXYConv>, 8, "K.EdgeStandard",
         [](Placer& p) {
             p.I32(0, 0x01020304);
             p.I32(4, -640);
         },
         "K.EdgeStandard.PointX=16909060\nK.EdgeStandard.PointY=-640\n"},
        {"judgement range", &MakeConv<CLowerUpperConv>, 8, "K.CoordinateX_0",
         [](Placer& p) {
             p.I32(0, INT32_MIN);
             p.I32(4, INT32_MAX);
         },
         "K.CoordinateX_0.Lower=-2147483648\nK.CoordinateX_0.Upper=2147483647\n"},
        {"twin judgement range", &MakeConv<CLowerUpperTwinConv>, 8, "K.Judgement",
         [](Placer& p) {
             p.I32(0, -1);
             p.I32(4, 0x7F000001);
         },
         "K.Judgement.Lower=-1\nK.Judgement.Upper=2130706433\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A signed byte keeps the low 8 bits of the number read and prints them sign-extended,
// whatever the swap flag.
TEST(SubRecords, CharRangeKeepsTheLowEightBits)
{
    const struct {
        const char* value;
        uint8_t stored;
        int printed;
    } cases[] = {
        {"200", 0xC8, -56}, {"-1", 0xFF, -1}, {"256", 0x00, 0}, {"-129", 0x7F, 127}, {"383", 0x7F, 127},
    };
    CCharRangeConv conv;
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            const Record r = Read(conv, std::string("R.Upper=") + c.value + "\n", Record{5, 9}, swap, "R");
            EXPECT_EQ(r, (Record{5, c.stored})) << c.value << " swap " << int(swap);
            EXPECT_EQ(TextOf(conv, r, swap, "R"), Format("R.Lower=5\nR.Upper=%d\n", c.printed)) << c.value;
        }
    }
    Record r{0x80, 0xFF};
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, (Record{0x80, 0xFF}));
}

// With swap 1 a value read and a value kept both end in the sensor's order.
TEST(SubRecords, PointReadInTheSensorsOrder)
{
    CPointXYConv conv;
    Record old(8, 0);
    Placer(old, false).I32(4, 0x11223344); // PointY as the caller left it
    const Record r = Read(conv, "P.PointX=1\n", old, 1, "P");
    EXPECT_EQ(r, (Record{0, 0, 0, 1, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(TextOf(conv, r, 1, "P"), "P.PointX=1\nP.PointY=287454020\n");
    // With swap 0 the kept value stays as it lay.
    EXPECT_EQ(Read(conv, "P.PointX=1\n", old, 0, "P"), (Record{1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
}

// The two judgement-range classes are one behaviour: same lines, same bytes, same swap.
TEST(SubRecords, TwinBehavesAsTheJudgementRange)
{
    CLowerUpperConv plain;
    CLowerUpperTwinConv twin;
    const Record r{1, 2, 3, 4, 0xFE, 0xFF, 0xFF, 0xFF};
    for (uint8_t swap : {0, 1}) {
        EXPECT_EQ(TextOf(plain, r, swap, "J"), TextOf(twin, r, swap, "J"));
        const std::string text = "J.Lower=7\n";
        EXPECT_EQ(Read(plain, text, r, swap, "J"), Read(twin, text, r, swap, "J"));
    }
    Record a = r;
    Record b = r;
    plain.SwapBytes(a.data(), 1, -1);
    twin.SwapBytes(b.data(), 0, 77);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, (Record{4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFE}));
}

// An empty key writes nothing and reads nothing; the record stays as it was.
TEST(SubRecords, EmptyKeyWritesAndReadsNothing)
{
    CLowerUpperConv conv;
    const Record r{1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(TextOf(conv, r, 0, ""), "");
    EXPECT_EQ(Read(conv, ".Lower=5\nLower=5\n", r, 0, ""), r);
}

} // namespace
