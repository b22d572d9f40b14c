// The parameter block of the image capture module.
#include "dll/modules/capture_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;
using record_test::MapOf;
using record_test::ScopedTextVersion;

// Checks the capture block as raw bytes: 1308 bytes that hold settings for four cameras, mostly as
// one array per setting. One group of tests places values at fixed offsets and compares whole
// blocks in both byte orders, through the shared preset and golden helpers. The others read single
// lines and look at the bytes they store. The data version is shared state that decides which key
// spelling a range is read from, so a test that depends on it sets a scoped version before the
// converter runs.
const std::string kKey = "Set_Module.Parameter_0.CaptureParameter";

// The presets are the same for default cameras 0 and 1, so the case is not used; its parameter is
// there to match PlacePresets.
void PlaceCapturePresets(Placer& p, const EmptyCase& c)
{
    for (uint32_t camera = 0; camera < 4; ++camera) {
        // Only camera 0 is enabled by default.
        p.I32(4 * camera, camera == 0 ? 1 : 0);
        p.I16(16 + 2 * camera, 200);
        p.I16(24 + 2 * camera, 0);
        p.I16(32 + 2 * camera, 0);
        // The gamma curve: no correction and every point 0/0, which the curve record stores
        // for a missing mode and point.
        const uint32_t gamma = 40 + 260 * camera;
        p.I32(gamma, 0);
        // Steps over 64 words: 32 points of two 4-byte values each, which with the 4-byte mode
        // make up the 260-byte stride.
        for (uint32_t at = gamma + 4; at < gamma + 260; at += 4)
            p.I32(at, 0);
        // The range: manual, top 0, bottom 479; left and right keep the guard.
        const uint32_t range = 1080 + 10 * camera;
        p.U8(range, 0);
        p.I16(range + 4, 0);
        p.I16(range + 8, 479);
        p.U8(1120 + camera, 64);
        // The reference image: none, the name emptied by its first byte only.
        const uint32_t image = 1124 + 34 * camera;
        p.I16(image, -1);
        // The other 31 bytes of the name keep the guard, so clearing the whole name here would
        // fail for guards A5 and FF.
        p.U8(image + 2, 0);
        const uint32_t calibration = 1260 + 12 * camera;
        p.I32(calibration, 0);
        p.I32(calibration + 4, 0);
        p.I32(calibration + 8, 0);
    }
    (void)c;
}

TEST(CaptureParameter, EmptyTextGivesThePresets)
{
    const ScopedTextVersion version("5000717");
    ExpectEmptyTextGives(&MakeConv<CCaptureParameterConv>, kKey, &PlaceCapturePresets);
}

