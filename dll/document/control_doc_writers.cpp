#include "dll/document/control_doc_writers.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_rows.h"
#include "dll/modules/control_parameters.h"
#include "dll/tables/label_table.h"

constinit CPInDocWriter gPInDocWriter;
constinit CPOutDocWriter gPOutDocWriter;
constinit CTriggerDocWriter gTriggerDocWriter;
constinit CWaitDocWriter gWaitDocWriter;

namespace {

// ---- PIn and POut ---------------------------------------------------------------------------

constexpr DocCaption kPortCaptions[] = {{0, 1}, {1, 2}, {2, 248}}; // Invalid, Valid, Not select

// The sixteen points of one side: the label of point 0 and of point 8, since the label
// between the two halves (CACK for the inputs, CSTO for the outputs) is no point.
struct PortList {
    int heading;
    DocField ports;
    int firstLow;
    int firstHigh;
};

constexpr PortList kPInPorts{420, DocFieldAt(kPInParameterTable, "ModulePIn"), 1580, 1589};   // PIN, X0, X8
constexpr PortList kPOutPorts{424, DocFieldAt(kPOutParameterTable, "PoutStart"), 1562, 1571}; // POUT, Y0, Y8
constexpr int kPortCount = 16;

void WritePorts(const PortList& list, const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocHeading(file, level, HEADING_BRACKET, list.heading, -1);
    for (int i = 0; i < kPortCount; ++i) {
        const int label = i < 8 ? list.firstLow + i : list.firstHigh + (i - 8);
        WriteDocValue(file, level + 1, label, DocCaptionOf(kPortCaptions, block.Int(list.ports.Element(i))));
    }
}

// ---- Trigger --------------------------------------------------------------------------------

constexpr DocCaption kTriggerSelectCaptions[] = {{0, 1082}, {1, 1083}}; // External, Internal

constexpr DocRow kTriggerHeadRows[] = {
    DocRow::Value(0, 842, DocFieldAt(kTriggerParameterTable, "Select"), kTriggerSelectCaptions),
    DocRow::Heading(0, HEADING_BRACKET, 1043), // External trigger settings
};

constexpr DocField kTriggerExternal = DocFieldAt(kTriggerParameterTable, "External.TriggerExternal");

// The external sources by their bit in the word.
constexpr int kExternalSourceLabels[] = {845, 846, 847, 848}; // terminal, remote key, RS-232C/422, Ethernet

constexpr DocRow kTriggerTailRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 1044), // Internal trigger settings
    DocRow::Number(1, 849, DocFieldAt(kTriggerParameterTable, "Internal.Time")),
};

// ---- Wait -----------------------------------------------------------------------------------

constexpr DocRow kWaitRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 428), // WAIT
    DocRow::Number(1, 1085, DocFieldAt(kWaitParameterTable, "ModuleWaitTime")),
};

} // namespace

void CPInDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WritePorts(kPInPorts, data, size, file, swap, level);
}

void CPOutDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WritePorts(kPOutPorts, data, size, file, swap, level);
}

void CTriggerDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocRows(file, level, block, kTriggerHeadRows);
    const int64_t external = block.Int(kTriggerExternal);
    for (int bit = 0; bit < 4; ++bit)
        WriteDocChoice(file, level + 1, kExternalSourceLabels[bit], 2, 1, static_cast<int32_t>((external >> bit) & 1));
    WriteDocRows(file, level, block, kTriggerTailRows);
}

void CWaitDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteDocRows(file, level, DocRecord(data, size, swap), kWaitRows);
}
