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

// Opens the lock file of a name inside the lock folder; -1 when it cannot (errno kept).
int OpenLockFile(std::string_view name, int flags, std::string* error)
{
    const int folder = OpenLockFolder(error);
    if (folder < 0)
        return -1;
    const std::string file = FileNameFor(name);
    const int fd = ::openat(folder, file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int err = errno;
    ::close(folder);
    if (fd < 0 && error)
        *error = Format("cannot open lock file '%s': %s", file.c_str(), std::strerror(err));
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
    const int fd = OpenLockFile(name, O_RDWR | O_CREAT, error);
    if (fd < 0)
        return CreateResult::Failed;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (FlockNoWait(fd, LOCK_EX)) {
            fd_ = fd;
            return CreateResult::Created;
        }
        if (errno != EWOULDBLOCK)
            break;
        if (!FlockNoWait(fd, LOCK_SH)) {
            ::close(fd);
            return errno == EWOULDBLOCK ? CreateResult::AlreadyExists : CreateResult::Failed;
        }
        ::flock(fd, LOCK_UN);
    }
    if (error)
        *error = Format("cannot lock '%.*s': %s", static_cast<int>(name.size()), name.data(), std::strerror(errno));
    ::close(fd);
    return CreateResult::Failed;
}

void NamedLock::Release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

bool NamedLockExists(std::string_view name)
{
    if (!IsPlainName(name))
        return false;
    const int fd = OpenLockFile(name, O_RDONLY, nullptr);
    if (fd < 0)
        return false; // no file: the name was never taken
    const bool held = !FlockNoWait(fd, LOCK_SH) && errno == EWOULDBLOCK;
    ::close(fd); // closing drops the shared lock if we got it
    return held;
}
