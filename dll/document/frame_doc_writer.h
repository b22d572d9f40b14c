#pragma once
// The writer of the frame tool (type 24): a feature pattern searched for inside a search
// area, with the masks of either area, the detection details, the measurement condition, the
// edge pattern's threshold and the judgement.
#include "dll/document/doc_writer.h"

class CFrameDocWriter final : public CDocWriter {
public:
    constexpr CFrameDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CFrameDocWriter gFrameDocWriter;
