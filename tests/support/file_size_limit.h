#pragma once
// A disk that takes no more, for tests of what a failed write leaves: files of the process
// stop at a size, and SIGXFSZ is ignored, so a write past it fails with EFBIG as on a full
// disk (a limit that holds for root too, unlike a read-only folder).
#include <cstddef>
#include <functional>

#include <sys/resource.h>
#include <signal.h>

// The limit for this process while the object lives; the old limit and signal handling come
// back when it goes. For tests whose process has threads that must not be forked.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(size_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction previous_ {};
};

// Runs `body` in a forked child under the limit and gives its result as the child's exit code
// (0 to 255), or -1 with a test failure added when the child could not be made or did not end
// by itself. The child ends with _exit: nothing of the test's state is torn down there.
int RunWithFileSizeLimit(size_t bytes, const std::function<int()>& body);
