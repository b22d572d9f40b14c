// The records of the geometry tool, with the module references of its measurement.
#include "dll/tools/geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dll/engine/element_no_converter.h"
#include "dll/engine/text_version.h"
#include "tests/dll/judge_range_test_support.h"

namespace {

using namespace modules_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

TEST(GeometryRecords, Golden)
{
    const Golden cases[] = {
        {"condition", &MakeConv<CGeometryConditionConv>, 8, "G.Condition",
         [](Placer& p) {
             p.I32(0, 127);
             p.I32(4, -2);
         },
         "G.Condition.GeometryConditionModule=127\nG.Condition.GeometryConditionElement=-2\n"},
        {"measurement", &MakeConv<CGeometryMeasConv>, 28, "G.MojuleGeometryMeasurement",
         [](Placer& p) {
             p.I32(0, 8);
             for (uint32_t c = 0; c < 3; ++c) {
                 p.I32(4 + 8 * c, static_cast<int32_t>(10 * c + 1));
                 p.I32(8 + 8 * c, static_cast<int32_t>(0x01000000 * (c + 1) + c));
             }
         },
         "G.MojuleGeometryMeasurement.GeometryMeasKind=GeometryDistance\n"
         "G.MojuleGeometryMeasurement.GeometryMeasCondition_0.GeometryConditionModule=1\n"
         "G.MojuleGeometryMeasurement.GeometryMeasCondition_0.GeometryConditionElement=16777216\n"
         "G.MojuleGeometryMeasurement.GeometryMeasCondition_1.GeometryConditionModule=11\n"
         "G.MojuleGeometryMeasurement.GeometryMeasCondition_1.GeometryConditionElement=33554433\n"
         "G.MojuleGeometryMeasurement.GeometryMeasCondition_2.GeometryConditionModule=21\n"
         "G.MojuleGeometryMeasurement.GeometryMeasCondition_2.GeometryConditionElement=50331650\n"},
        // 26 lines, the deviations as two arrays of two.
        {"judgement", &MakeConv<CGeometryJudgeConv>, 104, "G.MojuleGeometryjudgement",
         [](Placer& p) { PlaceRanges(p, 0, 13); },
         RangesText("G.MojuleGeometryjudgement",
                    {"GeometryJudgeCoordinateX", "GeometryJudgeCoordinateY", "GeometryJudgeDistance",
                     "GeometryJudgeAngle", "GeometryJudgeStartX", "GeometryJudgeStartY", "GeometryJudgeEndX",
                     "GeometryJudgeEndY", "GeometryJudgeDeviateX_0", "GeometryJudgeDeviateX_1",
                     "GeometryJudgeDeviateY_0", "GeometryJudgeDeviateY_1", "GeometryJudgeRelativeAngle"})},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// ---- Module references --------------------------------------------------------------------

struct Call {
    int version;
    int module;
    int element;
    const void* table;
    int kind;
    uint8_t swap;
};
std::vector<Call> calls;

// Records each call and answers a number of its own, so the test sees it stored.
int Recording(int version, int moduleIndex, int elementNo, const void* table, int kind, uint8_t swap)
{
    calls.push_back({version, moduleIndex, elementNo, table, kind, swap});
    return elementNo + 500;
}

// Module 9 is a blob module (type 6), whose renumbering records each call.
class GeometryReference : public testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        previous_ = RegisterElementNoRule(6, &Recording);
        StoreField(pcTable_.data() + kModuleTypeCodesOffset + 4 * 9, uint32_t{6});
        StoreField(sensorTable_.data() + kModuleTypeCodesOffset + 4 * 9, SwapLong(6));
    }
    void TearDown() override { RegisterElementNoRule(6, previous_); }

    const uint8_t* Table(uint8_t swap) const { return swap == 1 ? sensorTable_.data() : pcTable_.data(); }

    // The record read from text with the module table of the swap's order in place.
    Record ReadWithTable(CRecordConv& conv, const std::string& text, Record start, uint8_t swap)
    {
        const ScopedCurrentModuleTable table(Table(swap));
        return Read(conv, text, start, swap, "G");
    }

    // A condition of module and element in the order swap says.
    static Record Condition(int32_t module, int32_t element, uint8_t swap)
    {
        Record r(8, 0);
        Placer p(r, swap == 1);
        p.I32(0, module);
        p.I32(4, element);
        return r;
    }

    std::vector<uint8_t> pcTable_ = std::vector<uint8_t>(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
    std::vector<uint8_t> sensorTable_ = std::vector<uint8_t>(kModuleTypeCodesOffset + 4 * kModuleCount, 0);

private:
    ElementNoRule previous_ = nullptr;
};

// A found element of old data passes through the referenced module's renumbering with kind
// 5, the module number before any swap, the text's version and the record's swap flag.
TEST_F(GeometryReference, FoundElementIsRenumberedForOldData)
{
    CGeometryConditionConv conv;
    const struct {
        const char* version;
        bool renumbered;
    } cases[] = {{"4000000", true}, {"5000000", true}, {"5000716", true}, {"5000717", false}, {"9000000", false}};
    for (const auto& c : cases) {
        const record_test::ScopedTextVersion version(c.version);
        for (uint8_t swap : {0, 1}) {
            calls.clear();
            const Record r = ReadWithTable(conv, "G.GeometryConditionModule=9\nG.GeometryConditionElement=7\n",
                                           Record(8, 0), swap);
            EXPECT_EQ(r, Condition(9, c.renumbered ? 507 : 7, swap)) << c.version << " swap " << int(swap);
            ASSERT_EQ(calls.size(), c.renumbered ? 1u : 0u) << c.version;
            if (c.renumbered) {
                EXPECT_EQ(calls[0].version, atoi(c.version));
                EXPECT_EQ(calls[0].module, 9);
                EXPECT_EQ(calls[0].element, 7);
                EXPECT_EQ(calls[0].table, Table(swap));
                EXPECT_EQ(calls[0].kind, 5);
                EXPECT_EQ(calls[0].swap, swap);
            }
        }
    }
}

// A module key the text lacks: the kept module number (as it stood before the swap of its
// reading) names the module.
TEST_F(GeometryReference, KeptModuleNumberNamesTheModule)
{
    CGeometryConditionConv conv;
    const record_test::ScopedTextVersion version("4000000");
    for (uint8_t swap : {0, 1}) {
        calls.clear();
        const Record r = ReadWithTable(conv, "G.GeometryConditionElement=3\n", Condition(9, 0, 0), swap);
        EXPECT_EQ(r, Condition(9, 503, swap)) << "swap " << int(swap);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].module, 9);
    }
}

