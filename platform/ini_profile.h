#pragma once
// INI profile files as the programs' settings files were written for: "[section]" lines
// and "key=value" lines, sections and keys found without regard to case, the first of
// several equal ones counting, blanks around names and values ignored, ';' opening a
// comment line. Every call reads or rewrites the file itself; nothing is cached, so a
// value written is seen by the next reader at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The key's value, nullopt when the file, the section or the key is missing.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key);

// The key's value, or the default when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultText);

// The key's value read as a decimal integer (ParseLong32: leading blanks, an optional sign;
// text that is not a number reads 0), or the default when the key is missing or empty.
int32_t ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                       int32_t defaultValue);

// Whether a value is read back exactly as it is written: the reader trims blanks and tabs at
// both ends of a value, and a value with a line end is not written at all.
bool ProfileValueReadsBack(std::string_view value);

// Sets the key's value, creating the file, the section and the key as needed; the other
// lines of the file stay as they were. The file is replaced whole, never left half-written.
// A section, key or value that would break the line structure (a line end, a key with '='
// or opening with '[' or ';', a section with ']') is refused and nothing is written, errno
// left as it was (no file failed); after any other failure errno says why.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error = nullptr);
