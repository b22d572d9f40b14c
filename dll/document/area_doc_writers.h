#pragma once
// The writers of the areas an image tool works in: a shape area (its shape and figure), the
// measurement area (a manual shape area or an automatic one) and the circle search's two
// areas. Built on the parent's stack like the other sub-record writers.
#include <cstdint>

#include "dll/document/doc_writer.h"

class CShapeAreaDocWriter final : public CDocWriter {
public:
    constexpr CShapeAreaDocWriter() = default;
    // Shape 0 and a shape without a caption print their "Shape" line whatever the flag.
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
    // 0: the figure's values alone, without the "Shape" line and the "Area" heading. A caller
    // that sets 0 sets 1 again when it is done.
    void SetShowShape(BYTE flag) { m_bShowShape = flag; }

    uint8_t m_bShowShape = 1;
};

class CMeasurementAreaDocWriter final : public CDocWriter {
public:
    constexpr CMeasurementAreaDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CMeasurementAreaAutoDocWriter final : public CDocWriter {
public:
    constexpr CMeasurementAreaAutoDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// The circle colour, then the search area and the double-circle area as bare figures.
class CCSearchMesurmentDocWriter final : public CDocWriter {
public:
    constexpr CCSearchMesurmentDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};
