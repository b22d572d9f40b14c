#include "harvmon/app/settings_paths.h"

#include <string_view>

#include "link/ini_file.h"

namespace {

// The part a day history file adds to its result folder's path: '/' and "yyyymmdd.dsh".
constexpr std::string_view kDayHistoryName = "/00000000.dsh";

} // namespace

bool ResultFolderHeldWhole(const std::string& folder)
{
    std::string_view base = folder;
    if (base.size() > 1 && base.back() == '/')
        base.remove_suffix(1);
    // The longer path holding whole, so does the folder's.
    return CIniFile::HoldsWhole(std::string(base) + std::string(kDayHistoryName));
}
