#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/format.h"
#include "platform/names.h"
#include "platform/unique_fd.h"

namespace {

// Every failure ends here: errno is left at the cause, whatever the clean-up before changed.
void SetError(std::string* error, const char* what, const std::string& path, int err)
{
    if (error)
        *error = Format("%s '%s': %s", what, path.c_str(), SystemErrorText(err));
    errno = err;
}

// The cause a path of this mode is refused with when a regular file is asked for, else `otherwise`.
int NotRegularFileCause(mode_t mode, int otherwise)
{
    if (S_ISREG(mode))
        return otherwise;
    return S_ISDIR(mode) ? EISDIR : kErrorNotRegularFile;
}

// A refusal of what stands at the path; the log names it, errno holds the cause.
void SetNotRegularError(std::string* error, const char* what, const std::string& path, mode_t mode)
{
    const int err = NotRegularFileCause(mode, 0);
    if (error)
        *error = Format("%s '%s': %s", what, path.c_str(), SystemErrorText(err));
    errno = err;
}

} // namespace

const char* SystemErrorText(int error)
{
    return error == kErrorNotRegularFile ? "not a regular file" : std::strerror(error);
}

bool WriteAll(int fd, std::string_view data)
{
    return WriteAll(fd, {data});
}

bool WriteAll(int fd, std::initializer_list<std::string_view> pieces)
{
    constexpr size_t kMostPieces = 8;
    if (pieces.size() > kMostPieces) {
        errno = EINVAL;
        return false;
    }
    iovec vectors[kMostPieces];
    size_t count = 0;
    for (const std::string_view piece : pieces)
        if (!piece.empty())
            vectors[count++] = iovec{const_cast<char*>(piece.data()), piece.size()};
    iovec* next = vectors;
    while (count > 0) {
        const ssize_t n = ::writev(fd, next, static_cast<int>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO; // a write that takes nothing would be asked again for ever
            return false;
        }
        // Past the pieces written whole, into the one written in part.
        for (size_t written = static_cast<size_t>(n); written > 0;) {
            const size_t step = std::min(written, next->iov_len);
            next->iov_base = static_cast<char*>(next->iov_base) + step;
            next->iov_len -= step;
            written -= step;
            if (next->iov_len == 0) {
                ++next;
                --count;
            }
        }
    }
    return true;
}

std::optional<size_t> ReadUpTo(int fd, char* buffer, size_t limit)
{
    size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, buffer + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

UniqueFd OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string* error)
{
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    if (!fd) {
        // What stands at the path decides the cause before the open's own error: a named pipe
        // with no reader fails a write open with ENXIO, an existing one an exclusive create
        // with EEXIST, yet either is refused for not being a file. A link that the caller
        // refuses to follow keeps the open's ELOOP.
        const int err = errno;
        struct stat st {};
        const int found = (flags & O_NOFOLLOW) != 0 ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
        if (found == 0 && !S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode))
            SetNotRegularError(error, "cannot open", path, st.st_mode);
        else
            SetError(error, "cannot open", path, err);
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        const int err = errno;
        fd.Reset();
        SetError(error, "cannot open", path, err);
        return fd;
    }
    if (!S_ISREG(st.st_mode)) {
        fd.Reset();
        SetNotRegularError(error, "cannot open", path, st.st_mode);
        return fd;
    }
    if ((flags & O_NONBLOCK) == 0) {
        const int status = ::fcntl(fd.Get(), F_GETFL);
        if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
            const int err = errno;
            fd.Reset();
            SetError(error, "cannot open", path, err);
        }
    }
    return fd;
}

UniqueFd OpenFolder(const std::string& path, std::string* error)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        SetError(error, "cannot open folder", path, errno);
    return fd;
}

