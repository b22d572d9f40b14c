/*
 * Turns labels, numbers and texts into the comma-separated lines of the setting document. The
 * heading and value writers build their cells as strings and pass them to WriteDocLine, whose
 * overloads both end in PrintLine, the place where indent, separators, quoting and line end are
 * applied. WriteDocText shares only the indent and bypasses the quoting. Because quoting happens
 * last, callers must pass raw cells; one quoted beforehand would have its quotes doubled again.
 */
#include "dll/document/doc_lines.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "dll/document/doc_label_format.h"
#include "dll/tables/label_table.h"
#include "platform/format.h"

namespace {

// The bytes that make a cell quoted, by value.
constexpr std::array<bool, 256> kQuotedBytes = [] {
    // Filled at compile time, so the test for each character is a single array read.
    std::array<bool, 256> bytes{};
    for (const unsigned char c : {',', '"', '\r', '\n'})
        bytes[c] = true;
    return bytes;
}();

bool NeedsQuotes(std::string_view cell)
{
    // One pass over the cell; find_first_of would search the four bytes once per character.
    for (const char c : cell)
        if (kQuotedBytes[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// The indent: level commas, none for a level of 0 or less.
void WriteIndent(CStdioFile* file, int level)
{
    constexpr std::string_view kCommas = ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,";
    // Writes slices of a fixed run of commas; a level beyond the run's length takes further
    // rounds, and the last slice is cut to what is left.
    for (int left = level; left > 0; left -= static_cast<int>(kCommas.size()))
        file->WriteString(kCommas.substr(0, std::min(static_cast<size_t>(left), kCommas.size())));
}

// The line is handed over in its pieces: the file gathers them, so no line is built here.
void PrintLine(CStdioFile* file, int level, std::span<const std::string_view> cells)
{
    // A null file makes the line writers do nothing, so they need no check of their own.
    if (!file)
        return;
    WriteIndent(file, level);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i != 0)
            file->WriteString(",");
        // Only a cell that needs quotes costs a temporary string; the others go to the file
        // directly.
        if (NeedsQuotes(cells[i]))
            file->WriteString(QuoteDocCell(cells[i]));
        else
            file->WriteString(cells[i]);
    }
    file->WriteString("\n");
}

std::string_view UnitText(int unit)
{
    // Every other id is looked up, so that one past the table reads empty as it is seen.
    return unit == kNoLabel ? std::string_view() : std::string_view(GetLabelText(unit));
}

// The frames of a heading by kind: before and after the text.
struct HeadingFrame {
    std::string_view open, close;
};

HeadingFrame FrameOf(int32_t kind)
{
    switch (kind) {
    case HEADING_DASH:
        return {"---", "---"};
    case HEADING_BRACKET:
        return {"[", "]"};
    case HEADING_ANGLE:
        return {"<<", ">>"};
    default:
        return {"", ""};
    }
}

} // namespace

void AppendDocCell(std::string& line, std::string_view cell)
{
    if (!NeedsQuotes(cell)) {
        line.append(cell);
        return;
    }
    // The cell a"b comes out as "a""b", which a CSV reader turns back into the original.
    line.push_back('"');
    for (const char c : cell) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

std::string QuoteDocCell(std::string_view cell)
{
    std::string quoted;
    AppendDocCell(quoted, cell);
    return quoted;
}

void WriteDocLine(CStdioFile* file, int level, std::span<const std::string_view> cells)
{
    PrintLine(file, level, cells);
}

void WriteDocLine(CStdioFile* file, int level, std::initializer_list<std::string_view> cells)
{
    PrintLine(file, level, std::span<const std::string_view>(cells.begin(), cells.size()));
}

void WriteDocText(CStdioFile* file, int level, std::string_view text)
{
    // Checked here as well because this path does not go through PrintLine.
    if (!file)
        return;
    WriteIndent(file, level);
    file->WriteString(text);
}

void WriteDocHeading(CStdioFile* file, int level, int32_t kind, int label, int32_t number)
{
    const HeadingFrame frame = FrameOf(kind);
    std::string cell(frame.open);
    cell += GetLabelText(label);
    // Zero still prints; only a negative number means that the heading has none.
    if (number >= 0) {
        char digits[16];
        cell.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }
    cell += frame.close;
    // The frame is already part of the cell, so a label with a comma is quoted around its frame:
    // "[a,b]".
    WriteDocLine(file, level, {cell});
}

void WriteDocFormattedHeading(CStdioFile* file, int level, int32_t kind, int label, int32_t number)
{
    const HeadingFrame frame = FrameOf(kind);
    std::string format(frame.open);
    // The frame can join the format before filling because none of its strings holds a '%'.
    format += GetLabelText(label);
    format += frame.close;
    WriteDocLine(file, level, {FormatDocText(format, {number})});
}

void WriteDocValue(CStdioFile* file, int level, int label, int valueLabel)
{
    WriteDocLine(file, level, {GetLabelText(label), GetLabelText(valueLabel)});
}

void WriteDocChoice(CStdioFile* file, int level, int label, int valueIfOne, int valueOtherwise, int32_t flag)
{
    WriteDocValue(file, level, label, flag == 1 ? valueIfOne : valueOtherwise);
}

void WriteDocNumber(CStdioFile* file, int level, int label, int32_t number, int unit)
{
    // Sixteen characters are enough: the longest 32-bit value, -2147483648, takes eleven.
    char digits[16];
    std::string value(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    // The unit joins the number's own cell, so a row has two cells with or without a unit.
    value += UnitText(unit);
    WriteDocLine(file, level, {GetLabelText(label), value});
}

void WriteDocReal(CStdioFile* file, int level, int label, double value, int unit)
{
    // Fifteen decimals are printed whatever the value: 0.5 becomes 0.500000000000000.
    std::string text = Format("%.15f", value);
    text += UnitText(unit);
    WriteDocLine(file, level, {GetLabelText(label), text});
}
