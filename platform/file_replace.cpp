#include "platform/file_replace.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/path_error.h"

namespace {

// The temporary a replacement writes first: a new file beside the target whose name no other
// writer, thread or process, can have (O_EXCL decides), hidden as a dot name so listings
// never show it.
std::string TemporaryNameBeside(const std::string& path)
{
    static std::atomic<uint32_t> counter{0};
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The target's name is shortened where the suffix would make the name too long.
    const std::string title(FileNameOf(path).substr(0, 200));
    thread_local std::random_device random; // opened once per thread, not once per file
    return Format("%s.%s.tmp-%d-%08x%08x", folder.c_str(), title.c_str(), static_cast<int>(::getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed), random());
}

UniqueFd CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& temp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryNameBeside(path);
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

// Whether the process may act for any owner in a sticky folder (CAP_FOWNER in its effective
// set), as root usually may.
bool MayActForAnyOwner()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// A second name beside the entry at path for the same file or symbolic link (a hard link: link()
// does not follow a symbolic link), hidden as the temporaries are; empty with errno where the
// file system or the folder gives none (protected_hardlinks refuses a link to another owner's
// symbolic link, or to a file the process may not both read and write).
std::string LinkBeside(const std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string aside = TemporaryNameBeside(path);
        if (::link(path.c_str(), aside.c_str()) == 0)
            return aside;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

// The text of the symbolic link at path; nothing with errno where it cannot be read whole.
std::optional<std::string> LinkText(const std::string& path)
{
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0)
        return std::nullopt;
    if (n == 0 || static_cast<size_t>(n) >= text.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(n));
    return text;
}

// A symbolic link holding `text` made again at path, in place of what stands there (made beside
// it and renamed over it, so the name never goes missing), with the owner and group it had as
// far as the process may give them. False with errno where it cannot be made or put in place.
bool PutLinkBack(const std::string& path, const std::string& text, const struct stat& was)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string beside = TemporaryNameBeside(path);
        if (::symlink(text.c_str(), beside.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // A refused owner keeps the link the process's own, as a replaced file's does.
        static_cast<void>(::lchown(beside.c_str(), was.st_uid, was.st_gid) == 0 ||
                          ::lchown(beside.c_str(), static_cast<uid_t>(-1), was.st_gid) == 0);
        if (::rename(beside.c_str(), path.c_str()) == 0)
            return true;
        const int err = errno;
        ::unlink(beside.c_str());
        errno = err;
        return false;
    }
    errno = EEXIST;
    return false;
}

// The owner and group of the replaced file given to the new one, as far as the process may:
// root gives both; another process may give the group where it is a member of it. A refusal
// keeps the new file the process's own.
bool KeepOwner(int fd, const struct stat& replaced)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid == replaced.st_uid && now.st_gid == replaced.st_gid)
        return true;
    const auto refused = [] { return errno == EPERM || errno == EINVAL; };
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0)
        return true;
    if (!refused())
        return false;
    if (now.st_gid == replaced.st_gid || ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0)
        return true;
    return refused();
}

} // namespace

