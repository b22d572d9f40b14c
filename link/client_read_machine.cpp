// The single read machine (codes 2040 to 2045) and the list read machine (2050 to 2055):
// start, set-up, run, finish, cancel and error. The steps they run are the reads.
#include <cerrno>
#include <cstdint>
#include <string>

#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/received_file_failure.h"
#include "link/rda410sp_ini.h"
#include "link/client_reads.h"
#include "link/worker_code.h"
#include "platform/name_chars.h"

void CClientWorker::OnRead(const QueueMessage& message, Args args)
{
    switch (message.code) {
    case WC_READ_START:
        StartRead(args, false);
        break;
    case WC_IMAGE_START:
        StartRead(args, true);
        break;
    case WC_READ_CONNECTED:
        if (armed_ == kTransferArmed && ArgInt(args, 0) == setupNumber_)
            RunRead();
        break;
    case WC_IMAGE_CONNECTED:
        if (armed_ == kTransferArmed && ArgInt(args, 0) == setupNumber_)
            RunListRead();
        break;
    case WC_READ_FINISHED:
    case WC_IMAGE_FINISHED:
        // The end of an earlier set-up (one that a cancel, a stop or a new start has ended
        // already) reports nothing more.
        if (ArgInt(args, 0) == setupNumber_)
            ReportEnd(message.code, 0);
        break;
    case WC_READ_ERROR:
    case WC_IMAGE_ERROR:
        if (ArgInt(args, 1) == setupNumber_)
            ReportEnd(message.code, ArgInt(args, 0));
        break;
    case WC_READ_CANCEL:
        OnCancel(WC_READ_CANCEL);
        break;
    case WC_READ_STOP:
        ReportEnd(owed_ == Owed::list ? WC_IMAGE_ERROR : WC_READ_ERROR, TE_STOPPED);
        break;
    default:
        break;
    }
}

bool CClientWorker::ReportEnd(int32_t code, int error)
{
    const bool writeEnd = code == WC_WRITE_FINISHED || code == WC_WRITE_ERROR;
    const bool owed = writeEnd ? owed_ == Owed::write : owed_ == Owed::read || owed_ == Owed::list;
    if (!owed)
        return false;
    owed_ = Owed::none;
    EndTransfer();
    switch (code) {
    case WC_READ_FINISHED:
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_READ_DONE, kind_, readName_);
        return true;
    case WC_IMAGE_FINISHED:
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_IMAGE_DONE, kind_, readName_);
        return true;
    case WC_WRITE_FINISHED:
        modeChange_.reset();
        Queue().Post(kOwnChannel, QUEUE_GUI, WN_WRITE_DONE);
        return true;
    case WC_READ_ERROR: {
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        if (ini.GetWriteValue(WRITE_MULTISEND) != 1)
            DeleteTempFolder();
        Queue().PostInt3Str(kOwnChannel, QUEUE_GUI, WN_READ_FAILED, error, READ_FAILED_MARK, currentStation_,
                            FailureName(error));
        break;
    }
    case WC_IMAGE_ERROR:
        DeleteTempFolder();
        Queue().PostInt2Str(kOwnChannel, QUEUE_GUI, WN_IMAGE_FAILED, error, currentStation_, FailureName(error));
        break;
    default: // WC_WRITE_ERROR
        modeChange_.reset();
        Queue().PostInt2Str(kOwnChannel, QUEUE_GUI, WN_OP_FAILED, error, currentStation_, NameOrSensor(writeName_));
        break;
    }
    currentStation_ = 0;
    return true;
}

void CClientWorker::ReportOtherMachineEnd()
{
    if (queuedEnd_ != 0) {
        ReportEnd(queuedEnd_, queuedError_);
        return;
    }
    const int32_t stop = owed_ == Owed::write  ? WC_WRITE_ERROR
                         : owed_ == Owed::list ? WC_IMAGE_ERROR
                                               : WC_READ_ERROR;
    ReportEnd(stop, TE_STOPPED);
}

