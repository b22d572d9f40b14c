#pragma once
// The sensor's address as rda410sp.ini in the program folder holds it, for the tests of the
// dialogs that save it.
#include <array>
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "link/rda410sp_ini.h"

// The saved address; nullopt while the file holds none (a missing key reads 0, and no test
// saves 0.0.0.0).
inline std::optional<std::array<uint8_t, 4>> SavedSensorAddress()
{
    CRda410spIni ini;
    EXPECT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    const int32_t packed = ini.GetEtherValue(ETHER_RD_IPADDRESS);
    if (packed == 0)
        return std::nullopt;
    return UnpackIpAddress(packed);
}
