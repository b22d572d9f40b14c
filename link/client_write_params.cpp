// The setting-data write (kind 0): the files the loader placed in temp/param/, in the frame
// shapes the sensor takes, and the frame with file bytes that every write sends.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "platform/unique_fd.h"

namespace {

// Data versions that decide the shape of a parameter write.
constexpr int32_t kLastWholeTypeVersion = 1010909;   // up to it .typ goes whole, without D10
constexpr int32_t kLastSystemLaterVersion = 3000515; // from above it to below the next, system
constexpr int32_t kFirstSystemLaterVersion = 9000000; // first and D41 at the end

enum class Shape { whole, system, block };

struct ParamFile {
    const char* extension;
    CommandWord command;
    Shape shape;
};

// .typ takes the block shape only in block mode.
constexpr ParamFile kParamFiles[] = {
    {".sys", "P01", Shape::system}, {".typ", "P12", Shape::block}, {".inf", "P14", Shape::whole},
    {".bmp", "P22", Shape::block},  {".bif", "P24", Shape::whole}, {".jp2", "P26", Shape::block},
    {".dcd", "P32", Shape::block},  {".dci", "P34", Shape::whole},
};

const ParamFile* FindParamFile(std::string_view name)
{
    for (const ParamFile& file : kParamFiles)
        if (HasExtension(name, file.extension))
            return &file;
    return nullptr;
}

bool BlockMode(int32_t version)
{
    return version > kLastWholeTypeVersion;
}

bool SystemFirst(int32_t version)
{
    return version > kLastSystemLaterVersion && version < kFirstSystemLaterVersion;
}

// Whether the file can go at all: a title that names no type would reach the sensor as
// another type, and the size field of a whole file larger than a frame would promise bytes
// the frame cannot carry. The write counts such a file as failed.
bool Sendable(const FolderEntry& entry, const ParamFile& kind, bool blockMode)
{
    if (kind.shape != Shape::system && !IsTypeName(FileTitleOf(entry.name)))
        return false;
    const bool block = kind.shape == Shape::block && (blockMode || kind.command != "P12");
    return block || entry.size <= static_cast<uint64_t>(LINK_BLOCK_SIZE);
}

// Reads exactly `length` bytes at `offset`; false on an error or an early end.
bool ReadAt(int fd, uint64_t offset, char* into, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// What sending one file came to, beside a TransferError.
constexpr int kSent = 0;
constexpr int kFailed = 1;
constexpr int kStopped = 2;
constexpr int kLost = 3; // the sensor could not be reached: the write ends there

} // namespace

bool CClientWorker::IsParameterFile(std::string_view name)
{
    return FindParamFile(name) != nullptr;
}

std::vector<std::string> CClientWorker::ParameterFilesToSend(const std::vector<FolderEntry>& entries,
                                                           int32_t version)
{
    // In system-first mode the system file goes first, and the listing passes every .sys by.
    const FolderEntry* system = SystemFirst(version) ? FindListedEntry(entries, "system.sys", EntryKind::File) : nullptr;
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) {
        const ParamFile* kind = entry.isFolder ? nullptr : FindParamFile(entry.name);
        if (kind == nullptr || !Sendable(entry, *kind, BlockMode(version)))
            continue;
        if (kind->shape == Shape::system && SystemFirst(version) && &entry != system)
            continue;
        names.push_back(entry.name);
    }
    return names;
}

uint32_t CClientWorker::BlockCount(uint64_t size)
{
    // An empty file still goes as one frame, so the sensor receives every listed file.
    if (size == 0)
        return 1;
    return static_cast<uint32_t>((size + LINK_BLOCK_SIZE - 1) / LINK_BLOCK_SIZE);
}

int CClientWorker::SendFileFrame(CommandWord command, std::span<const std::string_view> fields, const std::string& path,
                                 uint64_t offset, size_t length, std::vector<char>& request, LinkStatus& status)
{
    size_t needed = length + 2;
    for (const std::string_view field : fields)
        needed += field.size() + 1;
    if (needed > request.size()) {
        // Names too long to leave room for the bytes: the file cannot go, and counts as failed.
        status = LINK_STATUS_NO_REPLY;
        return 0;
    }
    size_t used = 0;
    for (const std::string_view field : fields) {
        request[used++] = ',';
        std::memcpy(request.data() + used, field.data(), field.size());
        used += field.size();
    }
    request[used++] = ',';
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd.IsOpen())
        return TE_SEND_FILE_OPEN;
    // A file that changed under the write is not sent in part.
    if (!ReadAt(fd.Get(), offset, request.data() + used, length))
        return TE_WRITE_REQUEST;
    used += length;
    request[used++] = ',';
    Transact(command, request.data(), static_cast<int>(used), status, *reply_);
    return 0;
}

