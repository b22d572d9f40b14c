#include "scribent/project_list.h"

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/name_chars.h"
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
        const std::string found = FindListedName(path, part, last ? EntryKind::Any : EntryKind::Folder);
        path += found.empty() ? std::string(part) : found;
        if (!last)
            path += '/';
    }
    return path;
}

namespace {

// A line that names its file by an absolute path or a drive, not below the project folder.
bool IsAbsoluteLine(std::string_view line)
{
    return line.starts_with('/') || (line.size() >= 2 && line[1] == ':');
}

} // namespace

ProjectLinePath SplitProjectLine(const std::string& folder, std::string_view relative)
{
    namespace fs = std::filesystem;
    ProjectLinePath split{folder, {}};
    fs::path up(folder);
    size_t ups = 0;
    fs::path below;
    for (const fs::path& part : fs::path(std::string(relative)).lexically_normal()) {
        // After lexical normalisation a ".." stands only at the start, for each folder the line
        // climbs above the project folder.
        if (below.empty() && part == "..") {
            up /= "..";
            ++ups;
        } else {
            below /= part;
        }
    }
    if (ups > 0) {
        split.folder = up.lexically_normal().string();
        if (split.folder.empty() || split.folder.back() != '/')
            split.folder += '/';
    }
    split.relative = below.string();
    return split;
}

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
        // Only a backslash of its own separates: the second byte of a code page 932 character
        // may be one too, also in a name whose bytes read as UTF-8 as well ("陟ソ", E8 A0 83
        // 5C). The line is the project file's code page 932 text, its folders ASCII and its
        // name last, so a UTF-8 name on disk splits the same way.
        const std::string written = line;
        line = ReplaceNameChar(line, '\\', '/', NameSource::wire);
        const bool absolute = IsAbsoluteLine(line);
        const ProjectLinePath path =
            absolute ? ProjectLinePath{projectFolder, line} : SplitProjectLine(projectFolder, line);
        const bool type = HasExtensionNoCase(path.relative, ".typ");
        const bool system = HasExtensionNoCase(path.relative, ".sys");
        if (!type && !system)
            continue;
        if (absolute) {
            (type ? list.typeRefused : list.systemRefused).push_back({(type ? list.types : list.systems).size(), written});
            continue;
        }
        (type ? list.types : list.systems).push_back(FindBelowNoCase(path.folder, path.relative));
    }
    return true;
}
