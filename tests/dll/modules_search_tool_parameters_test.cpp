// The parameter blocks of the angle, circle and line searches.
#include "dll/modules/search_tool_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;

// Checks the converters of three search tools, whose records take 612, 1376 and 652 bytes, against
// literal offsets. The Place functions describe the record a text without keys must give, and a
// field they leave out must keep its earlier bytes. The goldens set a few fields and list the
// lines expected for them under the tool's key. The last three tests read one line or none into a
// prepared record, to show which fields a missing or differently spelled key changes and which it
// leaves.
const std::string kAKey = "Set_Module.Parameter_1.ASearchParam";
const std::string kCKey = "Set_Module.Parameter_2.CSearchParam";
const std::string kLKey = "Set_Module.Parameter_3.LSearchParam";

// The argument is the offset of the shape code, with the 16-bit corners from 4 bytes after it.
// Ends included, the square is 319 - 192 + 1 = 128 wide and as high. It is centred in 0 to 511 by
// 0 to 479, since 192 + 319 = 511 and 176 + 303 = 479.
void PlaceCentreRect(Placer& p, uint32_t shapeArea)
{
    PlaceRect(p, shapeArea, 192, 176, 319, 303);
}

// A two-level binarize record: its range 20 to 255; binarize and inversion keep the guard.
void PlaceThresholdRange(Placer& p, uint32_t at)
{
    // Binarize is at the start of the record, inversion 4 bytes in, and the lower and upper limits
    // are the bytes at 8 and 9.
    p.Raw(at + 8, {20, 255});
}

void PlaceASearchPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    PlaceCentreRect(p, 428);
    PlaceRange(p, 564, 0, 0);
    p.I32(572, 0);
    p.I32(576, 0); // NoiseMode: a missing key is LightNoise
    PlaceThresholdRange(p, 580);
    p.I32(592, 0);
    PlaceRange(p, 596, -90000, 90000);
    // The relative angle range, the last 8 bytes of the 612-byte record.
    PlaceRange(p, 604, -90000, 90000);
}

// The masks from 704 and the noise removal entries from 1280 are not placed: without a key they
// take no preset and keep the guard.
void PlaceCSearchPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    p.I32(428, 0);
    PlaceCentreRect(p, 432);
    // Code 11 makes the area at 572 a double circle: the centre at 256, 240 first, and the inner
    // radius 120 as the last value, at 578.
    p.I32(568, 11);
    p.I16(572, 256);
    p.I16(574, 240);
    p.I16(576, 128);
    p.I16(578, 120);
    PlaceThresholdRange(p, 1248);
    // The second threshold record, 12 bytes after the first, is the one under
    // Threshold.OriginalImage.
    PlaceThresholdRange(p, 1260);
    PlaceRange(p, 1272, 0, 0);
    p.I32(1312, 0);
    p.I32(1316, 1);
    PlaceRange(p, 1320, 0, 511999);
    PlaceRange(p, 1328, 0, 479999);
    PlaceRange(p, 1336, 0, 256000);
    PlaceRange(p, 1344, -511999, 511999);
    PlaceRange(p, 1352, -479999, 479999);
    p.Raw(1360, {1, 1});
    PlaceRange(p, 1364, 0, 0);
    p.I32(1372, 0);
}

// The object code at 564 and the edge count range at 628 are left out, because a missing key
// leaves both as they were.
void PlaceLSearchPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    PlaceCentreRect(p, 428);
    PlaceThresholdRange(p, 568);
    p.I32(580, 10);
    p.I32(584, 2);
    p.I32(588, 0); // Mode: a missing key is LightNoise
    p.I32(592, 1);
    PlaceRange(p, 596, 0, 511999);
    PlaceRange(p, 604, 0, 479999);
    PlaceRange(p, 612, 0, 511999);
    PlaceRange(p, 620, 0, 479999);
    p.Raw(636, {1, 1});
    PlaceRange(p, 640, 0, 0);
    p.I32(648, 0);
}

TEST(SearchToolParameters, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CASearchParamConv>, kAKey, &PlaceASearchPresets);
    ExpectEmptyTextGives(&MakeConv<CCSearchParamConv>, kCKey, &PlaceCSearchPresets);
    ExpectEmptyTextGives(&MakeConv<CLSearchParamConv>, kLKey, &PlaceLSearchPresets);
}

