#include "common/replace_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files.h"
#include "platform/find_files.h"

bool FolderTakesNewFiles(const std::string& folder)
{
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

namespace {

// A folder as the system resolves it (links and dot names followed), ending in a slash, to be
// named in a message; as it is given where it cannot be resolved.
std::string ResolvedFolder(const std::string& folder)
{
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    std::string resolved = real ? real : (folder.empty() ? std::string("./") : folder);
    std::free(real);
    if (resolved.empty() || resolved.back() != '/')
        resolved += '/';
    return resolved;
}

} // namespace

ReplaceRefusal CheckReplace(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Nothing there yet: the new file is made where the write makes it, in the path's own
        // folder, or through a link that names nothing yet in the folder the link points to. A
        // refusal in the path's own folder is the file's, which cannot be made; one in the
        // folder a link points to is that folder's.
        std::string target;
        if (!WholeFileTarget(path, target))
            return {ReplaceRefusal::Where::file, errno, {}};
        std::string folder = FolderOf(target);
        if (!FolderTakesNewFiles(folder)) {
            const int error = errno;
            if (target == path)
                return {ReplaceRefusal::Where::file, error, {}};
            // A folder the link points into that is not there is no folder to name: the
            // write meets it and tells its cause.
            if (error == ENOENT || error == ENOTDIR)
                return {};
            return {ReplaceRefusal::Where::folder, error, ResolvedFolder(folder)};
        }
        return {};
    }
    if (!MayWriteFile(path))
        return {ReplaceRefusal::Where::file, errno, {}};
    // The file a link names is replaced in its own folder.
    char* real = ::realpath(path.c_str(), nullptr);
    const std::string target = real ? real : path;
    std::free(real);
    // A sticky folder keeps another owner's file from the process, however writable: the
    // replace would be refused (EPERM) for that file, while the folder takes new files.
    if (!StickyFolderLetsGo(target))
        return {ReplaceRefusal::Where::file, errno, {}};
    const std::string folder = FolderOf(target);
    if (!FolderTakesNewFiles(folder)) {
        const int error = errno;
        return {ReplaceRefusal::Where::folder, error, ResolvedFolder(folder)};
    }
    return {};
}

ReplaceRefusal RefusalAfterFailure(const std::string& path, int error)
{
    if (ReplaceRefusal refusal = CheckReplace(path); refusal.where == ReplaceRefusal::Where::folder)
        return refusal;
    return {ReplaceRefusal::Where::file, error, {}};
}
