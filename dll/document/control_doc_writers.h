#pragma once
// The writers of the control and I/O modules that name no other module: PIn (the parallel
// inputs a module waits for), POut (the outputs it sets), Trigger (what starts a run) and
// Wait (a fixed pause).
#include "dll/document/doc_writer.h"

class CPInDocWriter final : public CDocWriter {
public:
    constexpr CPInDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CPOutDocWriter final : public CDocWriter {
public:
    constexpr CPOutDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CTriggerDocWriter final : public CDocWriter {
public:
    constexpr CTriggerDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CWaitDocWriter final : public CDocWriter {
public:
    constexpr CWaitDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CPInDocWriter gPInDocWriter;
extern CPOutDocWriter gPOutDocWriter;
extern CTriggerDocWriter gTriggerDocWriter;
extern CWaitDocWriter gWaitDocWriter;
