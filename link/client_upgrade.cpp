// The firmware upgrade (write kind 7): the files of versionup/ in blocks, each in its own
// command, upgrade.inf last, which makes the sensor take what it was sent.
#include <algorithm>
#include <string>
#include <vector>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/socket_wait.h"
#include "link/worker_code.h"
#include "platform/find_files.h"

namespace {

enum class UpgradeWhen { protect, flag, always };

struct UpgradeStep {
    CommandWord command;
    const char* file; // nullptr: the model's firmware file
    UpgradeWhen when;
    int flag;
};

// In the order of sending.
constexpr UpgradeStep kUpgradeSteps[] = {
    {"D34", "protect.enc", UpgradeWhen::protect, 0},
    {"D30", "fpga.mot", UpgradeWhen::flag, UPGRADE_FPGA},
    {"D31", "boot.mot", UpgradeWhen::flag, UPGRADE_BOOT},
    {"D32", nullptr, UpgradeWhen::flag, UPGRADE_SYSTEM},
    {"D33", "upgrade.inf", UpgradeWhen::always, 0},
};

// How a sensor's refusal of an upgrade file is reported.
int RefusalError(LinkStatus status)
{
    switch (status) {
    case 0x50:
        return TE_UPGRADE_REFUSED_50;
    case 0x60:
        return TE_UPGRADE_REFUSED_60;
    default:
        return TE_WRITE_REQUEST;
    }
}

} // namespace

int CClientWorker::WriteUpgrade()
{
    std::string model;
    int32_t version = 0;
    // Without the sensor's own model and version the wrong firmware could go: nothing is sent.
    if (ReadVersion(&model, &version) != 1) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    if (!CFileUtil::IsKnownModel(model)) {
        PostWriteError(TE_UPGRADE_FILES);
        return -1;
    }
    CFileUtil files;
    std::string folder;
    if (!files.GetWorkFolder(folder, WORK_FOLDER_VERSIONUP)) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    if (!files.CheckUpgradeFiles(folder, model, version)) {
        PostWriteError(TE_UPGRADE_FILES);
        return -1;
    }
    int flags = 0;
    if (!files.ParseUpgradeInf(folder + FindListedName(folder, "upgrade.inf", EntryKind::File), flags)) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    const std::string systemFile = CFileUtil::GetSystemFileName(model) + ".mot";
    std::vector<char> request(LINK_MAX_REQUEST_DATA);
    for (const UpgradeStep& step : kUpgradeSteps) {
        if (WriteCancelled())
            return -1;
        const bool wanted = step.when == UpgradeWhen::always
                            || (step.when == UpgradeWhen::protect && CFileUtil::NeedsProtectFile(version))
                            || (step.when == UpgradeWhen::flag && (flags & step.flag) != 0);
        if (!wanted)
            continue;
        const std::string name = FindListedName(folder, step.file ? step.file : systemFile, EntryKind::File);
        if (name.empty()) {
            PostWriteError(TE_WRITE_REQUEST);
            return -1;
        }
        const std::string path = folder + name;
        const std::string shown = "versionup\\" + name;
        // A cancel during the pause comes before the file has started.
        if (!PauseUnlessGivenUp(options_.pauses.upgradeFile, GiveUpOn(&CClientWorker::WriteCancelled)))
            return -1;
        Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_WRITE_FILE, currentStation_, shown);
        const int64_t size = files.GetFileSize64(path);
        if (size < 0) {
            PostWriteError(TE_SEND_FILE_OPEN);
            return -2;
        }
        const uint32_t count = BlockCount(static_cast<uint64_t>(size));
        const std::string countText = std::to_string(count);
        for (uint32_t index = 0; index < count; ++index) {
            // A file that has started is finished unless the write is stopped or has failed, or
            // the program ends.
            if (AnyQueued({WC_WRITE_STOP, WC_WRITE_ERROR, WC_QUIT}))
                return -2;
            const uint64_t offset = static_cast<uint64_t>(index) * LINK_BLOCK_SIZE;
            const size_t length =
                static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size) - offset, LINK_BLOCK_SIZE));
            const std::string indexText = std::to_string(index);
            const std::string lengthText = std::to_string(length);
            const std::string_view fields[] = {countText, indexText, lengthText};
            LinkStatus status = 0;
            if (const int error = SendFileFrame(step.command, fields, path, offset, length, request, status)) {
                PostWriteError(error);
                return -2;
            }
            if (status != LINK_STATUS_OK) {
                PostWriteError(RefusalError(status));
                return -2;
            }
            Queue().PostIntStr(kOwnChannel, QUEUE_GUI, WN_WRITE_FILE, currentStation_, shown);
            Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_WRITE_PROGRESS, ProgressPercent(index + 1, count));
        }
    }
    return 0;
}
