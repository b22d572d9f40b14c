/*
 * Picks the message for a path that was refused and builds the folder an empty key stands for,
 * with the text its key can keep.
 */
#include "harvmon/app/settings_paths.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "harvmon/app/gleanor_strings.h"

uint32_t PathRefusal(IniTextFit fit)
{
    return fit == IniTextFit::tooLong ? IDS_OPT_PATH_TOO_LONG : IDS_OPT_PATH_NOT_KEPT;
}

MadeFolder FolderUnderCurrent(MadeFolderKind kind)
{
    // Indexed by the enum value, so the order has to match MadeFolderKind.
    static constexpr const char* kNames[] = {"result", "csv", "output"};
    MadeFolder made;
    std::string current(PATH_MAX, '\0');
    if (!::getcwd(current.data(), current.size()) || current[0] != '/')
        return made;
    // Cut at the null that getcwd writes; otherwise the name would land behind the padding.
    current.resize(std::strlen(current.c_str()));
    made.path = current + (current.back() == '/' ? "" : "/") + kNames[static_cast<int>(kind)];
    if (CIniFile::Fit(made.path) == IniTextFit::whole)
        made.keyText = made.path;
    return made;
}
