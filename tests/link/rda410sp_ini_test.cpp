// rda410sp.ini through CRda410spIni: keys by index, defaults, ports and the stored address.
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

// Fixture shared by the tests here, plain and parameterised. GoogleTest builds a new fixture
// object for each test, so program_ is constructed anew each time and a settings file written by
// one test is not carried into the next.
class Rda410spIniTest : public ::testing::Test {
protected:
    // A fresh settings object named as every user names it.
    static CRda410spIni& Opened(CRda410spIni& ini)
    {
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a reference. A failure here is reported, but the calling test goes
        // on.
        EXPECT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        return ini;
    }
    // Gives the raw text of the file, so a test can check the key names and line ends themselves
    // and not just what the getters make of them. The file name is appended directly, so Path()
    // has to end in a separator.
    std::string Contents() const
    {
        std::string text;
        ReadWholeFile(program_.Path() + "rda410sp.ini", text);
        return text;
    }

    ScopedProgramFolder program_;
};

TEST_F(Rda410spIniTest, FileBesideTheProgram)
{
    CRda410spIni ini;
    // The section name is checked before a file name is set, so it must not depend on one.
    EXPECT_EQ(ini.SectionName(), "Rda410sp");
    Opened(ini);
    EXPECT_EQ(ini.FullPath(), program_.Path() + "rda410sp.ini");
}

TEST_F(Rda410spIniTest, MissingFileGivesTheDefaults)
{
    CRda410spIni ini;
    Opened(ini);
    struct Port {
        int option;
        int defaultPort;
    };
    // A missing port reads as -1 and not 0, because 0 is a number PortOrDefault accepts as it
    // stands. With 0 as the missing value, the default port would not be used.
    for (const Port& p : {Port{ETHER_RDAPORT, DEFAULT_RDAPORT}, Port{ETHER_TOOLPORT, DEFAULT_TOOLPORT},
                          Port{ETHER_HARVMON, DEFAULT_HARVMONPORT}, Port{ETHER_BROADCASTPORT, DEFAULT_BROADCASTPORT}}) {
        EXPECT_EQ(ini.GetEtherValue(p.option), -1);
        EXPECT_EQ(PortOrDefault(ini.GetEtherValue(p.option), p.defaultPort), p.defaultPort);
    }
    // The loops here count from the first to the last enumerator of a group, so they rely on the
    // order of the enumerations. Moving an enumerator out of its group changes what is covered.
    for (int option = ETHER_SELECT_METHOD_IP; option <= ETHER_SUBNETMASK; ++option)
        EXPECT_EQ(ini.GetEtherValue(option), 0);
    for (int option = WRITE_PARAMETER; option <= WRITE_MULTISEND; ++option)
        EXPECT_EQ(ini.GetWriteValue(option), 0);
    for (int option = READ_PARAMETER; option <= READ_COPY; ++option)
        EXPECT_EQ(ini.GetReadValue(option), 0);
    EXPECT_EQ(ini.GetCommonValue(COMMON_TERM), 0);
    EXPECT_EQ(ini.GetCommonString(COMMON_PROJECTPATH), "");
    EXPECT_EQ(ListTree(program_.Path()), ""); // reading creates nothing
}

