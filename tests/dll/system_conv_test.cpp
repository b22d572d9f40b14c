// The system setting file as a whole: presets and their replacements, the data version of
// the text, where the swap flag comes from, the byte-order conversion with its checksum.
#include "dll/system/system_conv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

#include "dll/engine/text_version.h"
#include "platform/format.h"
#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;
using record_test::ScopedTextVersion;

// The checksum byte sits at 27936, directly behind the last variable, and three bytes of padding
// fill the record up to 27940.
constexpr uint32_t kSize = 27940;

// The record FromText builds from a text without keys, placed field by field: every preset
// of the record's blocks, and the replacements of the fields whose missing key stores a value
// of its own.
Record PresetImage(bool sensor)
{
    // The zero fill stands for each preset that is 0, so the lines below place just the others. A
    // preset that changes from 0 needs a new line here and a new value in PresetText.
    Record r(kSize, 0);
    Placer p(r, sensor);
    p.Chars(0, "5000717");
    p.Chars(8, "RDA410K ");
    // Endian is TRUE in both images. It is a stored setting and does not follow the order in which
    // this image is laid out.
    p.U8(17, 1);
    for (uint32_t c = 0; c < 4; ++c) {
        // The camera block starts at 20. Its first 36 bytes are CameraNumber, four CameraKind and
        // four CameraCapture codes of 4 bytes each; then come four distortion blocks of 6440
        // bytes, ending at 25816, where StIo begins.
        const uint32_t d = 20 + 36 + 6440 * c;
        p.I16(d + 4, 200);       // DistortionCaptureShutter
        p.I32(d + 12 + 16, 245760); // DistortionBinaryFilter.ULongUpper
        p.U8(d + 32, 1);         // DistortionMarkHorizontal
        p.U8(d + 33, 1);         // DistortionMarkVertical
    }
    p.U8(25816 + 4, 1);    // Pipeline
    p.U8(25816 + 8, 1);    // Input
    p.I16(25816 + 20, 2);  // StandupTime
    p.I16(25816 + 22, 2);  // OutputTime
    p.I16(25816 + 24, 5);  // CycleTime
    for (uint32_t s = 0; s < 2; ++s) {
        // The two ports differ in Terminator alone: port 0 has FALSE and port 1 has TRUE.
        // PresetText makes the same distinction.
        const uint32_t at = 25856 + 28 * s;
        p.I32(at + 8, 6);  // SerialBaudrate 115200
        p.I32(at + 16, 2); // SerialParity Even
        p.I32(at + 20, 1); // SerialStop 2
        p.U8(at + 24, s);  // Terminator
    }
    // The PLC link starts at 25912, with its Ethernet half at +24. Both halves share Station 1 and
    // WaitTime 30, but 9000 is the serial half's preset; the Ethernet addresses stay 0.
    p.U8(25912 + 13, 1);      // PLCLinkSerial.Station
    p.I16(25912 + 14, 30);    // WaitTime
    p.I32(25912 + 16, 9000);  // Address
    p.I32(25912 + 20, 9000);  // AddressTrigger2
    p.I32(25912 + 24, 1);     // PLCLinkEthernet.Manufacturer
    p.U8(25912 + 32, 1);      // Station
    p.I16(25912 + 34, 30);    // WaitTime
    // The addresses are placed as 32-bit numbers, so they follow the image's byte order: C0 A8 01
    // 14 in the sensor's order, 14 01 A8 C0 in the PC's.
    p.Int(25956 + 4, 0xC0A80114, 4);  // 192.168.1.20
    p.Int(25956 + 8, 0xFFFFFF00, 4);  // 255.255.255.0
    p.Int(25956 + 12, 0xC0A80101, 4); // 192.168.1.1
    p.Int(25956 + 16, 0xC0A80115, 4); // 192.168.1.21
    const int ports[] = {2000, 2001, 2002, 2010, 5000};
    for (uint32_t i = 0; i < 5; ++i)
        p.I16(25956 + 20 + 2 * i, ports[i]);
    p.I32(25996 + 0, 1);  // Logo
    p.I32(25996 + 8, 1);  // Mode
    p.I32(25996 + 12, 1); // KeySpeed
    p.I32(25996 + 32, 1); // WindowLineSize
    p.I32(25996 + 36, 3); // BinaryColor
    p.I32(25996 + 44, 2); // DisplayTrigger: the missing key's Trigger_Max, not the preset 0
    // SettingMenu, CustomDisplay, ObjtypeSpecify, SpecifiedObjtype 0 and 0 (not 16) and
    // AutoExecute take their missing keys' 0.
    p.Chars(26052 + 1, "0000"); // Password
    // State and the four password characters take 5 bytes from 26052. Three unused bytes bring the
    // next block to 26060.
    p.I32(26060 + 4, 1);        // MeasurementError
    p.I32(26068, 1);            // StStore.Mode
    // RefImage: the missing condition and rate give lossless and 0.0, not LossyCoding 0.1.
    p.I32(26084, 16);    // TriggerObjtypeNum_1
    p.I32(26088, 65535); // TriggerRecordNum_0
    // A variable takes 24 bytes: 16 for the name, the decimal digit at 16 and a 32-bit initial
    // value at 20. Just the digit has a preset other than 0.
    for (uint32_t v = 0; v < 32; ++v)
        p.U8(27168 + 24 * v + 16, 3); // VariableDecimalDigit
    return r;
}

