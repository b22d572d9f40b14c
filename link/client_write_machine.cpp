// The write machine (codes 2090 to 2095): start, set-up, run, finish, cancel, stop and error.
// The steps it runs are the writes, the firmware upgrade and the control commands.
#include <cstdint>

#include "link/client_worker.h"
#include "link/worker_code.h"

// A start sets up the station and queues WC_WRITE_CONNECTED to the worker itself; the write runs
// when that message comes back through WriteState. Other codes go straight there.
void CClientWorker::OnWrite(const QueueMessage& message, Args args)
{
    if (message.code != WC_WRITE_START) {
        WriteState(message, args);
        return;
    }
    // Must come before the checks, which read the name it is handed to fill.
    BeginSetup(WC_WRITE_START, args, writeName_);
    if (stations_[static_cast<size_t>(currentStation_)].found == 0) {
        PostWriteError(TE_UNKNOWN_STATION);
        return;
    }
    int error = 0;
    if (writeName_.empty()
        || (kind_ != TRANSFER_PARAMETERS && kind_ != TRANSFER_IMAGES && kind_ != TRANSFER_UPGRADE
            && kind_ != TRANSFER_MODE_CHANGE && kind_ != TRANSFER_VALUE_READ))
        error = TE_INVALID_REQUEST;
    // Each step runs only while `error` is still 0, so the first failure is the one reported.
    if (error == 0)
        ConnectStation(&error);
    if (error == 0)
        error = ArmWrite();
    if (error == 0) {
        // The set-up number travels with the message: if set-up 5 has begun when the message of
        // set-up 4 arrives, WriteState drops it.
        Queue().PostInt(kOwnChannel, kOwnChannel, WC_WRITE_CONNECTED, setupNumber_);
        const int32_t notice = kind_ == TRANSFER_MODE_CHANGE  ? WN_MODE_CHANGE_START
                               : kind_ == TRANSFER_VALUE_READ ? WN_VALUE_READ_START
                                                              : WN_WRITE_FILE;
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, notice, currentStation_, writeName_);
        return;
    }
    CloseStation();
    PostWriteError(error);
}

void CClientWorker::WriteState(const QueueMessage& message, Args args)
{
    switch (message.code) {
    case WC_WRITE_CONNECTED:
        if (armed_ == kTransferArmed && ArgInt(args, 0) == setupNumber_)
            RunWrite();
        break;
    case WC_WRITE_FINISHED:
        // The end of an earlier set-up (one that a cancel, a stop or a new start has ended
        // already) reports nothing more.
        if (ArgInt(args, 0) == setupNumber_)
            ReportEnd(WC_WRITE_FINISHED, 0);
        break;
    case WC_WRITE_ERROR:
        // Here the error is the first value and the set-up number the second, unlike the finish
        // message.
        if (ArgInt(args, 1) == setupNumber_)
            ReportEnd(WC_WRITE_ERROR, ArgInt(args, 0));
        break;
    case WC_WRITE_CANCEL:
        OnCancel(WC_WRITE_CANCEL);
        break;
    // A stop carries no set-up number to compare and is reported as an error, TE_STOPPED.
    case WC_WRITE_STOP:
        ReportEnd(WC_WRITE_ERROR, TE_STOPPED);
        break;
    default:
        break;
    }
}

int CClientWorker::ArmWrite()
{
    armed_ = kTransferArmed;
    // A new object for each mode change, so nothing is carried over from an earlier one.
    if (kind_ == TRANSFER_MODE_CHANGE)
        modeChange_.emplace();
    return 0;
}

// The whole write runs inside the handling of one message, so a cancel sent meanwhile waits in the
// queue, where WriteCancelled looks for it.
void CClientWorker::RunWrite()
{
    int result = -1;
    switch (kind_) {
    case TRANSFER_PARAMETERS:
        result = WriteParameters();
        break;
    case TRANSFER_IMAGES:
        result = WriteImages();
        break;
    case TRANSFER_UPGRADE:
        result = WriteUpgrade();
        break;
    case TRANSFER_MODE_CHANGE:
        result = ChangeMode();
        break;
    case TRANSFER_VALUE_READ:
        result = ReadValue();
        break;
    default:
        PostWriteError(TE_INVALID_REQUEST);
        break;
    }
    if (result == 0)
        QueueEnd(WC_WRITE_FINISHED);
    else
        armed_ = 0; // its own error or the pending cancel ends it
}

// A queued WC_WRITE_ERROR counts too, so once an error is posted the write is treated as ended.
bool CClientWorker::WriteCancelled()
{
    return AnyQueued({WC_WRITE_CANCEL, WC_READ_CANCEL, WC_WRITE_STOP, WC_WRITE_ERROR, WC_QUIT});
}

// The first error wins: while it or a cancel is waiting, later ones are dropped and the end is not
// reported twice.
void CClientWorker::PostWriteError(int error)
{
    if (!WriteCancelled())
        QueueEnd(WC_WRITE_ERROR, error);
}

void CClientWorker::EndWriteLost()
{
    PostWriteError(TE_WRITE_REQUEST);
}
