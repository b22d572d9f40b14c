// The scale conversion, output and statistics blocks of an object type: their lines (the
// scale camera by camera), their defaults, the keys whose absence stores 0, the output
// selections' element numbers of older data, and what SwapBytes converts.
#include "dll/modules/output_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/format.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

// ---- Set_Caribration ------------------------------------------------------------------

TEST(OutputBlocks, ScaleGoldenCameraByCamera)
{
    const Golden g{"scale", &MakeConv<CSetCaribrationConv>, kSetCaribrationSize, "Set_Caribration",
                   [](Placer& p) {
                       // The record groups by field and the text by camera: four switches from 0,
                       // four X coefficients from 16, four Y coefficients from 32. Camera 2 thus
                       // collects its lines from 8, 24 and 40, giving Disable, 1000222 and -4. The
                       // numbers differ per camera, so a mixed-up index shows.
                       for (uint32_t c = 0; c < 4; ++c) {
                           p.I32(4 * c, c % 2);
                           p.I32(16 + 4 * c, 1000000 + 111 * static_cast<int32_t>(c));
                           p.I32(32 + 4 * c, -2 - static_cast<int32_t>(c));
                       }
                   },
                   "Set_Caribration.Invert_0=Disable\n"
                   "Set_Caribration.CoefficientX_0=1000000\n"
                   "Set_Caribration.CoefficientY_0=-2\n"
                   "Set_Caribration.Invert_1=Enable\n"
                   "Set_Caribration.CoefficientX_1=1000111\n"
                   "Set_Caribration.CoefficientY_1=-3\n"
                   "Set_Caribration.Invert_2=Disable\n"
                   "Set_Caribration.CoefficientX_2=1000222\n"
                   "Set_Caribration.CoefficientY_2=-4\n"
                   "Set_Caribration.Invert_3=Enable\n"
                   "Set_Caribration.CoefficientX_3=1000333\n"
                   "Set_Caribration.CoefficientY_3=-5\n"};
    ExpectGolden(g);
}

// A switch value without a name is written with an empty value, which reads back as no
// value: the field keeps what it holds. No line is written without a key.
TEST(OutputBlocks, ScaleSwitchWithoutName)
{
    CSetCaribrationConv conv;
    Record r(kSetCaribrationSize, 0);
    // Offset 8 is the switch of camera 2, and 7 is neither Disable nor Enable.
    Placer(r, true).I32(8, 7);
    const std::string text = TextOf(conv, r, 1, "Set_Caribration");
    EXPECT_NE(text.find("Set_Caribration.CoefficientY_1=0\nSet_Caribration.Invert_2=\n"), std::string::npos) << text;
    // With flag 0 the reading leaves the byte order alone, so the block can be compared as it
    // stands although its 7 was placed in the sensor's order.
    EXPECT_EQ(Read(conv, "Set_Caribration.Invert_2=\n", r, 0, "Set_Caribration"), r);
    EXPECT_EQ(TextOf(conv, r, 1, ""), "");
}

// ---- Set_Output -----------------------------------------------------------------------

int32_t SelectedModule(uint32_t k)
{
    // Entry 12 gets a module found nowhere else in the list, since OutputGolden looks for it by
    // name. Every fifth entry has no module, and the rest wrap at 128: 130 gives -1, 133 gives 5.
    return k == 12 ? 77 : k % 5 == 0 ? -1 : static_cast<int32_t>(k % 128);
}

int32_t SelectedElement(uint32_t k)
{
    // Runs from -50 at entry 0 to 715 at entry 255, so negative numbers and numbers wider than a
    // byte both occur. No two entries share a value; 5 for entry 12 is not reached by the formula,
    // which would give -14 there.
    return k == 12 ? 5 : static_cast<int32_t>(k) * 3 - 50;
}