// The text that belongs to PresetImage in either byte order, since the order changes the bytes and
// not the values. Line order counts here: the tests compare the whole string with what the
// converter writes.
std::string PresetText()
{
    std::string t = "System.VersionNO=5000717\nSystem.ModelName=RDA410K \nSystem.Endian=TRUE\n";
    t += "System.StCamera.CameraNumber=One2Two\n";
    for (int c = 0; c < 4; ++c)
        t += Format("System.StCamera.CameraKind_%d=RDA410C6\n", c);
    for (int c = 0; c < 4; ++c)
        t += Format("System.StCamera.CameraCapture_%d=Full\n", c);
    for (int c = 0; c < 4; ++c) {
        const std::string k = Format("System.StCamera.CameraDistortion_%d.", c);
        t += k + "CameraDistortionCorrectiom=Disable\n";
        t += k + "CameraDistortionCapture.DistortionCaptureShutter=200\n";
        t += k + "CameraDistortionCapture.DistortionCaptureGain=0\n";
        t += k + "CameraDistortionCapture.DistortionCaptureOffset=0\n";
        for (const char* side : {"Left", "Top", "Right", "Bottom"})
            t += k + "CameraDistortionBinary.DistortionBinaryRect." + side + "=0\n";
        t += k + "CameraDistortionBinary.DistortionBinaryThreshold.UCharLower=0\n";
        t += k + "CameraDistortionBinary.DistortionBinaryThreshold.UCharUpper=0\n";
        t += k + "CameraDistortionBinary.DistortionBinaryFilter.ULongLower=0\n";
        t += k + "CameraDistortionBinary.DistortionBinaryFilter.ULongUpper=245760\n";
        t += k + "CameraDistortionMark.DistortionMarkHorizontal=1\n";
        t += k + "CameraDistortionMark.DistortionMarkVertical=1\n";
        t += k + "CameraDistortionMark.DistortionMarkCenter.Point_X=0\n";
        t += k + "CameraDistortionMark.DistortionMarkCenter.Point_Y=0\n";
        // The 1600 marks give 3200 lines a camera, 12800 of the text's 13110 lines.
        for (int i = 0; i < 1600; ++i)
            t += Format("%sCameraDistortionMark.DistortionMark_%d.Point_X=0\n"
                        "%sCameraDistortionMark.DistortionMark_%d.Point_Y=0\n",
                        k.c_str(), i, k.c_str(), i);
    }
    t += "System.StIo.SystemTrigger.TriggerMode=Single\n"
         "System.StIo.SystemTrigger.Pipeline=TRUE\n"
         "System.StIo.Input=TRUE\n"
         "System.StIo.SystemOutput.OutputControl=Output_MPLC\n"
         "System.StIo.SystemOutput.OutputSynchronous=Synchronous_Non_Handshake\n"
         "System.StIo.SystemOutput.StandupTime=2\n"
         "System.StIo.SystemOutput.OutputTime=2\n"
         "System.StIo.SystemOutput.CycleTime=5\n"
         "System.StIo.SystemFlash.FlashTiming=Pre_Flash\n"
         "System.StIo.SystemFlash.Time=0\n"
         "System.StIo.SystemFlash.FlashMethod=Normal_Close\n";
    // The preset codes appear by name: baud rate 6 is 115200, parity 2 is Even and stop code 1 is
    // 2. SerialData 0 is 7.
    for (int s = 0; s < 2; ++s) {
        const std::string k = Format("System.StSerial_%d.", s);
        t += k + "SerialMode=General\n" + k + "SerialMethod=2Wire\n" + k + "SerialBaudrate=115200\n" + k +
             "SerialData=7\n" + k + "SerialParity=Even\n" + k + "SerialStop=2\n" + k + "Terminator=" +
             (s ? "TRUE" : "FALSE") + "\n" + k + "Station=0\n";
    }
    // This block is appended as it stands and does not pass through Format, so the percent sign in
    // "69%" needs no doubling. The addresses are signed: 0xC0A80114 prints as -1062731500.
    t += "System.StPlclink.PLCLinkSerial.Manufacturer=Velmo\n"
         "System.StPlclink.PLCLinkSerial.MitsubishiProcess=Type1\n"
         "System.StPlclink.PLCLinkSerial.MitsubishiCommand=WW\n"
         "System.StPlclink.PLCLinkSerial.YokogawaCPU=0\n"
         "System.StPlclink.PLCLinkSerial.Station=1\n"
         "System.StPlclink.PLCLinkSerial.WaitTime=30\n"
         "System.StPlclink.PLCLinkSerial.Address=9000\n"
         "System.StPlclink.PLCLinkSerial.AddressTrigger2=9000\n"
         "System.StPlclink.PLCLinkEthernet.Manufacturer=Mitsubishi\n"
         "System.StPlclink.PLCLinkEthernet.Protocol=UDPIP\n"
         "System.StPlclink.PLCLinkEthernet.Station=1\n"
         "System.StPlclink.PLCLinkEthernet.WaitTime=30\n"
         "System.StPlclink.PLCLinkEthernet.Address=0\n"
         "System.StPlclink.PLCLinkEthernet.AddressTrigger2=0\n"
         "System.StEthernet.SerialMode=General\n"
         "System.StEthernet.IPAddress=-1062731500\n"
         "System.StEthernet.SubnetMask=-256\n"
         "System.StEthernet.DefaultGateway=-1062731519\n"
         "System.StEthernet.PLCIPAddress=-1062731499\n"
         "System.StEthernet.Port_0=2000\n"
         "System.StEthernet.Port_1=2001\n"
         "System.StEthernet.Port_2=2002\n"
         "System.StEthernet.Port_3=2010\n"
         "System.StEthernet.Port_4=5000\n"
         "System.StEthernet.Station=0\n"
         "System.StEthernet.DHCP=0\n"
         "System.StEthernet.ExternalControl=Disable\n"
         "System.StEthernet.OperateExclusion=Disable\n"
         "System.StStartup.Logo=Velmo\n"
         "System.StStartup.Language=Japanese\n"
         "System.StStartup.Mode=Run\n"
         "System.StStartup.KeySpeed=Middle\n"
         "System.StStartup.NTSCLiminance=69%\n"
         "System.StStartup.WindowTheme=Normal\n"
         "System.StStartup.SettingMenu=SettingMenuStandard\n"
         "System.StStartup.CustomDisplay=CustomDisplaySemiCustom\n"
         "System.StStartup.WindowLineSize=Wide\n"
         "System.StStartup.BinaryColor=Blue\n"
         "System.StStartup.ObjtypeSpecify=FALSE\n"
         "System.StStartup.DisplayTrigger=Trigger_Max\n"
         "System.StStartup.SpecifiedObjtype_0=0\n"
         "System.StStartup.SpecifiedObjtype_1=0\n"
         "System.StStartup.AutoExecute=FALSE\n"
         "System.StPassword.State=FALSE\n"
         "System.StPassword.Password=0000\n"
         "System.StError.ErrorAction=ManualOperation\n"
         "System.StError.MeasurementError=Enable\n"
         "System.StStore.Mode=ModeTrigger\n"
         "System.RefImage.SystemRefimageJpeg2000.Jpeg2000ConditionMode=LosslessCoding\n"
         "System.RefImage.SystemRefimageJpeg2000.Jpeg2000Rate=0.000000\n"
         "System.TriggerObjtypeNum_0=0\n"
         "System.TriggerObjtypeNum_1=16\n"
         "System.TriggerRecordNum_0=65535\n"
         "System.TriggerRecordNum_1=0\n"
         "System.CurrentObjtypeNum=0\n";
    for (int i = 0; i < 4; ++i)
        t += Format("System.ConnectedCamera_%d=FALSE\n", i);
    // An empty slot still gets its line, with nothing behind the equals sign.
    for (int i = 0; i < 32; ++i)
        t += Format("System.TextCopy.TextCopy_%d=\n", i);
    for (int i = 0; i < 20; ++i)
        t += Format("System.TextCopy.TextKanji_%d=\n", i);
    for (int i = 0; i < 32; ++i)
        t += Format("System.Variable_%d.VariableName=\nSystem.Variable_%d.VariableDecimalDigit=3\n"
                    "System.Variable_%d.VariableInitialValue=0\n",
                    i, i, i);
    return t;
}

