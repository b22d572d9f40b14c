#pragma once
// The line writers of the setting document. Every line is its indent (level commas, none
// for a level of 0 or less) and its cells joined by ","; one printer hands it to the
// CStdioFile in its pieces, and the file puts CR LF on disk for the "\n" it ends with.
//
//   WriteDocHeading(file, level, HEADING_DASH, 67, -1);        // ,---Scale settings---
//   WriteDocValue(file, level + 1, 943, 2);                   // ,,Scale conversion,Valid
//   WriteDocNumber(file, level + 1, 937, value, kNoLabel);    // ,,Coefficient X,1000000
//   WriteDocLine(file, level + 1, {GetLabelText(1909), name}); // a name read from a record
//
// Writers hand over cells and never join them with "," themselves: a cell that holds a
// ",", a double quote, CR or LF (a module, object-type or variable name, a file title) is
// written in double quotes with its quotes doubled, every other cell as it is. Code page
// 932 never uses those bytes inside a double-byte character, so the test is per byte.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/stdio_file.h"

enum DocHeadingKind : int32_t {
    HEADING_DASH = 0,    // ---text---
    HEADING_BRACKET = 1, // [text]
    HEADING_PLAIN = 2,   // text (every kind other than 0, 1 and 3 prints so)
    HEADING_ANGLE = 3,   // <<text>>
};

// The cell as the document holds it: quoted when it holds ",", '"', CR or LF.
std::string QuoteDocCell(std::string_view cell);
// Appends the cell quoted as QuoteDocCell does.
void AppendDocCell(std::string& line, std::string_view cell);

// The printer: indent, cells, "\n". No cells and level 0 give the empty line.
void WriteDocLine(CStdioFile* file, int level, std::span<const std::string_view> cells);
void WriteDocLine(CStdioFile* file, int level, std::initializer_list<std::string_view> cells);

// The indent and the text unchanged; the text brings its own line end. For fixed texts
// only (the empty line "\n"): a text that holds data goes through WriteDocLine.
void WriteDocText(CStdioFile* file, int level, std::string_view text);

// One cell: the label's text and the number ("%d", left out when negative), framed by kind.
void WriteDocHeading(CStdioFile* file, int level, int32_t kind, int label, int32_t number);
// One cell: the label's text framed by kind, then used as a format for the number (label
// 494 "Camera%d"); a text without a conversion comes out unchanged.
void WriteDocFormattedHeading(CStdioFile* file, int level, int32_t kind, int label, int32_t number);
// Label, value label.
void WriteDocValue(CStdioFile* file, int level, int label, int valueLabel);
// Label, valueIfOne when flag is 1, else valueOtherwise.
void WriteDocChoice(CStdioFile* file, int level, int label, int valueIfOne, int valueOtherwise, int32_t flag);
// Label, the number ("%d") with the unit's text right behind it; a unit of kNoLabel (1917)
// or more is no unit.
void WriteDocNumber(CStdioFile* file, int level, int label, int32_t number, int unit);
// Label, the value ("%.15f") with the unit's text right behind it (unit as WriteDocNumber).
void WriteDocReal(CStdioFile* file, int level, int label, double value, int unit);
