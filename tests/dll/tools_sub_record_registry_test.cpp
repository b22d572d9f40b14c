// Every converter of the shared sub-records, areas and figures, edge and area records and
// gray search records is in the converter registry under its class name (so the table check
// and the text and byte-order properties walk it), and what a text without its keys does.
#include <gtest/gtest.h>

#include "dll/tools/edge_area.h"
#include "dll/tools/gray_search.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// What a text without any of the record's keys does.
enum class Empty {
    Keeps,  // every field keeps its value
    Clears, // every field becomes 0
    Own,    // fields with rules of their own, tested with their record
};

struct ToolRecord {
    const char* name;
    ConvFactory make;
    const RecordTable& table;
    Empty empty;
};

const ToolRecord kToolRecords[] = {
    {"CCharRangeConv", &MakeConv<CCharRangeConv>, kCharRangeTable, Empty::Keeps},
    {"CPointXYConv", &MakeConv<CPointXYConv>, kPointXYTable, Empty::Keeps},
    {"CLowerUpperConv", &MakeConv<CLowerUpperConv>, kLowerUpperTable, Empty::Keeps},
    {"CLowerUpperTwinConv", &MakeConv<CLowerUpperTwinConv>, kLowerUpperTable, Empty::Keeps},
    {"CCircleConv", &MakeConv<CCircleConv>, kCircleTable, Empty::Keeps},
    {"CEdgeCircleConv", &MakeConv<CEdgeCircleConv>, kEdgeCircleTable, Empty::Keeps},
    {"CCrossCursorConv", &MakeConv<CCrossCursorConv>, kCrossCursorTable, Empty::Keeps},
    {"CDoubleCircleConv", &MakeConv<CDoubleCircleConv>, kDoubleCircleTable, Empty::Keeps},
    {"CShortArcConv", &MakeConv<CShortArcConv>, kShortArcTable, Empty::Clears},
    {"CShapeAreaConv", &MakeConv<CShapeAreaConv>, kShapeAreaTable, Empty::Own}, // a kept arc is cleared
    {"CMeasurementAreaAutoConv", &MakeConv<CMeasurementAreaAutoConv>, kMeasurementAreaAutoTable, Empty::Own},
    {"CMeasurementAreaConv", &MakeConv<CMeasurementAreaConv>, kMeasurementAreaTable, Empty::Own},
    {"CEdgeMeasurementConv", &MakeConv<CEdgeMeasurementConv>, kEdgeMeasurementTable, Empty::Own},
    {"CEdgeThresConv", &MakeConv<CEdgeThresConv>, kEdgeThresTable, Empty::Keeps},
    {"CEdgeAdjustModeConv", &MakeConv<CEdgeAdjustModeConv>, kEdgeAdjustModeTable, Empty::Keeps},
    {"CEdgeJugementConv", &MakeConv<CEdgeJugementConv>, kEdgeJugementTable, Empty::Keeps},
    {"CAreaJudgeAreaConv", &MakeConv<CAreaJudgeAreaConv>, kAreaJudgeAreaTable, Empty::Keeps},
    {"CGSearchMeasurementConv", &MakeConv<CGSearchMeasurementConv>, kGSearchMeasurementTable, Empty::Own},
    {"CGSearchDetailConv", &MakeConv<CGSearchDetailConv>, kGSearchDetailTable, Empty::Own},
    {"CGSearchJudgementConv", &MakeConv<CGSearchJudgementConv>, kGSearchJudgementTable, Empty::Own},
};

// The registry entry of a converter class, found by its factory.
TEST(ToolSubRecordRegistry, EveryConverterIsRegisteredUnderItsName)
{
    for (const ToolRecord& r : kToolRecords) {
        const ConvRegistration* entry = record_test::EntryOfFactory(r.make);
        ASSERT_NE(entry, nullptr) << r.name;
        EXPECT_STREQ(entry->name, r.name);
        EXPECT_EQ(entry->table, &r.table) << r.name;
        EXPECT_EQ(entry->size, r.table.size) << r.name;
    }
    const ConvRegistration* figure = record_test::EntryOfFactory(&MakeConv<CShapeAreaFigureConv>);
    ASSERT_NE(figure, nullptr);
    EXPECT_STREQ(figure->name, "CShapeAreaFigureConv");
    EXPECT_EQ(figure->unionTable, &kShapeAreaFigureUnion);
    EXPECT_EQ(figure->size, 130u);
}

