// Every converter of the shared sub-records, areas and figures, edge and area records, gray
// and frame search records, angle, circle and line search records, output and reference
// records, numeric calculation records, blob, defect and shape records, geometry records,
// pitch, point, lux and shift records is in the converter registry under its class name,
// with its own table or union (so the table check, the text and byte-order properties and
// the tests of texts without keys and of hostile texts walk it), and the figure union keeps
// inside its bytes.
#include <gtest/gtest.h>

#include "dll/tools/angle_circle_line_search.h"
#include "dll/tools/blob_defect_shape.h"
#include "dll/tools/edge_area.h"
#include "dll/tools/frame_search.h"
#include "dll/tools/geometry.h"
#include "dll/tools/gray_search.h"
#include "dll/tools/numeric_calc.h"
#include "dll/tools/output_references.h"
#include "dll/tools/pitch.h"
#include "dll/tools/point_lux.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/shift.h"
#include "dll/tools/sub_records.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// One row of what the registry is expected to hold. The factory is the search key; the name, the
// table and the table's size are then compared with the entry it finds. The table is held by
// reference, so its address is that of the converter's real table and can be compared as such.
struct ToolRecord {
    const char* name;
    ConvFactory make;
    const RecordTable& table;
};

// CLowerUpperConv and CLowerUpperTwinConv share kLowerUpperTable, so a table does not identify a
// converter; the factory does, being an instantiation of MakeConv for one class. The name and the
// factory of a row must therefore belong to the same class. The test below walks these rows, not
// the registry, so a new converter is checked here once it has a row.
const ToolRecord kToolRecords[] = {
    {"CCharRangeConv", &MakeConv<CCharRangeConv>, kCharRangeTable},
    {"CPointXYConv", &MakeConv<CPointXYConv>, kPointXYTable},
    {"CLowerUpperConv", &MakeConv<CLowerUpperConv>, kLowerUpperTable},
    {"CLowerUpperTwinConv", &MakeConv<CLowerUpperTwinConv>, kLowerUpperTable},
    {"CCircleConv", &MakeConv<CCircleConv>, kCircleTable},
    {"CEdgeCircleConv", &MakeConv<CEdgeCircleConv>, kEdgeCircleTable},
    {"CCrossCursorConv", &MakeConv<CCrossCursorConv>, kCrossCursorTable},
    {"CDoubleCircleConv", &MakeConv<CDoubleCircleConv>, kDoubleCircleTable},
    {"CShortArcConv", &MakeConv<CShortArcConv>, kShortArcTable},
    {"CShapeAreaConv", &MakeConv<CShapeAreaConv>, kShapeAreaTable},
    {"CMeasurementAreaAutoConv", &MakeConv<CMeasurementAreaAutoConv>, kMeasurementAreaAutoTable},
    {"CMeasurementAreaConv", &MakeConv<CMeasurementAreaConv>, kMeasurementAreaTable},
    {"CEdgeMeasurementConv", &MakeConv<CEdgeMeasurementConv>, kEdgeMeasurementTable},
    {"CEdgeThresConv", &MakeConv<CEdgeThresConv>, kEdgeThresTable},
    {"CEdgeAdjustModeConv", &MakeConv<CEdgeAdjustModeConv>, kEdgeAdjustModeTable},
    {"CEdgeJugementConv", &MakeConv<CEdgeJugementConv>, kEdgeJugementTable},
    {"CAreaJudgeAreaConv", &MakeConv<CAreaJudgeAreaConv>, kAreaJudgeAreaTable},
    {"CGSearchMeasurementConv", &MakeConv<CGSearchMeasurementConv>, kGSearchMeasurementTable},
    {"CGSearchDetailConv", &MakeConv<CGSearchDetailConv>, kGSearchDetailTable},
    {"CGSearchJudgementConv", &MakeConv<CGSearchJudgementConv>, kGSearchJudgementTable},
    {"CFrameAreaConv", &MakeConv<CFrameAreaConv>, kFrameAreaTable},
    {"CFrameThresholdConv", &MakeConv<CFrameThresholdConv>, kFrameThresholdTable},
    {"CFrameDetailConv", &MakeConv<CFrameDetailConv>, kFrameDetailTable},
    {"CAccuracySettingConv", &MakeConv<CAccuracySettingConv>, kAccuracySettingTable},
    {"CFrameJudgementConv", &MakeConv<CFrameJudgementConv>, kFrameJudgementTable},
    {"COutputTotalConv", &MakeConv<COutputTotalConv>, kOutputTotalTable},
    {"COutputDataConv", &MakeConv<COutputDataConv>, kOutputDataTable},
    {"CSelectMeasurementConv", &MakeConv<CSelectMeasurementConv>, kSelectMeasurementTable},
    {"COutputImageConv", &MakeConv<COutputImageConv>, kOutputImageTable},
    {"CJumpObjectConv", &MakeConv<CJumpObjectConv>, kJumpObjectTable},
    {"CJudgeModuleConv", &MakeConv<CJudgeModuleConv>, kJudgeModuleTable},
    {"CPositionAdjustConv", &MakeConv<CPositionAdjustConv>, kPositionAdjustTable},
    {"CModuleObjectDetailesConv", &MakeConv<CModuleObjectDetailesConv>, kModuleObjectDetailesTable},
    {"CNumericFormulaConv", &MakeConv<CNumericFormulaConv>, kNumericFormulaTable},
    {"CModuleElementInfoConv", &MakeConv<CModuleElementInfoConv>, kModuleElementInfoTable},
    {"CNumericJudgementConv", &MakeConv<CNumericJudgementConv>, kNumericJudgementTable},
    {"CNumericPermuteConv", &MakeConv<CNumericPermuteConv>, kNumericPermuteTable},
    {"CNumericSubstituteConv", &MakeConv<CNumericSubstituteConv>, kNumericSubstituteTable},
    {"CNoiseModeConv", &MakeConv<CNoiseModeConv>, kNoiseModeTable},
    {"CASearchJudgeConv", &MakeConv<CASearchJudgeConv>, kASearchJudgeTable},
    {"CCSearchMesurmentConv", &MakeConv<CCSearchMesurmentConv>, kCSearchMesurmentTable},
    {"CCSearchThresholdConv", &MakeConv<CCSearchThresholdConv>, kCSearchThresholdTable},
    {"CCSearchDetailsConv", &MakeConv<CCSearchDetailsConv>, kCSearchDetailsTable},
    {"CCSearchJudgeConv", &MakeConv<CCSearchJudgeConv>, kCSearchJudgeTable},
    {"CLSearchDetailsConv", &MakeConv<CLSearchDetailsConv>, kLSearchDetailsTable},
    {"CLSearchJudgeConv", &MakeConv<CLSearchJudgeConv>, kLSearchJudgeTable},
    {"CBlobItemConv", &MakeConv<CBlobItemConv>, kBlobItemTable},
    {"CDefectItemConv", &MakeConv<CDefectItemConv>, kDefectItemTable},
    {"CShapeItemsConv", &MakeConv<CShapeItemsConv>, kShapeItemsTable},
    {"CBlobNoiseRemoveConv", &MakeConv<CBlobNoiseRemoveConv>, kBlobNoiseRemoveTable},
    {"CBlobDetailConv", &MakeConv<CBlobDetailConv>, kBlobDetailTable},
    {"CDeviateSettingConv", &MakeConv<CDeviateSettingConv>, kDeviateSettingTable},
    {"CDefectDetailesConv", &MakeConv<CDefectDetailesConv>, kDefectDetailesTable},
    {"CShapeDetailesConv", &MakeConv<CShapeDetailesConv>, kShapeDetailesTable},
    {"CBlobJudgeConv", &MakeConv<CBlobJudgeConv>, kBlobJudgeTable},
    {"CDefectJudgeConv", &MakeConv<CDefectJudgeConv>, kDefectJudgeTable},
    {"CShapeJudgementConv", &MakeConv<CShapeJudgementConv>, kShapeJudgementTable},
    {"CGeometryConditionConv", &MakeConv<CGeometryConditionConv>, kGeometryConditionTable},
    {"CGeometryMeasConv", &MakeConv<CGeometryMeasConv>, kGeometryMeasTable},
    {"CGeometryJudgeConv", &MakeConv<CGeometryJudgeConv>, kGeometryJudgeTable},
    {"CPitchItemsConv", &MakeConv<CPitchItemsConv>, kPitchItemsTable},
    {"CPitchAreaConv", &MakeConv<CPitchAreaConv>, kPitchAreaTable},
    {"CModulePitchDetailesConv", &MakeConv<CModulePitchDetailesConv>, kModulePitchDetailesTable},
    {"CPitchJudgeConv", &MakeConv<CPitchJudgeConv>, kPitchJudgeTable},
    {"CPitchThresholdConv", &MakeConv<CPitchThresholdConv>, kPitchThresholdTable},
    {"CPointSizeConv", &MakeConv<CPointSizeConv>, kPointSizeTable},
    {"CPointProcessConv", &MakeConv<CPointProcessConv>, kPointProcessTable},
    {"CPointAreaConv", &MakeConv<CPointAreaConv>, kPointAreaTable},
    {"CPointDetailConv", &MakeConv<CPointDetailConv>, kPointDetailTable},
    {"CPointJudgeConv", &MakeConv<CPointJudgeConv>, kPointJudgeTable},
    {"CModuleLuxIlluminationConv", &MakeConv<CModuleLuxIlluminationConv>, kModuleLuxIlluminationTable},
    {"CShiftAreaShiftConv", &MakeConv<CShiftAreaShiftConv>, kShiftAreaShiftTable},
    {"CShiftAreaConv", &MakeConv<CShiftAreaConv>, kShiftAreaTable},
    {"CShiftDetailsConv", &MakeConv<CShiftDetailsConv>, kShiftDetailsTable},
    {"CShiftJudgeConv", &MakeConv<CShiftJudgeConv>, kShiftJudgeTable},
    {"CShiftThresholdConv", &MakeConv<CShiftThresholdConv>, kShiftThresholdTable},
};

