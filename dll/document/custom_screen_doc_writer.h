#pragma once
// The custom screen section of an object type: for each of its four pages whether it is
// shown, the standard display menus (semi custom) or the layout of regions and the ten
// standard items (full custom), the free texts, judgement, value and figure displays, and
// the grid.
#include <cstdint>
#include <string>

#include "dll/document/doc_writer.h"

class CSetCustomDocWriter final : public CDocWriter {
public:
    constexpr CSetCustomDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;

    static const char* GetModuleTypeName(int64_t type);
    // "M005(GSEARCH). X. 1": a result of another module as a judgement display names it (one
    // number per item) and as a value display names it (MAX, MIN, then one per detected
    // object). A module without results, or a number outside the module table, gives
    // "M%03d " alone. image is the object-type image (its module table at 0).
    static std::string FormatJudgeReference(int64_t module, int64_t element, const BYTE* image, UINT size, BYTE swap);
    static std::string FormatValueReference(int64_t module, int64_t element, const BYTE* image, UINT size, BYTE swap);
};

extern CSetCustomDocWriter gSetCustomDocWriter;
