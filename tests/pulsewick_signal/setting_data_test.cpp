// The settings records: the settings text file and the settings store.
#include <gtest/gtest.h>

#include "Pulsewick/signal_manager.h"
#include "platform/files.h"
#include "platform/stdio_file.h"
#include "platform/user_settings.h"
#include "tests/common/scoped_environment.h"

namespace {

// The braces in the return pick the vector's iterator-range constructor: the two iterators are
// pointers to const char*, which cannot become strings themselves, so each text between them is
// copied into a std::string.
std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    return {lines.begin(), lines.end()};
}

// The file as the default settings write it, one line per entry.
std::vector<std::string> DefaultFileLines()
{
    // Tests below edit this list by index, so its order matters: 0 to 2 are the signal type block,
    // 3 to 10 the Com block with Comport at 4 and its end line at 10, and 11 to 13 the Ethernet
    // block. A line added here shifts those positions.
    return Lines({"***** Signal Type Setting Data start *****", "SignalType = 0",
                  "***** Signal Type Setting Data end *****", "***** Com Setting Data start *****", "Comport = COM1",
                  "Baudrate = 9600", "Bitlength = 7", "Parity = 0", "Stopbit = 0", "Timeout = 2000",
                  "***** Com Setting Data end *****", "***** Ethernet Setting Data start *****", "Timeout = 2000",
                  "***** Ethernet Setting Data end *****"});
}

// The settings as a comparable text.
std::string Describe(const CSignalManager& m)
{
    // The fields come out in a fixed order: signal type, port, baud rate, bit length, parity, stop
    // bit, serial timeout, Ethernet timeout. std::to_string prints the small fields as digits, so
    // a bit length of 7 reads "7" and not as a character code. Expected texts throughout the tests
    // rely on this order.
    const ComSettingData& c = m.GetSerialLink().GetSetting();
    return std::to_string(m.GetSelectType()) + "|" + c.m_Comport + "|" + std::to_string(c.m_Baudrate) + "|"
           + std::to_string(c.m_Bitlength) + "|" + std::to_string(c.m_Parity) + "|" + std::to_string(c.m_Stopbit)
           + "|" + std::to_string(c.m_Timeout) + "|" + std::to_string(m.GetEthernetLink().GetSetting().m_Timeout);
}

constexpr const char* kDefaults = "0|COM1|9600|7|0|0|2000|2000";

// Each field that Describe prints differs here from kDefaults, so a test starting from these
// settings can tell a value left alone from one reset to its default.
CSignalManager Changed()
{
    CSignalManager m;
    m.SetSelectType(kSignalEthernet);
    ComSettingData& c = m.GetSerialLink().GetSetting();
    c.m_Comport = "/dev/ttyUSB0";
    c.m_Baudrate = 19200;
    c.m_Bitlength = 8;
    c.m_Parity = 2;
    c.m_Stopbit = 1;
    c.m_Timeout = 5000;
    m.GetEthernetLink().GetSetting().m_Timeout = 3100;
    return m;
}

TEST(SettingsFile, WritesThreeBlocksWithCrLf)
{
    const CSignalManager defaults;
    EXPECT_EQ(Describe(defaults), kDefaults);
    std::string text;
    EXPECT_TRUE(defaults.WriteFile(text));
    std::string expected;
    for (const auto& line : DefaultFileLines())
        expected += line + "\r\n";
    // The last line carries its CR LF too, and the whole text is compared, so an extra blank line
    // or a changed blank around '=' fails as well.
    EXPECT_EQ(text, expected);
}

TEST(SettingsFile, ReadsBackWhatItWrote)
{
    const CSignalManager written = Changed();
    std::string text;
    written.WriteFile(text);
    TempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "s.ini", text));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(folder.Path() + "s.ini", lines));
    CSignalManager read;
    EXPECT_TRUE(read.ReadFile(lines));
    EXPECT_EQ(Describe(read), Describe(written));
    // The literal backs up the comparison above, which would also hold if both objects described
    // the same wrong values.
    EXPECT_EQ(Describe(read), "1|/dev/ttyUSB0|19200|8|2|1|5000|3100");
}