TEST_F(Rda410spIniTest, EveryIndexWritesItsKey)
{
    // One setting, with the setter and getter that share its index. The key is held separately
    // because a setter and getter that agreed on a wrong key would still pass a round trip; only
    // the text of the file shows that mistake.
    struct Row {
        bool (CRda410spIni::*set)(int, int);
        int (CRda410spIni::*get)(int) const;
        int option;
        const char* key;
    };
    const Row rows[] = {
        {&CRda410spIni::SetWriteValue, &CRda410spIni::GetWriteValue, WRITE_PARAMETER, "rda_opt_write_parameter"},
        {&CRda410spIni::SetWriteValue, &CRda410spIni::GetWriteValue, WRITE_PICTURE, "rda_opt_write_picture"},
        {&CRda410spIni::SetWriteValue, &CRda410spIni::GetWriteValue, WRITE_MULTISEND, "rda_opt_write_multisend"},
        {&CRda410spIni::SetReadValue, &CRda410spIni::GetReadValue, READ_PARAMETER, "rda_opt_read_parameter"},
        {&CRda410spIni::SetReadValue, &CRda410spIni::GetReadValue, READ_NEWPICTURE, "rda_opt_read_newpicture"},
        {&CRda410spIni::SetReadValue, &CRda410spIni::GetReadValue, READ_ALLPICTURE, "rda_opt_read_allpicture"},
        {&CRda410spIni::SetReadValue, &CRda410spIni::GetReadValue, READ_COPY, "rda_opt_read_copy"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_RDAPORT, "rda_opt_rdaport"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_TOOLPORT, "rda_opt_toolport"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_HARVMON, "rda_opt_harvmon"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_BROADCASTPORT, "rda_opt_broadcastport"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_SELECT_METHOD_IP, "rda_opt_select_method_ip"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_RD_IPADDRESS, "rda_opt_rd_ipaddress"},
        {&CRda410spIni::SetEtherValue, &CRda410spIni::GetEtherValue, ETHER_SUBNETMASK, "rda_opt_subnetmask"},
        {&CRda410spIni::SetCommonValue, &CRda410spIni::GetCommonValue, COMMON_TERM, "rda_opt_common_term"},
        {&CRda410spIni::SetCommonValue, &CRda410spIni::GetCommonValue, COMMON_MODEL, "rda_opt_common_model"},
    };
    // Each row gets its own value, 10 for the first up to 25 for the sixteenth, so an index that
    // landed on another row's key would read back a different number.
    int value = 10;
    for (const Row& row : rows) {
        {
            // The writing object ends with this block and another one reads, so the value cannot
            // come from state kept in the writer.
            CRda410spIni ini;
            EXPECT_TRUE((Opened(ini).*row.set)(row.option, value));
        }
        CRda410spIni ini;
        EXPECT_EQ((Opened(ini).*row.get)(row.option), value) << row.key;
        // The line ends on both sides make this match a complete line: 10 would not be found in
        // 100, nor the key inside a longer one. The first key also has a line end before it, that
        // of the section line.
        EXPECT_NE(Contents().find(std::string("\r\n") + row.key + "=" + std::to_string(value) + "\r\n"),
                  std::string::npos)
            << row.key;
        ++value;
    }
    // rfind with position 0 can match only at the very start, so this checks that the file begins
    // with the section line.
    EXPECT_EQ(Contents().rfind("[Rda410sp]\r\n", 0), 0u);
}

TEST_F(Rda410spIniTest, IndexesOutsideTheEnumerationsWriteAndReadNothing)
{
    CRda410spIni ini;
    Opened(ini);
    // A setter given an unknown index still returns true, so its result does not prove that
    // something was stored. The empty folder checked below does.
    EXPECT_TRUE(ini.SetReadValue(0, 1));
    EXPECT_TRUE(ini.SetReadValue(1, 1));
    EXPECT_TRUE(ini.SetWriteValue(3, 1));
    EXPECT_TRUE(ini.SetEtherValue(7, 1));
    EXPECT_TRUE(ini.SetCommonValue(-1, 1));
    EXPECT_EQ(ListTree(program_.Path()), "");
    // Stores a nonzero value first, so the reads that follow run against an existing file. An
    // index wrongly mapped to this key would give 1 instead of 0.
    ASSERT_TRUE(ini.SetReadValue(READ_COPY, 1));
    for (const int option : {0, 1, 6})
        EXPECT_EQ(ini.GetReadValue(option), 0) << option;
    // An unknown index gives 0, unlike a missing port, which gives -1.
    EXPECT_EQ(ini.GetEtherValue(7), 0);
    EXPECT_EQ(ini.GetEtherValue(-1), 0);
}

TEST_F(Rda410spIniTest, PortsOutsideTheRangeUseTheDefault)
{
    CRda410spIni ini;
    Opened(ini);
    struct Case {
        int stored;
        int used;
    };
    // The range runs from 0 to 65535 with both ends included: 65535 is used as stored, while 65536
    // and -5 fall back to 2001.
    for (const Case& c : {Case{65536, 2001}, Case{-5, 2001}, Case{70000, 2001}, Case{0, 0}, Case{65535, 65535},
                          Case{2101, 2101}}) {
        // The setter stores numbers outside the range as well; the limit is applied by
        // PortOrDefault after reading. Each pass overwrites the same key.
        ASSERT_TRUE(ini.SetEtherValue(ETHER_TOOLPORT, c.stored));
        EXPECT_EQ(PortOrDefault(ini.GetEtherValue(ETHER_TOOLPORT), DEFAULT_TOOLPORT), c.used) << c.stored;
    }
}

