#pragma once
// The system part of the setting document: its heading writer, and what the twelve system
// section writers share. Each of them receives the whole System record (system.sys) with
// the byte-order flag of its Endian byte, and reads its fields by their keys in kSystemTable.
#include "dll/document/doc_rows.h"
#include "dll/document/doc_writer.h"
#include "dll/system/system_conv.h"

// Value labels that several system sections print.
inline constexpr int kLabelInvalid = 1;
inline constexpr int kLabelValid = 2;
inline constexpr int kLabelOn = 3;
inline constexpr int kLabelOff = 4;
inline constexpr int kLabelDisabled = 6;

// 0 Off, 1 On (external control, operation exclusion, measurement error stop).
inline constexpr DocCaption kSystemOffOnCaptions[] = {{0, kLabelOff}, {1, kLabelOn}};

// The trigger mode decides whether the sections print their second-trigger lines.
inline constexpr DocField kSystemTriggerMode = DocFieldAt(kSystemTable, "StIo.SystemTrigger.TriggerMode");
inline constexpr int64_t kTwoTriggers = 1;

// <<System setting>>, the first line of each system file's part; no empty line follows.
class CSystemDocWriter final : public CDocWriter {
public:
    constexpr CSystemDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CSystemDocWriter gSystemDocWriter;
