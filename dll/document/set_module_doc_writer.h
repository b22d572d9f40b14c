#pragma once
// The module list of an object type: one heading per used module slot, the module's type,
// and its parameter block printed by the writer of its type (ModuleDocWriterTable).
#include "dll/document/doc_writer.h"

class CSetModuleDocWriter final : public CDocWriter {
public:
    constexpr CSetModuleDocWriter() = default;
    // data: the object-type image, whose first block is the module table.
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CSetModuleDocWriter gSetModuleDocWriter;
