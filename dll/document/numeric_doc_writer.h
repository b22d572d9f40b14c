#pragma once
// The calculation module's section: its decimal places, its formula as one expression, the
// value used when it does not run, the variable it writes and its judgement range. Formula
// terms that name another module's result are read from the module table the module list
// hands over.
#include <cstdint>
#include <string>

#include "dll/document/doc_writer.h"

class CNumericDocWriter final : public CModuleTableDocWriter {
public:
    constexpr CNumericDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // "M003. MR. XMAX": the module, the term kind ("JG" 0, "MR" 1 per detection, "ST" 2, else
    // nothing) and the result's code; "" when the reference names no result.
    static std::string FormatTerm(int64_t module, int64_t element, int64_t kind, const BYTE* table, UINT tableSize,
                                  BYTE swap);
};

extern CNumericDocWriter gNumericDocWriter;
