#pragma once
// The shortcut menu of an object type: its groups and the menu items under them, each item
// with the screen it opens and, for a module screen, the module.
#include "dll/document/doc_writer.h"

class CSetCustomMenuDocWriter final : public CDocWriter {
public:
    constexpr CSetCustomMenuDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CSetCustomMenuDocWriter gSetCustomMenuDocWriter;
