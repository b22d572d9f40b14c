#pragma once
// Where a run of the transfer dialog's Write mode stands: one state at a time, and the worker
// notices (TransferReplyOp) that each state takes. A Read or a Verify stands in Idle until a
// Cancel puts it in Cancelling, and in Ending once the cancel's notice has come. A notice a state does not take is a late
// one of a step already over, or one nobody asked for: it is dropped.
#include <cstdint>

enum class TransferRun : int {
    Idle,              // nothing asked of the worker
    Listing,           // the sensors are being searched for
    Staging,           // the project is being copied to temp/ for the write
    Switching,         // the sensor's object type is read and it is switched to the transfer's
    ReadingSystemFile, // the sensor's system file is being read
    Writing,           // setting data or pictures are being written
    SwitchingBack,     // the sensor is being switched back to its own object type
    Cancelling,        // a cancel was asked for: the end of the step it cut is awaited
    Ending,            // the run's end is being told
};

inline constexpr TransferRun kTransferRuns[] = {
    TransferRun::Idle,        TransferRun::Listing,           TransferRun::Staging,
    TransferRun::Switching,   TransferRun::ReadingSystemFile, TransferRun::Writing,
    TransferRun::SwitchingBack, TransferRun::Cancelling,      TransferRun::Ending,
};

// The state's name, as a reader of a log or a test failure wants it.
const char* TransferRunName(TransferRun run);

// The state takes the operation (a TransferReplyOp).
bool TransferRunTakes(TransferRun run, int operation);