bool StickyFolderLetsGo(const std::string& path)
{
    struct stat entry {}, folder {};
    if (::lstat(path.c_str(), &entry) != 0)
        return true;
    const std::string folderPath = FolderOf(path);
    if (::stat(folderPath.empty() ? "." : folderPath.c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
        return true;
    const uid_t self = ::geteuid();
    if (entry.st_uid == self || folder.st_uid == self || MayActForAnyOwner())
        return true;
    errno = EPERM;
    return false;
}

bool GiveReplacedAttributes(int fd, const struct stat& replaced)
{
    return KeepOwner(fd, replaced) && ::fchmod(fd, replaced.st_mode & 07777) == 0;
}

bool MovePath(const std::string& from, const std::string& to, const std::string& replaces)
{
    struct stat replaced {}, moved {};
    if (!replaces.empty() && ::lstat(replaces.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        ::lstat(from.c_str(), &moved) == 0 && S_ISREG(moved.st_mode)) {
        const UniqueFd fd = OpenRegularFile(from, O_RDONLY | O_NOFOLLOW);
        if (!fd || !GiveReplacedAttributes(fd.Get(), replaced))
            return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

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
            if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) {
                SetNotRegularError(error, "cannot replace", path, st.st_mode);
                return false;
            }
            target = std::move(at); // a file, or a link that the rename replaces itself
            return true;
        }
        std::string named(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), named.data(), named.size());
        if (n <= 0 || static_cast<size_t>(n) >= named.size()) {
            SetPathError(error, "cannot follow", path, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        named.resize(static_cast<size_t>(n));
        // A relative link names a path from the folder the link stands in.
        const size_t slash = at.rfind('/');
        at = named.front() == '/' || slash == std::string::npos ? named : at.substr(0, slash + 1) + named;
    }
    SetPathError(error, "cannot follow", path, ELOOP);
    return false;
}

FileReplacement::~FileReplacement()
{
    Abandon();
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)), temp_(std::exchange(other.temp_, {})),
      fd_(std::move(other.fd_)), newFile_(other.newFile_), finished_(other.finished_)
{
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept
{
    if (this != &other) {
        Abandon();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temp_ = std::exchange(other.temp_, {});
        fd_ = std::move(other.fd_);
        newFile_ = other.newFile_;
        finished_ = other.finished_;
    }
    return *this;
}

bool FileReplacement::Begin(const std::string& path, std::string* error, LinkAtPath links, mode_t newFileMode)
{
    Abandon();
    path_ = path;
    finished_ = false;
    if (!WholeFileTarget(path, target_, error, links))
        return false;
    // Nobody but the process reads what replaces a file that stands there before it has that
    // file's mode; a new file is made as a plain create makes it.
    struct stat st {};
    newFile_ = ::lstat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
    // A file the process may not write is not taken over by one of its own under the name,
    // and nothing is begun that a sticky folder will not let the commit put in place.
    if ((!newFile_ && !MayWriteFile(target_)) || !StickyFolderLetsGo(target_)) {
        SetPathError(error, "cannot replace", path, errno);
        return false;
    }
    fd_ = CreateTemporaryBeside(target_, newFile_ ? newFileMode : 0600, temp_);
    if (!fd_) {
        const int err = errno;
        temp_.clear();
        SetPathError(error, "cannot create", path, err);
        return false;
    }
    return true;
}

bool FileReplacement::Write(std::string_view data, std::string* error)
{
    if (!fd_) {
        SetPathError(error, "cannot write", path_, EBADF);
        return false;
    }
    if (WriteAll(fd_.Get(), data))
        return true;
    SetPathError(error, "cannot write", path_, errno);
    return false;
}

bool FileReplacement::Finish(bool sync, std::string* error)
{
    const auto fail = [&](int err) {
        Abandon();
        SetPathError(error, "cannot write", path_, err);
        return false;
    };
    if (!fd_)
        return fail(EBADF);
    if (sync && ::fsync(fd_.Get()) != 0)
        return fail(errno);
    // What the replaced file was passes to the new one: the owner first, since a change of
    // owner clears the set-user and set-group bits that the mode then gives back.
    struct stat replaced {};
    if (::lstat(target_.c_str(), &replaced) == 0) {
        if (S_ISREG(replaced.st_mode)) {
            if (!GiveReplacedAttributes(fd_.Get(), replaced))
                return fail(errno);
        } else if (!S_ISLNK(replaced.st_mode)) {
            Abandon();
            SetNotRegularError(error, "cannot replace", path_, replaced.st_mode);
            return false;
        }
    }
    if (::close(fd_.Release()) != 0)
        return fail(errno);
    finished_ = true;
    return true;
}

bool FileReplacement::Commit(std::string* error)
{
    if (!finished_ || temp_.empty()) {
        Abandon();
        SetPathError(error, "cannot replace", path_, EBADF);
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        Abandon();
        SetPathError(error, "cannot replace", path_, err);
        return false;
    }
    temp_.clear();
    finished_ = false;
    return true;
}

void FileReplacement::Abandon()
{
    const int err = errno; // a clean-up never changes the cause a failure left
    fd_.Reset();
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    finished_ = false;
    errno = err;
}

bool ReplacementBatch::Commit(std::string* error)
{
    const int err = errno;
    // A target that a sticky folder now keeps from the process (one that came, or changed
    // owner, since it was staged) refuses the batch before anything is moved.
    for (const FileReplacement& file : staged_) {
        if (!StickyFolderLetsGo(file.Target())) {
            SetPathError(error, "cannot replace", file.Target(), errno);
            const int cause = errno;
            staged_.clear(); // each takes its temporary with it
            errno = cause;
            return false;
        }
    }
    // Each file or symbolic link that stands at a target keeps a second name beside it until
    // the whole batch is in place, so that a rename refused half-way puts back what the batch
    // had replaced; a symbolic link that may have none keeps its text and is made again from
    // it. A regular file that may have no second name refuses the batch here, before anything
    // is moved, since it could not come back.
    struct Before {
        bool stood = false;
        struct stat was {};
        std::string aside;                   // the second name, where one was made
        std::optional<std::string> linkText; // a symbolic link without a second name
        int noWayBackCause = 0;              // neither: what it is worth where one was needed
        bool kept = false; // the aside could not be put back: it holds what stood there
    };
    std::vector<Before> before(staged_.size());
    const auto dropBatch = [&](const std::string& target, int cause) {
        for (const Before& entry : before)
            if (!entry.aside.empty())
                ::unlink(entry.aside.c_str());
        SetPathError(error, "cannot keep a way back for", target, cause);
        staged_.clear(); // each takes its temporary with it
        errno = cause;
        return false;
    };
    for (size_t i = 0; i < staged_.size(); ++i) {
        const std::string& target = staged_[i].Target();
        Before& entry = before[i];
        entry.stood = ::lstat(target.c_str(), &entry.was) == 0;
        if (!entry.stood)
            continue;
        if (!S_ISREG(entry.was.st_mode) && !S_ISLNK(entry.was.st_mode)) {
            // The rename refuses a folder or a pipe in the place itself: nothing to take back.
            entry.noWayBackCause = NotRegularFileCause(entry.was.st_mode, 0);
            continue;
        }
        entry.aside = LinkBeside(target);
        if (!entry.aside.empty())
            continue;
        const int cause = errno;
        if (!S_ISLNK(entry.was.st_mode))
            return dropBatch(target, cause);
        entry.linkText = LinkText(target);
        if (!entry.linkText)
            return dropBatch(target, errno);
    }
    errno = err;
    size_t placed = 0;
    while (placed < staged_.size() && staged_[placed].Commit(error))
        ++placed;
    const bool committed = placed == staged_.size();
    const int cause = errno;
    for (size_t i = placed; i < staged_.size(); ++i)
        staged_[i].Abandon();
    // Every step of the way back is checked: the first that fails is told.
    std::string notTaken;
    int notTakenCause = 0;
    const auto check = [&](bool done, const char* what, const std::string& path) {
        if (!done && notTaken.empty()) {
            notTakenCause = errno;
            notTaken = Format("%s '%s': %s", what, path.c_str(), SystemErrorText(notTakenCause));
        }
    };
    if (!committed) {
        for (size_t i = 0; i < placed; ++i) {
            const std::string& target = staged_[i].Target();
            if (!before[i].aside.empty()) {
                if (::rename(before[i].aside.c_str(), target.c_str()) == 0)
                    before[i].aside.clear();
                else
                    before[i].kept = true;
                check(!before[i].kept, "cannot put back", target);
            } else if (before[i].linkText) {
                check(PutLinkBack(target, *before[i].linkText, before[i].was), "cannot put back", target);
            } else if (before[i].stood) {
                errno = before[i].noWayBackCause;
                check(false, "cannot put back", target);
            } else {
                check(::unlink(target.c_str()) == 0, "cannot remove", target);
            }
        }
    }
    for (const Before& entry : before)
        if (!entry.aside.empty() && !entry.kept)
            check(::unlink(entry.aside.c_str()) == 0, "cannot remove", entry.aside);
    staged_.clear();
    if (!notTaken.empty()) {
        // Something of the batch stays beside the targets, or a target could not be put back:
        // the commit fails, with the cause of the refusal when there was one.
        if (error)
            *error = committed ? notTaken : *error + "; " + notTaken;
        errno = committed ? notTakenCause : cause;
        return false;
    }
    errno = committed ? err : cause;
    return committed;
}

CopyResult CopyToEnd(int fromFd, int toFd)
{
    constexpr size_t kPiece = 256 * 1024;
    std::string piece(kPiece, '\0');
    for (;;) {
        const std::optional<size_t> read = ReadUpTo(fromFd, piece.data(), piece.size());
        if (!read)
            return CopyResult::ReadFailed;
        if (*read == 0)
            return CopyResult::Copied;
        if (!WriteAll(toFd, std::string_view(piece.data(), *read)))
            return CopyResult::WriteFailed;
        if (*read < piece.size())
            return CopyResult::Copied;
    }
}

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error, bool sync,
                    LinkAtPath links)
{
    FileReplacement file;
    return file.Begin(path, error, links) && file.Write(contents, error) && file.Finish(sync, error) &&
           file.Commit(error);
}
