// A stand-in program for the cross-process tests of the running-program check.
//   common_test_program check <slot> [spawn]  runs the check as the program of the slot and
//       reports "message <text id> <owner> <English message>" for each box and then
//       "checked <0|1>"; with spawn it then starts "common_test_program idle" (sharing its
//       input and output) and reports "child <pid>". It stays until its input ends.
//   common_test_program idle                  stays until its input ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>

#include "common/running_program_checker.h"
#include "platform/program_folder.h"

extern char** environ;

namespace {

void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class PrintingSink : public MessageSink {
public:
    void ShowMessage(const MessageRequest& request) override
    {
        Say("message " + std::to_string(request.textId) +
            (request.owner == MessageOwner::None ? " none " : " caller ") + request.EnglishMessage());
    }
};

void WaitForEndOfInput()
{
    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "idle") == 0) {
        WaitForEndOfInput();
        return 0;
    }
    if (argc < 3 || std::strcmp(argv[1], "check") != 0)
        return 2;
    PrintingSink sink;
    CRunningProgramChecker checker;
    const bool mayRun = checker.Check(sink, static_cast<ProgramSlot>(std::atoi(argv[2])));
    Say(mayRun ? "checked 1" : "checked 0");
    if (argc >= 4 && std::strcmp(argv[3], "spawn") == 0) {
        const std::string self = ExecutablePath();
        char idle[] = "idle";
        char* args[] = {const_cast<char*>(self.c_str()), idle, nullptr};
        pid_t child = -1;
        if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, args, environ) != 0)
            return 3;
        Say("child " + std::to_string(child));
    }
    WaitForEndOfInput();
    return 0;
}
