#pragma once
// The first steps of a program that runs once per user and never beside the programs its
// running-program row names: the single instance (a later start brings the running one
// forward and ends without a word), then the running-program check, whose refusal has shown
// its own message. For the programs that link the shared support; kept inline, so the window
// layer itself needs none of it.
#include <memory>
#include <new>

#include "common/running_program_checker.h"
#include "platform/single_instance.h"
#include "ui/win_app.h"
#include "ui/window_message_sink.h"

// False when the program must end; the checker holds the program's lock from then on.
inline bool StartSingleProgram(CWinApp& app, CSingleInstance& instance, const char* instanceName,
                               std::unique_ptr<CRunningProgramChecker>& checker, ProgramSlot slot)
{
    switch (instance.Acquire(instanceName)) {
    case CSingleInstance::Start::First:
        break;
    case CSingleInstance::Start::Forwarded:
        return false;
    case CSingleInstance::Start::Failed:
        app.MessageBox(nullptr, QStringLiteral("CreateMutex Failed"), QStringLiteral("Opening Error"));
        return false;
    }
    checker.reset(new (std::nothrow) CRunningProgramChecker);
    if (!checker) {
        app.MessageBox(nullptr, QStringLiteral("CreateMutex Failed"), QStringLiteral("Opening Error"));
        return false;
    }
    CWindowMessageSink noOwner(app, nullptr);
    return checker->Check(noOwner, slot);
}
