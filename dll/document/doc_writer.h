#pragma once
// The writers of the setting document. Each section of the document, each module type and
// the object-type title has one writer object that lives as long as the library; the
// document entry reaches them through the tables of doc_writer_tables.h.
//
//   class CSetVariableDocWriter final : public CDocWriter {
//   public:
//       void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
//   };
//
// Write prints the section of one record image at level (its heading there, values one
// level deeper). The image is never changed: values are read through DocRecord, which
// turns each one round from the sensor's order (swap exactly 1) as it is read, and reads
// 0 for what lies past size.
#include <cstdint>

#include "platform/stdio_file.h"

using BYTE = uint8_t;
using UINT = uint32_t;

// The bits of the document's section mask.
enum DocSectionFlags : uint32_t {
    DOC_TITLE = 0x001,
    DOC_MODULE = 0x002,
    DOC_CALIBRATION = 0x004,
    DOC_OUTPUT = 0x008,
    DOC_MICROPLC = 0x010,
    DOC_RUNSCREEN = 0x020,
    DOC_CUSTOMSCREEN = 0x040,
    DOC_CUSTOMMENU = 0x080,
    DOC_STATISTIC = 0x100,
    DOC_SYSTEM = 0x200,
    DOC_VARIABLE = 0x400,
};

class CDocWriter {
public:
    virtual void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) = 0;

    // Set by the document entry before every object-type section: the sensor's cameras (2
    // or 4) and its custom display setting in PC order (0 semi custom, 1 full custom).
    int32_t m_nCameraCount = 0;
    int32_t m_nCustomDisplay = 0;
    uint8_t m_nReserved = 0;

protected:
    constexpr CDocWriter() = default;
    // Writer objects are static and never deleted through the base.
    ~CDocWriter() = default;
    CDocWriter(const CDocWriter&) = default;
    CDocWriter& operator=(const CDocWriter&) = default;
};

// The writers that name other modules of the object type keep the module table (the start
// of the object-type image) that the module list hands them before its modules.
class CModuleTableDocWriter : public CDocWriter {
public:
    void SetModuleTable(const BYTE* table, UINT size)
    {
        m_pModuleTable = table;
        m_nModuleTableSize = table ? size : 0;
    }

protected:
    constexpr CModuleTableDocWriter() = default;
    ~CModuleTableDocWriter() = default;

    const BYTE* m_pModuleTable = nullptr;
    UINT m_nModuleTableSize = 0;
};

// An empty module slot (type 0): prints nothing.
class CNoneDocWriter final : public CDocWriter {
public:
    constexpr CNoneDocWriter() = default;
    void Write(const BYTE*, UINT, CStdioFile*, BYTE, int) override {}
};
