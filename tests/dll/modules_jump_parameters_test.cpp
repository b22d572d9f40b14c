// The parameter blocks of the flow-control modules: Jump and JPOut.
#include "dll/modules/jump_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "dll/engine/text_version.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace modules_test;
using block_test::EmptyCase;
using record_test::ScopedTextVersion;

// Checks the text conversion of the two flow-control blocks, Jump with 76 bytes and JPOut with
// 228. Jump is compared as a whole, since its method, seven conditions and four targets fill the
// block without gaps. JPOut is checked by groups of fields, because part of it has no preset and
// keeps what the block held before. Its element numbers also depend on the text version and on the
// current module table, so those tests set up both before they read and release them by scope.
constexpr uint32_t kJumpSize = 76;
// Sixteen start bytes, sixteen end bytes, sixteen judgement inputs of 12 bytes from 32 to 224, a
// 16-bit time and two more bytes.
constexpr uint32_t kJPOutSize = 228;

TEST(JumpParameters, Registered)
{
    const record_test::ExpectedRegistration blocks[] = {{"CJnmpParameterConv", kJumpSize},
                                                        {"CJPOutParamConv", kJPOutSize}};
    record_test::ExpectRegistered(blocks);
}

// ---- Jump -------------------------------------------------------------------------------

TEST(JumpParameters, JumpGolden)
{
    const Golden g{
        "jump", &MakeConv<CJnmpParameterConv>, kJumpSize, "J",
        [](Placer& p) {
            p.I32(0, 1);
            for (uint32_t c = 0; c < 7; ++c) {
                // Gives -1, 19, 39 and so on up to 119, a different module for each condition, so
                // swapped conditions show. The cast comes before the subtraction to keep the first
                // value a signed -1.
                p.I32(4 + 8 * c, static_cast<int32_t>(c * 20) - 1);
                // Alternates between 0, judgement OK, and 1, judgement NG.
                p.I32(8 + 8 * c, static_cast<int32_t>(c % 2));
            }
            // The four targets are OK, NG, unconditional and manual, in that order. Each gets its
            // own value so that no two can be exchanged unnoticed.
            p.I32(60, 128);
            p.I32(64, -5);
            p.I32(68, 0x01020304);
            p.I32(72, 127);
        },
        "J.MojuleJumpMethod=JumpMethodOr\n"
        "J.MojuleJumpCondition_0.JumpObjectModule=-1\nJ.MojuleJumpCondition_0.JumpObjectJudgement=JumpJudgOK\n"
        "J.MojuleJumpCondition_1.JumpObjectModule=19\nJ.MojuleJumpCondition_1.JumpObjectJudgement=JumpJudgNG\n"
        "J.MojuleJumpCondition_2.JumpObjectModule=39\nJ.MojuleJumpCondition_2.JumpObjectJudgement=JumpJudgOK\n"
        "J.MojuleJumpCondition_3.JumpObjectModule=59\nJ.MojuleJumpCondition_3.JumpObjectJudgement=JumpJudgNG\n"
        "J.MojuleJumpCondition_4.JumpObjectModule=79\nJ.MojuleJumpCondition_4.JumpObjectJudgement=JumpJudgOK\n"
        "J.MojuleJumpCondition_5.JumpObjectModule=99\nJ.MojuleJumpCondition_5.JumpObjectJudgement=JumpJudgNG\n"
        "J.MojuleJumpCondition_6.JumpObjectModule=119\nJ.MojuleJumpCondition_6.JumpObjectJudgement=JumpJudgOK\n"
        "J.MojuleJumpOK=128\nJ.MojuleJumpNG=-5\nJ.MojuleJumpUncondition=16909060\nJ.MojuleJumpManual=127\n",
    };
    ExpectGolden(g);
}