int CClientWorker::WriteParameters()
{
    int32_t version = 0;
    if (ReadVersion(nullptr, &version) != 1) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    const bool blockMode = BlockMode(version);
    const bool systemFirst = SystemFirst(version);
    // Owed until D41 is answered: a write left without it (a file failed before a cancel, or
    // D41 given up) has not been seen to close.
    writeUnclosed_ = systemFirst;
    LinkStatus status = 0;
    // Once the sensor has had D10, a cancel still closes the write with D41 (in system-first
    // mode), wherever it lands: what the sensor keeps must not depend on when it came.
    // Whether the sensor kept what went before the cancel is known only once it answered D41.
    // A file whose last frame the sensor answered only after the cancel went whole all the
    // same: it ends as every file sent does, before the cancel's notice.
    cutFileEnd_.reset();
    cutFileEndAccepted_ = false;
    const auto closeAfterCancel = [&] {
        if (systemFirst) {
            closeUntil_ = std::chrono::steady_clock::now() + kCloseAfterCancelWait;
            TransactFields("D41", {}, status, *reply_);
            closeUntil_.reset();
            writeUnclosed_ = status != LINK_STATUS_OK;
        }
        if (cutFileEndAccepted_)
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_WRITE_PROGRESS, 100);
        cutFileEnd_.reset();
        cutFileEndAccepted_ = false;
        return -1;
    };
    if (blockMode) {
        TransactFields("D10", {}, status, *reply_);
        if (status != LINK_STATUS_OK) {
            // A cancel that gave up the wait for the reply is no refusal.
            if (WriteCancelled())
                return closeAfterCancel();
            PostWriteError(TE_WRITE_REQUEST);
            return -1;
        }
    }
    CFileUtil files;
    std::string folder;
    std::vector<FolderEntry> entries;
    if (!files.GetWorkFolder(folder, WORK_FOLDER_PARAM) || !ListFolder(folder, entries)) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    std::vector<char> request(LINK_MAX_REQUEST_DATA);
    // Sends one file whole or block by block: kSent, kFailed, kStopped (a cancel waits), or
    // the TransferError of a file that could not be read (the write ends).
    auto sendFile = [&](const FolderEntry& entry, const ParamFile& kind) {
        const std::string path = folder + entry.name;
        const std::string title(FileTitleOf(entry.name));
        const bool block = kind.shape == Shape::block && (blockMode || kind.command != "P12");
        if (!Sendable(entry, kind, blockMode))
            return kFailed;
        const std::string size = std::to_string(static_cast<uint32_t>(entry.size));
        const uint32_t count = block ? BlockCount(entry.size) : 1;
        const std::string countText = std::to_string(count);
        for (uint32_t index = 0; index < count; ++index) {
            if (index > 0 && WriteCancelled())
                return kStopped;
            const uint64_t offset = static_cast<uint64_t>(index) * LINK_BLOCK_SIZE;
            const size_t length = static_cast<size_t>(std::min<uint64_t>(entry.size - offset, LINK_BLOCK_SIZE));
            int error = 0;
            if (block) {
                const std::string indexText = std::to_string(index);
                const std::string lengthText = std::to_string(length);
                const std::string_view fields[] = {countText, indexText, title, lengthText};
                error = SendFileFrame(kind.command, fields, path, offset, length, request, status);
            } else if (kind.shape == Shape::system) {
                const std::string_view fields[] = {size};
                error = SendFileFrame(kind.command, fields, path, 0, length, request, status);
            } else {
                const std::string type = std::to_string(ParseLong32(title));
                const std::string_view fields[] = {type, size};
                error = SendFileFrame(kind.command, fields, path, 0, length, request, status);
            }
            if (error != 0)
                return error;
            // A reply that a cancel gave up the wait for is no refusal: the write stops there,
            // and still closes with D41. A sensor that cannot be reached refused nothing either.
            if (status != LINK_STATUS_OK) {
                if (!WriteCancelled())
                    return Unreachable() ? kLost : kFailed;
                // Given up for the cancel without an answer: a last frame may yet be taken.
                if (index + 1 == count && reply_->at(0) == '\0')
                    cutFileEnd_ = kind.command;
                return kStopped;
            }
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_WRITE_PROGRESS, ProgressPercent(index + 1, count));
        }
        return kSent;
    };

    if (systemFirst) {
        const FolderEntry* system = FindListedEntry(entries, "system.sys", EntryKind::File);
        if (!system) {
            PostWriteError(TE_WRITE_REQUEST);
            return -1;
        }
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_WRITE_FILE, currentStation_, "param\\" + system->name);
        const int sent = sendFile(*system, kParamFiles[0]);
        if (sent == kStopped)
            return closeAfterCancel();
        if (sent != kSent) {
            PostWriteError(sent == kFailed ? TE_WRITE_REQUEST : sent);
            return -1;
        }
    }
    bool failed = false;
    bool cancelled = false;
    for (const FolderEntry& entry : entries) {
        if (WriteCancelled()) {
            cancelled = true;
            break;
        }
        const ParamFile* kind = entry.isFolder ? nullptr : FindParamFile(entry.name);
        if (kind == nullptr)
            continue;
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_WRITE_FILE, currentStation_, "param\\" + entry.name);
        if (kind->shape == Shape::system && systemFirst) {
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_WRITE_PROGRESS, 100); // it went first
            continue;
        }
        const int sent = sendFile(entry, *kind);
        if (sent >= TE_SEND_FILE_OPEN) {
            // Nothing of this file went out; the write ends here, without D41.
            PostWriteError(sent);
            return -2;
        }
        if (sent == kLost) {
            EndWriteLost();
            return -2;
        }
        failed = failed || sent == kFailed;
        if (sent == kStopped) {
            cancelled = true;
            break;
        }
    }
    if (failed) {
        PostWriteError(TE_WRITE_INCOMPLETE);
        return -2;
    }
    if (cancelled)
        return closeAfterCancel();
    if (systemFirst) {
        TransactFields("D41", {}, status, *reply_);
        writeUnclosed_ = status != LINK_STATUS_OK;
        if (status != LINK_STATUS_OK) {
            if (Unreachable())
                EndWriteLost();
            else
                PostWriteError(TE_WRITE_INCOMPLETE);
            return -2;
        }
    }
    return 0;
}
