#pragma once
// The one way the library reads a file of setting data: never more than the start that its
// record needs, whatever the file's size, so a file of any length costs at most its record.
#include <cstddef>
#include <optional>
#include <string>

// Reads at most limit bytes from the start of the regular file at path into buffer; the
// number of bytes read, or nothing when the file cannot be opened (a pipe or a device in its
// place is no file) or read.
std::optional<size_t> ReadFileStart(const std::string& path, char* buffer, size_t limit);

// A record's file: at most its record's size and one byte more (which tells a longer file
// from one of the record's size) into bytes, sized to what was read. False as above.
bool ReadRecordBytes(const std::string& path, size_t recordSize, std::string& bytes);
