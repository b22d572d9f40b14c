/*
 * Keeps a program's settings in one .ini file, whose path is worked out from the environment when
 * the store object is built. Numbers pass as decimal text through the string calls. A single write
 * goes to the file itself; a group of writes runs on a second store object that points to a copy,
 * whose bytes replace the file once all have succeeded. With no folder found, reads give nothing
 * and writes fail.
 */
#include "platform/user_settings.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/ini_profile.h"
#include "platform/saving_copy.h"

std::string UserSettingsFolder()
{
    // The first usable variable wins. XDG_CONFIG_HOME counts only when it is an absolute path;
    // otherwise HOME is tried, and /home/u gives "/home/u/.config/".
    std::string folder;
    if (const char* moved = std::getenv(kUserSettingsFolderVariable); moved && *moved)
        folder = moved;
    else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

CUserSettings::CUserSettings(std::string_view key, std::string_view program)
{
    if (!key.empty())
        name_ = std::string(key) + "/";
    name_ += std::string(program) + ".ini";
    if (const std::string folder = UserSettingsFolder(); !folder.empty())
        path_ = folder + name_;
}

std::optional<int32_t> CUserSettings::ReadInt(std::string_view section, std::string_view name) const
{
    const auto text = ReadString(section, name);
    if (!text || text->empty())
        return std::nullopt;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars takes a minus sign but no plus, so the plus is passed over here.
    if (*first == '+')
        ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Text left over fails too: "12x" stops at the x, and 2147483648 is out of range.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<std::string> CUserSettings::ReadString(std::string_view section, std::string_view name) const
{
    if (path_.empty())
        return std::nullopt;
    return ReadProfileValue(path_, section, name);
}

bool CUserSettings::WriteInt(std::string_view section, std::string_view name, int32_t value) const
{
    return WriteString(section, name, std::to_string(value));
}

namespace {

// The folder of the store's file, without its trailing '/'.
std::string StoreFolder(const std::string& path)
{
    const std::string folder(FolderOf(path));
    return folder.substr(0, folder.size() - 1);
}

} // namespace

bool CUserSettings::WriteString(std::string_view section, std::string_view name, std::string_view value) const
{
    if (path_.empty()) {
        errno = ENOENT;
        return false;
    }
    // A line end inside the value would break its line in the file, and the rest would read back
    // as something else.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        errno = EINVAL;
        return false;
    }
    return CreateFolders(StoreFolder(path_)) && WriteProfileString(path_, section, name, value);
}

bool CUserSettings::WriteTogether(const std::function<bool(const CUserSettings&)>& write,
                                  UserSettingsFailure* failure) const
{
    const auto fail = [&](int error, const std::string& path) {
        if (failure)
            *failure = {path, error};
        return false;
    };
    if (path_.empty()) {
        if (failure)
            *failure = {name_, ENOENT, true};
        return false;
    }
    // A folder that cannot be made is named itself.
    if (const std::string folder = StoreFolder(path_); !CreateFolders(folder))
        return fail(errno, folder);
    // The copy is this process's own; the copies of saves that never ended are no part of
    // this one, and go.
    RemoveLeftSavingCopies(path_);
    CUserSettings copy;
    copy.path_ = SavingCopyPath(path_);
    std::string contents;
    // A store that does not exist yet starts the copy empty. One that exists but cannot be read
    // ends the save, or its other values would be lost.
    if (FileExists(path_) && !ReadWholeFile(path_, contents))
        return fail(errno, path_);
    bool written = WriteWholeFile(copy.path_, contents, nullptr, false) && write(copy);
    written = written && ReadWholeFile(copy.path_, contents) && WriteWholeFile(path_, contents);
    // Taken before RemoveFile, which may change errno. The && chain stops at the first failure, so
    // no later step has run over its cause.
    const int error = errno;
    RemoveFile(copy.path_);
    return written || fail(error, path_);
}