// Replaces the first occurrence alone, so a caller must pass enough of the line to be unique. The
// text comes by value and the caller's copy stays as it was.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // Without this check a misspelt key would leave the text unchanged, and a test could go on
    // comparing the wrong thing. The test fails with the missing string, and the text comes back
    // as it was.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The first line where two texts part, so that a failure over 13,000 lines stays readable.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The texts are equal only if both end at the same place. One that is merely the beginning of
    // the other still counts as different.
    if (at == a.size() && at == b.size())
        return "";
    const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    auto line = [&](const std::string& t) { return t.substr(start, t.find('\n', start) - start); };
    return line(a) + " | " + line(b);
}

// Adds up all bytes ahead of the checksum and keeps the low 8 bits. The sum cannot overflow: 27936
// bytes of 255 make about 7.1 million. It works on the bytes as they lie, so it serves both byte
// orders.
uint8_t SumBeforeChecksum(const Record& r)
{
    unsigned sum = 0;
    for (uint32_t i = 0; i < 27936; ++i)
        sum += r[i];
    return static_cast<uint8_t>(sum % 256);
}

// Gives each test a fresh converter and short calls for both directions. With index 0 the Endian
// value in the record or text decides the byte order; with another index the swap argument does.
// Reading also sets the text version, which is shared beyond the converter, so the fixture has to
// restore it.
class SystemConv : public testing::Test {
protected:
    std::string Text(const Record& r, uint8_t swap, int index) { return TextOf(conv_, r, swap, "", index); }
    // The start record is zeros unless a test hands in another, to show that old contents do not
    // come through.
    Record ReadText(const std::string& text, uint8_t swap, int index, Record start = Record(kSize, 0))
    {
        return Read(conv_, text, std::move(start), swap, "", index);
    }

    CSystemConv conv_;
    ScopedTextVersion version_{GetTextVersion()}; // puts back what the readers set
};

// ---- Presets and their text -------------------------------------------------------------

TEST_F(SystemConv, EmptyMapGivesThePresetRecord)
{
    // A missing key is not always the preset: some fields store a value of their own then, and
    // PresetImage holds those values.
    EXPECT_EQ(ReadText("", 0, -1), PresetImage(false));
    EXPECT_EQ(GetTextVersion(), "") << "a text without VersionNO counts as the oldest data";
    // Index 0: the byte order follows the Endian preset, TRUE.
    EXPECT_EQ(ReadText("", 0, 0), PresetImage(true));
    // Whatever the record held before: every byte is built anew.
    EXPECT_EQ(ReadText("", 0, -1, Record(kSize, 0xFF)), PresetImage(false));
}

