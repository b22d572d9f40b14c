// The check of names that come off the wire before they are joined to a folder.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "link/file_util.h"

namespace {

struct NameCase {
    const char* label;
    std::string name;
    bool accepted;
};

class WireNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(WireNameTest, OnlyPlainNamesAreJoined)
{
    std::string path = "untouched";
    EXPECT_EQ(CFileUtil::JoinWireName("/work/temp/image/", GetParam().name, path), GetParam().accepted);
    EXPECT_EQ(path, GetParam().accepted ? "/work/temp/image/" + GetParam().name : "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Names, WireNameTest,
    ::testing::Values(NameCase{"image", "000001.BMP", true}, NameCase{"group", "REC00000012", true},
                      NameCase{"cp932", "\x83\x65\x83\x58\x83\x67.bmp", true},
                      NameCase{"cp932_trail_backslash", "\x95\x5c.bmp", false},
                      NameCase{"longest", std::string(259, 'a'), true}, NameCase{"too_long", std::string(260, 'a'), false},
                      NameCase{"empty", "", false}, NameCase{"dot", ".", false}, NameCase{"dotdot", "..", false},
                      NameCase{"hidden", ".bashrc", false}, NameCase{"parent_path", "../../etc/passwd", false},
                      NameCase{"absolute", "/etc/passwd", false}, NameCase{"slash", "a/b", false},
                      NameCase{"backslash", "..\\..\\x", false}, NameCase{"drive", "C:x", false},
                      NameCase{"newline", "a\nb", false}, NameCase{"carriage_return", "a\r", false},
                      NameCase{"tab", "a\tb", false}, NameCase{"escape", "\x1b[2J", false},
                      NameCase{"delete", "a\x7f", false}, NameCase{"zero_byte", std::string("a\0b", 3), false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WireName, JoinedPathWithinThePlatformLimit)
{
    std::string path;
    const std::string name(200, 'n');
    std::string folder(PATH_MAX - 202, 'f');
    EXPECT_TRUE(CFileUtil::JoinWireName(folder, name, path)); // '/' added: PATH_MAX - 1 in all
    EXPECT_EQ(path.size(), static_cast<size_t>(PATH_MAX - 1));
    folder += 'f';
    EXPECT_FALSE(CFileUtil::JoinWireName(folder, name, path));
}

} // namespace
