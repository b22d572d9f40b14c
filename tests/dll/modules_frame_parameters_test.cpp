// The parameter block of the frame search tool and the renumbering of its old element
// numbers.
#include "dll/modules/frame_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dll/engine/element_no_converter.h"
#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;
using record_test::ScopedTextVersion;

// Checks the frame search tool's block of 1544 bytes: the presets an empty text gives, the lines
// its fields give and the effect of the text's version. It also checks the tables that turn old
// element numbers into current ones, called directly and through the general converter. Two
// versions are in play: the detect range follows the text version set by ScopedTextVersion, while
// the renumbering takes its version as an argument. A test that expects the detect range under a
// certain key has to set the text version first.
const std::string kKey = "Set_Module.Parameter_7.FrameParam";

// ---- Presets ------------------------------------------------------------------------------

void PlaceFramePresets(Placer& p, const EmptyCase& c)
{
    // Has to come before the filter fields at 20 and 40, so that those end with the frame's own
    // values whatever the shared start puts there.
    PlaceImageToolStart(p, c);
    // Chain 0's first filter smooths by averaging, once.
    p.I32(20, 1);
    p.U8(40, 1);
    // A shape takes 136 bytes, so the pattern, the search area, the four masks and the mask
    // targets follow one another at 428, 564, 700 and 1244.
    PlaceRect(p, 428, 192, 176, 319, 303); // pattern
    PlaceRect(p, 564, 64, 60, 447, 419);   // search area
    PlaceNoShapes(p, 700);
    p.Raw(1244, {1, 1, 1, 1}); // FrameMaskTarget
    // Threshold 40 to 100, on; the two bytes between keep the guard.
    p.Raw(1248, {40, 100});
    p.I32(1252, 1);
    PlaceRange(p, 1256, -2000000000, -2000000000); // FrameStandard
    p.I32(1264, -2000000000);
    PlaceRange(p, 1268, 0, 0); // FrameInitAdjust
    p.I32(1276, 0);
    // Details; the deviation label (1288) and the two bytes at 1294 keep the guard.
    p.I32(1280, 1);
    p.I16(1284, -180);
    p.I16(1286, 180);
    p.I16(1290, 6000);
    p.I16(1292, 1);
    p.I32(1296, 0);
    p.I32(1300, 4);
    // The offset is a fixed preset and is not worked out from the pattern: with a pattern of 0 to
    // 511 by 0 to 479 read from the text, it is still 63.
    p.I16(1304, 63);
    p.I16(1306, 63);
    p.I32(1308, 0);
    // Accuracy: the final area is the pattern rectangle; the two units have no line and the
    // accuracy record stores 0 for them.
    p.I32(1312, 0);
    p.I32(1316, 1);
    p.I32(1320, 2);
    p.I32(1324, 0);
    // This repeats the preset pattern rectangle as constants. A pattern read from the text does
    // not change it, so the two areas can differ after reading.
    PlaceRect(p, 1328, 192, 176, 319, 303);
    p.I32(1464, 0);
    p.I32(1468, 0);
    // Judgement.
    PlaceRange(p, 1472, 0, 128);
    PlaceRange(p, 1480, 0, 511999);
    PlaceRange(p, 1488, 0, 479999);
    PlaceRange(p, 1496, -179999, 180000);
    PlaceRange(p, 1504, 0, 10000);
    PlaceRange(p, 1512, -511999, 511999);
    PlaceRange(p, 1520, -479999, 479999);
    PlaceRange(p, 1528, -179999, 180000);
    p.I32(1536, 0);
    p.I32(1540, 0);
}

TEST(FrameParameter, EmptyTextGivesThePresets)
{
    // One version below, one inside and one above the span that reads FrameJudgementDetectNumber:
    // the detect range must be preset to 0 to 128 under either key.
    for (const char* version : {"4000000", "5000100", "9000000"}) {
        SCOPED_TRACE(version);
        const ScopedTextVersion v(version);
        ExpectEmptyTextGives(&MakeConv<CFrameParamConv>, kKey, &PlaceFramePresets);
    }
}

