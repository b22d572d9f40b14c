/*
 * Compares what both paths lead to, so a path that stat cannot resolve never matches, not even
 * itself.
 */
#include "platform/same_folder.h"

#include <sys/stat.h>

bool IsSameFolder(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && S_ISDIR(first.st_mode) &&
           S_ISDIR(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