// Records drawn from a fixed pattern of bytes, read from a text without their keys. A
// keeping record keeps every byte with swap 0; with swap 1 each kept value, taken as a
// PC-order number, ends in the sensor's order: what SwapBytes from the PC's order gives. A
// clearing record becomes zero bytes either way.
TEST(ToolSubRecordRegistry, TextWithoutTheKeys)
{
    const ParamKeyMap unrelated = record_test::MapOf("Other.Lower=1\nK.Unknown=2\n");
    for (const ToolRecord& r : kToolRecords) {
        if (r.empty == Empty::Own)
            continue;
        const auto conv = r.make();
        for (uint8_t seed : {0x01, 0x5A, 0xF3}) {
            Record before(r.table.size);
            for (size_t i = 0; i < before.size(); ++i)
                before[i] = static_cast<uint8_t>(seed * (i + 1) + i / 3);
            Record inSensorOrder = before;
            conv->SwapBytes(inSensorOrder.data(), 1, -1);
            const Record keptPc = r.empty == Empty::Keeps ? before : Record(before.size(), 0);
            const Record keptSensor = r.empty == Empty::Keeps ? inSensorOrder : Record(before.size(), 0);
            for (uint8_t swap : {0, 1}) {
                Record after = before;
                conv->FromText(&unrelated, after.data(), swap, "K", -1);
                EXPECT_EQ(after, swap == 1 ? keptSensor : keptPc) << r.name << " swap " << int(swap);
            }
        }
    }
}

// Each record lies in a larger buffer, as in its owner's block: writing leaves it as it was,
// and writing, reading back every key it wrote and converting the byte order touch none of
// the bytes around it.
TEST(ToolSubRecordRegistry, NothingOutsideTheRecord)
{
    constexpr size_t kGuard = 16;
    for (const ToolRecord& r : kToolRecords) {
        const auto conv = r.make();
        for (uint8_t swap : {0, 1}) {
            Record buffer(kGuard + r.table.size + kGuard);
            for (size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<uint8_t>(0xC3 ^ i);
            const Record guards = buffer;
            uint8_t* record = buffer.data() + kGuard;
            const std::string text = record_test::TextOf(*conv, record, swap, "K");
            EXPECT_FALSE(text.empty()) << r.name;
            EXPECT_EQ(buffer, guards) << r.name << ": ToText changed the record";
            const ParamKeyMap map = record_test::MapOf(text + "K.Lower=9\nK.Shape=Rect\n");
            conv->FromText(&map, record, swap, "K", -1);
            conv->SwapBytes(record, swap, -1);
            EXPECT_EQ(Record(buffer.begin(), buffer.begin() + kGuard), Record(guards.begin(), guards.begin() + kGuard))
                << r.name;
            EXPECT_EQ(Record(buffer.end() - kGuard, buffer.end()), Record(guards.end() - kGuard, guards.end()))
                << r.name;
        }
    }
}

// The figure union in a larger buffer, as a shape area holds it: each member, and a shape
// without one, in both orders, touches only its 130 bytes; ToText changes none of them.
TEST(ToolSubRecordRegistry, FigureUnionStaysInsideItsBytes)
{
    constexpr size_t kGuard = 16;
    CShapeAreaFigureConv conv;
    for (int shape = 0; shape <= 17; ++shape) {
        for (uint8_t swap : {0, 1}) {
            const int index = swap == 1 ? static_cast<int32_t>(SwapLong(static_cast<uint32_t>(shape))) : shape;
            Record buffer(kGuard + 130 + kGuard);
            for (size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<uint8_t>(0x3C ^ (5 * i));
            const Record original = buffer;
            uint8_t* figure = buffer.data() + kGuard;
            const std::string text = record_test::TextOf(conv, figure, swap, "K", index);
            EXPECT_EQ(buffer, original) << "shape " << shape;
            const ParamKeyMap map = record_test::MapOf(text + "K.Rect.Left=9\nK.Arc.ShortArcEndAngle=9\n");
            conv.FromText(&map, figure, swap, "K", index);
            conv.SwapBytes(figure, swap, index);
            EXPECT_EQ(Record(buffer.begin(), buffer.begin() + kGuard), Record(original.begin(), original.begin() + kGuard))
                << "shape " << shape;
            EXPECT_EQ(Record(buffer.end() - kGuard, buffer.end()), Record(original.end() - kGuard, original.end()))
                << "shape " << shape;
        }
    }
}

} // namespace