TEST(SearchToolParameters, ASearchFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference image and area",
         [](Placer& p) {
             p.I32(0, 3);
             p.I32(4, 12);
             // An ellipse covers the preset rectangle's bytes, as the rectangle does.
             p.I32(428, 5);
             // The ellipse uses the rectangle's places: CenterX is where Left was, at 432, and
             // RadiusY where Bottom was, at 438.
             p.I16(432, -10);
             p.I16(438, 99);
         },
         {"Camera=Camera4", "RefImageNum=12", "Measurement.Shape=Ellipse", "Measurement.Area.Ellipse.CenterX=-10",
          "Measurement.Area.Ellipse.RadiusY=99"}},
        {"adjust, noise, threshold, angles and judgement",
         [](Placer& p) {
             PlaceRange(p, 564, -3, 4);
             p.I32(572, -45000);
             p.I32(576, 1);
             // Given as raw bytes, the 1 stays in the first byte whichever order the placer writes
             // numbers in.
             p.Raw(580, {1, 0, 0, 0});
             p.I32(584, 1);
             p.Raw(588, {7, 8});
             p.I32(592, 90000);
             PlaceRange(p, 604, -1, 1);
         },
         {"InitialAdjust.PointX=-3", "InitialAngle=-45000", "Detailes.NoiseMode=HeavyNoise",
          "Threshold.Binarize=AutoEnable", "Threshold.Invert=Revers", "Threshold.Range.UCharUpper=8",
          "StandardAngle=90000", "Judge.RelativeAngle.Lower=-1"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CASearchParamConv>, 612, kAKey, g);
}

TEST(SearchToolParameters, CSearchFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"measurement",
         [](Placer& p) {
             p.I32(428, 1);
             p.I16(436, -1);
             // The shape codes at 432 and 568 are not placed here, so the Rect and DoubleCircle
             // lines rest on the preset codes 1 and 11.
             p.I16(572, 300);
             p.I16(578, 60);
         },
         {"Mesurment.Circle=BlackCircle", "Mesurment.SearchArea.Area.Rect.Left=-1",
          "Mesurment.DoubleSircle.Area.DoubleCircle.CenterX=300", "Mesurment.DoubleSircle.Area.DoubleCircle.InnnerRadius=60"}},
        {"masks, threshold, standard and noise",
         [](Placer& p) {
             // Mask 3 starts at 704 + 3 * 136 = 1112.
             PlaceRect(p, 704 + 3 * 136, 1, 2, 3, 4);
             p.I32(1264, 0);
             p.Raw(1268, {5, 6});
             PlaceRange(p, 1272, 256, -240);
             // Entries are 8 bytes apart, so entry 1 has its kind at 1288 and its times byte at
             // 1292.
             p.I32(1280 + 8, 2);
             p.U8(1280 + 12, 9);
         },
         {"Mask_3.Shape=Rect", "Mask_3.Area.Rect.Bottom=4", "Threshold.OriginalImage.Invert=NonRevers",
          "Threshold.OriginalImage.Range.UCharLower=5", "Standard.PointY=-240",
          "NoiseRemove_1.NoiseRemoveKind=NoiseRemoveContract", "NoiseRemove_1.NoiseRemoveTimes=9"}},
        {"details, judgement and adjust",
         [](Placer& p) {
             p.I32(1312, 2);
             p.I32(1316, 0);
             PlaceRange(p, 1336, 5, 100000);
             // Signed bytes: 0xFE prints as -2.
             p.Raw(1360, {0xFE, 3});
             PlaceRange(p, 1364, 1, 2);
             p.I32(1372, 179999);
         },
         {"Details.Precision=HigheSpeed", "Details.Coordinate=NotAdjustedCoordinate", "Judge.Radius.Upper=100000",
          "Judge.Detect.Lower=-2", "InitialAdjust.PointY=2", "InitialAngle=179999"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CCSearchParamConv>, 1376, kCKey, g);
}

