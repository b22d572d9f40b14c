/*
 * Runs a step in a forked child and turns its exit status into a result, with two pipes that let
 * the child stop midway while the parent acts. The child writes a byte to one pipe and blocks on
 * the other; the parent reads the first, runs its own step and answers on the second. Both sides
 * close the ends they do not use, so a side that ends shows as end of file. The variant for
 * another user changes identity in the child before the step runs.
 */
#include "tests/support/forked_child.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

// One direction of the child's pause: a pipe whose reader learns that the writer went on.
struct Signal {
    UniqueFd read;
    UniqueFd write;
    bool Open()
    {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = UniqueFd(fds[0]);
        write = UniqueFd(fds[1]);
        return true;
    }
    void Give() { WriteAll(write.Get(), "x"); }
    // True when the other side gave the signal, false when it closed its end without.
    bool Take()
    {
        char byte = 0;
        const std::optional<size_t> got = ReadUpTo(read.Get(), &byte, 1);
        return got && *got == 1;
    }
};

} // namespace

int RunInForkedChild(const char* what, const std::function<int()>& body)
{
    return RunInForkedChild(what, [&](const PauseInChild&) { return body(); }, {});
}

int RunInForkedChild(const char* what, const std::function<int(const PauseInChild& pause)>& body,
                     const std::function<void()>& meanwhile)
{
    Signal paused, resumed;
    if (!paused.Open() || !resumed.Open()) {
        ADD_FAILURE() << "no pipe for the child " << what;
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process " << what;
        return -1;
    }
    if (child == 0) {
        paused.read.Reset();
        resumed.write.Reset();
        ::_exit(body([&] {
                    paused.Give();
                    resumed.Take();
                }) &
                0xFF);
    }
    // The parent's own copy of this end would keep the pipe open, and Take would wait for ever on
    // a child that exits without pausing.
    paused.write.Reset();
    resumed.read.Reset();
    if (paused.Take()) {
        if (meanwhile)
            meanwhile();
        resumed.Give();
    }
    // A child that pauses a second time now reads end of file and goes on, so waitpid cannot hang
    // on it.
    resumed.write.Reset();
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child " << what << " did not end by itself";
        return -1;
    }
    // The child masks its result, so a body that returns -1 gives 255 here, distinct from the -1
    // of a failure.
    return WEXITSTATUS(status);
}

int RunAsOtherUser(const std::vector<gid_t>& groups, const std::function<int()>& body)
{
    return RunAsOtherUser(groups, [&](const PauseInChild&) { return body(); }, {});
}

int RunAsOtherUser(const std::vector<gid_t>& groups, const std::function<int(const PauseInChild& pause)>& body,
                   const std::function<void()>& meanwhile)
{
    return RunInForkedChild(
        "as another user",
        [&](const PauseInChild& pause) {
            // The order matters: once setuid has given up root, setgroups and setgid would be
            // refused.
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOtherUser) != 0 ||
                ::setuid(kOtherUser) != 0)
                return kNotBecomeOtherUser;
            return body(pause);
        },
        meanwhile);
}
