// The object-type file: its blocks in their order, the default object type of a file built
// from text, the custom screens by the text's data version, and the module table that the
// later blocks' element references of old data see.
#include "dll/objtype/objtype_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "dll/engine/text_version.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

constexpr uint32_t kSize = 268288;

// The default object type, placed field by field at the offsets of the file.
void PlaceDefaults(Placer& p)
{
    for (uint32_t c = 0; c < 4; ++c) {
        p.I32(226816 + 16 + 4 * c, 1000000);
        p.I32(226816 + 32 + 4 * c, 1000000);
    }
    for (uint32_t k = 0; k < 256; ++k) {
        p.I32(226864 + 52 + 8 * k, -1);
        p.I32(226864 + 56 + 8 * k, -1);
    }
    p.I32(226864 + 2104, 3);
    for (uint32_t step = 0; step < 576; ++step)
        p.I32(228972 + 16 * step + 4, 7);
    p.I32(238188, 791);
    p.I32(238188 + 8, 1);
    p.I32(238188 + 12, 2);
    p.I32(238188 + 16, 1);
    for (uint32_t w = 0; w < 4; ++w)
        p.I32(238188 + 32 + 4 * w, -1);
    for (uint32_t m = 0; m < 128; ++m)
        p.I32(238188 + 52 + 4 * m, -1);
    for (uint32_t z = 0; z < 4; ++z) {
        p.I32(238188 + 568 + 12 * z, 100);
        p.I32(238188 + 572 + 12 * z, 256);
        p.I32(238188 + 576 + 12 * z, 240);
    }
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t screen = 238804 + 6756 * k;
        for (uint32_t s = 0; s < 10; ++s)
            p.I32(screen + 652 + 20 * s + 8, 8);
        for (uint32_t t = 0; t < 32; ++t)
            p.I32(screen + 852 + 56 * t + 28, 8);
        for (uint32_t j = 0; j < 32; ++j) {
            p.I32(screen + 2644 + 44 * j, -1);
            p.I32(screen + 2644 + 44 * j + 8, -1);
            p.I32(screen + 2644 + 44 * j + 16, 8);
            p.I16(screen + 2644 + 44 * j + 24, 256);
            p.I16(screen + 2644 + 44 * j + 26, 240);
        }
        for (uint32_t n = 0; n < 32; ++n) {
            p.I32(screen + 4052 + 44 * n, -1);
            p.I32(screen + 4052 + 44 * n + 8, -1);
            p.I32(screen + 4052 + 44 * n + 16, 8);
        }
        for (uint32_t f = 0; f < 32; ++f)
            p.I32(screen + 5460 + 40 * f + 8, 8);
        p.U8(screen + 6740 + 2, 8);
        p.I16(screen + 6740 + 8, 12);
        p.I16(screen + 6740 + 10, 24);
    }
    for (uint32_t e = 0; e < 32; ++e) {
        p.U8(265852 + 52 * e + 4, 1);
        p.I32(265852 + 52 * e + 40, 363);
    }
    for (uint32_t v = 0; v < 32; ++v)
        p.U8(267516 + 24 * v + 16, 3);
}

Record Defaults(bool sensorOrder)
{
    Record r(kSize, 0);
    Placer p(r, sensorOrder);
    PlaceDefaults(p);
    return r;
}

TEST(ObjtypeSetting, EmptyKeyMapGivesTheDefaultObjectType)
{
    CObjtypeSettingConv conv;
    for (uint8_t swap : {0, 1}) {
        // Whatever the caller's buffer held, the last four bytes included.
        const Record read = Read(conv, "", Record(kSize, 0xEE), swap, "");
        EXPECT_EQ(read, Defaults(swap == 1)) << int(swap);
    }
}

