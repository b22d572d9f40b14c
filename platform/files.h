#pragma once
// Whole files and folders with clear errors: every call reports failure through its
// result and, where given, a message naming the path and the cause (in English, for logs).
// After a failure errno holds the cause, for a text in the user's language.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes every byte to the descriptor, going on after an interrupted or partial write.
bool WriteAll(int fd, std::string_view data);

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error = nullptr);

// Writes to a hidden temporary of its own beside the target first and renames it over the
// target, so a failed write never leaves a half-written file in place of the old one (nor
// the temporary), and writers of one path in several threads or processes never share a
// temporary: the target ends as one writer's whole contents. `sync` false leaves out the wait
// for the disk (the simulated sensor's folder needs the whole-or-old rule, not durability).
bool WriteWholeFile(const std::string& path, std::string_view contents, std::string* error = nullptr, bool sync = true);

bool FileExists(const std::string& path);   // a regular file (links followed)
bool FolderExists(const std::string& path); // a folder (links followed)
bool RemoveFile(const std::string& path, std::string* error = nullptr);

// Creates one folder; a folder that exists already is success.
bool CreateFolder(const std::string& path, std::string* error = nullptr);
// Creates the folder and every missing parent.
bool CreateFolders(const std::string& path, std::string* error = nullptr);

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
