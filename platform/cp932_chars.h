#pragma once
// Walking code page 932 text by characters, as the texts of files and frames hold it: a
// lead byte and a valid trail byte form one character; every other byte stands alone, so
// a broken lead byte never swallows the ASCII byte behind it.
#include <cstddef>
#include <string_view>

#include "platform/cp932.h"

inline bool IsCp932TrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The number of bytes (1 or 2) of the character that begins at pos; pos lies inside text.
inline size_t Cp932CharLength(std::string_view text, size_t pos)
{
    const bool pair = pos + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
                      IsCp932TrailByte(static_cast<unsigned char>(text[pos + 1]));
    return pair ? 2 : 1;
}

// The longest beginning of text of at most maxBytes bytes that ends on a character boundary.
inline std::string_view Cp932Prefix(std::string_view text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + Cp932CharLength(text, end);
        if (next > maxBytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}