TEST(SearchToolParameters, LSearchFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"object, threshold and details",
         [](Placer& p) {
             p.I32(4, 2);
             p.I32(564, 2);
             p.Raw(569, {0, 0, 0});
             p.I32(572, 2);
             p.I32(580, -1);
             p.I32(588, 1);
             p.I32(592, 2);
         },
         {"RefimageNum=2", "Object=WhiteLine", "Threshold.Invert=MaxBinaryReversMode", "Details.DetectMinmum=-1",
          "Details.Mode=HeavyNoise", "Details.Coordinate=MaxCoordinate"}},
        {"judgement and adjust",
         [](Placer& p) {
             PlaceRange(p, 628, 3, 30);
             // The upper limit 0x80 prints as -128 although the lower limit is 2: the text shows
             // the stored values without putting them in order.
             p.Raw(636, {2, 0x80});
             PlaceRange(p, 640, -7, 7);
             p.I32(648, 1);
         },
         {"Judge.EdgeCount.Lower=3", "Judge.EdgeCount.Upper=30", "Judge.Detect.Upper=-128",
          "InitialAdjust.PointX=-7", "InitialAngle=1"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CLSearchParamConv>, 652, kLKey, g);
}

TEST(SearchToolParameters, OneMaskLineSetsOnlyItsMask)
{
    CCSearchParamConv conv;
    // The fill stands for earlier contents, so a byte that changes without a key for it can be
    // seen.
    Record r(1376, 0x5A);
    const ParamKeyMap map = MapOf(kCKey + ".Mask_3.Shape=Rect\n");
    conv.FromText(&map, r.data(), 0, kCKey, -1);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 704 + 3 * 136), 1);
    // Masks 0 to 2 take 704 to 1111. A line for mask 3 must not bring presets into them, and the
    // loop stops at the first byte that differs.
    for (uint32_t at = 704; at < 704 + 3 * 136; ++at)
        ASSERT_EQ(r[at], 0x5A) << at;
}

TEST(SearchToolParameters, ReferenceImageKeyOfEachTool)
{
    // ASearch and CSearch read RefImageNum, LSearch RefimageNum.
    struct Case {
        ConvFactory make;
        uint32_t size;
        const std::string* key;
        const char* name;
        // The expected number at offset 4. The record starts as zeros, so -1 shows that the preset
        // was written and the field not merely skipped.
        int32_t stored;
    };
    // Key names are matched by case. The two spellings differ only in one letter, and the one a
    // tool does not use counts as a missing key.
    const Case cases[] = {
        {&MakeConv<CASearchParamConv>, 612, &kAKey, "RefImageNum", 7},
        {&MakeConv<CASearchParamConv>, 612, &kAKey, "RefimageNum", -1},
        {&MakeConv<CCSearchParamConv>, 1376, &kCKey, "RefImageNum", 7},
        {&MakeConv<CLSearchParamConv>, 652, &kLKey, "RefImageNum", -1},
        {&MakeConv<CLSearchParamConv>, 652, &kLKey, "RefimageNum", 7},
    };
    for (const Case& c : cases) {
        const auto conv = c.make();
        const Record r = modules_test::Read(*conv, *c.key + "." + c.name + "=7\n", Record(c.size, 0), 0, *c.key);
        EXPECT_EQ(LoadField<int32_t>(r.data() + 4), c.stored) << *c.key << " " << c.name;
    }
}

TEST(SearchToolParameters, NoiseModeIsLightUnlessTheTextSaysHeavy)
{
    for (const char* text : {"", "HeavyNoise", "heavynoise", "LightNoise"}) {
        CLSearchParamConv conv;
        Record r(652, 0);
        // Starts from code 1, heavy, so a 0 afterwards must come from the reader. A reader that
        // left the field alone would fail in three of the four cases.
        Placer(r, false).I32(588, 1);
        // The first case gives no Mode line at all, not a line with an empty value.
        const std::string line = std::string(text).empty() ? "" : kLKey + ".Details.Mode=" + text + "\n";
        r = modules_test::Read(conv, line, r, 0, kLKey);
        // Of the four cases only the exact spelling gives 1; the lower-case one reads as light,
        // like a missing line.
        EXPECT_EQ(LoadField<int32_t>(r.data() + 588), std::string(text) == "HeavyNoise" ? 1 : 0) << text;
    }
}

} // namespace
