#pragma once
// The reading of a selection of object numbers ("1,3-5"), the one the setting document is
// written by and the one scribent checks a typed selection by: fields separated by ",", each
// without its trailing white space, up to the first empty one; a field without "-" names the
// number it reads as, a range "a-b" every number from a (at least 0) to b (at most
// kLastObjectNumber), b ending at a further "-".
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/numbers.h"
#include "platform/trailing_space.h"

// The object numbers a range may reach.
inline constexpr int32_t kLastObjectNumber = 2047;

// Calls field(text, first, last, range) for each field of the selection in order: `text` as
// the field reads, `range` for a field with "-" (first above last names nothing).
template <class Field>
void ForEachSelectedObjects(std::string_view selection, Field&& field)
{
    for (;;) {
        const size_t comma = selection.find(',');
        const std::string_view text = WithoutTrailingSpace(selection.substr(0, comma));
        if (text.empty())
            return;
        const size_t dash = text.find('-');
        if (dash == std::string_view::npos) {
            const int32_t number = ParseLong32(text);
            field(text, number, number, false);
        } else {
            const std::string_view rest = text.substr(dash + 1);
            field(text, std::max(ParseLong32(text.substr(0, dash)), int32_t{0}),
                  std::min(ParseLong32(rest.substr(0, rest.find('-'))), kLastObjectNumber), true);
        }
        if (comma == std::string_view::npos)
            return;
        selection.remove_prefix(comma + 1);
    }
}
