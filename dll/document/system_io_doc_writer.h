#pragma once
// The input/output section of the system part: trigger, command input, output timing and
// the strobe output. Its bracket headings stand at the section heading's level.
#include "dll/document/doc_writer.h"

class CStIoDocWriter final : public CDocWriter {
public:
    constexpr CStIoDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CStIoDocWriter gStIoDocWriter;
