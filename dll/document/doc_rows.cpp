/*
 * Turns table rows into document lines: the row's kind picks the line writer, and its field is
 * read from the record at that moment. Both loops pass rows in table order to the single-row
 * function, the second after moving each row's field to array element i.
 */
#include "dll/document/doc_rows.h"

void WriteDocRow(CStdioFile* file, int level, const DocRecord& record, const DocRow& row)
{
    // Levels add up: a row of level 2 printed by a writer at level 3 lands at level 5.
    const int at = level + row.level;
    switch (row.kind) {
    case DocLineKind::Heading:
        WriteDocHeading(file, at, row.unit, row.label, -1);
        break;
    case DocLineKind::Value:
        WriteDocValue(file, at, row.label, DocCaptionOf(row.captions, record.Int(row.field)));
        break;
    case DocLineKind::Number:
        WriteDocNumber(file, at, row.label, static_cast<int32_t>(record.Int(row.field)), row.unit);
        break;
    case DocLineKind::Real:
        WriteDocReal(file, at, row.label, record.Real(row.field), row.unit);
        break;
    case DocLineKind::Text:
        WriteDocLine(file, at, {GetLabelText(row.label), record.Text(row.field)});
        break;
    case DocLineKind::Empty:
        WriteDocText(file, 0, "\n");
        break;
    }
}

void WriteDocRows(CStdioFile* file, int level, const DocRecord& record, std::span<const DocRow> rows)
{
    for (const DocRow& row : rows)
        WriteDocRow(file, level, record, row);
}

void WriteDocRowsOf(CStdioFile* file, int level, const DocRecord& record, std::span<const DocRow> rows, int i)
{
    for (const DocRow& row : rows)
        WriteDocRow(file, level, record, row.Element(i));
}
