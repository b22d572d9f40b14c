// Start-up and display settings, password and error reaction of the system setting.
#include "dll/system/system_startup.h"

#include <gtest/gtest.h>

#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;

void PlaceStartup(Placer& p)
{
    p.I32(0, 2);   // Logo
    p.I32(4, 1);   // Language
    p.I32(8, 0);   // Mode
    p.I32(12, 2);  // KeySpeed
    p.I32(16, 10); // NTSCLiminance
    p.I32(20, 1);  // WindowTheme
    p.I32(24, 1);  // SettingMenu
    p.I32(28, 1);  // CustomDisplay
    p.I32(32, 2);  // WindowLineSize
    p.I32(36, -1); // BinaryColor
    p.U8(40, 1);   // ObjtypeSpecify
    p.I32(44, 1);  // DisplayTrigger
    p.I16(48, -1); // SpecifiedObjtype_0
    p.I16(50, 2047);
    p.U8(52, 1); // AutoExecute
}

const char kStartupText[] = "System.StStartup.Logo=Customize\n"
                            "System.StStartup.Language=English\n"
                            "System.StStartup.Mode=Setting\n"
                            "System.StStartup.KeySpeed=High\n"
                            "System.StStartup.NTSCLiminance=100%\n"
                            "System.StStartup.WindowTheme=SeeThrough\n"
                            "System.StStartup.SettingMenu=SettingMenuCustom\n"
                            "System.StStartup.CustomDisplay=CustomDisplayFullCustom\n"
                            "System.StStartup.WindowLineSize=WWide\n"
                            "System.StStartup.BinaryColor=Transparent\n"
                            "System.StStartup.ObjtypeSpecify=TRUE\n"
                            "System.StStartup.DisplayTrigger=Trigger_2\n"
                            "System.StStartup.SpecifiedObjtype_0=-1\n"
                            "System.StStartup.SpecifiedObjtype_1=2047\n"
                            "System.StStartup.AutoExecute=TRUE\n";

TEST(SystemStartup, Golden)
{
    const Golden cases[] = {
        {"StStartup", &MakeConv<CStStartupConv>, 56, "System.StStartup", &PlaceStartup, kStartupText},
        {"StPassword", &MakeConv<CStPasswordConv>, 8, "System.StPassword",
         [](Placer& p) {
             p.U8(0, 1);
             p.Chars(1, "9876");
         },
         "System.StPassword.State=TRUE\nSystem.StPassword.Password=9876\n"},
        {"StPassword empty", &MakeConv<CStPasswordConv>, 8, "W", [](Placer&) {}, "W.State=FALSE\nW.Password=\n"},
        {"StError", &MakeConv<CStErrorConv>, 8, "System.StError",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 0);
         },
         "System.StError.ErrorAction=AutomaticOperation\nSystem.StError.MeasurementError=Disable\n"},
    };
    for (const Golden& g : cases) {
        ExpectGolden(g);
        if (g.make != &MakeConv<CStStartupConv>) // its replacements are tested below
            ExpectMissingKeysKeep(g);
    }
}

// Missing keys: the flags and object numbers store 0 and the enumerations with a rule of
// their own store theirs; the others keep their fields. Under swap 1 every word ends in the
// sensor's order, kept or stored.
TEST(SystemStartup, MissingKeysStoreTheirReplacements)
{
    CStStartupConv conv;
    for (const bool sensor : {false, true}) {
        Record start(56, 0);
        Placer s(start, false);
        PlaceStartup(s);
        start[41] = 0xEE; // padding comes through

        Record expected(56, 0);
        Placer e(expected, sensor);
        PlaceStartup(e);
        e.I32(24, 0); // SettingMenu
        e.I32(28, 0); // CustomDisplay
        e.U8(40, 0);  // ObjtypeSpecify
        e.I32(44, 2); // DisplayTrigger: Trigger_Max
        e.I16(48, 0);
        e.I16(50, 0);
        e.U8(52, 0); // AutoExecute
        expected[41] = 0xEE;
        EXPECT_EQ(Read(conv, "", start, sensor ? 1 : 0, "S"), expected) << "sensor order " << sensor;
    }
}

// A name that matches no value counts as missing for the three enumerations with a rule.
TEST(SystemStartup, UnmatchedNamesTakeTheReplacements)
{
    CStStartupConv conv;
    Record start(56, 0);
    Placer s(start, false);
    PlaceStartup(s);
    const Record r = Read(conv,
                          "S.SettingMenu=settingmenucustom\nS.CustomDisplay=Full\nS.DisplayTrigger=Trigger_Max\n"
                          "S.Logo=Nobody\n",
                          start, 0, "S");
    EXPECT_EQ(r[24], 0);
    EXPECT_EQ(r[28], 0);
    EXPECT_EQ(r[44], 2);
    EXPECT_EQ(r[0], 2) << "Logo keeps its value";
}

TEST(SystemStartup, DisplayTriggerMaxWritesItsName)
{
    CStStartupConv conv;
    Record r(56, 0);
    r[44] = 2;
    const std::string text = TextOf(conv, r, 0, "S");
    EXPECT_NE(text.find("S.DisplayTrigger=Trigger_Max\n"), std::string::npos) << text;
    EXPECT_EQ(Read(conv, text, Record(56, 0), 0, "S")[44], 2);
}

TEST(SystemStartup, SpecifiedObjtypeKeepsTheLow16BitsSigned)
{
    CStStartupConv conv;
    for (const char* value : {"-1", "65535"}) {
        const Record r = Read(conv, std::string("S.SpecifiedObjtype_1=") + value + "\n", Record(56, 0), 0, "S");
        EXPECT_EQ(r[50], 0xFF);
        EXPECT_EQ(r[51], 0xFF);
        EXPECT_NE(TextOf(conv, r, 0, "S").find("S.SpecifiedObjtype_1=-1\n"), std::string::npos) << value;
    }
}

// The password field holds four characters and a NUL: a longer text is cut and the two bytes
// behind the field never change.
TEST(SystemStartup, PasswordStaysInsideItsField)
{
    CStPasswordConv conv;
    const struct {
        const char* text;
        Record bytes; // the whole record after reading
    } cases[] = {
        {"P.Password=123456789\n", {0x5A, '1', '2', '3', '4', 0, 0xA6, 0xA7}},
        {"P.Password=ab\n", {0x5A, 'a', 'b', 0, 0, 0, 0xA6, 0xA7}},
        {"P.Password=\n", {0x5A, 0, 0, 0, 0, 0, 0xA6, 0xA7}},
        {"P.State=FALSE\n", {0, 'w', 'x', 'y', 'z', 0, 0xA6, 0xA7}},
        {"", {0x5A, 'w', 'x', 'y', 'z', 0, 0xA6, 0xA7}},
    };
    for (const auto& c : cases)
        for (uint8_t swap : {0, 1})
            EXPECT_EQ(Read(conv, c.text, Record{0x5A, 'w', 'x', 'y', 'z', 0, 0xA6, 0xA7}, swap, "P"), c.bytes)
                << c.text;
}

TEST(SystemStartup, PasswordSwapChangesNothing)
{
    CStPasswordConv conv;
    Record r{1, 'a', 'b', 'c', 'd', 0, 7, 8};
    const Record before = r;
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, before);
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, before);
}

} // namespace
