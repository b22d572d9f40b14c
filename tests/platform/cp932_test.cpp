/*
 * Checks conversion between UTF-8 and code page 932 both ways against fixed bytes, and that
 * unconvertible input yields a false result.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

struct Cp932Case {
    const char* utf8;
    std::string cp932;
};

TEST(Cp932, KnownTextsRoundTrip)
{
    // A pair's second byte may look like ASCII: ー is 81 5B, and 5B alone is '['.
    const Cp932Case cases[] = {
        {"品種番号", "\x95\x69\x8E\xED\x94\xD4\x8D\x86"},
        {"モジュール M%03d(%s)", "\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B M%03d(%s)"},
        {"μm", "\x83\xCA\x6D"},
        {"ABC 123", "ABC 123"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto bytes = Utf8ToCp932(c.utf8);
        // Empty text must also pass here; a failed ASSERT leaves the test before the dereference
        // below.
        ASSERT_TRUE(bytes) << c.utf8;
        EXPECT_EQ(*bytes, c.cp932) << c.utf8;
        const auto back = Cp932ToUtf8(*bytes);
        ASSERT_TRUE(back) << c.utf8;
        EXPECT_EQ(*back, c.utf8);
    }
}

TEST(Cp932, RefusesWhatItCannotHold)
{
    EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80"));  // an emoji has no code page 932 form
    EXPECT_FALSE(Utf8ToCp932("\xE4\xB8"));          // truncated UTF-8
    EXPECT_FALSE(Cp932ToUtf8("\x95"));              // a lead byte without its second byte
}

TEST(Cp932, LeadBytes)
{
    // 0x81 and 0x9F bound one lead-byte range; 0xE0 starts the next.
    EXPECT_TRUE(IsCp932LeadByte(0x81));
    EXPECT_TRUE(IsCp932LeadByte(0x9F));
    EXPECT_TRUE(IsCp932LeadByte(0xE0));
    EXPECT_FALSE(IsCp932LeadByte(0xA0)); // half-width katakana are single bytes
    EXPECT_FALSE(IsCp932LeadByte('A'));
}

} // namespace
