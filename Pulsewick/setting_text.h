#pragma once
// The settings text file's lines: "key = value" lines inside blocks that open and close
// with fixed lines.
#include <string>
#include <string_view>
#include <vector>

// The line with every occurrence of the key removed, then trimmed at both ends of '=',
// blank and '"'.
std::string ExtractSettingValue(std::string_view line, std::string_view key);

// The line without white space at either end.
std::string_view TrimSettingLine(std::string_view line);
