#pragma once
// The one order of names for every folder listing of the suite: without regard to case
// (ASCII letters only; the second byte of a code page 932 character is never folded),
// ties broken by the bytes themselves, so a listing never depends on the file system.
#include <string_view>

int CompareNamesNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether the name begins with the whole characters of `prefix`, without regard to case.
bool StartsWithNoCase(std::string_view name, std::string_view prefix);
int CompareNames(std::string_view a, std::string_view b);

struct NameLess {
    bool operator()(std::string_view a, std::string_view b) const { return CompareNames(a, b) < 0; }
};
