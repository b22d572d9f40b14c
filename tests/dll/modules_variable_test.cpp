// The variable record: a name of up to 16 characters, its decimal places and its initial value.
#include "dll/modules/variable_item.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(VariableItem, Golden)
{
    const Golden cases[] = {
        {"short name", &MakeConv<CVariableConv>, 24, "System.Variable_3",
         [](Placer& p) {
             p.Chars(0, "Count");
             p.U8(16, 3);
             p.I32(20, -123456);
         },
         "System.Variable_3.VariableName=Count\n"
         "System.Variable_3.VariableDecimalDigit=3\n"
         "System.Variable_3.VariableInitialValue=-123456\n"},
        // Sixteen letters fill the field: no NUL, and the digit byte right behind them.
        {"full name", &MakeConv<CVariableConv>, 24, "Set_Variable_31",
         [](Placer& p) {
             p.Chars(0, "ABCDEFGHIJKLMNOP");
             p.U8(16, 255);
             p.I32(20, 0x01020304);
         },
         "Set_Variable_31.VariableName=ABCDEFGHIJKLMNOP\n"
         "Set_Variable_31.VariableDecimalDigit=255\n"
         "Set_Variable_31.VariableInitialValue=16909060\n"},
        {"empty", &MakeConv<CVariableConv>, 24, "V", [](Placer&) {},
         "V.VariableName=\nV.VariableDecimalDigit=0\nV.VariableInitialValue=0\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A record with a name, digits 7, the three bytes behind them and initial value 0x11223344.
Record Stored(bool sensorOrder)
{
    Record r(24, 0);
    Placer p(r, sensorOrder);
    p.Chars(0, "XXXXXXXXXXXXXXXX");
    p.U8(16, 7);
    p.Chars(17, "\xA1\xA2\xA3");
    p.I32(20, 0x11223344);
    return r;
}

TEST(VariableItem, ReadingFromText)
{
    CVariableConv conv;
    const struct {
        const char* text;
        const char* name; // the 16 bytes of the name field
        uint8_t digits;
    } cases[] = {
        // A shorter name ends with its NUL; the rest of the field is cleared.
        {"V.VariableName=Ab\n", "Ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 7},
        // A longer one stops at the field's end and never reaches the digit byte.
        {"V.VariableName=0123456789abcdefghijklmnopqrstuvwxyz\n", "0123456789abcdef", 7},
        {"V.VariableName=\n", "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 7},
        // A double-byte character that the field's end would cut is left out whole.
        {"V.VariableName=ABCDEFGHIJKLMNO\x88\x9F\n", "ABCDEFGHIJKLMNO\0", 7},
        {"V.VariableName=ABCDEFGHIJKLMN\x88\x9F\n", "ABCDEFGHIJKLMN\x88\x9F", 7},
        // Decimal places keep the low 8 bits of the number.
        {"V.VariableDecimalDigit=258\n", "XXXXXXXXXXXXXXXX", 2},
        {"V.VariableDecimalDigit=-1\n", "XXXXXXXXXXXXXXXX", 255},
        {"V.VariableDecimalDigit=x\n", "XXXXXXXXXXXXXXXX", 0},
        {"", "XXXXXXXXXXXXXXXX", 7},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            const Record r = Read(conv, c.text, Stored(false), swap, "V");
            EXPECT_EQ(Record(r.begin(), r.begin() + 16), Record(c.name, c.name + 16)) << c.text;
            EXPECT_EQ(r[16], c.digits) << c.text;
            // The three bytes behind the digits come through unchanged.
            EXPECT_EQ(Record(r.begin() + 17, r.begin() + 20), (Record{0xA1, 0xA2, 0xA3})) << c.text;
        }
    }
}

TEST(VariableItem, InitialValueFollowsTheSwapFlag)
{
    CVariableConv conv;
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"V.VariableInitialValue=-2\n", -2},
        {"V.VariableInitialValue=99999999999\n", 2147483647}, // read as a 32-bit long would
        {"", 0x11223344},
    };
    // A kept value is taken as a PC-order number like a read one, and stored in the flag's order.
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            Record expected = Stored(false);
            Placer(expected, sensor).I32(20, c.value);
            EXPECT_EQ(Read(conv, c.text, Stored(false), sensor ? 1 : 0, "V"), expected) << c.text;
        }
    }
}

TEST(VariableItem, SwapBytesReversesOnlyTheInitialValue)
{
    CVariableConv conv;
    for (int flag : {0, 1}) {
        Record r = Stored(false);
        conv.SwapBytes(r.data(), flag, -1);
        EXPECT_EQ(r, Stored(true)) << flag;
        conv.SwapBytes(r.data(), flag, -1);
        EXPECT_EQ(r, Stored(false)) << flag;
    }
}

} // namespace