// A few lines of each block, at the offsets of the file, with the keys they start with.
TEST(ObjtypeSetting, BlocksAtTheirOffsetsUnderTheirKeys)
{
    CObjtypeSettingConv conv;
    Record image = Defaults(false);
    Placer p(image, false);
    p.Chars(32 * 3, "Pause");
    p.I32(4096 + 4 * 3, 13);
    p.I32(4608 + 1736 * 3, 250);
    p.I32(226816 + 16 + 4 * 2, 2500000);
    p.I32(226864 + 52 + 8 * 12, 3);
    p.I32(228972 + 16 * 575, 7); // OUT in the last step of the last row
    p.I32(238188 + 12, 3);
    p.U8(238804 + 6756 * 2, 1);
    p.I32(265828, 1);
    p.I32(265852 + 52 * 31 + 40, 1);
    p.Chars(267516, "Count");
    const std::string text = TextOf(conv, image, 0, "");
    for (const char* line : {"Set_Module.Name_3=Pause\n", "Set_Module.Code_3=Wait\n",
                             "Set_Module.Parameter_3.WaitParameter.ModuleWaitTime=250\n",
                             "Set_Caribration.CoefficientX_2=2500000\n",
                             "Set_Output.Data.SelectMeasurement_12.ModuleNo=3\n",
                             "Set_MicroPLC.Ladder_8_63.Command=OUT\n", "Set_Run.Default_Module=3\n",
                             "Set_Custom_2.Visible=TRUE\n", "Set_Statistic.Execute=DataSampling\n",
                             "Set_CustomMenu_31.UI=Mode_Top\n", "Set_Variable_0.VariableName=Count\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The blocks in the file's order.
    size_t last = 0;
    for (const char* key : {"Set_Module.", "Set_Caribration.", "Set_Output.", "Set_MicroPLC.", "Set_Run.",
                            "Set_Custom_0.", "Set_Statistic.", "Set_CustomMenu_0.", "Set_Variable_0."}) {
        const size_t at = text.find(std::string("\n") + key);
        EXPECT_GT(at, last) << key;
        last = at;
    }
    const ScopedTextVersion version("5000717");
    for (uint8_t swap : {0, 1}) {
        Record expected = image;
        if (swap == 1)
            conv.SwapBytes(expected.data(), 1, -1);
        EXPECT_EQ(Read(conv, text, Record(kSize, 0), swap, ""), expected) << int(swap);
    }
}

// Every module type with parameters its text represents, ladder steps, custom screens and
// menu entries of every kind: text and back in both orders, and SwapBytes both ways.
TEST(ObjtypeSetting, WholeImageComesBack)
{
    const ScopedTextVersion version("5000717");
    record_test::Rng rng(7);
    Record pc(kSize, 0);
    record_test::DrawRepresentable(kObjtypeSettingTable, pc.data(), rng);
    for (int i = 0; i < kModuleCount; ++i) {
        const UnionMember& m = kModuleParameterMembers[i % 25];
        Placer(pc, false).I32(kModuleTypeCodesOffset + 4 * i, m.selector);
        uint8_t* block = pc.data() + kModuleParametersOffset + i * kModuleParameterSize;
        std::fill(block, block + kModuleParameterSize, 0);
        record_test::DrawRepresentable(*record_test::EntryOfFactory(m.field.make)->table, block, rng);
    }
    for (int k = 0; k < 4; ++k)
        record_test::DrawRepresentable(kSetCustomTable, pc.data() + kSetCustomAt + k * kSetCustomSize, rng);
    NormaliseSetModule(pc.data());

    CObjtypeSettingConv conv;
    const std::string text = TextOf(conv, pc, 0, "");
    Record read = Read(conv, text, Record(kSize, 0), 0, "");
    NormaliseSetModule(read.data());
    EXPECT_EQ(read, pc);

    Record sensor = pc;
    conv.SwapBytes(sensor.data(), 1, -1);
    EXPECT_EQ(TextOf(conv, sensor, 1, ""), text);
    Record readSensor = Read(conv, text, Record(kSize, 0), 1, "");
    NormaliseSetModule(readSensor.data());
    NormaliseSetModule(sensor.data());
    EXPECT_EQ(readSensor, sensor);
    conv.SwapBytes(sensor.data(), 0, -1);
    NormaliseSetModule(sensor.data());
    EXPECT_EQ(sensor, pc);
}

// Any bytes at all: FromText builds over the default object type, so the first text may lose
// what no line carries, but what it reads is then a fixed point of the text form, in both
// byte orders.
TEST(ObjtypeSetting, TextOfAnyImageSettlesInOnePass)
{
    const ScopedTextVersion version("5000717");
    record_test::Rng rng(11);
    Record x(kSize);
    for (auto& b : x)
        b = static_cast<uint8_t>(rng());
    CObjtypeSettingConv conv;
    const Record once = Read(conv, TextOf(conv, x, 0, ""), Record(kSize, 0), 0, "");
    const std::string text = TextOf(conv, once, 0, "");
    const Record twice = Read(conv, text, Record(kSize, 0), 0, "");
    EXPECT_EQ(TextOf(conv, twice, 0, ""), text);

    Record sensor = once;
    conv.SwapBytes(sensor.data(), 1, -1);
    EXPECT_EQ(TextOf(conv, sensor, 1, ""), text);
    const Record readSensor = Read(conv, text, Record(kSize, 0), 1, "");
    EXPECT_EQ(TextOf(conv, readSensor, 1, ""), text);
}

// Four screens keyed Set_Custom_0 to _3 from 4,000,001 to 8,999,999; otherwise one screen
// keyed Set_Custom, read into screen 0, the others keeping their defaults in either order.
TEST(ObjtypeSetting, CustomScreensByDataVersion)
{
    const std::string text = "Set_Custom.Visible=TRUE\nSet_Custom_1.Visible=TRUE\n";
    const struct {
        const char* version;
        uint8_t screen0;
        uint8_t screen1;
    } cases[] = {{"4000000", 1, 0}, {"4000001", 0, 1}, {"8999999", 0, 1}, {"9000000", 1, 0}, {"", 1, 0}};
    CObjtypeSettingConv conv;
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        for (uint8_t swap : {0, 1}) {
            Record expected = Defaults(swap == 1);
            expected[kSetCustomAt] = c.screen0;
            expected[kSetCustomAt + kSetCustomSize] = c.screen1;
            EXPECT_EQ(Read(conv, text, Record(kSize, 0), swap, ""), expected) << c.version << " " << int(swap);
        }
    }
}

// The output selections, read after the module table, see the whole table as read (a frame
// module at 100), and CurrentModuleTable is what it was once the reading ends.
TEST(ObjtypeSetting, LaterBlocksSeeTheFinishedModuleTable)
{
    const ScopedTextVersion version("5000000");
    const element_test::RecordingRule frames(24, {});
    const std::string text = "Set_Module.Code_100=Frame\n"
                             "Set_Output.Data.SelectMeasurement_12.ModuleNo=100\n"
                             "Set_Output.Data.SelectMeasurement_12.ElementNo=5\n";
    int sentinel = 0;
    SetCurrentModuleTable(&sentinel);
    CObjtypeSettingConv conv;
    for (uint8_t swap : {0, 1}) {
        const Record read = Read(conv, text, Record(kSize, 0), swap, "");
        EXPECT_EQ(GetCurrentModuleTable(), &sentinel);
        Record expected(kSize, 0);
        Placer(expected, swap == 1).I32(226864 + 56 + 8 * 12, element_test::Renumbered(5, 0));
        EXPECT_EQ(Record(read.begin() + 226864 + 56 + 96, read.begin() + 226864 + 60 + 96),
                  Record(expected.begin() + 226864 + 56 + 96, expected.begin() + 226864 + 60 + 96))
            << int(swap);
    }
    SetCurrentModuleTable(nullptr);
}

// Keys of elements the file does not have, and values far beyond their fields: ignored or
// cut, nothing written outside the image.
TEST(ObjtypeSetting, KeysOfNoElementAreIgnored)
{
    const std::string hostile = "Set_CustomMenu_32.Kind=Menu\nSet_Custom_4.Visible=TRUE\n"
                                "Set_Variable_32.VariableName=X\n"
                                "Set_MicroPLC.Ladder_9_0.Command=OUT\nSet_MicroPLC.Ladder_0_64.Command=OUT\n"
                                "Set_Module.Code_128=Capture\nSet_Statistic_0.Execute=Memory\nSet_Run_0.Select_Menu=1\n"
                                "Set_CustomMenu_0.Name=" + std::string(300, 'W') + "\n";
    const ScopedTextVersion version("5000717");
    CObjtypeSettingConv conv;
    for (uint8_t swap : {0, 1}) {
        Record buffer(16 + kSize + 16, 0x6B);
        const ParamKeyMap map = record_test::MapOf(hostile);
        conv.FromText(&map, buffer.data() + 16, swap, "", -1);
        EXPECT_EQ(Record(buffer.begin(), buffer.begin() + 16), Record(16, 0x6B));
        EXPECT_EQ(Record(buffer.end() - 16, buffer.end()), Record(16, 0x6B));
        Record expected = Defaults(swap == 1);
        for (uint32_t n = 0; n < 32; ++n)
            expected[265852 + 5 + n] = 'W';
        EXPECT_EQ(Record(buffer.begin() + 16, buffer.end() - 16), expected) << int(swap);
    }
}

} // namespace
