/*
 * Prints the system variables by walking an array of equal records inside the System record. The
 * writer works out each record's offset and passes it to WriteDocVariableLines, which moves a
 * fixed set of rows there.
 */
#include "dll/document/system_variable_doc_writer.h"

#include "dll/document/doc_rows.h"
#include "dll/system/system_conv.h"

namespace {

constexpr int kLabelVariableNo = 1908;

// The lines of a variable record at offset 0; one at offset n is printed shifted by n.
constexpr DocRow kVariableRows[] = {
    DocRow::Text(1, 1909, DocFieldAt(kVariableTable, "VariableName")),           // Name
    DocRow::Number(1, 1910, DocFieldAt(kVariableTable, "VariableDecimalDigit")), // Decimal digit
    DocRow::Number(1, 1911, DocFieldAt(kVariableTable, "VariableInitialValue")), // Initial value
};

// Supplies the start of the array, and through its table row the stride and the element count.
constexpr FieldRef kSystemVariables = FieldAt(kSystemTable, "Variable");

} // namespace

constinit CSystemVariableDocWriter gSystemVariableDocWriter;

void WriteDocVariableLines(CStdioFile* file, int level, const DocRecord& image, uint32_t at, int number)
{
    WriteDocNumber(file, level + 1, kLabelVariableNo, number, kNoLabel);
    // Each row is copied, because the table is constant and the next variable starts again from
    // offset 0.
    for (DocRow row : kVariableRows) {
        row.field = row.field.Shifted(at);
        WriteDocRow(file, level, image, row);
    }
}

void CSystemVariableDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 1906, -1); // System variable setting
    const uint32_t stride = FieldStride(*kSystemVariables.row);
    // The index is also the printed number, so numbering starts at 0; variable 2 lies two strides
    // past the array's start.
    for (int v = 0; v < static_cast<int>(FieldElementCount(*kSystemVariables.row)); ++v)
        WriteDocVariableLines(file, level, system, kSystemVariables.rowOffset + stride * static_cast<uint32_t>(v), v);
}
