#pragma once
// A program started by a test: its standard input and output are pipes to the test, and
// the test stops it by its process id. Nothing here waits on a clock except as a guard
// against a hung child.
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess(); // kills and reaps a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program with the arguments (argv[0] is the program's path).
    bool Start(const std::vector<std::string>& argv);
    pid_t Pid() const { return pid_; }

    // The next line the child wrote, without its line end; false at end of output or
    // when nothing arrives within the guard time.
    bool ReadLine(std::string& line);
    // The child sees the end of its input.
    void CloseInput();
    // Sends the signal and reaps the child; the exit status as waitpid gives it.
    int Kill(int signal);
    // Reaps the child after it ended on its own.
    int Wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

// Reaps a process that is not this one's child any more but was handed to it as the
// subreaper (see BecomeSubreaper); the exit status as waitpid gives it.
int ReapOrphan(pid_t pid);
// Makes this process the parent of orphaned descendants, so a test can reap them.
bool BecomeSubreaper();