// The unions, each with its converter class.
struct ToolUnion {
    const char* name;
    ConvFactory make;
    const UnionTable& table;
};

// Kept apart from kToolRecords because a union is described by a UnionTable, which its registry
// entry holds in another pointer, unionTable instead of table.
const ToolUnion kToolUnions[] = {
    {"CShapeAreaFigureConv", &MakeConv<CShapeAreaFigureConv>, kShapeAreaFigureUnion},
    {"CNumericInfoConv", &MakeConv<CNumericInfoConv>, kNumericInfoUnion},
};

// The registry entry of a converter class, found by its factory.
TEST(ToolSubRecordRegistry, EveryConverterIsRegisteredUnderItsName)
{
    for (const ToolRecord& r : kToolRecords) {
        // Searching by factory instead of by name lets a wrong name show as two differing strings,
        // not as a missing entry.
        const ConvRegistration* entry = record_test::EntryOfFactory(r.make);
        // This one ends the test on failure, because the lines after it read through the pointer.
        // The EXPECT checks record a failure and let the loop go on to the next row.
        ASSERT_NE(entry, nullptr) << r.name;
        // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
        EXPECT_STREQ(entry->name, r.name);
        // Identity is asked for, not equal contents: a copy of the table with the same fields
        // would fail.
        EXPECT_EQ(entry->table, &r.table) << r.name;
        // The entry carries a size of its own beside the table's, and the two must not drift
        // apart.
        EXPECT_EQ(entry->size, r.table.size) << r.name;
    }
    for (const ToolUnion& u : kToolUnions) {
        const ConvRegistration* entry = record_test::EntryOfFactory(u.make);
        ASSERT_NE(entry, nullptr) << u.name;
        EXPECT_STREQ(entry->name, u.name);
        EXPECT_EQ(entry->unionTable, &u.table) << u.name;
        EXPECT_EQ(entry->size, u.table.size) << u.name;
    }
    // The loops compare the registry with the tables, so a size that changed in both would pass
    // them; these written numbers catch that. The next test builds its buffer on the same 130, so
    // a change of the union's size has to be made there too.
    EXPECT_EQ(kShapeAreaFigureUnion.size, 130u);
    EXPECT_EQ(kNumericInfoUnion.size, 16u);
}

