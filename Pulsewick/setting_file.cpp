#include "Pulsewick/setting_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "platform/files.h"
#include "platform/stdio_file.h"

bool ReadSettingFileLines(const std::string& path, std::vector<std::string>& lines, SettingReadFailure& why)
{
    why = {};
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd) {
        // The opener refuses what is no regular file with a cause of its own (EISDIR for a folder,
        // kErrorNotRegularFile for the rest), which the table of causes tells like any other.
        why = {SettingReadCause::system, errno};
        return false;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        why = {SettingReadCause::system, errno};
        return false;
    }
    if (st.st_size > static_cast<off_t>(kSettingFileLimit)) {
        why = {SettingReadCause::tooLarge, 0};
        return false;
    }
    // One byte past the bound tells a file that grew past it meanwhile.
    std::string text(kSettingFileLimit + 1, '\0');
    const std::optional<size_t> used = ReadUpTo(fd.Get(), text.data(), text.size());
    if (!used) {
        why = {SettingReadCause::system, errno};
        return false;
    }
    if (*used > kSettingFileLimit) {
        why = {SettingReadCause::tooLarge, 0};
        return false;
    }
    text.resize(*used);
    CStdioFile file;
    file.OpenMemoryRead(std::move(text));
    lines.clear();
    for (std::string line; file.ReadString(line);)
        lines.push_back(line);
    return true;
}
