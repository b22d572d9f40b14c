// The single read machine (codes 2040 to 2045) and the list read machine (2050 to 2055):
// start, set-up, run, finish, cancel and error. The steps they run are the reads.
#include <cstdint>
#include <string>

#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/rda410sp_ini.h"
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
        if (armed_ != 0 && ArgInt(args, 0) == setupNumber_)
            RunRead();
        break;
    case WC_IMAGE_CONNECTED:
        if (armed_ != 0 && ArgInt(args, 0) == setupNumber_)
            RunListRead();
        break;
    case WC_READ_FINISHED:
    case WC_IMAGE_FINISHED:
        // A transfer that an error or a cancel has ended already is not reported done.
        if (armed_ != 0) {
            EndTransfer();
            Queue().PostIntStr(kOwnChannel, QUEUE_GUI, message.code == WC_READ_FINISHED ? WN_READ_DONE : WN_IMAGE_DONE,
                               kind_, readName_);
        }
        break;
    case WC_READ_CANCEL:
        currentStation_ = 0;
        EndTransfer();
        DeleteTempFolder();
        Queue().Post(kOwnChannel, QUEUE_GUI, WN_READ_CANCELLED);
        break;
    case WC_READ_STOP:
    case WC_READ_ERROR: {
        EndTransfer();
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        if (ini.GetWriteValue(WRITE_MULTISEND) != 1)
            DeleteTempFolder();
        const int error = message.code == WC_READ_STOP ? TE_STOPPED : ArgInt(args, 0);
        Queue().PostInt3Str(kOwnChannel, QUEUE_GUI, WN_READ_FAILED, error, READ_FAILED_MARK, currentStation_,
                            readName_);
        currentStation_ = 0;
        break;
    }
    case WC_IMAGE_ERROR:
        EndTransfer();
        DeleteTempFolder();
        Queue().PostInt2Str(kOwnChannel, QUEUE_GUI, WN_IMAGE_FAILED, ArgInt(args, 0), currentStation_, readName_);
        currentStation_ = 0;
        break;
    default:
        break;
    }
}

void CClientWorker::StartRead(Args args, bool list)
{
    BeginSetup(list ? WC_IMAGE_START : WC_READ_START, args, readName_);
    const int32_t errorCode = list ? WC_IMAGE_ERROR : WC_READ_ERROR;
    if (stations_[static_cast<size_t>(currentStation_)].found == 0) {
        // Both machines report an unknown station on the single read's path.
        if (!CancelQueued())
            Queue().PostInt(kOwnChannel, kOwnChannel, WC_READ_ERROR, TE_UNKNOWN_STATION);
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
    if (!CancelQueued())
        Queue().PostInt(kOwnChannel, kOwnChannel, errorCode, error);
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
        CloseStation();
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_READ_DONE, kind_, readName_);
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
        Queue().Post(kOwnChannel, kOwnChannel, WC_READ_FINISHED);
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
        Queue().Post(kOwnChannel, kOwnChannel, WC_IMAGE_FINISHED);
}

void CClientWorker::BeginSetup(int32_t start, Args args, std::string& name)
{
    // A start replaces whatever transfer was set up: its socket goes first.
    if (armed_ != 0 || stationSocket_)
        EndTransfer();
    setupStart_ = start;
    modeChange_.reset();
    setupNumber_ = setupNumber_ == INT32_MAX ? 1 : setupNumber_ + 1;
    currentStation_ = ArgInt(args, 0) & 0xff;
    kind_ = ArgInt(args, 1);
    // Cut between characters: a name cut inside one would name another file.
    name = args.size() > 2 ? std::string(NamePrefix(args[2], kMaxName)) : std::string();
}

void CClientWorker::StopSetUpTransfer()
{
    if (armed_ != kTransferArmed)
        return;
    // Ended as its machine's stop ends it, with that machine's end notice.
    QueueMessage stop;
    stop.code = setupStart_ == WC_WRITE_START   ? WC_WRITE_STOP
                : setupStart_ == WC_IMAGE_START ? WC_IMAGE_ERROR
                                                : WC_READ_STOP;
    std::string code = std::to_string(TE_STOPPED);
    char* const args[] = {code.data()};
    if (stop.code == WC_WRITE_STOP)
        WriteState(stop, args);
    else
        OnRead(stop, args);
}

void CClientWorker::EndTransfer()
{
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
