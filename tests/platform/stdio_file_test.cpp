#include "platform/stdio_file.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(StdioFile, WritesCrLfAndReadsLinesWithoutLineEnds)
{
    TempFolder dir;
    const std::string path = dir.Path() + "t.txt";
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path, CStdioFile::modeWrite));
        out.WriteString("a=1\nb=2\n");
        out.WriteString("c\rd\nlast");
        EXPECT_TRUE(out.Close());
    }
    std::string raw;
    ASSERT_TRUE(ReadWholeFile(path, raw));
    EXPECT_EQ(raw, "a=1\r\nb=2\r\nc\rd\r\nlast");

    CStdioFile in;
    ASSERT_TRUE(in.Open(path, CStdioFile::modeRead));
    std::string line;
    std::vector<std::string> lines;
    while (in.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "b=2", "c\rd", "last"}));
}

TEST(StdioFile, MemoryFileServesTheSameLines)
{
    CStdioFile in;
    in.OpenMemoryRead("x\r\ny\n\nz");
    std::string line;
    std::vector<std::string> lines;
    while (in.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "y", "", "z"}));

    CStdioFile out;
    EXPECT_FALSE(out.IsOpen());
    out.OpenMemoryWrite();
    out.WriteString("k=v\n");
    EXPECT_EQ(out.MemoryText(), "k=v\n");
}

TEST(StdioFile, MissingFileDoesNotOpen)
{
    CStdioFile in;
    EXPECT_FALSE(in.Open("/nonexistent/folder/x", CStdioFile::modeRead));
    std::string line;
    EXPECT_FALSE(in.ReadString(line));
}

} // namespace
