#include "platform/wildcard.h"

#include <vector>

#include "platform/cp932_chars.h"
#include "platform/names.h"

namespace {

// The length of the well-formed UTF-8 character that begins at pos, or 0 when the bytes
// there are none (a stray continuation byte, an overlong form, a surrogate, a value beyond
// U+10FFFF, a sequence cut short).
size_t Utf8CharLength(std::string_view text, size_t pos)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - pos < length || at(1) < low || at(1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (at(k) < 0x80 || at(k) > 0xBF)
            return 0;
    }
    return length;
}

bool IsUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = Utf8CharLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::vector<std::string_view> Characters(std::string_view text)
{
    const bool utf8 = IsUtf8(text);
    std::vector<std::string_view> chars;
    chars.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = utf8 ? Utf8CharLength(text, pos) : Cp932CharLength(text, pos);
        chars.push_back(text.substr(pos, length));
        pos += length;
    }
    return chars;
}

// Iterative match with backtracking to the last '*': linear in practice, no recursion.
bool Match(std::string_view pattern, std::string_view name)
{
    const auto p = Characters(pattern);
    const auto n = Characters(name);
    size_t pi = 0, ni = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == "?" || EqualsNoCase(p[pi], n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "*")
        ++pi;
    return pi == p.size();
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    if (Match(pattern, name))
        return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return Match(pattern.substr(0, pattern.size() - 2), name);
    return false;
}
