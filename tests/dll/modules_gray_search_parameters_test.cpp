// The parameter block of the gray-scale pattern search and the renumbering of its old
// element numbers.
#include "dll/modules/gray_search_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "dll/engine/element_no_converter.h"
#include "dll/engine/field_access.h"
#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;

// Checks the conversion between setting text under this key and a 1,736-byte gray search block,
// then the translation of old element numbers. The block tests first place the values an empty
// text must leave, then patch single fields at fixed offsets and pair them with text lines. The
// renumbering tests start with direct calls that take two model flags and go on to calls that find
// those flags in a module table. Both halves share the words at 428 and 712, which hold the
// Measurement setting of models 0 and 1. Byte order changes only the bytes inside a value, not its
// offset.
const std::string kKey = "Set_Module.Parameter_5.GraySearchParameter";

// ---- Presets ------------------------------------------------------------------------------

void PlaceGraySearchPresets(Placer& p, const EmptyCase& c)
{
    // The shared start covers what lies before the first model word at 428: camera, reference
    // image and preprocessing.
    PlaceImageToolStart(p, c);
    // Model 0: enabled, rectangular reference area, search area 20, 20, 491, 459.
    p.I32(428, 1);
    // The two models lie 284 bytes apart, so this word at 440 has its twin at 724, and the search
    // area at 576 has its twin at 860.
    p.I32(440, 1);
    PlaceRect(p, 576, 20, 20, 491, 459);
    // Model 1: disabled, no areas.
    p.I32(712, 0);
    p.I32(724, 0);
    // Only the shape word is expected for an absent area. Its coordinates get no preset, so they
    // must stay as the block held them.
    p.I32(860, 0);
    p.Raw(996, {1, 1, 1, 1}); // MaskTarget
    // Four masks of 136 bytes start at 1000, 1136, 1272 and 1408, and the last ends at 1544, where
    // the detail fields begin. As with the search area, only the leading shape word has a preset.
    for (uint32_t m = 0; m < 4; ++m)
        p.I32(1000 + 136 * m, 0);
    // Detail.
    p.I32(1544, 1);
    p.I32(1548, 0);
    p.I16(1552, 1);
    p.I16(1554, 7000);
    p.I16(1556, 0);
    p.I16(1558, 100);
    p.I16(1560, 100);
    p.Raw(1562, {1, 1}); // DensityMode: the detail record sets a missing one
    p.Raw(1564, {70, 70, 1, 1});
    p.I16(1568, 5000);
    p.I16(1570, 5000);
    p.I32(1572, 3);
    p.I32(1576, 3);
    p.I32(1580, 4);
    p.I32(1584, 4);
    // Four 16-bit offsets at 1588, 1590, 1592 and 1594, an X and Y pair for each model.
    for (uint32_t at = 1588; at < 1596; at += 2)
        p.I16(at, 0);
    PlaceRange(p, 1596, -1, -1); // Standard_0, _1
    PlaceRange(p, 1604, -1, -1);
    PlaceRange(p, 1612, 0, 0); // InitialAdjust
    p.I32(1620, 0);
    p.I32(1624, 0);
    // Judgement.
    for (uint32_t n = 0; n < 2; ++n) {
        // Each kind of range takes 16 bytes, 8 for each model. The match range of model 1 is thus
        // at 1692 + 8 = 1700 and ends at 1708, where the single-byte limits start.
        PlaceRange(p, 1628 + 8 * n, 0, 511999);
        PlaceRange(p, 1644 + 8 * n, 0, 479999);
        PlaceRange(p, 1660 + 8 * n, -511999, 511999);
        PlaceRange(p, 1676 + 8 * n, -479999, 479999);
        PlaceRange(p, 1692 + 8 * n, 0, 10000);
    }
    // These limits are single bytes, so they are placed raw and look the same in both byte orders.
    p.Raw(1708, {0, 100, 0, 100, 1, 1, 1, 1});
    PlaceRange(p, 1716, -179999, 180000);
    p.I16(1724, 0);
    p.I16(1726, 128);
    p.I32(1728, 0);
    p.I32(1732, 0);
}

TEST(GraySearchParameter, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CGraySearchParameterConv>, kKey, &PlaceGraySearchPresets);
}

