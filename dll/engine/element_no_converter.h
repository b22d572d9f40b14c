#pragma once
// Element numbers of references into other modules, renumbered for data older than this
// library's data version. The renumbering of each module type comes with that type's
// converter, which plugs it in here (RegisterElementNoRule).
#include <cstdint>

// The data version this library writes; older data may number elements differently.
inline constexpr int32_t kLibraryDataVersion = 5000717;
inline constexpr int kModuleCount = 128;
inline constexpr int kModuleTypeCount = 25; // module type codes 1 to 25
inline constexpr uint32_t kModuleTypeCodesOffset = 4096; // in the module table
inline constexpr uint32_t kModuleParametersOffset = 4608; // module i's block at 4608 + 1736 i
inline constexpr uint32_t kModuleParameterSize = 1736;

// The parameter block of module moduleIndex in the module table; nullptr for an index
// outside 0 to 127 or without a table. The renumberings read a module's settings through
// it, so they never read outside the table.
const uint8_t* ModuleParameterBlock(const void* moduleTable, int moduleIndex);

// A per-type renumbering: (version, moduleIndex, elementNo, moduleTable, referenceKind,
// swap) -> the element number to store.
using ElementNoRule = int (*)(int version, int moduleIndex, int elementNo, const void* moduleTable,
                              int referenceKind, uint8_t swap);

// The renumbering of module types without one of their own: elementNo unchanged.
int ConvertElementNoDefault(int version, int moduleIndex, int elementNo, const void* moduleTable, int referenceKind,
                            uint8_t swap);

// Sets the renumbering of one module type (1 to 25; nullptr for none) and returns the one
// it replaces. Each renumbering converter registers itself from its own file at start-up.
ElementNoRule RegisterElementNoRule(int32_t moduleType, ElementNoRule rule);

// Registers a renumbering at start-up, as a static object of the converter's own file:
//   const ElementNoRuleRegistrar kRenumbering{3, &CGraySearchParameterConv::ConvertOldElementNo};
struct ElementNoRuleRegistrar {
    ElementNoRuleRegistrar(int32_t moduleType, ElementNoRule rule) { RegisterElementNoRule(moduleType, rule); }
};

class CElementNoConverter {
public:
    // The element number to store for a reference read from text: unchanged for data of
    // this library's version or newer, for a module index outside 0 to 127, without a
    // module table, and for module types without a renumbering; else the referenced
    // module's renumbering. The type code is byte-reversed first when swap is 1.
    int Convert(int version, int moduleIndex, int elementNo, const void* moduleTable, int referenceKind,
                uint8_t swap) const;
};
