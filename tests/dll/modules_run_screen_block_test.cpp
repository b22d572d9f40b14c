// The run screen block: its fields, and one run-setting word per module laid out by the
// module's type code in the module table.
#include "dll/modules/run_screen_block.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dll/engine/record_table_check.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

constexpr uint32_t kWordsAt = kRunSettingWordsOffset;

// Module codes as the module table holds them, in either byte order.
Record Codes(const std::vector<std::pair<uint32_t, int32_t>>& codes, bool sensorOrder)
{
    Record r(kRunModuleCodesSize, 0);
    Placer p(r, sensorOrder);
    for (const auto& [module, code] : codes)
        p.I32(4 * module, code);
    return r;
}

// The lines of text that hold a run-setting word.
std::string WordLines(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string words;
    while (std::getline(in, line))
        if (line.find(".Run_Setting_") != std::string::npos)
            words += line + "\n";
    return words;
}

TEST(RunScreenBlock, Registered)
{
    const record_test::ExpectedRegistration blocks[] = {{"CSetRunConv", kSetRunSize}};
    record_test::ExpectRegistered(blocks);
}

// The table the converter runs holds every row inside the block and the codes behind it,
// and each word's selector in a row before the words.
TEST(RunScreenBlock, TableWithModuleCodesChecks)
{
    EXPECT_EQ(CheckRecordTable(kSetRunWithCodesTable), std::vector<std::string>{});
}

// Without module codes every field but the run-setting words, whose bytes pass through.
TEST(RunScreenBlock, Golden)
{
    const Golden g{
        "fields", &MakeConv<CSetRunConv>, kSetRunSize, "Set_Run",
        [](Placer& p) {
            p.I32(0, 791);
            p.I32(4, 4);
            p.I32(8, 2);
            p.I32(12, -1);
            p.I32(16, 0x01020304);
            p.I32(20, 3);
            p.I32(24, 2);
            p.I32(28, 2);
            p.I32(32, static_cast<int32_t>(0x80000001u));
            p.I32(44, INT32_MAX);
            p.U8(48, 1);
            p.I32(564, 1);
            p.I32(568, 100);
            p.I32(572, 256);
            p.I32(576, 240);
            p.I32(604, -3);
        },
        "Set_Run.Select_Menu=791\n"
        "Set_Run.Default_Menu=Custom\n"
        "Set_Run.Default_Window=All\n"
        "Set_Run.Default_Module=-1\n"
        "Set_Run.Default_Page=16909060\n"
        "Set_Run.Default_Image=Camera2\n"
        "Set_Run.Renewal_Mode=StillNG\n"
        "Set_Run.Image_Brightness=50%\n"
        "Set_Run.Window_Setting.SelectModule_0=-2147483647\n"
        "Set_Run.Window_Setting.SelectModule_1=0\n"
        "Set_Run.Window_Setting.SelectModule_2=0\n"
        "Set_Run.Window_Setting.SelectModule_3=2147483647\n"
        "Set_Run.Window_Setting.Mask=TRUE\n"
        "Set_Run.ZoomMode=RunZoomModeFree\n"
        "Set_Run.Zoom_0.RunZoomRate=100\n"
        "Set_Run.Zoom_0.RunZoomStart.PointX=256\n"
        "Set_Run.Zoom_0.RunZoomStart.PointY=240\n"
        "Set_Run.Zoom_1.RunZoomRate=0\n"
        "Set_Run.Zoom_1.RunZoomStart.PointX=0\n"
        "Set_Run.Zoom_1.RunZoomStart.PointY=0\n"
        "Set_Run.Zoom_2.RunZoomRate=0\n"
        "Set_Run.Zoom_2.RunZoomStart.PointX=0\n"
        "Set_Run.Zoom_2.RunZoomStart.PointY=0\n"
        "Set_Run.Zoom_3.RunZoomRate=-3\n"
        "Set_Run.Zoom_3.RunZoomStart.PointX=0\n"
        "Set_Run.Zoom_3.RunZoomStart.PointY=0\n",
    };
    ExpectGolden(g);
}

// Codes only at modules 0 and 7 (and two outside 1 to 25) give exactly two word lines, each
// under its member word, between the window setting and the zoom mode.
TEST(RunScreenBlock, WordLinesOnlyForModulesWithAType)
{
    for (bool sensor : {false, true}) {
        Record block(kSetRunSize, 0);
        Placer p(block, sensor);
        p.Word(kWordsAt, 0x101);
        p.Word(kWordsAt + 4 * 7, 15);
        p.Word(kWordsAt + 4 * 9, 7);
        p.Word(kWordsAt + 4 * 10, 7);
        const Record codes = Codes({{0, 6}, {7, 2}, {9, 26}, {10, -1}}, sensor);
        CSetRunConv conv;
        conv.ModuleCodes = codes.data();
        const std::string text = TextOf(conv, block, sensor ? 1 : 0, "Set_Run");
        EXPECT_EQ(WordLines(text), "Set_Run.Run_Setting_0.Blob.BlobRunSetting=257\n"
                                   "Set_Run.Run_Setting_7.Trigger.TriggerRunSetting=15\n")
            << "sensor " << sensor;
        EXPECT_NE(text.find("Set_Run.Window_Setting.Mask=FALSE\nSet_Run.Run_Setting_0.Blob.BlobRunSetting=257\n"
                            "Set_Run.Run_Setting_7.Trigger.TriggerRunSetting=15\nSet_Run.ZoomMode="),
                  std::string::npos)
            << text;
    }
}