void PlaceOutput(Placer& p)
{
    p.I32(0, 1);
    p.I32(4, 0);
    // The top bit alone, which makes the number negative: the text writes it as -2147483648.
    p.I32(8, static_cast<int32_t>(0x80000000u));
    p.I32(12, -1);
    p.I32(16, 3);                  // Data.Timing NG
    p.I32(20, 2);                  // Data.Destination RS-422
    p.I32(24, 1);                  // Data.Form Variable
    // The flags are single bytes from 28 to 33. The two bytes behind them, 34 and 35, fill up to
    // the next 32-bit number at 36 and have no line in the text.
    p.Raw(28, {1, 0, 1, 1, 0, 1}); // the six flags
    p.I32(36, 4);
    p.I32(40, 0);
    p.I32(44, 0);
    p.I32(48, 0x40000000);
    // 256 pairs of module and element, 8 bytes each from 52. They end at 52 + 8 * 256 = 2100,
    // exactly where the image settings begin.
    for (uint32_t k = 0; k < 256; ++k) {
        p.I32(52 + 8 * k, SelectedModule(k));
        p.I32(56 + 8 * k, SelectedElement(k));
    }
    p.I32(2100, 2); // Image.Timing OK
    p.I32(2104, 4); // Image.Destination CF
}

std::string OutputText()
{
    std::string text = "Set_Output.Total.SelectModule_0=1\nSet_Output.Total.SelectModule_1=0\n"
                       "Set_Output.Total.SelectModule_2=-2147483648\nSet_Output.Total.SelectModule_3=-1\n"
                       "Set_Output.Data.Timing=NG\nSet_Output.Data.Destination=RS-422\nSet_Output.Data.Form=Variable\n"
                       "Set_Output.Data.ObjectType=1\nSet_Output.Data.TimesMeasurement=0\n"
                       "Set_Output.Data.TimesOK=1\nSet_Output.Data.TimesNG=1\nSet_Output.Data.TimesError=0\n"
                       "Set_Output.Data.TotalJudgement=1\n"
                       "Set_Output.Data.SelectModule_0=4\nSet_Output.Data.SelectModule_1=0\n"
                       "Set_Output.Data.SelectModule_2=0\nSet_Output.Data.SelectModule_3=1073741824\n";
    // Builds the selection lines from the same two functions that PlaceOutput uses, so record and
    // text cannot drift apart. The module's line comes before the element's.
    for (uint32_t k = 0; k < 256; ++k)
        text += Format("Set_Output.Data.SelectMeasurement_%u.ModuleNo=%d\nSet_Output.Data.SelectMeasurement_%u.ElementNo=%d\n",
                       k, SelectedModule(k), k, SelectedElement(k));
    return text + "Set_Output.Image.Timing=OK\nSet_Output.Image.Destination=CF\n";
}

TEST(OutputBlocks, OutputGolden)
{
    const ScopedTextVersion version("5000717"); // no element number renumbered
    const Golden g{"output", &MakeConv<CSetOutputConv>, kSetOutputSize, "Set_Output", &PlaceOutput, OutputText()};
    ExpectGolden(g);
    CSetOutputConv conv;
    // The search spells out one selection by hand, so a mistake shared by PlaceOutput and
    // OutputText would still be noticed for entry 12, stored at 148 and 152.
    EXPECT_NE(TextOf(conv, Placed(g, true), 1, "Set_Output")
                  .find("\nSet_Output.Data.SelectMeasurement_12.ModuleNo=77\n"
                        "Set_Output.Data.SelectMeasurement_12.ElementNo=5\n"),
              std::string::npos);
}

TEST(OutputBlocks, OutputFlagIsTheLowByte)
{
    // 300 = 256 + 44, so the byte at 28 becomes 44.
    ExpectNarrowed({&MakeConv<CSetOutputConv>, kSetOutputSize, "Set_Output.Data.ObjectType=300", 28, 1, 44},
                   "Set_Output");
}

