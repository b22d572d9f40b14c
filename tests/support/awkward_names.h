#pragma once
// The one table of awkward name characters that every check of a file name is tested with: a
// code page 932 character for each second byte that is ASCII punctuation or a letter (0x40 to
// 0x7E, among them '\' 0x5C, '|' 0x7C, '_' 0x5F, '[' and '~'), a few real words that hold such
// bytes, code page 932 words whose bytes are well-formed UTF-8 as well (where they read as other
// characters and a '\' or '|' of their own), UTF-8 names as a Linux disk holds them, and a name
// that is neither encoding (a byte a sensor's list may bring in). A check that walks bytes
// instead of characters, or a name from the wire as UTF-8, cuts, refuses or matches inside one
// of these.
#include <string>
#include <vector>

struct AwkwardName {
    std::string text; // the bytes, as they stand in a name on disk or on the wire
    std::string what; // for the failure message
    // Code page 932 whose bytes are well-formed UTF-8 too: from the wire it is code page 932, as a
    // name on disk it reads as UTF-8 and ends in an ASCII byte of its own.
    bool cp932AlsoUtf8 = false;
};

inline std::vector<AwkwardName> AwkwardNameCharacters()
{
    std::vector<AwkwardName> names;
    // Row 0x83 of code page 932 (katakana) holds a character for every second byte 0x40 to 0x7E.
    static const char kHex[] = "0123456789ABCDEF";
    for (int trail = 0x40; trail <= 0x7E; ++trail) {
        std::string what = "cp932 83 ";
        what += kHex[trail >> 4];
        what += kHex[trail & 15];
        names.push_back({std::string{'\x83', static_cast<char>(trail)}, what});
    }
    names.push_back({"\x95\x5C", "cp932 hyou (95 5C)"});
    names.push_back({"\x94\x5C", "cp932 nou (94 5C)"});
    names.push_back({"\x81\x7C", "cp932 minus (81 7C)"});
    names.push_back({"\x83\x8C\x83\x7C\x81\x5B\x83\x67", "cp932 repooto"});
    // A level-2 kanji (lead E0 to EA, trail 80 to BF) before a character whose lead byte is 80
    // to BF reads in UTF-8 as one character of three bytes and the ASCII trail byte behind it;
    // a half-width katakana (C2 to DF) before one reads as a character of two.
    names.push_back({"\xE8\xA0\x83\x5C", "cp932 and utf-8 choku so (E8 A0 83 5C)", true});
    names.push_back({"\xE8\xA0\x95\x5C", "cp932 and utf-8 choku hyou (E8 A0 95 5C)", true});
    names.push_back({"\xE0\xA0\x94\x5C", "cp932 and utf-8 you nou (E0 A0 94 5C)", true});
    names.push_back({"\xE9\x80\x97\x5C", "cp932 and utf-8 ra yo (E9 80 97 5C)", true});
    names.push_back({"\xEA\x80\x8F\x5C", "cp932 and utf-8 bai juu (EA 80 8F 5C)", true});
    names.push_back({"\xE8\xA0\x83\x7C", "cp932 and utf-8 choku po (E8 A0 83 7C)", true});
    names.push_back({"\xC3\x83\x5C", "cp932 and utf-8 half-width te so (C3 83 5C)", true});
    names.push_back({"\xE3\x81\x82", "utf-8 a"});
    names.push_back({"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", "utf-8 tesuto"});
    names.push_back({"\xE3\x82\xBD\xE8\xA1\xA8", "utf-8 so hyou"});
    names.push_back({"xy\xE9", "neither (xy E9)"});
    return names;
}
