// The camera block of the system setting and its distortion-correction records.
#include "dll/system/system_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/format.h"
#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;
using record_test::ScopedTextVersion;

// The parts add up as 4 bytes for the correction switch, 8 for capture, 20 for binary, 6406 for
// the mark and 2 of padding at the end, which makes 6440. Camera c's record therefore starts at 36
// + 6440 * c in the camera block, and four of them end at 25796, the block's size.
constexpr uint32_t kDistortionSize = 6440;
constexpr uint32_t kPoints = 1600;

// Values of camera c's distortion record, distinct per camera and per mark point.
int16_t PointX(int c, uint32_t i) { return static_cast<int16_t>(i * 3 + c); }
// The index is cast to int before the minus sign, because negating an unsigned index would wrap.
// The lowest value, for camera 3 and point 1599, is -7998, so the cast to 16 bits loses nothing.
int16_t PointY(int c, uint32_t i) { return static_cast<int16_t>(-static_cast<int>(i) * 5 - c); }

// Must stay in step with DistortionText, which repeats the same formulas as text: a value changed
// in one has to change in the other. The offsets skip 10, 11, 22, 23 and the last two bytes, which
// are padding and have no key.
void PlaceDistortion(Placer& p, uint32_t at, int c)
{
    p.I32(at + 0, c % 2);            // CameraDistortionCorrectiom
    // 65000 is above the signed 16-bit maximum of 32767, so a converter that read the field as
    // signed would print -536 for camera 0.
    p.I16(at + 4, 65000 + c);        // DistortionCaptureShutter, unsigned
    p.I16(at + 6, -1 - c);           // DistortionCaptureGain
    p.I16(at + 8, 7 * c);            // DistortionCaptureOffset
    p.I16(at + 12, c);               // Rect Left
    p.I16(at + 14, c + 1);           // Top
    p.I16(at + 16, -2 - c);          // Right
    p.I16(at + 18, 300);             // Bottom
    p.U8(at + 20, 10 + c);           // UCharLower
    p.U8(at + 21, 250 - c);          // UCharUpper
    p.I32(at + 24, 1000 * c);        // ULongLower
    // The text shows this field as signed despite its name: camera 0 stores FFFFFFFF and expects
    // -1.
    p.I32(at + 28, -1 - c);          // ULongUpper
    // Marks above 127 show that the byte is read as unsigned; as a signed byte 200 would print as
    // -56.
    p.U8(at + 32, 200 + c);          // DistortionMarkHorizontal
    p.U8(at + 33, 3 + c);            // DistortionMarkVertical
    p.I16(at + 34, 10 * c);          // centre Point_X
    p.I16(at + 36, -10 * c);         // centre Point_Y
    // Each point takes four bytes, X then Y, directly behind the centre point. Point 1599 has its
    // Y at 40 + 4 * 1599 = 6436, the last two bytes before the padding.
    for (uint32_t i = 0; i < kPoints; ++i) {
        p.I16(at + 38 + 4 * i, PointX(c, i));
        p.I16(at + 40 + 4 * i, PointY(c, i));
    }
}

// Gives the lines in the order of the record's offsets, 16 for the single fields and then two per
// mark point. With c = 3 it begins with Enable, shutter 65003 and gain -4.
std::string DistortionText(const std::string& k, int c)
{
    std::string t;
    t += k + ".CameraDistortionCorrectiom=" + (c % 2 ? "Enable" : "Disable") + "\n";
    t += Format("%s.CameraDistortionCapture.DistortionCaptureShutter=%d\n", k.c_str(), 65000 + c);
    t += Format("%s.CameraDistortionCapture.DistortionCaptureGain=%d\n", k.c_str(), -1 - c);
    t += Format("%s.CameraDistortionCapture.DistortionCaptureOffset=%d\n", k.c_str(), 7 * c);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryRect.Left=%d\n", k.c_str(), c);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryRect.Top=%d\n", k.c_str(), c + 1);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryRect.Right=%d\n", k.c_str(), -2 - c);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryRect.Bottom=300\n", k.c_str());
    t += Format("%s.CameraDistortionBinary.DistortionBinaryThreshold.UCharLower=%d\n", k.c_str(), 10 + c);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryThreshold.UCharUpper=%d\n", k.c_str(), 250 - c);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryFilter.ULongLower=%d\n", k.c_str(), 1000 * c);
    t += Format("%s.CameraDistortionBinary.DistortionBinaryFilter.ULongUpper=%d\n", k.c_str(), -1 - c);
    t += Format("%s.CameraDistortionMark.DistortionMarkHorizontal=%d\n", k.c_str(), 200 + c);
    t += Format("%s.CameraDistortionMark.DistortionMarkVertical=%d\n", k.c_str(), 3 + c);
    t += Format("%s.CameraDistortionMark.DistortionMarkCenter.Point_X=%d\n", k.c_str(), 10 * c);
    t += Format("%s.CameraDistortionMark.DistortionMarkCenter.Point_Y=%d\n", k.c_str(), -10 * c);
    for (uint32_t i = 0; i < kPoints; ++i) {
        t += Format("%s.CameraDistortionMark.DistortionMark_%u.Point_X=%d\n", k.c_str(), i, PointX(c, i));
        t += Format("%s.CameraDistortionMark.DistortionMark_%u.Point_Y=%d\n", k.c_str(), i, PointY(c, i));
    }
    return t;
}

