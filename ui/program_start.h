#pragma once
// The first steps of a program that runs once per user and never beside the programs its
// running-program row names: the single instance (a later start brings the running one
// forward and ends without a word), then the running-program check, whose refusal has shown
// its own message. For the programs that link the shared support; kept inline, so the window
// layer itself needs none of it.
#include <cerrno>
#include <memory>
#include <new>

#include "common/running_program_checker.h"
#include "common/setup_dll_binder.h"
#include "platform/single_instance.h"
#include "ui/failure_cause.h"
#include "ui/layer_strings.h"
#include "ui/screen_text.h"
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

// Tells the user which edition of the conversion library the binder could not load, and why
// (the system loader's own words for a file it refuses). Nothing when the failure names no file.
inline void TellLibraryNotLoaded(const CWinApp& app, QWidget* owner, const LibraryLoadFailure& failure)
{
    const LanguageId language = app.Strings().Language();
    const CStringTable strings = LayerStrings(language);
    QString cause;
    switch (failure.cause) {
    case LibraryLoadFailure::Cause::None:
        return;
    case LibraryLoadFailure::Cause::Missing:
        cause = FailureCause(ENOENT, language);
        break;
    case LibraryLoadFailure::Cause::NotLoaded:
        cause = FileNameToScreen(failure.loaderText);
        break;
    case LibraryLoadFailure::Cause::NoFunctions:
        cause = strings.Text(IDS_LAYER_LIBRARY_NO_FUNCTIONS);
        break;
    }
    app.MessageBox(owner, strings.Text(IDS_LAYER_LIBRARY_NOT_LOADED).arg(FileNameToScreen(failure.path), cause),
                   app.Caption(), MB_OK | MB_ICONSTOP);
}

// The start-up binding of the programs that need the library: the newest edition. False when the
// program must end: without any edition (or with only number 0) silently, as ever; when the
// newest does not load, after telling which file and why.
inline bool BindNewestLibrary(const CWinApp& app, CSetupDllBinder& binder, QWidget* owner)
{
    if (binder.LoadNewestDll())
        return true;
    TellLibraryNotLoaded(app, owner, binder.LoadFailure());
    return false;
}