void CClientWorker::OnCancel(int32_t cancel)
{
    const bool readCancel = cancel == WC_READ_CANCEL;
    const bool otherMachine = readCancel ? owed_ == Owed::write : owed_ == Owed::read || owed_ == Owed::list;
    // A transfer of the other machine ends with its own notice first; one of the cancel's
    // own machine ends with the cancel's notice.
    // One whose work went whole before the cancel was taken (a firmware upgrade's started
    // file, a reply that came as the cancel did) has ended: its done notice comes first.
    const bool finished =
        queuedEnd_ == WC_READ_FINISHED || queuedEnd_ == WC_IMAGE_FINISHED || queuedEnd_ == WC_WRITE_FINISHED;
    if (otherMachine || finished)
        ReportOtherMachineEnd();
    owed_ = Owed::none;
    currentStation_ = 0;
    EndTransfer();
    if (readCancel) {
        DeleteTempFolder();
        Queue().Post(kOwnChannel, QUEUE_GUI, WN_READ_CANCELLED);
        return;
    }
    // A mode change tells how far it came, so that the GUI knows the type the sensor is left on.
    // A setting-data write whose closing went unanswered tells so in the same place.
    if (modeChange_)
        Queue().PostInt2(kOwnChannel, QUEUE_GUI, WN_WRITE_CANCELLED, modeChange_->accepted,
                         modeChange_->unanswered ? 1 : 0);
    else if (writeUnclosed_)
        Queue().PostInt2(kOwnChannel, QUEUE_GUI, WN_WRITE_CANCELLED, 0, 1);
    else
        Queue().Post(kOwnChannel, QUEUE_GUI, WN_WRITE_CANCELLED);
    modeChange_.reset();
    writeUnclosed_ = false;
}

void CClientWorker::QueueEnd(int32_t code, int error)
{
    if (queuedEnd_ != 0)
        return;
    queuedEnd_ = code;
    queuedError_ = error;
    if (code == WC_READ_FINISHED || code == WC_IMAGE_FINISHED || code == WC_WRITE_FINISHED)
        Queue().PostInt(kOwnChannel, kOwnChannel, code, setupNumber_);
    else
        Queue().PostInt2(kOwnChannel, kOwnChannel, code, error, setupNumber_);
}

std::string CClientWorker::FailureName(int error) const
{
    const bool folder = !failedFile_.empty() && failedFile_.back() == '/';
    if (failedCause_ == 0 || (!folder && error != TE_FILE_CREATE && error != TE_FILE_WRITE))
        return NameOrSensor(readName_);
    const std::string failure = FormatReceivedFileFailure({failedCause_, failedFile_});
    return failure.empty() ? readName_ : failure;
}

void CClientWorker::KeepFileFailure(const ReceivedFile& file)
{
    KeepFailure(file.Path(), file.Error());
}

void CClientWorker::KeepFailure(const std::string& path, int error)
{
    if (failedCause_ != 0 || error == 0 || path.empty())
        return;
    CFileUtil util;
    const std::string& program = util.ProgramFolderPath();
    failedFile_ = path.compare(0, program.size(), program) == 0 ? path.substr(program.size()) : path;
    failedCause_ = error;
}

bool CClientWorker::MakeReadFolder(int kind, std::string& folder)
{
    CFileUtil util;
    if (!util.GetWorkFolder(folder, kind))
        return false;
    errno = 0;
    if (util.CreateFolderPath(folder))
        return true;
    KeepFailure(folder.back() == '/' ? folder : folder + "/", errno != 0 ? errno : ENOTDIR);
    return false;
}

void CClientWorker::StartRead(Args args, bool list)
{
    BeginSetup(list ? WC_IMAGE_START : WC_READ_START, args, readName_);
    const int32_t errorCode = list ? WC_IMAGE_ERROR : WC_READ_ERROR;
    if (stations_[static_cast<size_t>(currentStation_)].found == 0) {
        // Both machines report an unknown station on the single read's path.
        PostReadError(TE_UNKNOWN_STATION);
        return;
    }
    int error = 0;
    if ((!list && readName_.empty()) || kind_ < 0 || kind_ > TRANSFER_FILE_FORMATS)
        error = TE_INVALID_REQUEST;
    if (error == 0)
        ConnectStation(&error);
    if (error == 0)
        error = list ? ArmListRead() : ArmRead();
    if (error == 0) {
        Queue().PostInt(kOwnChannel, kOwnChannel, list ? WC_IMAGE_CONNECTED : WC_READ_CONNECTED, setupNumber_);
        if (list)
            Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_PART_FILE, currentStation_, readName_);
        return;
    }
    CloseStation();
    if (errorCode == WC_IMAGE_ERROR)
        PostImageError(error);
    else
        PostReadError(error);
}

