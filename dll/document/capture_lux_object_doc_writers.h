#pragma once
// The writers of three module types: the image capture (type 1, up to four cameras with
// their gamma curve and capture range), the illumination check (type 14) and the drawn
// object (type 25). The module list hands each the module's parameter block.
#include "dll/document/doc_writer.h"

// Every camera whose Execute word is exactly 1, in camera order; the others print nothing.
class CCaptureDocWriter final : public CDocWriter {
public:
    constexpr CCaptureDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// Its on/off line comes before the camera line; no preprocessing section.
class CLuxDocWriter final : public CDocWriter {
public:
    constexpr CLuxDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// No preprocessing section; the draw area's figure follows only a shape other than none.
class CObjectDocWriter final : public CDocWriter {
public:
    constexpr CObjectDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CCaptureDocWriter gCaptureDocWriter;
extern CLuxDocWriter gLuxDocWriter;
extern CObjectDocWriter gObjectDocWriter;
