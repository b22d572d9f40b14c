#include "dll/exports/csv_field.h"

#include "platform/cp932_chars.h"
#include "platform/trailing_space.h"

namespace {

// True when the character is one of the characters of the set (both in code page 932).
bool IsCharOf(std::string_view character, std::string_view set)
{
    for (size_t i = 0; i < set.size(); i += Cp932CharLength(set, i)) {
        if (set.substr(i, Cp932CharLength(set, i)) == character)
            return true;
    }
    return false;
}

// Length of the longest beginning of text that holds no character of the set.
size_t SpanExcluding(std::string_view text, std::string_view set)
{
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = Cp932CharLength(text, i);
        if (IsCharOf(text.substr(i, length), set))
            break;
        i += length;
    }
    return i;
}

// Position of the whole separator in text, matched only where a character begins, so the
// trail byte of a double-byte character is never taken for a separator.
size_t FindSeparator(std::string_view text, std::string_view separator)
{
    for (size_t i = 0; i < text.size(); i += Cp932CharLength(text, i)) {
        if (text.substr(i).starts_with(separator))
            return i;
    }
    return separator.empty() ? 0 : std::string_view::npos;
}

} // namespace

CsvFieldWalker::CsvFieldWalker(std::string_view source, std::string_view separator)
    : remaining_(source), separator_(separator)
{
}

bool CsvFieldWalker::Next(std::string_view& field)
{
    if (done_)
        return false;
    field = WithoutTrailingSpace(remaining_.substr(0, SpanExcluding(remaining_, separator_)));
    const size_t pos = FindSeparator(remaining_, separator_);
    if (pos == std::string_view::npos)
        done_ = true; // the last field: no separator follows it
    else
        remaining_.remove_prefix(pos + separator_.size());
    return true;
}

std::string SplitCsvField(std::string_view source, int index, std::string_view separator)
{
    // An empty separator never advances: every field is the whole text.
    if (index < 1)
        return {};
    if (separator.empty())
        return std::string(WithoutTrailingSpace(source));
    CsvFieldWalker fields(source, separator);
    std::string_view field;
    for (int i = 1; i <= index; ++i) {
        if (!fields.Next(field))
            return {};
    }
    return std::string(field);
}
