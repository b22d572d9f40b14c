// The module table: names, type codes and the parameter block of each module, dispatched by
// the module's type to that type's converter.
#include "dll/objtype/module_table.h"

#include <gtest/gtest.h>

#include <string>

#include "dll/engine/text_version.h"
#include "platform/format.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

constexpr uint32_t CodeAt(int module)
{
    return kModuleTypeCodesOffset + 4 * static_cast<uint32_t>(module);
}
constexpr uint32_t BlockAt(int module)
{
    return kModuleParametersOffset + static_cast<uint32_t>(module) * kModuleParameterSize;
}

// The lines of an empty slot.
std::string EmptySlot(int module)
{
    return Format("Set_Module.Name_%d=\nSet_Module.Code_%d=None\n", module, module);
}

// Module 2 "Pause" waits 1,500 ms, module 127 "In" waits for inputs X0 to X15.
void PlaceTwoModules(Placer& p)
{
    p.Chars(32 * 2, "Pause");
    p.I32(CodeAt(2), 13);
    p.I32(BlockAt(2), 1500);
    p.Chars(32 * 127, "In");
    p.I32(CodeAt(127), 8);
    for (uint32_t k = 0; k < 16; ++k)
        p.U8(BlockAt(127) + k, k % 3);
}

std::string TwoModulesText()
{
    std::string text;
    for (int m = 0; m < 127; ++m)
        text += m == 2 ? "Set_Module.Name_2=Pause\nSet_Module.Code_2=Wait\n"
                         "Set_Module.Parameter_2.WaitParameter.ModuleWaitTime=1500\n"
                       : EmptySlot(m);
    text += "Set_Module.Name_127=In\nSet_Module.Code_127=PIn\n";
    for (int k = 0; k < 16; ++k)
        text += Format("Set_Module.Parameter_127.PInParameter.ModulePIn_%d=%d\n", k, k % 3);
    return text;
}

TEST(ModuleTable, GoldenOfTwoModules)
{
    ExpectGolden({"two modules", &MakeConv<CSetModuleConv>, kSetModuleSize, "Set_Module", &PlaceTwoModules,
                  TwoModulesText()});
}

// A block's first line names its type's key: every code reaches its own converter, and the
// block's lines are that converter's lines under the module's key.
TEST(ModuleTable, EveryCodeReachesItsOwnConverter)
{
    ASSERT_EQ(std::size(kModuleParameterMembers), 25u);
    CSetModuleConv conv;
    for (const UnionMember& m : kModuleParameterMembers) {
        SCOPED_TRACE(m.field.key);
        Record table(kSetModuleSize, 0);
        Placer(table, false).I32(CodeAt(5), m.selector);
        const std::string text = TextOf(conv, table, 0, "Set_Module");
        const std::string key = Format("Set_Module.Parameter_5.%s", m.field.key);
        const std::string own = TextOf(*m.field.make(), Record(m.field.size, 0), 0, key);
        const size_t at = text.find("Set_Module.Parameter_5.");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.substr(at, own.size()), own);
        EXPECT_EQ(text.find("Set_Module.Name_6="), at + own.size());
        // The registered converter of the type uses exactly the bytes the dispatch gives it.
        const ConvRegistration* entry = record_test::EntryOfFactory(m.field.make);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->size, m.field.size);
    }
}

// Only the types whose camera field starts from the DefaultCamera are given it.
TEST(ModuleTable, DefaultCameraGoesToTheTypesThatUseIt)
{
    for (const UnionMember& m : kModuleParameterMembers) {
        const auto child = m.field.make();
        Record withCamera0(m.field.size, 0);
        Record withCamera1(m.field.size, 0);
        const ParamKeyMap none;
        child->SetDefaultCamera(0);
        child->FromText(&none, withCamera0.data(), 0, "K", -1);
        child->SetDefaultCamera(1);
        child->FromText(&none, withCamera1.data(), 0, "K", -1);
        EXPECT_EQ(withCamera0 != withCamera1, m.field.handsDefaultCamera) << m.field.key;
    }
    // Through the table: a gray search module (code 3) takes camera 1, its camera at 0.
    CSetModuleConv conv;
    conv.SetDefaultCamera(1);
    const Record read = Read(conv, "Set_Module.Code_4=GraySearch\n", Record(kSetModuleSize, 0), 0, "Set_Module");
    EXPECT_EQ(read[BlockAt(4)], 1);
}

