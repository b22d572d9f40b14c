#pragma once
// Names and texts walked by characters, so that no cut, search or match falls between the
// bytes of one character. In code page 932 the second byte of a character may be an ASCII
// byte ("ダ" is 0x83 0x5F, the second byte a '_'; "表" is 0x95 0x5C, the second byte a '\').
//
// How the bytes are walked depends on where they come from, and each caller says so:
// - NameSource::wire: a name or text that a sensor sends or is sent (image and group names,
//   image.inf, the lists of a read) is code page 932 whatever else its bytes could be read as.
//   "陟ソ" is E8 A0 83 5C, which is also well-formed UTF-8 (U+8803 and a '\'): as a name from
//   the wire it is two characters and holds no backslash.
// - NameSource::disk (the default): a name the platform lists from or gives to the file system
//   is UTF-8 where this system wrote it and code page 932 where a card or a copy from Windows
//   did: a name that is well-formed UTF-8 throughout walks as UTF-8, any other as code page 932.
//   A wire name written to disk is a name on disk from then on.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp932_chars.h"
#include "platform/utf8_chars.h"

enum class NameSource { disk, wire };

// Whether the name walks by UTF-8 characters (else by code page 932 characters).
inline bool WalksAsUtf8(std::string_view name, NameSource source)
{
    return source == NameSource::disk && IsUtf8(name);
}

// The number of bytes of the character at pos; utf8 is WalksAsUtf8 of the whole name.
inline size_t NameCharLength(std::string_view name, size_t pos, bool utf8)
{
    const size_t length = utf8 ? Utf8CharLength(name, pos) : Cp932CharLength(name, pos);
    return length == 0 ? 1 : length;
}

// The first place at or after from where text begins with a character of name; npos when
// text begins at no such place (a match inside a character does not count).
inline size_t FindInName(std::string_view name, std::string_view text, size_t from = 0,
                         NameSource source = NameSource::disk)
{
    const bool utf8 = WalksAsUtf8(name, source);
    for (size_t pos = 0; pos < name.size(); pos += NameCharLength(name, pos, utf8)) {
        if (pos >= from && name.substr(pos).starts_with(text))
            return pos;
    }
    return text.empty() && from <= name.size() ? from : std::string_view::npos;
}

// Calls visit(character) for each character of the name, in order, until it returns false;
// false when it did. Every byte of a name belongs to one character.
template <class Visit>
bool ForEachNameChar(std::string_view name, Visit&& visit, NameSource source = NameSource::disk)
{
    const bool utf8 = WalksAsUtf8(name, source);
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
inline size_t FindAnyInName(std::string_view name, std::string_view set, NameSource source = NameSource::disk)
{
    size_t pos = 0;
    const bool none = ForEachNameChar(
        name,
        [&](std::string_view c) {
            if (c.size() == 1 && set.find(c[0]) != std::string_view::npos)
                return false;
            pos += c.size();
            return true;
        },
        source);
    return none ? std::string_view::npos : pos;
}

// The last place where name begins with text at a character; npos when there is none.
inline size_t FindLastInName(std::string_view name, std::string_view text, NameSource source = NameSource::disk)
{
    size_t last = std::string_view::npos;
    for (size_t pos = FindInName(name, text, 0, source); pos != std::string_view::npos;
         pos = FindInName(name, text, pos + 1, source))
        last = pos;
    return last;
}

// The last count characters of name (the whole name when it has no more).
inline std::string_view LastCharsOfName(std::string_view name, size_t count, NameSource source = NameSource::disk)
{
    size_t total = 0;
    ForEachNameChar(name, [&](std::string_view) { return ++total, true; }, source);
    if (total <= count)
        return name;
    size_t skip = total - count, pos = 0;
    ForEachNameChar(
        name,
        [&](std::string_view c) {
            if (skip == 0)
                return false;
            --skip;
            pos += c.size();
            return true;
        },
        source);
    return name.substr(pos);
}

// The longest beginning of the name of at most maxBytes bytes that ends between two characters.
inline std::string_view NamePrefix(std::string_view name, size_t maxBytes, NameSource source = NameSource::disk)
{
    const bool utf8 = WalksAsUtf8(name, source);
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
inline std::string ReplaceNameChar(std::string_view name, char from, char to, NameSource source = NameSource::disk)
{
    std::string replaced;
    replaced.reserve(name.size());
    ForEachNameChar(
        name,
        [&](std::string_view c) {
            replaced += c.size() == 1 && c[0] == from ? std::string_view(&to, 1) : c;
            return true;
        },
        source);
    return replaced;
}
