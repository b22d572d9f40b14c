// The capture tool's records of one camera: gamma curve and its points, capture range (with
// its key that depends on the data version of the text), reference image and calibration.
#include "dll/tools/capture.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

void PlaceGamma(Placer& p)
{
    p.I32(0, 2);
    for (int i = 0; i < 32; ++i) {
        p.I32(4 + 8 * i, 8 * i);
        p.I32(8 + 8 * i, i == 31 ? -1 : 255 - 8 * i);
    }
}

std::string GammaText(const std::string& k)
{
    std::string t = k + ".CaptureGammaMode=GammaLineCurve\n";
    for (int i = 0; i < 32; ++i) {
        t += Format("%s.CaptureGammaBrightPoint_%d.GammaBrightPointCamera=%d\n", k.c_str(), i, 8 * i);
        t += Format("%s.CaptureGammaBrightPoint_%d.GammaBrightPointSystem=%d\n", k.c_str(), i,
                    i == 31 ? -1 : 255 - 8 * i);
    }
    return t;
}

TEST(Capture, Golden)
{
    const ScopedTextVersion version("5000717");
    const Golden cases[] = {
        {"gamma point", &MakeConv<CGammaBrightPointConv>, 8, "Capture.Gamma_0.CaptureGammaBrightPoint_7",
         [](Placer& p) {
             p.I32(0, 56);
             p.I32(4, 0x01020304);
         },
         "Capture.Gamma_0.CaptureGammaBrightPoint_7.GammaBrightPointCamera=56\n"
         "Capture.Gamma_0.CaptureGammaBrightPoint_7.GammaBrightPointSystem=16909060\n"},
        {"gamma curve", &MakeConv<CCaptureGammaConv>, 260, "Capture.Gamma_3", &PlaceGamma,
         GammaText("Capture.Gamma_3")},
        {"capture range", &MakeConv<CCaptureRangeConv>, 10, "Capture.Range_1",
         [](Placer& p) {
             p.U8(0, 0xFF);
             p.I16(2, -10);
             p.I16(4, 20);
             p.I16(6, 0x1234);
             p.I16(8, -32768);
         },
         "Capture.Range_1.Mode=-1\n"
         "Capture.Range_1.Rect.Left=-10\n"
         "Capture.Range_1.Rect.Top=20\n"
         "Capture.Range_1.Rect.Right=4660\n"
         "Capture.Range_1.Rect.Bottom=-32768\n"},
        {"reference image", &MakeConv<CRefrenceImageConv>, 34, "Capture.RefrenceImage_2",
         [](Placer& p) {
             p.I16(0, 0xFFFF);
             p.Chars(2, "REF\x88\x9F_01");
         },
         "Capture.RefrenceImage_2.RefImageNumber=-1\n"
         "Capture.RefrenceImage_2.RefImageName=REF\x88\x9F_01\n"},
        {"empty name", &MakeConv<CRefrenceImageConv>, 34, "R", [](Placer& p) { p.I16(0, 3); },
         "R.RefImageNumber=3\nR.RefImageName=\n"},
        {"calibration", &MakeConv<CCalibrationConv>, 12, "Capture.Calibration_0",
         [](Placer& p) {
             p.I32(0, 2);
             p.I32(4, 1000);
             p.I32(8, -7);
         },
         "Capture.Calibration_0.Unit=mm\n"
         "Capture.Calibration_0.CoefficientX=1000\n"
         "Capture.Calibration_0.CoefficientY=-7\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

TEST(Capture, GammaCurveStartsWithTheModeThenPointZero)
{
    CCaptureGammaConv conv;
    Record r(260, 0);
    Placer p(r, false);
    PlaceGamma(p);
    const std::string text = TextOf(conv, r, 0, "G");
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "G.CaptureGammaMode=GammaLineCurve\nG.CaptureGammaBrightPoint_0.GammaBrightPointCamera=0\n");
}

// ---- The rectangle's key by the data version of the text --------------------------------

// From 5000001 to 8999999 the rectangle is read under "Rect"; every other version, the
// bounds included, reads its four values directly under the range's own key.
TEST(CaptureRange, RectangleKeyFollowsTheTextVersion)
{
    const std::string underRect = "R.Mode=1\nR.Rect.Left=1\nR.Rect.Top=2\nR.Rect.Right=3\nR.Rect.Bottom=4\n";
    const std::string direct = "R.Mode=1\nR.Left=-1\nR.Top=-2\nR.Right=-3\nR.Bottom=-4\n";
    const struct {
        const char* version;
        bool rectKey;
    } cases[] = {
        {"5000717", true},  {"5000001", true},  {"8999999", true},  {"5000000", false}, {"9000000", false},
        {"4000000", false}, {"", false},        {"x5000717", false}, {"5000717abc", true},
    };
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        for (bool sensor : {false, true}) {
            const auto swap = static_cast<uint8_t>(sensor ? 1 : 0);
            CCaptureRangeConv conv;
            Record old(10, 0);
            Placer o(old, false);
            o.Raw(0, {0, 0x5C});
            for (uint32_t i = 0; i < 4; ++i)
                o.I16(2 + 2 * i, 100 + i);

            // The rectangle the text gives, or the old one, each in the byte order of swap.
            Record filled(10, 0);
            Placer f(filled, sensor);
            f.Raw(0, {1, 0x5C});
            Record kept = filled;
            Placer k(kept, sensor);
            for (uint32_t i = 0; i < 4; ++i) {
                f.I16(2 + 2 * i, c.rectKey ? i + 1 : -static_cast<int64_t>(i + 1));
                k.I16(2 + 2 * i, 100 + i);
            }
            EXPECT_EQ(Read(conv, underRect + direct, old, swap, "R"), filled) << c.version << " swap " << int(swap);
            EXPECT_EQ(Read(conv, c.rectKey ? direct : underRect, old, swap, "R"), kept)
                << c.version << " swap " << int(swap);
        }
    }
}

// Writing knows no versions: the rectangle always goes under "Rect".
TEST(CaptureRange, WrittenUnderRectAtEveryVersion)
{
    CCaptureRangeConv conv;
    const Record r = {2, 0x5C, 0, 1, 0, 2, 0, 3, 0, 4};
    for (const char* v : {"4000000", "5000717", "9000000"}) {
        const ScopedTextVersion version(v);
        EXPECT_EQ(TextOf(conv, r, 1, "R"), "R.Mode=2\nR.Rect.Left=1\nR.Rect.Top=2\nR.Rect.Right=3\nR.Rect.Bottom=4\n");
    }
}

// Without a Mode line the mode is 0 (manual) whatever it was; a number stores its low byte;
// the byte after it passes through.
TEST(CaptureRange, ModeWithoutALineIsManual)
{
    const ScopedTextVersion version("5000717");
    CCaptureRangeConv conv;
    const Record old = {2, 0x5C, 0, 1, 0, 2, 0, 3, 0, 4};
    for (uint8_t swap : {0, 1}) {
        EXPECT_EQ(Read(conv, "R.Rect.Left=1\n", old, swap, "R")[0], 0);
        EXPECT_EQ(Read(conv, "R.Mode=258\n", old, swap, "R")[0], 2);
        EXPECT_EQ(Read(conv, "R.Mode=-1\n", old, swap, "R")[0], 0xFF);
        EXPECT_EQ(Read(conv, "R.Mode=x\n", old, swap, "R")[1], 0x5C);
    }
}

// ---- Reference image name: at most 31 characters and a NUL ------------------------------

TEST(RefrenceImage, NameKeepsToItsField)
{
    const std::string a31(31, 'A');
    const std::string kanji = "\x88\x9F";
    const struct {
        std::string text;
        std::string stored; // the field's characters; the rest of the 32 bytes is zero
    } cases[] = {
        {a31, a31},                          // 31 characters and the NUL fill the field
        {a31 + "B", a31},                    // a 32nd character is cut
        {std::string(100, 'C'), std::string(31, 'C')},
        {std::string(30, 'D') + kanji, std::string(30, 'D')}, // a character is never cut in two
        {std::string(29, 'E') + kanji + "F", std::string(29, 'E') + kanji},
        {"", ""},
    };
    CRefrenceImageConv conv;
    for (const auto& c : cases) {
        Record old(34, 0x77);
        Placer(old, false).I16(0, 5);
        Record expected = old;
        std::fill(expected.begin() + 2, expected.end(), 0);
        std::copy(c.stored.begin(), c.stored.end(), expected.begin() + 2);
        EXPECT_EQ(Read(conv, "R.RefImageName=" + c.text + "\n", old, 0, "R"), expected) << c.text;
        EXPECT_EQ(TextOf(conv, expected, 0, "R"), "R.RefImageNumber=5\nR.RefImageName=" + c.stored + "\n");
    }
}

// A stored name of 32 bytes without a NUL is written up to its 31st character: nothing past
// the field (here the next camera's record) is read.
TEST(RefrenceImage, StoredNameWithoutNulStaysInsideTheField)
{
    CRefrenceImageConv conv;
    Record cameras(68, 'Z');
    Placer p(cameras, true);
    p.I16(0, 1);
    p.Chars(2, std::string(32, 'N'));
    p.I16(34, 2);
    const std::string text = TextOf(conv, cameras, 1, "R");
    EXPECT_EQ(text, "R.RefImageNumber=1\nR.RefImageName=" + std::string(31, 'N') + "\n");
    // Read back it is the field's 31 characters and a NUL.
    Record r = cameras;
    const ParamKeyMap map = record_test::MapOf(text);
    conv.FromText(&map, r.data(), 1, "R", -1);
    EXPECT_EQ(r[33], 0);
    EXPECT_EQ(Record(r.begin() + 34, r.end()), Record(cameras.begin() + 34, cameras.end()));
}

// The number is a signed 16-bit value: 0xFFFF prints -1, a wider number keeps its low bits,
// a missing line keeps it, as does a missing name.
TEST(RefrenceImage, NumberIsSixteenBits)
{
    CRefrenceImageConv conv;
    Record old(34, 0);
    old[2] = 'X';
    Record expected = old;
    Placer(expected, true).I16(0, 70000 & 0xFFFF);
    EXPECT_EQ(Read(conv, "R.RefImageNumber=70000\n", old, 1, "R"), expected);
    Placer(old, false).I16(0, 0x0102);
    expected = old;
    Placer(expected, true).I16(0, 0x0102);
    EXPECT_EQ(Read(conv, "", old, 1, "R"), expected);
    EXPECT_EQ(Read(conv, "", old, 0, "R"), old);
}

// ---- Missing lines: gamma points clear, calibration coefficients stay -------------------

TEST(Capture, MissingGammaPointsClearButCoefficientsStay)
{
    CCaptureGammaConv gamma;
    const Record curve(260, 0x66);
    Record expected(260, 0);
    Placer(expected, true).I32(4 + 8 * 5, 42);
    // The mode has no "keep": a missing or unknown name stores GammaLineDefault (0).
    EXPECT_EQ(Read(gamma, "G.CaptureGammaBrightPoint_5.GammaBrightPointCamera=42\n", curve, 1, "G"), expected);
    EXPECT_EQ(Read(gamma, "G.CaptureGammaMode=Bent\nG.CaptureGammaBrightPoint_5.GammaBrightPointCamera=42\n", curve,
                   1, "G"),
              expected);
    Placer(expected, true).I32(0, 1);
    EXPECT_EQ(Read(gamma, "G.CaptureGammaMode=GammaLineStraight\nG.CaptureGammaBrightPoint_5.GammaBrightPointCamera=42\n",
                   curve, 1, "G"),
              expected);

    CCalibrationConv calibration;
    Record cal(12, 0);
    Placer c(cal, false);
    c.I32(0, 1);
    c.I32(4, 300);
    c.I32(8, -300);
    Record read(12, 0);
    Placer r(read, true);
    r.I32(0, 4);
    r.I32(4, 300);
    r.I32(8, 77);
    EXPECT_EQ(Read(calibration, "C.Unit=m\nC.CoefficientY=77\n", cal, 1, "C"), read);
}

// With the swap flag 1 the unit bytes 00 00 00 02 are millimetres.
TEST(Capture, CalibrationUnitInTheSensorsOrder)
{
    CCalibrationConv conv;
    const Record r = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2};
    EXPECT_EQ(TextOf(conv, r, 1, "C"), "C.Unit=mm\nC.CoefficientX=1\nC.CoefficientY=2\n");
}

} // namespace