// Codes outside 1 to 25 write "None" and no parameter lines; read back the code becomes 0
// and the block keeps its bytes; SwapBytes converts the code only.
TEST(ModuleTable, UnknownCodesKeepTheirBlock)
{
    CSetModuleConv conv;
    for (int32_t code : {0, 26, -1, 0x0D000000}) {
        SCOPED_TRACE(code);
        Record table(kSetModuleSize, 0);
        Placer p(table, false);
        p.I32(CodeAt(9), code);
        for (uint32_t at = BlockAt(9); at < BlockAt(10); ++at)
            table[at] = static_cast<uint8_t>(at * 7);
        const std::string text = TextOf(conv, table, 0, "Set_Module");
        EXPECT_EQ(text.find("Parameter"), std::string::npos);
        EXPECT_NE(text.find("Set_Module.Code_9=None\n"), std::string::npos);
        // A parameter key of a type the module does not have is ignored too.
        const std::string input = text + "Set_Module.Parameter_9.WaitParameter.ModuleWaitTime=5\n";
        Record expected = table;
        Placer(expected, false).I32(CodeAt(9), 0);
        EXPECT_EQ(Read(conv, input, table, 0, "Set_Module"), expected);
        Record swapped = table;
        conv.SwapBytes(swapped.data(), 1, -1);
        Placer(expected, true).I32(CodeAt(9), code);
        EXPECT_EQ(swapped, expected);
    }
}

// A type that uses the start of its block leaves the rest as the file holds it, in every
// operation.
TEST(ModuleTable, BytesBehindTheUsedPartPassThrough)
{
    CSetModuleConv conv;
    Record table(kSetModuleSize, 0);
    Placer(table, false).I32(CodeAt(0), 13);
    for (uint32_t at = BlockAt(0) + 4; at < BlockAt(1); ++at)
        table[at] = 0xCD;
    const std::string text = TextOf(conv, table, 0, "Set_Module");
    EXPECT_NE(text.find("Set_Module.Parameter_0.WaitParameter.ModuleWaitTime=0\n"), std::string::npos);
    EXPECT_EQ(text.find("Set_Module.Parameter_0.WaitParameter.ModuleWaitTime=0\nSet_Module.Name_1="),
              text.find("Set_Module.Parameter_0."));
    for (uint8_t swap : {0, 1}) {
        Record expected = table;
        if (swap == 1)
            conv.SwapBytes(expected.data(), 1, -1);
        EXPECT_EQ(Read(conv, text, table, swap, "Set_Module"), expected) << int(swap);
        EXPECT_EQ(Record(expected.begin() + BlockAt(0) + 4, expected.begin() + BlockAt(1)),
                  Record(kModuleParameterSize - 4, 0xCD));
    }
}

TEST(ModuleTable, NamesStayWithinTheirField)
{
    CSetModuleConv conv;
    Record table(kSetModuleSize, 0);
    const std::string full(32, 'N');
    Placer(table, false).Chars(0, full); // written by the sensor without a NUL
    Placer(table, false).Chars(32, "Old name");
    const std::string text = TextOf(conv, table, 0, "Set_Module");
    EXPECT_EQ(text.substr(0, 51), "Set_Module.Name_0=" + full + "\n");
    const struct {
        std::string line;
        std::string stored; // the 32 bytes of module 1's name
    } cases[] = {
        {"Set_Module.Name_1=Lens\n", std::string("Lens") + std::string(28, '\0')},
        {"Set_Module.Name_1=" + std::string(40, 'L') + "\n", std::string(31, 'L') + '\0'},
        {"Set_Module.Name_1=" + std::string(30, 'L') + "\x88\x9F\n", std::string(30, 'L') + std::string(2, '\0')},
        {"Set_Module.Name_1=" + std::string(29, 'L') + "\x88\x9F\n",
         std::string(29, 'L') + "\x88\x9F" + std::string(1, '\0')},
        {"", std::string("Old name") + std::string(24, '\0')},
    };
    for (const auto& c : cases) {
        const Record read = Read(conv, c.line, table, 0, "Set_Module");
        EXPECT_EQ(std::string(read.begin() + 32, read.begin() + 64), c.stored) << c.line;
        // Module 0's name and code stay; nothing reaches the next field.
        EXPECT_EQ(Record(read.begin(), read.begin() + 32), Record(table.begin(), table.begin() + 32));
        EXPECT_EQ(std::string(read.begin() + 64, read.begin() + 96), std::string(32, '\0'));
    }
}

