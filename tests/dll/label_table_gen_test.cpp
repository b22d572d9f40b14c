// The build step that turns the UTF-8 label table into code page 932: a text that code
// page 932 cannot hold, or a malformed row, fails the build and writes nothing.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

int RunGenerator(const std::string& table, const std::string& output)
{
    const std::string command =
        std::string(LABEL_TABLE_GEN_PATH) + " '" + table + "' '" + output + "' 2>/dev/null";
    return std::system(command.c_str());
}

TEST(LabelTableGen, ConvertsAndEscapes)
{
    TempFolder dir;
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "t.tsv", "# comment\n0\t\"品種 \\\"x\\\\\"\t\"?\"\n1\t\"\"\t\"\"\n"));
    ASSERT_EQ(RunGenerator(dir.Path() + "t.tsv", dir.Path() + "t.inc"), 0);
    std::string inc;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "t.inc", inc));
    EXPECT_NE(inc.find("{{\"\\225i\\216\\355 \\\"x\\\\\", \"\\077\"}},\n{{\"\", \"\"}},\n"), std::string::npos)
        << inc;
}

// The string table: rows from the id given, with line breaks in the texts.
TEST(LabelTableGen, RowsFromAFirstIdWithLineBreaks)
{
    TempFolder dir;
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "s.tsv", "1000\t\"a\\nb\"\t\"c\"\n1001\t\"\"\t\"\"\n"));
    const std::string command = std::string(LABEL_TABLE_GEN_PATH) + " '" + dir.Path() + "s.tsv' '" + dir.Path() +
                                "s.inc' 1000 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string inc;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "s.inc", inc));
    EXPECT_NE(inc.find("{{\"a\\012b\", \"c\"}},\n{{\"\", \"\"}},\n"), std::string::npos) << inc;
    // Without the first id, the rows must begin at 0.
    EXPECT_NE(RunGenerator(dir.Path() + "s.tsv", dir.Path() + "t.inc"), 0);
    EXPECT_FALSE(FileExists(dir.Path() + "t.inc"));
}

TEST(LabelTableGen, RefusesWhatCodePage932CannotHold)
{
    TempFolder dir;
    const struct {
        const char* name;
        const char* table;
    } cases[] = {
        {"emoji", "0\t\"\xF0\x9F\x98\x80\"\t\"x\"\n"},
        {"hangul", "0\t\"x\"\t\"\xED\x95\x9C\"\n"},
        // Characters that iconv would quietly turn into look-alikes of code page 932.
        {"yen sign", "0\t\"\xC2\xA5\"\t\"x\"\n"},
        {"wave dash", "0\t\"1\xE3\x80\x9C" "2\"\t\"x\"\n"},
        {"minus sign", "0\t\"x\"\t\"\xE2\x88\x92\"\n"},
        {"invalid UTF-8", "0\t\"\xE3\x81\"\t\"x\"\n"},
        {"id not a number", "x\t\"a\"\t\"b\"\n"},
        {"id with a sign", "+0\t\"a\"\t\"b\"\n"},
        {"id with trailing text", "0a\t\"a\"\t\"b\"\n"},
        {"CR line end", "0\t\"a\"\t\"b\"\r\n"},
        {"gap in ids", "0\t\"a\"\t\"b\"\n2\t\"a\"\t\"b\"\n"},
        {"unquoted", "0\ta\t\"b\"\n"},
        {"one column", "0\t\"a\"\n"},
        {"bad escape", "0\t\"a\\t\"\t\"b\"\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(dir.Path() + "bad.tsv", c.table));
        EXPECT_NE(RunGenerator(dir.Path() + "bad.tsv", dir.Path() + "bad.inc"), 0) << c.name;
        EXPECT_FALSE(FileExists(dir.Path() + "bad.inc")) << c.name;
    }
}

} // namespace
