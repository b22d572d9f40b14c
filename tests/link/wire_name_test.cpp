// The check of names that come off the wire before they are joined to a folder, and names
// with awkward characters pushed by the simulated sensor to the result server.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/file_util.h"
#include "tests/link/result_server_support.h"
#include "tests/support/awkward_names.h"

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
                      NameCase{"cp932_trail_backslash", "\x95\x5c.bmp", true},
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

// Every awkward character is a character of its own, not a separator, whatever its bytes
// are: the name is joined byte for byte. Behind a backslash of its own it is refused still.
TEST(WireName, AwkwardCharactersAreJoinedByteForByte)
{
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        for (const std::string& name : {awkward.text + ".bmp", "REC" + awkward.text, "A" + awkward.text + "B"}) {
            std::string path;
            EXPECT_TRUE(CFileUtil::JoinWireName("/work/temp/image", name, path)) << awkward.what;
            EXPECT_EQ(path, "/work/temp/image/" + name) << awkward.what;
        }
        std::string path = "untouched";
        EXPECT_FALSE(CFileUtil::JoinWireName("/work", "a\\" + awkward.text, path)) << awkward.what;
        EXPECT_FALSE(CFileUtil::JoinWireName("/work", awkward.text + "/x", path)) << awkward.what;
        EXPECT_EQ(path, "untouched");
    }
}

class AwkwardNamesPushed : public ResultServerTest {};

// A sensor pushes one result whose images carry every awkward name: each image is answered 00
// and stored under its name byte for byte, in order.
TEST_F(AwkwardNamesPushed, EveryImageIsStoredUnderItsName)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    std::vector<std::string> names;
    std::vector<std::string> arguments{"--push", "1", "--image-size", "100"};
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        names.push_back(awkward.text + ".bmp");
        arguments.push_back("--image-name");
        arguments.push_back(names.back());
    }
    arguments.push_back("--images");
    arguments.push_back(std::to_string(names.size()));
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimArgs(arguments)));
    const SimPushLine line = ParseSimPushLine(sim.ReadLine());
    EXPECT_EQ(sim.Stop(), 0);
    ASSERT_TRUE(line.valid);
    EXPECT_EQ(line.results, 1);
    EXPECT_EQ(line.images, static_cast<long>(names.size()));
    EXPECT_EQ(line.refused, 0);
    const std::vector<Stored> records = Records(context_.stores[0], 1, 1);
    ASSERT_EQ(records.size(), 1u);
    std::vector<std::string> stored;
    for (const auto& [name, bytes] : records[0].images) {
        stored.push_back(name);
        EXPECT_EQ(bytes.size(), 100u);
    }
    EXPECT_EQ(stored, names);
    EXPECT_EQ(StoredHash(context_.stores[0], 1, 1), line.hash);
}

} // namespace
