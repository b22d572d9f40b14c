#include "dll/objtype/module_table.h"

#include <cstring>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "dll/engine/text_version.h"

// The registered form of each module's block, by the code in whichever byte order names a
// type (the registry's normal form, for the tests that walk it).
void NormaliseSetModule(uint8_t* record)
{
    for (int i = 0; i < kModuleCount; ++i) {
        const auto code = LoadField<uint32_t>(record + kModuleTypeCodesOffset + 4 * i);
        const UnionMember* member = UnionMemberBySelector(kModuleParameterUnion, static_cast<int32_t>(code));
        if (!member)
            member = UnionMemberBySelector(kModuleParameterUnion, static_cast<int32_t>(SwapLong(code)));
        if (!member)
            continue;
        for (const ConvRegistration& entry : RegisteredConverters())
            if (entry.make == member->field.make && entry.normalise)
                entry.normalise(record + kModuleParametersOffset + i * kModuleParameterSize);
    }
}

void CSetModuleConv::ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index)
{
    RecordToText(kSetModuleTable, data, out, swap, key, index);
}

void CSetModuleConv::FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index)
{
    if (!data)
        return;
    // The table as the text gives it: read once into a scratch copy where element numbers
    // may be renumbered (data older than this library's), then read for real against it.
    const auto* held = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> finished(held, held + kSetModuleSize);
    if (TextVersionNumber() < kLibraryDataVersion) {
        const ScopedCurrentModuleTable scratch(finished.data());
        RecordFromText(kSetModuleTable, map, finished.data(), swap, key, index, DefaultCamera());
    }
    const ScopedCurrentModuleTable reading(finished.data());
    RecordFromText(kSetModuleTable, map, data, swap, key, index, DefaultCamera());
}

int CSetModuleConv::SwapBytes(void* data, int flag, int index)
{
    return RecordSwapBytes(kSetModuleTable, data, flag, index);
}

RDA_REGISTER_TABLE_CONV(CSetModuleConv, &NormaliseSetModule);
