#pragma once
// Finds a section of a program or library file by name. Only what the version reader
// needs: 64-bit little-endian ELF files, every offset and size checked against the file.
#include <string>
#include <string_view>

// False when the file cannot be read, is no 64-bit little-endian ELF file, has no section
// of that name holding bytes in the file, or any header points outside the file.
bool ReadElfSection(const std::string& path, std::string_view name, std::string& contents);
