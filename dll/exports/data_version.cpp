/*
 * Takes the version text from the front of the system.sys bytes first, since its number decides
 * where the Endian byte is then looked up.
 */
#include "dll/exports/data_version.h"

#include <cstring>

#include "dll/exports/result_codes.h"
#include "dll/system/system_conv.h"
#include "platform/numbers.h"

namespace {

// The data version from which the Endian byte sits at its own offset.
constexpr int32_t kEndianAtOwnOffsetVersion = 3000000;

} // namespace

bool ReadVersionText(std::string_view bytes, char version[kVersionTextSize + 1])
{
    // On short input version is left untouched.
    if (bytes.size() < kVersionTextSize)
        return false;
    std::memcpy(version, bytes.data(), kVersionTextSize);
    version[kVersionTextSize] = '\0';
    return true;
}

int ReadEndianByteOf(std::string_view systemBytes, const char* version, uint8_t& endian)
{
    // The comparison is strict: 3000000 itself still reads offset 8, 3000001 the later one.
    const size_t at = ParseLong32(version) > kEndianAtOwnOffsetVersion ? kSystemEndianOffset : kVersionTextSize;
    // An offset equal to the size is already past the end: offset 8 needs 9 bytes.
    if (systemBytes.size() <= at)
        return kResultSourceTooShort;
    endian = static_cast<uint8_t>(systemBytes[at]);
    return kResultOk;
}

int ReadSystemVersion(std::string_view systemBytes, char version[kVersionTextSize + 1], uint8_t& endian)
{
    if (!ReadVersionText(systemBytes, version))
        return kResultSourceTooShort;
    // A failure here leaves version filled but endian unchanged.
    return ReadEndianByteOf(systemBytes, version, endian);
}

bool IsOwnDataVersion(const char version[kVersionTextSize + 1])
{
    return std::memcmp(version, kSystemDataVersionText, sizeof kSystemDataVersionText) == 0;
}