TEST_F(SystemConv, PresetRecordText)
{
    const std::string expected = PresetText();
    // Checks the expected text itself, so that a loop with a wrong bound in PresetText is noticed
    // apart from the converter.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 13110);
    // Three ways to the same text: PC order with swap 0, sensor order with swap 1, and sensor
    // order with index 0, where Endian TRUE overrides swap 0. The three reads below run the same
    // ways back.
    EXPECT_EQ(Text(PresetImage(false), 0, -1), expected);
    EXPECT_EQ(Text(PresetImage(true), 1, -1), expected);
    EXPECT_EQ(Text(PresetImage(true), 0, 0), expected);
    EXPECT_EQ(ReadText(expected, 0, -1), PresetImage(false));
    EXPECT_EQ(ReadText(expected, 1, -1), PresetImage(true));
    EXPECT_EQ(ReadText(expected, 0, 0), PresetImage(true));
}

// The presets themselves, before FromText replaces those whose missing key stores a value of
// its own: DisplayTrigger Trigger_1, SpecifiedObjtype 0 and 16, LossyCoding at 0.1.
TEST_F(SystemConv, PresetsBeforeTheirReplacements)
{
    // Starts from the image after reading and puts back the four values that reading an empty text
    // replaces. ApplyPresets is called directly, so no missing-key rule has run yet.
    Record expected = PresetImage(false);
    Placer p(expected, false);
    p.I32(25996 + 44, 0);  // DisplayTrigger
    p.I16(25996 + 50, 16); // SpecifiedObjtype_1
    p.I32(26072, 1);       // Jpeg2000ConditionMode
    // The float goes in as its 32-bit pattern, so the Placer orders its bytes like those of an
    // integer.
    p.Int(26076, std::bit_cast<uint32_t>(0.1f), 4);
    Record r(kSize, 0);
    ApplyPresets(kSystemTable, r.data(), 0);
    EXPECT_EQ(r, expected);

    // A rate that is no number keeps the preset; a missing one stores 0.0.
    const std::string rate = "System.RefImage.SystemRefimageJpeg2000.Jpeg2000Rate=abc\n";
    // Only the rate line is present here, so the rate keeps 0.1 while the missing condition still
    // becomes lossless, as in PresetImage.
    Record kept = PresetImage(false);
    Placer(kept, false).Int(26076, std::bit_cast<uint32_t>(0.1f), 4);
    EXPECT_EQ(ReadText(rate, 0, -1), kept);
    Record keptSensor = PresetImage(true);
    Placer(keptSensor, true).Int(26076, std::bit_cast<uint32_t>(0.1f), 4);
    EXPECT_EQ(ReadText(rate, 1, -1), keptSensor);
}

