// The parameter block of the blob tool and the renumbering of its old element numbers.
#include "dll/modules/blob_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dll/engine/element_no_converter.h"
#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;

const std::string kKey = "Set_Module.Parameter_5.BlobParameter";

// ---- Presets ------------------------------------------------------------------------------

void PlaceBlobPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    // The item word: bit 0 set, 1 to 7 cleared, the others as the guard had them.
    p.Raw(428, {0, 0, 0, 0});
    p.Word(428, (c.GuardWord() & ~0xFEu) | 0x01u);
    PlaceManualMeasurement(p, 432, 192, 176, 319, 303);
    PlaceNoShapes(p, 736);
    PlaceRange(p, 1280, 0, 0); // BlobInitialAdjust
    p.I32(1288, 0);
    PlaceBinarizeThreshold(p, 1292);
    PlaceLabelNoise(p, 1304);
    // Details.
    for (uint32_t at = 1344; at < 1360; at += 4)
        p.I32(at, 0);
    p.I16(1360, 255);
    p.I16(1364, 0);
    p.I32(1368, 0);
    // Judgement; the total area at 1476 keeps the guard.
    p.I32(1372, 0);
    p.I32(1376, 0);
    PlaceLabelJudgeRanges(p, 1380);
    PlaceRange(p, 1460, -511999, 511999);
    PlaceRange(p, 1468, -479999, 479999);
    PlaceRange(p, 1484, -2000000000, -2000000000); // BlobStandard
}

TEST(BlobParameter, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CBlobParameterConv>, kKey, &PlaceBlobPresets);
}

TEST(BlobParameter, SensorOrderPresets)
{
    // -1, 0 and the item word's bit 0 in the sensor's order.
    const Record r = PresetBlock(&MakeConv<CBlobParameterConv>, 1492, kKey, true);
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Record(r.begin() + 1288, r.begin() + 1292), (Record{0, 0, 0, 0}));
    EXPECT_EQ(Record(r.begin() + 428, r.begin() + 432), (Record{0x80, 0, 0, 0}));
}

TEST(BlobParameter, ItemWordKeepsTheBitsAboveItsOwn)
{
    // Bits 8 to 31 as they were, bit 0 set, bits 1 to 7 clear.
    ExpectItemWordKeepsOtherBits(&MakeConv<CBlobParameterConv>, 1492, kKey, 428, 0x5A3C96FEu, 0x5A3C9601u,
                                 "BlobItems.BlobItem", 258);
}

TEST(BlobParameter, FieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference image and items",
         [](Placer& p) {
             p.I32(0, 3);
             p.I32(4, 12);
             p.Word(428, 0x80000103u); // over the preset bit 0
         },
         {"BlobCamera=Camera4", "BlobRefimageNum=12", "BlobItems.BlobItem=-2147483389"}},
        {"measurement by the automatic area",
         [](Placer& p) {
             p.I32(432, 1);
             p.I32(572, 2);
             p.I32(584, 75);
             PlaceRect(p, 588, 5, 6, 7, 8);
         },
         {"BlobMeasurement.MeasurementAreaMethod=Auto", "BlobMeasurement.Auto.Shape=rotRect",
          "BlobMeasurement.Auto.RateValue=75", "BlobMeasurement.Auto.AutoArea.Area.Rect.Bottom=8"}},
        {"mask 2, adjustment and threshold",
         [](Placer& p) {
             PlaceRect(p, 736 + 2 * 136, 1, 2, 3, 4);
             PlaceRange(p, 1280, -5, 6);
             p.I32(1288, -45000);
             p.Raw(1292, {1, 1});
             p.I32(1296, 4);
             p.Raw(1300, {10, 20});
         },
         {"BlobMask_2.Shape=Rect", "BlobMask_2.Area.Rect.Left=1", "BlobInitialAdjust.PointX=-5",
          "BlobInitialAngle=-45000", "BlobThreshold.Binarize=AutoEnable", "BlobThreshold.Target.Target=MiddleAndDrak",
          "BlobThreshold.Range.UCharUpper=20"}},
        {"noise and details",
         [](Placer& p) {
             p.I32(1304 + 24, 2);
             p.U8(1308 + 24, 9);
             PlaceRange(p, 1336, 10, 20000);
             p.I32(1356, 1);
             p.I16(1360, -2);
             p.I16(1364, 7);
             p.I32(1368, 1);
         },
         {"Blobnoise.BlobNoiseRemove_3.NoiseRemoveKind=NoiseRemoveContract",
          "Blobnoise.BlobNoiseRemove_3.NoiseRemoveTimes=9", "Blobnoise.BlobNoiseRemoveAreaFilter.ULongUpper=20000",
          "BlobDetailes.BlobDetailCoodinate=AdjustedCoordinate", "BlobDetailes.BlobDetailLabelNum=-2",
          "BlobDetailes.BlobDetailDeviate.DeviateSettingLabel=7",
          "BlobDetailes.BlobDetailDeviate.DeviateSettingPosition=CenterPosition"}},
        {"judgement and standard",
         [](Placer& p) {
             p.I32(1372, 1);
             p.I32(1376, 4);
             PlaceRange(p, 1452, -1, 1);
             PlaceRange(p, 1476, 3, 4000);
             PlaceRange(p, 1484, 256000, 240000);
         },
         {"BlobJudgement.BlobJudgeDesignation=DesignationSpecify", "BlobJudgement.BlobJudgeLabel=4",
          "BlobJudgement.BlobJudgeAngle.Lower=-1", "BlobJudgement.BlobJudgeTotalArea.Upper=4000",
          "BlobStandard.PointX=256000", "BlobStandard.PointY=240000"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CBlobParameterConv>, 1492, kKey, g);
}

