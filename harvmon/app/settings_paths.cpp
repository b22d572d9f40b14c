#include "harvmon/app/settings_paths.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string_view>

#include "harvmon/app/gleanor_strings.h"
#include "platform/format.h"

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

std::string UnderCurrentFolder(const char* name)
{
    std::string folder(PATH_MAX, '\0');
    if (!::getcwd(folder.data(), folder.size()))
        return Format("./%s", name);
    folder.resize(std::strlen(folder.c_str()));
    return folder + "/" + name;
}

std::string MadeFolderKeyText(const std::string& folder)
{
    // Without the current folder the folder made is relative to wherever the program is
    // started next time: the empty key says "under the current folder" without that.
    return folder.starts_with('/') && CIniFile::HoldsWhole(folder) ? folder : std::string();
}
