#pragma once
// The captions of module types: the type name that the output, statistics, operation-screen
// and custom-screen sections print (GetModuleTypeName), and the caption the module list
// prints after "Select module", which differs from it for types 14 to 17 by label (their
// Japanese texts are the same).
#include <cstdint>
#include <span>

#include "dll/document/doc_field.h"
#include "dll/engine/element_no_converter.h"

// Type code to label: the type names.
extern const DocCaption kModuleTypeNameLabels[25];
// Type code to label: the module list's captions.
extern const DocCaption kModuleListCaptionLabels[25];

// The text of the type's name; "" for 0 and every code outside 1 to 25.
const char* GetModuleTypeName(int64_t type);

// Whether a module slot with this code holds a module (1 to 25).
constexpr bool IsUsedModuleType(int64_t type)
{
    return type > 0 && type <= kModuleTypeCount;
}