TEST(FrameParameter, SensorOrderPresets)
{
    // -1 and -2000000000 in the sensor's order.
    const Record r = PresetBlock(&MakeConv<CFrameParamConv>, 1544, kKey, true);
    // This value looks the same in both orders, so it shows only the preset; the next two checks
    // show the byte order.
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0xFF, 0xFF, 0xFF, 0xFF}));
    // -2000000000 is 0x88CA6C00, stored with the high byte first.
    EXPECT_EQ(Record(r.begin() + 1264, r.begin() + 1268), (Record{0x88, 0xCA, 0x6C, 0x00}));
    // 6000 is 0x1770, swapped as a 16-bit field of its own.
    EXPECT_EQ(Record(r.begin() + 1290, r.begin() + 1292), (Record{0x17, 0x70}));
}

TEST(FrameParameter, OnlyTheTextFalseClearsAMaskTarget)
{
    CFrameParamConv conv;
    for (const uint8_t swap : {0, 1}) {
        // Starting from zeros, each 1 expected below must have been written by FromText. Target 3
        // has no line and gets its preset.
        Record r(1544, 0);
        const ParamKeyMap map = MapOf(kKey + ".FrameMaskTarget_0=FALSE\n" + kKey + ".FrameMaskTarget_1=false\n" +
                                      kKey + ".FrameMaskTarget_2=0\n");
        conv.FromText(&map, r.data(), swap, kKey, -1);
        // Each target is a single byte, so both orders expect the same result.
        EXPECT_EQ(Record(r.begin() + 1244, r.begin() + 1248), (Record{0, 1, 1, 1}));
    }
}

TEST(FrameParameter, APatternRectangleFromTheTextLeavesOffsetAndFinalAreaPreset)
{
    CFrameParamConv conv;
    // The text gives the four sides but no Shape line, so the shape word at 428 has to come from
    // the preset.
    const std::string pattern = kKey + ".FrameMeasurement.FrameAreaPattern.Area.Rect.";
    const ParamKeyMap map =
        MapOf(pattern + "Left=0\n" + pattern + "Top=0\n" + pattern + "Right=511\n" + pattern + "Bottom=479\n");
    Record r(1544, 0);
    conv.FromText(&map, r.data(), 0, kKey, -1);
    Record expected(1544, 0);
    Placer p(expected, false);
    PlaceRect(p, 428, 0, 0, 511, 479);
    p.I16(1304, 63);
    p.I16(1306, 63);
    PlaceRect(p, 1328, 192, 176, 319, 303);
    // Only the fields in question are compared: the shape word and four 16-bit sides, 12 bytes, at
    // 428 and 1328, and the two offsets at 1304. The rest of the expected record is left at zero
    // and would not match.
    EXPECT_EQ(Record(r.begin() + 428, r.begin() + 440), Record(expected.begin() + 428, expected.begin() + 440));
    EXPECT_EQ(Record(r.begin() + 1304, r.begin() + 1308), Record(expected.begin() + 1304, expected.begin() + 1308));
    EXPECT_EQ(Record(r.begin() + 1328, r.begin() + 1340), Record(expected.begin() + 1328, expected.begin() + 1340));
}

// The first judgement range: under FrameJudgementDetectNumber in texts of 5000001 to 8999999,
// else as two signed bytes under FrameJudgementDetect.
TEST(FrameParameter, DetectRangeByTextVersion)
{
    const std::string judgement = kKey + ".FrameJudgement.";
    const std::string text = judgement + "FrameJudgementDetect.Lower=-3\n" + judgement +
                             "FrameJudgementDetect.Upper=5\n" + judgement +
                             "FrameJudgementDetectNumber.Lower=7\n" + judgement +
                             "FrameJudgementDetectNumber.Upper=99\n";
    // Without the current key, a text of version 5000100 must not fall back to the old one: it
    // gets the preset 0 to 128 instead of -3 to 5.
    const std::string oldOnly = judgement + "FrameJudgementDetect.Lower=-3\n" + judgement +
                                "FrameJudgementDetect.Upper=5\n";
    struct Case {
        const char* version;
        const std::string* text;
        int32_t lower;
        int32_t upper;
    };
    // The pairs 5000000 and 5000001, and 8999999 and 9000000, pin down both edges of the span. The
    // full text holds both keys with different numbers, so the result tells which one was read.
    const Case cases[] = {
        {"4000000", &text, -3, 5},     {"5000000", &text, -3, 5},   {"5000001", &text, 7, 99},
        {"5000100", &text, 7, 99},     {"8999999", &text, 7, 99},   {"9000000", &text, -3, 5},
        {"5000100", &oldOnly, 0, 128}, {"4000000", &oldOnly, -3, 5},
    };
    CFrameParamConv conv;
    for (const Case& c : cases) {
        const ScopedTextVersion v(c.version);
        for (const bool sensor : {false, true}) {
            const Record r = modules_test::Read(conv, *c.text, Record(1544, 0), sensor ? 1 : 0, kKey);
            // Whichever key supplies it, the range is stored as two 32-bit words, so -3 is widened
            // with its sign to 0xFFFFFFFD.
            Record expected(8, 0);
            Placer p(expected, sensor);
            PlaceRange(p, 0, c.lower, c.upper);
            EXPECT_EQ(Record(r.begin() + 1472, r.begin() + 1480), expected) << c.version << " sensor " << sensor;
        }
    }
}

