/*
 * Holds the version and the module table pointer of the running conversion in two file-local
 * globals, so every reader sees what was set last; the pointer is only borrowed.
 */
#include "dll/engine/text_version.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/numbers.h"

namespace {

char TextVersion[16] = {};
const void* CurrentModuleTable = nullptr;

} // namespace

void SetTextVersion(const std::string& version)
{
    // Zeroing first clears the tail of a longer earlier version, and copying at most 15 bytes
    // leaves the final NUL in place.
    std::memset(TextVersion, 0, sizeof TextVersion);
    std::memcpy(TextVersion, version.data(), std::min(version.size(), sizeof TextVersion - 1));
}

std::string GetTextVersion()
{
    return std::string(TextVersion, strnlen(TextVersion, sizeof TextVersion));
}

int32_t TextVersionNumber()
{
    return ParseLong32(GetTextVersion());
}

bool TextVersionBetween(int32_t above, int32_t below)
{
    const int32_t version = TextVersionNumber();
    return version > above && (below == std::numeric_limits<int32_t>::max() || version < below);
}

void SetCurrentModuleTable(const void* table)
{
    CurrentModuleTable = table;
}

const void* GetCurrentModuleTable()
{
    return CurrentModuleTable;
}
