/*
 * Matches a name against a pattern after cutting both into views of one character each. When the
 * whole pattern fails and ends in ".*", a name without a dot gets a second try without that
 * ending.
 */
#include "platform/wildcard.h"

#include <vector>

#include "platform/name_chars.h"
#include "platform/names.h"

namespace {

std::vector<std::string_view> Characters(std::string_view text)
{
    const bool utf8 = IsUtf8(text);
    std::vector<std::string_view> chars;
    chars.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = NameCharLength(text, pos, utf8);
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
            // The last '*' takes one more character and the rest is tried again: "*ab" on "aab"
            // fails at the second a, goes back with starN at 1, then matches.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so "a*" matches "a".
    while (pi < p.size() && p[pi] == "*")
        ++pi;
    return pi == p.size();
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    if (Match(pattern, name))
        return true;
    // "*.*" on "readme" fails above for want of a dot; cut to "*", it matches.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return Match(pattern.substr(0, pattern.size() - 2), name);
    return false;
}