// One chosen value in each block, placed at its offset in the whole record: every block lies
// where the record's layout puts it, in both byte orders.
TEST_F(SystemConv, BlocksLieAtTheirOffsets)
{
    // Exactly 32 characters, so the slot has no room for a closing zero. The writer has to stop at
    // the slot's end, not at a zero byte.
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; // fills a TextCopy slot
    for (const bool sensor : {false, true}) {
        // Starting from the presets means that a block read at the wrong offset also disagrees
        // with its neighbours' known values.
        Record r = PresetImage(sensor);
        Placer p(r, sensor);
        // Endian is made to agree with the layout, so that index 0 and the matching swap argument
        // must give the same result.
        p.U8(17, sensor ? 1 : 0);
        p.I32(20, 1);                               // CameraNumber
        p.I32(20 + 4 + 12, 3);                      // CameraKind_3
        p.I32(20 + 20 + 4, 1);                      // CameraCapture_1
        // The fourth distortion block starts at 20 + 36 + 19320 = 19376.
        const uint32_t d3 = 20 + 36 + 6440 * 3;     // CameraDistortion_3
        p.I16(d3 + 6, -3);                          // DistortionCaptureGain
        // The marks start at 38 in the block, behind the two flag bytes at 32 and the 4-byte
        // centre. Each is two 16-bit numbers, so the last Point_Y lies at 19376 + 38 + 6396 + 2 =
        // 25812, just short of the StIo block.
        p.I16(d3 + 32 + 6 + 1599 * 4 + 2, -7);      // DistortionMark_1599.Point_Y
        p.I32(25816 + 28 + 8, 1);                   // FlashMethod
        p.U8(25884 + 25, 9);                        // StSerial_1.Station
        p.I32(25912 + 24 + 16, -123456);            // PLCLinkEthernet.AddressTrigger2
        p.I16(25956 + 28, 65535);                   // Port_4
        p.U8(25956 + 31, 1);                        // DHCP
        p.I32(25996 + 28, 1);                       // CustomDisplay
        p.I16(25996 + 50, 2047);                    // SpecifiedObjtype_1
        p.U8(26052, 1);                             // StPassword.State
        // The explicit length of 4 carries the two zeros along. Without it the view would end
        // after "ab", and the preset's last two "0" characters would remain.
        p.Chars(26053, std::string_view("ab\0\0", 4)); // Password
        p.I32(26060, 1);                            // ErrorAction
        p.I32(26068, 3);                            // StStore.Mode
        p.I32(26072, 1);                            // Jpeg2000ConditionMode
        p.Int(26076, std::bit_cast<uint32_t>(0.25f), 4);
        // The last text slot covers 27096 to 27127; TextKanji_0 begins at 27128.
        p.Chars(26104 + 31 * 32, full);             // TextCopy_31
        // The Kanji slots are 2 bytes wide, so slot 19 lies at 38. These two bytes fill it and
        // reach the text unchanged.
        p.Chars(26104 + 1024 + 38, "\x82\xA0");     // TextKanji_19
        p.Chars(27168 + 24 * 31, "VAR31");          // Variable_31.VariableName
        p.U8(27168 + 24 * 31 + 16, 5);              // VariableDecimalDigit
        // Bytes 27932 to 27935, the last ones that the checksum covers.
        p.I32(27168 + 24 * 31 + 20, -99);           // VariableInitialValue

        std::string t = PresetText();
        if (!sensor)
            t = Replaced(t, "System.Endian=TRUE\n", "System.Endian=FALSE\n");
        const std::pair<const char*, const char*> lines[] = {
            {"StCamera.CameraNumber=One2Two", "StCamera.CameraNumber=Three2Four"},
            {"StCamera.CameraKind_3=RDA410C6", "StCamera.CameraKind_3=RDA430C2"},
            {"StCamera.CameraCapture_1=Full", "StCamera.CameraCapture_1=Half"},
            {"StCamera.CameraDistortion_3.CameraDistortionCapture.DistortionCaptureGain=0",
             "StCamera.CameraDistortion_3.CameraDistortionCapture.DistortionCaptureGain=-3"},
            {"StCamera.CameraDistortion_3.CameraDistortionMark.DistortionMark_1599.Point_Y=0",
             "StCamera.CameraDistortion_3.CameraDistortionMark.DistortionMark_1599.Point_Y=-7"},
            {"StIo.SystemFlash.FlashMethod=Normal_Close", "StIo.SystemFlash.FlashMethod=Normal_Open"},
            {"StSerial_1.Station=0", "StSerial_1.Station=9"},
            {"PLCLinkEthernet.AddressTrigger2=0", "PLCLinkEthernet.AddressTrigger2=-123456"},
            {"StEthernet.Port_4=5000", "StEthernet.Port_4=65535"},
            {"StEthernet.DHCP=0", "StEthernet.DHCP=1"},
            {"StStartup.CustomDisplay=CustomDisplaySemiCustom", "StStartup.CustomDisplay=CustomDisplayFullCustom"},
            {"StStartup.SpecifiedObjtype_1=0", "StStartup.SpecifiedObjtype_1=2047"},
            {"StPassword.State=FALSE", "StPassword.State=TRUE"},
            {"StPassword.Password=0000", "StPassword.Password=ab"},
            {"StError.ErrorAction=ManualOperation", "StError.ErrorAction=AutomaticOperation"},
            {"StStore.Mode=ModeTrigger", "StStore.Mode=ModeNG"},
            {"Jpeg2000ConditionMode=LosslessCoding", "Jpeg2000ConditionMode=LossyCoding"},
            {"Jpeg2000Rate=0.000000", "Jpeg2000Rate=0.250000"},
            {"TextCopy.TextCopy_31=", "TextCopy.TextCopy_31=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
            {"TextCopy.TextKanji_19=", "TextCopy.TextKanji_19=\x82\xA0"},
            {"Variable_31.VariableName=", "Variable_31.VariableName=VAR31"},
            {"Variable_31.VariableDecimalDigit=3", "Variable_31.VariableDecimalDigit=5"},
            {"Variable_31.VariableInitialValue=0", "Variable_31.VariableInitialValue=-99"},
        };
        // The dot in front and the newline behind tie the match to a whole name and a whole value,
        // so no longer key or number can match in part.
        for (const auto& [from, to] : lines)
            t = Replaced(t, std::string(".") + from + "\n", std::string(".") + to + "\n");

        SCOPED_TRACE(sensor ? "sensor order" : "PC order");
        // Swap 7 is neither 0 nor 1. It shows that with index 0 the argument does not matter; the
        // calls with index -1 then name the order themselves.
        EXPECT_EQ(Text(r, 7, 0), t);
        EXPECT_EQ(Text(r, sensor ? 1 : 0, -1), t);
        EXPECT_EQ(ReadText(t, 7, 0), r);
        EXPECT_EQ(ReadText(t, sensor ? 1 : 0, -1), r);
    }
}

// The fields of the record itself, with chosen values: bytes to lines and back.
TEST_F(SystemConv, OwnFieldsGolden)
{
    for (const bool sensor : {false, true}) {
        Record r = PresetImage(sensor);
        Placer p(r, sensor);
        // The four zeros are part of the value. Placing "XY-1" alone would leave "10K " of the
        // preset name behind it.
        p.Chars(8, std::string_view("XY-1\0\0\0\0", 8));
        p.U8(17, sensor ? 1 : 0);
        p.I32(26080, 2047);
        p.I32(26084, -1);
        // Four different bytes, so any wrong order gives another number than 305419896.
        p.I32(26088, 0x12345678);
        p.I32(26092, -2);
        p.I32(26096, 100);
        p.U8(26101, 1);
        p.U8(26103, 1);
        std::string expected = PresetText();
        expected = Replaced(expected, "System.ModelName=RDA410K \n", "System.ModelName=XY-1\n");
        if (!sensor)
            expected = Replaced(expected, "System.Endian=TRUE\n", "System.Endian=FALSE\n");
        // Both lines are replaced as one string, which also ties down their order. -1 shows that
        // the field is signed.
        expected = Replaced(expected, "System.TriggerObjtypeNum_0=0\nSystem.TriggerObjtypeNum_1=16\n",
                            "System.TriggerObjtypeNum_0=2047\nSystem.TriggerObjtypeNum_1=-1\n");
        expected = Replaced(expected, "System.TriggerRecordNum_0=65535\nSystem.TriggerRecordNum_1=0\n",
                            "System.TriggerRecordNum_0=305419896\nSystem.TriggerRecordNum_1=-2\n");
        expected = Replaced(expected, "System.CurrentObjtypeNum=0\n", "System.CurrentObjtypeNum=100\n");
        expected = Replaced(expected, "System.ConnectedCamera_1=FALSE\n", "System.ConnectedCamera_1=TRUE\n");
        expected = Replaced(expected, "System.ConnectedCamera_3=FALSE\n", "System.ConnectedCamera_3=TRUE\n");

        SCOPED_TRACE(sensor ? "sensor order" : "PC order");
        EXPECT_EQ(Text(r, 7, 0), expected);
        EXPECT_EQ(ReadText(expected, 7, 0), r);
    }
}

// The record always carries the library's version; the text's version steers the reading
// of what follows and stays in force for the files read after it. Version 4000000 still
// wrote the PLC link's serial fields under StPlclink, but already one model per camera.
TEST_F(SystemConv, VersionOfTheTextSteersTheReading)
{
    const std::string older = "System.VersionNO=4000000\n"
                              "System.StCamera.CameraKind=RDA410C7\n"
                              "System.StCamera.CameraKind_1=RDA430C1\n"
                              "System.StPlclink.Station=7\n";
    // CameraKind without a number is the older form of the key and has to be passed over at
    // version 4000000; StPlclink.Station still counts there.
    const Record r = ReadText(older, 0, -1);
    // Eight bytes are compared so that the closing zero of the version field is checked too.
    EXPECT_EQ(std::string(r.begin(), r.begin() + 8), std::string("5000717\0", 8));
    EXPECT_EQ(GetTextVersion(), "4000000");
    // CameraKind_0 has no line of its own. Had the older key been used, this would be 1, the code
    // of RDA410C7.
    EXPECT_EQ(r[24], 0) << "CameraKind_0";
    EXPECT_EQ(r[28], 2) << "CameraKind_1";
    EXPECT_EQ(r[25912 + 13], 7) << "PLCLinkSerial.Station";

    // In a text of this library's version the older PLC key names nothing: the preset stays.
    Record current = ReadText(Replaced(older, "4000000", "5000717"), 0, -1);
    EXPECT_EQ(GetTextVersion(), "5000717");
    EXPECT_EQ(current[28], 2);
    // CameraKind_1 is the one value that the text may change. Once it is back at its preset,
    // comparing the whole record shows that neither older key left a trace.
    current[28] = 0;
    EXPECT_EQ(current, PresetImage(false));
}

TEST_F(SystemConv, VersionBoundariesOfTheOlderKeys)
{
    const std::string keys = "System.StCamera.CameraKind=RDA410C7\n"
                             "System.StPlclink.Station=7\n"
                             "System.StPlclink.PLCLinkSerial.Station=8\n";
    // The two older keys end at different versions. CameraKind counts at 3000000 and not at
    // 3000001, while StPlclink.Station counts up to 5000000. At 9000000 CameraKind is taken again,
    // but the PLC link keeps to its newer key.
    const struct {
        const char* version;
        uint8_t kind;    // CameraKind_2
        uint8_t station; // PLCLinkSerial.Station
    } cases[] = {
        {"3000000", 1, 7}, {"3000001", 0, 7}, {"5000000", 0, 7}, {"5000001", 0, 8}, {"9000000", 1, 8},
    };
    for (const auto& c : cases) {
        const Record r = ReadText(std::string("System.VersionNO=") + c.version + "\n" + keys, 0, -1);
        // CameraKind_2 has no key of its own in this text, so a 1 here must come from the single
        // CameraKind line. In PC order the low byte of the code comes first.
        EXPECT_EQ(r[24 + 8], c.kind) << c.version;
        EXPECT_EQ(r[25912 + 13], c.station) << c.version;
    }
}

// ---- Where the swap flag comes from -------------------------------------------------------

TEST_F(SystemConv, IndexZeroReadsInTheOrderTheTextStates)
{
    const std::string pcText = Replaced(PresetText(), "System.Endian=TRUE\n", "System.Endian=FALSE\n");
    Record pc = PresetImage(false);
    pc[17] = 0;
    EXPECT_EQ(ReadText(pcText, 1, 0), pc) << "Endian FALSE with index 0 ignores swap 1";
    // With index -1 the swap argument decides, whatever the text's Endian says.
    Record sensor = PresetImage(true);
    // The numbers are in the sensor's order although the stored Endian is 0: the two are
    // independent unless index 0 ties them together.
    sensor[17] = 0;
    EXPECT_EQ(ReadText(pcText, 1, -1), sensor);
    // The Endian byte is a stored setting: swap 0 keeps TRUE as the text says it.
    EXPECT_EQ(ReadText(PresetText(), 0, -1)[17], 1);
}

// With index 0 the Endian line decides: only the exact text FALSE reads as 0, any other
// text (and a missing line, through the preset) as 1, which then swaps every field.
TEST_F(SystemConv, IndexZeroTakesTheEndianLineAsTheFlagRuleReadsIt)
{
    // The line is taken out so that each case can put its own in front, ahead of VersionNO. The
    // reader has to find Endian by its key and not by its place.
    const std::string withoutEndian = Replaced(PresetText(), "System.Endian=TRUE\n", "");
    const struct {
        const char* line;
        bool sensor;
    } cases[] = {
        {"System.Endian=FALSE\n", false}, {"System.Endian=TRUE\n", true}, {"System.Endian=2\n", true},
        {"System.Endian=false\n", true},  {"System.Endian=\n", true},     {"", true},
    };
    for (const auto& c : cases)
        for (const uint8_t swap : {0, 1}) {
            // PresetImage stores Endian 1, so the FALSE case has to set it to 0. For "2" the
            // expected byte is 1 as well: the number itself is not stored.
            Record expected = PresetImage(c.sensor);
            expected[17] = c.sensor ? 1 : 0;
            EXPECT_EQ(ReadText(c.line + withoutEndian, swap, 0), expected) << c.line << " swap " << int(swap);
        }
}

TEST_F(SystemConv, IndexZeroWritesInTheOrderTheRecordStates)
{
    const std::string text = PresetText();
    EXPECT_EQ(Text(PresetImage(true), 0, 0), text) << "Endian TRUE swaps, whatever swap says";
    Record pc = PresetImage(false);
    pc[17] = 0;
    EXPECT_EQ(Text(pc, 1, 0), Replaced(text, "System.Endian=TRUE\n", "System.Endian=FALSE\n"));
    // Only exactly 1 swaps: Endian 2 prints TRUE and every number as it stands.
    Record two = PresetImage(false);
    // Writing and reading treat 2 differently. It is written as TRUE, being other than 0, but
    // without a swap; that TRUE then reads back as 1 and does swap.
    two[17] = 2;
    EXPECT_EQ(Text(two, 1, 0), text);
    // Any index but 0 takes the swap argument.
    EXPECT_EQ(Text(PresetImage(false), 0, 1), text);
    // PC numbers taken in the sensor's order come out wrong: port 2000 is 0x07D0 and would print
    // as 0xD007, 53255.
    EXPECT_NE(Text(PresetImage(false), 1, 1), text);
}

TEST_F(SystemConv, OnlySwapOneSwaps)
{
    const std::string text = PresetText();
    // Every value here other than 1 has to act like 0, for writing and for reading.
    for (const uint8_t swap : {0, 2, 255}) {
        EXPECT_EQ(Text(PresetImage(false), swap, -1), text) << int(swap);
        EXPECT_EQ(ReadText(text, swap, -1), PresetImage(false)) << int(swap);
    }
}

// ---- Byte order and checksum ------------------------------------------------------------

TEST_F(SystemConv, SwapConvertsEveryBlockAndStoresTheChecksum)
{
    // The image holds 0 where the checksum goes, so the expected record gets it added by hand,
    // from the bytes after the swap.
    Record r = PresetImage(false);
    conv_.SwapBytes(r.data(), 1, -1);
    Record expected = PresetImage(true);
    expected[27936] = SumBeforeChecksum(expected);
    EXPECT_EQ(r, expected);
    EXPECT_EQ(r[17], 1) << "the Endian byte is left as it is";

    // Swap 0 does not mean "do nothing" here: the call turns the sensor's order back into the PC's
    // and stores the checksum again.
    conv_.SwapBytes(r.data(), 0, -1);
    Record back = PresetImage(false);
    back[27936] = SumBeforeChecksum(back);
    EXPECT_EQ(r, back);
    EXPECT_EQ(back[27936], expected[27936]) << "moving bytes keeps their sum";
}

TEST_F(SystemConv, ChecksumIsTheSumOfTheBytesBeforeIt)
{
    // 0xFF and 0x02 add up to 0x101, which leaves 0x01. The old 0x77 must be overwritten and not
    // counted, or the result would be 0x78.
    Record r(kSize, 0);
    r[0] = 0xFF;
    r[27935] = 0x02; // the last byte of Variable_31's initial value, moved by the swap
    r[27936] = 0x77;
    r[27939] = 0x55; // padding behind the checksum: not summed, not changed
    conv_.SwapBytes(r.data(), 1, -1);
    // The initial value occupies 27932 to 27935, so reversing its four bytes brings the last one
    // to the front.
    EXPECT_EQ(r[27932], 0x02);
    EXPECT_EQ(r[27936], 0x01);
    EXPECT_EQ(r[27939], 0x55);
}

TEST_F(SystemConv, RandomImagesSurviveBothOrders)
{
    // The registry entry supplies normalise, which the converter itself does not offer here.
    // ASSERT ends the test before a null entry is used.
    const ConvRegistration* entry = record_test::RegisteredConverter("CSystemConv");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->normalise, nullptr);
    // A fixed seed, so a failing image can be drawn again.
    record_test::Rng rng(7);
    for (int n = 0; n < 3; ++n) {
        Record pc(kSize, 0);
        record_test::DrawRepresentable(kSystemTable, pc.data(), rng);
        entry->normalise(pc.data());
        // With Endian 0, index 0 handles the record in PC order, although swap 1 is passed below.
        pc[17] = 0;
        const std::string pcText = Text(pc, 1, 0);
        EXPECT_EQ(ReadText(pcText, 1, 0), pc);

        Record sensor = pc;
        // Endian must be set before SwapBytes. The byte is part of the sum, and a later change
        // would leave the checksum off by one.
        sensor[17] = 1;
        conv_.SwapBytes(sensor.data(), 1, -1);
        EXPECT_EQ(sensor[27936], SumBeforeChecksum(sensor));
        const std::string sensorText = Text(sensor, 0, 0);
        // The same values in the other byte order may differ in the text by the Endian line and
        // nothing else.
        EXPECT_EQ(sensorText, Replaced(pcText, "System.Endian=FALSE\n", "System.Endian=TRUE\n"));
        Record read = ReadText(sensorText, 0, 0);
        EXPECT_EQ(read[27936], 0) << "FromText computes no checksum";
        // Reading leaves the checksum at 0, so it is copied over before the whole records are
        // compared.
        read[27936] = sensor[27936];
        EXPECT_EQ(read, sensor);

        conv_.SwapBytes(sensor.data(), 0, -1);
        // The swap leaves the Endian byte alone, so the record that comes back still says 1. The
        // expected one has to say so too before its sum is taken.
        pc[17] = 1;
        pc[27936] = SumBeforeChecksum(pc);
        EXPECT_EQ(sensor, pc);
        // Stops after the first bad image, because one failure already prints whole records of
        // 27940 bytes.
        if (HasFailure())
            return;
    }
}

