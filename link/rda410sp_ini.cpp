/*
 * Turns small option numbers into ini keys through one table, so the accessors of the four groups
 * differ only in the group they pass on. Find picks the row for group and index, and its key goes
 * to the inherited read or write calls under the section name that Initialize sets. The free
 * functions at the end work on plain values: they replace out-of-range ports and convert IPv4
 * addresses to and from a signed integer.
 */
#include "link/rda410sp_ini.h"

namespace {

// Needed beside the index because the numbers overlap: 2 is WRITE_MULTISEND, READ_PARAMETER,
// ETHER_HARVMON and COMMON_PROJECTPATH.
enum class Group { write, read, ether, common };

struct KeyRow {
    Group group;
    int index;
    const char* key;
    bool unsetIsMinusOne; // a missing key reads -1 (the port keys) instead of 0
};

constexpr KeyRow kKeys[] = {
    {Group::write, WRITE_PARAMETER, "rda_opt_write_parameter", false},
    {Group::write, WRITE_PICTURE, "rda_opt_write_picture", false},
    {Group::write, WRITE_MULTISEND, "rda_opt_write_multisend", false},
    {Group::read, READ_PARAMETER, "rda_opt_read_parameter", false},
    {Group::read, READ_NEWPICTURE, "rda_opt_read_newpicture", false},
    {Group::read, READ_ALLPICTURE, "rda_opt_read_allpicture", false},
    {Group::read, READ_COPY, "rda_opt_read_copy", false},
    {Group::ether, ETHER_RDAPORT, "rda_opt_rdaport", true},
    {Group::ether, ETHER_TOOLPORT, "rda_opt_toolport", true},
    {Group::ether, ETHER_HARVMON, "rda_opt_harvmon", true},
    {Group::ether, ETHER_BROADCASTPORT, "rda_opt_broadcastport", true},
    {Group::ether, ETHER_SELECT_METHOD_IP, "rda_opt_select_method_ip", false},
    {Group::ether, ETHER_RD_IPADDRESS, "rda_opt_rd_ipaddress", false},
    {Group::ether, ETHER_SUBNETMASK, "rda_opt_subnetmask", false},
    {Group::common, COMMON_TERM, "rda_opt_common_term", false},
    {Group::common, COMMON_MODEL, "rda_opt_common_model", false},
    {Group::common, COMMON_PROJECTPATH, "rda_opt_common_projectpath", false},
};

const KeyRow* Find(Group group, int index)
{
    for (const KeyRow& row : kKeys)
        if (row.group == group && row.index == index)
            return &row;
    return nullptr;
}

// An index without a row returns true with nothing written, so true alone does not prove that a
// value was stored.
bool SetKey(CRda410spIni& ini, Group group, int index, int value)
{
    const KeyRow* row = Find(group, index);
    return !row || ini.WriteInt(ini.SectionName(), row->key, value);
}

int GetKey(const CRda410spIni& ini, Group group, int index)
{
    const KeyRow* row = Find(group, index);
    if (!row)
        return 0;
    // The -1 keeps a missing port apart from a stored 0, which PortOrDefault accepts: with default
    // 2000, -1 becomes 2000 but 0 stays 0.
    return row->unsetIsMinusOne ? ini.ReadIntOrUnset(ini.SectionName(), row->key)
                                : ini.ReadInt(ini.SectionName(), row->key);
}

} // namespace

CRda410spIni::CRda410spIni()
{
    // Virtual dispatch in a constructor stops at this class, and the qualified name says so.
    CRda410spIni::Initialize();
}

CRda410spIni::~CRda410spIni()
{
    CRda410spIni::Terminate();
}

bool CRda410spIni::Initialize()
{
    sectionName_ = RDA410SP_INI_SECTION;
    return true;
}

bool CRda410spIni::SetWriteValue(int option, int value) { return SetKey(*this, Group::write, option, value); }
bool CRda410spIni::SetReadValue(int option, int value) { return SetKey(*this, Group::read, option, value); }
bool CRda410spIni::SetEtherValue(int option, int value) { return SetKey(*this, Group::ether, option, value); }
bool CRda410spIni::SetCommonValue(int option, int value) { return SetKey(*this, Group::common, option, value); }

bool CRda410spIni::SetCommonString(int option, std::string_view text)
{
    // Looks in the same rows as SetCommonValue, so a number and a text written for one option
    // share one key.
    const KeyRow* row = Find(Group::common, option);
    return !row || WriteString(sectionName_, row->key, text);
}

int CRda410spIni::GetWriteValue(int option) const { return GetKey(*this, Group::write, option); }
int CRda410spIni::GetReadValue(int option) const { return GetKey(*this, Group::read, option); }
int CRda410spIni::GetEtherValue(int option) const { return GetKey(*this, Group::ether, option); }
int CRda410spIni::GetCommonValue(int option) const { return GetKey(*this, Group::common, option); }

std::string CRda410spIni::GetCommonString(int option) const
{
    const KeyRow* row = Find(Group::common, option);
    return row ? ReadString(sectionName_, row->key) : std::string();
}

int PortOrDefault(int value, int defaultPort)
{
    return value < 0 || value > 65535 ? defaultPort : value;
}

int32_t PackIpAddress(const std::array<uint8_t, 4>& address)
{
    // Each byte is widened before its shift, because as a promoted int 192 << 24 would not fit.
    const uint32_t packed = static_cast<uint32_t>(address[0]) << 24 | static_cast<uint32_t>(address[1]) << 16
        | static_cast<uint32_t>(address[2]) << 8 | address[3];
    return static_cast<int32_t>(packed);
}

std::array<uint8_t, 4> UnpackIpAddress(int32_t value)
{
    // Shifting as unsigned brings in zero bits, and each cast keeps the low eight: -1062731500 is
    // 3232235796 here, whose top byte is 192.
    const auto packed = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(packed >> 24), static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
            static_cast<uint8_t>(packed)};
}
