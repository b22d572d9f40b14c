/*
 * Turns type numbers, group names and file names into paths below one root folder, lists what is
 * there, and reads slices of files. An empty root gives empty lists and no paths. Apart from
 * GroupFile, the path builders only join text and do not look at the disk, so a path they return
 * may name a missing file, which ReadFileSlice then reports as a failure. Nothing is cached: each
 * call sees the folder as it stands at that moment.
 */
#include "sim/sim_folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/unique_fd.h"

namespace {

constexpr size_t kTypeDigits = 4;

std::vector<FolderEntry> Entries(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    if (!folder.empty())
        ListFolder(folder, entries);
    return entries;
}

// The type of a name NNNN + extension, or -1.
int TypeOf(std::string_view name, std::string_view extension)
{
    // The size is tested first, so substr(kTypeDigits) cannot throw on a short name. With ".typ",
    // "0012.typ" passes and "12.typ" does not.
    if (name.size() != kTypeDigits + extension.size() || name.substr(kTypeDigits) != extension)
        return -1;
    int type = 0;
    for (const char c : name.substr(0, kTypeDigits)) {
        if (c < '0' || c > '9')
            return -1;
        // Builds the number digit by digit: "0120" gives 0, 1, 12, 120.
        type = type * 10 + (c - '0');
    }
    return type;
}

} // namespace

std::vector<int> SimFolder::Types(std::string_view extension) const
{
    std::vector<int> types;
    // Four digits sort by name as they sort by number.
    for (const FolderEntry& e : Entries(root_))
        if (const int type = TypeOf(e.name, extension); type >= 0 && !e.isFolder)
            types.push_back(type);
    return types;
}

std::vector<std::string> SimFolder::Groups() const
{
    std::vector<std::string> groups;
    if (root_.empty())
        return groups;
    for (const FolderEntry& e : Entries(root_ + "/image"))
        if (e.isFolder)
            groups.push_back(e.name);
    return groups;
}

std::optional<std::string> SimFolder::RootFile(std::string_view name) const
{
    // The name is joined unchecked, and FormatFile relies on that to pass one with a slash in it.
    // A name from the wire needs its own check first, as in GroupFile.
    return root_.empty() ? std::nullopt : std::optional(root_ + "/" + std::string(name));
}

std::optional<std::string> SimFolder::TypeFile(int type, std::string_view extension) const
{
    // The format pads but does not cut: 12 becomes "0012", while 12345 keeps five digits, a name
    // that Types would not list.
    return RootFile(Format("%04d", type) + std::string(extension));
}

std::optional<std::string> SimFolder::FormatFile(int type) const
{
    return RootFile(Format("fileformat/%04d.inf", type));
}

std::optional<std::string> SimFolder::GroupFile(std::string_view group, std::string_view name) const
{
    // The explicit length 2 keeps the NUL in the set of refused characters, since a plain literal
    // would end before it. A NUL inside the group would cut the path short at opendir.
    if (root_.empty() || group.empty() || group == "." || group == ".." ||
        group.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return std::nullopt;
    const std::string folder = root_ + "/image/" + std::string(group);
    // One pass over the names alone; only a match is looked at further.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* e = ::readdir(dir))
        if (EqualsNoCase(e->d_name, name))
            matches.emplace_back(e->d_name);
    ::closedir(dir);
    // readdir promises no order, so sorting makes the choice between "A.bmp" and "a.bmp" the same
    // on every run.
    std::sort(matches.begin(), matches.end(), NameLess());
    for (const std::string& match : matches) {
        const std::string path = folder + "/" + match;
        struct stat st {};
        // A name that cannot be looked at counts as a file, whose read then fails.
        if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return path;
    }
    return std::nullopt;
}

bool ReadFileSlice(const std::string& path, uint64_t offset, size_t count, uint64_t& size, std::string& bytes)
{
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    // An offset at or past the end gives 0 instead of wrapping around, and the read then succeeds
    // with no bytes. For a size of 1000, offset 900 and count 256, left is 100 and so is the
    // length read.
    const uint64_t left = offset < size ? size - offset : 0;
    bytes.assign(static_cast<size_t>(std::min<uint64_t>(left, count)), '\0');
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::pread(file.Get(), bytes.data() + have, bytes.size() - have, static_cast<off_t>(offset + have));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file shrank after fstat, so the slice cannot be filled.
        if (n <= 0)
            return false;
        have += static_cast<size_t>(n);
    }
    return true;
}
