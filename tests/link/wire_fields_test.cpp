// The one decimal reader and the one field splitter that every frame and queue text goes
// through, and the file helpers the link's folders share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "link/file_util.h"
#include "link/wire_fields.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/support/temp_folder.h"

namespace {

// The whole text must be an optional '-' and digits, with leading zeros allowed, and the value
// must fit int32_t. The twenty nines do not fit 64 bits either, so a reader that merely used a
// wider type would still fail on them.
TEST(WireFields, ParseDecimal)
{
    const struct {
        std::string_view text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},           {"7", 7},           {"000123", 123},         {"-1", -1},
        {"2147483647", INT32_MAX},              {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},          {"99999999999999999999", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"+1", std::nullopt},    {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"12abc", std::nullopt}, {"0x1f", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        int32_t value = 55;
        EXPECT_EQ(ParseDecimal(c.text, value), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(55)) << "a failed read leaves the value alone";
    }
}

// The limit is on the digits and not on the value: 000000003 is read as 3, while 0000000003 has
// ten digits and is refused. Nine digits reach 999999999 at most, which int32_t holds. No sign is
// taken, not even in -0.
TEST(WireFields, ParseCount)
{
    const struct {
        std::string_view text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0}, {"123", 123}, {"999999999", 999999999}, {"000000003", 3}, {"0000000003", std::nullopt},
        {"1000000000", std::nullopt}, {"-1", std::nullopt}, {"-0", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        int32_t value = 55;
        EXPECT_EQ(ParseCount(c.text, value), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(55));
    }
}

// A field counts only when a comma closes it, and the data must open with a comma. In ",a,b" with
// two asked, "a" is closed and filled, "b" is not and becomes the rest, so one field is returned.
// Data without the opening comma gives no fields and an empty rest.
TEST(WireFields, SplitFields)
{
    const struct {
        std::string_view data;
        size_t asked;
        std::vector<std::string_view> fields;
        std::string_view rest;
    } cases[] = {
        {",1,0,12,5,abcde", 4, {"1", "0", "12", "5"}, "abcde"},
        {",1,0,12,5,a,b,", 4, {"1", "0", "12", "5"}, "a,b,"},
        {",a,b,", 2, {"a", "b"}, ""},
        {",a,,b", 3, {"a", ""}, "b"},
        {",a,b", 2, {"a"}, "b"},
        {",a", 1, {}, "a"},
        {",", 1, {}, ""},
        {"a,b,", 2, {}, ""},
        {"", 1, {}, ""},
        {",x,y,z,", 0, {}, "x,y,z,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data));
        std::vector<std::string_view> fields(c.asked);
        // The starting text shows that the rest is written in every case, also when it ends up
        // empty.
        std::string_view rest = "unchanged";
        const size_t filled = SplitFields(c.data, fields, rest);
        fields.resize(filled);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(rest, c.rest);
    }
}

// An empty folder must stay empty: with a slash added it would name the root folder.
TEST(FileUtilHelpers, WithSlashLeavesAnEmptyFolderEmpty)
{
    EXPECT_EQ(WithSlash(""), "");
    EXPECT_EQ(WithSlash("a"), "a/");
    EXPECT_EQ(WithSlash("a/"), "a/");
    EXPECT_EQ(WithSlash("/"), "/");
}

// The upgrade's fixed names are found as the folder spells them.
TEST(FileUtilHelpers, AFixedFileIsFoundAsSpelled)
{
    TempFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "Upgrade.INF", "x"));
    // This name matches exactly, so only the kind of entry can rule it out.
    ASSERT_TRUE(CreateFolder(folder.Path() + "fpga.mot"));
    EXPECT_EQ(FindListedName(folder.Path(), "upgrade.inf", EntryKind::File), "Upgrade.INF");
    EXPECT_EQ(FindListedName(folder.Path(), "fpga.mot", EntryKind::File), "") << "a folder is no file";
    EXPECT_EQ(FindListedName(folder.Path(), "boot.mot", EntryKind::File), "");
}

} // namespace