TEST(SettingsFile, WithoutTheSignalTypeBlockIsRefusedAndChangesNothing)
{
    auto lines = DefaultFileLines();
    // With the three signal type lines gone, the Com block's start is at 0 and its Comport line at
    // 1. COM5 differs from the port Changed() sets, so a block applied before the refusal would
    // show.
    lines.erase(lines.begin(), lines.begin() + 3);
    lines[1] = "Comport = COM5";
    CSignalManager m = Changed();
    EXPECT_FALSE(m.ReadFile(lines));
    EXPECT_EQ(Describe(m), Describe(Changed()));
    EXPECT_FALSE(m.ReadFile({}));
}

TEST(SettingsFile, TheSignalTypeBlockAloneSetsOnlyTheSignalType)
{
    CSignalManager m = Changed();
    EXPECT_TRUE(m.ReadFile(Lines({"***** Signal Type Setting Data start *****", "SignalType = 0",
                                  "***** Signal Type Setting Data end *****"})));
    // A block that is absent leaves its settings as they were; reading a file does not first reset
    // them. Only the leading field moves, from 1 to 0.
    EXPECT_EQ(Describe(m), "0|/dev/ttyUSB0|19200|8|2|1|5000|3100");
}

TEST(SettingsFile, ReadsTheLinesAsTheyComeFromHandsAndEditors)
{
    CSignalManager m;
    EXPECT_TRUE(m.ReadFile(Lines({
        "junk before the blocks",
        "Baudrate = 1200", // outside any block
        "***** SIGNAL TYPE SETTING DATA START *****",
        "SignalType=1",
        "***** signal type setting data end *****",
        "SignalType = 0", // after the block's end
        "***** Com Setting Data start *****",
        "",
        "   Comport = \"COM3\"   ",
        "Baudrate=4800",
        "\tBitlength = 8",
        "Parity = 1",
        "Parity = 2", // the last line of a key counts
        "Stopbit = 2 stop bits",
        "Unknown = 5",
        "  ***** Com Setting Data end *****  ",
        "Timeout = 7", // after the block's end
        "***** Ethernet Setting Data start *****",
        "Timeout = \"900\"",
    })));
    // The Ethernet block has no end line, yet its quoted 900 is taken. The serial timeout stays at
    // 2000 because "Timeout = 7" lies between two blocks, and "2 stop bits" gives its leading
    // number, 2.
    EXPECT_EQ(Describe(m), "1|COM3|4800|8|2|2|2000|900");
}

TEST(SettingsFile, SignalTypeLinesAreNotTrimmed)
{
    CSignalManager m;
    // The leading blank keeps the line from matching its key, so the default type remains while
    // the read still succeeds. In the Com block the same indentation is accepted, as the test
    // above shows.
    EXPECT_TRUE(m.ReadFile(Lines({"***** Signal Type Setting Data start *****", " SignalType = 1",
                                  "***** Signal Type Setting Data end *****"})));
    EXPECT_EQ(m.GetSelectType(), kSignalSerial);
}

