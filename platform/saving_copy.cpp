/*
 * Names the hidden copy of a save and clears away copies whose process is gone. SavingCopyPath
 * writes the name pattern and CopyOwner takes it apart again, so the two must change together. Run
 * the clean-up before filling a copy, since it removes this process's own as well.
 */
#include "platform/saving_copy.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"

namespace {

constexpr std::string_view kSuffix = ".saving";

// The process of a copy's name, or 0 when the name is no copy of the file named `file`.
pid_t CopyOwner(std::string_view entry, std::string_view file)
{
    const std::string prefix = "." + std::string(file) + ".";
    // The length test keeps the subtraction below from wrapping: ".a.saving" passes both other
    // tests, its one dot serving prefix and suffix alike.
    if (entry.size() <= prefix.size() + kSuffix.size() || !entry.starts_with(prefix) || !entry.ends_with(kSuffix))
        return 0;
    const std::string_view digits = entry.substr(prefix.size(), entry.size() - prefix.size() - kSuffix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0)
        return 0;
    return pid;
}

// A process that cannot be signalled for want of permission still runs.
bool Runs(pid_t pid)
{
    // Signal 0 delivers nothing and only checks that the process can be reached.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string SavingCopyPath(const std::string& path)
{
    return Format("%s.%s.%d%s", FolderOf(path).c_str(), std::string(FileNameOf(path)).c_str(),
                  static_cast<int>(::getpid()), std::string(kSuffix).c_str());
}

void RemoveLeftSavingCopies(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string_view file = FileNameOf(path);
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder.empty() ? std::string(".") : folder, entries))
        return;
    for (const FolderEntry& entry : entries) {
        const pid_t owner = CopyOwner(entry.name, file);
        if (owner != 0 && !entry.isFolder && (owner == ::getpid() || !Runs(owner)))
            RemoveFile(folder + entry.name);
    }
}
