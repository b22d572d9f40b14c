#include "common/running_program_checker.h"

#include <cstdint>

namespace {

// One row per slot: the names of the programs it checks, by column (a program's own name
// stands in the column of its slot), and its string ids.
struct ProgramRow {
    std::array<const char*, kProgramSlots> names;
    uint32_t executionErrorId;  // "Execution Error"
    uint32_t executingId;       // ".exe is executing"
    MessageOwner executionErrorOwner;
};

constexpr const char* kExecutionErrorText = "Execution Error";
constexpr const char* kExecutingText = ".exe is executing";

constexpr ProgramRow kRunningProgramTable[kProgramSlots] = {
    {{"loader", "gleanor", nullptr, nullptr, "online"}, 3464, 3465, MessageOwner::None},  // loader
    {{"loader", "gleanor", nullptr, nullptr, "online"}, 6003, 6004, MessageOwner::None},  // gleanor
    {{nullptr, nullptr, nullptr, nullptr, nullptr}, 4603, 4604, MessageOwner::Caller},    // scribent
    {{nullptr, nullptr, nullptr, nullptr, nullptr}, 111, 112, MessageOwner::Caller},      // Pulsewick
    {{"loader", "gleanor", nullptr, nullptr, "online"}, 0, 0, MessageOwner::None},        // online
};

} // namespace

CRunningProgramChecker::~CRunningProgramChecker()
{
    for (NamedLock& lock : locks_)
        lock.Release();
}

bool CRunningProgramChecker::Check(MessageSink& owner, ProgramSlot slot)
{
    const size_t row = static_cast<size_t>(slot);
    if (row >= kProgramSlots)
        return false;
    const ProgramRow& program = kRunningProgramTable[row];
    for (size_t column = 0; column < kProgramSlots; ++column) {
        const char* name = program.names[column];
        if (!name)
            continue;
        if (column == row) {
            if (locks_[column].Create(name) != NamedLock::CreateResult::Created) {
                owner.ShowMessage({program.executionErrorId, 0, program.executionErrorOwner, {}, kExecutionErrorText, {}});
                return false;
            }
        } else if (NamedLockExists(name)) {
            owner.ShowMessage({program.executingId, 0, MessageOwner::Caller, name, kExecutingText, {}});
            return false;
        }
    }
    return true;
}
