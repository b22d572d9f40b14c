// Two options of a field table, on synthetic tables: lines written element by element for
// parallel arrays, and nested records or child converters read without the DefaultCamera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::kFigureUnion;

// Names, codes and a shorter array of extras side by side, and a figure per code.
inline constexpr Field kSlotFields[] = {
    row::Text(0, "Name", 4).Array(3),
    row::I32(12, "Code").Array(3),
    row::I16(24, "Extra").Array(2),
    row::UnionPerElement(28, "Figure", kFigureUnion, 12, 4).Array(3),
};
inline constexpr RecordTable kSlotsByRow{"TestSlots", 52, kSlotFields};
inline constexpr RecordTable kSlotsByElement{
    .name = "TestSlots", .size = 52, .fields = kSlotFields, .linesByElement = true};

void PlaceSlots(Placer& p)
{
    p.Chars(0, "A");
    p.Chars(4, "B");
    p.Chars(8, "C");
    p.I32(12, 3); // a dot
    p.I32(16, 0); // no figure
    p.I32(20, 4); // a fill colour
    p.I16(24, 10);
    p.I16(26, -2);
    p.I16(28, 5);
    p.I16(30, 6);
    p.I32(44, 7);
}

std::string Text(const RecordTable& table, const Record& r, uint8_t swap)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    RecordToText(table, r.data(), &out, swap, "S", -1);
    return out.MemoryText();
}

TEST(RecordTableOptions, LinesByElementGroupEachElementsFields)
{
    Record pc(52, 0);
    Placer pcPlacer(pc, false);
    PlaceSlots(pcPlacer);
    Record sensor(52, 0);
    Placer sensorPlacer(sensor, true);
    PlaceSlots(sensorPlacer);
    const std::string byElement = "S.Name_0=A\nS.Code_0=3\nS.Extra_0=10\nS.Figure_0.Dot.X=5\nS.Figure_0.Dot.Y=6\n"
                                  "S.Name_1=B\nS.Code_1=0\nS.Extra_1=-2\n"
                                  "S.Name_2=C\nS.Code_2=4\nS.Figure_2.Fill=White\n";
    const std::string byRow = "S.Name_0=A\nS.Name_1=B\nS.Name_2=C\nS.Code_0=3\nS.Code_1=0\nS.Code_2=4\n"
                              "S.Extra_0=10\nS.Extra_1=-2\nS.Figure_0.Dot.X=5\nS.Figure_0.Dot.Y=6\n"
                              "S.Figure_2.Fill=White\n";
    EXPECT_EQ(Text(kSlotsByElement, pc, 0), byElement);
    EXPECT_EQ(Text(kSlotsByElement, sensor, 1), byElement);
    EXPECT_EQ(Text(kSlotsByRow, pc, 0), byRow);
    // Reading and swapping do not depend on the order of the lines.
    for (const RecordTable* table : {&kSlotsByElement, &kSlotsByRow}) {
        const ParamKeyMap map = record_test::MapOf(byElement);
        Record read(52, 0);
        RecordFromText(*table, &map, read.data(), 1, "S", -1, 0);
        EXPECT_EQ(read, sensor);
        RecordSwapBytes(*table, read.data(), 0, -1);
        EXPECT_EQ(read, pc);
    }
}

// A record that presets its first field from the camera it is given.
inline constexpr Field kCameraFields[] = {row::I32(0, "Camera").PresetDefaultCamera()};
inline constexpr RecordTable kCameraTable{"TestCamera", 4, kCameraFields, nullptr, ReadStart::Presets};
class CTestCameraConv final : public CTableConv<kCameraTable> {};

inline constexpr Field kCamerasFields[] = {
    row::Rec(0, "Given", kCameraTable),
    row::Rec(4, "Withheld", kCameraTable).WithoutDefaultCamera(),
    row::Conv(8, "GivenConv", 4, &MakeConv<CTestCameraConv>),
    row::Conv(12, "WithheldConv", 4, &MakeConv<CTestCameraConv>).WithoutDefaultCamera(),
};
inline constexpr RecordTable kCamerasTable{"TestCameras", 16, kCamerasFields};

TEST(RecordTableOptions, ChildrenWithoutTheDefaultCameraReadWithCameraZero)
{
    const ParamKeyMap none;
    Record r(16, 0xAA);
    RecordFromText(kCamerasTable, &none, r.data(), 0, "K", -1, 1);
    Record expected(16, 0);
    Placer p(expected, false);
    p.I32(0, 1);
    p.I32(8, 1);
    EXPECT_EQ(r, expected);
    // A camera named by the text is read whatever the row says.
    const ParamKeyMap named = record_test::MapOf("K.Withheld.Camera=1\nK.WithheldConv.Camera=1\n");
    RecordFromText(kCamerasTable, &named, r.data(), 0, "K", -1, 0);
    Record expectedNamed(16, 0);
    Placer(expectedNamed, false).I32(4, 1);
    Placer(expectedNamed, false).I32(12, 1);
    EXPECT_EQ(r, expectedNamed);
}

} // namespace
