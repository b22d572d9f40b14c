// The pieces the reads take out of a sensor's reply: file bytes only when the frame holds
// exactly the announced number of them, list names only as many as the count says and
// follow it, type numbers only as plain decimals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/client_reads.h"
#include "link/link_socket.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

// A checked reply frame with the data, as the link receives it.
LinkBuffer ReplyFrame(const std::string& data)
{
    LinkBuffer frame{};
    // n counts the bytes in front of the checksum: the 11 data bytes of the first test below make
    // it LINK_REPLY_DATA_OFFSET + 11, and empty data leaves it at the offset itself.
    const int n = static_cast<int>(data.size()) + LINK_REPLY_DATA_OFFSET;
    // An ASSERT_ macro cannot be used here because the function returns a value, so a header that
    // fails to build is reported and the helper carries on.
    EXPECT_TRUE(CLinkSocket::BuildHeader(frame, n, 1, "P11"));
    frame[14] = '0';
    frame[15] = '0';
    data.copy(frame.data() + LINK_REPLY_DATA_OFFSET, data.size());
    // The sum is taken over the first n bytes, so the status and the data have to be in place
    // before it; its two characters go behind them, at n and n + 1.
    const auto sum = CLinkSocket::MakeChecksum(frame.data(), n);
    frame[static_cast<size_t>(n)] = sum[0];
    frame[static_cast<size_t>(n) + 1] = sum[1];
    return frame;
}

TEST(ReplyData, IsWhatLiesBetweenStatusAndChecksum)
{
    // The commas, the carriage return and the colon would each cut the result short if the data
    // were taken up to a delimiter.
    const std::string data(",3,5,a,b\r:,", 11); // file bytes may hold anything
    const LinkBuffer frame = ReplyFrame(data);
    EXPECT_EQ(ReplyData(frame), data);
    EXPECT_EQ(ReplyData(ReplyFrame("")), "");
}

// The label becomes the end of the test's name, so it has to be unique in its list and free of
// spaces and punctuation other than the underscore.
struct FileCase {
    const char* label;
    std::string data;
    // With it the data starts with the number of parts and then the length, as in ",2,3,"; without
    // it the length comes first and an accepted reply counts as one part.
    bool withTotal;
    ReplyShape shape;
    uint32_t total;     // when ok
    std::string bytes;  // when ok
};

class FileReplyTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileReplyTest, BytesAreTakenOnlyWhenTheLengthFitsTheFrame)
{
    const FileCase& c = GetParam();
    ReplyFile file;
    // A value that no case expects, so a total written before the reply was found bad shows up.
    file.totalParts = 77;
    EXPECT_EQ(TakeFileReply(c.data, c.withTotal, file), c.shape);
    if (c.shape == ReplyShape::ok) {
        EXPECT_EQ(file.totalParts, c.total);
        EXPECT_EQ(file.bytes, c.bytes);
    } else {
        EXPECT_EQ(file.totalParts, 77u) << "nothing is taken from a reply that fails";
    }
}