// Each camera gets its own number as its kind, so a converter that mixed up the cameras or the
// enumeration names would show it. The capture modes alternate, 0 for Full and 1 for Half.
void PlaceCamera(Placer& p)
{
    p.I32(0, 1); // CameraNumber
    for (int c = 0; c < 4; ++c) {
        p.I32(4 + 4 * c, c);      // CameraKind
        p.I32(20 + 4 * c, c % 2); // CameraCapture
        PlaceDistortion(p, 36 + kDistortionSize * c, c);
    }
}

// The lines are grouped by field, not by camera: all four kinds, then all four capture modes, then
// the four distortion records, as the arrays lie in the block.
std::string CameraText(const std::string& k)
{
    const char* kinds[] = {"RDA410C6", "RDA410C7", "RDA430C1", "RDA430C2"};
    std::string t = k + ".CameraNumber=Three2Four\n";
    for (int c = 0; c < 4; ++c)
        t += Format("%s.CameraKind_%d=%s\n", k.c_str(), c, kinds[c]);
    for (int c = 0; c < 4; ++c)
        t += Format("%s.CameraCapture_%d=%s\n", k.c_str(), c, c % 2 ? "Half" : "Full");
    for (int c = 0; c < 4; ++c)
        t += DistortionText(Format("%s.CameraDistortion_%d", k.c_str(), c), c);
    return t;
}

TEST(SystemCamera, Golden)
{
    // This version lies in the range where kind and capture mode have one indexed key per camera,
    // which the expected text relies on.
    const ScopedTextVersion version("5000717");
    const Golden cases[] = {
        {"StCamera", &MakeConv<CStCameraConv>, 25796, "System.StCamera", &PlaceCamera,
         CameraText("System.StCamera")},
        {"CameraDistortion", &MakeConv<CCameraDistortionConv>, kDistortionSize, "D",
         [](Placer& p) { PlaceDistortion(p, 0, 3); }, DistortionText("D", 3)},
        {"CameraDistortionCapture", &MakeConv<CDistortionCaptureConv>, 8, "C",
         [](Placer& p) {
             // Shutter and gain hold the same bits, FFFF, but are expected as 65535 and -1: the
             // first field is unsigned, the second signed.
             p.I16(0, 65535);
             p.I16(2, 65535);
             p.I16(4, -32768);
         },
         "C.DistortionCaptureShutter=65535\nC.DistortionCaptureGain=-1\nC.DistortionCaptureOffset=-32768\n"},
        {"CameraDistortionBinary", &MakeConv<CDistortionBinaryConv>, 20, "B",
         [](Placer& p) {
             // Only four of the eight fields are placed, at the edges of their ranges or at
             // distinctive values; the others are expected as 0 and still get their lines.
             p.I16(0, -1);
             p.I16(6, 32767);
             p.U8(8, 255);
             p.I32(16, 245760);
         },
         "B.DistortionBinaryRect.Left=-1\nB.DistortionBinaryRect.Top=0\nB.DistortionBinaryRect.Right=0\n"
         "B.DistortionBinaryRect.Bottom=32767\nB.DistortionBinaryThreshold.UCharLower=255\n"
         "B.DistortionBinaryThreshold.UCharUpper=0\nB.DistortionBinaryFilter.ULongLower=0\n"
         "B.DistortionBinaryFilter.ULongUpper=245760\n"},
    };
    for (const Golden& g : cases) {
        ExpectGolden(g);
        ExpectMissingKeysKeep(g);
    }
}

// One block writes 9 enumeration lines and 3,216 lines per camera.
TEST(SystemCamera, LineCount)
{
    CStCameraConv conv;
    const std::string text = TextOf(conv, Record(25796, 0), 0, "S");
    // The 9 lines are the camera number, four kinds and four capture modes. A camera's 3216 are 16
    // single fields plus 2 * 1600 point halves, so the whole text has 12873 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9 + 4 * 3216);
    EXPECT_NE(text.find("S.CameraDistortion_3.CameraDistortionMark.DistortionMark_1599.Point_Y=0\n"),
              std::string::npos);
}

