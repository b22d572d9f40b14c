// Enumeration codes that the text names by no name: what reading their text back gives, as
// the registry's normalisers bring a drawn record there.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace record_test;
using modules_test::Placer;
using Record = std::vector<uint8_t>;

inline constexpr EnumMember kCountMembers[] = {{1, "One"}, {2, "Two"}, {3, "Three"}};
inline constexpr EnumDef kFixedValueEnum{"CTestFixedValueEnum", EnumWidth::Int32, kCountMembers, {},
                                         EnumNoName::EmptyValue, nullptr, EnumUnmatched::FixedValue, 2};
inline constexpr EnumDef kNoLineEnum{"CTestNoLineEnum", EnumWidth::Int32, kCountMembers, {}, EnumNoName::NoLine,
                                     nullptr, EnumUnmatched::Kept, 0};
inline constexpr EnumDef kByteCountEnum{"CTestByteCountEnum", EnumWidth::Byte, kCountMembers, {},
                                        EnumNoName::EmptyValue, nullptr, EnumUnmatched::Kept, 0};

inline constexpr Field kInnerFields[] = {row::Enum(0, "Colour", kColourEnum)};
inline constexpr RecordTable kInnerTable{"TestInner", 4, kInnerFields};
inline constexpr PresetAt kInnerPresets[] = {preset::I32(0, -1)};

// Every kind of enumeration once: an empty value kept or fixed, no line with a missing
// value, a fixed name, one byte, and one inside a nested record with a preset from outside.
inline constexpr Field kNamelessFields[] = {
    row::Enum(0, "Colour", kColourEnum).Preset(7),
    row::Enum(4, "Fixed", kFixedValueEnum).Preset(1),
    row::Enum(8, "Quiet", kNoLineEnum).Preset(1).MissingStores(3),
    row::Enum(12, "Shape", kShapeEnum).Preset(1),
    row::Enum(16, "Small", kByteCountEnum).Preset(1),
    row::Bytes(17, 3),
    row::Rec(20, "Inner", kInnerTable).PresetInside(kInnerPresets),
};
inline constexpr RecordTable kNamelessPresetTable{"TestNamelessPreset", 24, kNamelessFields, nullptr,
                                                  ReadStart::Presets};
inline constexpr RecordTable kNamelessKeptTable{"TestNamelessKept", 24, kNamelessFields};
inline constexpr RecordTable kNamelessZeroTable{"TestNamelessZero", 24, kNamelessFields, nullptr,
                                                ReadStart::ZeroThenPresets};
class CNamelessPresetConv final : public CTableConv<kNamelessPresetTable> {};
class CNamelessKeptConv final : public CTableConv<kNamelessKeptTable> {};
class CNamelessZeroConv final : public CTableConv<kNamelessZeroTable> {};

// Every code nameless in both byte orders, the byte 0x77 too.
Record Nameless()
{
    Record r(24, 0);
    Placer p(r, false);
    for (uint32_t at : {0u, 4u, 8u, 12u, 20u})
        p.I32(at, 0x12345678);
    p.U8(16, 0x77);
    p.Raw(17, {0xAB, 0xCD, 0xEF});
    return r;
}

TEST(NamelessCodes, PresetsForCodesWithoutAName)
{
    Record r = Nameless();
    PresetNamelessCodes(kNamelessPresetTable, r.data());
    Record expected = Nameless();
    Placer p(expected, false);
    p.I32(0, 7);  // the preset
    p.I32(4, 2);  // the fixed value
    p.I32(8, 3);  // no line: the missing value
    p.U8(16, 1);  // the byte's preset
    p.I32(12, 0);  // written under the fixed name None
    p.I32(20, -1); // the nested record's preset from its owner
    EXPECT_EQ(r, expected);
}

// Named codes stay, in either byte order (a sensor-order record is left alone).
TEST(NamelessCodes, NamedCodesStay)
{
    Record r(24, 0);
    Placer p(r, false);
    p.I32(0, 1);
    p.I32(4, 0x03000000); // Three in the sensor's order
    p.I32(8, 2);
    p.I32(12, 0x05000000); // Outline in the sensor's order
    p.U8(16, 3);
    p.I32(20, -1);
    const Record named = r;
    PresetNamelessCodes(kNamelessPresetTable, r.data());
    EXPECT_EQ(r, named);
}

// Whatever the table starts its read from, the record afterwards is what reading its own
// text back gives.
TEST(NamelessCodes, AsTheTextReadsBack)
{
    CNamelessPresetConv preset;
    CNamelessKeptConv kept;
    CNamelessZeroConv zero;
    for (CRecordConv* conv : {static_cast<CRecordConv*>(&preset), static_cast<CRecordConv*>(&kept),
                              static_cast<CRecordConv*>(&zero)}) {
        const RecordTable& table = conv == &preset ? kNamelessPresetTable
                                   : conv == &kept ? kNamelessKeptTable
                                                   : kNamelessZeroTable;
        const Record r = Nameless();
        const ParamKeyMap map = MapOf(TextOf(*conv, r.data(), 0, "N"));
        Record read = r;
        conv->FromText(&map, read.data(), 0, "N", -1);
        Record normalised = r;
        PresetNamelessCodes(table, normalised.data());
        if (table.start == ReadStart::ZeroThenPresets)
            normalised[17] = normalised[18] = normalised[19] = 0; // not in the text: zero
        EXPECT_EQ(normalised, read) << table.name;
    }
}

} // namespace
