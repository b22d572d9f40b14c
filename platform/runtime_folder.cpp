#include "platform/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/format.h"
#include "platform/unique_fd.h"

namespace {

std::string FromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value == '/' ? std::string(value) : std::string();
}

// lstat follows a link named with a trailing '/', so the check must see the name without one.
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void SetError(std::string* error, const std::string& path, const char* what)
{
    if (error)
        *error = Format("lock folder '%s': %s", path.c_str(), what);
}

} // namespace

std::string LockFolderPath()
{
    if (std::string moved = FromEnvironment(kLockFolderVariable); !moved.empty())
        return WithoutTrailingSlashes(moved);
    if (std::string runtime = FromEnvironment("XDG_RUNTIME_DIR"); !runtime.empty())
        return WithoutTrailingSlashes(runtime) + "/rda410";
    std::string temp = FromEnvironment("TMPDIR");
    if (temp.empty())
        temp = "/tmp";
    return WithoutTrailingSlashes(temp) + Format("/rda410-%u", static_cast<unsigned>(::geteuid()));
}

int OpenLockFolder(std::string* error)
{
    const std::string path = LockFolderPath();
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, path, std::strerror(errno));
        return -1;
    }
    // Open first and check what was opened: nobody can swap the folder between check and use.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        SetError(error, path,
            errno == ELOOP || errno == ENOTDIR ? "not a folder (or a symbolic link)" : std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetError(error, path, "not a folder");
        return -1;
    }
    if (st.st_uid != ::geteuid()) {
        SetError(error, path, "owned by another user");
        return -1;
    }
    // Our own folder with too wide a mode (made by hand, say) is narrowed rather than refused.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.Get(), 0700) != 0) {
        SetError(error, path, "open to other users");
        return -1;
    }
    return fd.Release();
}
