#pragma once
// What stands at a path, the path itself and not what a link there names.
#include <sys/stat.h>

#include <string>

// True when `path` is of `type` (S_IFREG, S_IFLNK, S_IFIFO ...), a link taken as a link.
inline bool Is(const std::string& path, mode_t type)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}