TEST(FrameParameter, FieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference image and preprocessing",
         [](Placer& p) {
             p.I32(0, 2);
             p.I32(4, 40);
             p.I32(20, 3);
             p.U8(40, 0);
         },
         {"FrameCamera=Camera3", "FrameRefimageNum=40", "FramePreprocess.Preproces_0.FilterSetting_0.Kind=EdgeSharpen",
          "FramePreprocess.Preproces_0.FilterSetting_0.Times=0"}},
        {"areas, mask 1 and its target",
         [](Placer& p) {
             PlaceRect(p, 564, 1, 2, 510, 478);
             PlaceRect(p, 700 + 136, 9, 8, 7, 6);
             // Only target 1 is cleared. Target 0 is not placed by this case, so its TRUE line
             // comes from the block the case starts with.
             p.U8(1245, 0);
         },
         {"FrameMeasurement.FrameAreaSearch.Area.Rect.Right=510", "FrameMask_1.Shape=Rect",
          "FrameMask_1.Area.Rect.Top=8", "FrameMaskTarget_1=FALSE", "FrameMaskTarget_0=TRUE"}},
        {"threshold, standard, adjustment and angles",
         [](Placer& p) {
             // Both ends are unsigned bytes: 255 must not print as -1.
             p.Raw(1248, {0, 255});
             p.I32(1252, 0);
             PlaceRange(p, 1256, 256000, -1);
             p.I32(1264, 90000);
             PlaceRange(p, 1268, 3, -4);
             p.I32(1276, -179999);
         },
         {"FrameThreshold.FrameThresholdRange.UCharUpper=255", "FrameThreshold.FrameThresholdType=Disable",
          "FrameStandard.PointX=256000", "FrameStandard.PointY=-1", "FrameStandardAngle=90000",
          "FrameInitAdjust.PointY=-4", "FrameInitAngle=-179999"}},
        {"details",
         [](Placer& p) {
             p.I16(1284, -45);
             // The presets leave this label alone, yet it has a line like the other details.
             p.I16(1288, 12);
             p.I16(1292, 128);
             p.I32(1296, 5);
             p.I32(1300, 5);
             p.I16(1306, -7);
             p.I32(1308, 1);
         },
         {"FrameDetail.FrameDetailAngleRange.ShortRange_Lower=-45", "FrameDetail.FrameDetailDeviationLabel=12",
          "FrameDetail.FrameDetailNumber=128", "FrameDetail.FrameDetailSorttype=XDescend",
          "FrameDetail.FrameDetailStandardPosition=Manual", "FrameDetail.FrameDetailStandardOffset.Point_Y=-7",
          "FrameDetail.FrameDetailOverlap=Enable"}},
        {"accuracy",
         [](Placer& p) {
             p.I32(1312, 1);
             p.I32(1316, 0);
             p.I32(1324, 1);
             PlaceRect(p, 1328, 100, 90, 200, 190);
             p.I32(1464, 250);
             p.I32(1468, -1);
         },
         {"FrameAccuracy.AccuracySettingExtraction=Fine", "FrameAccuracy.AccuracySettingRoughRotateType=HightSpeed",
          "FrameAccuracy.AccuracySettingFinalPatarn=Manual",
          "FrameAccuracy.AccuracySettingFinalArea.Area.Rect.Left=100",
          "FrameAccuracy.AccuracySettingUnitDistance=250", "FrameAccuracy.AccuracySettingUnitAngle=-1"}},
        {"judgement",
         [](Placer& p) {
             PlaceRange(p, 1472, 2, 64);
             PlaceRange(p, 1528, -90000, 90000);
             p.I32(1536, 1);
             p.I32(1540, 3);
         },
         {"FrameJudgement.FrameJudgementDetectNumber.Upper=64",
          "FrameJudgement.FrameJudgementDeviateAngle.Lower=-90000",
          "FrameJudgement.FrameJudgementDesignation=DesignationSpecify", "FrameJudgement.FrameJudgementLabel=3"}},
    };
    // The text of this version reads the detect range under its current key.
    const ScopedTextVersion v("5000717");
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CFrameParamConv>, 1544, kKey, g);
}

