/*
 * Lowers the soft file-size limit for this process until a scope object puts it back, or sets it
 * in a forked child that simply ends with it.
 */
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include "tests/support/forked_child.h"

ScopedFileSizeLimit::ScopedFileSizeLimit(size_t bytes)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &previous_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit small = saved_;
    // The hard limit stays as it was, so the destructor can raise the soft one again without
    // privilege.
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &previous_, nullptr);
}

int RunWithFileSizeLimit(size_t bytes, const std::function<int()>& body)
{
    return RunInForkedChild("under the file size limit", [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The hard limit drops too: the child restores nothing.
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return body();
    });
}
