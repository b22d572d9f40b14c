// The INI profile functions of the platform layer, with the Windows rules the settings
// files were written for.
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/ini_profile.h"
#include "tests/support/temp_folder.h"

namespace {

// A section, a key and a value (nullptr where it is missing).
struct Entry {
    const char* section;
    const char* key;
    const char* value;
};

std::string Contents(const std::string& path)
{
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

TEST(IniProfile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    TempFolder dir;
    const std::string path = dir.Path() + "a.ini";
    ASSERT_TRUE(WriteWholeFile(path, "; comment=1\r\n"
                                     "[Other]\r\n"
                                     "port=1\r\n"
                                     "[ Rda410sp ]\r\n"
                                     "  RDA_OPT_TOOLPORT =  2101  \r\n"
                                     "rda_opt_toolport=9999\r\n"
                                     ";rda_opt_harvmon=5\r\n"
                                     "no equals sign\r\n"
                                     "path=C:\\a b\\c\r\n"
                                     "empty=\r\n"
                                     "[rda410SP]\r\n"
                                     "late=1\n"));
    for (const Entry& c : {Entry{"rda410sp", "rda_opt_toolport", "2101"}, // the first of equal keys counts
                           Entry{"RDA410SP", "Path", "C:\\a b\\c"},
                           Entry{"Rda410sp", "empty", ""},
                           Entry{"Rda410sp", "rda_opt_harvmon", nullptr}, // commented out
                           Entry{"Rda410sp", "late", nullptr},            // only the first equal section counts
                           Entry{"other", "PORT", "1"},
                           Entry{"missing", "port", nullptr},
                           Entry{"comment", "comment", nullptr}}) {
        const auto value = ReadProfileValue(path, c.section, c.key);
        if (c.value) {
            ASSERT_TRUE(value.has_value()) << c.section << "/" << c.key;
            EXPECT_EQ(*value, c.value) << c.section << "/" << c.key;
        } else {
            EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
        }
    }
    EXPECT_EQ(ReadProfileString(path, "x", "y", "fallback"), "fallback");
    EXPECT_EQ(ReadProfileString(dir.Path() + "none.ini", "Rda410sp", "path", "d"), "d");
}

TEST(IniProfile, IntegersAsTheSettingsFilesAreRead)
{
    TempFolder dir;
    const std::string path = dir.Path() + "n.ini";
    ASSERT_TRUE(WriteWholeFile(path, "[s]\nneg=-1062731500\nplus=+7\ntail=12abc\nword=abc\nempty=\nbig=99999999999\n"));
    struct Case {
        const char* key;
        int32_t value;
    };
    for (const Case& c : {Case{"neg", -1062731500}, Case{"plus", 7}, Case{"tail", 12}, Case{"word", 0},
                          Case{"empty", -1}, Case{"big", INT32_MAX}, Case{"missing", -1}})
        EXPECT_EQ(ReadProfileInt(path, "s", c.key, -1), c.value) << c.key;
}

TEST(IniProfile, WritingCreatesFileSectionAndKey)
{
    TempFolder dir;
    const std::string path = dir.Path() + "w.ini";
    std::string error;
    ASSERT_TRUE(WriteProfileString(path, "Rda410sp", "rda_opt_toolport", "2001", &error)) << error;
    EXPECT_EQ(Contents(path), "[Rda410sp]\r\nrda_opt_toolport=2001\r\n");

    ASSERT_TRUE(WriteProfileString(path, "RDA410SP", "rda_opt_harvmon", "2002"));
    ASSERT_TRUE(WriteProfileString(path, "HarvMon", "x", "1"));
    // An existing key keeps its spelling and place; only its value changes.
    ASSERT_TRUE(WriteProfileString(path, "rda410sp", "RDA_OPT_TOOLPORT", "-1"));
    // A key new to the first section goes behind that section's last key.
    ASSERT_TRUE(WriteProfileString(path, "Rda410sp", "rda_opt_common_term", "3"));
    EXPECT_EQ(Contents(path), "[Rda410sp]\r\n"
                              "rda_opt_toolport=-1\r\n"
                              "rda_opt_harvmon=2002\r\n"
                              "rda_opt_common_term=3\r\n"
                              "[HarvMon]\r\n"
                              "x=1\r\n");
}

TEST(IniProfile, WritingKeepsTheOtherLinesAsTheyAre)
{
    TempFolder dir;
    const std::string path = dir.Path() + "k.ini";
    ASSERT_TRUE(WriteWholeFile(path, "; kept\n[a]\nx = 1\n\n[b]\ny=2"));
    ASSERT_TRUE(WriteProfileString(path, "a", "x", "5"));
    ASSERT_TRUE(WriteProfileString(path, "b", "z", "3"));
    ASSERT_TRUE(WriteProfileString(path, "c", "w", "4"));
    EXPECT_EQ(Contents(path), "; kept\n[a]\nx=5\n\n[b]\ny=2\r\nz=3\r\n[c]\r\nw=4\r\n");
}

TEST(IniProfile, RefusesWhatWouldBreakTheFile)
{
    TempFolder dir;
    const std::string path = dir.Path() + "r.ini";
    ASSERT_TRUE(WriteWholeFile(path, "[a]\r\nx=1\r\n"));
    for (const Entry& c : {Entry{"a", "x", "1\r\n[b]"}, Entry{"a", "x\n", "1"}, Entry{"a]", "x", "1"},
                           Entry{"", "x", "1"}, Entry{"a", "", "1"}, Entry{"a", "x=y", "1"}, Entry{"a", "[x", "1"},
                           Entry{"a", ";x", "1"}}) {
        std::string error;
        EXPECT_FALSE(WriteProfileString(path, c.section, c.key, c.value, &error)) << c.section << "/" << c.key;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Contents(path), "[a]\r\nx=1\r\n");
    EXPECT_EQ(ListTree(dir.Path()), "r.ini\n");
    // A file that cannot be written leaves no trace either.
    EXPECT_FALSE(WriteProfileString(dir.Path() + "no/such/folder.ini", "a", "x", "1"));
}

// A file whose last line ends with a lone CR: a key or section added behind it gets the LF that
// line lacks, so that line keeps its value and the new key reads back. The first file is the
// one the profile fuzz target found (a section named with zero bytes before "S").
TEST(IniProfile, WritingBehindALastLineEndedByACrAloneKeepsItsValue)
{
    const std::string zeros(36, '\0');
    const struct {
        std::string file;
        std::string section; // written: key "n" (or "k" in another section), value "v"
        std::string key;
        std::string otherSection; // holds k=old
        const char* expected;     // the file written, where the case names it
    } cases[] = {
        {"[" + zeros + "S]\r\nk=old\r", "S", "k", zeros + "S", nullptr},
        {"[T]\r\nk=old\r", "S", "k", "T", "[T]\r\nk=old\r\n[S]\r\nk=v\r\n"},
        {"[S]\r\nk=old\r", "S", "n", "S", "[S]\r\nk=old\r\nn=v\r\n"},
        {"[S]\r\nk=old", "S", "n", "S", "[S]\r\nk=old\r\nn=v\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.otherSection.substr(c.otherSection.size() - 1) + "] k=old, then [" + c.section + "] " +
                     c.key + "=v");
        TempFolder dir;
        const std::string path = dir.Path() + "cr.ini";
        ASSERT_TRUE(WriteWholeFile(path, c.file));
        ASSERT_TRUE(WriteProfileString(path, c.section, c.key, "v"));
        EXPECT_EQ(ReadProfileValue(path, c.section, c.key), "v");
        EXPECT_EQ(ReadProfileValue(path, c.otherSection, "k"), "old");
        if (c.expected) {
            EXPECT_EQ(Contents(path), c.expected);
        }
    }
}

} // namespace
