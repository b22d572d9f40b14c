#pragma once
// The Micro PLC ladder of an object type drawn as text: one document row per ladder row, one
// quoted cell per step holding three lines (the operand, the result item or preset, the
// symbol).
#include <cstdint>
#include <string>

#include "dll/document/doc_writer.h"

class CSetMicroPLCDocWriter final : public CDocWriter {
public:
    constexpr CSetMicroPLCDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // The code of the result a first-column contact reads ("DX", "MD" for -1); "" when the
    // module names none, and for a module number past the module table.
    static std::string FormatMeasureOperand(uint8_t module, int64_t element, const BYTE* image, UINT size, BYTE swap);
};

extern CSetMicroPLCDocWriter gSetMicroPLCDocWriter;
