// CFileUtil::JoinWireName: the check of every name a sensor sends before it becomes part
// of a path on this machine.
#include <climits>

#include "link/file_util.h"

namespace {

bool IsAcceptedByte(unsigned char c)
{
    return c >= 0x20 && c != 0x7F && c != '/' && c != '\\' && c != ':';
}

} // namespace

bool CFileUtil::JoinWireName(const std::string& folder, std::string_view name, std::string& path)
{
    if (name.empty() || name.size() >= kMaxWireName || name.front() == '.')
        return false;
    for (const char c : name)
        if (!IsAcceptedByte(static_cast<unsigned char>(c)))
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
