#include "Pulsewick/setting_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    size_t used = 0;
    while (used < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = {SettingReadCause::system, errno};
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    if (used > kSettingFileLimit) {
        why = {SettingReadCause::tooLarge, 0};
        return false;
    }
    text.resize(used);
    CStdioFile file;
    file.OpenMemoryRead(std::move(text));
    lines.clear();
    for (std::string line; file.ReadString(line);)
        lines.push_back(line);
    return true;
}
