#include <cerrno>
#include <string>
#include <vector>

#include "link/file_util.h"
#include "platform/find_files.h"
#include "platform/stdio_file.h"

bool CFileUtil::ReadSetFile(std::vector<std::string>* lines, FileReadFailure* unread)
{
    if (unread)
        *unread = {};
    if (programFolder_.empty())
        return false;
    const std::string name = FindListedName(programFolder_, "setfile.ini", EntryKind::File);
    if (name.empty())
        return false;
    if (!lines)
        return true;
    const std::string path = programFolder_ + name;
    errno = 0;
    if (!ReadTextLines(path, *lines)) {
        // A failed read whose calls left no cause is still a failure: told as an I/O error.
        const int error = errno != 0 ? errno : EIO;
        // Half a file is no list of stations: none of its lines is taken.
        lines->clear();
        if (unread)
            *unread = {path, error};
    }
    return true;
}