TEST_F(Rda410spIniTest, AddressIsStoredAsASignedNumber)
{
    const int32_t packed = PackIpAddress({192, 168, 1, 20});
    // The first part of the address is the highest byte: 192 x 16777216 + 168 x 65536 + 1 x 256 +
    // 20 = 3232235796. That is above the signed maximum, so 4294967296 comes off and -1062731500
    // remains.
    EXPECT_EQ(packed, -1062731500);
    {
        CRda410spIni ini;
        ASSERT_TRUE(Opened(ini).SetEtherValue(ETHER_RD_IPADDRESS, packed));
    }
    EXPECT_NE(Contents().find("rda_opt_rd_ipaddress=-1062731500\r\n"), std::string::npos);
    CRda410spIni ini;
    const std::array<uint8_t, 4> back = UnpackIpAddress(Opened(ini).GetEtherValue(ETHER_RD_IPADDRESS));
    EXPECT_EQ(back, (std::array<uint8_t, 4>{192, 168, 1, 20}));
    EXPECT_EQ(PackIpAddress({127, 255, 255, 255}), 2147483647);
    EXPECT_EQ(PackIpAddress({10, 0, 0, 1}), 167772161);
    EXPECT_EQ(PackIpAddress({128, 0, 0, 0}), INT32_MIN);
}

TEST_F(Rda410spIniTest, ProjectPathIsReadBackCutTo255Characters)
{
    // 20 characters of folder and 280 of filling give 300, which is 45 over the limit.
    const std::string path = "/home/user/projects/" + std::string(280, 'p');
    ASSERT_EQ(path.size(), 300u);
    {
        CRda410spIni ini;
        // Writing a path that is too long succeeds; the cut shows only when it is read.
        ASSERT_TRUE(Opened(ini).SetCommonString(COMMON_PROJECTPATH, path));
    }
    CRda410spIni ini;
    EXPECT_EQ(Opened(ini).GetCommonString(COMMON_PROJECTPATH), path.substr(0, 255));
}

// A path written whole and read back cut never ends inside a character: the character that
// the 255-byte limit falls into is left out whole, so the text read back is a beginning of
// the one written, made of whole characters. UTF-8 paths are cut as UTF-8; code page 932
// texts (whose second bytes look like UTF-8 continuation bytes) as code page 932.
struct CutCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string written;
    size_t keptBytes; // of the written text
};
// GoogleTest finds this through the namespace of CutCase and shows the name in its messages.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

std::string Repeated(std::string_view piece, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Adds the parameter to the common fixture, so TEST_P bodies can use Opened and the program folder
// as the plain tests do.
class ProjectPathCut : public Rda410spIniTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ProjectPathCut, ReadBackInWholeCharacters)
{
    const CutCase& c = GetParam();
    {
        CRda410spIni ini;
        ASSERT_TRUE(Opened(ini).SetCommonString(COMMON_PROJECTPATH, c.written));
    }
    // Holds for each case because each text is longer than 255 bytes.
    EXPECT_FALSE(CIniFile::HoldsWhole(c.written));
    CRda410spIni ini;
    // For "/a" and 100 three-byte characters, 253 bytes are left after the first two. 84
    // characters take 252 of them, and the one remaining byte cannot hold the next, so 254 bytes
    // are kept.
    EXPECT_EQ(Opened(ini).GetCommonString(COMMON_PROJECTPATH), c.written.substr(0, c.keptBytes));
}

