#pragma once
// File-name wildcards with the rules the stored formats and the programs were written
// for: '*' any run of characters, '?' one character, ASCII letters compared without regard
// to case, and a pattern ending in ".*" also matching a name that has no dot ("*.*"
// matches every name).
//
// What one character is depends on the text. Names as this file system gives them are
// UTF-8: a text that is well-formed UTF-8 throughout is split into its UTF-8 characters
// ("あ.bmp" is three characters and a dot). A text that is not (a name written in code page
// 932 on another system) is split as code page 932: a lead byte with a valid trail byte is
// one character. Any other byte stands alone, so '*', '?', '.' and every ASCII byte always
// stand for themselves and are never taken into the character before them.
#include <string_view>

bool MatchWildcard(std::string_view pattern, std::string_view name);
