#include "dll/engine/param_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ParamText, MakeParamKey)
{
    const struct {
        const char* prefix;
        const char* name;
        int i, j;
        const char* key;
    } cases[] = {
        {"System", "CameraKind", 0, -1, "System.CameraKind_0"},
        {"", "ObjectInf", -1, -1, "ObjectInf"},
        {"A", "B", -1, 3, "A.B_3"},
        {"A", "B", 2, 3, "A.B_2_3"},
        {"System.StCamera", "Gain", -1, -1, "System.StCamera.Gain"},
        {"A", "B", 2147483647, 10, "A.B_2147483647_10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeParamKey(c.prefix, c.name, c.i, c.j), c.key);
}

TEST(ParamText, WritersProduceTheLineFormat)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    EXPECT_EQ(WriteParamInt("S", "I", -12, &out), 1);
    EXPECT_EQ(WriteParamBool("S", "F", 2, &out, 0), 1);
    EXPECT_EQ(WriteParamBool("S", "F", 0, &out, 1), 1);
    EXPECT_EQ(WriteParamDouble("S", "D", 1.5, &out), 1);
    EXPECT_EQ(WriteParamDouble("S", "D", -0.0005, &out, 2), 1);
    EXPECT_EQ(WriteParamFloat("S", "R", 0.25F, &out), 1);
    EXPECT_EQ(WriteParamString("S", "T", "a=b ", &out), 1);
    EXPECT_EQ(WriteParamLine("S.K_1_2", "v", &out), 1);
    // Nothing is written for an empty prefix or name or a missing value or file.
    EXPECT_EQ(WriteParamInt("", "I", 1, &out), 0);
    EXPECT_EQ(WriteParamInt("S", "", 1, &out), 0);
    EXPECT_EQ(WriteParamString("S", "T", nullptr, &out), 0);
    EXPECT_EQ(WriteParamInt("S", "I", 1, nullptr), 0);
    EXPECT_EQ(WriteParamLine("", "v", &out), 0);
    EXPECT_EQ(out.MemoryText(),
              "S.I=-12\n"
              "S.F_0=TRUE\n"
              "S.F_1=FALSE\n"
              "S.D=1500.000000\n"
              "S.D_2=-0.500000\n"
              "S.R=0.250000\n"
              "S.T=a=b \n"
              "S.K_1_2=v\n");
}

ParamKeyMap MapOf(const std::string& text)
{
    CStdioFile in;
    in.OpenMemoryRead(text);
    ParamKeyMap map{{"stale", "x"}};
    ReadParamKeyMap(&in, &map);
    return map;
}

TEST(ParamText, KeyMapLines)
{
    const ParamKeyMap map = MapOf("Key=a=b\r\n"
                                  "Key =1\r\n"
                                  "Dup=first\r\n"
                                  "Dup=second\r\n"
                                  "Empty=\r\n"
                                  "no equals sign\r\n"
                                  "==Lead=x\r\n"
                                  "Tail=v  \n"
                                  "====\n");
    const ParamKeyMap expected = {
        {"Key", "a=b"}, {"Key ", "1"}, {"Dup", "second"}, {"Empty", ""}, {"Lead", "=Lead=x"}, {"Tail", "v  "},
    };
    EXPECT_EQ(map, expected);
}

// The in-memory parse reads each text as the line reader does, into a fresh map and into a
// map that held another text, of which nothing stays.
TEST(ParamText, KeyMapOfTextMatchesTheLineReader)
{
    const std::string earlier = "Dup=an earlier value much longer than any below\r\n"
                                "Only.In.The.Earlier.Text.With.A.Long.Key=1\n"
                                "Key=old\n";
    using namespace std::string_literals;
    const std::string texts[] = {
        "Key=a=b\r\nKey =1\r\nDup=first\r\nDup=second\r\nEmpty=\r\nno equals sign\r\n==Lead=x\r\n====\n",
        "Last=no line end",
        "Last=cr kept without a line end\r",
        "A=1\n\n\r\nB=2\r\r\n",
        "",
        "\n",
        "Nul=a\0b\nK\0ey=v\n"s,
        "Dup=1\nDup=2\nDup=3\nOther=x\nDup=4\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const ParamKeyMap expected = MapOf(text);
        ParamKeyMap fresh;
        ParseParamKeyText(text, &fresh);
        EXPECT_EQ(fresh, expected);
        ParamKeyMap refilled;
        ParseParamKeyText(earlier, &refilled);
        ParseParamKeyText(text, &refilled);
        EXPECT_EQ(refilled, expected);
    }
}

// A text of many keys, some of them again later: every key is found with its last value,
// also after values set from outside the text and after copies and moves, each outliving
// the map and the text it came from.
TEST(ParamText, KeyMapOfALargeTextOutlivesItsSources)
{
    std::string text;
    std::vector<std::pair<std::string, std::string>> expected;
    for (int n = 0; n < 3000; ++n) {
        const std::string key = "Objtype.Set_Custom_" + std::to_string(n % 4) + ".Item_" + std::to_string(n);
        text += key + "=" + std::to_string(n) + "\r\n";
        expected.emplace_back(key, std::to_string(n));
    }
    for (int n = 0; n < 3000; n += 7) {
        text += expected[static_cast<size_t>(n)].first + "=again " + std::to_string(n) + "\n";
        expected[static_cast<size_t>(n)].second = "again " + std::to_string(n);
    }
    ParamKeyMap copied;
    ParamKeyMap moved;
    {
        ParamKeyMap map;
        ParseParamKeyText(text, &map);
        std::string outside = "Outside.Key";
        std::string value = "outside value longer than any short string buffer";
        map.Set(outside, value);
        map.Set(expected[5].first, value); // a key of the text given a value from outside
        outside.assign(outside.size(), 'x');
        value.assign(value.size(), 'y');
        copied = map;
        moved = std::move(map);
    }
    expected.emplace_back("Outside.Key", "outside value longer than any short string buffer");
    expected[5].second = expected.back().second;
    for (const ParamKeyMap* map : {&copied, &moved}) {
        ASSERT_EQ(map->size(), expected.size());
        // In the order written, backwards, and with a missing key between each two.
        for (const auto& [key, value] : expected) {
            const std::string_view* found = map->Find(key);
            ASSERT_NE(found, nullptr) << key;
            EXPECT_EQ(*found, value) << key;
        }
        for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
            const std::string_view* found = map->Find(it->first);
            ASSERT_NE(found, nullptr) << it->first;
            EXPECT_EQ(*found, it->second) << it->first;
            EXPECT_FALSE(map->Contains(it->first + "_0"));
        }
        EXPECT_FALSE(map->Contains("Objtype.Set_Custom_0.Item_3000"));
        EXPECT_FALSE(map->Contains("Objtype.Set_Custom_0.Item_"));
        EXPECT_FALSE(map->Contains(""));
    }
    EXPECT_EQ(copied, moved);
    copied.Set("Outside.Key", "changed");
    EXPECT_FALSE(copied == moved);
    // A map moved from is empty and takes keys again.
    ParamKeyMap from = std::move(moved);
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move)
    moved.Set("K", "v");
    EXPECT_EQ(moved, (ParamKeyMap{{"K", "v"}}));
}

