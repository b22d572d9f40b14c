// The lines of the settings text file.
#include <gtest/gtest.h>

#include "Pulsewick/setting_text.h"
#include "Pulsewick/signal_manager.h"
#include "platform/files.h"
#include "platform/stdio_file.h"
#include "tests/support/awkward_names.h"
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

// A value holds a port's name: the key is removed, and the ends trimmed, only at characters,
// never at a byte inside one (a code page 932 character whose second byte is the key's first
// letter, followed by the rest of the key, holds no key).
TEST(SettingText, ValuesAreWalkedByCharacters)
{
    const char* const keys[] = {"Comport", "Baudrate", "Bitlength", "Parity", "Stopbit", "Timeout", "SignalType"};
    for (const AwkwardName& name : AwkwardNameCharacters()) {
        for (const std::string key : keys) {
            const std::string value = name.text + key.substr(1) + name.text;
            EXPECT_EQ(ExtractSettingValue(key + " = " + value, key), value) << name.what << " " << key;
            // The key at a character goes, also behind the closing quote.
            EXPECT_EQ(ExtractSettingValue(key + " = \"" + value + "\"" + key, key), value) << name.what << " " << key;
        }
        EXPECT_EQ(TrimSettingLine(" \t" + name.text + " \r"), name.text) << name.what;
        EXPECT_EQ(TrimSettingValueEnd(name.text + " =\" \t"), name.text) << name.what;
    }
}

// A port of any such name comes back from the settings file as it was saved.
TEST(SettingText, APortNameComesBackFromTheFileAsSaved)
{
    for (const AwkwardName& name : AwkwardNameCharacters()) {
        CSignalManager saved;
        saved.GetSerialLink().GetSetting().m_Comport = "COM" + name.text + "omport" + name.text;
        std::string text;
        ASSERT_TRUE(saved.WriteFile(text));
        CStdioFile in;
        in.OpenMemoryRead(text);
        std::vector<std::string> lines;
        for (std::string line; in.ReadString(line);)
            lines.push_back(line);
        CSignalManager loaded;
        ASSERT_TRUE(loaded.ReadFile(lines)) << name.what;
        EXPECT_EQ(loaded.GetSerialLink().GetSetting().m_Comport, saved.GetSerialLink().GetSetting().m_Comport)
            << name.what;
    }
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
