#pragma once
// Three small sections of an object type, each from the whole object-type image: the scale
// conversion of each camera, the statistics settings with the modules whose results are
// collected, and the 32 module variables.
#include "dll/document/doc_writer.h"

class CSetCaribrationDocWriter final : public CDocWriter {
public:
    constexpr CSetCaribrationDocWriter() = default;
    // One block per camera, as many as m_nCameraCount says (never more than 4).
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CSetStatisticDocWriter final : public CDocWriter {
public:
    constexpr CSetStatisticDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CSetVariableDocWriter final : public CDocWriter {
public:
    constexpr CSetVariableDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CSetCaribrationDocWriter gSetCaribrationDocWriter;
extern CSetStatisticDocWriter gSetStatisticDocWriter;
extern CSetVariableDocWriter gSetVariableDocWriter;
