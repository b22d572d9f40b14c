// The records of the geometry tool, with the module references of its measurement.
#include "dll/tools/geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dll/engine/text_version.h"
#include "tests/dll/element_rule_test_support.h"
#include "tests/dll/judge_range_test_support.h"

namespace {

using namespace modules_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

// What the recording renumbering stores for a geometry condition's element.
int32_t Renumbered(int32_t element)
{
    return element_test::Renumbered(element, kGeometryConditionReference);
}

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

// Module 9 is a blob module (type 6), whose renumbering records each call.
class GeometryReference : public testing::Test {
protected:
    // The record read from text with the module table of the swap's order in place.
    Record ReadWithTable(CRecordConv& conv, const std::string& text, Record start, uint8_t swap)
    {
        const ScopedCurrentModuleTable table(rule_.Table(swap));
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

    element_test::RecordingRule rule_{6, {9}};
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
            rule_.Clear();
            const Record r = ReadWithTable(conv, "G.GeometryConditionModule=9\nG.GeometryConditionElement=7\n",
                                           Record(8, 0), swap);
            EXPECT_EQ(r, Condition(9, c.renumbered ? Renumbered(7) : 7, swap)) << c.version << " swap " << int(swap);
            ASSERT_EQ(rule_.Calls().size(), c.renumbered ? 1u : 0u) << c.version;
            if (c.renumbered) {
                EXPECT_EQ(rule_.Calls()[0].version, std::atoi(c.version));
                EXPECT_EQ(rule_.Calls()[0].module, 9);
                EXPECT_EQ(rule_.Calls()[0].element, 7);
                EXPECT_EQ(rule_.Calls()[0].kind, 5);
                EXPECT_EQ(rule_.Calls()[0].swap, swap);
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
        rule_.Clear();
        const Record r = ReadWithTable(conv, "G.GeometryConditionElement=3\n", Condition(9, 0, 0), swap);
        EXPECT_EQ(r, Condition(9, Renumbered(3), swap)) << "swap " << int(swap);
        ASSERT_EQ(rule_.Calls().size(), 1u);
        EXPECT_EQ(rule_.Calls()[0].module, 9);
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
            rule_.Clear();
            const Record r = ReadWithTable(conv, "G.GeometryConditionModule=9\n", Condition(3, 44, 0), swap);
            EXPECT_EQ(r, Condition(9, 44, swap)) << v << " swap " << int(swap);
            EXPECT_TRUE(rule_.Calls().empty()) << v;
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
        rule_.Clear();
        const Record r = ReadWithTable(conv, text, Record(28, 0), swap);
        Record expected(28, 0);
        Placer e(expected, swap == 1);
        const int32_t stored[] = {9, Renumbered(1), 3, 2, 9, Renumbered(3)};
        for (uint32_t k = 0; k < 6; ++k)
            e.I32(4 + 4 * k, stored[k]);
        EXPECT_EQ(r, expected) << "swap " << int(swap);
        ASSERT_EQ(rule_.Calls().size(), 2u);
        EXPECT_EQ(rule_.Calls()[0].element, 1);
        EXPECT_EQ(rule_.Calls()[1].element, 3);
    }
}

} // namespace
