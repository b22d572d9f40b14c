#include "harvmon/csv_output.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/unique_fd.h"

bool AppendCsvFile(const std::string& path, std::string_view text)
{
    const UniqueFd fd = OpenRegularFile(path, O_WRONLY | O_APPEND);
    if (!fd)
        return false;
    while (!text.empty()) {
        const ssize_t n = ::write(fd.Get(), text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
