#include "platform/names.h"
#include "platform/name_chars.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/awkward_names.h"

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

// A name from the wire is compared by its code page 932 characters even where its bytes are
// well-formed UTF-8: the trail byte of the last character is never folded. On disk the same
// bytes are a UTF-8 character and an ASCII letter, which is folded.
TEST(Names, WireNamesAreComparedByTheirCodePage932Characters)
{
    const struct {
        const char* a;
        const char* b;
        int wire; // order of a against b as names from the wire
        int disk; // as names on disk
    } cases[] = {
        {"\xE8\xA0\x83\x41.bmp", "\xE8\xA0\x83\x61.bmp", -1, 0}, // "陟ア" and "陟ヂ"
        {"\xE8\xA0\x83\x41", "\xE8\xA0\x83\x61", -1, 0},
        {"\xC3\x83\x41", "\xC3\x83\x61", -1, 0},                 // half-width te, then "ア" / "ヂ"
        {"\x83\x41X.BMP", "\x83\x41x.bmp", 0, 0},                  // not UTF-8: alike both ways
        {"IMAGE.INF", "image.inf", 0, 0},
        {"A.BMP", "b.bmp", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNamesNoCase(c.a, c.b, NameSource::wire), c.wire) << c.a << " / " << c.b;
        EXPECT_EQ(CompareNamesNoCase(c.b, c.a, NameSource::wire), -c.wire) << c.b << " / " << c.a;
        EXPECT_EQ(EqualsNoCase(c.a, c.b, NameSource::wire), c.wire == 0) << c.a << " / " << c.b;
        EXPECT_EQ(CompareNamesNoCase(c.a, c.b, NameSource::disk), c.disk) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.disk == 0) << c.a << " / " << c.b;
    }
    // Every awkward character that is both: its last byte, when a letter, is no case of
    // another as a name from the wire.
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        const std::string& c = awkward.text;
        const char last = c.back();
        if (!awkward.cp932AlsoUtf8 || !std::isalpha(static_cast<unsigned char>(last)))
            continue;
        std::string other = c;
        other.back() = static_cast<char>(last ^ 0x20);
        EXPECT_FALSE(EqualsNoCase(c, other, NameSource::wire)) << awkward.what;
    }
}

// The walker's cut, search and separator replacement meet an awkward character as one
// character: none is cut in two, none of its bytes is found or replaced on its own.
void ExpectStaysWhole(const AwkwardName& awkward, NameSource source)
{
    const std::string& c = awkward.text;
    const std::string from = source == NameSource::wire ? " from the wire" : " on disk";
    // A '.' behind the character: it never joins a byte before it.
    const std::string name = "A" + c + ".";
    // A cut that would end inside the first character keeps none of it.
    const size_t first = NameCharLength(name, 1, WalksAsUtf8(name, source));
    for (size_t limit = 1; limit < 1 + first; ++limit)
        EXPECT_EQ(NamePrefix(name, limit, source), "A") << awkward.what << from << " cut at " << limit;
    EXPECT_EQ(NamePrefix(name, 1 + first, source), "A" + c.substr(0, first)) << awkward.what << from;
    EXPECT_EQ(NamePrefix(name, name.size(), source), name) << awkward.what << from;
    // Separators of their own are replaced; the bytes of a character are not.
    EXPECT_EQ(ReplaceNameChar("dir\\" + c + ".\\x", '\\', '/', source), "dir/" + c + "./x") << awkward.what << from;
    EXPECT_EQ(FindAnyInName("dir" + c, "\\|", source), std::string::npos) << awkward.what << from;
    EXPECT_EQ(FindLastInName("a\\" + c, "\\", source), 1u) << awkward.what << from;
    // A search finds only what begins between characters.
    if (c.size() == 2 && !WalksAsUtf8(c, source)) {
        const std::string second = c.substr(1);
        EXPECT_EQ(FindInName(c + ".", second, 0, source), std::string::npos) << awkward.what << from;
        EXPECT_EQ(FindInName(c + second, second, 0, source), 2u) << awkward.what << from;
    }
}

