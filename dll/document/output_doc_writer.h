#pragma once
// The output section of an object type: which modules take part in the total evaluation,
// when, where and in which form result data go out with which values, and how images go out.
#include <cstdint>
#include <string>

#include "dll/document/doc_writer.h"

class CSetOutputDocWriter final : public CDocWriter {
public:
    constexpr CSetOutputDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // The type names the output, statistics, operation-screen and custom-screen sections print.
    static const char* GetModuleTypeName(int64_t type);
    // "M003 Search (GSEARCH) Coordinate X Max value": the module, its name, its type and the
    // result; "" when the entry names no result (element -1 included).
    static std::string FormatMeasurementItem(int64_t module, int64_t element, const BYTE* image, UINT size, BYTE swap);
};

extern CSetOutputDocWriter gSetOutputDocWriter;
