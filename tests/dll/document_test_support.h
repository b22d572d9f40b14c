#pragma once
// What the setting document's tests share: a CSV reader that honours quotes, expected rows
// made of label ids and literal cells, and record images built byte by byte at the offsets
// of the file layouts (not through the library's tables).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "dll/document/doc_writer.h"
#include "dll/tables/label_table.h"

namespace document_test {

using Cells = std::vector<std::string>;

// The rows of a CSV text whose lines end with CR LF: cells split at ",", a cell in double
// quotes may hold ",", CR LF and doubled quotes. A stray LF without CR, a quote inside an
// unquoted cell or text behind a closing quote fails the test.
inline std::vector<Cells> ReadCsv(const std::string& text)
{
    std::vector<Cells> rows;
    Cells row;
    std::string cell;
    size_t i = 0;
    bool cellStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !cellStarted) {
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "unterminated quoted cell";
                    return rows;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell.push_back(text[i++]);
            }
            cellStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\r')
                ADD_FAILURE() << "text behind a closing quote at " << i;
            continue;
        }
        if (c == ',') {
            row.push_back(cell);
            cell.clear();
            cellStarted = false;
            ++i;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(cell);
            rows.push_back(row);
            row.clear();
            cell.clear();
            cellStarted = false;
            i += 2;
            continue;
        }
        if (c == '\n' || c == '\r')
            ADD_FAILURE() << "line break without CR LF at " << i;
        if (c == '"')
            ADD_FAILURE() << "quote inside an unquoted cell at " << i;
        cell.push_back(c);
        cellStarted = true;
        ++i;
    }
    if (cellStarted || !row.empty())
        ADD_FAILURE() << "last line without CR LF";
    return rows;
}

// An expected cell: a label's text by id, or a literal text.
using Cell = std::variant<int, std::string>;

struct Row {
    int level;
    std::vector<Cell> cells;
};

inline Cells CellsOf(const Row& row)
{
    Cells cells(static_cast<size_t>(row.level), std::string());
    for (const Cell& c : row.cells)
        cells.push_back(std::holds_alternative<int>(c) ? std::string(GetLabelText(std::get<int>(c)))
                                                       : std::get<std::string>(c));
    if (cells.empty())
        cells.push_back(""); // the empty line
    return cells;
}

inline std::vector<Cells> CellsOf(const std::vector<Row>& rows)
{
    std::vector<Cells> cells;
    for (const Row& r : rows)
        cells.push_back(CellsOf(r));
    return cells;
}

// Compares row by row, so a failure names the first row that differs.
inline void ExpectRows(const std::vector<Cells>& actual, const std::vector<Row>& expected)
{
    const std::vector<Cells> wanted = CellsOf(expected);
    for (size_t i = 0; i < std::max(actual.size(), wanted.size()); ++i) {
        if (i >= actual.size()) {
            ADD_FAILURE() << "row " << i << " missing";
            return;
        }
        if (i >= wanted.size()) {
            ADD_FAILURE() << "row " << i << " not expected: " << ::testing::PrintToString(actual[i]);
            return;
        }
        EXPECT_EQ(actual[i], wanted[i]) << "row " << i;
    }
}

// ---- Record images ----------------------------------------------------------------------

inline void PutI32(std::vector<uint8_t>& image, size_t at, int32_t value, bool sensorOrder)
{
    auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
    for (size_t k = 0; k < 4; ++k)
        image.at(at + k) = sensorOrder ? bytes[3 - k] : bytes[k];
}

inline void PutText(std::vector<uint8_t>& image, size_t at, const std::string& text)
{
    std::memcpy(&image.at(at), text.data(), text.size());
}

// Offsets of the file layouts.
inline constexpr size_t kSystemBytes = 27940;
inline constexpr size_t kTypBytes = 268288;
inline constexpr size_t kInfBytes = 34;
inline constexpr size_t kModuleCodesAt = 4096;
inline constexpr size_t kModuleBlocksAt = 4608;
inline constexpr size_t kModuleBlockBytes = 1736;
inline constexpr size_t kInvertAt = 226816;
inline constexpr size_t kCoefficientXAt = 226832;
inline constexpr size_t kCoefficientYAt = 226848;
inline constexpr size_t kStatisticExecuteAt = 265828;
inline constexpr size_t kStatisticSelectAt = 265836;
inline constexpr size_t kVariablesAt = 267516;
inline constexpr size_t kVariableBytes = 24;

// A system file of this library's data version: Endian at 17, CameraNumber at 20 (0 two
// cameras, 1 four), CustomDisplay at 26,024.
inline std::vector<uint8_t> SystemImage(bool sensorOrder, int32_t cameraNumber = 0, int32_t customDisplay = 0,
                                        const char* version = "5000717")
{
    std::vector<uint8_t> image(kSystemBytes, 0);
    std::strncpy(reinterpret_cast<char*>(image.data()), version, 8);
    image[17] = sensorOrder ? 1 : 0;
    PutI32(image, 20, cameraNumber, sensorOrder);
    PutI32(image, 26024, customDisplay, sensorOrder);
    return image;
}

inline void PutModule(std::vector<uint8_t>& typ, int slot, const std::string& name, int32_t type, bool sensorOrder)
{
    PutText(typ, 32 * static_cast<size_t>(slot), name);
    PutI32(typ, kModuleCodesAt + 4 * static_cast<size_t>(slot), type, sensorOrder);
}

inline std::vector<uint8_t> InfImage(const std::string& name, uint8_t registered = 1)
{
    std::vector<uint8_t> inf(kInfBytes, 0);
    inf[0] = registered;
    PutText(inf, 1, name.substr(0, 33));
    return inf;
}

inline std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// What a writer prints for an image, with the CR LF line ends the document has on disk.
inline std::string WriterText(CDocWriter& writer, const std::vector<uint8_t>& image, uint8_t swap, int level)
{
    CStdioFile file;
    file.OpenMemoryWrite();
    writer.Write(image.data(), static_cast<UINT>(image.size()), &file, swap, level);
    std::string text;
    for (const char c : file.MemoryText()) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

} // namespace document_test
