// The input/output block of the system setting: trigger, input, output and flash.
#include "dll/system/system_io.h"

#include <gtest/gtest.h>

#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;

// Offsets count from the start of the whole 40-byte record: the trigger block lies at 0, Input at
// 8, the output block at 12 and the flash block at 28. A changed offset here has to agree with the
// block's own case in Golden.
void PlaceStIo(Placer& p)
{
    p.I32(0, 1);      // TriggerMode
    p.U8(4, 1);       // Pipeline
    p.U8(8, 0);       // Input
    p.I32(12, 2);     // OutputControl
    p.I32(16, 1);     // OutputSynchronous
    // 65535 here and 40000 in Time lie above 32767: read as signed they would come out as -1 and
    // -25536 instead of the numbers in kStIoText.
    p.I16(20, 65535); // StandupTime, unsigned
    p.I16(22, 300);   // OutputTime
    p.I16(24, 5);     // CycleTime
    p.I32(28, 1);     // FlashTiming
    p.I16(32, 40000); // Time, unsigned
    p.I32(36, 1);     // FlashMethod
}

const char kStIoText[] = "System.StIo.SystemTrigger.TriggerMode=Independent\n"
                         "System.StIo.SystemTrigger.Pipeline=TRUE\n"
                         "System.StIo.Input=FALSE\n"
                         "System.StIo.SystemOutput.OutputControl=Output_Numeric16\n"
                         "System.StIo.SystemOutput.OutputSynchronous=Synchronous_Handshake\n"
                         "System.StIo.SystemOutput.StandupTime=65535\n"
                         "System.StIo.SystemOutput.OutputTime=300\n"
                         "System.StIo.SystemOutput.CycleTime=5\n"
                         "System.StIo.SystemFlash.FlashTiming=Post_Flash\n"
                         "System.StIo.SystemFlash.Time=40000\n"
                         "System.StIo.SystemFlash.FlashMethod=Normal_Open\n";

TEST(SystemIo, Golden)
{
    // The nested blocks are also converted alone, with offsets from their own start: OutputTime is
    // at 22 in StIo and at 10 in SystemOutput, 12 less. Fields a case doesn't place hold 0 and
    // come out under that value's name, as FlashTiming does with Pre_Flash.
    const Golden cases[] = {
        {"StIo", &MakeConv<CStIoConv>, 40, "System.StIo", &PlaceStIo, kStIoText},
        {"SystemTrigger", &MakeConv<CSystemTriggerConv>, 8, "T",
         [](Placer& p) {
             p.I32(0, 0);
             p.U8(4, 0);
         },
         "T.TriggerMode=Single\nT.Pipeline=FALSE\n"},
        {"SystemOutput", &MakeConv<CSystemOutputConv>, 16, "O",
         [](Placer& p) {
             p.I32(0, 1);
             p.I16(8, 2);
             p.I16(10, 1);
             p.I16(12, 65534);
         },
         "O.OutputControl=Output_Numeric32\nO.OutputSynchronous=Synchronous_Non_Handshake\nO.StandupTime=2\n"
         "O.OutputTime=1\nO.CycleTime=65534\n"},
        {"SystemFlash", &MakeConv<CSystemFlashConv>, 12, "F", [](Placer& p) { p.I16(4, 1); },
         "F.FlashTiming=Pre_Flash\nF.Time=1\nF.FlashMethod=Normal_Close\n"},
    };
    for (const Golden& g : cases) {
        ExpectGolden(g);
        ExpectMissingKeysKeep(g);
    }
}

TEST(SystemIo, ReadingFromText)
{
    CStIoConv conv;
    const struct {
        const char* line;
        uint32_t offset;
        std::vector<uint8_t> bytes; // PC order
    } cases[] = {
        {"K.SystemOutput.StandupTime=65537", 20, {1, 0}},      // the low 16 bits
        {"K.SystemOutput.CycleTime=-1", 24, {0xFF, 0xFF}},
        {"K.SystemFlash.Time=abc", 32, {0, 0}},                 // no number reads 0
        {"K.SystemOutput.OutputControl=Output_Numeric", 12, {1, 0, 0, 0}}, // an older name
        {"K.SystemOutput.OutputControl=output_mplc", 12, {9, 0, 0, 0}},    // no name: kept
        {"K.Input=FALSE", 8, {0}},
        {"K.Input=yes", 8, {1}},
        {"K.SystemTrigger.Pipeline=", 4, {1}},
    };
    for (const auto& c : cases) {
        Record start(40, 0);
        // Low byte of OutputControl, a value that none of the lines stores: the unmatched name
        // must leave the 9, while the older name replaces it with 1, which Golden writes as
        // Output_Numeric32.
        start[12] = 9;
        const Record r = Read(conv, std::string(c.line) + "\n", start, 0, "K");
        EXPECT_EQ(Record(r.begin() + c.offset, r.begin() + c.offset + c.bytes.size()), c.bytes) << c.line;
    }
}

TEST(SystemIo, SwapLeavesTheFlags)
{
    CStIoConv conv;
    Record r(40, 0);
    // Bytes run from 1 to 40 without a repeat, so a byte that moves can't go unnoticed.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i + 1);
    const Record before = r;
    conv.SwapBytes(r.data(), 1, -1);
    // A flag is one byte and has no order; swapped as a 32-bit word, Pipeline would land at 7.
    for (uint32_t flag : {4u, 8u})
        EXPECT_EQ(r[flag], before[flag]);
    // The padding behind the output times and behind the flash time stays too.
    for (uint32_t pad : {5u, 6u, 7u, 9u, 10u, 11u, 26u, 27u, 34u, 35u})
        EXPECT_EQ(r[pad], before[pad]) << pad;
    // A 16-bit field trades its two bytes and a 32-bit one reverses all four: byte 20 becomes 22,
    // byte 28 becomes 32.
    EXPECT_EQ(r[20], before[21]);
    EXPECT_EQ(r[28], before[31]);
}

} // namespace
