#pragma once
// Conversion between the 8-bit texts of files and frames (code page 932) and UTF-8,
// used only where text meets the screen or Unicode sources.
#include <optional>
#include <string>
#include <string_view>

// nullopt when the input holds a byte sequence that the source encoding does not define
// or a character that the target encoding cannot hold.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// True for a byte that opens a two-byte character in code page 932.
inline bool IsCp932LeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
