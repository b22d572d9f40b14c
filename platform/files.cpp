#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/format.h"
#include "platform/names.h"

namespace {

void SetError(std::string* error, const char* what, const std::string& path, int err)
{
    if (error)
        *error = Format("%s '%s': %s", what, path.c_str(), std::strerror(err));
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error)
{
    // Opened without blocking, so a named pipe or a device given as a file name is refused
    // at once instead of holding the caller until something writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, "cannot open", path, errno);
        return false;
    }
    struct stat st {};
    const int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "cannot read", path, statError != 0 ? statError : S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            SetError(error, "cannot read", path, err);
            return false;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    contents = std::move(data);
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error)
{
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create", path, errno);
        return false;
    }
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, "cannot write", path, err);
        return false;
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        SetError(error, "cannot write", path, err);
        return false;
    }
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
