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

ReplaceRefusal CheckReplace(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Nothing there yet (or a link that names nothing yet): the new file is made in the
        // path's own folder, and a refusal there is the file's, which cannot be made.
        if (!FolderTakesNewFiles(FolderOf(path)))
            return {ReplaceRefusal::Where::file, errno, {}};
        return {};
    }
    if (!MayWriteFile(path))
        return {ReplaceRefusal::Where::file, errno, {}};
    // The file a link names is replaced in its own folder.
    char* real = ::realpath(path.c_str(), nullptr);
    const std::string target = real ? real : path;
    std::free(real);
    std::string folder = FolderOf(target);
    if (!FolderTakesNewFiles(folder)) {
        const int error = errno;
        return {ReplaceRefusal::Where::folder, error, folder.empty() ? std::string("./") : std::move(folder)};
    }
    return {};
}