TEST(GraySearchParameter, SensorOrderPresets)
{
    // -1 and 7000 in the sensor's order.
    const Record r = PresetBlock(&MakeConv<CGraySearchParameterConv>, 1736, kKey, true);
    // All four bytes of -1 are FF, so this value cannot show a wrong byte order. The 7000 below
    // can: it is 0x1B58, stored as 1B 58 for the sensor and as 58 1B on the PC.
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Record(r.begin() + 1554, r.begin() + 1556), (Record{0x1B, 0x58}));
}

TEST(GraySearchParameter, OnlyTheTextFalseClearsAMaskTarget)
{
    // The block starts as zeros, so each 1 in the result was written by the conversion. Lower-case
    // false and the digit 0 both count as set, and MaskTarget_3, which the text leaves out, takes
    // its preset of 1.
    CGraySearchParameterConv conv;
    for (const uint8_t swap : {0, 1}) {
        Record r(1736, 0);
        const ParamKeyMap map =
            MapOf(kKey + ".MaskTarget_0=FALSE\n" + kKey + ".MaskTarget_1=false\n" + kKey + ".MaskTarget_2=0\n");
        conv.FromText(&map, r.data(), swap, kKey, -1);
        EXPECT_EQ(Record(r.begin() + 996, r.begin() + 1000), (Record{0, 1, 1, 1}));
    }
}

