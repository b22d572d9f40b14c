#include <string>
#include <vector>

#include "link/file_util.h"
#include "platform/find_files.h"
#include "platform/stdio_file.h"

bool CFileUtil::ReadSetFile(std::vector<std::string>* lines)
{
    if (programFolder_.empty())
        return false;
    const std::vector<FolderEntry> found = FindFiles(programFolder_ + "setfile.ini");
    if (found.empty() || found.front().isFolder)
        return false;
    if (lines)
        ReadTextLines(programFolder_ + found.front().name, *lines);
    return true;
}