// Without the element key nothing is renumbered, whatever the version: the element keeps its
// number (swapped with swap 1 like any kept value).
TEST_F(GeometryReference, MissingElementIsNeverRenumbered)
{
    CGeometryConditionConv conv;
    for (const char* v : {"4000000", "5000717"}) {
        const record_test::ScopedTextVersion version(v);
        for (uint8_t swap : {0, 1}) {
            calls.clear();
            const Record r = ReadWithTable(conv, "G.GeometryConditionModule=9\n", Condition(3, 44, 0), swap);
            EXPECT_EQ(r, Condition(9, 44, swap)) << v << " swap " << int(swap);
            EXPECT_TRUE(calls.empty()) << v;
        }
    }
}

// Each of the measurement's three conditions is one reference of its own; a condition of a
// module that has no renumbering keeps its number.
TEST_F(GeometryReference, EachConditionOfTheMeasurement)
{
    CGeometryMeasConv conv;
    const record_test::ScopedTextVersion version("4000000");
    const std::string text = "G.GeometryMeasCondition_0.GeometryConditionModule=9\n"
                             "G.GeometryMeasCondition_0.GeometryConditionElement=1\n"
                             "G.GeometryMeasCondition_1.GeometryConditionModule=3\n"
                             "G.GeometryMeasCondition_1.GeometryConditionElement=2\n"
                             "G.GeometryMeasCondition_2.GeometryConditionModule=9\n"
                             "G.GeometryMeasCondition_2.GeometryConditionElement=3\n";
    for (uint8_t swap : {0, 1}) {
        calls.clear();
        const Record r = ReadWithTable(conv, text, Record(28, 0), swap);
        Record expected(28, 0);
        Placer e(expected, swap == 1);
        const int32_t stored[] = {9, 501, 3, 2, 9, 503};
        for (uint32_t k = 0; k < 6; ++k)
            e.I32(4 + 4 * k, stored[k]);
        EXPECT_EQ(r, expected) << "swap " << int(swap);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].element, 1);
        EXPECT_EQ(calls[1].element, 3);
    }
}

} // namespace
