#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/format.h"
#include "platform/names.h"
#include "platform/path_error.h"
#include "platform/unique_fd.h"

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
            SetPathError(error, "cannot open", path, err);
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        const int err = errno;
        fd.Reset();
        SetPathError(error, "cannot open", path, err);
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
            SetPathError(error, "cannot open", path, err);
        }
    }
    return fd;
}

UniqueFd OpenFolder(const std::string& path, std::string* error)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        SetPathError(error, "cannot open folder", path, errno);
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

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error, size_t limit)
{
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY, 0, error);
    if (!fd)
        return false;
    const auto tooLarge = [&] {
        SetPathError(error, "cannot read", path, EFBIG);
        errno = EFBIG;
        return false;
    };
    // Read straight into the string, sized by the file's length and one byte more to see its
    // end (grown should the file grow meanwhile), so that no byte is copied twice.
    struct stat st {};
    const size_t expected = ::fstat(fd.Get(), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    if (expected > limit)
        return tooLarge();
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
            SetPathError(error, "cannot read", path, errno);
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
        if (used > limit)
            return tooLarge();
    }
    data.resize(used);
    contents = std::move(data);
    return true;
}

bool MayWriteFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = NotRegularFileCause(st.st_mode, 0);
        return false;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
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
    SetPathError(error, "cannot delete", path, errno);
    return false;
}

bool CreateFolder(const std::string& path, std::string* error)
{
    // 0777 less the umask, as a plain mkdir gives it: the umask decides, as it does for files.
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    int err = errno;
    if (err == EEXIST) {
        if (FolderExists(path))
            return true;
        // A file (or a link to none) holds the name: the folder's place is taken by what is not
        // one, which "File exists" would not tell.
        err = ENOTDIR;
    }
    SetPathError(error, "cannot create folder", path, err);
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
        SetPathError(error, "cannot list folder", path, errno);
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
