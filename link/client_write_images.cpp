// The image write (kind 2): each REC folder of temp/image/, its image.inf and then the images
// it lists, block by block.
#include <algorithm>
#include <string>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/socket_wait.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/names.h"

namespace {

// Case does not matter, so a folder "rec_2" passes; a plain file of that name does not, and other
// folders are skipped without an error.
bool IsRecFolder(const FolderEntry& entry)
{
    return entry.isFolder && StartsWithNoCase(entry.name, "REC");
}

} // namespace

// Returns 0 only when every listed image went out; any other result makes RunWrite disarm the
// transfer. A missing or unreadable file ends the whole write at once, while a refused frame only
// sets `failed` and lets the rest go on. Each error goes through PostWriteError, which stays
// silent when a cancel is already queued.
int CClientWorker::WriteImages()
{
    CFileUtil files;
    std::string root;
    std::vector<FolderEntry> groups;
    if (!files.GetWorkFolder(root, WORK_FOLDER_IMAGE_GROUP) || !ListFolder(root, groups)) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    // One buffer serves every frame of the write; SendFileFrame measures fields and file bytes
    // against its size.
    std::vector<char> request(LINK_MAX_REQUEST_DATA);
    LinkStatus status = 0;
    bool failed = false;
    // A cancel that ends a pause ends the write, as the check before each group does.
    const WaitGiveUp cut = GiveUpOn(&CClientWorker::WriteCancelled);
    for (const FolderEntry& group : groups) {
        if (WriteCancelled())
            return -1;
        if (!IsRecFolder(group))
            continue;
        const std::string folder = root + group.name + "/";
        std::vector<FolderEntry> entries;
        // `inf` points into `entries`, so that list must stay unchanged while the folder is being
        // sent.
        const FolderEntry* inf =
            ListFolder(folder, entries) ? FindListedEntry(entries, "image.inf", EntryKind::File) : nullptr;
        std::vector<std::string> names;
        if (inf == nullptr || !files.ParseImageInf(folder + inf->name, names)) {
            PostWriteError(TE_WRITE_REQUEST);
            return -1;
        }
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_WRITE_FILE, currentStation_,
                           "image\\" + group.name + "\\" + inf->name);
        bool infSent = false;
        // An information file too large for its one frame cannot go, and counts as failed.
        if (inf->size <= static_cast<uint64_t>(LINK_BLOCK_SIZE)) {
            const std::string size = std::to_string(inf->size);
            // For a 120-byte information file in REC001 the request reads ",REC001,120," followed
            // by the bytes and a closing comma.
            const std::string_view fields[] = {group.name, size};
            // Two results come back: the return value tells of trouble reading the local file,
            // `status` of what became of the frame on the link.
            const int error =
                SendFileFrame("I32", fields, folder + inf->name, 0, static_cast<size_t>(inf->size), request, status);
            if (error != 0) {
                PostWriteError(error);
                return -2;
            }
            infSent = status == LINK_STATUS_OK;
            if (!infSent && Unreachable()) {
                EndWriteLost();
                return -2;
            }
        }
        if (infSent)
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_WRITE_PROGRESS, 100);
        else
            failed = true;
        if (!PauseUnlessGivenUp(kImagePause, cut))
            return -1;
        // Without its information file accepted, none of the folder's images are sent; the loop
        // moves on to the next folder.
        if (!infSent)
            continue;
        for (const std::string& name : names) {
            // The list names an image with or without its extension. Only the folder's own
            // listing is searched, so no name can lead out of it. The list came from the wire.
            const FolderEntry* image = FindListedEntry(entries, name, EntryKind::File, NameSource::wire);
            // A listed name "A" is tried as it stands first, then as "A.bmp".
            if (image == nullptr)
                image = FindListedEntry(entries, name + ".bmp", EntryKind::File, NameSource::wire);
            if (image == nullptr) {
                PostWriteError(TE_WRITE_REQUEST);
                return -1;
            }
            Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_WRITE_FILE, currentStation_,
                               "image\\" + group.name + "\\" + image->name);
            // With an image of two and a half blocks, the count is 3; index 2 starts two blocks in
            // and carries the remaining half. An empty image gives one frame of length 0.
            const uint32_t count = BlockCount(image->size);
            const std::string countText = std::to_string(count);
            for (uint32_t index = 0; index < count; ++index) {
                // This leaves the block loop only; the pause after it is given the same cancel
                // test and ends the write.
                if (WriteCancelled())
                    break;
                // Widened before multiplying, so the offset is worked out in 64 bits.
                const uint64_t offset = static_cast<uint64_t>(index) * LINK_BLOCK_SIZE;
                const size_t length = static_cast<size_t>(std::min<uint64_t>(image->size - offset, LINK_BLOCK_SIZE));
                const std::string indexText = std::to_string(index);
                const std::string lengthText = std::to_string(length);
                const std::string_view fields[] = {countText, indexText, group.name, image->name, lengthText};
                const int error = SendFileFrame("I34", fields, folder + image->name, offset, length, request, status);
                if (error != 0) {
                    PostWriteError(error);
                    return -2;
                }
                if (status != LINK_STATUS_OK && Unreachable()) {
                    EndWriteLost();
                    return -2;
                }
                // A refused block drops the rest of this image, since its remaining blocks would
                // be of no use; the next image is still tried.
                if (status != LINK_STATUS_OK) {
                    failed = true;
                    break;
                }
                Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_WRITE_PROGRESS, ProgressPercent(index + 1, count));
            }
            if (!PauseUnlessGivenUp(kImagePause, cut))
                return -1;
        }
    }
    // Reported only now, so that one refused file does not keep the others from being sent.
    if (failed) {
        PostWriteError(TE_WRITE_INCOMPLETE);
        return -2;
    }
    return 0;
}