// A selection read from a text older than 5000717 passes its element number through the
// renumbering of its module's type as a measured value; without the element's line, or at
// this library's version, nothing is renumbered.
TEST(OutputBlocks, OutputSelectionOfOlderData)
{
    element_test::RecordingRule rule(24, {5});
    CSetOutputConv conv;
    for (uint8_t swap : {0, 1}) {
        // The module table is built in the byte order of the block being read, and stays the
        // current one until the end of this round of the loop.
        const ScopedCurrentModuleTable table(rule.Table(swap));
        {
            const ScopedTextVersion version("4000000");
            // Drops the calls recorded so far, so the count below belongs to the one reading that
            // follows.
            rule.Clear();
            const Record r = Read(conv,
                                  "Set_Output.Data.SelectMeasurement_12.ModuleNo=5\n"
                                  "Set_Output.Data.SelectMeasurement_12.ElementNo=3\n"
                                  "Set_Output.Data.SelectMeasurement_13.ModuleNo=5\n",
                                  Record(kSetOutputSize, 0), swap, "Set_Output");
            Record expected(kSetOutputSize, 0);
            Placer e(expected, swap == 1);
            e.I32(52 + 8 * 12, 5);
            // The stored element is what the rule makes of 3 for kind 0, not the 3 of the text.
            e.I32(56 + 8 * 12, element_test::Renumbered(3, 0));
            // Selection 13 has a module but no element line. Its element at 160 keeps the 0 the
            // record started with, and the rule must not be asked about it.
            e.I32(52 + 8 * 13, 5);
            EXPECT_EQ(r, expected);
            // An assertion that ends the test, because the lines below index the first call and
            // would read past an empty list.
            ASSERT_EQ(rule.Calls().size(), 1u);
            EXPECT_EQ(rule.Calls()[0].module, 5);
            EXPECT_EQ(rule.Calls()[0].element, 3);
            EXPECT_EQ(rule.Calls()[0].kind, 0);
            EXPECT_EQ(rule.Calls()[0].swap, swap);
        }
        // The inner block has ended, so the older version is no longer in force when this one is
        // set.
        const ScopedTextVersion version("5000717");
        rule.Clear();
        // The record is not looked at; what counts is that the rule receives no call.
        Read(conv, "Set_Output.Data.SelectMeasurement_12.ModuleNo=5\nSet_Output.Data.SelectMeasurement_12.ElementNo=3\n",
             Record(kSetOutputSize, 0), swap, "Set_Output");
        EXPECT_TRUE(rule.Calls().empty());
    }
}

// ---- Set_Statistic --------------------------------------------------------------------

TEST(OutputBlocks, StatisticGolden)
{
    const Golden g{"statistics", &MakeConv<CSetStatisticConv>, kSetStatisticSize, "Set_Statistic",
                   [](Placer& p) {
                       // Both enumerations hold 2 here: as a mode it is written as Memory, as a
                       // target as StatisticOK.
                       p.I32(0, 2);
                       p.I32(4, 2);
                       p.I32(8, static_cast<int32_t>(0x80000000u)); // module 31 alone
                       p.I32(12, 1);
                       p.I32(16, 0);
                       // The largest positive 32-bit number, all bits but the top one; together
                       // with the word at 8 it covers both ends of the signed range.
                       p.I32(20, 0x7FFFFFFF);
                   },
                   "Set_Statistic.Execute=Memory\nSet_Statistic.Target=StatisticOK\n"
                   "Set_Statistic.SelectModule_0=-2147483648\nSet_Statistic.SelectModule_1=1\n"
                   "Set_Statistic.SelectModule_2=0\nSet_Statistic.SelectModule_3=2147483647\n"};
    ExpectGolden(g);
}

// ---- Reading over the block the caller holds -----------------------------------------

// The object type's defaults, placed by offset.
void PlaceDefaults(Placer& p, uint32_t block)
{
    // The block is recognised by its size. The statistics block matches neither branch, because
    // its defaults are all 0. In the other two, whatever is not placed is 0 as well, such as the
    // four camera switches.
    if (block == kSetCaribrationSize) {
        for (uint32_t c = 0; c < 4; ++c) {
            p.I32(16 + 4 * c, 1000000);
            p.I32(32 + 4 * c, 1000000);
        }
    } else if (block == kSetOutputSize) {
        for (uint32_t k = 0; k < 256; ++k) {
            p.I32(52 + 8 * k, -1);
            p.I32(56 + 8 * k, -1);
        }
        // The image destination, written as EtherNet; it is the one default among the output
        // settings outside the selections that is not 0.
        p.I32(2104, 3);
    }
}