UniqueFd OpenFolderAt(int parentFd, const std::string& name)
{
    return UniqueFd(::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

bool ListFolderNamesAt(int folderFd, std::vector<std::string>& names)
{
    UniqueFd listFd(::dup(folderFd)); // closedir closes the descriptor it was given
    if (!listFd)
        return false;
    DIR* dir = ::fdopendir(listFd.Get());
    if (!dir)
        return false;
    static_cast<void>(listFd.Release()); // the stream owns it now
    ::rewinddir(dir); // the copy shares the folder's read position: list it from its start
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            found.emplace_back(e->d_name);
    }
    ::closedir(dir);
    names = std::move(found);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error)
{
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY, 0, error);
    if (!fd)
        return false;
    // Read straight into the string, sized by the file's length and one byte more to see its
    // end (grown should the file grow meanwhile), so that no byte is copied twice.
    struct stat st {};
    const size_t expected = ::fstat(fd.Get(), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    std::string data;
    data.resize(std::max<size_t>(expected + 1, 512));
    size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t n = ::read(fd.Get(), data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "cannot read", path, errno);
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    data.resize(used);
    contents = std::move(data);
    return true;
}

namespace {

// The temporary a write goes to first: a new file beside the target whose name no other
// writer, thread or process, can have (O_EXCL decides), hidden as a dot name so listings
// never show it. Created with mode 0644 less the umask, as the target itself would be.
UniqueFd CreateTemporaryBeside(const std::string& path, std::string& temp)
{
    static std::atomic<uint32_t> counter{0};
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The target's name is shortened where the suffix would make the name too long.
    const std::string title(FileNameOf(path).substr(0, 200));
    thread_local std::random_device random; // opened once per thread, not once per file
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = Format("%s.%s.tmp-%d-%08x%08x", folder.c_str(), title.c_str(), static_cast<int>(::getpid()),
                      counter.fetch_add(1, std::memory_order_relaxed), random());
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

} // namespace

bool WholeFileTarget(const std::string& path, std::string& target, std::string* error, LinkAtPath links)
{
    constexpr int kMostLinks = 40; // as the system follows them
    std::string at = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // Nothing there yet (the write makes it), or a path the write's own create refuses
            // with its cause.
            target = std::move(at);
            return true;
        }
        if (!S_ISLNK(st.st_mode) || links == LinkAtPath::Replace) {
            if (S_ISLNK(st.st_mode)) {
                target = std::move(at); // the rename replaces the link itself
                return true;
            }
            if (!S_ISREG(st.st_mode)) {
                SetNotRegularError(error, "cannot replace", path, st.st_mode);
                return false;
            }
            target = std::move(at);
            return true;
        }
        std::string named(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), named.data(), named.size());
        if (n <= 0 || static_cast<size_t>(n) >= named.size()) {
            SetError(error, "cannot follow", path, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        named.resize(static_cast<size_t>(n));
        // A relative link names a path from the folder the link stands in.
        const size_t slash = at.rfind('/');
        at = named.front() == '/' || slash == std::string::npos ? named : at.substr(0, slash + 1) + named;
    }
    SetError(error, "cannot follow", path, ELOOP);
    return false;
}

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error, bool sync,
                    LinkAtPath links)
{
    std::string target;
    if (!WholeFileTarget(path, target, error, links))
        return false;
    std::string temp;
    UniqueFd fd = CreateTemporaryBeside(target, temp);
    if (!fd) {
        SetError(error, "cannot create", path, errno);
        return false;
    }
    // Every failure below removes the temporary; only the rename takes it away otherwise.
    const auto fail = [&](int err) {
        fd.Reset();
        ::unlink(temp.c_str());
        SetError(error, "cannot write", path, err);
        return false;
    };
    if (!WriteAll(fd.Get(), contents) || (sync && ::fsync(fd.Get()) != 0))
        return fail(errno);
    // The file replaced keeps its permissions: a private file stays private.
    struct stat replaced {};
    if (::lstat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        ::fchmod(fd.Get(), replaced.st_mode & 07777) != 0)
        return fail(errno);
    if (::close(fd.Release()) != 0)
        return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errno);
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    SetError(error, "cannot delete", path, errno);
    return false;
}

bool CreateFolder(const std::string& path, std::string* error)
{
    if (::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && FolderExists(path)))
        return true;
    SetError(error, "cannot create folder", path, errno);
    return false;
}

bool CreateFolders(const std::string& path, std::string* error)
{
    if (path.empty() || FolderExists(path))
        return true;
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (!FolderExists(parent) && !CreateFolder(parent, error))
            return false;
    }
    return CreateFolder(path, error);
}

std::string FirstMissingFolder(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (!FolderExists(path.substr(0, slash)))
            return path.substr(0, slash);
    std::string whole = path;
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    return whole;
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, std::string* error)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        SetError(error, "cannot list folder", path, errno);
        return false;
    }
    std::vector<FolderEntry> found;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderEntry entry;
        entry.name = e->d_name;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isLink = S_ISLNK(st.st_mode);
            if (entry.isLink)
                ::fstatat(dirFd, e->d_name, &st, 0);
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.size = static_cast<uint64_t>(st.st_size);
        }
        found.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return CompareNames(a.name, b.name) < 0; });
    entries = std::move(found);
    return true;
}

std::string_view FileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FileTitleOf(std::string_view path)
{
    const std::string_view name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

FileSystemPlace FileSystemPlaceOf(const std::string& path)
{
    // statfs f_type of the network file systems.
    static constexpr unsigned long kNetworkFileSystems[] = {
        0x6969,     // NFS
        0x517B,     // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2
        0x564C,     // NCP
        0x65735546, // FUSE, such as sshfs
        0x01021997, // 9P
        0x00C36400, // Ceph
        0x5346414F, // AFS
    };
    struct statfs info {};
    if (path.empty() || ::statfs(path.c_str(), &info) != 0)
        return FileSystemPlace::Unknown;
    for (const unsigned long type : kNetworkFileSystems)
        if (static_cast<unsigned long>(info.f_type) == type)
            return FileSystemPlace::Network;
    return FileSystemPlace::Local;
}
