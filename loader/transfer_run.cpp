#include "loader/transfer_run.h"

#include "loader/dlg_paramup.h"

namespace {

constexpr uint32_t Bit(int operation)
{
    return 1u << operation;
}

// What a step reports while it runs: its file or command, its progress.
constexpr uint32_t kUnderWay = Bit(OP_FILE_WRITING) | Bit(OP_FILE_READING) | Bit(OP_COMMAND_SENDING) |
                               Bit(OP_TYPE_SWITCHING) | Bit(OP_PROGRESS);
// The busy text only tells the user that a sensor is busy, and its points count on across
// steps and transfers: every state shows it.
constexpr uint32_t kAlways = Bit(OP_BUSY);
constexpr uint32_t kReadEnds = Bit(OP_READ_DONE) | Bit(OP_READ_DONE_2) | Bit(OP_READ_CANCELLED) | Bit(OP_ERROR);
constexpr uint32_t kWriteEnds = Bit(OP_WRITE_DONE) | Bit(OP_ERROR);

struct RunRow {
    TransferRun run;
    const char* name;
    uint32_t takes;
};

constexpr RunRow kRows[] = {
    {TransferRun::Idle, "idle", kAlways},
    {TransferRun::Listing, "listing", kAlways | Bit(OP_SEARCH_DONE) | Bit(OP_ERROR)},
    {TransferRun::Staging, "staging", kAlways},
    // The value read reports the sensor's own object type before it switches it.
    {TransferRun::Switching, "switching", kAlways | kUnderWay | kWriteEnds | Bit(OP_VALUE)},
    {TransferRun::ReadingSystemFile, "reading the system file", kAlways | kUnderWay | kReadEnds},
    {TransferRun::Writing, "writing", kAlways | kUnderWay | kWriteEnds},
    {TransferRun::SwitchingBack, "switching back", kAlways | kUnderWay | kWriteEnds},
    // Whatever the cut step still reports, its end in any form, and the worker's cancel.
    {TransferRun::Cancelling, "cancelling",
     kAlways | kUnderWay | kWriteEnds | kReadEnds | Bit(OP_VALUE) | Bit(OP_WRITE_CANCELLED)},
    {TransferRun::Ending, "ending", kAlways},
};

const RunRow* Row(TransferRun run)
{
    for (const RunRow& row : kRows)
        if (row.run == run)
            return &row;
    return nullptr;
}

} // namespace

const char* TransferRunName(TransferRun run)
{
    const RunRow* row = Row(run);
    return row ? row->name : "?";
}

bool TransferRunTakes(TransferRun run, int operation)
{
    const RunRow* row = Row(run);
    return row && operation > 0 && operation < 32 && (row->takes & Bit(operation)) != 0;
}
