#pragma once
// The writers of the four binary tools that measure binarized regions: Area (type 5), Blob
// (6), Defect (17) and Shape (20). They share one plan (opening lines, measurement items,
// measurement area, masks, threshold, noise elimination, details, evaluation); each tool's
// plan is data: its fields, the items its word switches, its detail lines and its ranges.
#include "dll/document/doc_writer.h"

class CAreaDocWriter final : public CDocWriter {
public:
    constexpr CAreaDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CBlobDocWriter final : public CDocWriter {
public:
    constexpr CBlobDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CDefectDocWriter final : public CDocWriter {
public:
    constexpr CDefectDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CShapeDocWriter final : public CDocWriter {
public:
    constexpr CShapeDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CAreaDocWriter gAreaDocWriter;
extern CBlobDocWriter gBlobDocWriter;
extern CDefectDocWriter gDefectDocWriter;
extern CShapeDocWriter gShapeDocWriter;
