// The parameter blocks of the control and I/O modules.
#include "dll/modules/control_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dll/engine/text_version.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace modules_test;
using block_test::EmptyCase;

TEST(ControlParameters, Registered)
{
    const record_test::ExpectedRegistration blocks[] = {
        {"CTriggerParameterConv", 12}, {"CWaitParameterConv", 4},     {"CPInParameterConv", 16},
        {"CPOutParameterConv", 34},    {"CPositionParameterConv", 32},
    };
    record_test::ExpectRegistered(blocks);
}

TEST(ControlParameters, Golden)
{
    const Golden cases[] = {
        // The external word mirrors the bits of each byte in the sensor's order; the two bytes
        // behind the period are not converted.
        {"trigger", &MakeConv<CTriggerParameterConv>, 12, "Set_Module.Parameter_5.TriggerParameter",
         [](Placer& p) {
             p.I32(0, 1);
             p.Word(4, 0x80000105u);
             p.I16(8, 60000);
         },
         "Set_Module.Parameter_5.TriggerParameter.Select=Internal\n"
         "Set_Module.Parameter_5.TriggerParameter.External.TriggerExternal=-2147483387\n"
         "Set_Module.Parameter_5.TriggerParameter.Internal.Time=60000\n"},
        {"position", &MakeConv<CPositionParameterConv>, 32, "P",
         [](Placer& p) {
             p.I32(0, 5);
             p.I32(4, 1);
             for (uint32_t r = 0; r < 3; ++r) {
                 p.I32(8 + 8 * r, static_cast<int32_t>(r * 50) - 1);
                 p.I32(12 + 8 * r, static_cast<int32_t>(0x01020300 + r));
             }
         },
         "P.PositionCamera=CameraNotSelect\nP.PositionAdjustMode=AdjustModeTheta\n"
         "P.PositionAdjust_0.PositionAdjustModule=-1\nP.PositionAdjust_0.PositionAdjustElement=16909056\n"
         "P.PositionAdjust_1.PositionAdjustModule=49\nP.PositionAdjust_1.PositionAdjustElement=16909057\n"
         "P.PositionAdjust_2.PositionAdjustModule=99\nP.PositionAdjust_2.PositionAdjustElement=16909058\n"},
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
        SCOPED_TRACE("trigger: all four sources set, the word's other bits kept");
        block_test::ExpectEmptyTextGives(&MakeConv<CTriggerParameterConv>, "Set_Module.Parameter_0.TriggerParameter",
                                         [](Placer& p, const EmptyCase&) {
                                             p.I32(0, 0);
                                             p.Word(4, 0xF);
                                             p.I16(8, 1);
                                         });
    }
    {
        SCOPED_TRACE("position: the camera from the default camera");
        block_test::ExpectEmptyTextGives(&MakeConv<CPositionParameterConv>,
                                         "Set_Module.Parameter_0.PositionParameter",
                                         [](Placer& p, const EmptyCase& c) {
                                             p.I32(0, c.camera);
                                             p.I32(4, 0);
                                             for (uint32_t at = 8; at < 32; at += 4)
                                                 p.I32(at, -1);
                                         });
    }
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
    // The sensor's order of the output time and of the external word, spelled out.
    CPOutParameterConv pout;
    const Record read = Read(pout, "", Record(34, 0), 1, "O");
    EXPECT_EQ(read[32], 0x00);
    EXPECT_EQ(read[33], 0x01);
    CTriggerParameterConv trigger;
    const Record external = Read(trigger, "", Record(12, 0), 1, "T");
    EXPECT_EQ(Record(external.begin() + 4, external.begin() + 8), (Record{0xF0, 0, 0, 0}));
}

// A text without the external word sets the four sources and keeps the word's other bits, as
// a PC-order word, whatever order the result is stored in.
TEST(ControlParameters, TriggerSourcesKeepTheOtherBits)
{
    CTriggerParameterConv conv;
    for (bool sensor : {false, true}) {
        Record block(12, 0);
        Placer(block, false).Word(4, 256);
        Record expected = Read(conv, "", Record(12, 0), sensor ? 1 : 0, "T");
        std::fill(expected.begin() + 4, expected.begin() + 8, uint8_t{0});
        Placer(expected, sensor).Word(4, 271);
        EXPECT_EQ(Read(conv, "T.Select=External\n", block, sensor ? 1 : 0, "T"), expected) << "sensor " << sensor;
        // A word in the text replaces the whole word.
        std::fill(expected.begin() + 4, expected.begin() + 8, uint8_t{0});
        Placer(expected, sensor).Word(4, 2);
        EXPECT_EQ(Read(conv, "T.External.TriggerExternal=2\n", block, sensor ? 1 : 0, "T"), expected);
    }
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

// The three references pass their element numbers of older texts through the renumbering of
// the module they name as the X (kind 2), Y (3) and angle (4) source, by their place.
TEST(ControlParameters, PositionReferencesOfOlderData)
{
    element_test::RecordingRule rule(6, {9});
    const std::string text = "P.PositionAdjust_0.PositionAdjustModule=9\nP.PositionAdjust_0.PositionAdjustElement=3\n"
                             "P.PositionAdjust_1.PositionAdjustModule=9\nP.PositionAdjust_1.PositionAdjustElement=4\n"
                             "P.PositionAdjust_2.PositionAdjustModule=9\nP.PositionAdjust_2.PositionAdjustElement=5\n";
    CPositionParameterConv conv;
    for (uint8_t swap : {0, 1}) {
        const ScopedCurrentModuleTable table(rule.Table(swap));
        const record_test::ScopedTextVersion version("4000000");
        rule.Clear();
        const Record r = Read(conv, text, Record(32, 0), swap, "P");
        Record expected = Read(conv, "", Record(32, 0), swap, "P");
        Placer p(expected, swap == 1);
        for (uint32_t i = 0; i < 3; ++i) {
            p.I32(8 + 8 * i, 9);
            p.I32(12 + 8 * i, element_test::Renumbered(static_cast<int>(3 + i), static_cast<int>(2 + i)));
        }
        EXPECT_EQ(r, expected) << "swap " << int(swap);
        ASSERT_EQ(rule.Calls().size(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rule.Calls()[i].module, 9);
            EXPECT_EQ(rule.Calls()[i].element, static_cast<int>(3 + i));
            EXPECT_EQ(rule.Calls()[i].kind, static_cast<int>(2 + i));
            EXPECT_EQ(rule.Calls()[i].swap, swap);
        }
    }
}

// Through the gray search's own renumbering: the angle source of a module with both search
// models enabled, old element 2, is 0 today; from 5000717 on the number is stored as read.
TEST(ControlParameters, PositionAngleOfAnOlderGraySearch)
{
    block_test::ExpectGraySearchElement(
        &MakeConv<CPositionParameterConv>, 32, 4,
        "P.PositionAdjust_2.PositionAdjustModule=4\nP.PositionAdjust_2.PositionAdjustElement=2\n", 28,
        {{"4000000", 0}, {"5000717", 2}});
}

} // namespace