// Any record, whatever its Endian byte: with index 0 one pass through the text gives a record
// (its own VersionNO, codes without a name turned into presets) that the text then carries
// through byte for byte, and every byte of it is built from the text and the presets alone.
TEST_F(SystemConv, AnyImageSettlesInOnePassWithIndexZero)
{
    const ConvRegistration* entry = record_test::RegisteredConverter("CSystemConv");
    ASSERT_NE(entry, nullptr);
    record_test::Rng rng(11);
    // 2 and 0x80 are neither 0 nor 1: they are written without a swap but read back as TRUE, so
    // the first pass may change the layout.
    for (const uint8_t endian : {0, 1, 2, 0x80}) {
        Record x(kSize);
        record_test::DrawRandom(kSystemTable, x.data(), rng, record_test::RandomLimits::FirstPass);
        entry->normalise(x.data()); // this library's VersionNO: the text's version steers the reading
        x[17] = endian;
        // Swap is set against Endian in each case, so a writer that used it would take the wrong
        // byte order.
        const std::string first = Text(x, endian == 1 ? 0 : 1, 0); // index 0: swap is not asked
        const Record y = ReadText(first, 1, 0);
        EXPECT_EQ(y[17], endian == 0 ? 0 : 1);
        // Reads the same text over a record full of 0xA5 and with the other swap value. Any byte
        // that the reader left unset would show as 0xA5.
        EXPECT_EQ(ReadText(first, 0, 0, Record(kSize, 0xA5)), y) << int(endian);
        // The two bytes between Endian at 17 and the camera block at 20 belong to no field.
        EXPECT_EQ(Record(y.begin() + 18, y.begin() + 20), Record(2, 0));
        EXPECT_EQ(Record(y.begin() + 27936, y.end()), Record(4, 0)) << "no checksum, no padding";

        const std::string text = Text(y, 0, 0);
        const Record z = ReadText(text, 0, 0);
        // The first pass may change x, so x is never compared with y. From y on, the record and
        // its text must stay as they are.
        EXPECT_EQ(z, y) << int(endian);
        EXPECT_EQ(FirstDifference(Text(z, 1, 0), text), "") << int(endian);
        if (HasFailure())
            return;
    }
}

