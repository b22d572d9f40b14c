// The external and internal trigger records.
#include "dll/modules/trigger_items.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// Each case goes through ExpectGolden: bytes to text and back in both byte orders, then SwapBytes
// each way. The word 0x10F is 256 + 15 = 271. With the top bit set, the word prints as a signed
// number: 0x80000001 gives -2147483648 + 1.
TEST(TriggerItems, Golden)
{
    const Golden cases[] = {
        // All four trigger sources and one bit beyond them.
        {"external", &MakeConv<CTriggerExternalConv>, 4, "K.TriggerParameter.External",
         [](Placer& p) { p.Word(0, 0x10F); }, "K.TriggerParameter.External.TriggerExternal=271\n"},
        {"external, top bit", &MakeConv<CTriggerExternalConv>, 4, "E", [](Placer& p) { p.Word(0, 0x80000001u); },
         "E.TriggerExternal=-2147483647\n"},
        // The period is unsigned.
        {"internal", &MakeConv<CTriggerInternalConv>, 2, "K.TriggerParameter.Internal",
         [](Placer& p) { p.I16(0, 1000); }, "K.TriggerParameter.Internal.Time=1000\n"},
        {"internal, longest", &MakeConv<CTriggerInternalConv>, 2, "I", [](Placer& p) { p.I16(0, 65535); },
         "I.Time=65535\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// In the sensor's order a trigger word keeps its bytes and mirrors the bits of each.
TEST(TriggerItems, SensorOrderMirrorsBitsInsideEachByte)
{
    CTriggerExternalConv conv;
    const struct {
        // Bit 8 is the lowest bit of the second byte, so F0 80 reads as 15 + 256 = 271. Reversing
        // the four bytes as for a plain integer would give other values.
        Record stored;
        const char* text;
    } cases[] = {
        {{0x80, 0, 0, 0}, "E.TriggerExternal=1\n"},
        {{0xF0, 0, 0, 0}, "E.TriggerExternal=15\n"},
        {{0xF0, 0x80, 0, 0}, "E.TriggerExternal=271\n"},
        {{0x01, 0, 0, 0}, "E.TriggerExternal=128\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(conv, c.stored, 1, "E"), c.text);
        EXPECT_EQ(Read(conv, c.text, Record(4, 0), 1, "E"), c.stored) << c.text;
    }
}

TEST(TriggerItems, ReadingValues)
{
    const struct {
        ConvFactory make;
        uint32_t size;
        const char* text;
        // Numbers are cut to the field: 65537 keeps its low 16 bits, 1, and -1 becomes 65535. For
        // the trigger word, 99999999999 stops at INT32_MAX instead.
        int64_t stored; // in the PC's order
        bool word;      // a bit-field word (else a 16-bit value)
    } cases[] = {
        {&MakeConv<CTriggerInternalConv>, 2, "K.Time=65537\n", 1, false},
        {&MakeConv<CTriggerInternalConv>, 2, "K.Time=-1\n", 65535, false},
        {&MakeConv<CTriggerInternalConv>, 2, "", 0x0102, false}, // kept
        {&MakeConv<CTriggerExternalConv>, 4, "K.TriggerExternal=-1\n", -1, true},
        {&MakeConv<CTriggerExternalConv>, 4, "K.TriggerExternal=99999999999\n", INT32_MAX, true},
        {&MakeConv<CTriggerExternalConv>, 4, "", 0x0102, true}, // kept
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        for (bool sensor : {false, true}) {
            Record old(c.size, 0);
            // The old value is in PC order on both passes, since the reader takes the record that
            // way whatever the flag says.
            Placer(old, false).Int(0, 0x0102, c.size);
            Record expected(c.size, 0);
            // Even a kept value is stored in the flag's order. For sensor order, the period 0x0102
            // becomes 01 02, while the trigger word 0x0102 has bits 1 and 8 mirrored within their
            // bytes and becomes 40 80 00 00.
            Placer e(expected, sensor);
            if (c.word)
                e.Word(0, static_cast<uint32_t>(c.stored));
            else
                e.Int(0, c.stored, c.size);
            EXPECT_EQ(Read(*conv, c.text, old, sensor ? 1 : 0, "K"), expected) << c.text << " sensor " << sensor;
        }
    }
}

} // namespace
