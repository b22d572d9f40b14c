#include "Pulsewick/setting_text.h"

#include "platform/name_chars.h"

namespace {

// The text without the characters of the set at its ends, walked by characters as a name is
// (a value may hold a port's name): a byte of the set inside a character is no character of
// the set.
std::string_view TrimCharacters(std::string_view text, std::string_view set)
{
    const bool utf8 = IsUtf8(text);
    size_t first = std::string_view::npos;
    size_t end = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = NameCharLength(text, pos, utf8);
        if (length > 1 || set.find(text[pos]) == std::string_view::npos) {
            if (first == std::string_view::npos)
                first = pos;
            end = pos + length;
        }
        pos += length;
    }
    return first == std::string_view::npos ? std::string_view() : text.substr(first, end - first);
}

} // namespace

// One walk over the line by characters: the key is removed only where it begins at a
// character, and text that the removal joins is not searched again.
std::string ExtractSettingValue(std::string_view line, std::string_view key)
{
    std::string value;
    size_t at = 0;
    for (size_t found = key.empty() ? std::string_view::npos : FindInName(line, key); found != std::string_view::npos;
         found = FindInName(line, key, at)) {
        value.append(line.substr(at, found - at));
        at = found + key.size();
    }
    value.append(line.substr(at));
    return std::string(TrimCharacters(value, "= \""));
}

std::string_view TrimSettingLine(std::string_view line)
{
    return TrimCharacters(line, " \t\r\n\v\f");
}

std::string_view TrimSettingValueEnd(std::string_view value)
{
    const std::string_view trimmed = TrimCharacters(value, " \t\r\n\v\f=\"");
    // Only the end goes: the value keeps what stands before its first kept character.
    return trimmed.empty() ? std::string_view() : value.substr(0, trimmed.data() - value.data() + trimmed.size());
}