TEST(SettingsFile, AValueThatDoesNotFitItsByteIsRefusedAndChangesNothing)
{
    // Refusal depends on the byte's range of 0 to 255, not on sense: 264 would wrap to 8 and -1 to
    // 255, so both are refused, while a parity of 9 passes. Text without a number reads as 0, and
    // a baud rate too large for 32 bits stops at 2147483647.
    const struct {
        const char* line;
        bool accepted;
        const char* settings;
    } cases[] = {
        {"Bitlength = 264", false, nullptr},
        {"Bitlength = 256", false, nullptr},
        {"Parity = -1", false, nullptr},
        {"Stopbit = 99999999999", false, nullptr},
        {"Bitlength = 255", true, "1|COM1|9600|255|0|0|2000|2000"},
        {"Parity = 9", true, "1|COM1|9600|7|9|0|2000|2000"},
        {"Bitlength = abc", true, "1|COM1|9600|0|0|0|2000|2000"},
        {"Baudrate = 99999999999", true, "1|COM1|2147483647|7|0|0|2000|2000"},
        {"Baudrate = -300", true, "1|COM1|-300|7|0|0|2000|2000"},
    };
    for (const auto& c : cases) {
        auto lines = DefaultFileLines();
        lines[1] = "SignalType = 1";
        // Index 10 is the Com block's end line, so the case goes in just before it, after the
        // ordinary line of the same key, and wins as the last one.
        lines.insert(lines.begin() + 10, c.line);
        CSignalManager m = Changed();
        // The settings go back to their defaults while the file asks for signal type 1. A refused
        // file must therefore leave the type at 0, even though its block comes before the bad
        // line.
        m.GetSerialLink().GetSetting() = ComSettingData{};
        m.GetEthernetLink().GetSetting().m_Timeout = 2000;
        m.SetSelectType(kSignalSerial);
        const std::string before = Describe(m);
        EXPECT_EQ(m.ReadFile(lines), c.accepted) << c.line;
        // The conditional yields a std::string and converts only the operand it selects, so the
        // null settings of a refused case never become a string.
        EXPECT_EQ(Describe(m), c.accepted ? c.settings : before) << c.line;
    }
}

// Members are constructed in declaration order, which this fixture needs: the folder comes first,
// then the variable pointing at it, then the store.
class SettingsStore : public ::testing::Test {
protected:
    std::string File() const
    {
        std::string text;
        ReadWholeFile(store_.Path(), text);
        return text;
    }
    // Writes the file directly, past the store's own writers, so tests can plant values a save
    // would not produce. The folder name must match the key given to store_, and it is made first
    // because no save has created it.
    void Store(const std::string& text) const
    {
        CreateFolders(folder_.Path() + "Key");
        ASSERT_TRUE(WriteWholeFile(store_.Path(), text));
    }

    TempFolder folder_;
    ScopedVariable moved_{kUserSettingsFolderVariable, folder_.Path().c_str()};
    CUserSettings store_{"Key", "Pulsewick"};
};

TEST_F(SettingsStore, SavesEverySectionAndValueName)
{
    const CSignalManager m = Changed();
    ASSERT_TRUE(m.SaveToRegistry(store_));
    // m_Timeout occurs under two sections, so only the section name tells the serial timeout,
    // 5000, from the Ethernet one, 3100.
    EXPECT_EQ(File(), "[SignalTypeSettingData]\r\nm_SelectType=1\r\n"
                      "[ComSettingData]\r\nm_Comport=/dev/ttyUSB0\r\nm_Baudrate=19200\r\nm_Bitlength=8\r\n"
                      "m_Parity=2\r\nm_Stopbit=1\r\nm_Timeout=5000\r\n"
                      "[EthernetSettingData]\r\nm_Timeout=3100\r\n");
    CSignalManager loaded;
    loaded.LoadFromRegistry(store_);
    EXPECT_EQ(Describe(loaded), Describe(m));
}

TEST_F(SettingsStore, MissingValuesTakeTheirDefaults)
{
    CSignalManager m = Changed();
    // Nothing has been saved yet, so each value is missing. Unlike ReadFile, which keeps settings
    // it finds no line for, loading replaces them with defaults.
    m.LoadFromRegistry(store_);
    EXPECT_EQ(Describe(m), kDefaults);
}

TEST_F(SettingsStore, AValueThatDoesNotFitTakesItsDefaultWithoutAWord)
{
    Store("[ComSettingData]\r\nm_Comport=COM4\r\nm_Baudrate=300\r\nm_Bitlength=264\r\nm_Parity=9\r\n"
          "m_Stopbit=-1\r\nm_Timeout=12x\r\n[SignalTypeSettingData]\r\nm_SelectType=4294967296\r\n"
          "[EthernetSettingData]\r\nm_Timeout=-5\r\n");
    CSignalManager m = Changed();
    m.LoadFromRegistry(store_);
    // Bit length 264, stop bit -1 and timeout "12x" fall back to 7, 0 and 2000, each alone, while
    // their neighbours are kept. Parity 9 and an Ethernet timeout of -5 fit their types and stay.
    EXPECT_EQ(Describe(m), "0|COM4|300|7|9|0|2000|-5");
}

