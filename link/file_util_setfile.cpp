#include <string>
#include <vector>

#include "link/file_util.h"
#include "platform/find_files.h"
#include "platform/stdio_file.h"

bool CFileUtil::ReadSetFile(std::vector<std::string>* lines)
{
    if (programFolder_.empty())
        return false;
    const std::string name = FindListedName(programFolder_, "setfile.ini", EntryKind::File);
    if (name.empty())
        return false;
    if (lines)
        ReadTextLines(programFolder_ + name, *lines);
    return true;
}