TEST(BlobParameter, RegisteredWithTheBytesItUses)
{
    const record_test::ExpectedRegistration blob[] = {{"CBlobParameterConv", 1492}};
    record_test::ExpectRegistered(blob);
}

// ---- Renumbering of old element numbers ----------------------------------------------------

// Item bits: 0 number of labels, 1 area, 2 periphery, 3 Feret, 4 gravity, 5 centre, 6 angle,
// 7 deviation, 8 total area.
struct ValueCase {
    const char* name;
    uint32_t items;
    int16_t labels;
    std::vector<std::pair<int, int>> oldToNew;
};

const ValueCase kValueCases[] = {
    // Groups of label count + 2 = 5: the total area goes in after the number of labels.
    {"labels, area, periphery, total area", 0x107, 3,
     {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {6, 7}, {10, 11}, {11, 11}, {100, 100}}},
    {"no total area keeps every number", 0x003, 3, {{0, 0}, {1, 1}, {5, 5}, {6, 6}, {7, 7}}},
    {"deviation has one element each", 0x181, 3, {{0, 0}, {1, 2}, {2, 3}, {3, 3}}},
    {"every item, groups of 2", 0x1FF, 0, {{0, 0}, {1, 2}, {2, 3}, {18, 19}, {19, 20}, {20, 21}, {21, 21}}},
    {"label count -1: groups of one", 0x107, -1, {{0, 0}, {1, 2}, {2, 3}, {3, 3}}},
    // Without the number of labels the first group starts at 0, and an element keeps its
    // place inside its group.
    {"no number of labels", 0x102, 3, {{0, 1}, {1, 2}, {4, 5}, {5, 5}}},
    {"no number of labels, no total area", 0x006, 3, {{0, 0}, {4, 4}, {7, 7}, {10, 10}}},
    // A negative number is no element: -1 is the module's overall judgement.
    {"negative numbers", 0x107, 3, {{-1, -1}, {-5, -5}, {-2147483647 - 1, -2147483647 - 1}}},
    {"negative numbers, no number of labels", 0x102, 3, {{-1, -1}, {-5, -5}}},
    // A group width of 0 or less has no elements: every number stays.
    {"label count -2", 0x107, -2, {{0, 0}, {1, 1}, {3, 3}, {-1, -1}}},
    {"label count -2, every item", 0x1FF, -2, {{0, 0}, {1, 1}, {2, 2}}},
    {"label count -3", 0x1FF, -3, {{0, 0}, {1, 1}, {2, 2}}},
    {"label count -3, no number of labels", 0x182, -3, {{0, 0}, {1, 1}}},
    {"label count 32766 wraps", 0x107, 32766, {{1, 1}, {40000, 40000}}},
    {"label count -32768", 0x107, -32768, {{1, 1}}},
    {"label count 32765", 0x107, 32765, {{1, 2}, {32767, 32768}, {32768, 32769}, {65534, 65535}, {65535, 65535}}},
};

TEST(BlobRenumbering, ValueElements)
{
    for (const ValueCase& c : kValueCases)
        for (const auto& [old, expected] : c.oldToNew)
            EXPECT_EQ(CBlobParameterConv::ConvertOldValueElementNo(c.items, old, c.labels), expected)
                << c.name << ": old " << old;
}

struct JudgeCase {
    const char* name;
    uint32_t items;
    std::vector<std::pair<int, int>> oldToNew;
};