// A module's word is read only under the member word of its own code. The block is read
// as a PC-order block (as the presets leave it) and stored in the swap's order; a word
// without a type is neither read nor converted.
TEST(RunScreenBlock, WordReadUnderTheMemberOfItsCode)
{
    const std::string text = "Set_Run.Run_Setting_3.Trigger.TriggerRunSetting=5\n"
                             "Set_Run.Run_Setting_3.Edge.EdgeRunSetting=9\n";
    const struct {
        int32_t code;
        uint32_t stored; // the word of module 3 afterwards
        bool converted;  // in the swap's order (else the bytes as they were)
    } cases[] = {
        {2, 5, true},      // Trigger
        {4, 9, true},      // Edge
        {6, 0x40, true},   // Blob: no line of its member, the word is kept
        {0, 0x40, false},  // no module
        {26, 0x40, false}, // no such type
        {-1, 0x40, false},
    };
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            Record block(kSetRunSize, 0);
            Placer(block, false).Word(kWordsAt + 12, 0x40);
            Record expected(kSetRunSize, 0);
            Placer(expected, sensor && c.converted).Word(kWordsAt + 12, c.stored);
            const Record codes = Codes({{3, c.code}}, sensor);
            CSetRunConv conv;
            conv.ModuleCodes = codes.data();
            EXPECT_EQ(Read(conv, text, block, sensor ? 1 : 0, "Set_Run"), expected)
                << "code " << c.code << " sensor " << sensor;
        }
    }
}

// A PC-order block goes to the sensor's order with flag 1 while the module table, converted
// first, already holds its codes in the sensor's order; flag 0 brings it back with the codes
// in the PC's order. Every code 1 to 25 mirrors the bits of each byte of its word; a word
// without a type keeps its bytes. The window setting's mask and the bytes after it stay.
TEST(RunScreenBlock, SwapBytesConvertsTheWordOfEveryCode)
{
    std::vector<std::pair<uint32_t, int32_t>> codeList{{0, 0}, {26, 26}, {27, -1}, {100, 25}};
    for (int32_t code = 1; code <= 25; ++code)
        codeList.emplace_back(code, code);

    const auto place = [&](bool sensor) {
        Record r(kSetRunSize, 0);
        Placer p(r, sensor);
        p.I32(0, 0x01020304);
        p.I32(8, 2);
        p.I32(36, 0x00000102);
        p.Raw(48, {1, 0xAA, 0xBB, 0xCC});
        p.I32(564, 1);
        p.I32(568 + 12 * 3 + 8, -2);
        for (const auto& [module, code] : codeList) {
            if (code >= 1 && code <= 25)
                p.Word(kWordsAt + 4 * module, 0x201); // 01 02 00 00 on the PC, 80 40 00 00 in the sensor
            else
                p.Raw(kWordsAt + 4 * module, {0x01, 0x02, 0x00, 0x00});
        }
        return r;
    };
    const Record pc = place(false);
    const Record sensor = place(true);
    ASSERT_EQ(std::vector<uint8_t>(sensor.begin() + kWordsAt + 4, sensor.begin() + kWordsAt + 8),
              (std::vector<uint8_t>{0x80, 0x40, 0x00, 0x00}));

    CSetRunConv conv;
    Record r = pc;
    const Record sensorCodes = Codes(codeList, true);
    conv.ModuleCodes = sensorCodes.data();
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, sensor) << "PC to sensor";

    const Record pcCodes = Codes(codeList, false);
    conv.ModuleCodes = pcCodes.data();
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, pc) << "sensor to PC";
}

// The block has no presets: an empty key map leaves every field as the block holds it (with
// swap 1 taken as PC-order values and stored in the sensor's), and the bytes behind the
// block are never touched.
TEST(RunScreenBlock, EmptyKeyMapKeepsTheBlock)
{
    const record_test::ScopedTextVersion version("5000717"); // no frame flags of the older order
    Record guarded(kSetRunSize + 32);
    for (size_t n = 0; n < guarded.size(); ++n)
        guarded[n] = static_cast<uint8_t>(n * 37 + 11);
    std::vector<std::pair<uint32_t, int32_t>> codeList;
    for (int32_t code = 1; code <= 25; ++code)
        codeList.emplace_back(static_cast<uint32_t>(code + 40), code);

    CSetRunConv conv;
    const Record pcCodes = Codes(codeList, false);
    conv.ModuleCodes = pcCodes.data();
    EXPECT_EQ(Read(conv, "", guarded, 0, "Set_Run"), guarded);

    const Record sensorCodes = Codes(codeList, true);
    conv.ModuleCodes = sensorCodes.data();
    Record swapped = guarded;
    conv.SwapBytes(swapped.data(), 1, -1);
    EXPECT_NE(swapped, guarded);
    EXPECT_EQ(Read(conv, "", guarded, 1, "Set_Run"), swapped);
    EXPECT_EQ(Record(swapped.begin() + kSetRunSize, swapped.end()), Record(guarded.begin() + kSetRunSize, guarded.end()));
}

} // namespace
