#include "loader/detached_start.h"

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

bool StartDetached(const std::string& path)
{
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // A child that starts the program as its own child and ends at once: the program is
    // nobody's to wait for, and the loader waits only for that short-lived child. The child
    // leaves the loader's session first, so that a signal to the loader's terminal or process
    // group does not reach the program. Between the fork and the exec only async-signal-safe
    // calls run, as a copy of a threaded process allows.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        const pid_t program = ::fork();
        if (program == 0) {
            ::execv(path.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(program < 0 ? 1 : 0);
    }
    int status = 0;
    pid_t waited = 0;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
