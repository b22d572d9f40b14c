#pragma once
// The writers of the flow-control modules that name other modules: Jump (conditions on other
// modules' judgements and where the run goes on) and JPOut (the module result that drives
// each parallel output). Both read the module table the module list hands over.
#include <cstdint>
#include <string>

#include "dll/document/doc_writer.h"

class CJumpDocWriter final : public CModuleTableDocWriter {
public:
    constexpr CJumpDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // "M012 GSEARCH": the module and its type's name ("Disabled" for an empty slot, nothing
    // for Capture, Trigger and codes past the last type).
    static std::string FormatModuleLabel(int64_t module, const BYTE* table, UINT tableSize, BYTE swap);
};

class CJPOutDocWriter final : public CModuleTableDocWriter {
public:
    constexpr CJPOutDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // "M003 (GSEARCH) Coordinate X MODEL 0"; "Disabled" when the reference names no result.
    static std::string FormatElementLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                          BYTE swap);
};

extern CJumpDocWriter gJumpDocWriter;
extern CJPOutDocWriter gJPOutDocWriter;