// "あ" is three bytes in UTF-8; "😀" four; "亜" in code page 932 is 0x88 0x9F.
const CutCase kCutCases[] = {
    {"utf8_on_a_boundary", Repeated("\xE3\x81\x82", 100), 255},                   // 85 x 3
    {"utf8_one_byte_fits", "/a" + Repeated("\xE3\x81\x82", 100), 254},            // 2 + 84 x 3
    {"utf8_two_bytes_fit", "/" + Repeated("\xE3\x81\x82", 100) + "/", 253},       // 1 + 84 x 3
    {"utf8_four_byte_characters", "/" + Repeated("\xF0\x9F\x98\x80", 75), 253}, // 1 + 63 x 4
    {"cp932_second_byte_cut", Repeated("\x88\x9F", 150), 254},                     // 127 x 2
    {"cp932_on_a_boundary", "/" + Repeated("\x88\x9F", 150), 255},                 // 1 + 127 x 2
};
INSTANTIATE_TEST_SUITE_P(Texts, ProjectPathCut, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Exactly 85 three-byte characters fill the 255 bytes: read back whole.
TEST_F(Rda410spIniTest, A255BytePathOfWholeCharactersComesBackWhole)
{
    const std::string path = Repeated("\xE3\x81\x82", 85);
    // Together with the cut cases this fixes the limit as inclusive: 85 x 3 = 255 bytes still fit.
    ASSERT_TRUE(CIniFile::HoldsWhole(path));
    {
        CRda410spIni ini;
        ASSERT_TRUE(Opened(ini).SetCommonString(COMMON_PROJECTPATH, path));
    }
    CRda410spIni ini;
    EXPECT_EQ(Opened(ini).GetCommonString(COMMON_PROJECTPATH), path);
}

// Whether a text comes back as written is what the settings file's reader does to it, not its
// length alone: it trims blanks and tabs at both ends of a value, keeps a blank inside it and
// any other character, and a line end is not written at all. Each text is written and read
// back, and Fit must tell beforehand what came back.
struct FitCase {
    const char* name;
    std::string written;
    IniTextFit fit;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class ProjectPathFit : public Rda410spIniTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ProjectPathFit, FitTellsWhatIsReadBack)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(CIniFile::Fit(c.written), c.fit);
    // HoldsWhole must agree with Fit: true for whole, false for both altered and tooLong.
    EXPECT_EQ(CIniFile::HoldsWhole(c.written), c.fit == IniTextFit::whole);
    {
        CRda410spIni ini;
        // An earlier value makes a write that changes nothing visible. For the empty text, reading
        // back "" then shows that "/before" was really replaced and not that the key was missing.
        ASSERT_TRUE(Opened(ini).SetCommonString(COMMON_PROJECTPATH, "/before"));
        // The result is not checked, since the table includes texts with line ends, which are not
        // written. The read below decides.
        ini.SetCommonString(COMMON_PROJECTPATH, c.written);
    }
    CRda410spIni ini;
    const std::string readBack = Opened(ini).GetCommonString(COMMON_PROJECTPATH);
    // For altered and tooLong it is enough that the text differs; what exactly comes back is not
    // fixed here.
    if (c.fit == IniTextFit::whole)
        EXPECT_EQ(readBack, c.written);
    else
        EXPECT_NE(readBack, c.written);
}

// Length is judged on the text as given, before trimming: 255 bytes followed by a blank make 256
// and count as tooLong, although without the blank they would fit. The ideographic space is not
// among the trimmed characters, so a path ending in it stays whole.
const FitCase kFitCases[] = {
    {"plain", "/home/user/proj", IniTextFit::whole},
    {"empty", "", IniTextFit::whole},
    {"blank_inside", "/home/user/my proj/", IniTextFit::whole},
    {"signs_of_the_file", "/a=b;c[d]#e", IniTextFit::whole},
    {"ideographic_space_at_the_end", "/home/\xE3\x83\x87\xE3\x80\x80", IniTextFit::whole}, // デ, U+3000
    {"255_bytes", "/" + std::string(254, 'x'), IniTextFit::whole},
    {"trailing_blank", "/home/user/proj ", IniTextFit::altered},
    {"trailing_blank_behind_japanese", "/home/\xE3\x83\x87 ", IniTextFit::altered},
    {"trailing_tab", "/home/user/proj\t", IniTextFit::altered},
    {"leading_blank", " /home/user/proj", IniTextFit::altered},
    {"leading_tab", "\t/home/user/proj", IniTextFit::altered},
    {"line_feed", "/home/user/a\nb", IniTextFit::altered},
    {"carriage_return", "/home/user/a\rb", IniTextFit::altered},
    {"line_end_at_the_end", "/home/user/proj\r\n", IniTextFit::altered},
    {"256_bytes", "/" + std::string(255, 'x'), IniTextFit::tooLong},
    {"256_bytes_with_a_trailing_blank", "/" + std::string(254, 'x') + " ", IniTextFit::tooLong},
};
INSTANTIATE_TEST_SUITE_P(Texts, ProjectPathFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
