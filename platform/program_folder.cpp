/*
 * Finds the program folder from the environment variable if that is set and not empty, otherwise
 * from the executable's own path.
 */
#include "platform/program_folder.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so the length must come from n.
    return std::string(buffer, static_cast<size_t>(n));
}

std::string ProgramFolder()
{
    if (const char* moved = std::getenv(kProgramFolderVariable); moved && *moved) {
        std::string folder = moved;
        if (folder.back() != '/')
            folder += '/';
        return folder;
    }
    const std::string exe = ExecutablePath();
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return exe.substr(0, slash + 1);
}