// Every awkward character stays whole as a name from the wire, and on disk each that is not
// well-formed UTF-8 as well; the prefix test (of names on disk) goes by characters, ASCII
// letters without regard to case.
TEST(NameChars, AwkwardCharactersStayWhole)
{
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        const std::string& c = awkward.text;
        ExpectStaysWhole(awkward, NameSource::wire);
        if (!awkward.cp932AlsoUtf8)
            ExpectStaysWhole(awkward, NameSource::disk);
        EXPECT_TRUE(StartsWithNoCase("rec" + c, "REC")) << awkward.what;
        EXPECT_TRUE(StartsWithNoCase(c + ".rest", c)) << awkward.what;
    }
    // A prefix that ends inside a character of the name is no prefix: 'R' and the first byte
    // of a character whose second byte is an 'E'.
    EXPECT_FALSE(StartsWithNoCase("R\x83" "E" "C001", "R\x83"));
    EXPECT_TRUE(StartsWithNoCase("Rec001", "REC"));
    EXPECT_FALSE(StartsWithNoCase("RE", "REC"));
}

// Code page 932 whose bytes are well-formed UTF-8 as well: from the wire it is code page 932,
// on disk UTF-8, whose last character is the ASCII byte ("陟ソ" from the wire, U+8803 and a '\\'
// on disk).
TEST(NameChars, BytesValidInBothEncodingsWalkByWhereTheyComeFrom)
{
    size_t seen = 0;
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        if (!awkward.cp932AlsoUtf8)
            continue;
        ++seen;
        const std::string& c = awkward.text;
        ASSERT_TRUE(IsUtf8(c)) << awkward.what;
        const std::string last = c.substr(c.size() - 1);
        EXPECT_EQ(FindInName(c, last, 0, NameSource::wire), std::string::npos) << awkward.what;
        EXPECT_EQ(FindInName(c, last, 0, NameSource::disk), c.size() - 1) << awkward.what;
        EXPECT_EQ(LastCharsOfName(c, 1, NameSource::wire), c.substr(c.size() - 2)) << awkward.what;
        EXPECT_EQ(LastCharsOfName(c, 1, NameSource::disk), last) << awkward.what;
        EXPECT_EQ(NamePrefix(c, c.size() - 1, NameSource::wire), c.substr(0, c.size() - 2)) << awkward.what;
        EXPECT_EQ(NamePrefix(c, c.size() - 1, NameSource::disk), c.substr(0, c.size() - 1)) << awkward.what;
    }
    EXPECT_GE(seen, 5u);
    // The example of the kind: E8 A0 83 5C.
    const std::string chokuSo = "\xE8\xA0\x83\x5C";
    EXPECT_EQ(ReplaceNameChar(chokuSo, '\\', '/', NameSource::wire), chokuSo);
    EXPECT_EQ(ReplaceNameChar(chokuSo, '\\', '/', NameSource::disk), "\xE8\xA0\x83/");
}

// The last characters of a name are counted by characters, however many are asked for.
TEST(NameChars, TheLastCharactersOfANameAreWholeCharacters)
{
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        const std::string& c = awkward.text;
        // A '.' is never the second byte of a character, so the last four are always ".001".
        const std::string name = "abc" + c + ".001";
        EXPECT_EQ(LastCharsOfName(name, 4), ".001") << awkward.what;
        EXPECT_EQ(LastCharsOfName(name, 0), "") << awkward.what;
        EXPECT_EQ(LastCharsOfName(name, name.size()), name) << awkward.what;
        if (NameCharLength(name, 3, IsUtf8(name)) == c.size()) {
            EXPECT_EQ(LastCharsOfName(name, 5), c + ".001") << awkward.what;
        }
    }
    const std::string longName(100, 'x');
    EXPECT_EQ(LastCharsOfName(longName + "tail", 70), longName.substr(34) + "tail");
}

} // namespace