// The presets are the defaults; an empty key map keeps them, in either byte order.
TEST(OutputBlocks, EmptyKeyMapKeepsTheDefaults)
{
    const struct {
        const RecordTable& table;
        ConvFactory make;
        const char* key;
        const char* someLines; // lines of the defaults' text
    } cases[] = {
        {kSetCaribrationTable, &MakeConv<CSetCaribrationConv>, "Set_Caribration",
         "Set_Caribration.Invert_3=Disable\nSet_Caribration.CoefficientX_3=1000000\n"
         "Set_Caribration.CoefficientY_3=1000000\n"},
        {kSetOutputTable, &MakeConv<CSetOutputConv>, "Set_Output",
         "Set_Output.Data.SelectMeasurement_255.ModuleNo=-1\nSet_Output.Data.SelectMeasurement_255.ElementNo=-1\n"
         "Set_Output.Image.Timing=None\nSet_Output.Image.Destination=EtherNet\n"},
        {kSetStatisticTable, &MakeConv<CSetStatisticConv>, "Set_Statistic",
         "Set_Statistic.Execute=None\nSet_Statistic.Target=StatisticTrigger\nSet_Statistic.SelectModule_0=0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Record defaults(c.table.size, 0);
        // Flag 0 asks for the presets in PC order, which is the order the readings below start
        // from.
        ApplyPresets(c.table, defaults.data(), 0);
        Record pc(c.table.size, 0);
        Placer inPc(pc, false);
        PlaceDefaults(inPc, c.table.size);
        EXPECT_EQ(defaults, pc);
        Record sensor(c.table.size, 0);
        Placer inSensor(sensor, true);
        PlaceDefaults(inSensor, c.table.size);

        const auto conv = c.make();
        EXPECT_EQ(Read(*conv, "", defaults, 0, c.key), pc);
        // The same PC-order defaults go in, but the block is expected back in the sensor's order:
        // reading with flag 1 also converts the fields for which the text has no line.
        EXPECT_EQ(Read(*conv, "", defaults, 1, c.key), sensor);
        EXPECT_NE(TextOf(*conv, sensor, 1, c.key).find(c.someLines), std::string::npos);
    }
}

// 32-bit values at offsets of a block, as PC-order numbers.
using Values = std::vector<std::pair<uint32_t, int32_t>>;

// Lists the eight coefficients at their default, with the one at the given offset replaced. Offset
// 24 is 16 + 4 * 2, the X coefficient of camera 2. An offset that belongs to no coefficient, such
// as 0, gives the plain defaults.
Values ScaleDefaultsWith(uint32_t at, int32_t value)
{
    Values values;
    for (uint32_t c = 0; c < 4; ++c) {
        values.emplace_back(16 + 4 * c, at == 16 + 4 * c ? value : 1000000);
        values.emplace_back(32 + 4 * c, at == 32 + 4 * c ? value : 1000000);
    }
    return values;
}

// A missing or unknown data form or statistics target stores 0; an unknown statistics mode
// and missing output timings keep their values; one coefficient line sets its camera's only.
TEST(OutputBlocks, ReadingOverTheBlock)
{
    // A number that stands in the start list but not in the stored one is expected to become 0. In
    // the second case the form at 24 goes from 1 to 0 although the text is empty, while the timing
    // 3, the destination 5 and the image timing 2 stay. In the third case "Free" clears the form,
    // but the unknown timing "Always" leaves the 3.
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        const char* key;
        Values start;
        const char* text;
        Values stored;
    } cases[] = {
        {"one coefficient", &MakeConv<CSetCaribrationConv>, kSetCaribrationSize, "Set_Caribration",
         ScaleDefaultsWith(0, 0), "Set_Caribration.CoefficientX_2=2500000\n", ScaleDefaultsWith(24, 2500000)},
        {"form and timings missing", &MakeConv<CSetOutputConv>, kSetOutputSize, "Set_Output",
         {{16, 3}, {20, 5}, {24, 1}, {2100, 2}}, "", {{16, 3}, {20, 5}, {2100, 2}}},
        {"unknown names", &MakeConv<CSetOutputConv>, kSetOutputSize, "Set_Output", {{16, 3}, {24, 1}},
         "Set_Output.Data.Form=Free\nSet_Output.Data.Timing=Always\n", {{16, 3}}},
        {"unknown target", &MakeConv<CSetStatisticConv>, kSetStatisticSize, "Set_Statistic", {{0, 1}, {4, 2}},
         "Set_Statistic.Target=StatisticSomething\n", {{0, 1}}},
        {"unknown mode", &MakeConv<CSetStatisticConv>, kSetStatisticSize, "Set_Statistic", {{0, 2}, {4, 1}},
         "Set_Statistic.Execute=Sometimes\nSet_Statistic.Target=StatisticNG\n", {{0, 2}, {4, 1}}},
    };
    // Every word that is not listed is 0, which is how the lists above express a cleared field.
    const auto placed = [](uint32_t size, const Values& values, bool sensorOrder) {
        Record r(size, 0);
        Placer p(r, sensorOrder);
        for (const auto& [at, value] : values)
            p.I32(at, value);
        return r;
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        // The block always goes in as PC order; the flag decides the order in which it is expected
        // back.
        for (uint8_t swap : {0, 1})
            EXPECT_EQ(Read(*conv, c.text, placed(c.size, c.start, false), swap, c.key),
                      placed(c.size, c.stored, swap == 1))
                << c.name << " swap " << int(swap);
    }
}

