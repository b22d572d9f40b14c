/*
 * Opens an existing CSV file without O_CREAT, so a missing one fails, and appends the text.
 */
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
    return WriteAll(fd.Get(), text);
}
