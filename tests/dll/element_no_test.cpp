/*
 * Checks how an element number is renumbered: the converter looks up the module's type code in a
 * module table and passes the number to the rule registered for that type, or returns it
 * unchanged. The fixture replaces the rules of types 3, 6 and 24 with one that logs its arguments
 * in the shared vector calls, so a test sees from the result and the log whether a rule ran.
 * Rules, version text and current module table are state of the library, so the tests that change
 * them put the earlier content back.
 */
#include "dll/engine/element_no_converter.h"

#include <gtest/gtest.h>

#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/text_version.h"

namespace {

// A module table with the type code of each module in the PC's or the sensor's order.
std::vector<uint8_t> ModuleTable(std::initializer_list<std::pair<int, int32_t>> types, bool sensorOrder)
{
    // Ends right behind the last module's code. Modules that are not listed keep code 0, which has
    // no rule.
    std::vector<uint8_t> table(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
    for (const auto& [module, type] : types) {
        const uint32_t code = static_cast<uint32_t>(type);
        // StoreField takes the value as it should lie in memory, so the sensor's order is made by
        // swapping first: 6 then lies as 00 00 00 06.
        StoreField(table.data() + kModuleTypeCodesOffset + 4 * module, sensorOrder ? SwapLong(code) : code);
    }
    return table;
}

// Records every call and answers elementNo + 1000 * kind.
struct RuleCall {
    int version;
    int moduleIndex;
    int elementNo;
    const void* table;
    int kind;
    uint8_t swap;
};
std::vector<RuleCall> calls;

int RecordingRule(int version, int moduleIndex, int elementNo, const void* table, int kind, uint8_t swap)
{
    calls.push_back({version, moduleIndex, elementNo, table, kind, swap});
    // The plus one makes kind 0 visible as well: element 9 of kind 0 gives 1009, which cannot be
    // taken for an unchanged 9.
    return elementNo + 1000 * (kind + 1);
}

// Plugs the recording rule in for the three renumbered types and puts back whatever the
// library had registered.
class ElementNoTest : public testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        // Registering returns the rule that was in place, which TearDown needs to undo the change.
        for (int type : {3, 6, 24})
            previous_.push_back({type, RegisterElementNoRule(type, &RecordingRule)});
    }
    void TearDown() override
    {
        for (const auto& [type, rule] : previous_)
            RegisterElementNoRule(type, rule);
    }

private:
    std::vector<std::pair<int, ElementNoRule>> previous_;
};

TEST_F(ElementNoTest, VersionThreshold)
{
    // Module 5 has type 3. The last version that renumbers is 5000716; with kind 1 the element 7
    // then becomes 7 + 2000 = 2007, and from 5000717 on it stays 7.
    const auto table = ModuleTable({{5, 3}}, false);
    const CElementNoConverter converter;
    const struct {
        int version;
        bool renumbered;
    } cases[] = {
        {0, true}, {4000000, true}, {5000000, true}, {5000716, true},
        {5000717, false}, {5000718, false}, {9000000, false}, {INT32_MAX, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        const int result = converter.Convert(c.version, 5, 7, table.data(), 1, 0);
        EXPECT_EQ(result, c.renumbered ? 2007 : 7) << c.version;
        EXPECT_EQ(calls.size(), c.renumbered ? 1u : 0u) << c.version;
    }
}

TEST_F(ElementNoTest, RuleGetsEveryArgument)
{
    const auto table = ModuleTable({{127, 24}}, true);
    // Uses the last module and a negative element, so an argument that is clamped or mixed up on
    // its way shows: -1 + 1000 * 5 = 4999.
    EXPECT_EQ(CElementNoConverter().Convert(4000000, 127, -1, table.data(), 4, 1), 4999);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, 4000000);
    EXPECT_EQ(calls[0].moduleIndex, 127);
    EXPECT_EQ(calls[0].elementNo, -1);
    EXPECT_EQ(calls[0].table, table.data());
    EXPECT_EQ(calls[0].kind, 4);
    EXPECT_EQ(calls[0].swap, 1);
}

TEST_F(ElementNoTest, GuardsLeaveTheNumber)
{
    const auto table = ModuleTable({{0, 3}, {127, 6}}, false);
    const CElementNoConverter converter;
    // Indexes outside 0 to 127 and a null table give the number back before any rule is called.
    EXPECT_EQ(converter.Convert(4000000, -1, 9, table.data(), 0, 0), 9);
    EXPECT_EQ(converter.Convert(4000000, 128, 9, table.data(), 0, 0), 9);
    EXPECT_EQ(converter.Convert(4000000, INT32_MIN, 9, table.data(), 0, 0), 9);
    EXPECT_EQ(converter.Convert(4000000, 0, 9, nullptr, 0, 0), 9);
    // Has to stand before the two conversions below, which do record calls.
    EXPECT_TRUE(calls.empty());
    // The table's first and last entries are read.
    EXPECT_EQ(converter.Convert(4000000, 0, 9, table.data(), 0, 0), 1009);
    EXPECT_EQ(converter.Convert(4000000, 127, 9, table.data(), 0, 0), 1009);
}

