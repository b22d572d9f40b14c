#pragma once
// Whole files and folders with clear errors: every call reports failure through its
// result and, where given, a message naming the path and the cause (in English, for logs).
// After a failure errno holds the cause, for a text in the user's language.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/unique_fd.h"

// Writes every byte to the descriptor, going on after an interrupted or partial write; false
// on a failed write or one that takes nothing. It only calls writev(2), so a signal handler may
// use it too.
bool WriteAll(int fd, std::string_view data);
// The same for up to eight pieces written one after the other, with as few calls as the
// system allows (writev(2)): pieces that lie apart in memory need not be copied together
// first. More pieces fail with EINVAL, writing nothing.
bool WriteAll(int fd, std::initializer_list<std::string_view> pieces);
// Reads from the descriptor into buffer until limit bytes are there or the file ends, going
// on after an interrupted or partial read; the number of bytes read, or nothing on a failed
// read (errno tells why).
std::optional<size_t> ReadUpTo(int fd, char* buffer, size_t limit);

// The cause errno holds where a path is refused because what stands there is neither a
// regular file nor a folder (a named pipe, a device, a socket). No error of the system says
// that, so it has a number of its own above theirs; SystemErrorText gives its words for a log, and
// the window layer's table of causes its words for the user.
inline constexpr int kErrorNotRegularFile = 0x10000;
// The English words of a cause, for a log: the platform's own, or the system's.
const char* SystemErrorText(int error);

// The one way every path is opened. `flags` are open(2)'s (O_RDONLY, O_WRONLY | O_CREAT |
// O_EXCL, O_APPEND, O_NOFOLLOW, ...) and `mode` the mode of a file it creates, less the umask
// (by default 0666, the mode a plain create gives). The open itself
// never waits: a named pipe or a device in a file's place never holds the caller, and what is
// not a regular file is refused (errno EISDIR for a folder, kErrorNotRegularFile for the rest), whatever
// error the open itself met first (a pipe without a reader, an exclusive create over it). The
// file is handed back for blocking reads and writes. On failure errno tells why, and `error`
// where given names the path and the cause.
UniqueFd OpenRegularFile(const std::string& path, int flags, mode_t mode = 0666, std::string* error = nullptr);
// A folder, read-only, for its entries, a lock or calls relative to it; refused when the path
// names no folder (a link to one is followed).
UniqueFd OpenFolder(const std::string& path, std::string* error = nullptr);
// The folder `name` inside the open folder `parentFd`, never through a link.
UniqueFd OpenFolderAt(int parentFd, const std::string& name);
// The names in an open folder without "." and ".." (in the folder's own order); false when
// it cannot be read.
bool ListFolderNamesAt(int folderFd, std::vector<std::string>& names);

// The regular file at `path` read whole. A file of more than `limit` bytes (or one that grows
// past it while it is read) is refused with EFBIG, unread: a file chosen by mistake (a huge
// data file where a small one belongs) costs neither the memory nor the wait.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error = nullptr,
                   size_t limit = SIZE_MAX);

// The file a whole-file write of `path` replaces: a symbolic link is followed, link by link,
// to the file it names (which need not exist yet), so the write replaces that file and the
// link stays. A path where something other than a regular file stands is refused as the opens
// refuse it (errno EISDIR for a folder, kErrorNotRegularFile for a named pipe, a device or a socket), and a
// chain of links that does not end with ELOOP.
// In a folder that is the program's own (a work folder, a conversion's destination), a link
// found standing at the path is not the user's way to a file elsewhere: `LinkAtPath::Replace`
// replaces the link itself with the file, and nothing outside the folder is written.
enum class LinkAtPath { Follow, Replace };
bool WholeFileTarget(const std::string& path, std::string& target, std::string* error = nullptr,
                     LinkAtPath links = LinkAtPath::Follow);

// Writes to a hidden temporary of its own beside the target (WholeFileTarget) first and
// renames it over the target, so a failed write never leaves a half-written file in place of
// the old one (nor the temporary), and writers of one path in several threads or processes
// never share a temporary: the target ends as one writer's whole contents. `sync` false
// leaves out the wait for the disk (the simulated sensor's folder needs the whole-or-old rule,
// not durability).
bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error = nullptr, bool sync = true,
                    LinkAtPath links = LinkAtPath::Follow);

// Whether the process may write the regular file at the path (links followed), asked with the
// ids and rights it writes with (faccessat with AT_EACCESS; access() would ask with the real
// user's). A file is replaced only where this holds. False with errno otherwise: the system's
// cause, or EISDIR or kErrorNotRegularFile where no regular file stands there.
bool MayWriteFile(const std::string& path);

// Whether the process may take the name at path from what stands there (rename over it, or
// remove it): in a sticky folder (as /tmp is) only the owner of the entry, the owner of the
// folder and a process that may act for any owner (CAP_FOWNER, as root usually has) may. The
// entry itself is asked about, a symbolic link not followed. True where nothing stands there or
// the folder is not sticky (what else refuses, the rename itself meets); false with errno EPERM,
// the cause the rename would be refused with. Every replace asks it before anything is made.
bool StickyFolderLetsGo(const std::string& path);

bool FileExists(const std::string& path);   // a regular file (links followed)
bool FolderExists(const std::string& path); // a folder (links followed)
bool RemoveFile(const std::string& path, std::string* error = nullptr);

// Creates one folder; a folder that exists already is success. Where anything else holds the
// name (a file, a link to no folder), the failure's cause is ENOTDIR ("Not a directory").
bool CreateFolder(const std::string& path, std::string* error = nullptr);
// Creates the folder and every missing parent; a part of the path held by what is not a
// folder fails as CreateFolder does, with ENOTDIR.
bool CreateFolders(const std::string& path, std::string* error = nullptr);
// The first folder of the path that is not there as a folder, without a trailing '/': after
// a failed CreateFolders, the one that could not be made (what stands in its place, or the
// folder whose parent refused it).
std::string FirstMissingFolder(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;
    uint64_t size = 0;
};

// The entries of a folder without "." and "..", sorted by CompareNames. False when the
// folder cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, std::string* error = nullptr);

// Where a path's file system lies: on a network mount (NFS, SMB/CIFS, NCP, FUSE such as
// sshfs, 9P, Ceph, AFS) or on this machine; unknown when the path cannot be looked at.
enum class FileSystemPlace { Unknown, Local, Network };
FileSystemPlace FileSystemPlaceOf(const std::string& path);

// The part of a path after its last '/' (the whole path when it has none).
std::string_view FileNameOf(std::string_view path);
// The file name without its last extension ("0001.typ" gives "0001").
std::string_view FileTitleOf(std::string_view path);
