#pragma once
// The settings text file's lines: "key = value" lines inside blocks that open and close
// with fixed lines.
#include <string>
#include <string_view>
#include <vector>

// A value may hold a port's name: every search and cut here walks the text by characters
// (platform/name_chars.h), never inside one.

// The line with every occurrence of the key removed, then trimmed at both ends of '=',
// blank and '"'.
std::string ExtractSettingValue(std::string_view line, std::string_view key);

// The line without white space at either end.
std::string_view TrimSettingLine(std::string_view line);

// The value without white space, '=' and '"' at its end.
std::string_view TrimSettingValueEnd(std::string_view value);