// A lookup by a key's prefix, name and indices finds what a lookup by the whole key finds: whichever entry
// comes next in the map, a key that only starts like it, or that it only starts like, is
// another key.
TEST(ParamText, KeyMapLookupByPrefixNameAndIndicesIsTheLookupOfTheWholeKey)
{
    const ParamKeyMap map{{"A.B", "1"},   {"A.B_1", "2"},   {"A.B_10", "3"}, {"A.B_1_2", "4"},  {"A.BC", "5"},
                          {"A.B.C", "6"}, {"AB.C", "7"},    {"A", "8"},      {"A.B_1_20", "9"}, {"A.B_-1", "10"},
                          {"B", "11"},    {"A.B_0_1", "12"}};
    const struct {
        const char* prefix;
        const char* name;
        int i, j;
    } lookups[] = {
        {"A", "B", -1, -1}, {"A", "B", 1, -1}, {"A", "B", 10, -1}, {"A", "B", 1, 2},  {"A", "BC", -1, -1},
        {"A.B", "C", -1, -1}, {"AB", "C", -1, -1}, {"A", "B", 1, 20}, {"", "B", -1, -1}, {"", "A", -1, -1},
        {"A", "B", -1, 1}, {"A", "B", 0, 1}, {"A", "B", 2, -1}, {"A", "", -1, -1}, {"A.", "B", -1, -1},
        {"A", "B", 1, 0}, {"", "A.B", 1, -1}, {"A", "B_1", -1, 2},
    };
    // Each lookup after every possible last-found entry, so that each entry is once the guess.
    for (const ParamKeyMap::Entry& before : map) {
        for (const auto& l : lookups) {
            const std::string whole = MakeParamKey(l.prefix, l.name, l.i, l.j);
            const std::string_view* expected = map.Find(whole);
            ASSERT_NE(map.Find(before.first), nullptr);
            const std::string_view* found = map.FindKey(l.prefix, l.name, l.i, l.j);
            EXPECT_EQ(found, expected) << whole << " after " << before.first;
        }
    }
}

