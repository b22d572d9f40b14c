/*
 * Converts the module table between bytes and text and normalises parameter blocks by type code.
 * Writing and swapping go straight to the record engine; reading also sets the current module
 * table for the length of the call.
 */
#include "dll/objtype/module_table.h"

#include <cstring>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "dll/engine/text_version.h"

void NormaliseModuleParameter(uint8_t* block, int code)
{
    const UnionMember* member = UnionMemberBySelector(kModuleParameterUnion, code);
    // A code in the sensor's byte order matches only once swapped: 0x14000000 becomes 20, the
    // ShapeParam block.
    if (!member)
        member =
            UnionMemberBySelector(kModuleParameterUnion, static_cast<int32_t>(SwapLong(static_cast<uint32_t>(code))));
    if (!member)
        return;
    // A type registered without a normalising function keeps its block unchanged.
    if (const ConvRegistration* entry = RegisteredConverterOf(member->field.make); entry && entry->normalise)
        entry->normalise(block);
}

void NormaliseSetModule(uint8_t* record)
{
    // Block and code advance together: module 2's block lies 3,472 bytes into the parameters, its
    // code 8 bytes into the codes.
    for (int i = 0; i < kModuleCount; ++i)
        NormaliseModuleParameter(record + kModuleParametersOffset + i * kModuleParameterSize,
                                 LoadField<int32_t>(record + kModuleTypeCodesOffset + 4 * i));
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
    // During this read data is only partly filled, so lookups use the finished copy: module 3 can
    // refer to module 7 before 7 is read.
    const ScopedCurrentModuleTable reading(finished.data());
    RecordFromText(kSetModuleTable, map, data, swap, key, index, DefaultCamera());
}

int CSetModuleConv::SwapBytes(void* data, int flag, int index)
{
    return RecordSwapBytes(kSetModuleTable, data, flag, index);
}

RDA_REGISTER_UNION_CONV(CModuleParameterConv, &NormaliseModuleParameter);
RDA_REGISTER_TABLE_CONV(CSetModuleConv, &NormaliseSetModule);
