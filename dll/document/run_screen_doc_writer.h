#pragma once
// The operation screen section of an object type: the display menus the operator may choose
// and what the screen shows first, the windows and zoom, and per module the measured items
// that may be changed while the sensor runs.
#include "dll/document/doc_writer.h"

class CSetRunDocWriter final : public CDocWriter {
public:
    constexpr CSetRunDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // "Name,M003 name", "Kind" with the type's label, then the heading of the item lines.
    static void WriteModuleLine(CStdioFile* file, int level, int moduleNo, const char* moduleName, int typeLabel);
    static const char* GetModuleTypeName(int64_t type);
};

extern CSetRunDocWriter gSetRunDocWriter;
