#pragma once
// The writers of the modules that take points, lines and deviations from other modules:
// Geometry (a point, line, distance or angle computed from up to three sources, and its
// judgement ranges) and Position (where the X, Y and angle correction come from). Both read
// the module table the module list hands over.
#include <cstdint>
#include <string>

#include "dll/document/doc_writer.h"

class CGeometryDocWriter final : public CModuleTableDocWriter {
public:
    constexpr CGeometryDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // "M004 (LSEARCH) Start point": source index of a calculation of kind measKind; "Not
    // select" for no module, "Disabled" for an empty slot, "" for a type that offers none.
    static std::string FormatElementLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                          int64_t measKind, int index, BYTE swap);
};

class CPositionDocWriter final : public CModuleTableDocWriter {
public:
    constexpr CPositionDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    // "M003(GSEARCH) Gap X Max value"; "Disabled" for an empty slot or a number outside the
    // module table, "" for a type that offers none.
    static std::string FormatAdjustXLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize, BYTE swap);
    static std::string FormatAdjustYLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize, BYTE swap);
    static std::string FormatAdjustThetaLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                              BYTE swap);
};

extern CGeometryDocWriter gGeometryDocWriter;
extern CPositionDocWriter gPositionDocWriter;