// Keys of slots beyond 127, or of no field, are not read, and nothing is written outside
// the table.
TEST(ModuleTable, KeysOfNoSlotAreIgnored)
{
    CSetModuleConv conv;
    const std::string hostile = "Set_Module.Name_128=X\nSet_Module.Code_128=Capture\nSet_Module.Code_-1=Capture\n"
                                "Set_Module.Parameter_128.WaitParameter.ModuleWaitTime=9\nSet_Module.Code=Wait\n"
                                "Set_Module.Code_4294967296=Wait\nSet_Module.Unknown_3=1\n";
    // Names without a NUL and codes of no type: nothing the hostile keys could change.
    const Record original(16 + kSetModuleSize + 16, 0x5A);
    Record buffer = original;
    const ParamKeyMap map = record_test::MapOf(hostile);
    for (uint8_t swap : {0, 1}) {
        conv.FromText(&map, buffer.data() + 16, swap, "Set_Module", -1);
        EXPECT_EQ(buffer, original);
    }
}

// A sensor-order table converted into the PC's order (flag 0) or from it (flag 1): each
// block follows its code as it stands after the code's conversion, so both ways a block is
// converted by its own type.
TEST(ModuleTable, SwapBytesFollowsTheCodeBothWays)
{
    CSetModuleConv conv;
    Golden g{"two modules", &MakeConv<CSetModuleConv>, kSetModuleSize, "Set_Module", &PlaceTwoModules, ""};
    Record sensor = Placed(g, true);
    const std::string sensorText = TextOf(conv, sensor, 1, "Set_Module");
    conv.SwapBytes(sensor.data(), 0, -1);
    EXPECT_EQ(sensor, Placed(g, false));
    EXPECT_EQ(TextOf(conv, sensor, 0, "Set_Module"), sensorText);
    conv.SwapBytes(sensor.data(), 1, -1);
    EXPECT_EQ(sensor, Placed(g, true));
}

// Position module 0 refers to module 5, position module 9 to module 5 too; module 5 is a
// frame module. In a text of data older than this library's, both references are renumbered
// by the frame type's rules, whichever comes first in the table, and the module table pointer
// is what it was when the reading ends.
TEST(ModuleTable, ReferencesToLaterModulesSeeTheirType)
{
    const ScopedTextVersion version("5000000");
    const element_test::RecordingRule frames(24, {});
    const std::string text = "Set_Module.Code_0=Position\n"
                             "Set_Module.Parameter_0.PositionParameter.PositionAdjust_0.PositionAdjustModule=5\n"
                             "Set_Module.Parameter_0.PositionParameter.PositionAdjust_0.PositionAdjustElement=3\n"
                             "Set_Module.Code_5=Frame\n"
                             "Set_Module.Code_9=Position\n"
                             "Set_Module.Parameter_9.PositionParameter.PositionAdjust_1.PositionAdjustModule=5\n"
                             "Set_Module.Parameter_9.PositionParameter.PositionAdjust_1.PositionAdjustElement=4\n";
    int sentinel = 0;
    SetCurrentModuleTable(&sentinel);
    CSetModuleConv conv;
    for (uint8_t swap : {0, 1}) {
        const Record read = Read(conv, text, Record(kSetModuleSize, 0), swap, "Set_Module");
        EXPECT_EQ(GetCurrentModuleTable(), &sentinel);
        Record expected(kSetModuleSize, 0);
        Placer p(expected, swap == 1);
        EXPECT_EQ(read[CodeAt(5) + (swap == 1 ? 3 : 0)], 24);
        p.I32(BlockAt(0) + 12, element_test::Renumbered(3, 2)); // X source
        p.I32(BlockAt(9) + 20, element_test::Renumbered(4, 3)); // Y source
        EXPECT_EQ(Record(read.begin() + BlockAt(0) + 12, read.begin() + BlockAt(0) + 16),
                  Record(expected.begin() + BlockAt(0) + 12, expected.begin() + BlockAt(0) + 16))
            << int(swap);
        EXPECT_EQ(Record(read.begin() + BlockAt(9) + 20, read.begin() + BlockAt(9) + 24),
                  Record(expected.begin() + BlockAt(9) + 20, expected.begin() + BlockAt(9) + 24))
            << int(swap);
    }
    SetCurrentModuleTable(nullptr);
}

TEST(ModuleTable, Registered)
{
    const record_test::ExpectedRegistration classes[] = {{"CSetModuleConv", kSetModuleSize},
                                                         {"CModuleParameterConv", kModuleParameterSize}};
    record_test::ExpectRegistered(classes);
}

} // namespace
