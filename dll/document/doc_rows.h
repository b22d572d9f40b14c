#pragma once
// Tabular sections as data: one row per document line, with its level below the writer's
// level, its line kind, its caption label, the field it prints (by key, DocFieldAt), the
// caption table of an enumerated value and the unit. WriteDocRows prints them in order.
//
//   constexpr DocCaption kOnOff[] = {{0, 1}, {1, 2}};          // Invalid, Valid
//   constexpr DocRow kRows[] = {
//       DocRow::Heading(0, HEADING_DASH, 1251),
//       DocRow::Value(1, 1252, DocFieldAt(kSystemTable, "StCamera.CameraNumber"), kCameraNumbers),
//       DocRow::Number(1, 1290, DocFieldAt(kSystemTable, "StIo.Delay"), 1343),  // "ms"
//   };
//   WriteDocRows(file, level, DocRecord(data, size, swap), kRows);
#include <cstdint>
#include <span>

#include "dll/document/doc_field.h"
#include "dll/document/doc_lines.h"
#include "dll/tables/label_table.h"

enum class DocLineKind : uint8_t {
    Heading, // WriteDocHeading with the row's heading kind, no number
    Value,   // WriteDocValue: the caption of the field's value (1772 when it has none)
    Number,  // WriteDocNumber of the field with the unit
    Real,    // WriteDocReal of the field with the unit
    Text,    // label, the field's text as one cell
    Empty,   // the empty line, no indent
};

struct DocRow {
    int level = 0;
    DocLineKind kind = DocLineKind::Empty;
    int label = 0;
    DocField field{};
    std::span<const DocCaption> captions{};
    int unit = kNoLabel; // Heading: the heading kind

    static constexpr DocRow Heading(int level, int32_t headingKind, int label)
    {
        return DocRow{level, DocLineKind::Heading, label, DocField{}, {}, headingKind};
    }
    static constexpr DocRow Value(int level, int label, DocField field, std::span<const DocCaption> captions)
    {
        return DocRow{level, DocLineKind::Value, label, field, captions, kNoLabel};
    }
    static constexpr DocRow Number(int level, int label, DocField field, int unit = kNoLabel)
    {
        return DocRow{level, DocLineKind::Number, label, field, {}, unit};
    }
    static constexpr DocRow Real(int level, int label, DocField field, int unit = kNoLabel)
    {
        return DocRow{level, DocLineKind::Real, label, field, {}, unit};
    }
    static constexpr DocRow Text(int level, int label, DocField field)
    {
        return DocRow{level, DocLineKind::Text, label, field, {}, kNoLabel};
    }
    static constexpr DocRow Empty() { return DocRow{}; }

    // The same row for element i of its field's array (a camera, a port).
    constexpr DocRow Element(int i) const
    {
        DocRow row = *this;
        row.field = field.Element(i);
        return row;
    }
};

// Prints one row at level + row.level.
void WriteDocRow(CStdioFile* file, int level, const DocRecord& record, const DocRow& row);
// Prints the rows in order.
void WriteDocRows(CStdioFile* file, int level, const DocRecord& record, std::span<const DocRow> rows);
// Prints the rows in order, each for element i of its field's array.
void WriteDocRowsOf(CStdioFile* file, int level, const DocRecord& record, std::span<const DocRow> rows, int i);
