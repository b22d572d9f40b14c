#pragma once
// File-name wildcards with the rules the stored formats and the programs were written
// for: '*' any run of characters, '?' one character (a two-byte code page 932 character
// counts as one), letters compared without regard to case, and a pattern ending in ".*"
// also matching a name that has no dot ("*.*" matches every name).
#include <string_view>

bool MatchWildcard(std::string_view pattern, std::string_view name);