const JudgeCase kJudgeCases[] = {
    {"labels, area, periphery, total area", 0x107, {{0, 0}, {1, 2}, {2, 3}, {3, 3}, {-1, -1}}},
    {"labels, area, total area", 0x103, {{0, 0}, {1, 2}, {5, 5}, {-1, -1}}},
    {"every item", 0x1FF, {{0, 0}, {1, 2}, {11, 12}, {12, 12}}},
    {"no total area keeps every number", 0x0FF, {{0, 0}, {1, 1}, {11, 11}, {12, 12}}},
    {"no number of labels", 0x182, {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {-1, -1}}},
    {"negative numbers", 0x107, {{-2, -2}, {-2147483647 - 1, -2147483647 - 1}}},
};

TEST(BlobRenumbering, JudgementElements)
{
    for (const JudgeCase& c : kJudgeCases)
        for (const auto& [old, expected] : c.oldToNew)
            EXPECT_EQ(CBlobParameterConv::ConvertOldJudgeElementNo(c.items, old), expected)
                << c.name << ": old " << old;
}

// Module 9 is a blob measuring labels, area and periphery with the total area and 3 labels;
// module 8 a blob without the total area and module 10 an empty slot holding 9's settings,
// so a renumbering that reads the wrong block or code shows.
ModuleTable BlobTable(bool sensor)
{
    ModuleTable t(sensor);
    t.Code(8, 6);
    t.Code(9, 6);
    Placer p = t.Values();
    p.Word(ModuleTable::At(8, 428), 0x007);
    p.I16(ModuleTable::At(8, 1360), 3);
    for (const int module : {9, 10}) {
        p.Word(ModuleTable::At(module, 428), 0x107);
        p.I16(ModuleTable::At(module, 1360), 3);
    }
    return t;
}

TEST(BlobRenumbering, ThroughTheElementNumberConverter)
{
    const CElementNoConverter converter;
    struct Case {
        int version;
        int module;
        int kind;
        int old;
        int expected;
    };
    const Case cases[] = {
        {4000000, 9, 0, 1, 2}, {4000000, 9, 0, 10, 11}, {4000000, 9, 0, 11, 11}, {4000000, 9, 1, 2, 3},
        {4000000, 9, 0, -1, -1}, {4000000, 9, 1, -1, -1}, {4999999, 9, 0, 3, 4}, {4999999, 9, 1, 1, 2},
        // Other kinds do not concern a blob module.
        {4000000, 9, 2, 1, 1}, {4000000, 9, 3, 1, 1}, {4000000, 9, 4, 1, 1}, {4000000, 9, 5, 1, 1},
        {4000000, 9, -1, 1, 1},
        // From 5000000 the numbers stay, although the converter still asks below 5000717.
        {5000000, 9, 0, 1, 1}, {5000000, 9, 1, 1, 1}, {5000716, 9, 0, 1, 1}, {5000717, 9, 0, 1, 1},
        // Module 8 has no total area; module 10 is no blob.
        {4000000, 8, 0, 1, 1}, {4000000, 8, 1, 2, 2}, {4000000, 10, 0, 1, 1},
    };
    for (const bool sensor : {false, true}) {
        const ModuleTable table = BlobTable(sensor);
        for (const Case& c : cases)
            EXPECT_EQ(converter.Convert(c.version, c.module, c.old, table.Data(), c.kind, table.Swap()), c.expected)
                << "version " << c.version << " module " << c.module << " kind " << c.kind << " old " << c.old
                << " sensor " << sensor;
    }
}

TEST(BlobRenumbering, ALabelCountOfMinusTwoInTheTableKeepsTheNumber)
{
    for (const bool sensor : {false, true}) {
        ModuleTable table(sensor);
        table.Code(4, 6);
        table.Values().Word(ModuleTable::At(4, 428), 0x107);
        table.Values().I16(ModuleTable::At(4, 1360), -2);
        for (const int old : {0, 1, 3, 7})
            EXPECT_EQ(CElementNoConverter().Convert(4000000, 4, old, table.Data(), 0, table.Swap()), old)
                << old << " sensor " << sensor;
        // The judgement elements do not depend on the label count.
        EXPECT_EQ(CElementNoConverter().Convert(4000000, 4, 1, table.Data(), 1, table.Swap()), 2);
    }
}

TEST(BlobRenumbering, NeverReadsOutsideTheTable)
{
    const ModuleTable table = BlobTable(false);
    for (const int module : {-1, 128, 100000, -2147483647 - 1})
        EXPECT_EQ(CBlobParameterConv::ConvertOldElementNo(4000000, module, 1, table.Data(), 0, 0), 1) << module;
    EXPECT_EQ(CBlobParameterConv::ConvertOldElementNo(4000000, 9, 1, nullptr, 0, 0), 1);
    EXPECT_EQ(CBlobParameterConv::ConvertOldElementNo(4000000, 9, 1, table.Data(), 0, 0), 2);
    EXPECT_EQ(CBlobParameterConv::ConvertOldElementNo(4000000, 127, 1, table.Data(), 0, 0), 1);
}

} // namespace
