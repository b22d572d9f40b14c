#include "Pulsewick/setting_text.h"


std::string ExtractSettingValue(std::string_view line, std::string_view key)
{
    // One pass over the line: text that the removal joins is not searched again.
    std::string value;
    size_t at = 0;
    for (size_t found = key.empty() ? std::string_view::npos : line.find(key); found != std::string_view::npos;
         found = line.find(key, at)) {
        value.append(line.substr(at, found - at));
        at = found + key.size();
    }
    value.append(line.substr(at));
    const size_t first = value.find_first_not_of("= \"");
    if (first == std::string::npos)
        return {};
    const size_t last = value.find_last_not_of("= \"");
    return value.substr(first, last - first + 1);
}

std::string_view TrimSettingLine(std::string_view line)
{
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const size_t first = line.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kWhiteSpace) - first + 1);
}