// One closing comma may follow the bytes: ",1,2,a,," holds the two bytes "a,", while the same tail
// with length 1 leaves a comma too many. The closing comma may be missing only if the last byte is
// no comma itself: in ",2,4,x\r\n," four bytes do follow the length, but the last counts as the
// closing comma, so only three are left. A zero total is reported as such only when the length
// fits: ",0,3,abc," gives zeroTotal, ",0,4,abc," malformed. Ten digits are refused even where the
// value is 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FileReplyTest,
    ::testing::Values(
        FileCase{"whole", ",5,ab,cd,", false, ReplyShape::ok, 1, "ab,cd"},
        FileCase{"whole_without_closing_comma", ",5,ab,cd", false, ReplyShape::ok, 1, "ab,cd"},
        FileCase{"part", ",2,3,x\r\n,", true, ReplyShape::ok, 2, "x\r\n"},
        FileCase{"empty_file", ",1,0,,", true, ReplyShape::ok, 1, ""},
        FileCase{"empty_file_without_comma", ",1,0,", true, ReplyShape::ok, 1, ""},
        FileCase{"length_one_more", ",2,4,x\r\n,", true, ReplyShape::malformed, 0, ""},
        FileCase{"ends_in_comma_with_its_closing_comma", ",1,2,a,,", true, ReplyShape::ok, 1, "a,"},
        FileCase{"length_one_less", ",2,2,x\r\n,", true, ReplyShape::malformed, 0, ""},
        FileCase{"length_far_beyond", ",1,999999999,abc,", true, ReplyShape::malformed, 0, ""},
        FileCase{"two_closing_commas", ",1,1,a,,", true, ReplyShape::malformed, 0, ""},
        FileCase{"bytes_behind_the_closing_comma", ",1,1,a,b", true, ReplyShape::malformed, 0, ""},
        FileCase{"length_not_decimal", ",1,x,abc,", true, ReplyShape::malformed, 0, ""},
        FileCase{"negative_length", ",1,-1,,", true, ReplyShape::malformed, 0, ""},
        FileCase{"total_missing", ",3,abc,", true, ReplyShape::malformed, 0, ""},
        FileCase{"too_many_digits", ",1,0000000003,abc,", true, ReplyShape::malformed, 0, ""},
        FileCase{"no_data", "", false, ReplyShape::malformed, 0, ""},
        FileCase{"no_comma_in_front", "3,abc,", false, ReplyShape::malformed, 0, ""},
        FileCase{"zero_total", ",0,3,abc,", true, ReplyShape::zeroTotal, 0, ""},
        FileCase{"zero_total_malformed", ",0,4,abc,", true, ReplyShape::malformed, 0, ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct ListCase {
    const char* label;
    std::string data;
    bool taken;
    std::vector<std::string> names;
};

class ListReplyTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListReplyTest, TakesTheCountedNames)
{
    // The old entry must be gone in either outcome: unlike TakeFileReply, a list that fails leaves
    // the output empty instead of untouched.
    std::vector<std::string> names{"old"};
    EXPECT_EQ(TakeListReply(GetParam().data, names), GetParam().taken);
    EXPECT_EQ(names, GetParam().names);
}

// Names beyond the count are dropped, but too few fail the whole list. An empty name still counts
// as one, so ",2,0001,," gives "0001" and "".
INSTANTIATE_TEST_SUITE_P(
    Lists, ListReplyTest,
    ::testing::Values(ListCase{"two", ",2,0001,0007,", true, {"0001", "0007"}},
                      ListCase{"without_closing_comma", ",2,0001,0007", true, {"0001", "0007"}},
                      ListCase{"none", ",0,", true, {}},
                      ListCase{"more_names_than_counted", ",1,0001,0007,", true, {"0001"}},
                      ListCase{"fewer_names_than_counted", ",3,0001,0007,", false, {}},
                      ListCase{"empty_name_kept_for_the_name_check", ",2,0001,,", true, {"0001", ""}},
                      ListCase{"count_not_decimal", ",two,0001,0007,", false, {}},
                      ListCase{"count_missing", ",", false, {}}, ListCase{"no_data", "", false, {}},
                      ListCase{"huge_count", ",4294967295,0001,", false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Both the digits and the value are limited: "00001" passes with five digits, "000001" fails with
// six, and "65536" fails by its value alone.
TEST(TypeName, IsAPlainDecimalUpTo65535)
{
    for (const char* name : {"0", "0007", "2047", "65535", "00001"})
        EXPECT_TRUE(IsTypeName(name)) << name;
    // Type names become parts of file names, so dots and slashes of either kind must not get
    // through.
    for (const char* name : {"", "65536", "99999", "000001", "-1", "+1", "1a", " 1", "..", "0/1", "1\\"})
        EXPECT_FALSE(IsTypeName(name)) << name;
}

TEST(VersionReply, TakesModelAndVersion)
{
    std::string model;
    int32_t version = 0;
    ASSERT_TRUE(TakeVersionReply(",RDA410K ,5000717,", model, version));
    EXPECT_EQ(model, "RDA410K ");
    EXPECT_EQ(version, 5000717);
    // The same variables are used again, so this also shows that a second reply replaces the
    // first; its closing comma is missing and the last digit still counts.
    ASSERT_TRUE(TakeVersionReply(",RDA430KT,1010910", model, version));
    EXPECT_EQ(model, "RDA430KT");
    EXPECT_EQ(version, 1010910);
    for (const char* data : {"", ",", ",RDA410K ,", "RDA410K ,5000717,"})
        EXPECT_FALSE(TakeVersionReply(data, model, version)) << data;
}

// One of three is 33 percent and gives 30, two of three is 66 and gives 65; a total of zero gives
// 0 instead of a division by zero.
TEST(ProgressPercent, RoundsDownToAMultipleOfFive)
{
    EXPECT_EQ(ProgressPercent(0, 4), 0);
    EXPECT_EQ(ProgressPercent(3, 4), 75);
    EXPECT_EQ(ProgressPercent(1, 3), 30);
    EXPECT_EQ(ProgressPercent(2, 3), 65);
    EXPECT_EQ(ProgressPercent(3, 3), 100);
    EXPECT_EQ(ProgressPercent(1, 0), 0);
}

TEST(ReceivedFile, CreateEmptiesAFileOfThatName)
{
    TempFolder folder;
    const std::string path = folder.Path() + "0001.typ";
    // Longer than the six bytes written later, so a Create that kept the old contents would leave
    // a tail behind them.
    ASSERT_TRUE(WriteWholeFile(path, "an older file, longer than the new one"));
    ReceivedFile file;
    ASSERT_TRUE(file.Create(path));
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after "new".
    EXPECT_TRUE(file.Write(std::string("new\0,\r", 6)));
    EXPECT_TRUE(file.Write(""));
    EXPECT_TRUE(file.Close());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, std::string("new\0,\r", 6));
    // Create does not make the folders on the way to the file; a missing one is a failure.
    EXPECT_FALSE(file.Create(folder.Path() + "missing/0001.typ"));
}

} // namespace
