#pragma once
// rda410sp.ini, section "Rda410sp": the communication settings the loader and gleanor
// share, reached by small index numbers that select the "rda_opt_" keys.
#include <array>
#include <cstdint>
#include <string>

#include "link/ini_file.h"

inline constexpr const char* RDA410SP_INI_NAME = "rda410sp.ini";
inline constexpr const char* RDA410SP_INI_SECTION = "Rda410sp";

enum WriteOption { WRITE_PARAMETER = 0, WRITE_PICTURE = 1, WRITE_MULTISEND = 2 };
// There are no read options 0 and 1.
enum ReadOption { READ_PARAMETER = 2, READ_NEWPICTURE = 3, READ_ALLPICTURE = 4, READ_COPY = 5 };
enum EtherOption {
    ETHER_RDAPORT = 0,
    ETHER_TOOLPORT = 1,
    ETHER_HARVMON = 2,
    ETHER_BROADCASTPORT = 3,
    ETHER_SELECT_METHOD_IP = 4,
    ETHER_RD_IPADDRESS = 5,
    ETHER_SUBNETMASK = 6,
};
enum CommonOption { COMMON_TERM = 0, COMMON_MODEL = 1, COMMON_PROJECTPATH = 2 };

// How the sensor's address is chosen (rda_opt_select_method_ip).
enum SelectMethod { SELECT_METHOD_SEARCH = 0, SELECT_METHOD_MANUAL = 1, SELECT_METHOD_SELECT = 2 };

inline constexpr int DEFAULT_RDAPORT = 2000;
inline constexpr int DEFAULT_TOOLPORT = 2001;
inline constexpr int DEFAULT_HARVMONPORT = 2002;
inline constexpr int DEFAULT_BROADCASTPORT = 2010;

class CRda410spIni : public CIniFile {
public:
    CRda410spIni();
    ~CRda410spIni() override;

    // Sets the section name "Rda410sp".
    bool Initialize() override;

    // Write the key of the index; an index outside the enumeration writes nothing.
    bool SetWriteValue(int option, int value);
    bool SetReadValue(int option, int value);
    bool SetEtherValue(int option, int value);
    bool SetCommonValue(int option, int value);
    bool SetCommonString(int option, std::string_view text);

    // The key's value, 0 when it is missing or the index is outside the enumeration; the
    // four port keys read -1 when missing.
    int GetWriteValue(int option) const;
    int GetReadValue(int option) const;
    int GetEtherValue(int option) const;
    int GetCommonValue(int option) const;
    std::string GetCommonString(int option) const;
};

// The rule every reader of a port key applies: a value outside 0 to 65,535 (the -1 of a
// missing key included) is replaced by the key's default.
int PortOrDefault(int value, int defaultPort);

// The manually set sensor address as rda_opt_rd_ipaddress stores it: a<<24 | b<<16 | c<<8 | d
// as a signed 32-bit number (192.168.1.20 is -1062731500).
int32_t PackIpAddress(const std::array<uint8_t, 4>& address);
std::array<uint8_t, 4> UnpackIpAddress(int32_t value);
