#include "platform/user_settings.h"

#include <charconv>
#include <cstdlib>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/ini_profile.h"

std::string UserSettingsFolder()
{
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
    const std::string folder = UserSettingsFolder();
    if (folder.empty())
        return;
    path_ = folder;
    if (!key.empty())
        path_ += std::string(key) + "/";
    path_ += std::string(program) + ".ini";
}

std::optional<int32_t> CUserSettings::ReadInt(std::string_view section, std::string_view name) const
{
    const auto text = ReadString(section, name);
    if (!text || text->empty())
        return std::nullopt;
    const char* first = text->data();
    const char* last = first + text->size();
    if (*first == '+')
        ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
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

bool CUserSettings::WriteString(std::string_view section, std::string_view name, std::string_view value) const
{
    if (path_.empty())
        return false;
    const std::string folder(FolderOf(path_));
    if (!CreateFolders(folder.substr(0, folder.size() - 1)))
        return false;
    return WriteProfileString(path_, section, name, value);
}
