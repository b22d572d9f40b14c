#pragma once
// The field splitter that the library and the programs use for every separated text:
// the separator ends a field at the first of its characters and is skipped as a whole.
#include <string>
#include <string_view>

// Field number index (from 1) of source with its trailing white space removed; empty for
// an index below 1 or beyond the last field. With several separator characters, a field
// ends at the first character that belongs to the separator (" = " splits
// "day = 2008 08 20" into "day" and "2008").
std::string SplitCsvField(std::string_view source, int index, std::string_view separator);

// The fields of one text in order, counted as SplitCsvField counts them, for reading many
// fields of one line without walking the line again for each.
class CsvFieldWalker {
public:
    CsvFieldWalker(std::string_view source, std::string_view separator);
    // The next field, trailing white space removed; false when the text has no further
    // field. An empty separator gives the whole text every time.
    bool Next(std::string_view& field);

private:
    std::string_view remaining_;
    std::string_view separator_;
    bool done_ = false;
};
