#include "platform/wildcard.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/support/temp_folder.h"

namespace {

// The UTF-8 bytes of one code point.
std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

struct MatchCase {
    const char* pattern;
    const char* name;
    bool match;
};

void ExpectMatches(std::initializer_list<MatchCase> cases)
{
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(Wildcard, WindowsRules)
{
    ExpectMatches({
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.mot", "FPGA.MOT", true},
        {"*.mot", "fpga.mot.bak", false},
        {"multisend??.ini", "MultiSend01.ini", true},
        {"multisend??.ini", "multisend1.ini", false},
        {"multisend??.ini", "multisend123.ini", false},
        {"fpga.mot", "Fpga.Mot", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*", "", true},
        {"?", "", false},
    });
}

// Names as this file system gives them: UTF-8, a character of up to four bytes.
TEST(Wildcard, Utf8NamesAreMatchedByTheirCharacters)
{
    ExpectMatches({
        {"*.bmp", "あ.bmp", true},
        {"*.bmp", "画像.bmp", true},
        {"*.bmp", "テスト.bmp", true},
        {"*.BMP", "画像.bmp", true},
        {"*.inf", "品種_1.INF", true},
        {"*.bmp", "画像.bmp.bak", false},
        {"*_inf.txt", "画像_inf.txt", true},
        {"?.bmp", "あ.bmp", true},
        {"??.bmp", "あ.bmp", false},
        {"??.bmp", "画像.bmp", true},
        {"?.bmp", "画像.bmp", false},
        {"???.bmp", "テスト.bmp", true},
        {"?.bmp", "é.bmp", true},
        {"?.bmp", "😀.bmp", true},
        {"画*", "画像.bmp", true},
        {"像*", "画像.bmp", false},
        {"*像.bmp", "画像.bmp", true},
        {"テ?ト.*", "テスト.bmp", true},
        {"*.*", "画像", true},
        {"REC*", "rec画像", true},
        // Only ASCII letters are folded: full-width letters are characters of their own.
        {"ａ.bmp", "Ａ.bmp", false},
    });
}

// Every character of Unicode (the surrogates have no UTF-8 form) as a one-character name:
// its bytes stay one character and the dot behind it stays a dot.
TEST(Wildcard, EveryOneCharacterNameKeepsItsDot)
{
    std::vector<char32_t> missed;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string name = Utf8(c) + ".bmp";
        if (!MatchWildcard("*.bmp", name) || !MatchWildcard("?.bmp", name) || MatchWildcard("??.bmp", name) ||
            !MatchWildcard("*.*", name))
            missed.push_back(c);
    }
    EXPECT_TRUE(missed.empty()) << missed.size() << " names missed, the first U+" << std::hex
                                << (missed.empty() ? 0u : static_cast<unsigned>(missed[0]));
}

// A name that is not UTF-8 (written in code page 932 elsewhere, or broken) is read as code
// page 932: a lead byte with a valid trail byte is one character, and a byte that pairs with
// nothing stands alone. No byte ever takes the '.' behind it.
TEST(Wildcard, NamesThatAreNotUtf8NeverLoseTheirDot)
{
    ExpectMatches({
        {"?.txt", "\x83\x41.txt", true},   // one code page 932 character is one '?'
        {"\x83\x41*", "\x83\x61x", false}, // its trail byte is not folded
        {"\x83\x41*", "\x83\x41x", true},
        {"*.bmp", "\x83.bmp", true},       // a lead byte before the dot stands alone
        {"?.bmp", "\x83.bmp", true},
        {"*.bmp", "\xE3\x81.bmp", true},   // UTF-8 cut short
        {"*.bmp", "\xE3.bmp", true},
        {"*.bmp", "\xED\xA0\x80.bmp", true}, // an encoded surrogate is no UTF-8
        {"*.bmp", "\xC0\xAE.bmp", true},   // nor is an overlong form
        {"*.bmp", "\x89\xE6\x91\x9C.bmp", true}, // 画像 in code page 932
        {"??.bmp", "\x89\xE6\x91\x9C.bmp", true},
    });

    // Every one- and two-byte name of bytes from 0x80 up.
    int missed = 0;
    for (int first = 0x80; first <= 0xFF; ++first) {
        const std::string one(1, static_cast<char>(first));
        missed += !MatchWildcard("*.bmp", one + ".bmp") + !MatchWildcard("?.bmp", one + ".bmp");
        for (int second = 0x80; second <= 0xFF; ++second)
            missed += !MatchWildcard("*.bmp", one + static_cast<char>(second) + ".bmp");
    }
    EXPECT_EQ(missed, 0);
}

// The folder search every caller goes through finds such names as listed.
TEST(Wildcard, TheFolderSearchFindsJapaneseNames)
{
    TempFolder folder;
    for (const char* name : {"あ.bmp", "画像.bmp", "テスト.bmp", "\x83\x41.bmp", "a.BMP", "b.txt", "画像.txt"})
        ASSERT_TRUE(WriteWholeFile(folder.Path() + name, "x")) << name;
    const auto found = [&](const char* pattern) {
        std::vector<std::string> names;
        for (const FolderEntry& entry : FindFiles(folder.Path() + pattern))
            names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(found("*.bmp"), (std::vector<std::string>{"a.BMP", "\x83\x41.bmp", "あ.bmp", "テスト.bmp", "画像.bmp"}));
    EXPECT_EQ(found("??.*"), (std::vector<std::string>{"画像.bmp", "画像.txt"}));
    EXPECT_EQ(found("画像.BMP"), std::vector<std::string>{"画像.bmp"});
}

} // namespace
