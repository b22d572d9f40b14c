// The lines of the settings text file.
#include <gtest/gtest.h>

#include "Pulsewick/setting_text.h"
#include "platform/files.h"
#include "platform/stdio_file.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(SettingText, ExtractsTheValueOfAKeyLine)
{
    const struct {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"Comport = COM3", "Comport", "COM3"},
        {"Comport=COM3", "Comport", "COM3"},
        {"Comport = \"COM3\"", "Comport", "COM3"},
        {"Comport == \" COM3 \" ", "Comport", "COM3"},
        {"Comport = COM1Comport", "Comport", "COM1"}, // every occurrence of the key goes
        {"Comport = A B", "Comport", "A B"},
        {"Comport = ", "Comport", ""},
        {"Timeout =\t5", "Timeout", "\t5"}, // only '=', blank and '"' are trimmed
        {"BaudrateX = 5", "Baudrate", "X = 5"},
        {"CoComportmport = 1", "Comport", "Comport = 1"}, // what the removal joins stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractSettingValue(c.line, c.key), c.value) << c.line;
}

TEST(SettingText, TrimsWhiteSpaceAtBothEnds)
{
    EXPECT_EQ(TrimSettingLine(" \t Baudrate = 1 \r"), "Baudrate = 1");
    EXPECT_EQ(TrimSettingLine(" \t "), "");
    EXPECT_EQ(TrimSettingLine("x"), "x");
}

TEST(SettingText, ReadsLinesWithoutTheirLineEnds)
{
    TempFolder folder;
    const std::string path = folder.Path() + "settings.ini";
    ASSERT_TRUE(WriteWholeFile(path, "first\r\nsecond\n\r\nlast"));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));
    EXPECT_FALSE(ReadTextLines(folder.Path() + "missing.ini", lines));
}

} // namespace
