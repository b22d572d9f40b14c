// CFileUtil::JoinWireName: the check of every name a sensor sends before it becomes part
// of a path on this machine.
#include <climits>

#include "link/file_util.h"
#include "platform/name_chars.h"

namespace {

// A character of one byte that a path on either system must not hold; the bytes of a longer
// character never count alone (the second byte of a code page 932 character may be a '\\').
bool IsAcceptedChar(std::string_view c)
{
    if (c.size() != 1)
        return true;
    const auto u = static_cast<unsigned char>(c[0]);
    return u >= 0x20 && u != 0x7F && u != '/' && u != '\\' && u != ':';
}

} // namespace

bool CFileUtil::JoinWireName(const std::string& folder, std::string_view name, std::string& path)
{
    if (name.empty() || name.size() >= kMaxWireName || name.front() == '.')
        return false;
    // A name from the wire is code page 932, even where its bytes are also well-formed UTF-8
    // ("陟ソ" ends in the trail byte 0x5C, no backslash); '/' and the control bytes are never
    // part of a character, so no separator slips through inside one.
    if (!ForEachNameChar(name, IsAcceptedChar, NameSource::wire))
        return false;
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += name;
    if (joined.size() >= PATH_MAX)
        return false;
    path = std::move(joined);
    return true;
}
