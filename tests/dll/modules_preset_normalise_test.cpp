// The form a preset block's own text gives a record, on a synthetic block: codes without a
// name take what their line reads back as (the preset, the fixed value or the fixed name's
// code), union bytes outside the chosen member take the presets written there, and
// everything the text carries stays.
#include "dll/modules/preset_normalise.h"

#include <gtest/gtest.h>

#include "dll/engine/byte_order.h"
#include "tests/dll/modules_test_support.h"

namespace {

using modules_test::Placer;
using modules_test::Record;
using record_test::kColourEnum; // -1 Clear, 0 Black, 1 Red, 7 White; no name: empty; kept
using record_test::kModeEnum;   // byte: 0 Auto, 1 Manual, 2 Off; no name: "Auto"; unmatched: 2
using record_test::kRectTable;
using record_test::kShapeEnum; // 0 None, 1 Rect, 2 Square, 3 Dot, 4 Fill, 5 Outline; no name: "None"
using record_test::kSpotTable;

inline constexpr UnionMember kFigureMembers[] = {
    {1, row::Rec(0, "Rect", kRectTable)},
    {3, row::Rec(0, "Dot", kSpotTable)},
};
inline constexpr UnionTable kFigureUnion{"TestNormaliseFigure", 8, kFigureMembers};

inline constexpr PresetAt kBlockPresets[] = {
    preset::I32(4, 1), // Shape: Rect
    preset::I16(8, 10), preset::I16(10, 20), preset::I16(12, 30), preset::I16(14, 40),
};
inline constexpr Field kBlockFields[] = {
    row::Enum(0, "Colour", kColourEnum).Preset(7),
    row::Enum(4, "Shape", kShapeEnum),
    row::Union(8, "Area", kFigureUnion, 4),
    row::Enum(16, "Mode", kModeEnum).Preset(1),
    row::Bytes(17, 3),
    row::Enum(20, "Plain", kColourEnum),
};
inline constexpr RecordTable kBlockTable{"TestNormaliseBlock", 24, kBlockFields, nullptr, ReadStart::Presets,
                                         kBlockPresets};
class CNormaliseBlockConv final : public CTableConv<kBlockTable> {};

Record Normalised(Record r)
{
    NormalisePresets<kBlockTable>(r.data());
    return r;
}

TEST(PresetNormalise, WhatTheTextCannotCarryTakesThePreset)
{
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "sensor order" : "PC order");
        Record r(24, 0);
        Placer p(r, sensor);
        p.I32(0, 5);  // no name: an empty value, so the preset White
        p.I32(4, 3);  // Dot: covers 4 of the 8 bytes
        p.I16(8, -1);
        p.I16(10, -2);
        p.U8(16, 9);  // written "Auto"
        p.I32(20, 5); // no preset: stays

        // The presets go in as ApplyPresets writes them, in the PC's order: the bytes behind
        // the dot as the reader leaves them; a code that names nothing in either order
        // (a record in the sensor's order has its codes named); the mode as its line "Auto"
        // reads back.
        Record expected = r;
        Placer(expected, false).I32(0, 7);
        Placer(expected, false).U8(16, 0);
        Placer(expected, false).I16(12, 30);
        Placer(expected, false).I16(14, 40);
        EXPECT_EQ(Normalised(r), expected);
        EXPECT_EQ(Normalised(expected), expected); // once is enough
    }
}

TEST(PresetNormalise, NamedCodesAndChosenMembersStay)
{
    Record r(24, 0);
    Placer p(r, false);
    p.I32(0, -1);
    p.I32(4, 1); // Rect: all 8 bytes its own
    for (uint32_t at = 8; at < 16; ++at)
        r[at] = static_cast<uint8_t>(at);
    p.U8(16, 2);
    EXPECT_EQ(Normalised(r), r);

    // A shape that names no member: the whole union takes the preset rectangle.
    p.I32(4, 5);
    Record expected = r;
    Placer e(expected, false);
    e.I16(8, 10);
    e.I16(10, 20);
    e.I16(12, 30);
    e.I16(14, 40);
    EXPECT_EQ(Normalised(r), expected);
}

TEST(PresetNormalise, ANormalisedRecordSurvivesItsText)
{
    // The property the normaliser serves: a record read over itself from its own text
    // prints that text again.
    CNormaliseBlockConv conv;
    Record r(24, 0);
    Placer p(r, false);
    p.I32(0, 5);
    p.I32(4, 5);
    p.U8(16, 2);
    p.I32(20, 1);
    r = Normalised(r);
    const std::string text = record_test::TextOf(conv, r.data(), 0, "B");
    Record read = r;
    const ParamKeyMap map = record_test::MapOf(text);
    conv.FromText(&map, read.data(), 0, "B", -1);
    EXPECT_EQ(record_test::TextOf(conv, read.data(), 0, "B"), text);
    EXPECT_EQ(Normalised(read), r);
}

} // namespace
