#pragma once
// The 32 system variables: number, name, decimal digits and initial value of each, in the
// lines of the module variables but with no empty line between them or after the last.
#include <cstdint>

#include "dll/document/doc_field.h"
#include "dll/document/doc_writer.h"

class CSystemVariableDocWriter final : public CDocWriter {
public:
    constexpr CSystemVariableDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CSystemVariableDocWriter gSystemVariableDocWriter;

// The four lines of one variable record (kVariableTable) that lies at offset at of the
// image, at level + 1: its number, its name, its decimal digits and its initial value.
// The system variables and the module variables of an object type print the same lines.
void WriteDocVariableLines(CStdioFile* file, int level, const DocRecord& image, uint32_t at, int number);
