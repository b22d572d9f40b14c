// CFileUtil's folder paths and folder trees.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "link/file_util.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

std::vector<std::string> NamesIn(int folderFd)
{
    std::vector<std::string> names;
    ListFolderNamesAt(folderFd, names);
    return names;
}

// Deletes the folder `name` inside the open folder `parentFd` and everything below it.
// Every step goes through descriptors opened without following links, so neither a link
// in the tree nor one swapped in meanwhile leads the deletion out of the tree.
bool DeleteTreeAt(int parentFd, const std::string& name)
{
    UniqueFd folder = OpenFolderAt(parentFd, name);
    if (!folder)
        return false;
    const int fd = folder.Get();
    bool ok = true;
    for (const std::string& entry : NamesIn(fd)) {
        if (entry.front() == '.')
            continue; // hidden: neither deleted nor entered
        struct stat st {};
        if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (!DeleteTreeAt(fd, entry)) {
                ok = false;
                break;
            }
            continue;
        }
        // A file that cannot be deleted for want of rights: make the folder writable and
        // try once more; a second failure shows in the folder's own removal.
        if (::unlinkat(fd, entry.c_str(), 0) != 0 && (errno == EACCES || errno == EPERM)) {
            struct stat self {};
            if (::fstat(fd, &self) == 0 && ::fchmod(fd, self.st_mode | S_IWUSR) == 0)
                ::unlinkat(fd, entry.c_str(), 0);
        }
    }
    folder.Reset();
    return ok && ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
}

// The folder's absolute path without links, "." or ".." in it; empty when it cannot be
// resolved. Taken before the current directory moves, which would change what a relative
// path (".." above all) names.
std::string Resolved(const std::string& folder)
{
    char* real = ::realpath(folder.c_str(), nullptr);
    std::string resolved = real ? real : "";
    std::free(real);
    return resolved;
}

// When the current directory lies inside the folder (an absolute, resolved path), move it
// to the folder's parent.
void LeaveFolder(const std::string& folder)
{
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) {
        const std::string c = cwd;
        const bool inside = c.size() > folder.size() && c.compare(0, folder.size(), folder) == 0
            && c[folder.size()] == '/';
        if (c == folder || inside) {
            const size_t slash = folder.rfind('/');
            const std::string parent = slash == 0 ? "/" : folder.substr(0, slash);
            const int moved = ::chdir(parent.c_str());
            static_cast<void>(moved); // a failure shows in the folder's removal
        }
    }
    std::free(cwd);
}

} // namespace

bool CFileUtil::CreateFolderPath(const std::string& path)
{
    const size_t last = path.rfind('/');
    if (last == std::string::npos)
        return !path.empty();
    // The root of an absolute path is passed over, as a drive's root would be.
    for (size_t slash = path.find('/', 1); slash != std::string::npos && slash <= last;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (part.back() == '/' || FolderExists(part))
            continue;
        struct stat st {};
        if (::lstat(part.c_str(), &st) == 0) {
            errno = ENOTDIR; // there, but not a folder
            return false;
        }
        if (!CreateFolder(part))
            return false;
    }
    return true;
}

bool CFileUtil::DeleteFolderTree(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || path == "/")
        return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return false; // a file, or a link that is never followed
    const std::string resolved = Resolved(path);
    if (resolved.empty() || resolved == "/")
        return false;
    LeaveFolder(resolved);
    const size_t slash = resolved.rfind('/');
    const std::string parent = slash == 0 ? "/" : resolved.substr(0, slash);
    const UniqueFd parentFd = OpenFolder(parent);
    return parentFd && DeleteTreeAt(parentFd.Get(), resolved.substr(slash + 1));
}