TEST(FrameParameter, RegisteredWithTheBytesItUses)
{
    // The last field, the judgement label, is a 32-bit word at 1540, which ends the block at 1544.
    const record_test::ExpectedRegistration frame[] = {{"CFrameParamConv", 1544}};
    record_test::ExpectRegistered(frame);
}

// ---- Renumbering of old element numbers ----------------------------------------------------

TEST(FrameRenumbering, FixedTables)
{
    // Old numbers 0 to 6 are renumbered, while -2, -1, 7 and 100 must come back unchanged.
    const std::vector<std::pair<int, int>> value = {{0, 3},  {1, 6}, {2, 15}, {3, 18},   {4, 12},   {5, 9},
                                                    {6, 0},  {-1, -1}, {7, 7}, {-2, -2}, {100, 100}};
    // For old numbers 0 to 6 the value number is three times the judgement number: old 2 gives 15
    // there and 5 here.
    const std::vector<std::pair<int, int>> judge = {{0, 1},  {1, 2}, {2, 5}, {3, 6},   {4, 4},    {5, 3},
                                                    {6, 0},  {-1, -1}, {7, 7}, {-2, -2}, {100, 100}};
    for (const auto& [old, expected] : value)
        EXPECT_EQ(CFrameParamConv::ConvertOldValueElementNo(old), expected) << "value " << old;
    for (const auto& [old, expected] : judge)
        EXPECT_EQ(CFrameParamConv::ConvertOldJudgeElementNo(old), expected) << "judgement " << old;
}

TEST(FrameRenumbering, ThroughTheElementNumberConverter)
{
    const CElementNoConverter converter;
    struct Case {
        int version;
        // 0 picks the value table, 1 the judgement table, and 2 to 4 are the adjustment sources.
        int kind;
        int old;
        int expected;
    };
    // Old number 4 of kind 0 becomes 12 at version 4000000 but stays 4 at 5000000; 4999999 is the
    // last version that is renumbered.
    const Case cases[] = {
        {4000000, 0, 4, 12}, {4000000, 0, 7, 7}, {4000000, 1, 5, 3}, {4999999, 0, 0, 3}, {4999999, 1, 6, 0},
        // Adjustment sources: 0 becomes 2, the rest stay.
        {4000000, 2, 0, 2}, {4000000, 3, 0, 2}, {4000000, 4, 0, 2}, {4000000, 2, 1, 1}, {4000000, 4, 5, 5},
        {4000000, 2, -1, -1},
        // A geometry condition, kind 6 and negative kinds keep the number.
        {4000000, 5, 0, 0}, {4000000, 6, 0, 0}, {4000000, 7, 4, 4}, {4000000, -1, 0, 0},
        // From 5000000 the numbers stay, although the converter still asks below 5000717.
        {5000000, 0, 4, 4}, {5000000, 2, 0, 0}, {5000716, 1, 5, 5}, {5000717, 0, 4, 4},
    };
    // The module table is built in both byte orders and its swap flag is passed along with it, so
    // the results must be the same in both passes.
    for (const bool sensor : {false, true}) {
        ModuleTable table(sensor);
        // Makes module 3 a frame. The converter depends on this entry: module 2, asked with the
        // same old number, keeps its 4.
        table.Code(3, 24);
        for (const Case& c : cases)
            EXPECT_EQ(converter.Convert(c.version, 3, c.old, table.Data(), c.kind, table.Swap()), c.expected)
                << "version " << c.version << " kind " << c.kind << " old " << c.old << " sensor " << sensor;
        // Module 2 is no frame.
        EXPECT_EQ(converter.Convert(4000000, 2, 4, table.Data(), 0, table.Swap()), 4);
    }
}

TEST(FrameRenumbering, ReadsNothingButItsArguments)
{
    // The table is null and the module numbers include negative ones, so looking up the module
    // would fail; 12 has to follow from version, kind and old number alone. The least int is
    // written as a subtraction because 2147483648 does not fit an int before the minus applies.
    for (const int module : {-1, 0, 128, -2147483647 - 1})
        EXPECT_EQ(CFrameParamConv::ConvertOldElementNo(4000000, module, 4, nullptr, 0, 1), 12) << module;
}

} // namespace