TEST_F(SystemConv, TextLeavesTheCallersRecordAlone)
{
    Record r(kSize);
    // Neighbouring bytes always differ, 31 apart modulo 256, so a swap done in the caller's own
    // record could not go unnoticed.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i * 31 + 5);
    r[17] = 1;
    const Record before = r;
    // Index 0 with Endian 1 takes the swapping path and the next call the plain one. The texts are
    // not needed; what counts is the record afterwards.
    Text(r, 1, 0);
    Text(r, 0, -1);
    EXPECT_EQ(r, before);
}

// ---- Bad input --------------------------------------------------------------------------

TEST_F(SystemConv, LongTextsStayInsideTheirFields)
{
    // Every value is too long or too large for its field. The record is compared as a whole, so
    // anything written past a field's end shows up in its neighbour. VersionNO still reads
    // "5000717", as the record carries the library's own version.
    const Record r = ReadText("System.VersionNO=50007171234567890123\n"
                              "System.ModelName=ABCDEFGHIJKLMNOP\n"
                              "System.StPassword.Password=123456789\n"
                              "System.TriggerObjtypeNum_0=99999999999\n"
                              "System.TextCopy.TextCopy_31=" + std::string(100, 'T') + "\n"
                              "System.TextCopy.TextKanji_19=XYZ\n"
                              "System.Variable_31.VariableName=" + std::string(40, 'V') + "\n"
                              "System.Variable_31.VariableDecimalDigit=-1\n"
                              "System.Variable_31.VariableInitialValue=-99999999999\n",
                              0, -1);
    Record expected = PresetImage(false);
    Placer p(expected, false);
    p.Chars(8, "ABCDEFGH");
    p.Chars(26052 + 1, "1234");
    // 99999999999 does not fit in 32 bits and stops at the largest value; its low bits are not
    // what is kept.
    p.I32(26080, 2147483647);
    p.Chars(26104 + 31 * 32, std::string(32, 'T')); // the last slot ends where Variable_0 begins
    // The last Kanji slot ends at 27168, so a third byte would fall into the name of Variable_0.
    p.Chars(26104 + 1024 + 38, "XY");
    // The name is cut at 16 characters and has no closing zero. A seventeenth would overwrite
    // VariableDecimalDigit.
    p.Chars(27168 + 24 * 31, std::string(16, 'V'));
    // A byte field keeps the low 8 bits of -1 and is not held at a limit.
    p.U8(27168 + 24 * 31 + 16, 255);
    // Held at the lowest 32-bit value, the counterpart of TriggerObjtypeNum_0 above.
    p.I32(27168 + 24 * 31 + 20, INT32_MIN); // the last field before the checksum
    EXPECT_EQ(r, expected);
    EXPECT_EQ(GetTextVersion(), "500071712345678") << "the version keeps at most 15 characters";
}

} // namespace