TEST(CaptureParameter, FieldGoldens)
{
    // The block is written with Range_ keys, and those are read back only at a version that
    // accepts them; at 4000000 the range golden would lose its values.
    const ScopedTextVersion version("5000717");
    const FieldGolden goldens[] = {
        {"execute, shutter, gain and offset",
         [](Placer& p) {
             p.I32(12, 1);
             p.I16(16, 65535);
             p.I16(26, -1);
             p.I16(38, -32768);
         },
         {"Execute_3=Enable", "Shutter_0=65535", "Gain_1=-1", "Offset_3=-32768"}},
        {"gamma of camera 2",
         [](Placer& p) {
             p.I32(40 + 520, 2);
             // The last point of camera 2: 560 + 4 + 248 = 812, with its second value at 816,
             // right before camera 3's curve at 820.
             p.I32(40 + 520 + 4 + 8 * 31, 4095);
             p.I32(40 + 520 + 8 + 8 * 31, -7);
         },
         {"Gamma_2.CaptureGammaMode=GammaLineCurve", "Gamma_2.CaptureGammaBrightPoint_31.GammaBrightPointCamera=4095",
          "Gamma_2.CaptureGammaBrightPoint_31.GammaBrightPointSystem=-7"}},
        {"range, density and reference image",
         [](Placer& p) {
             // The mode byte is signed in the text, so 0xFE is written as -2, while the density
             // byte below is unsigned and gives 255.
             p.U8(1080 + 10, 0xFE);
             p.I16(1080 + 10 + 2, -5);
             p.I16(1080 + 10 + 6, 511);
             p.U8(1123, 255);
             p.I16(1124 + 34, 300);
             p.Chars(1124 + 34 + 2, "ref01");
         },
         {"Range_1.Mode=-2", "Range_1.Rect.Left=-5", "Range_1.Rect.Right=511", "Density_3=255",
          "RefrenceImage_1.RefImageNumber=300", "RefrenceImage_1.RefImageName=ref01"}},
        {"calibration",
         [](Placer& p) {
             p.I32(1260 + 36, 4);
             p.I32(1260 + 40, -123456);
             // Fills bytes 1304 to 1307, the last of the block, so a block size that is too small
             // shows here.
             p.I32(1260 + 44, 2000000000);
         },
         {"Calibration_3.Unit=m", "Calibration_3.CoefficientX=-123456", "Calibration_3.CoefficientY=2000000000"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CCaptureParameterConv>, 1308, kKey, g);
}

TEST(CaptureParameter, NarrowedValues)
{
    // Shutter 65535 is 0xFFFF, Gain -1 is 0xFFFF; a density keeps its low byte.
    const modules_test::NarrowedValue cases[] = {
        {&MakeConv<CCaptureParameterConv>, 1308, "K.Shutter_0=65535", 16, 2, 0xFFFF},
        {&MakeConv<CCaptureParameterConv>, 1308, "K.Gain_0=-1", 24, 2, -1},
        {&MakeConv<CCaptureParameterConv>, 1308, "K.Density_1=300", 1121, 1, 44},
    };
    for (const auto& c : cases) {
        CCaptureParameterConv conv;
        for (const bool sensor : {false, true}) {
            const Record r = modules_test::Read(conv, std::string(c.line) + "\n", Record(1308, 0), sensor ? 1 : 0, "K");
            Record field(r.begin() + c.at, r.begin() + c.at + c.width);
            Record expected(c.width, 0);
            // Stores the expected value in the field's own width and byte order; 300 is 256 + 44,
            // so the density byte holds 44.
            Placer(expected, sensor).Int(0, c.stored, c.width);
            EXPECT_EQ(field, expected) << c.line;
        }
    }
}

// The range of camera 2 read from one line at a data version: its top, or the preset 0.
int16_t RangeTopRead(const std::string& version, const std::string& line)
{
    const ScopedTextVersion scoped(version);
    CCaptureParameterConv conv;
    Record r(1308, 0);
    const ParamKeyMap map = MapOf(kKey + "." + line + "\n");
    conv.FromText(&map, r.data(), 0, kKey, -1);
    // Camera 2's range starts at 1080 + 2 * 10 and its top lies 4 bytes in. The plain load fits
    // because the text was read in PC order. A key that is ignored leaves the preset 0, which
    // tells it apart from the 10 in the line.
    return LoadField<int16_t>(r.data() + 1080 + 20 + 4);
}

// The cases sit on both edges of the new form, 5000001 and 8999999. Each version accepts exactly
// one of the two spellings.
TEST(CaptureParameter, RangeKeyByDataVersion)
{
    struct Case {
        const char* version;
        int16_t newForm; // Range_2.Rect.Top=10
        int16_t oldForm; // Rect_2.Top=10
    };
    const Case cases[] = {
        {"5000717", 10, 0}, {"5000001", 10, 0}, {"8999999", 10, 0},
        {"5000000", 0, 10}, {"4000000", 0, 10}, {"9000000", 0, 10}, {"", 0, 10}, // no version: 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RangeTopRead(c.version, "Range_2.Rect.Top=10"), c.newForm) << c.version;
        EXPECT_EQ(RangeTopRead(c.version, "Rect_2.Top=10"), c.oldForm) << c.version;
    }
}

TEST(CaptureParameter, OldRangeKeepsItsOwnLinesAndWritesTheNewForm)
{
    const ScopedTextVersion scoped("4000000");
    CCaptureParameterConv conv;
    Record r(1308, 0);
    const ParamKeyMap map = MapOf(kKey + ".Rect_0.Left=1\n" + kKey + ".Rect_0.Right=2\n" + kKey + ".Rect_0.Bottom=3\n");
    conv.FromText(&map, r.data(), 0, kKey, -1);
    Record expected(10, 0);
    // Top has no line and stays 0, as do the mode and the byte after it.
    Placer p(expected, false);
    p.I16(2, 1);
    p.I16(6, 2);
    p.I16(8, 3);
    EXPECT_EQ(Record(r.begin() + 1080, r.begin() + 1090), expected);
    const std::string text = modules_test::TextOf(conv, r, 0, kKey);
    EXPECT_NE(text.find(kKey + ".Range_0.Rect.Bottom=3\n"), std::string::npos);
    // The dots and the index matter: the new form contains ".Rect." but not ".Rect_0.", so only an
    // old key would match.
    EXPECT_EQ(text.find(".Rect_0."), std::string::npos);
}

} // namespace
