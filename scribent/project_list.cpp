#include "scribent/project_list.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/names.h"

bool HasExtensionNoCase(std::string_view path, std::string_view extension)
{
    const std::string_view name = FileNameOf(path);
    return name.size() > extension.size() && EqualsNoCase(name.substr(name.size() - extension.size()), extension);
}

std::string FindBelowNoCase(const std::string& folder, std::string_view relative)
{
    std::string path = folder;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        const bool last = end == relative.size();
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        std::string found(part);
        if (!FileExists(path + found) && !FolderExists(path + found)) {
            std::vector<FolderEntry> entries;
            if (ListFolder(path.empty() ? std::string(".") : path, entries)) {
                const auto match = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& e) {
                    return EqualsNoCase(e.name, part) && (last || e.isFolder);
                });
                if (match != entries.end())
                    found = match->name;
            }
        }
        path += found;
        if (!last)
            path += '/';
    }
    return path;
}

namespace {

// A line that names a file outside the project folder.
bool LeavesFolder(std::string_view relative)
{
    if (relative.starts_with('/') || (relative.size() >= 2 && relative[1] == ':'))
        return true;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        if (relative.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool ReadProjectFileList(const std::string& projectPath, const std::string& projectFolder, ProjectFileList& list)
{
    std::string contents;
    if (!ReadWholeFile(projectPath, contents))
        return false;
    list = {};
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        std::replace(line.begin(), line.end(), '\\', '/');
        const bool type = HasExtensionNoCase(line, ".typ");
        const bool system = HasExtensionNoCase(line, ".sys");
        if (!type && !system)
            continue;
        if (LeavesFolder(line)) {
            (type ? list.typeRefused : list.systemRefused) = true;
            continue;
        }
        (type ? list.types : list.systems).push_back(FindBelowNoCase(projectFolder, line));
    }
    return true;
}
