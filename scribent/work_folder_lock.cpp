#include "scribent/work_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"

namespace {

bool SameFolder(int fd, const std::string& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool LockNoWait(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// A holder that removes the folder between our open and our lock leaves us a lock on a
// folder nobody names any more; a few rounds settle that race.
constexpr int kAttempts = 10;

} // namespace

WorkFolderLock::Result WorkFolderLock::Take(const std::string& folder)
{
    if (fd_ && SameFolder(fd_.Get(), folder))
        return Result::Held;
    Release();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        UniqueFd fd = OpenFolder(folder);
        if (!fd)
            return Result::Failed;
        if (!LockNoWait(fd.Get()))
            return errno == EWOULDBLOCK ? Result::InUse : Result::Failed;
        if (SameFolder(fd.Get(), folder)) {
            fd_ = std::move(fd);
            return Result::Held;
        }
    }
    errno = ESTALE;
    return Result::Failed;
}

void WorkFolderLock::Release()
{
    if (!fd_)
        return;
    ::flock(fd_.Get(), LOCK_UN);
    fd_.Reset();
}
