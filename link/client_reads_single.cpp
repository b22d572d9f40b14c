// The read steps of the single read machine: the version, the system file, one snapshot
// image and one station's file formats; and the part loop that the parted reads share.
#include <array>
#include <string>
#include <string_view>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/worker_code.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

// The system-file reads by format word: the file each writes and the request it sends.
struct SystemRead {
    std::string_view formatWord;
    const char* file;
    CommandWord command;
};

constexpr SystemRead kSystemReads[] = {
    {"P00", "system.sys", "P00"},
    {"P00-S", "system.tmp", "P00"},
    {"D00", "version.ver", "D00"},
};

// What a single read reports for the end of its file's requests: the error (0 for none) and
// the step's result.
struct StepEnd {
    int error;
    int result;
};

StepEnd EndOf(PartsEnd end)
{
    switch (end) {
    case PartsEnd::done:
        return {0, 0};
    case PartsEnd::cancelled:
        return {0, -1};
    case PartsEnd::shortWrite:
        return {TE_FILE_WRITE, -6};
    case PartsEnd::failed:
    case PartsEnd::unreachable:
    case PartsEnd::zeroTotal:
        break;
    }
    return {TE_REPLY, -2};
}

} // namespace

int CClientWorker::ReadVersion(std::string* model, int32_t* version)
{
    LinkStatus status = 0;
    TransactFields("D00", {}, status, *reply_);
    std::string readModel;
    int32_t readVersion = 0;
    if (status != LINK_STATUS_OK || !TakeVersionReply(ReplyData(*reply_), readModel, readVersion))
        return 0;
    if (model)
        *model = readModel;
    if (version)
        *version = readVersion;
    return 1;
}

void CClientWorker::OnReadVersion(int station)
{
    currentStation_ = station;
    unreachable_.reset();
    int32_t version = 0;
    // Without a socket for the station (unknown number, no address) nothing is asked: the
    // client would still hold the address of an earlier station.
    // A cancel already waiting ends it before anything is sent.
    const bool read = !WaitGivenUp() && station >= 0 && station < static_cast<int>(stations_.size()) &&
                      ConnectStation() == 0 && ReadVersion(nullptr, &version) == 1;
    if (read)
        Queue().PostInt2(kOwnChannel, QUEUE_GUI, WN_VERSION, station, version);
    else if (!WaitGivenUp())
        Queue().PostInt2Str(kOwnChannel, QUEUE_GUI, WN_OP_FAILED, TE_UNKNOWN_STATION, station, NameOrSensor(""));
    // A request that a cancel gave up ends with the cancel's own notice when it is
    // dispatched; one that the shut-down gave up, with nothing.
    CloseStation();
}

int CClientWorker::ReadSystemFile()
{
    std::string folder;
    if (!MakeReadFolder(WORK_FOLDER_PARAM, folder)) {
        PostReadError(TE_REPLY);
        return -1;
    }
    if (ReadCancelled())
        return -1;
    const SystemRead* read = nullptr;
    for (const SystemRead& r : kSystemReads)
        if (readName_ == r.formatWord)
            read = &r;
    if (!read) {
        PostReadError(TE_REPLY);
        return -1;
    }
    ReceivedFile file;
    if (!file.Create(folder + read->file)) {
        KeepFileFailure(file);
        PostReadError(TE_FILE_CREATE);
        return -2;
    }
    Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_READ_FILE, currentStation_, read->file);
    if (ReadCancelled())
        return -1;
    if (read->command == "P00") {
        const StepEnd end = EndOf(ReadFileParts("P00", {}, file, {.parted = false, .retries = 0}));
        if (end.error != 0)
            PostReadError(end.error);
        if (end.result != 0)
            return end.result;
    } else {
        LinkStatus status = 0;
        TransactFields("D00", {}, status, *reply_);
        // version.ver: the data from its first field on, without the closing comma when it has
        // one (the version is taken with or without it); a reply without the model and the
        // version is no version.
        const std::string_view data = ReplyData(*reply_);
        std::string model;
        int32_t version = 0;
        if (status != LINK_STATUS_OK || !TakeVersionReply(data, model, version)) {
            PostReadError(TE_REPLY);
            return -2;
        }
        const size_t closing = data.ends_with(',') ? 1 : 0;
        if (!file.Write(data.substr(1, data.size() - 1 - closing)) || !file.Close()) {
            KeepFileFailure(file);
            PostReadError(TE_FILE_WRITE);
            return -6;
        }
    }
    Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_READ_FILE_DONE, 100);
    return 0;
}

