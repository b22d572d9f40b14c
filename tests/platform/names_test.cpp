#include "platform/names.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Names, OrderIgnoresCaseThenBytes)
{
    std::vector<std::string> names = {"b.txt", "A.txt", "a.txt", "B.TXT", "a", "_x", "10", "9"};
    std::sort(names.begin(), names.end(), NameLess());
    const std::vector<std::string> expected = {"10", "9", "_x", "a", "A.txt", "a.txt", "B.TXT", "b.txt"};
    EXPECT_EQ(names, expected);
}

TEST(Names, SecondByteOfJapaneseCharacterIsNotFolded)
{
    // 0x83 0x41 ("ア") and 0x83 0x61 ("ヂ"): their second bytes are 'A' and 'a'.
    const std::string a = "\x83\x41";
    const std::string b = "\x83\x61";
    EXPECT_FALSE(EqualsNoCase(a, b));
    EXPECT_TRUE(EqualsNoCase("Rda410SP_001.SO", "rda410sp_001.so"));
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
}

// Each name is walked by its own characters: UTF-8 characters for a name that is well-formed
// UTF-8, code page 932 pairs for any other; only a one-byte ASCII character is folded.
TEST(Names, CaseIsFoldedOnlyInOneByteCharacters)
{
    const struct {
        const char* a;
        const char* b;
        int order; // of a against b without regard to case
    } cases[] = {
        {"\xE3\x81\x82" "A.TXT", "\xE3\x81\x82" "a.txt", 0},     // "あA" and "あa": as code page 932 the 'A'
        {"\xE3\x81\x82" "a", "\xE3\x81\x82" "B", -1},            // would be the trail byte of 0x82
        {"\xE6\x97\xA5\xE6\x9C\xAC.INF", "\xE6\x97\xA5\xE6\x9C\xAC.inf", 0}, // "日本"
        {"\xE3\x82\xA2", "\xE3\x82\xA3", -1},              // "ア" before "ィ"
        {"\x83\x41", "\x83\x61", -1},                        // code page 932 "ア" and "ヂ": trails
        {"\x83\x41X.BMP", "\x83\x41x.bmp", 0},               // not folded, the rest is
        {"\x93\xFA\x96\x7B" ".TYP", "\x93\xFA\x96\x7B" ".typ", 0}, // "日本" in code page 932
        {"\x93\xFA" "A", "\x93\xFA" "a", 0},                   // an ASCII letter behind a pair
        {"\x83", "\x83", 0},                                   // a lead byte left over
        {"\x83\x7F" "A", "\x83\x7F" "a", 0},                  // nor 0x7F: the letter is folded
        {"\x83" "A", "\x83" "a", -1},                          // a letter is a valid trail byte
        {"IMAGE.INF", "image.inf", 0},
        {"a", "B", -1},
        {"_x", "a", -1},
        {"ab", "ABC", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNamesNoCase(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(CompareNamesNoCase(c.b, c.a), -c.order) << c.b << " / " << c.a;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
}

} // namespace
