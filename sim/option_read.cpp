/*
 * Strict helpers for command line values; a refused number leaves the caller's variable as it was.
 */
#include "sim/option_read.h"

#include <cerrno>
#include <cstdlib>

bool ReadDecimal(const char* text, long low, long high, long& value)
{
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // An empty text leaves end at text, "12x" stops at the x, and a number beyond long sets errno.
    if (errno != 0 || end == text || *end != '\0' || n < low || n > high)
        return false;
    value = n;
    return true;
}

const char* TakeValue(int argc, char** argv, int& i, std::string& error)
{
    if (i + 1 >= argc) {
        error = std::string("missing value: ") + argv[i];
        return nullptr;
    }
    return argv[++i];
}

std::string BadValue(const char* name, const char* value)
{
    return std::string("bad option or value: ") + name + " " + value;
}
