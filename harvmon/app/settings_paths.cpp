#include "harvmon/app/settings_paths.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string_view>

#include "harvmon/app/gleanor_strings.h"

namespace {

// The part a day history file adds to its result folder's path: '/' and "yyyymmdd.dsh".
constexpr std::string_view kDayHistoryName = "/00000000.dsh";

} // namespace

IniTextFit ResultFolderFit(const std::string& folder)
{
    if (const IniTextFit fit = CIniFile::Fit(folder); fit != IniTextFit::whole)
        return fit;
    std::string_view base = folder;
    if (base.size() > 1 && base.back() == '/')
        base.remove_suffix(1);
    return CIniFile::Fit(std::string(base) + std::string(kDayHistoryName));
}

uint32_t PathRefusal(IniTextFit fit)
{
    return fit == IniTextFit::tooLong ? IDS_OPT_PATH_TOO_LONG : IDS_OPT_PATH_NOT_KEPT;
}

MadeFolder FolderUnderCurrent(MadeFolderKind kind)
{
    static constexpr const char* kNames[] = {"result", "csv", "output"};
    MadeFolder made;
    std::string current(PATH_MAX, '\0');
    if (!::getcwd(current.data(), current.size()) || current[0] != '/')
        return made;
    current.resize(std::strlen(current.c_str()));
    made.path = current + (current.back() == '/' ? "" : "/") + kNames[static_cast<int>(kind)];
    const IniTextFit fit = kind == MadeFolderKind::result ? ResultFolderFit(made.path) : CIniFile::Fit(made.path);
    if (fit == IniTextFit::whole)
        made.keyText = made.path;
    return made;
}