// Before version 3000001 (and from 9000000 on) one key without index holds the model and
// the capture mode of all four cameras.
TEST(SystemCamera, OlderTextsHoldOneModelForAllCameras)
{
    // The text holds both forms of key at once, so each version shows which form it reads and that
    // it ignores the other.
    const char text[] = "K.CameraKind=RDA410C7\n"
                        "K.CameraCapture=Half\n"
                        "K.CameraKind_2=RDA430C2\n"
                        "K.CameraCapture_3=Half\n"
                        "K.CameraNumber=Three2Four\n";
    const struct {
        const char* version;
        int32_t kinds[4];
        int32_t captures[4];
    } cases[] = {
        {"", {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"3000000", {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"3000001", {5, 5, 3, 5}, {0, 0, 0, 1}},
        {"8999999", {5, 5, 3, 5}, {0, 0, 0, 1}},
        {"9000000", {1, 1, 1, 1}, {1, 1, 1, 1}},
    };
    CStCameraConv conv;
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        Record start(25796, 0);
        Placer p(start, false);
        // Every kind starts as 5, which no key in the text gives, so a 5 afterwards means that the
        // camera's field was left alone. In version 3000001 only camera 2 has an indexed kind,
        // hence 5, 5, 3, 5.
        for (int i = 0; i < 4; ++i)
            p.I32(4 + 4 * i, 5);
        const Record r = Read(conv, text, start, 1, "K");
        // The records here have their high byte first, so the low byte of a 32-bit field is its
        // fourth: offset 3 here, and the + 3 in the checks below.
        EXPECT_EQ(r[3], 1) << "CameraNumber is read in every version";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(r[4 + 4 * i + 3], c.kinds[i]) << c.version << " CameraKind_" << i;
            EXPECT_EQ(r[20 + 4 * i + 3], c.captures[i]) << c.version << " CameraCapture_" << i;
        }
    }
}

// An older text may name the model by its older name.
TEST(SystemCamera, OlderModelNamesRead)
{
    const ScopedTextVersion version("2000000");
    CStCameraConv conv;
    // The older name gives 1, the same value as RDA410C7, and the single key fills all four
    // cameras.
    const Record r = Read(conv, "K.CameraKind=Gray_CMOS_Normal\n", Record(25796, 0), 0, "K");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r[4 + 4 * i], 1);
}

TEST(SystemCamera, NarrowFieldsKeepTheirLowBits)
{
    CDistortionCaptureConv capture;
    // 65537 is 10001 in hexadecimal and keeps 1; -65536 keeps 0. The start bytes are not zero, so
    // the test also sees that both bytes of each field are written, while the offset without a key
    // and the two padding bytes stay.
    const Record c = Read(capture, "C.DistortionCaptureShutter=65537\nC.DistortionCaptureGain=-65536\n",
                          Record{9, 9, 9, 9, 9, 9, 0xA6, 0xA7}, 0, "C");
    EXPECT_EQ(c, (Record{1, 0, 0, 0, 9, 9, 0xA6, 0xA7}));

    CDistortionMarkConv mark;
    const Record m =
        Read(mark, "M.DistortionMarkHorizontal=300\nM.DistortionMarkVertical=-1\n", Record(6406, 0), 0, "M");
    // 300 - 256 = 44, and -1 becomes 255 in an unsigned byte.
    EXPECT_EQ(m[0], 44);
    EXPECT_EQ(m[1], 255);
}

// The two bytes at the start stay; each of the 1,602 points turns its two halves separately.
TEST(SystemCamera, MarkSwapTurnsEachHalfOfEachPoint)
{
    CDistortionMarkConv conv;
    Record r(6406);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i * 13 + 1);
    const Record before = r;
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r[0], before[0]);
    EXPECT_EQ(r[1], before[1]);
    // Neighbouring bytes always differ here, so a half left unturned fails. Turning a point as one
    // 32-bit value would fail too, since byte 2 would then come from byte 5 instead of byte 3.
    for (uint32_t at = 2; at < 6406; at += 2) {
        ASSERT_EQ(r[at], before[at + 1]) << at;
        ASSERT_EQ(r[at + 1], before[at]) << at;
    }
}

TEST(SystemCamera, DistortionSwapLeavesBytesAndPadding)
{
    CCameraDistortionConv conv;
    Record r(kDistortionSize);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i);
    const Record before = r;
    conv.SwapBytes(r.data(), 1, -1);
    // The list mixes padding (10, 11, 22, 23, 6438, 6439) with single-byte fields: the thresholds
    // at 20 and 21 and the mark counts at 32 and 33. A swap of the wrong width over them would
    // exchange unequal bytes.
    for (uint32_t pad : {10u, 11u, 22u, 23u, 6438u, 6439u, 20u, 21u, 32u, 33u})
        EXPECT_EQ(r[pad], before[pad]) << pad;
    // The two filter limits are 32 bits wide and turn separately. Each byte started as its own
    // offset, so the expected numbers name the offsets the bytes came from.
    EXPECT_EQ(Record(r.begin() + 24, r.begin() + 32), (Record{27, 26, 25, 24, 31, 30, 29, 28}));
}

} // namespace
