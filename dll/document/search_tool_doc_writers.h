#pragma once
// The writers of the four search tools' parameter blocks: the gray-level pattern search
// (type 3) with its two models, and the angle (15), circle (16) and line (19) searches,
// whose sections differ only in their steps and so are one plan each over a shared walk.
#include <cstdint>

#include "dll/document/doc_field.h"
#include "dll/document/doc_writer.h"

// Light noise and heavy noise, the angle and line searches' noise modes.
inline constexpr DocCaption kDocNoiseModes[] = {{0, 996}, {1, 995}};

class CGraySearchDocWriter final : public CDocWriter {
public:
    constexpr CGraySearchDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

enum class DocSearchTool : int {
    ASearch,
    CSearch,
    LSearch,
};

// The opening lines, then the tool's plan of headings, lines and sub-records.
class CSearchPlanDocWriter : public CDocWriter {
public:
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) final;

protected:
    explicit constexpr CSearchPlanDocWriter(DocSearchTool tool) : m_tool(tool) {}
    ~CSearchPlanDocWriter() = default;

private:
    DocSearchTool m_tool;
};

class CASearchDocWriter final : public CSearchPlanDocWriter {
public:
    constexpr CASearchDocWriter() : CSearchPlanDocWriter(DocSearchTool::ASearch) {}
};
class CCSearchDocWriter final : public CSearchPlanDocWriter {
public:
    constexpr CCSearchDocWriter() : CSearchPlanDocWriter(DocSearchTool::CSearch) {}
};
class CLSearchDocWriter final : public CSearchPlanDocWriter {
public:
    constexpr CLSearchDocWriter() : CSearchPlanDocWriter(DocSearchTool::LSearch) {}
};

extern CGraySearchDocWriter gGraySearchDocWriter;
extern CASearchDocWriter gASearchDocWriter;
extern CCSearchDocWriter gCSearchDocWriter;
extern CLSearchDocWriter gLSearchDocWriter;
