// The parameter blocks of the control and I/O modules.
#include "dll/modules/control_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace modules_test;
using block_test::EmptyCase;

TEST(ControlParameters, Registered)
{
    const record_test::ExpectedRegistration blocks[] = {
        {"CWaitParameterConv", 4}, {"CPInParameterConv", 16}, {"CPOutParameterConv", 34}};
    record_test::ExpectRegistered(blocks);
}

TEST(ControlParameters, Golden)
{
    const Golden cases[] = {
        {"wait", &MakeConv<CWaitParameterConv>, 4, "Set_Module.Parameter_4.WaitParameter",
         [](Placer& p) { p.I32(0, 500); }, "Set_Module.Parameter_4.WaitParameter.ModuleWaitTime=500\n"},
        {"wait, negative", &MakeConv<CWaitParameterConv>, 4, "W", [](Placer& p) { p.I32(0, -0x01020304); },
         "W.ModuleWaitTime=-16909060\n"},
        {"parallel inputs", &MakeConv<CPInParameterConv>, 16, "I",
         [](Placer& p) {
             for (uint32_t n = 0; n < 16; ++n)
                 p.U8(n, n % 3);
             p.U8(15, 255);
         },
         "I.ModulePIn_0=0\nI.ModulePIn_1=1\nI.ModulePIn_2=2\nI.ModulePIn_3=0\nI.ModulePIn_4=1\nI.ModulePIn_5=2\n"
         "I.ModulePIn_6=0\nI.ModulePIn_7=1\nI.ModulePIn_8=2\nI.ModulePIn_9=0\nI.ModulePIn_10=1\nI.ModulePIn_11=2\n"
         "I.ModulePIn_12=0\nI.ModulePIn_13=1\nI.ModulePIn_14=2\nI.ModulePIn_15=255\n"},
        // The time is unsigned; the two bytes are exchanged in the sensor's order.
        {"parallel outputs", &MakeConv<CPOutParameterConv>, 34, "O",
         [](Placer& p) {
             for (uint32_t n = 0; n < 16; ++n) {
                 p.U8(n, n == 3 ? 1 : 2);
                 p.U8(16 + n, n == 15 ? 0 : 2);
             }
             p.I16(32, 65535);
         },
         "O.PoutStart_0=2\nO.PoutStart_1=2\nO.PoutStart_2=2\nO.PoutStart_3=1\nO.PoutStart_4=2\nO.PoutStart_5=2\n"
         "O.PoutStart_6=2\nO.PoutStart_7=2\nO.PoutStart_8=2\nO.PoutStart_9=2\nO.PoutStart_10=2\nO.PoutStart_11=2\n"
         "O.PoutStart_12=2\nO.PoutStart_13=2\nO.PoutStart_14=2\nO.PoutStart_15=2\n"
         "O.PoutEnd_0=2\nO.PoutEnd_1=2\nO.PoutEnd_2=2\nO.PoutEnd_3=2\nO.PoutEnd_4=2\nO.PoutEnd_5=2\n"
         "O.PoutEnd_6=2\nO.PoutEnd_7=2\nO.PoutEnd_8=2\nO.PoutEnd_9=2\nO.PoutEnd_10=2\nO.PoutEnd_11=2\n"
         "O.PoutEnd_12=2\nO.PoutEnd_13=2\nO.PoutEnd_14=2\nO.PoutEnd_15=0\n"
         "O.PoutTime=65535\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// An empty key map read into a whole parameter block of guard bytes, in both byte orders:
// the presets of the used part, and the rest of the block untouched.
TEST(ControlParameters, EmptyTextGivesThePresets)
{
    {
        SCOPED_TRACE("wait: no preset, yet a missing key stores 0");
        block_test::ExpectEmptyTextGives(&MakeConv<CWaitParameterConv>, "Set_Module.Parameter_0.WaitParameter",
                                         [](Placer& p, const EmptyCase&) { p.I32(0, 0); });
    }
    {
        SCOPED_TRACE("parallel inputs");
        block_test::ExpectEmptyTextGives(&MakeConv<CPInParameterConv>, "Set_Module.Parameter_0.PInParameter",
                                         [](Placer& p, const EmptyCase&) {
                                             for (uint32_t n = 0; n < 16; ++n)
                                                 p.U8(n, 2);
                                         });
    }
    {
        SCOPED_TRACE("parallel outputs");
        block_test::ExpectEmptyTextGives(&MakeConv<CPOutParameterConv>, "Set_Module.Parameter_0.POutParameter",
                                         [](Placer& p, const EmptyCase&) {
                                             for (uint32_t n = 0; n < 32; ++n)
                                                 p.U8(n, 2);
                                             p.I16(32, 1);
                                         });
    }
    // The sensor's order of the output time, spelled out.
    CPOutParameterConv pout;
    const Record read = Read(pout, "", Record(34, 0), 1, "O");
    EXPECT_EQ(read[32], 0x00);
    EXPECT_EQ(read[33], 0x01);
}

// A line changes only its own field of the preset block; a byte takes the low 8 bits of the
// number read, the time the low 16.
TEST(ControlParameters, ReadingOverThePresets)
{
    const struct {
        ConvFactory make;
        uint32_t size;
        const char* text;
        uint32_t at;
        uint32_t width;
        int64_t stored;
    } cases[] = {
        {&MakeConv<CPInParameterConv>, 16, "P.ModulePIn_3=1\n", 3, 1, 1},
        {&MakeConv<CPInParameterConv>, 16, "P.ModulePIn_3=258\n", 3, 1, 2},
        {&MakeConv<CPInParameterConv>, 16, "P.ModulePIn_15=-1\n", 15, 1, 255},
        {&MakeConv<CPOutParameterConv>, 34, "P.PoutEnd_0=0\n", 16, 1, 0},
        {&MakeConv<CPOutParameterConv>, 34, "P.PoutTime=65537\n", 32, 2, 1},
        {&MakeConv<CPOutParameterConv>, 34, "P.PoutTime=500\n", 32, 2, 500},
        {&MakeConv<CWaitParameterConv>, 4, "P.ModuleWaitTime=-1\n", 0, 4, -1},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        for (bool sensor : {false, true}) {
            const Record presets = Read(*conv, "", Record(c.size, 0), sensor ? 1 : 0, "P");
            Record expected = presets;
            Placer(expected, sensor).Int(c.at, c.stored, c.width);
            EXPECT_EQ(Read(*conv, c.text, Record(c.size, 0), sensor ? 1 : 0, "P"), expected)
                << c.text << " sensor " << sensor;
        }
    }
}

// A wait block's time is read as 0 when the text lacks it, whatever the block held.
TEST(ControlParameters, MissingWaitTimeIsZero)
{
    CWaitParameterConv conv;
    for (bool sensor : {false, true}) {
        Record block(4, 0);
        Placer(block, sensor).I32(0, 500);
        EXPECT_EQ(Read(conv, "P.Other=1\n", block, sensor ? 1 : 0, "P"), Record(4, 0));
    }
}

} // namespace