// ---- Byte order -----------------------------------------------------------------------

// Every 32-bit word is reversed but the output's six flag bytes and the two behind them,
// whatever the flag; twice gives the block back.
TEST(OutputBlocks, SwapBytesReversesEveryWord)
{
    // An empty range, 0 to 0, exempts nothing, since each offset is at or past its end. For the
    // output block the words at 28 and 32 are left out: the six flags and the two bytes behind
    // them.
    const struct {
        ConvFactory make;
        uint32_t size;
        uint32_t bytesFrom; // bytes left as they are: [bytesFrom, bytesTo)
        uint32_t bytesTo;
    } cases[] = {
        {&MakeConv<CSetCaribrationConv>, kSetCaribrationSize, 0, 0},
        {&MakeConv<CSetOutputConv>, kSetOutputSize, 28, 36},
        {&MakeConv<CSetStatisticConv>, kSetStatisticSize, 0, 0},
    };
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    record_test::Rng rng(104u);
    for (const auto& c : cases) {
        const auto conv = c.make();
        for (int flag : {0, 1}) {
            Record r(c.size);
            // Random content also fills the bytes that no field covers, so the test sees whether
            // those stay or move.
            for (auto& b : r)
                b = static_cast<uint8_t>(rng());
            Record expected = r;
            // Builds the expected block independently of the converter, by reversing each aligned
            // group of four bytes outside the exempt range.
            for (uint32_t at = 0; at < c.size; at += 4)
                if (at < c.bytesFrom || at >= c.bytesTo)
                    std::reverse(expected.begin() + at, expected.begin() + at + 4);
            Record swapped = r;
            conv->SwapBytes(swapped.data(), flag, -1);
            EXPECT_EQ(swapped, expected) << c.size << " flag " << flag;
            // The way back uses the other flag on purpose: the original block returns just the
            // same, which shows that the flag has no influence on the reversal.
            conv->SwapBytes(swapped.data(), 1 - flag, -1);
            EXPECT_EQ(swapped, r);
        }
    }
}

TEST(OutputBlocks, ConvertersAreRegistered)
{
    // Each class name has to be registered with the size of its own block.
    const record_test::ExpectedRegistration classes[] = {
        {"CSetCaribrationConv", kSetCaribrationSize},
        {"CSetOutputConv", kSetOutputSize},
        {"CSetStatisticConv", kSetStatisticSize},
    };
    record_test::ExpectRegistered(classes);
}

} // namespace
