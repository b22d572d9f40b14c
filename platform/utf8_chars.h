#pragma once
// Walking UTF-8 text by characters, as file names are held here: only well-formed
// characters count, so a stray byte never joins the bytes around it.
#include <cstddef>
#include <string_view>

// The number of bytes of the well-formed UTF-8 character that begins at pos, with its code
// point; 0 when the bytes there are none (a stray continuation byte, a byte that never opens
// one, a sequence cut short, an overlong form, a surrogate or a point beyond U+10FFFF).
// pos lies inside text.
inline size_t Utf8CharAt(std::string_view text, size_t pos, char32_t& point)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - pos < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0u) != 0x80u)
            return 0;
        point = (point << 6) | (byte(pos + i) & 0x3Fu);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

inline size_t Utf8CharLength(std::string_view text, size_t pos)
{
    char32_t point = 0;
    return Utf8CharAt(text, pos, point);
}

// Whether the text is well-formed UTF-8 throughout.
inline bool IsUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = Utf8CharLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}
