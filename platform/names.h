#pragma once
// The one order of names for every folder listing of the suite: without regard to case
// (ASCII letters only; the second byte of a code page 932 character is never folded),
// ties broken by the bytes themselves, so a listing never depends on the file system.
//
// Both names are walked by characters as the source says (platform/name_chars.h): a name that
// came from the wire is code page 932 even where its bytes are also well-formed UTF-8, so
// "陟ア.bmp" (E8 A0 83 41) and "陟ヂ.bmp" (E8 A0 83 61) are two names and not one.
#include <string_view>

#include "platform/name_chars.h"

int CompareNamesNoCase(std::string_view a, std::string_view b, NameSource source = NameSource::disk);
bool EqualsNoCase(std::string_view a, std::string_view b, NameSource source = NameSource::disk);
// Whether the name begins with the whole characters of `prefix`, without regard to case.
bool StartsWithNoCase(std::string_view name, std::string_view prefix);
int CompareNames(std::string_view a, std::string_view b);

struct NameLess {
    bool operator()(std::string_view a, std::string_view b) const { return CompareNames(a, b) < 0; }
};