// Method 0, seven conditions of no module and judgement OK, the four targets -1 (FF FF FF FF
// in either order); the rest of the block untouched.
TEST(JumpParameters, JumpEmptyTextGivesThePresets)
{
    block_test::ExpectEmptyTextGives(&MakeConv<CJnmpParameterConv>, "Set_Module.Parameter_1.JnmpParameter",
                                     [](Placer& p, const EmptyCase&) {
                                         p.I32(0, 0);
                                         for (uint32_t c = 0; c < 7; ++c) {
                                             p.I32(4 + 8 * c, -1);
                                             p.I32(8 + 8 * c, 0);
                                         }
                                         // The targets at 60, 64, 68 and 72, up to the end of the
                                         // block.
                                         for (uint32_t at = 60; at < 76; at += 4)
                                             p.I32(at, -1);
                                     });
}

// A target beyond the module list and a negative one are stored as read.
TEST(JumpParameters, JumpTargetsAsRead)
{
    CJnmpParameterConv conv;
    for (bool sensor : {false, true}) {
        // The expected block starts as the result of an empty text, so everything except the two
        // targets must still be at its preset.
        Record expected = Read(conv, "", Record(kJumpSize, 0), sensor ? 1 : 0, "J");
        Placer p(expected, sensor);
        p.I32(60, 128);
        p.I32(64, -5);
        EXPECT_EQ(Read(conv, "J.MojuleJumpOK=128\nJ.MojuleJumpNG=-5\n", Record(kJumpSize, 0), sensor ? 1 : 0, "J"),
                  expected);
    }
}

// ---- JPOut ------------------------------------------------------------------------------

TEST(JumpParameters, JPOutFields)
{
    // Lines for fields that a case does not place, such as Start_1=2 or JudgeModule_1.Module=-1,
    // show that the presets stand around the patched values.
    const block_test::FieldGolden cases[] = {
        {"outputs",
         [](Placer& p) {
             p.U8(0, 0);
             p.U8(15, 1);
             p.U8(16, 255);
             p.U8(31, 9);
             // The time is an unsigned 16-bit value: all bits set reads as 65535, not as -1.
             p.I16(224, 65535);
         },
         {"Start_0=0", "Start_1=2", "Start_15=1", "End_0=255", "End_15=9", "Time=65535"}},
        {"judgement inputs",
         [](Placer& p) {
             p.I32(32, 5);
             p.I32(36, 0x01020304);
             p.I32(40, 2);
             // Input 15 is at 32 + 180 = 212, with its condition kind 8 bytes further at 220. The
             // element between them is left out on purpose of the patch, so it must read as its
             // preset -1.
             p.I32(32 + 12 * 15, 127);
             p.I32(32 + 12 * 15 + 8, 1);
         },
         {"JudgeModule_0.Module=5", "JudgeModule_0.Element=16909060", "JudgeModule_0.ConditionKind=Setup",
          "JudgeModule_1.Module=-1", "JudgeModule_1.Element=-1", "JudgeModule_15.Module=127",
          "JudgeModule_15.Element=-1", "JudgeModule_15.ConditionKind=Measurment"}},
    };
    // From this version on element numbers are kept as read. With an older one, 16909060 could be
    // sent through renumbering.
    const ScopedTextVersion version("5000717");
    for (const auto& g : cases)
        block_test::ExpectFieldGolden(&MakeConv<CJPOutParamConv>, kJPOutSize, "Set_Module.Parameter_9.JPOutParam", g);
}

// Start 2 in each output, every Module and Element -1; End, each condition kind, the time
// and the two bytes behind it as the block held them.
TEST(JumpParameters, JPOutEmptyTextGivesThePresets)
{
    block_test::ExpectEmptyTextGives(&MakeConv<CJPOutParamConv>, "Set_Module.Parameter_1.JPOutParam",
                                     [](Placer& p, const EmptyCase&) {
                                         // Only these three fields of each output are placed; the
                                         // remaining bytes are compared with what the block held
                                         // before.
                                         for (uint32_t n = 0; n < 16; ++n) {
                                             p.U8(n, 2);
                                             p.I32(32 + 12 * n, -1);
                                             p.I32(36 + 12 * n, -1);
                                         }
                                     });
}

