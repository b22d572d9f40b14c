/*
 * Both searches by path list the folder once per call and filter that listing, so ties fall to its
 * sorted order. FindListedName leaves the choice to FindListedEntry, which works on entries
 * already read.
 */
#include "platform/find_files.h"

#include "platform/names.h"
#include "platform/wildcard.h"

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // The '/' is kept so that "/a.ini" gives "/", not "", which would be listed as the current
    // folder.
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

// The result points into entries and holds only while that vector stands unchanged.
const FolderEntry* FindListedEntry(const std::vector<FolderEntry>& entries, std::string_view name, EntryKind kind,
                                   NameSource source)
{
    const FolderEntry* found = nullptr;
    for (const FolderEntry& entry : entries) {
        const bool fits = kind == EntryKind::Any || entry.isFolder == (kind == EntryKind::Folder);
        if (!fits || !EqualsNoCase(entry.name, name, source))
            continue;
        if (entry.name == name)
            return &entry;
        // Held back, not returned: with "A.INI" listed before "a.ini", a search for "a.ini" must
        // still reach the second.
        if (!found)
            found = &entry;
    }
    return found;
}

std::string FindListedName(const std::string& folder, std::string_view name, EntryKind kind)
{
    std::vector<FolderEntry> entries;
    if (name.empty() || !ListFolder(folder.empty() ? "." : folder, entries))
        return {};
    const FolderEntry* found = FindListedEntry(entries, name, kind);
    return found ? found->name : std::string();
}
