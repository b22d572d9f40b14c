/*
 * Carries setting data through text files: old texts are cleared from the folder, new ones written
 * with CR LF line ends, and a text parsed back into a key map. Removal appends names directly to
 * the folder, which must therefore end in '/'.
 */
#include "dll/exports/setting_texts.h"

#include <sys/stat.h>
#include <unistd.h>

#include "dll/engine/param_text.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/stdio_file.h"

bool TextFolderIsOwn(const std::string& folder)
{
    // lstat of the name without its trailing '/': with it, the link would be followed.
    const std::string name = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    struct stat st {};
    return !name.empty() && ::lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool TextFolderWritable(const std::string& folder)
{
    // Creating a file in a folder takes both write and search permission.
    return TextFolderIsOwn(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void RemoveSettingTexts(const std::string& folder)
{
    if (!TextFolderIsOwn(folder))
        return;
    for (const std::string& pattern : {std::string(kSystemTextName), std::string("*") + kInfTextSuffix,
                                       std::string("*") + kTypTextSuffix, std::string("*") + kBifTextSuffix}) {
        for (const FolderEntry& entry : FindFiles(folder + pattern)) {
            if (!entry.isFolder)
                RemoveFile(folder + entry.name);
        }
    }
}

bool WriteSettingText(const std::string& path, std::string_view lines, bool sync)
{
    std::string file;
    // Leaves room for one added CR per 16 bytes: 1600 bytes reserve 1700. Shorter lines only make
    // the string grow.
    file.reserve(lines.size() + lines.size() / 16);
    AppendCrLfText(file, lines);
    return WriteWholeFile(path, file, nullptr, sync, LinkAtPath::Replace);
}

bool ParseSettingText(std::string text, ParamKeyMap& map)
{
    ParseParamKeyText(std::move(text), &map);
    return !map.empty();
}

bool ReadSettingText(const std::string& path, ParamKeyMap& map)
{
    std::string text;
    // Cleared before the read, so an unreadable file leaves no keys of an earlier text behind.
    map.clear();
    return ReadWholeFile(path, text) && ParseSettingText(std::move(text), map);
}
