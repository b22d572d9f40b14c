#pragma once
// The start-up, password and process-error sections of the system part.
#include "dll/document/doc_writer.h"

// Display and operation settings, then the startup mode; in run mode the object type the
// sensor starts with, per trigger.
class CStStartupDocWriter final : public CDocWriter {
public:
    constexpr CStStartupDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// Whether a password is asked for; the password itself never reaches the document.
class CStPasswordDocWriter final : public CDocWriter {
public:
    constexpr CStPasswordDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

class CStErrorDocWriter final : public CDocWriter {
public:
    constexpr CStErrorDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CStStartupDocWriter gStStartupDocWriter;
extern CStPasswordDocWriter gStPasswordDocWriter;
extern CStErrorDocWriter gStErrorDocWriter;
