#include "Pulsewick/setting_file.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/stdio_file.h"

bool ReadSettingFileLines(const std::string& path, std::vector<std::string>& lines, SettingReadFailure& why)
{
    why = {};
    // The opener refuses what is no regular file with a cause of its own (EISDIR for a folder,
    // kErrorNotRegularFile for the rest), which the table of causes tells like any other.
    std::string text;
    if (!ReadWholeFile(path, text, nullptr, kSettingFileLimit)) {
        why = errno == EFBIG ? SettingReadFailure{SettingReadCause::tooLarge, 0}
                             : SettingReadFailure{SettingReadCause::system, errno};
        return false;
    }
    CStdioFile file;
    file.OpenMemoryRead(std::move(text));
    lines.clear();
    for (std::string line; file.ReadString(line);)
        lines.push_back(line);
    return true;
}
