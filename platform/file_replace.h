#pragma once
// A file replaced whole: the one way every file of the suite is written anew (WriteWholeFile
// of platform/files.h is its shortest use). The new contents go to a hidden temporary of their
// own beside the file, and only a finished temporary is renamed into the file's place, so a
// failed write never leaves half a file in place of the old one, nor the temporary.
//
// What the replaced file was passes to the new one: its mode, and its owner and group where
// the process may set them (root may give any; another process keeps the group where it is a
// member of it, else the file becomes its own). The new file is a new inode under the same
// name: another hard link to the old file keeps the old contents.
//
// On every failure errno holds the cause and `error`, where given, names the path and the
// cause (in English, for logs).
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "platform/files.h"
#include "platform/unique_fd.h"

// Copies the rest of the file open at fromFd to toFd a piece at a time (a copy into a
// replacement's Fd), so that a file of any size costs one piece of memory. Which side failed,
// if either (errno the cause).
enum class CopyResult { Copied, ReadFailed, WriteFailed };
CopyResult CopyToEnd(int fromFd, int toFd);

// What a replaced file was, given to the file open at fd that takes its place: its owner and
// group as far as the process may give them (as above), then its mode (after the owner, since
// a change of owner clears the set-user and set-group bits). False with errno on a failure
// other than a refused owner.
bool GiveReplacedAttributes(int fd, const struct stat& replaced);

// Moves a file or a folder to another name in the same file system (one rename), for sets of
// files moved aside and into place together, and back. Where `replaces` names a regular file
// (the one the moved file takes the place of, which may have been moved aside already), a
// moved regular file first takes what that file was (GiveReplacedAttributes), as a
// FileReplacement's new file does. False with errno on a failure.
bool MovePath(const std::string& from, const std::string& to, const std::string& replaces = {});

class FileReplacement {
public:
    FileReplacement() = default;
    // A replacement never put in place takes its temporary with it.
    ~FileReplacement();
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts the replacement of the file at path (WholeFileTarget of platform/files.h with
    // `links`: a link is followed or replaced, a named pipe, a device or a folder in its place
    // refused). The temporary is open for writing: where a file stands, nobody else may read
    // it until Finish gives it that file's mode; where none stands yet, it is made with
    // `newFileMode` less the umask, by default the mode a plain create gives (0666 less the
    // umask). Refused (EACCES) where a file stands that the process may not write, and
    // (EPERM) where a sticky folder keeps what stands there from the process (a file or link
    // of another owner, in a folder of another owner), since the commit could not put the
    // new file in its place: nothing is made either way.
    bool Begin(const std::string& path, std::string* error = nullptr, LinkAtPath links = LinkAtPath::Follow,
               mode_t newFileMode = 0666);
    // The temporary, for writes of the caller's own (a stream on a copy of it, a copy of
    // another file); -1 before Begin and after Finish.
    int Fd() const { return fd_.Get(); }
    // Writes every byte to the temporary.
    bool Write(std::string_view data, std::string* error = nullptr);
    // Ends the writes: the temporary takes what the replaced file was, waits for the disk
    // (unless `sync` is false: a folder that needs the whole-or-old rule, not durability) and
    // is closed. What stands at the target is looked at again: a named pipe, a device or a
    // folder that came meanwhile is refused.
    bool Finish(bool sync = true, std::string* error = nullptr);
    // Puts the finished temporary in the target's place.
    bool Commit(std::string* error = nullptr);
    // The temporary goes; the target stays as it was.
    void Abandon();

    // The file the replacement puts in place: the path given, links followed.
    const std::string& Target() const { return target_; }

private:
    std::string path_; // as the caller gave it, for the messages
    std::string target_;
    std::string temp_; // empty once gone or in the target's place
    UniqueFd fd_;
    bool newFile_ = false;
    bool finished_ = false;
};

// Several files replaced together: each is staged whole first (a finished replacement), then
// Commit puts them in place one after the other. A batch that is never committed takes every
// temporary with it, leaving each target as it was; so a set of files changes only once every
// file of it is ready.
class ReplacementBatch {
public:
    // Takes a finished replacement into the batch.
    void Add(FileReplacement&& finished) { staged_.push_back(std::move(finished)); }
    // Every staged file in its target's place, in the order added. A target that a sticky
    // folder keeps from the process by now (Begin) refuses the commit before anything moves.
    // A rename refused later (the folder changed under the batch) ends the commit: the rest
    // are dropped, and the files put in place before it are taken back, each target as it was.
    // A file or a symbolic link that stood there comes back through a second name kept beside
    // it until the batch is whole; a symbolic link that may not have one (another owner's, where
    // the system protects hard links) comes back made again from its text. A regular file that
    // stands at a target and may not have a second name (another owner's file the process may
    // not read, a file system without hard links) would have no way back: the commit is refused
    // before anything moves. Every step of the way back is checked: where one fails (a link or a
    // second name that cannot be put back or removed), the commit fails and `error` tells it
    // after the refusal; a second name that cannot be put back is left, since it holds what
    // stood at the target. Otherwise nothing of the batch is left beside the targets.
    bool Commit(std::string* error = nullptr);
    bool Empty() const { return staged_.empty(); }

private:
    std::vector<FileReplacement> staged_;
};