// Values without a preset are kept as PC-order values and stored in the sensor's order with
// swap 1; a byte takes the low 8 bits of the number read.
TEST(JumpParameters, JPOutKeptAndNarrowedValues)
{
    CJPOutParamConv conv;
    for (bool sensor : {false, true}) {
        Record block(kJPOutSize, 0);
        // The block handed in is in PC order in both runs, even when the result is wanted in
        // sensor order. The time 0x0102 goes in as 02 01 and must come out as 01 02 for the
        // sensor.
        Placer held(block, false);
        held.I32(40, 2);
        held.I16(224, 0x0102);
        held.U8(20, 9);
        Record expected(kJPOutSize, 0);
        Placer p(expected, sensor);
        for (uint32_t n = 0; n < 16; ++n) {
            p.U8(n, 2);
            p.I32(32 + 12 * n, -1);
            p.I32(36 + 12 * n, -1);
        }
        // 256 is 0x100, whose low 8 bits are 0. This has to follow the loop, which has just put
        // the preset 2 there.
        p.U8(15, 0);
        p.U8(20, 9);
        p.I32(40, 2);
        p.I16(224, 0x0102);
        EXPECT_EQ(Read(conv, "P.Start_15=256\n", block, sensor ? 1 : 0, "P"), expected) << "sensor " << sensor;
    }
}

// An element number of older data passes through the renumbering of the module it names,
// as a judgement reference; from 5000717 on it is stored as read.
TEST(JumpParameters, JPOutElementOfOlderData)
{
    // The rule stands in for a module's renumbering and records its calls, so the test can check
    // the arguments as well as the stored result.
    element_test::RecordingRule rule(3, {4});
    const std::string text = "P.JudgeModule_3.Module=4\nP.JudgeModule_3.Element=12\n";
    CJPOutParamConv conv;
    for (uint8_t swap : {0, 1}) {
        // Read is given no module table, so the one to consult has to be made current first. It
        // stays so for both versions below and is replaced for the next byte order.
        const ScopedCurrentModuleTable table(rule.Table(swap));
        {
            const ScopedTextVersion version("4000000");
            const Record r = Read(conv, text, Record(kJPOutSize, 0), swap, "P");
            // This read of an empty text also runs under the old version, yet only one call is
            // expected in total. The preset elements of -1 must therefore not reach the rule.
            Record expected = Read(conv, "", Record(kJPOutSize, 0), swap, "P");
            Placer p(expected, swap == 1);
            // Input 3 starts 3 * 12 = 36 bytes into the list, so its module is at 68 and its
            // element at 72.
            p.I32(32 + 36, 4);
            p.I32(36 + 36, element_test::Renumbered(12, 1));
            EXPECT_EQ(r, expected) << "swap " << int(swap);
            // Stops the test here if the count is wrong, because the checks below index the first
            // call.
            ASSERT_EQ(rule.Calls().size(), 1u);
            EXPECT_EQ(rule.Calls()[0].version, 4000000);
            EXPECT_EQ(rule.Calls()[0].module, 4);
            EXPECT_EQ(rule.Calls()[0].element, 12);
            EXPECT_EQ(rule.Calls()[0].kind, 1);
            EXPECT_EQ(rule.Calls()[0].swap, swap);
        }
        // Without this the call from the older version would still be in the list and the
        // emptiness check below would fail.
        rule.Clear();
        {
            const ScopedTextVersion version("5000717");
            const Record r = Read(conv, text, Record(kJPOutSize, 0), swap, "P");
            Record expected = Read(conv, "", Record(kJPOutSize, 0), swap, "P");
            Placer p(expected, swap == 1);
            p.I32(32 + 36, 4);
            p.I32(36 + 36, 12);
            EXPECT_EQ(r, expected) << "swap " << int(swap);
            EXPECT_TRUE(rule.Calls().empty());
        }
    }
}

// The same through the gray search's own renumbering: with both search models of module 4
// enabled, old judgement element 12 is 10 today.
TEST(JumpParameters, JPOutElementOfAnOlderGraySearch)
{
    // The element of input 3 is at 36 + 36 = 72. Version 4000000 must store 10 there and version
    // 5000717 the 12 from the text.
    block_test::ExpectGraySearchElement(&MakeConv<CJPOutParamConv>, kJPOutSize, 4,
                                        "P.JudgeModule_3.Module=4\nP.JudgeModule_3.Element=12\n", 36 + 36,
                                        {{"4000000", 10}, {"5000717", 12}});
}

} // namespace
