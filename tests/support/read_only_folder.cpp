#include "tests/support/read_only_folder.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ios>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The capabilities that let a thread pass over the owner, group and other bits of files.
constexpr std::uint32_t kOverrideRights =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// The calling thread's capabilities (pid 0 names the calling thread, not the process).
bool GetThreadCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetThreadCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Sets the thread's effective capabilities 0..31; the permitted set is left alone, so what is
// dropped here can be raised again.
bool SetEffective(std::uint32_t effective)
{
    __user_cap_data_struct data[2] = {};
    if (!GetThreadCaps(data))
        return false;
    data[0].effective = effective;
    return SetThreadCaps(data);
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : ReadOnlyFolder(std::move(folder), 0555) {}

ReadOnlyFolder::ReadOnlyFolder(std::string folder, mode_t mode) : folder_(std::move(folder))
{
    struct stat st {};
    if (::stat(folder_.c_str(), &st) == 0)
        previousMode_ = st.st_mode & 07777;
    if (::chmod(folder_.c_str(), mode) != 0)
        ADD_FAILURE() << "cannot give " << folder_ << " the mode " << std::oct << mode;
    __user_cap_data_struct data[2] = {};
    if (!GetThreadCaps(data)) {
        ADD_FAILURE() << "cannot read the thread's capabilities";
        return;
    }
    previousEffective_ = data[0].effective;
    if ((previousEffective_ & kOverrideRights) == 0)
        return;
    if (SetEffective(previousEffective_ & ~kOverrideRights))
        rightsCut_ = true;
    else
        ADD_FAILURE() << "cannot drop the thread's file override rights";
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (rightsCut_ && !SetEffective(previousEffective_))
        ADD_FAILURE() << "cannot give the thread its file override rights back";
    if (::chmod(folder_.c_str(), previousMode_) != 0)
        ADD_FAILURE() << "cannot give " << folder_ << " its mode back";
}

bool ReadOnlyFolder::RefusesNewFile() const
{
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false; // a refusal would not be the folder's own
    const char* const probe = ".read-only-probe";
    const int fd = ::openat(folder, probe, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
        ::unlinkat(folder, probe, 0);
    }
    ::close(folder);
    return fd < 0 && error == EACCES;
}

bool UnreadableFolder::RefusesListing() const
{
    const int folder = ::open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    if (folder >= 0)
        ::close(folder);
    return folder < 0 && error == EACCES;
}