TEST(GraySearchParameter, FieldGoldens)
{
    // Each case changes a few fields and lists the text lines that belong to them. Most pick the
    // second or last element of an array, so a wrong stride shows as well as a wrong start.
    const FieldGolden goldens[] = {
        {"camera and reference image",
         [](Placer& p) {
             p.I32(0, 5);
             // Four different bytes, 16909060 in decimal, so that any mix-up of the byte order
             // changes the number.
             p.I32(4, 0x01020304);
         },
         {"Camera=CameraNotSelect", "RefimageNum=16909060"}},
        {"preprocessing of chain 1",
         [](Placer& p) {
             p.I32(8 + 204, 3);
             p.I32(8 + 204 + 8, -7);
             // Preprocessing starts at 8, chain 1 is 204 further, its filters begin 12 into the
             // chain and are 24 bytes each. Byte 13 of filter 7 is therefore at 8 + 204 + 12 + 168
             // + 13 = 405. The value 200 also shows that the byte is read unsigned.
             p.U8(8 + 204 + 12 + 24 * 7 + 13, 200);
             p.I32(8 + 412, 6);
         },
         {"Preprocess.Preproces_1.ProcessObject=OldPreprocessBImage",
          "Preprocess.Preproces_1.GraySetting.Detail.Magnification=-7",
          "Preprocess.Preproces_1.FilterSetting_7.Detail.Threshold.Range.UCharUpper=200",
          "Preprocess.Operation.Expression_0=OldAllPreprocess"}},
        {"model 1 and its search area",
         [](Placer& p) {
             p.I32(712, 1);
             // A negative edge proves that the rectangle's 16-bit coordinates keep their sign.
             p.I16(716, -3);
             PlaceRect(p, 860, 1, 2, 511, 479);
         },
         {"Measurement_1.Measurement=Enable", "Measurement_1.ReferenceRect.Left=-3",
          "Measurement_1.SearchArea.Shape=Rect", "Measurement_1.SearchArea.Area.Rect.Bottom=479"}},
        {"mask 3 and its target",
         [](Placer& p) {
             p.U8(999, 0);
             PlaceRect(p, 1000 + 3 * 136, 10, 20, 30, 40);
             // The polygon flag is at 1000 + 408 + 134 = 1542, just before the detail fields at
             // 1544.
             p.U8(1000 + 3 * 136 + 134, 1);
         },
         {"MaskTarget_3=FALSE", "Mask_3.Shape=Rect", "Mask_3.Area.Rect.Right=30", "Mask_3.PoltgonComplete=TRUE"}},
        {"details",
         [](Placer& p) {
             p.I32(1548, 7);
             p.I16(1554, -2);
             p.U8(1563, 0);
             p.I16(1570, 300);
             p.I32(1584, 5);
             p.I16(1594, -9);
         },
         {"Detail.SortType=YDescend", "Detail.Scorethrshold=-2", "Detail.DensityMode_1=FALSE",
          "Detail.LowerMatch_1=300", "Detail.StandardPosition_1=Manual", "Detail.StandardOffset_1.Point_Y=-9"}},
        {"standard, adjust and angles",
         [](Placer& p) {
             // A range is two 32-bit words in a row, so the same helper places a point: X at 1604
             // and Y at 1608. Neither number would fit in 16 bits.
             PlaceRange(p, 1604, 100000, -200000);
             PlaceRange(p, 1612, 7, -8);
             p.I32(1620, -90000);
             p.I32(1624, 180000);
         },
         {"Standard_1.PointX=100000", "Standard_1.PointY=-200000", "InitialAdjust.PointY=-8",
          "InitialFintAngle=-90000", "StandardAngle=180000"}},
        {"judgement",
         [](Placer& p) {
             PlaceRange(p, 1692 + 8, 5, 9999);
             // The four bytes run from 1710 to 1713 and cover two kinds of limit. Density is
             // unsigned, so 200 stays 200, while Detect is signed, so FF at 1712 reads as -1.
             p.Raw(1710, {3, 200, 0xFF, 5});
             p.I16(1726, 64);
             p.I32(1728, 1);
             p.I32(1732, -1);
         },
         {"Judgement.Match_1.Lower=5", "Judgement.Density_1.UCharUpper=200", "Judgement.Detect_0.Lower=-1",
          "Judgement.DetectNumber.ShortRange_Upper=64", "Judgement.Designation=DesignationSpecify",
          "Judgement.Label=-1"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CGraySearchParameterConv>, 1736, kKey, g);
}

// Whether a value field of table (nested records walked) starts at offset with width bytes.
bool HasFieldAt(const RecordTable& table, uint32_t base, uint32_t offset, uint32_t width)
{
    // A row may describe an array, so every element is tried at its own address. A miss inside one
    // nested record does not end the search, and a match needs the exact start and width: an
    // offset in the middle of a field fails. Rows of plain Bytes never match, as they hold no
    // typed value.
    for (const Field& row : table.fields) {
        for (uint32_t e = 0; e < FieldElementCount(row); ++e) {
            const uint32_t at = base + row.offset + e * FieldStride(row);
            if (row.type == FieldType::Record) {
                if (HasFieldAt(*row.table, at, offset, width))
                    return true;
            } else if (row.type != FieldType::Bytes && at == offset && FieldElementSize(row) == width) {
                return true;
            }
        }
    }
    return false;
}

TEST(GraySearchParameter, PreprocessPresetsLieOnFieldsOfTheirWidth)
{
    // A preset of the wrong width would spill into the next field or fill only part of its own,
    // and one on a Bytes row would set no value at all.
    for (const PresetAt& p : kPreprocessPresets)
        EXPECT_TRUE(HasFieldAt(kPreprocessTable, 0, p.offset, FixedTypeSize(p.type))) << "preset at " << p.offset;
}

// ---- Renumbering of old element numbers ----------------------------------------------------------

// The result elements of the Part's table: old -> new for each pair of model flags.
struct ResultCase {
    int model0;
    int model1;
    std::vector<std::pair<int, int>> oldToNew;
};

// With one model enabled, whichever it is, 0 to 4 stay, 5 is dropped and 6 moves down to 5. With
// both, 0 to 9 stay, 10 and 11 are dropped and 12 to 14 move down by two. With none, every number
// tried becomes -1, the mark for an element that no longer exists.
const ResultCase kResultCases[] = {
    {1, 0, {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, -1}, {6, 5}, {7, -1}, {12, -1}}},
    {0, 1, {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, -1}, {6, 5}, {7, -1}, {12, -1}}},
    {1,
     1,
     {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, -1}, {11, -1},
      {12, 10}, {13, 11}, {14, 12}, {15, -1}, {100, -1}}},
    {0, 0, {{-1, -1}, {0, -1}, {1, -1}, {6, -1}, {12, -1}}},
    // A Measurement word of 2 (or any other but 1) is disabled.
    {2, 1, {{0, 0}, {5, -1}, {6, 5}}},
    {2, 2, {{0, -1}}},
};

TEST(GraySearchRenumbering, ResultElementsByModelFlags)
{
    for (const ResultCase& c : kResultCases)
        for (const auto& [old, expected] : c.oldToNew)
            EXPECT_EQ(CGraySearchParameterConv::ConvertOldResultElementNo(old, c.model0, c.model1), expected)
                << "flags " << c.model0 << c.model1 << " old " << old;
}

