#include "platform/named_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/format.h"
#include "platform/runtime_folder.h"

namespace {

// Names are fixed words of the programs; anything that could leave the folder is refused.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string FileNameFor(std::string_view name)
{
    return std::string(name) + ".lock";
}

// Opens the lock file of a name inside the lock folder; nothing when it cannot (errno kept).
UniqueFd OpenLockFile(std::string_view name, int flags, std::string* error)
{
    UniqueFd folder(OpenLockFolder(error));
    if (!folder)
        return UniqueFd();
    const std::string file = FileNameFor(name);
    UniqueFd fd(::openat(folder.Get(), file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600));
    const int err = errno;
    if (!fd && error)
        *error = Format("cannot open lock file '%s': %s", file.c_str(), std::strerror(err));
    folder.Reset();
    errno = err;
    return fd;
}

bool FlockNoWait(int fd, int operation)
{
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// A probe takes a shared lock for an instant; a creator that meets only probes retries
// instead of taking them for a running program. A real holder keeps its exclusive lock, so
// the shared lock fails as long as it lives. The bound only guards against a storm of probes.
constexpr int kCreateAttempts = 1000;

} // namespace

NamedLock::CreateResult NamedLock::Create(std::string_view name, std::string* error)
{
    Release();
    if (!IsPlainName(name)) {
        if (error)
            *error = "invalid lock name";
        return CreateResult::Failed;
    }
    UniqueFd fd = OpenLockFile(name, O_RDWR | O_CREAT, error);
    if (!fd)
        return CreateResult::Failed;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (FlockNoWait(fd.Get(), LOCK_EX)) {
            fd_ = std::move(fd);
            return CreateResult::Created;
        }
        if (errno != EWOULDBLOCK)
            break;
        if (!FlockNoWait(fd.Get(), LOCK_SH))
            return errno == EWOULDBLOCK ? CreateResult::AlreadyExists : CreateResult::Failed;
        ::flock(fd.Get(), LOCK_UN);
    }
    if (error)
        *error = Format("cannot lock '%.*s': %s", static_cast<int>(name.size()), name.data(), std::strerror(errno));
    return CreateResult::Failed;
}

void NamedLock::Release()
{
    if (!fd_)
        return;
    ::flock(fd_.Get(), LOCK_UN);
    fd_.Reset();
}

bool NamedLockExists(std::string_view name)
{
    if (!IsPlainName(name))
        return false;
    const UniqueFd fd = OpenLockFile(name, O_RDONLY, nullptr);
    if (!fd)
        return false; // no file: the name was never taken
    // Closing the descriptor drops the shared lock if we got it.
    return !FlockNoWait(fd.Get(), LOCK_SH) && errno == EWOULDBLOCK;
}
