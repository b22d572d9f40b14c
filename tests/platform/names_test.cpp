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

} // namespace
