// CFileUtil::ParseImageInf: the image names of an image group's information file.
#include "link/file_util.h"
#include "platform/files.h"
#include "platform/name_chars.h"
#include "platform/names.h"
#include "platform/stdio_file.h"

bool CFileUtil::ParseImageInf(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    const std::string_view name = FileNameOf(path);
    // The name is looked up without regard to case (IMAGE.INF, Image.inf), so it is judged so.
    if (!StartsWithNoCase(name, "image") || !HasExtension(name, ".inf"))
        return false;
    CStdioFile file;
    if (!file.Open(path, CStdioFile::modeRead))
        return false;
    std::string line;
    while (file.ReadString(line)) {
        // The lines are the sensor's own text, in code page 932.
        if (FindInName(line, kImageTag, 0, NameSource::wire) == std::string::npos)
            continue;
        // Every leading character that occurs in the tag goes, the image name stays.
        const size_t start = line.find_first_not_of(kImageTag);
        names.push_back(start == std::string::npos ? std::string() : line.substr(start));
    }
    return true;
}
