/*
 * Runs a program for a test with two pipes as its standard input and output, reads its output line
 * by line and collects its wait status. A pid_ above 0 means a child still has to be reaped; Kill
 * and Wait both reap it and set pid_ back to -1, so a later call or the destructor cannot hit a
 * process that was given the same id.
 */
#include "tests/common/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A guard against a child that hangs: a test then fails instead of waiting for ever.
constexpr int kGuardMilliseconds = 30000;

// Gives the raw wait status, not the exit code: exit code 2 comes back as 512 and death by SIGKILL
// as 9. -1 means waitpid failed.
int WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (pid_ > 0)
        Kill(SIGKILL);
    CloseInput();
    if (output_ >= 0)
        ::close(output_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv)
{
    int in[2], out[2];
    // Close-on-exec: no other child may inherit this child's pipes, or the ends never close.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    // The test then gives up its copies of the child's ends. If it kept out[1], ReadLine would
    // never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Kept even when the start failed, so that the destructor closes them.
    input_ = in[1];
    output_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::ReadLine(std::string& line)
{
    for (;;) {
        // One read may bring several lines, so kept text is searched first. After "a\nb\nc" two
        // calls give a and b, and c stays until its line end arrives.
        if (const size_t nl = pending_.find('\n'); nl != std::string::npos) {
            line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return true;
        }
        pollfd p{output_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kGuardMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[256];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

void ChildProcess::CloseInput()
{
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

int ChildProcess::Kill(int signal)
{
    // Without this check kill could get -1, which signals every process the caller may reach.
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, signal);
    return Wait();
}

int ChildProcess::Wait()
{
    if (pid_ <= 0)
        return -1;
    const int status = WaitFor(pid_);
    pid_ = -1;
    return status;
}

int ReapOrphan(pid_t pid)
{
    return WaitFor(pid);
}

bool BecomeSubreaper()
{
    // Must be set before the parent in between ends, since orphans are handed over at that moment.
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}
