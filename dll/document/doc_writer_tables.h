#pragma once
// The three tables by which the document entry finds its writers: the system sections in
// document order, the object-type sections in document order with the mask bit of each,
// and the module-type writers by ModuleType code.
#include <cstdint>

#include "dll/document/doc_writer.h"

inline constexpr int kSystemDocWriterCount = 12;
inline constexpr int kObjtypeDocSectionCount = 9;
inline constexpr int kModuleDocWriterCount = 26; // ModuleType 0 to 25

// The 12 system section writers, then nullptr.
extern CDocWriter* const SystemDocWriterList[kSystemDocWriterCount + 1];

struct ObjtypeDocSection {
    uint32_t mask;
    CDocWriter* writer;
};
// The 9 object-type sections, then {0, nullptr}: a section is written when the document's
// mask holds all of its bits (compared on the low 16 bits).
extern const ObjtypeDocSection ObjtypeDocSectionTable[kObjtypeDocSectionCount + 1];

extern CDocWriter* const ModuleDocWriterTable[kModuleDocWriterCount];

// The module-type writers that name other modules, by type: the module list hands each the
// module table first.
struct ModuleTableDocWriterEntry {
    int32_t type;
    CModuleTableDocWriter* writer;
};
extern const ModuleTableDocWriterEntry ModuleTableDocWriters[5];

// The one writer of empty module slots.
extern CNoneDocWriter gNoneDocWriter;
