#pragma once
// The image memory and reference image sections of the system part.
#include "dll/document/doc_writer.h"

class CStStoreDocWriter final : public CDocWriter {
public:
    constexpr CStStoreDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// The save method, and for contracted images the rate in percent. No empty line follows:
// the system variables come right after it.
class CRefImageDocWriter final : public CDocWriter {
public:
    constexpr CRefImageDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CStStoreDocWriter gStStoreDocWriter;
extern CRefImageDocWriter gRefImageDocWriter;
