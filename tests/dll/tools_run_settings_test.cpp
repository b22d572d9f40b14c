// The run-setting words of every module type, the union that picks one by the module's
// type, and the frame tool's word read from texts of older data versions.
#include "dll/tools/run_settings.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

// The union's members: module type, member key, and the word's own converter.
const struct {
    int type;
    const char* member;
    ConvFactory word;
} kMembers[] = {
    {1, "Capture", &MakeConv<CCaptureRunSettingConv>},   {2, "Trigger", &MakeConv<CTriggerRunSettingConv>},
    {3, "GSearch", &MakeConv<CGSearchRunSettingConv>},   {4, "Edge", &MakeConv<CEdgeRunSettingConv>},
    {5, "Area", &MakeConv<CAreaRunSettingConv>},         {6, "Blob", &MakeConv<CBlobRunSettingConv>},
    {7, "Position", &MakeConv<CPositionRunSettingConv>}, {8, "PIn", &MakeConv<CPInRunSettingConv>},
    {9, "POut", &MakeConv<CPOutRunSettingConv>},         {10, "Numeric", &MakeConv<CNumericRunSettingConv>},
    {11, "Geometry", &MakeConv<CGeometryRunSettingConv>}, {12, "Jump", &MakeConv<CJumpRunSettingConv>},
    {13, "Wait", &MakeConv<CWaitRunSettingConv>},        {14, "Lux", &MakeConv<CLuxRunSettingConv>},
    {15, "ASearch", &MakeConv<CASearchRunSettingConv>},  {16, "CSearch", &MakeConv<CCSearchRunSettingConv>},
    {17, "Defect", &MakeConv<CDefectRunSettingConv>},    {18, "JPOut", &MakeConv<CJPOutRunSettingConv>},
    {19, "LSearch", &MakeConv<CLSearchRunSettingConv>},  {20, "Shape", &MakeConv<CShapeRunSettingConv>},
    {21, "Pitch", &MakeConv<CPitchRunSettingConv>},      {22, "Point", &MakeConv<CPointRunSettingConv>},
    {23, "Shift", &MakeConv<CShiftRunSettingConv>},      {24, "Frame", &MakeConv<CFrameRunSettingConv>},
    {25, "Object", &MakeConv<CObjectRunSettingConv>},
};

// Bits 1, 8, 9 and 31: a word whose top bit prints it negative.
void PlaceWord(Placer& p)
{
    p.Word(0, 0x80000302u);
}
constexpr int32_t kWordValue = static_cast<int32_t>(0x80000302u);

TEST(RunSettingWords, EveryWordWritesUnderItsMemberKey)
{
    const ScopedTextVersion version("5000717");
    for (const auto& m : kMembers) {
        const std::string key = Format("Set_Run.Run_Setting_%d.%s", m.type, m.member);
        const Golden g{m.member, m.word, 4, key.c_str(), &PlaceWord,
                       Format("%s.%sRunSetting=%d\n", key.c_str(), m.member, kWordValue)};
        ExpectGolden(g);
    }
}

// Each module type picks its member; in the sensor's order the selector comes reversed.
TEST(RunSettingUnion, EachModuleTypePicksItsWord)
{
    const ScopedTextVersion version("5000717");
    for (const auto& m : kMembers) {
        const std::string key = Format("Set_Run.Run_Setting_%d", 127 - m.type);
        const Golden g{m.member, &MakeConv<CRunSettingConv>, 4, key.c_str(), &PlaceWord,
                       Format("%s.%s.%sRunSetting=%d\n", key.c_str(), m.member, m.member, kWordValue), m.type};
        ExpectGolden(g);
    }
}

TEST(RunSettingUnion, BlobWordWithBitEight)
{
    const ScopedTextVersion version("5000717");
    const Golden g{"blob", &MakeConv<CRunSettingConv>, 4, "K.Run_Setting_5", [](Placer& p) { p.Word(0, 256); },
                   "K.Run_Setting_5.Blob.BlobRunSetting=256\n", 6};
    ExpectGolden(g);
}

// An empty slot and every code outside 1 to 25 write, read and convert nothing; so does a
// selector in the wrong byte order for the flag.
TEST(RunSettingUnion, OtherModuleTypesLeaveTheWord)
{
    const ScopedTextVersion version("5000717");
    CRunSettingConv conv;
    const Record word = {0x01, 0x02, 0x03, 0x04};
    std::string all;
    for (const auto& m : kMembers)
        all += Format("K.%s.%sRunSetting=7\n", m.member, m.member);
    const ParamKeyMap map = record_test::MapOf(all);
    const struct {
        int index;
        int swapOrFlag;
    } cases[] = {{0, 0}, {0, 1}, {26, 0}, {SensorIndex(26), 1}, {-1, 0}, {-1, 1},
                 {SensorIndex(5), 0}, {5 << 8, 1}, {0x7FFFFFFF, 0}};
    for (const auto& c : cases) {
        const auto swap = static_cast<uint8_t>(c.swapOrFlag);
        EXPECT_EQ(TextOf(conv, word, swap, "K", c.index), "") << c.index;
        Record r = word;
        conv.FromText(&map, r.data(), swap, "K", c.index);
        EXPECT_EQ(r, word) << c.index;
        conv.SwapBytes(r.data(), c.swapOrFlag, c.index);
        EXPECT_EQ(r, word) << c.index;
    }
}