TEST_F(SettingsStore, ASaveStopsAtTheFirstFailure)
{
    // The key's folder cannot be made where a file stands.
    ASSERT_TRUE(WriteWholeFile(folder_.Path() + "Key", "a file"));
    EXPECT_FALSE(Changed().SaveToRegistry(store_));
}


// A text's lines as the settings file's reader splits them.
std::vector<std::string> LinesOfText(const std::string& text)
{
    CStdioFile in;
    in.OpenMemoryRead(text);
    std::vector<std::string> lines;
    for (std::string line; in.ReadString(line);)
        lines.push_back(line);
    return lines;
}

// White space at a value's end that only a closing '=' or '"' kept in its line, or a zero byte
// inside it: the text the settings write trims its lines and ends a value at a zero byte, so
// such a value would change from one save to the next. The first three cases are texts the
// settings fuzz target found (the third cut short).
TEST(SettingsFile, AValueReadBackFromItsOwnTextIsTheSame)
{
    // The Comport line ends at the line feed, leaving "\rhty \r=" after the key. Dropping the '='
    // exposes a blank and a carriage return at the end, which must go too, giving "\rhty".
    const std::string found = "***** Signal Type Setting Data start *****\r\n"
                              "SignalType = pe Setting Dnal Type Setting Data &nd *****\r\n"
                              "***** Com Setting Data start *****\r\nComport\rhty \r=\nS 2ng Dd *****\r\n";
    // The second: a zero byte inside the value, which the text written ends the value at.
    const std::string sixes(70, '6');
    // The explicit length carries the text past its zero bytes, where a plain literal would stop.
    // The value is cut at the first zero, and the form feed then left at its end is trimmed,
    // giving "COM".
    const std::string foundWithZeros("***** Signal Type Setting Data start *****\r\nSignalType = 1\r\n***** Signal Type Set***** Signal\xf6 Type Setting Data end *****\r\n***** Com Setting Data start *****\r\nComport = COM\x0c\0\0\0" "audrate = 192= \x10\r\nTimeout =\n\n\n\n 500\r***** Ethernet Setting Daengtnet Settd *****\r\n", 259);
    const struct {
        std::string text;
        // A plain pointer: the third case points into sixes, which must outlive the table
        // unchanged.
        const char* comport;
    } cases[] = {
        {found, "\rhty"},
        {foundWithZeros, "COM"},
        // The third: an '=' that the zero byte left at the value's end.
        {std::string("***** Signal Type Setting Data start *****\r\n***** Com Setting Data start *****\r\nComport ") +
             std::string(70, '6') + std::string("= \0\0udrnte\r\n", 12),
         sixes.c_str()},
        {"***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
         "***** Com Setting Data start *****\r\nComport = \"COM2\t\"\r\n",
         "COM2"},
        {"***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
         "***** Com Setting Data start *****\r\nComport =\tCOM3 \r =\r\n",
         "\tCOM3"},
    };
    for (const auto& c : cases) {
        CSignalManager m;
        ASSERT_TRUE(m.ReadFile(LinesOfText(c.text))) << c.text;
        EXPECT_EQ(m.GetSerialLink().GetSetting().m_Comport, c.comport) << c.text;

        std::string written;
        ASSERT_TRUE(m.WriteFile(written));
        CSignalManager again;
        ASSERT_TRUE(again.ReadFile(LinesOfText(written))) << written;
        // The first read has already settled the value, so writing it and reading it again must
        // change nothing, in the port or in any other field.
        EXPECT_EQ(Describe(again), Describe(m)) << c.text;
    }
}

} // namespace
