/*
 * Renumbers an element reference by the type of the module it points to. Converters fill the
 * shared rule array at start-up through RegisterElementNoRule; Convert then reads the module's
 * type code from the table and calls the rule stored for it.
 */
#include "dll/engine/element_no_converter.h"

#include <cstddef>

#include "dll/engine/byte_order.h"

namespace {

// Indexed by module type code; constant-initialised, so registrations made by other files'
// static initialisers never run before it exists.
ElementNoRule Rules[kModuleTypeCount + 1] = {};

} // namespace

const uint8_t* ModuleParameterBlock(const void* moduleTable, int moduleIndex)
{
    if (!moduleTable || moduleIndex < 0 || moduleIndex >= kModuleCount)
        return nullptr;
    return static_cast<const uint8_t*>(moduleTable) + kModuleParametersOffset +
           static_cast<size_t>(moduleIndex) * kModuleParameterSize;
}

int ConvertElementNoDefault(int, int, int elementNo, const void*, int, uint8_t)
{
    return elementNo;
}

ElementNoRule RegisterElementNoRule(int32_t moduleType, ElementNoRule rule)
{
    if (moduleType < 1 || moduleType > kModuleTypeCount)
        return nullptr;
    // The replaced rule lets a caller put it back later; nullptr means either that there was none
    // or that the type was refused.
    const ElementNoRule previous = Rules[moduleType];
    Rules[moduleType] = rule;
    return previous;
}

int CElementNoConverter::Convert(int version, int moduleIndex, int elementNo, const void* moduleTable,
                                 int referenceKind, uint8_t swap) const
{
    if (version >= kLibraryDataVersion)
        return elementNo;
    if (moduleIndex < 0 || moduleIndex >= kModuleCount || !moduleTable)
        return elementNo;
    const auto* table = static_cast<const unsigned char*>(moduleTable);
    // Type codes are 4-byte words, so module 2 has its code at 4104, and module 127's ends at
    // 4608, where the parameter blocks begin.
    uint32_t type = LoadField<uint32_t>(table + kModuleTypeCodesOffset + 4 * moduleIndex);
    if (swap == 1)
        type = SwapLong(type);
    const auto code = static_cast<int32_t>(type);
    // The code comes from record data, so its range is tested before it indexes the array.
    if (code < 1 || code > kModuleTypeCount || !Rules[code])
        return ConvertElementNoDefault(version, moduleIndex, elementNo, moduleTable, referenceKind, swap);
    return Rules[code](version, moduleIndex, elementNo, moduleTable, referenceKind, swap);
}