TEST(GraySearchRenumbering, AngleOfAnAdjustmentKeepsOnlyTheCoAngle)
{
    // The flags run up to 2 to show that only the value 1 enables a model. Old number 2 survives,
    // as 0, only when both are enabled.
    for (int m0 = 0; m0 <= 2; ++m0)
        for (int m1 = 0; m1 <= 2; ++m1)
            for (int old = -1; old <= 15; ++old)
                EXPECT_EQ(CGraySearchParameterConv::ConvertOldAdjustElementNo(old, m0, m1),
                          m0 == 1 && m1 == 1 && old == 2 ? 0 : -1)
                    << m0 << m1 << " old " << old;
}

// A module table whose module 9 is a gray search with both models as given; module 8 is a gray
// search with neither, so a renumbering that reads the wrong block shows.
ModuleTable GraySearchTable(bool sensor, int32_t model0, int32_t model1)
{
    ModuleTable t(sensor);
    t.Code(8, 3);
    t.Code(9, 3);
    Placer p = t.Values();
    p.I32(ModuleTable::At(9, 428), model0);
    p.I32(ModuleTable::At(9, 712), model1);
    // Module 10 gets both model words but no gray search code, so it shows that the code, not the
    // contents, decides whether numbers change.
    p.I32(ModuleTable::At(10, 428), 1);
    p.I32(ModuleTable::At(10, 712), 1);
    return t;
}

TEST(GraySearchRenumbering, ThroughTheElementNumberConverter)
{
    const CElementNoConverter converter;
    struct Case {
        int version;
        int kind;
        int old;
        int expected;
    };
    // Both models enabled.
    const Case cases[] = {
        {4000000, 0, 12, 10}, {4000000, 0, 10, -1}, {4000000, 0, 11, -1}, {4000000, 1, 12, 10},
        {4000000, 4, 2, 0},   {4000000, 4, 0, -1},  {4000000, 2, 12, 12}, {4000000, 3, 12, 12},
        {4000000, 5, 12, 12}, {4000000, -1, 12, 12}, {4999999, 0, 12, 10}, {4999999, 4, 2, 0},
        // From 5000000 the numbers stay, although the converter still asks below 5000717.
        {5000000, 0, 12, 12}, {5000000, 4, 2, 2}, {5000716, 0, 12, 12}, {5000717, 0, 12, 12}, {9000000, 0, 12, 12},
    };
    for (const bool sensor : {false, true}) {
        const ModuleTable table = GraySearchTable(sensor, 1, 1);
        for (const Case& c : cases)
            EXPECT_EQ(converter.Convert(c.version, 9, c.old, table.Data(), c.kind, table.Swap()), c.expected)
                << "version " << c.version << " kind " << c.kind << " old " << c.old << " sensor " << sensor;
    }
    // Only model 1 enabled: old 6 is new 5.
    for (const bool sensor : {false, true}) {
        const ModuleTable table = GraySearchTable(sensor, 0, 1);
        EXPECT_EQ(converter.Convert(4000000, 9, 6, table.Data(), 0, table.Swap()), 5);
        // The adjustment angle needs both models, so with model 0 disabled old 2 has no successor.
        EXPECT_EQ(converter.Convert(4000000, 9, 2, table.Data(), 4, table.Swap()), -1);
        // Module 8 has no model: every number is -1; module 10 is no gray search: kept.
        EXPECT_EQ(converter.Convert(4000000, 8, 0, table.Data(), 0, table.Swap()), -1);
        EXPECT_EQ(converter.Convert(4000000, 10, 12, table.Data(), 0, table.Swap()), 12);
    }
}

TEST(GraySearchRenumbering, NeverReadsOutsideTheTable)
{
    const ModuleTable table = GraySearchTable(false, 1, 1);
    // The last number is the smallest int, written as a subtraction because 2147483648 itself does
    // not fit an int. For a module outside the table the old number comes back unchanged, not as
    // -1.
    for (const int module : {-1, 128, 100000, -2147483647 - 1})
        EXPECT_EQ(CGraySearchParameterConv::ConvertOldElementNo(4000000, module, 12, table.Data(), 0, 0), 12)
            << module;
    EXPECT_EQ(CGraySearchParameterConv::ConvertOldElementNo(4000000, 9, 12, nullptr, 0, 0), 12);
    // The same call with a valid module gives 10, which shows that the 12s above come from the
    // bounds and null checks and not from a version or kind that skips renumbering.
    EXPECT_EQ(CGraySearchParameterConv::ConvertOldElementNo(4000000, 9, 12, table.Data(), 0, 0), 10);
}

} // namespace
