// Image store mode and reference-image coding of the system setting.
#include "dll/system/system_store.h"

#include <gtest/gtest.h>

#include <bit>

#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;

float RateOf(const Record& r, uint32_t at, bool sensor)
{
    uint32_t bits = 0;
    for (uint32_t n = 0; n < 4; ++n)
        bits |= uint32_t{r[at + (sensor ? 3 - n : n)]} << (8 * n);
    return std::bit_cast<float>(bits);
}

TEST(SystemStore, Golden)
{
    const Golden cases[] = {
        {"StStore", &MakeConv<CStStoreConv>, 4, "System.StStore", [](Placer& p) { p.I32(0, 3); },
         "System.StStore.Mode=ModeNG\n"},
        {"RefImage", &MakeConv<CRefImageConv>, 8, "System.RefImage",
         [](Placer& p) {
             p.I32(0, 1);
             p.Int(4, std::bit_cast<uint32_t>(0.25f), 4);
         },
         "System.RefImage.SystemRefimageJpeg2000.Jpeg2000ConditionMode=LossyCoding\n"
         "System.RefImage.SystemRefimageJpeg2000.Jpeg2000Rate=0.250000\n"},
        {"Jpeg2000", &MakeConv<CJpeg2000Conv>, 8, "J",
         [](Placer& p) { p.Int(4, std::bit_cast<uint32_t>(-1.5f), 4); },
         "J.Jpeg2000ConditionMode=LosslessCoding\nJ.Jpeg2000Rate=-1.500000\n"},
    };
    for (const Golden& g : cases) {
        ExpectGolden(g);
        if (g.make == &MakeConv<CStStoreConv>) // the others replace a missing rate and condition
            ExpectMissingKeysKeep(g);
    }
}

TEST(SystemStore, RateIsWrittenWithSixDecimals)
{
    CJpeg2000Conv conv;
    Record r(8, 0);
    Placer(r, true).Int(4, std::bit_cast<uint32_t>(0.1f), 4);
    EXPECT_EQ(TextOf(conv, r, 1, "J"), "J.Jpeg2000ConditionMode=LosslessCoding\nJ.Jpeg2000Rate=0.100000\n");
}

// A missing rate stores 0.0 and a missing or unknown condition lossless, while a rate
// that is no number keeps the rate; each ends in the order the swap flag asks for (the
// record handed in is in the PC's order, as the presets are).
TEST(SystemStore, MissingRateAndConditionTakeTheirReplacements)
{
    CJpeg2000Conv conv;
    const struct {
        const char* text;
        int32_t mode;
        float rate;
    } cases[] = {
        {"", 0, 0.0f},
        {"J.Jpeg2000Rate=abc\n", 0, 0.75f},
        {"J.Jpeg2000Rate=0.5\nJ.Jpeg2000ConditionMode=Lossy\n", 0, 0.5f},
        {"J.Jpeg2000ConditionMode=LossyCoding\n", 1, 0.0f},
    };
    for (const auto& c : cases) {
        for (const bool sensor : {false, true}) {
            Record start(8, 0);
            Placer p(start, false);
            p.I32(0, 1);
            p.Int(4, std::bit_cast<uint32_t>(0.75f), 4);
            const Record r = Read(conv, c.text, start, sensor ? 1 : 0, "J");
            EXPECT_EQ(r[sensor ? 3 : 0], c.mode) << c.text;
            EXPECT_EQ(RateOf(r, 4, sensor), c.rate) << c.text << " sensor order " << sensor;
        }
    }
}

TEST(SystemStore, SwapReversesModeAndRate)
{
    CRefImageConv conv;
    Record r{1, 2, 3, 4, 5, 6, 7, 8};
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, (Record{4, 3, 2, 1, 8, 7, 6, 5}));
}

} // namespace
