#include "dll/exports/setup_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dll/exports/csv_field.h"
#include "platform/cp932_chars.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/stdio_file.h"

namespace {

enum class ColumnKind : uint8_t {
    Number, // atol of the value
    Text,   // the value, zero-terminated
    Range,  // "[-]from:to"
};

struct ColumnField {
    const char* keyword;
    ColumnKind kind;
    int32_t ResultItemDef::*number;
    char (ResultItemDef::*text)[64];
};

constexpr ColumnField kColumnFields[] = {
    {"TYPE", ColumnKind::Number, &ResultItemDef::type, nullptr},
    {"MODULENO", ColumnKind::Number, &ResultItemDef::moduleNo, nullptr},
    {"MODULENAME", ColumnKind::Text, nullptr, &ResultItemDef::moduleName},
    {"MODELNO", ColumnKind::Text, nullptr, &ResultItemDef::modelNo},
    {"NAME", ColumnKind::Text, nullptr, &ResultItemDef::name},
    {"SIZE", ColumnKind::Number, &ResultItemDef::size, nullptr},
    {"COLUMN", ColumnKind::Range, nullptr, nullptr},
};
constexpr size_t kFieldCount = std::size(kColumnFields);

// Column of each keyword in the data lines, from 1; 0 for a keyword the header lacks.
using ColumnNumbers = std::array<size_t, kFieldCount>;

ColumnNumbers HeaderColumns(std::string_view header)
{
    ColumnNumbers columns{};
    CsvFieldWalker words(header, ",");
    std::string_view word;
    for (size_t i = 1; words.Next(word) && !word.empty(); ++i) {
        for (size_t k = 0; k < kFieldCount; ++k) {
            if (word == kColumnFields[k].keyword)
                columns[k] = i;
        }
    }
    return columns;
}

void StoreText(char (&target)[64], std::string_view value)
{
    const std::string_view kept = Cp932Prefix(value, sizeof target - 1);
    kept.copy(target, kept.size());
    target[kept.size()] = '\0';
}

void StoreColumnRange(ResultItemDef& item, std::string_view value)
{
    const std::string first = SplitCsvField(value, 1, ":");
    std::string_view from = first;
    item.negative = from.starts_with('-') ? 1 : 0;
    if (item.negative)
        from.remove_prefix(1);
    item.columnFrom = ParseLong32(from);
    item.columnTo = ParseLong32(SplitCsvField(value, 2, ":"));
}

ResultItemDef MakeRecord(std::string_view line, const ColumnNumbers& columns, size_t lastColumn)
{
    // One walk over the line collects every value the header asks for.
    std::array<std::string_view, kFieldCount> values{};
    CsvFieldWalker fields(line, ",");
    std::string_view field;
    for (size_t i = 1; i <= lastColumn && fields.Next(field); ++i) {
        for (size_t k = 0; k < kFieldCount; ++k) {
            if (columns[k] == i)
                values[k] = field;
        }
    }
    ResultItemDef item;
    for (size_t k = 0; k < kFieldCount; ++k) {
        const ColumnField& row = kColumnFields[k];
        switch (row.kind) {
        case ColumnKind::Number:
            item.*row.number = ParseLong32(values[k]);
            break;
        case ColumnKind::Text:
            StoreText(item.*row.text, values[k]);
            break;
        case ColumnKind::Range:
            StoreColumnRange(item, values[k]);
            break;
        }
    }
    return item;
}

int ReadInto(const char* path, ResultItemList& items)
{
    // Read as every other file of the exports is read: without blocking, a regular file only,
    // so a named pipe or a device in the file's place is no file instead of a wait for ever.
    std::string contents;
    if (!ReadWholeFile(path, contents))
        return 0;
    CStdioFile file;
    file.OpenMemoryRead(std::move(contents));
    std::string header;
    std::vector<std::string> dataLines;
    std::string line;
    while (file.ReadString(line)) {
        // A line is text: a zero byte in a file that is not text ends it.
        line.resize(std::strlen(line.c_str()));
        if (line.starts_with(';'))
            header.assign(line, 1);
        else
            dataLines.push_back(std::move(line));
    }
    file.Close();
    if (header.empty())
        return 0;

    const ColumnNumbers columns = HeaderColumns(header);
    size_t lastColumn = 0;
    for (size_t column : columns)
        lastColumn = std::max(lastColumn, column);
    items.reserve(dataLines.size());
    for (const std::string& data : dataLines)
        items.push_back(MakeRecord(data, columns, lastColumn));
    return 1;
}

} // namespace

int ReadColumnDefinitions(const char* path, ResultItemList* items)
{
    if (!items)
        return 0;
    items->clear();
    if (!path)
        return 0;
    // The items come in only once the whole file is read: a read that ends in an exception
    // (a file too large to hold, which the export's guard turns into 0) leaves the list empty.
    ResultItemList found;
    const int result = ReadInto(path, found);
    items->swap(found);
    return result;
}
