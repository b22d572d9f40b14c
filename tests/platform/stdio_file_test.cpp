/*
 * Checks the line ends, buffering and failure reports of CStdioFile. What WriteString puts out is
 * read back either raw through ReadWholeFile, which shows the bytes on disk, or line by line
 * through ReadString, which returns false once nothing is left. A writer has to be closed, by
 * Close or by leaving its scope, before its file is read, because text may still be held back.
 */
#include "platform/stdio_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "tests/support/file_size_limit.h"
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
        // A lone '\r' is data, not a line end: it is neither changed on writing nor splits the
        // line on reading. The last line gets no line end added.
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

// Many short texts, more than the file holds back before it writes: every one reaches the
// disk in order, the last ones when the file is closed by going out of scope.
TEST(StdioFile, ManyShortTextsArriveWholeAndInOrder)
{
    TempFolder dir;
    const std::string path = dir.Path() + "long.txt";
    std::string expected;
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path, CStdioFile::modeWrite));
        for (int i = 0; i < 30000; ++i) {
            const std::string text = std::to_string(i) + (i % 3 == 0 ? "\n" : ",");
            out.WriteString(text);
            expected += std::to_string(i) + (i % 3 == 0 ? "\r\n" : ",");
        }
        out.WriteString("");
        out.WriteString("\n\nend");
        expected += "\r\n\r\nend";
    }
    // Guards the premise that the text outgrows the buffer: the numbers, separators and added '\r'
    // come to about 175 KiB.
    ASSERT_GT(expected.size(), size_t{128 * 1024});
    std::string raw;
    ASSERT_TRUE(ReadWholeFile(path, raw));
    EXPECT_EQ(raw, expected);
}

// A write the disk refuses is reported by Close, whether it failed while writing or at the end.
TEST(StdioFile, RefusedWriteIsReportedByClose)
{
    TempFolder dir;
    // Each line takes 24 bytes on disk, 1,200,000 in all, so both limits are exceeded, one almost
    // at once and one after much has been written.
    for (const size_t limit : {size_t{100}, size_t{200 * 1024}}) {
        const std::string path = dir.Path() + "full" + std::to_string(limit) + ".txt";
        // 2 sets a failed open apart from the expected 1; 0 would mean the loss went unreported.
        const int code = RunWithFileSizeLimit(limit, [&] {
            CStdioFile out;
            if (!out.Open(path, CStdioFile::modeWrite))
                return 2;
            for (int i = 0; i < 50000; ++i)
                out.WriteString("a line of the document\n");
            return out.Close() ? 0 : 1;
        });
        EXPECT_EQ(code, 1) << limit;
    }
}

TEST(StdioFile, MemoryFileServesTheSameLines)
{
    CStdioFile in;
    // "\r\n" and a bare "\n" both end a line, and two in a row give an empty line.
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
    // Text written to memory keeps its bare '\n', unlike text written to disk.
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
