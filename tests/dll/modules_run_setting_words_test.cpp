// The run-setting words of the trigger and wait modules.
#include "dll/modules/run_setting_words.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(RunSettingWords, Golden)
{
    const Golden cases[] = {
        {"trigger", &MakeConv<CTriggerRunSettingConv>, 4, "Set_Run.Run_Setting_0.Trigger",
         [](Placer& p) { p.Word(0, 0x00010203); }, "Set_Run.Run_Setting_0.Trigger.TriggerRunSetting=66051\n"},
        {"wait", &MakeConv<CWaitRunSettingConv>, 4, "Set_Run.Run_Setting_9.Wait",
         [](Placer& p) { p.Word(0, 0xFFFFFFFEu); }, "Set_Run.Run_Setting_9.Wait.WaitRunSetting=-2\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// Bit 0 of the first byte in the sensor's order is bit 7 of the same byte on the PC: the
// stored bytes 01 00 00 00 print as 128, not as 16777216.
TEST(RunSettingWords, SensorOrderMirrorsBitsInsideEachByte)
{
    const struct {
        ConvFactory make;
        const char* key;
    } words[] = {
        {&MakeConv<CTriggerRunSettingConv>, "R.TriggerRunSetting"},
        {&MakeConv<CWaitRunSettingConv>, "R.WaitRunSetting"},
    };
    for (const auto& w : words) {
        const auto conv = w.make();
        const Record stored = {0x01, 0, 0, 0};
        EXPECT_EQ(TextOf(*conv, stored, 1, "R"), std::string(w.key) + "=128\n");
        EXPECT_EQ(TextOf(*conv, stored, 0, "R"), std::string(w.key) + "=1\n");
        EXPECT_EQ(Read(*conv, std::string(w.key) + "=128\n", Record(4, 0xEE), 1, "R"), stored);

        Record r = stored;
        conv->SwapBytes(r.data(), 0, -1);
        EXPECT_EQ(r, (Record{0x80, 0, 0, 0}));
        // A missing key keeps the word, mirrored like a read one with swap 1.
        EXPECT_EQ(Read(*conv, "", stored, 1, "R"), r);
        EXPECT_EQ(Read(*conv, "", stored, 0, "R"), stored);
    }
}

} // namespace