// The figure union in a larger buffer, as a shape area holds it: each member, and a shape
// without one, in both orders, touches only its 130 bytes; ToText changes none of them.
TEST(ToolSubRecordRegistry, FigureUnionStaysInsideItsBytes)
{
    constexpr size_t kGuard = 16;
    CShapeAreaFigureConv conv;
    // With the two byte orders this makes 18 * 2 = 36 rounds, each on a fresh buffer, so no round
    // sees what an earlier one wrote.
    for (int shape = 0; shape <= 17; ++shape) {
        for (uint8_t swap : {0, 1}) {
            // The shape is handed over in the byte order of the record, as its own field would
            // hold it: with swap 1 shape 12, 0x0000000C, is passed as 0x0C000000. The converter
            // has to turn it back before it picks a member. Shape 0 is the same in both orders.
            const int index = swap == 1 ? static_cast<int32_t>(SwapLong(static_cast<uint32_t>(shape))) : shape;
            // 16 + 130 + 16 = 162 bytes: the figure lies at 16 to 145, with a guard on either side
            // of it.
            Record buffer(kGuard + 130 + kGuard);
            // Gives 0x3C, 0x39, 0x36 and so on. As 5 is odd, 5 * i repeats in its low 8 bits only
            // after 256 steps, so the 162 bytes all differ and a byte that was moved or swapped
            // cannot go unnoticed.
            for (size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<uint8_t>(0x3C ^ (5 * i));
            const Record original = buffer;
            // Points into the vector's storage, so the buffer must not be resized while it is in
            // use.
            uint8_t* figure = buffer.data() + kGuard;
            // ToText has to come first, while the buffer still equals the original; FromText and
            // SwapBytes below may change the figure.
            const std::string text = record_test::TextOf(conv, figure, swap, "K", index);
            EXPECT_EQ(buffer, original) << "shape " << shape;
            // The text just written is read back, with one Rect and one Arc line added whatever
            // the shape is. A shape of another kind, or without a member, thus also meets lines
            // that name a figure it does not hold.
            const ParamKeyMap map = record_test::MapOf(text + "K.Rect.Left=9\nK.Arc.ShortArcEndAngle=9\n");
            conv.FromText(&map, figure, swap, "K", index);
            // Works on the bytes FromText has left. What the figure then holds is not compared,
            // since reading and swapping may change it; the two checks below cover the guards
            // alone.
            conv.SwapBytes(figure, swap, index);
            // The front guard, bytes 0 to 15, catches a write before the figure.
            EXPECT_EQ(Record(buffer.begin(), buffer.begin() + kGuard), Record(original.begin(), original.begin() + kGuard))
                << "shape " << shape;
            // The rear guard, bytes 146 to 161, catches a member that reaches past the 130 bytes.
            EXPECT_EQ(Record(buffer.end() - kGuard, buffer.end()), Record(original.end() - kGuard, original.end()))
                << "shape " << shape;
        }
    }
}

} // namespace
