#pragma once
// The object type's title: its name from the object info file (.inf), then an empty line.
#include "dll/document/doc_writer.h"

class CObjectInfDocWriter final : public CDocWriter {
public:
    constexpr CObjectInfDocWriter() = default;
    // data: the .inf image. The line always starts with one comma, whatever level says; the
    // name is empty unless the type is registered (first byte 1).
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CObjectInfDocWriter gObjectInfDocWriter;
