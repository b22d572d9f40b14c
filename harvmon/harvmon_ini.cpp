/*
 * Maps option numbers to key names, reads and writes those keys in one section through the
 * CIniFile base, and turns stored numbers into usable settings. The four accessors get their key
 * from HarvMonKey and test it for null before they touch the file. The conversion functions take a
 * number already read and need no ini object.
 */
#include "harvmon/harvmon_ini.h"

#include <array>

namespace {

// An entry's position is its option number, so the order must match the HarvMonOption enum. The
// texts are the keys in existing files: respelling one, "chenge" included, would lose the value
// stored under it.
constexpr std::array<const char*, HARVMON_OPTION_COUNT> kKeys = {
    "harvmon_opt_objtype",
    "harvmon_opt_curstatus",
    "harvmon_opt_autorenewal",
    "harvmon_opt_chk_result",
    "harvmon_opt_chk_ngpic",
    "harvmon_opt_smp_numonoff",
    "harvmon_opt_smp_num",
    "harvmon_opt_byte_result",
    "harvmon_opt_result_savepath",
    "harvmon_opt_result_roadpath",
    "harvmon_opt_csv_savepath",
    "harvmon_opt_output_savepath",
    "harvmon_opt_chk_csvhistgram",
    "harvmon_opt_chk_csvtrendgraph",
    "harvmon_opt_set_term",
    "harvmon_opt_set_type",
    "harvmon_opt_set_imagecount",
    "harvmon_opt_chk_imageok",
    "harvmon_opt_chk_imageng",
    "harvmon_opt_chk_imageer",
    "harvmon_opt_set_displaynum",
    "harvmon_opt_sendinterval_onoff",
    "harvmon_opt_sendinterval_num",
    "harvmon_opt_outputfile_chenge_timing",
    "harvmon_opt_outputfile_chenge_time",
    "harvmon_opt_outputfile_chenge_count",
};

} // namespace

const char* HarvMonKey(int option)
{
    return option >= 0 && option < HARVMON_OPTION_COUNT ? kKeys[static_cast<size_t>(option)] : nullptr;
}

CHarvMonIni::CHarvMonIni()
{
    // A virtual call made during construction does not reach a derived class; the class name in
    // front makes that plain. The destructor does likewise.
    CHarvMonIni::Initialize();
}

CHarvMonIni::~CHarvMonIni()
{
    CHarvMonIni::Terminate();
}

bool CHarvMonIni::Initialize()
{
    sectionName_ = HARVMON_INI_SECTION;
    return true;
}

bool CHarvMonIni::SetValue(int option, int value)
{
    const char* key = HarvMonKey(option);
    return !key || WriteInt(sectionName_, key, value);
}

bool CHarvMonIni::SetString(int option, std::string_view text)
{
    const char* key = HarvMonKey(option);
    return !key || WriteString(sectionName_, key, text);
}

int CHarvMonIni::GetValue(int option) const
{
    const char* key = HarvMonKey(option);
    return key ? ReadInt(sectionName_, key) : 0;
}

bool CHarvMonIni::GetString(int option, std::string& text) const
{
    if (const char* key = HarvMonKey(option))
        text = ReadString(sectionName_, key);
    return true;
}

int OutputFileLineCount(int stored)
{
    return stored == 0 ? 1000 : stored;
}

int SendIntervalOrDefault(int stored)
{
    // Both limits are themselves allowed: 3 and 10000 are kept, while 2 and 10001 become 100.
    return stored < 3 || stored > 10000 ? 100 : stored;
}

int ReplayPageSize(int stored)
{
    switch (stored) {
    case 1:
        return 2000;
    case 2:
        return 3000;
    default:
        return 1000;
    }
}

PictureSettings ReadPictureSettings(const CHarvMonIni& ini)
{
    PictureSettings settings;
    const int count = ini.GetValue(HARVMON_SET_IMAGECOUNT);
    if (count == 0)
        return settings;
    settings.count = count;
    // Once a count is stored, these flags come from the file as well, and a missing one reads as
    // 0, not as the struct's default 1.
    settings.showOk = ini.GetValue(HARVMON_CHK_IMAGEOK);
    settings.showNg = ini.GetValue(HARVMON_CHK_IMAGENG);
    settings.showEr = ini.GetValue(HARVMON_CHK_IMAGEER);
    return settings;
}

bool SetDayHistoryKey(CHarvMonIni& ini, const std::string& path)
{
    return ini.SetString(HARVMON_RESULT_ROADPATH, CIniFile::HoldsWhole(path) ? path : std::string());
}
