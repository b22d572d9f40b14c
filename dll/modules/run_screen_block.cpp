/*
 * Converts the run screen block through a temporary record that has the module codes appended,
 * because the table can only select a run-setting member from a code inside the same record. Each
 * operation builds this copy, runs the table engine on it and, when reading or swapping, copies
 * the block part back. ModuleCodes must therefore be set beforehand.
 */
#include "dll/modules/run_screen_block.h"

#include <cstring>
#include <vector>

#include "dll/engine/conv_registry.h"

namespace {

// The block with the module codes behind it (zero codes, which choose no word, when none
// are set).
std::vector<uint8_t> WithModuleCodes(const void* block, const void* codes)
{
    std::vector<uint8_t> r(kSetRunWithCodesTable.size, 0);
    std::memcpy(r.data(), block, kSetRunSize);
    // A set pointer must give 512 readable bytes. They start at 616, so word 3 at 64 is chosen by
    // the code at 628.
    if (codes)
        std::memcpy(r.data() + kSetRunSize, codes, kRunModuleCodesSize);
    return r;
}

} // namespace

void CSetRunConv::ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index)
{
    if (!data)
        return;
    const std::vector<uint8_t> r = WithModuleCodes(data, ModuleCodes);
    RecordToText(kSetRunWithCodesTable, r.data(), out, swap, key, index);
}

void CSetRunConv::FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index)
{
    if (!data)
        return;
    std::vector<uint8_t> r = WithModuleCodes(data, ModuleCodes);
    RecordFromText(kSetRunWithCodesTable, map, r.data(), swap, key, index, DefaultCamera());
    // Only the first 616 bytes go back; the caller's buffer has no room for the codes.
    std::memcpy(data, r.data(), kSetRunSize);
}

int CSetRunConv::SwapBytes(void* data, int flag, int index)
{
    if (!data)
        return 0;
    std::vector<uint8_t> r = WithModuleCodes(data, ModuleCodes);
    RecordSwapBytes(kSetRunWithCodesTable, r.data(), flag, index);
    std::memcpy(data, r.data(), kSetRunSize);
    return 0;
}

RDA_REGISTER_TABLE_CONV(CSetRunConv);
