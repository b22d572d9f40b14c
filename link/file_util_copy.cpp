// CFileUtil::CopyFolderTree: the settings copies of gleanor's result tree.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "link/file_util.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

// Copies one file to a destination that must not exist yet. True when the destination
// exists already (it is left alone) or the copy is whole; a partial copy is removed.
bool CopyNewFile(const std::string& source, const std::string& destination)
{
    const UniqueFd in = OpenRegularFile(source, O_RDONLY | O_NOFOLLOW);
    if (!in)
        return false;
    // O_EXCL with O_NOFOLLOW: neither an existing file nor a link of that name is written.
    UniqueFd out = OpenRegularFile(destination, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (!out)
        return errno == EEXIST && ::access(destination.c_str(), F_OK) == 0;
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || (got > 0 && !WriteAll(out.Get(), std::string_view(buffer.data(), static_cast<size_t>(got)))))
            ok = false;
        if (got <= 0)
            break;
    }
    if (::close(out.Release()) != 0)
        ok = false;
    if (!ok)
        ::unlink(destination.c_str());
    return ok;
}

// The destination folder exists as a real folder afterwards (a link of its name does not count).
bool MakeRealFolder(const std::string& folder)
{
    // 0777 less the umask, as a plain mkdir gives it, as the files copied take 0666 less it.
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyTree(const std::string& source, const std::string& destination)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(source, entries))
        return false;
    bool complete = true;
    for (const FolderEntry& entry : entries) {
        if (entry.name.front() == '.' || entry.isLink)
            continue; // hidden, or a link: neither copied nor followed
        const std::string from = source + entry.name;
        const std::string to = destination + entry.name;
        if (entry.isFolder) {
            if (!MakeRealFolder(to) || !CopyTree(from + '/', to + '/'))
                complete = false;
        } else if (!CopyNewFile(from, to)) {
            complete = false;
        }
    }
    return complete;
}

} // namespace

bool CFileUtil::CopyFolderTree(const std::string& source, const std::string& destination)
{
    if (source.empty() || destination.empty())
        return false;
    const std::string to = WithSlash(destination);
    struct stat st {};
    if (::lstat(destination.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return false;
    if (!CreateFolders(to))
        return false;
    return CopyTree(WithSlash(source), to);
}