// A word is bit-mirrored inside each byte between the orders, never byte-swapped.
TEST(RunSettingWords, SensorOrderMirrorsTheBits)
{
    CGSearchRunSettingConv conv;
    EXPECT_EQ(TextOf(conv, {0x01, 0, 0, 0}, 1, "K"), "K.GSearchRunSetting=128\n");
    EXPECT_EQ(TextOf(conv, {0, 0x01, 0, 0}, 1, "K"), "K.GSearchRunSetting=32768\n");
    EXPECT_EQ(Read(conv, "K.GSearchRunSetting=1\n", Record(4, 0), 1, "K"), (Record{0x80, 0, 0, 0}));

    CRunSettingConv run;
    Record r = {0x01, 0x80, 0x00, 0x03};
    run.SwapBytes(r.data(), 1, SensorIndex(3));
    EXPECT_EQ(r, (Record{0x80, 0x01, 0x00, 0xC0}));
    run.SwapBytes(r.data(), 0, 3);
    EXPECT_EQ(r, (Record{0x01, 0x80, 0x00, 0x03}));
}

// ---- The frame word of older texts ------------------------------------------------------

Record PcWord(uint32_t value)
{
    Record r(4, 0);
    Placer(r, false).Word(0, value);
    return r;
}

Record SensorWord(uint32_t value)
{
    Record r(4, 0);
    Placer(r, true).Word(0, value);
    return r;
}

// Versions below 5000000 take only flags 8 to 12 from the text, each from its old place:
// 8 from 12, 9 from 8, 10 from 11, 11 from 10, 12 from 9; every other bit stays.
TEST(FrameRunSetting, OlderTextsMoveFlagsEightToTwelve)
{
    const struct {
        const char* version;
        uint32_t stored;
        const char* text; // "" for no line
        uint32_t expected;
    } cases[] = {
        {"4000000", 0, "256", 512},
        {"4000000", 0, "4096", 256},
        {"4000000", 0, "2048", 1024},
        {"4000000", 0, "1024", 2048},
        {"4000000", 0, "512", 4096},
        {"4000000", 0, "8192", 0},         // flag 13 is not moved: it comes from the stored word
        {"4000000", 0, "1", 0},            // only flags 8 to 12 come from the text
        {"4000000", 0x80002003u, "-1", 0x80003F03u},
        {"4000000", 0xFFFFFFFFu, "0", 0xFFFFE0FFu},
        {"4000000", 0x00000100u, "", 0x00000200u}, // without a line the stored word is the old one
        {"4999999", 0, "256", 512},
        {"", 0, "256", 512},               // no version: the oldest data
        {"5000000", 0, "256", 256},
        {"5000000", 0, "4096", 4096},
        {"5000000", 0xFFFFFFFFu, "1", 1},
        {"5000000", 0x00000100u, "", 0x00000100u},
        {"5000717", 0, "4096", 4096},
        {"9000000", 0, "256", 256},
    };
    CFrameRunSettingConv conv;
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        const std::string text = *c.text ? Format("F.FrameRunSetting=%s\n", c.text) : "";
        EXPECT_EQ(Read(conv, text, PcWord(c.stored), 0, "F"), PcWord(c.expected)) << c.version << " " << c.text;
        // With swap 1 the result is stored mirrored; the stored word is taken as it stands.
        EXPECT_EQ(Read(conv, text, PcWord(c.stored), 1, "F"), SensorWord(c.expected)) << c.version << " " << c.text;
    }
}

// The union reads the frame member with the same rule; writing knows no versions.
TEST(FrameRunSetting, ThroughTheUnionAndWrittenAsStored)
{
    CRunSettingConv conv;
    const std::string text = "R.Frame.FrameRunSetting=4096\n";
    {
        const ScopedTextVersion version("4000000");
        EXPECT_EQ(Read(conv, text, PcWord(0), 0, "R", 24), PcWord(256));
        EXPECT_EQ(Read(conv, text, PcWord(0), 1, "R", SensorIndex(24)), SensorWord(256));
        EXPECT_EQ(TextOf(conv, PcWord(4096), 0, "R", 24), text);
        EXPECT_EQ(TextOf(conv, SensorWord(4096), 1, "R", SensorIndex(24)), text);
    }
    const ScopedTextVersion version("5000000");
    EXPECT_EQ(Read(conv, text, PcWord(0), 0, "R", 24), PcWord(4096));
}

} // namespace
