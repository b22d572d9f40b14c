#pragma once
// The data version text at the start of a system.sys and its Endian byte, read from the
// file's bytes in one place for every export that needs them.
#include <cstddef>
#include <cstdint>
#include <string_view>

// The version text "VersionNO": its 8 bytes, kept with a terminating NUL.
inline constexpr size_t kVersionTextSize = 8;

// The first 8 bytes as a version text; false when there are fewer.
bool ReadVersionText(std::string_view bytes, char version[kVersionTextSize + 1]);

// The Endian byte of system.sys bytes whose version text is version: at offset 17 from data
// version 3000001 on, else right after the version text at 8. 0, or 4 when the bytes end
// before it.
int ReadEndianByteOf(std::string_view systemBytes, const char* version, uint8_t& endian);

// Both from the bytes of a system.sys: 0, or 4 when either lies behind their end.
int ReadSystemVersion(std::string_view systemBytes, char version[kVersionTextSize + 1], uint8_t& endian);

// Whether a version text is this library's own (equal with the NUL that ends it).
bool IsOwnDataVersion(const char version[kVersionTextSize + 1]);