PartsEnd CClientWorker::ReadFileParts(CommandWord command, std::span<const std::string_view> fields,
                                      ReceivedFile& file, PartsRead how)
{
    // The part number goes in front of the fields.
    std::array<std::string_view, 4> request{};
    if (fields.size() >= request.size())
        return PartsEnd::failed;
    std::copy(fields.begin(), fields.end(), request.begin() + 1);
    const std::span<const std::string_view> requestFields =
        std::span<const std::string_view>(request).subspan(how.parted ? 0 : 1, fields.size() + (how.parted ? 1 : 0));
    uint32_t total = 1;
    int retries = 0;
    for (uint32_t part = 0; part < total;) {
        if (ReadCancelled())
            return PartsEnd::cancelled;
        const std::string partText = std::to_string(part);
        request[0] = partText;
        LinkStatus status = 0;
        TransactFields(command, requestFields, status, *reply_);
        ReplyFile reply;
        // A sensor that cannot be reached would not serve the part when asked again either.
        if (status != LINK_STATUS_OK && Unreachable())
            return PartsEnd::unreachable;
        const ReplyShape shape =
            status == LINK_STATUS_OK ? TakeFileReply(ReplyData(*reply_), how.parted, reply) : ReplyShape::malformed;
        if (shape == ReplyShape::zeroTotal)
            return PartsEnd::zeroTotal;
        if (shape == ReplyShape::malformed) {
            // Asked again a few times only: a sensor that cannot serve the part would
            // otherwise hold the read for ever.
            if (++retries > how.retries)
                return PartsEnd::failed;
            continue;
        }
        if (!file.Write(reply.bytes)) {
            KeepFileFailure(file);
            return PartsEnd::shortWrite;
        }
        retries = 0;
        total = reply.totalParts;
        ++part;
        if (how.postProgress)
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_READ_FILE_DONE, ProgressPercent(part, total));
    }
    if (file.Close())
        return PartsEnd::done;
    KeepFileFailure(file);
    return PartsEnd::shortWrite;
}

int CClientWorker::ReadSnapshotImage()
{
    std::string folder;
    if (!MakeReadFolder(WORK_FOLDER_SNAPSHOT, folder)) {
        PostReadError(TE_REPLY);
        return -1;
    }
    if (ReadCancelled())
        return -1;
    std::string path;
    ReceivedFile file;
    if (!CFileUtil::JoinWireName(folder, readName_, path) || !file.Create(path)) {
        KeepFileFailure(file);
        PostReadError(TE_FILE_CREATE);
        return -2;
    }
    Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_READ_FILE, currentStation_, readName_);
    const StepEnd end = EndOf(ReadFileParts("I00", {}, file, {.postProgress = true}));
    if (end.error != 0)
        PostReadError(end.error);
    return end.result;
}

int CClientWorker::ReadFileFormats()
{
    if (ReadCancelled())
        return -1;
    Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_READ_FILE, currentStation_, readName_);
    Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_READ_FILE_DONE, 0);
    LinkStatus status = 0;
    TransactFields("P10", {}, status, *reply_);
    if (status != LINK_STATUS_OK) {
        PostReadError(TE_REPLY);
        return status;
    }
    std::vector<std::string> types;
    if (!TakeTypeList(ReplyData(*reply_), types)) {
        PostReadError(TE_REPLY);
        return -2;
    }
    CFileUtil util;
    std::string folder;
    if (!util.GetFileFormatFolder(folder, currentStation_) || !util.CreateFolderPath(folder)) {
        PostReadError(TE_REPLY);
        return -1;
    }
    for (size_t i = 0; i < types.size(); ++i) {
        if (ReadCancelled())
            return -1;
        const int type = ParseLong32(types[i]);
        const std::string value = std::to_string(type);
        readName_ = Format("%04d.inf", type);
        ReceivedFile file;
        if (!file.Create(folder + readName_)) {
            KeepFileFailure(file);
        PostReadError(TE_FILE_CREATE);
            return -2;
        }
        const std::array<std::string_view, 1> fields{value};
        const StepEnd end = EndOf(ReadFileParts("M00", fields, file, {}));
        if (end.error != 0)
            PostReadError(end.error);
        if (end.result != 0)
            return end.result;
        Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_READ_FILE_DONE, ProgressPercent(i + 1, types.size()));
    }
    return 0;
}
