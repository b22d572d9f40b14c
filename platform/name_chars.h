#pragma once
// File-system names walked by characters: a name that is well-formed UTF-8 throughout walks
// as UTF-8, any other (a name from a card or a Windows copy) as code page 932, so that no cut,
// search or match of a name falls between the bytes of one character. In code page 932 the
// second byte of a character may be an ASCII byte ("ダ" is 0x83 0x5F, the second byte a '_').
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp932_chars.h"
#include "platform/utf8_chars.h"

// The number of bytes of the character at pos; utf8 is IsUtf8 of the whole name.
inline size_t NameCharLength(std::string_view name, size_t pos, bool utf8)
{
    const size_t length = utf8 ? Utf8CharLength(name, pos) : Cp932CharLength(name, pos);
    return length == 0 ? 1 : length;
}

// The first place at or after from where text begins with a character of name; npos when
// text begins at no such place (a match inside a character does not count).
inline size_t FindInName(std::string_view name, std::string_view text, size_t from = 0)
{
    const bool utf8 = IsUtf8(name);
    for (size_t pos = 0; pos < name.size(); pos += NameCharLength(name, pos, utf8)) {
        if (pos >= from && name.substr(pos).starts_with(text))
            return pos;
    }
    return text.empty() && from <= name.size() ? from : std::string_view::npos;
}

// Calls visit(character) for each character of the name, in order, until it returns false;
// false when it did. Every byte of a name belongs to one character.
template <class Visit>
bool ForEachNameChar(std::string_view name, Visit&& visit)
{
    const bool utf8 = IsUtf8(name);
    for (size_t pos = 0; pos < name.size();) {
        const size_t length = NameCharLength(name, pos, utf8);
        if (!visit(name.substr(pos, length)))
            return false;
        pos += length;
    }
    return true;
}

// The first place of a one-byte character of name that is one of the bytes of set; npos when
// there is none (a byte of set inside a character does not count).
inline size_t FindAnyInName(std::string_view name, std::string_view set)
{
    size_t pos = 0;
    const bool none = ForEachNameChar(name, [&](std::string_view c) {
        if (c.size() == 1 && set.find(c[0]) != std::string_view::npos)
            return false;
        pos += c.size();
        return true;
    });
    return none ? std::string_view::npos : pos;
}

// The last place where name begins with text at a character; npos when there is none.
inline size_t FindLastInName(std::string_view name, std::string_view text)
{
    size_t last = std::string_view::npos;
    for (size_t pos = FindInName(name, text); pos != std::string_view::npos; pos = FindInName(name, text, pos + 1))
        last = pos;
    return last;
}

// The last count characters of name (the whole name when it has no more).
inline std::string_view LastCharsOfName(std::string_view name, size_t count)
{
    size_t total = 0;
    ForEachNameChar(name, [&](std::string_view) { return ++total, true; });
    if (total <= count)
        return name;
    size_t skip = total - count, pos = 0;
    ForEachNameChar(name, [&](std::string_view c) {
        if (skip == 0)
            return false;
        --skip;
        pos += c.size();
        return true;
    });
    return name.substr(pos);
}

// The longest beginning of the name of at most maxBytes bytes that ends between two characters.
inline std::string_view NamePrefix(std::string_view name, size_t maxBytes)
{
    const bool utf8 = IsUtf8(name);
    size_t end = 0;
    while (end < name.size()) {
        const size_t next = end + NameCharLength(name, end, utf8);
        if (next > maxBytes)
            break;
        end = next;
    }
    return name.substr(0, end);
}

// The name with every character that is the one byte `from` replaced by `to`; a byte of a
// longer character that has the same value stays (the second byte of 表 in code page 932 is 0x5C).
inline std::string ReplaceNameChar(std::string_view name, char from, char to)
{
    std::string replaced;
    replaced.reserve(name.size());
    ForEachNameChar(name, [&](std::string_view c) {
        replaced += c.size() == 1 && c[0] == from ? std::string_view(&to, 1) : c;
        return true;
    });
    return replaced;
}