TEST(ParamText, ReadersTable)
{
    const ParamKeyMap map = MapOf("S.I=-12\nS.Big=99999999999\nS.Junk=abc\n"
                                  "S.F_0=FALSE\nS.F_1=FALSE \nS.F_2=false\nS.F_3=0\n"
                                  "S.D=1500.000000\nS.Dbad=abc\nS.R=0.25\nS.Rbad=x\nS.T=a=b \nBare=1\n");
    struct IntCase {
        const char* name;
        int result;
        int value;
    };
    for (const IntCase& c : {IntCase{"I", 0, -12}, IntCase{"Big", 0, 2147483647}, IntCase{"Junk", 0, 0},
                             IntCase{"Missing", 1, 77}}) {
        int v = 77;
        EXPECT_EQ(ReadParamInt("S", c.name, &v, &map), c.result) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    struct BoolCase {
        int index;
        uint8_t value;
    };
    for (const BoolCase& c : {BoolCase{0, 0}, BoolCase{1, 1}, BoolCase{2, 1}, BoolCase{3, 1}}) {
        uint8_t v = 9;
        EXPECT_EQ(ReadParamBool("S", "F", &v, &map, c.index), 0);
        EXPECT_EQ(v, c.value) << c.index;
    }
    double d = 7;
    EXPECT_EQ(ReadParamDouble("S", "D", &d, &map), 0);
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_EQ(ReadParamDouble("S", "Dbad", &d, &map), 0);
    EXPECT_EQ(d, 0.0);
    float f = 3;
    EXPECT_EQ(ReadParamFloat("S", "R", &f, &map), 0);
    EXPECT_EQ(f, 0.25F);
    EXPECT_EQ(ReadParamFloat("S", "Rbad", &f, &map), 0);
    EXPECT_EQ(f, 0.25F); // scanned nothing: unchanged
    std::string s;
    EXPECT_EQ(ReadParamString("S", "T", &s, &map), 0);
    EXPECT_EQ(s, "a=b ");
    EXPECT_EQ(ReadParamLine("S.T", &s, &map), 0);
    EXPECT_EQ(ReadParamLine("S.Nope", &s, &map), 1);

    // An empty prefix is not looked up, even where the map holds the bare name.
    int v = 5;
    EXPECT_EQ(ReadParamInt("", "Bare", &v, &map), 2);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(ReadParamInt("S", "I", nullptr, &map), 2);
    EXPECT_EQ(ReadParamInt("S", "I", &v, nullptr), 2);
    EXPECT_EQ(ReadParamLine("", &s, &map), 2);
}

TEST(ParamText, FlagsAndDoublesThroughText)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    WriteParamBool("S", "F", 2, &out);
    WriteParamDouble("S", "D", 1.5, &out);
    const ParamKeyMap map = MapOf(out.MemoryText());
    uint8_t flag = 0;
    double d = 0;
    ReadParamBool("S", "F", &flag, &map);
    ReadParamDouble("S", "D", &d, &map);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(d, 1.5);
}

// A double's text read back is written as the same text again, for every value a record can
// hold: repeated conversions to text and back do not drift it. The named values sit where six
// decimals of the value x 1000 no longer tell neighbouring doubles apart (from 2^31 and 2^32
// on), where a fuzz run found a value drifting (7.36e222), at the ends of the range and past
// them; the drawn ones cover every magnitude and bit pattern.
TEST(ParamText, DoubleTextReadsBackAsTheSameText)
{
    std::vector<double> values = {
        0.0, -0.0, 1.5, -0.0005, 1e-300, DBL_TRUE_MIN, -DBL_MIN,
        4223193.9787904555, -4209096.5035781935, -8436114.6549847554, 4251897.4006953966, 2147483.647,
        2147483647 / 1000.0, -2147483647 / 1000.0, 0x1p31 / 1000, 0x1p32 / 1000, 0x1p33 / 1000, 0x1p52 / 1000,
        0x1p53 / 1000, 7.3610235810033158e222, 1e300, DBL_MAX / 1000, DBL_MAX, -DBL_MAX, HUGE_VAL, -HUGE_VAL,
        std::nan(""),
    };
    std::mt19937_64 draw(47);
    std::uniform_real_distribution<double> exponent(-3, 20);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::copysign(std::pow(10.0, exponent(draw)), i % 2 ? 1.0 : -1.0));
        const uint64_t bits = draw();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    for (const double value : values) {
        const std::string text = FormatParamDouble(value);
        EXPECT_EQ(FormatParamDouble(ParseParamDouble(text)), text) << "value " << value;
    }
}

TEST(ParamText, DoubleTextIsTheValueTimes1000)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1500.000000", 1.5}, {"-0.500000", -0.0005}, {"2147483647.000000", 2147483.647}, {"5000.000000", 5.0},
        {"1", 0.001}, {"junk", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseParamDouble(c.text), c.value) << c.text;
}

TEST(ParamText, FileOnDiskHasCrLfLines)
{
    TempFolder dir;
    const std::string path = dir.Path() + "system.txt";
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path, CStdioFile::modeWrite));
        WriteParamInt("System", "A", 1, &out);
        WriteParamInt("System", "B", 2, &out, 0);
    }
    std::string raw;
    ASSERT_TRUE(ReadWholeFile(path, raw));
    EXPECT_EQ(raw, "System.A=1\r\nSystem.B_0=2\r\n");
    CStdioFile in;
    ASSERT_TRUE(in.Open(path, CStdioFile::modeRead));
    ParamKeyMap map;
    ReadParamKeyMap(&in, &map);
    EXPECT_EQ(map, (ParamKeyMap{{"System.A", "1"}, {"System.B_0", "2"}}));
}

} // namespace
