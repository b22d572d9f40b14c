#pragma once
// Keeps the loader and gleanor from running beside each other or beside the outside
// program "online", and each of them single: every program holds a named lock of its own
// for its whole life and looks for the locks of the programs it must not run beside.
#include <array>
#include <cstddef>

#include "common/message_sink.h"
#include "platform/named_lock.h"

// The row a program checks.
enum class ProgramSlot : size_t {
    Loader = 0,
    Gleanor = 1,
    Scribent = 2,
    Pulsewick = 3,
    Online = 4, // the outside program; no program of the suite uses this row
};

inline constexpr size_t kProgramSlots = 5;

class CRunningProgramChecker {
public:
    CRunningProgramChecker() = default;
    ~CRunningProgramChecker(); // releases what it holds: the program's own lock stays until then
    CRunningProgramChecker(const CRunningProgramChecker&) = delete;
    CRunningProgramChecker& operator=(const CRunningProgramChecker&) = delete;

    // True when the program of the slot may run. Otherwise the reason has been shown
    // through the owner ("Execution Error", or "<program>.exe is executing").
    bool Check(MessageSink& owner, ProgramSlot slot);

private:
    std::array<NamedLock, kProgramSlots> locks_;
};
