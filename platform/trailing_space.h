#pragma once
// The white space that a separated field of a text line loses at its end: blank, tab, line
// feed, vertical tab, form feed and carriage return. The field splitter drops it, and a
// program that writes a field back must drop the same, or the field would not read back as
// it was written.
#include <string_view>

inline bool IsTrailingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view WithoutTrailingSpace(std::string_view text)
{
    while (!text.empty() && IsTrailingSpace(text.back()))
        text.remove_suffix(1);
    return text;
}