int CClientWorker::ArmRead()
{
    switch (kind_) {
    case TRANSFER_PARAMETERS:
    case TRANSFER_SNAPSHOT:
    case TRANSFER_FILE_FORMATS:
        armed_ = kTransferArmed;
        return 0;
    case TRANSFER_NOTHING:
        // Nothing to read: done at once, and the socket is not kept open for nothing.
        ReportEnd(WC_READ_FINISHED, 0);
        return 0;
    default:
        PostReadError(TE_REPLY);
        return TE_READ_SETUP;
    }
}

int CClientWorker::ArmListRead()
{
    int result = 0;
    if (kind_ == TRANSFER_PARAMETERS) {
        if (readName_ == "P10")
            result = ReadTypeList();
        else if (readName_ == "P20" || readName_ == "P20-JP2")
            result = ReadImageTypeList();
        else if (readName_ == "P30")
            result = ReadDataList();
        else
            return TE_READ_SETUP;
        armed_ = kTransferArmed;
    } else if (kind_ == TRANSFER_IMAGES) {
        result = ReadImageGroups();
        if (result == 0)
            armed_ = kTransferArmed;
        else if (result == -5)
            result = 0; // stopped at a cancel check: the cancel ends the transfer
    } else {
        PostImageError(TE_REPLY);
        return TE_READ_SETUP;
    }
    return result == -1 || result == 3 ? TE_READ_SETUP : 0;
}

void CClientWorker::RunRead()
{
    int result = -1;
    switch (kind_) {
    case TRANSFER_PARAMETERS:
        result = ReadSystemFile();
        break;
    case TRANSFER_SNAPSHOT:
        result = ReadSnapshotImage();
        break;
    case TRANSFER_FILE_FORMATS:
        result = ReadFileFormats();
        break;
    default:
        PostReadError(TE_REPLY);
        break;
    }
    if (result == 0)
        QueueEnd(WC_READ_FINISHED);
}

void CClientWorker::RunListRead()
{
    int result = -1;
    if (kind_ == TRANSFER_PARAMETERS) {
        if (readName_ == "P10")
            result = ReadTypeFiles();
        else if (readName_ == "P20" || readName_ == "P20-JP2")
            result = ReadReferenceImages();
        else if (readName_ == "P30")
            result = ReadDataFiles();
    } else if (kind_ == TRANSFER_IMAGES) {
        result = ReadGroupImages();
    } else {
        PostImageError(TE_REPLY);
    }
    FreeTransferList();
    if (result == 0)
        QueueEnd(WC_IMAGE_FINISHED);
}

void CClientWorker::BeginSetup(int32_t start, Args args, std::string& name)
{
    // A start replaces whatever transfer was set up: a request still outstanding ends first,
    // as a stop ends it, and its socket goes.
    StopSetUpTransfer();
    if (armed_ != 0 || stationSocket_)
        EndTransfer();
    setupStart_ = start;
    owed_ = start == WC_WRITE_START ? Owed::write : start == WC_IMAGE_START ? Owed::list : Owed::read;
    queuedEnd_ = queuedError_ = 0;
    failedFile_.clear();
    failedCause_ = 0;
    unreachable_.reset();
    lastUnreachable_ = false;
    modeChange_.reset();
    writeUnclosed_ = false;
    setupNumber_ = setupNumber_ == INT32_MAX ? 1 : setupNumber_ + 1;
    currentStation_ = ArgInt(args, 0) & 0xff;
    kind_ = ArgInt(args, 1);
    // Cut between characters: a name cut inside one would name another file.
    name = args.size() > 2 ? std::string(NamePrefix(args[2], kMaxName)) : std::string();
}

void CClientWorker::StopSetUpTransfer()
{
    // Ended as its machine's stop ends it, with that machine's end notice (or with the end
    // its steps had queued already).
    if (owed_ != Owed::none)
        ReportOtherMachineEnd();
}

void CClientWorker::EndTransfer()
{
    if (armed_ == kTransferArmed)
        armed_ = 0;
    CloseStation();
}

void CClientWorker::DeleteTempFolder()
{
    CFileUtil files;
    std::string folder;
    // A kind without a folder of its own gives temp/ itself.
    if (files.GetWorkFolder(folder, TRANSFER_NOTHING))
        files.DeleteFolderTree(folder);
}
