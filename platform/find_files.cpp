#include "platform/find_files.h"

#include "platform/wildcard.h"

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<FolderEntry> FindFiles(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string_view pattern = FileNameOf(path);
    std::vector<FolderEntry> entries;
    if (pattern.empty() || !ListFolder(folder.empty() ? "." : folder, entries))
        return {};
    std::vector<FolderEntry> found;
    for (auto& entry : entries)
        if (MatchWildcard(pattern, entry.name))
            found.push_back(std::move(entry));
    return found;
}
