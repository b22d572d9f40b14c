/*
 * Reads a bounded start of a file and leaves judging its size to the caller.
 */
#include "dll/exports/record_file.h"

#include <fcntl.h>

#include "platform/files.h"
#include "platform/unique_fd.h"

std::optional<size_t> ReadFileStart(const std::string& path, char* buffer, size_t limit)
{
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd)
        return std::nullopt;
    return ReadUpTo(fd.Get(), buffer, limit);
}

bool ReadRecordBytes(const std::string& path, size_t recordSize, std::string& bytes)
{
    // For a 100-byte record, 101 bytes read mean a longer file and 99 a short one.
    bytes.resize(recordSize + 1);
    const std::optional<size_t> read = ReadFileStart(path, bytes.data(), bytes.size());
    // A failed read leaves bytes empty.
    bytes.resize(read.value_or(0));
    return read.has_value();
}
