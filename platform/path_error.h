#pragma once
// How the file calls of the platform report a failure: errno is left at the cause, whatever a
// clean-up before changed, and the message (where asked for) names the step, the path and the
// cause in English, for logs.
#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/format.h"

inline void SetPathError(std::string* error, const char* what, const std::string& path, int err)
{
    if (error)
        *error = Format("%s '%s': %s", what, path.c_str(), SystemErrorText(err));
    errno = err;
}

// The cause a path of this mode is refused with when a regular file is asked for, else `otherwise`.
inline int NotRegularFileCause(mode_t mode, int otherwise)
{
    if (S_ISREG(mode))
        return otherwise;
    return S_ISDIR(mode) ? EISDIR : kErrorNotRegularFile;
}

// A refusal of what stands at the path (not a regular file).
inline void SetNotRegularError(std::string* error, const char* what, const std::string& path, mode_t mode)
{
    SetPathError(error, what, path, NotRegularFileCause(mode, 0));
}
