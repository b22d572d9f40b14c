// The list read of kind 2: the groups of the sensor's image memory with their image.inf,
// then the images each names, into temp/image/<group>/.
#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/worker_code.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"

namespace {

constexpr size_t kImageNameSize = 6;

// A group name becomes a folder of temp/image/ and travels in the notices, the longest of
// which carries an error, the station and the group with an image behind it.
bool IsGroupName(const std::string& imageFolder, int station, const std::string& name)
{
    std::string path;
    return CFileUtil::JoinWireName(imageFolder, name, path) &&
           Format("%d %d %s\\%s", TE_REPLY, station, name.c_str(), "000000").size() <=
               static_cast<size_t>(CMsgQueue::kMaxText);
}

// The six characters behind each "image = " of an image.inf, in file order; fewer for one
// that runs past the end of the bytes.
std::vector<TransferItem> ImageItems(std::string_view bytes)
{
    std::vector<TransferItem> items;
    // The tag is looked for between the code page 932 characters of the sensor's text: an 'i'
    // that is the second byte of a character in a comment begins no tag.
    for (size_t at = FindInName(bytes, kImageTag, 0, NameSource::wire); at != std::string_view::npos;
         at = FindInName(bytes, kImageTag, at + 1, NameSource::wire)) {
        const std::string_view name = bytes.substr(at + kImageTag.size(), kImageNameSize);
        items.push_back({std::string(name), 0});
    }
    return items;
}

} // namespace

int CClientWorker::ReadImageGroups()
{
    if (ReadCancelled())
        return -5;
    Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_PART_FILE, currentStation_, "I30");
    const std::array<std::string_view, 1> memory{"memory"};
    LinkStatus status = 0;
    TransactFields("I30", memory, status, *reply_);
    if (status != LINK_STATUS_OK) {
        PostImageError(TE_REPLY);
        return status;
    }
    CFileUtil util;
    std::string imageFolder;
    if (!util.GetWorkFolder(imageFolder, WORK_FOLDER_IMAGE))
        return -1;
    // Every name of the list is checked before anything is written: one bad name fails it.
    std::vector<std::string> groups;
    if (!TakeListReply(ReplyData(*reply_), groups) ||
        !std::all_of(groups.begin(), groups.end(),
                     [&](const std::string& g) { return IsGroupName(imageFolder, currentStation_, g); })) {
        PostImageError(TE_REPLY);
        return -2;
    }
    // The read name limits the groups taken; a negative limit takes all but the first.
    const int32_t limit = ParseLong32(readName_);
    const size_t taken = limit <= 0 ? groups.size() : std::min(groups.size(), static_cast<size_t>(limit));
    try {
        auto list = std::make_unique<TransferList>();
        for (size_t k = 0; k < taken; ++k)
            list->entries.push_back({groups[k], 0, {}});
        transferList_ = std::move(list);
    } catch (const std::bad_alloc&) {
        FreeTransferList();
        PostImageError(TE_REPLY);
        return -1;
    }
    for (size_t k = 0; k < taken; ++k) {
        if (ReadCancelled())
            return -5;
        if (limit < 0 && k == 0)
            continue;
        TransferEntry& group = transferList_->entries[k];
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_PART_FILE, currentStation_, group.name);
        const std::array<std::string_view, 1> name{group.name};
        TransactFields("I31", name, status, *reply_);
        if (status != LINK_STATUS_OK) {
            PostImageError(TE_REPLY);
            return status;
        }
        ReplyFile info;
        if (TakeFileReply(ReplyData(*reply_), false, info) != ReplyShape::ok) {
            PostImageError(TE_REPLY);
            return -2;
        }
        std::string folder = group.name + "/";
        if (!MakeReadFolder(WORK_FOLDER_IMAGE_GROUP, folder))
            return -1;
        if (k == 0) {
            // The marker of the newest group; the read goes on without it.
            ReceivedFile marker;
            marker.Create(folder + "newdata.flg");
        }
        ReceivedFile file;
        const bool created = file.Create(folder + "image.inf");
        if (!created || !file.Write(info.bytes) || !file.Close()) {
            // Told as the file it is, not as a set-up that failed.
            KeepFileFailure(file);
            PostImageError(created ? TE_FILE_WRITE : TE_FILE_CREATE);
            return -1;
        }
        try {
            group.items = ImageItems(info.bytes);
        } catch (const std::bad_alloc&) {
            FreeTransferList();
            return -1;
        }
    }
    return 0;
}

int CClientWorker::ReadGroupImages()
{
    if (ReadCancelled())
        return -1;
    std::vector<TransferEntry>& groups = RunEntries();
    size_t total = 0;
    for (const TransferEntry& group : groups)
        total += group.items.size();
    size_t done = 0;
    Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_PART_PROGRESS, 0);
    RunFailures failures;
    CFileUtil util;
    for (TransferEntry& group : groups) {
        std::string folder = group.name + "/";
        if (!util.GetWorkFolder(folder, WORK_FOLDER_IMAGE_GROUP))
            return EndListRun(failures.Error(TE_FILE_CREATE));
        for (TransferItem& image : group.items) {
            if (ReadCancelled())
                return -1;
            image.state = 1;
            // A name cut short by the end of image.inf, or one that is no plain file name,
            // fails as an image that cannot be created.
            std::string path;
            if (image.name.size() != kImageNameSize || !CFileUtil::JoinWireName(folder, image.name + ".bmp", path)) {
                failures.Keep(TE_FILE_CREATE);
                continue;
            }
            ReceivedFile file;
            if (!file.Create(path)) {
                KeepFileFailure(file);
                failures.Keep(TE_FILE_CREATE);
                break; // on with the next group
            }
            readName_ = group.name + "\\" + image.name;
            Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_PART_FILE, currentStation_, readName_);
            const std::string requested = image.name + ".BMP";
            const std::array<std::string_view, 2> fields{group.name, requested};
            const PartsEnd end = ReadFileParts("I33", fields, file, {});
            if (end == PartsEnd::cancelled)
                return -1;
            // An image the sensor cannot serve ends the run; one not written whole only itself.
            if (end == PartsEnd::unreachable)
                return EndListRun(TE_REPLY);
            if (end == PartsEnd::failed || end == PartsEnd::zeroTotal)
                return EndListRun(failures.Error(TE_REPLY));
            const bool arrived = failures.Take(end);
            // An image the disk did not take whole ends the run: the next would fare no
            // better, and each would cost the sensor all its parts for nothing.
            if (end == PartsEnd::shortWrite)
                return EndListRun(failures.Error());
            if (!arrived)
                continue;
            image.state = 2;
            ++done;
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_PART_PROGRESS, ProgressPercent(done, total));
        }
    }
    return EndListRun(failures.Error());
}
