#include "dll/exports/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/unique_fd.h"

std::optional<size_t> ReadFileStart(const std::string& path, char* buffer, size_t limit)
{
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd)
        return std::nullopt;
    size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd.Get(), buffer + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool ReadRecordBytes(const std::string& path, size_t recordSize, std::string& bytes)
{
    bytes.resize(recordSize + 1);
    const std::optional<size_t> read = ReadFileStart(path, bytes.data(), bytes.size());
    bytes.resize(read.value_or(0));
    return read.has_value();
}