TEST_F(ElementNoTest, ModuleTypeDecides)
{
    const auto table = ModuleTable({{0, 3}, {1, 6}, {2, 24}, {3, 4}, {4, 25}, {5, 0}, {6, 26}, {7, -1}}, false);
    const CElementNoConverter converter;
    const struct {
        int module;
        int expected;
    } cases[] = {
        {0, 3001}, {1, 3001}, {2, 3001}, // the three renumbered types
        {3, 1},    {4, 1},               // edge, object: unchanged at any version
        {5, 1},    {6, 1},    {7, 1},    // codes outside 1 to 25
    };
    // Version 0 lies below the threshold, so only the type code decides: 1 of kind 2 becomes 3001
    // or stays 1.
    for (const auto& c : cases)
        EXPECT_EQ(converter.Convert(0, c.module, 1, table.data(), 2, 0), c.expected) << c.module;
}

TEST_F(ElementNoTest, TypeCodeInTheSensorsOrder)
{
    const auto sensor = ModuleTable({{9, 6}}, true);
    const CElementNoConverter converter;
    EXPECT_EQ(converter.Convert(0, 9, 2, sensor.data(), 0, 1), 1002);
    // Read without the swap the code is 100,663,296: no module type.
    EXPECT_EQ(converter.Convert(0, 9, 2, sensor.data(), 0, 0), 2);
    EXPECT_EQ(converter.Convert(0, 9, 2, sensor.data(), 0, 2), 2); // only 1 swaps
}

TEST(ElementNoRules, RegistrationRange)
{
    // Runs without the fixture. Codes 0 and 26 lie just outside the range 1 to 25, and registering
    // for them gives nullptr.
    EXPECT_EQ(RegisterElementNoRule(0, &RecordingRule), nullptr);
    EXPECT_EQ(RegisterElementNoRule(26, &RecordingRule), nullptr);
    const auto table = ModuleTable({{1, 4}}, false);
    // Nothing was registered for type 4 by the calls above, so it still keeps the number.
    EXPECT_EQ(CElementNoConverter().Convert(0, 1, 5, table.data(), 0, 0), 5);
    EXPECT_EQ(ConvertElementNoDefault(0, 1, 5, table.data(), 0, 0), 5);
}

} // namespace

namespace {

TEST(TextVersion, HoldsAtMostFifteenCharacters)
{
    // A copy of its own, so it outlasts the calls of SetTextVersion below and can be put back at
    // the end.
    const std::string previous = GetTextVersion();
    const struct {
        const char* set;
        const char* got;
        int32_t number;
    } cases[] = {
        {"5000717", "5000717", 5000717},
        {"", "", 0},
        {"12345678901234567890", "123456789012345", INT32_MAX},
        {" 4000000x", " 4000000x", 4000000},
        {"abc", "abc", 0},
    };
    // The number is read from the text after the cut: the fifteen digits kept exceed 32 bits and
    // give INT32_MAX. A leading blank is skipped and reading stops at the first other character,
    // so " 4000000x" gives 4000000.
    for (const auto& c : cases) {
        SetTextVersion(c.set);
        EXPECT_EQ(GetTextVersion(), c.got) << c.set;
        EXPECT_EQ(TextVersionNumber(), c.number) << c.set;
    }
    // The literal is in two pieces because "\034" would be one octal escape. The length 5 carries
    // the characters behind the NUL into the string.
    SetTextVersion(std::string("12\0" "34", 5)); // the text ends at its NUL
    EXPECT_EQ(GetTextVersion(), "12");
    SetTextVersion(previous);
}

TEST(CurrentModuleTable, StoredAndReturned)
{
    const void* previous = GetCurrentModuleTable();
    const uint8_t table[4] = {};
    SetCurrentModuleTable(table);
    // The same address comes back, so the array has to live as long as it is set. The local table
    // is replaced before the test ends.
    EXPECT_EQ(GetCurrentModuleTable(), table);
    SetCurrentModuleTable(nullptr);
    EXPECT_EQ(GetCurrentModuleTable(), nullptr);
    SetCurrentModuleTable(previous);
}

} // namespace
