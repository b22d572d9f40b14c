// The list reads of kind 0: the type lists "P10", "P20" and "P30", and the runs that read the
// files of every listed type into temp/param/.
#include <array>
#include <new>
#include <string>
#include <string_view>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/worker_code.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

constexpr TypeFilePair kSettingFiles{"P11", ".typ", "P13", ".inf"};
constexpr TypeFilePair kDataFiles{"P31", ".dcd", "P33", ".dci"};

} // namespace

std::vector<TransferEntry>& CClientWorker::RunEntries()
{
    if (!transferList_)
        transferList_ = std::make_unique<TransferList>();
    return transferList_->entries;
}

int CClientWorker::EndListRun(int error)
{
    if (error == 0)
        return 0;
    PostImageError(error);
    return -2;
}

int CClientWorker::ReadList(CommandWord command)
{
    // A stop here leaves the pending cancel or error to end the transfer before its run.
    if (ReadCancelled())
        return 0;
    LinkStatus status = 0;
    TransactFields(command, {}, status, *reply_);
    if (status != LINK_STATUS_OK) {
        PostImageError(TE_REPLY);
        return status;
    }
    try {
        std::vector<std::string> types;
        if (!TakeTypeList(ReplyData(*reply_), types)) {
            PostImageError(TE_REPLY);
            return -2;
        }
        auto list = std::make_unique<TransferList>();
        list->entries.reserve(types.size());
        for (std::string& type : types)
            list->entries.push_back({std::move(type), 0, {}});
        transferList_ = std::move(list);
    } catch (const std::bad_alloc&) {
        FreeTransferList();
        PostImageError(TE_REPLY);
        return -1;
    }
    return 0;
}

int CClientWorker::ReadTypeList()
{
    return ReadList("P10");
}

int CClientWorker::ReadImageTypeList()
{
    return ReadList("P20");
}

int CClientWorker::ReadDataList()
{
    return ReadList("P30");
}

void CClientWorker::FreeTransferList()
{
    transferList_.reset();
}

int CClientWorker::ReadTypeFiles()
{
    return ReadTypeFilePairs(kSettingFiles);
}

int CClientWorker::ReadDataFiles()
{
    return ReadTypeFilePairs(kDataFiles);
}

std::string CClientWorker::BeginEntry(TransferEntry& entry, const char* extension, const char* secondExtension,
                                      bool announce)
{
    entry.state = 1;
    const std::string title = Format("%04d", ParseLong32(entry.name));
    readName_ = title + extension + "," + title + secondExtension;
    if (announce)
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_PART_FILE, currentStation_, readName_);
    return title;
}

void CClientWorker::EndEntry(TransferEntry& entry, bool arrived, size_t index, size_t count)
{
    if (!arrived)
        return;
    entry.state = 2;
    Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_PART_PROGRESS, ProgressPercent(index + 1, count));
}

int CClientWorker::ReadTypeFilePairs(const TypeFilePair& pair)
{
    std::string folder;
    if (!MakeReadFolder(WORK_FOLDER_PARAM, folder)) {
        PostImageError(TE_REPLY);
        return -1;
    }
    RunFailures failures;
    int32_t version = 0;
    if (ReadVersion(nullptr, &version) != 1)
        failures.Keep(TE_FILE_WRITE); // the run goes on without block mode
    const bool blockMode = version > kLastWholeFileVersion;
    bool previousFailed = false;
    std::vector<TransferEntry>& entries = RunEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        // A cancel ends the run without an error of its own: the cancel is its one end.
        if (ReadCancelled())
            return -1;
        TransferEntry& entry = entries[i];
        const std::string title = BeginEntry(entry, pair.secondExtension, pair.firstExtension, !previousFailed);
        // A file that fails ends this type; the run goes on with the next.
        bool arrived = true;
        for (const bool first : {true, false}) {
            ReceivedFile file;
            if (!file.Create(folder + title + (first ? pair.firstExtension : pair.secondExtension))) {
                KeepFileFailure(file);
                failures.Keep(TE_FILE_CREATE);
                arrived = false;
                break;
            }
            const std::array<std::string_view, 1> type{entry.name};
            const PartsEnd end = ReadFileParts(first ? pair.firstCommand : pair.secondCommand, type, file,
                                               {.parted = first && blockMode, .retries = 0});
            if (end == PartsEnd::cancelled)
                return -1;
            if (end == PartsEnd::zeroTotal)
                return EndListRun(failures.Error(TE_REPLY));
            // A sensor that cannot be reached ends the run, named in its failure: each type
            // after it would wait for its connection in vain.
            if (end == PartsEnd::unreachable)
                return EndListRun(TE_REPLY);
            if (!(arrived = failures.Take(end))) {
                // A file the disk did not take whole ends the run: the next would fare no
                // better, and each would cost the sensor all its parts for nothing.
                if (end == PartsEnd::shortWrite)
                    return EndListRun(failures.Error());
                break;
            }
        }
        EndEntry(entry, arrived, i, entries.size());
        previousFailed = !arrived;
    }
    return EndListRun(failures.Error());
}

int CClientWorker::ReadReferenceImages()
{
    const bool jp2 = readName_ == "P20-JP2";
    const char* const imageExtension = jp2 ? ".jp2" : ".bmp";
    const CommandWord imageCommand = jp2 ? "P25" : "P21";
    if (ReadCancelled())
        return -1;
    std::vector<TransferEntry>& entries = RunEntries();
    if (entries.empty()) {
        Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_PART_PROGRESS, 100);
        return 0;
    }
    std::string folder;
    if (!MakeReadFolder(WORK_FOLDER_PARAM, folder)) {
        PostImageError(TE_REPLY);
        return -1;
    }
    RunFailures failures;
    bool previousFailed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (ReadCancelled())
            return -1;
        TransferEntry& entry = entries[i];
        const std::string title = BeginEntry(entry, ".bif", imageExtension, !previousFailed);

        // A .bif that fails ends the run, an image only its type.
        ReceivedFile info;
        if (!info.Create(folder + title + ".bif")) {
            KeepFileFailure(info);
            return EndListRun(failures.Error(TE_FILE_CREATE));
        }
        const std::array<std::string_view, 1> type{entry.name};
        PartsEnd end = ReadFileParts("P23", type, info, {.parted = false, .retries = 0});
        if (end == PartsEnd::cancelled)
            return -1;
        if (end == PartsEnd::unreachable)
            return EndListRun(TE_REPLY);
        if (!failures.Take(end))
            return EndListRun(failures.Error());

        ReceivedFile image;
        if (!image.Create(folder + title + imageExtension)) {
            KeepFileFailure(image);
            return EndListRun(failures.Error(TE_FILE_CREATE));
        }
        end = ReadFileParts(imageCommand, type, image, {.retries = 0});
        if (end == PartsEnd::cancelled)
            return -1;
        if (end == PartsEnd::unreachable)
            return EndListRun(TE_REPLY);
        if (end == PartsEnd::zeroTotal)
            return EndListRun(failures.Error(TE_REPLY));
        const bool arrived = failures.Take(end);
        EndEntry(entry, arrived, i, entries.size());
        previousFailed = !arrived;
    }
    return EndListRun(failures.Error());
}
