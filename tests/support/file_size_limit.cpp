#include "tests/support/file_size_limit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

ScopedFileSizeLimit::ScopedFileSizeLimit(size_t bytes)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &previous_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit small = saved_;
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
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process for the file size limit";
        return -1;
    }
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child under the file size limit did not end by itself";
        return -1;
    }
    return WEXITSTATUS(status);
}
