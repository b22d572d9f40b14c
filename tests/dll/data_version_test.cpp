// The data version text and Endian byte of a system.sys, read from its bytes by the one
// reader that VersionConvert, EndianConvert and OutPutCSV share.
#include "dll/exports/data_version.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "dll/exports/result_codes.h"

namespace {

// Bytes of a system.sys cut to size: the version text filled up to 8 bytes with NULs, then
// bytes numbered by their offset.
std::string SystemBytes(std::string version, size_t size)
{
    version.resize(kVersionTextSize, '\0');
    std::string bytes(std::max(size, kVersionTextSize), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    bytes.replace(0, kVersionTextSize, version);
    bytes.resize(size);
    return bytes;
}

TEST(DataVersion, VersionTextAndEndianByteByVersion)
{
    const struct {
        const char* name;
        std::string bytes;
        int result;
        const char* version; // nullptr: none read
        uint8_t endian;
    } cases[] = {
        {"own version: Endian at 17", SystemBytes("5000717", 64), kResultOk, "5000717", 17},
        {"3000001: at 17", SystemBytes("3000001", 18), kResultOk, "3000001", 17},
        {"3000000: right after the text", SystemBytes("3000000", 18), kResultOk, "3000000", 8},
        {"2500000 with one byte behind the text", SystemBytes("2500000", 9), kResultOk, "2500000", 8},
        {"eight characters, no NUL", SystemBytes("12345678", 64), kResultOk, "12345678", 17},
        {"Endian byte behind the end", SystemBytes("5000717", 17), kResultSourceTooShort, "5000717", 0xEE},
        {"old version without the byte after the text", SystemBytes("2500000", 8), kResultSourceTooShort,
         "2500000", 0xEE},
        {"seven bytes: no version text", SystemBytes("5000717", 7), kResultSourceTooShort, nullptr, 0xEE},
        {"nothing", std::string(), kResultSourceTooShort, nullptr, 0xEE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char version[kVersionTextSize + 1] = "--------";
        uint8_t endian = 0xEE;
        EXPECT_EQ(ReadSystemVersion(c.bytes, version, endian), c.result);
        EXPECT_STREQ(version, c.version ? c.version : "--------");
        EXPECT_EQ(endian, c.endian);
    }
}

TEST(DataVersion, OwnVersionOnlyWithItsTerminatingNul)
{
    const struct {
        std::string text;
        bool own;
    } cases[] = {{std::string("5000717") + '\0', true}, {"50007170", false}, {"5000716", false}, {"", false}};
    for (const auto& c : cases) {
        char version[kVersionTextSize + 1] = {};
        ASSERT_TRUE(ReadVersionText(c.text + std::string(8, '\0'), version));
        EXPECT_EQ(IsOwnDataVersion(version), c.own) << c.text;
    }
}

} // namespace
