// CFileUtil's members for a firmware upgrade: where its files are, copying them into
// versionup/ and checking that the upgrade is complete.
#include <cerrno>
#include <initializer_list>
#include <sys/stat.h>

#include "link/file_util.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/name_chars.h"
#include "platform/stdio_file.h"

namespace {

constexpr const char* kUpgradeInf = "upgrade.inf";
constexpr const char* kProtectFile = "protect.enc";
constexpr const char* kMotExtension = ".mot";
// Data versions above this one and below kProtectBelow need protect.enc.
constexpr int32_t kProtectAbove = 3000515;
constexpr int32_t kProtectBelow = 9000000;

struct ModelRow {
    const char* model; // the 8-character model field, trailing blank included
    const char* file;
};

constexpr ModelRow kModelFiles[] = {
    {"RDA410K ", "rda410k"},   {"RDA430K ", "rda430k"},   {"RDC470K ", "rdc470k"},
    {"RDA410KT", "rda410kt"}, {"RDA430KT", "rda430kt"}, {"RDC470KT", "rdc470kt"},
};
constexpr const char* kDefaultModelFile = "rda410k";

const ModelRow* FindModelRow(std::string_view model)
{
    for (const ModelRow& row : kModelFiles)
        if (model.substr(0, 8) == row.model)
            return &row;
    return nullptr;
}

// Each line sets at most one flag, the first of these it contains.
struct UpgradeWord {
    const char* word;
    int flag;
};
constexpr UpgradeWord kUpgradeWords[] = {{"boot", UPGRADE_BOOT}, {"fpga", UPGRADE_FPGA}, {"system", UPGRADE_SYSTEM}};

// The path of a fixed file name in a folder as it is spelled on disk; empty when absent.
std::string FindFixedFile(const std::string& folder, const std::string& name)
{
    const std::string found = FindListedName(folder, name, EntryKind::File);
    return found.empty() ? found : folder + found;
}

} // namespace

bool CFileUtil::FindUpgradeSource(const std::string& chosen, std::string& folder)
{
    // A name is taken as the folder lists it, the one spelt as chosen first; a pattern typed
    // into the chooser takes the first entry that fits.
    const std::string parent = FolderOf(chosen);
    std::vector<FolderEntry> found = FindFiles(chosen);
    if (const FolderEntry* listed = FindListedEntry(found, FileNameOf(chosen), EntryKind::Any))
        found = {*listed};
    for (const FolderEntry& entry : found) {
        if (entry.isFolder) {
            folder = parent + entry.name;
            return true;
        }
        if (HasExtension(entry.name, ".inf") || HasExtension(entry.name, kMotExtension)
            || HasExtension(entry.name, ".enc")) {
            folder = parent;
            if (folder.size() > 1)
                folder.pop_back();
            return true;
        }
    }
    return false;
}

bool CFileUtil::CopyUpgradeFiles(const std::string& folder, FileCopyFailure* failure)
{
    const auto missing = [failure](const std::string& path) {
        if (failure)
            *failure = {FileCopyFailure::Step::Read, path, ENOENT};
        return false;
    };
    const std::string source = WithSlash(folder);
    const std::string motPattern = source + "*" + kMotExtension;
    const auto motFiles = FindFiles(motPattern);
    if (motFiles.empty())
        return missing(motPattern);
    // A file of the upgrade that is there but cannot be copied ends the copy: the upgrade
    // would otherwise go on without it.
    for (const FolderEntry& entry : motFiles) {
        std::string path = source + entry.name;
        if (!CopyToVersionUp(path, failure))
            return false;
    }
    std::string inf = FindFixedFile(source, kUpgradeInf);
    if (inf.empty())
        return missing(source + kUpgradeInf);
    if (!CopyToVersionUp(inf, failure))
        return false;
    if (std::string protect = FindFixedFile(source, kProtectFile); !protect.empty())
        return CopyToVersionUp(protect, failure);
    return true;
}

bool CFileUtil::ParseUpgradeInf(const std::string& path, int& flags)
{
    flags = 0;
    CStdioFile file;
    if (!file.Open(path, CStdioFile::modeRead))
        return false;
    std::string line;
    while (file.ReadString(line)) {
        for (const UpgradeWord& word : kUpgradeWords) {
            // Between characters only: a letter may be the second byte of a code page 932
            // character on a line of the file.
            if (FindInName(line, word.word) != std::string::npos) {
                flags |= word.flag;
                break;
            }
        }
    }
    return flags != 0;
}

bool CFileUtil::IsVersionUpFolder(const std::string& folder)
{
    std::string versionUp;
    struct stat chosen {}, own {};
    return GetWorkFolder(versionUp, WORK_FOLDER_VERSIONUP) && ::stat(folder.c_str(), &chosen) == 0
        && ::stat(versionUp.c_str(), &own) == 0 && chosen.st_dev == own.st_dev && chosen.st_ino == own.st_ino;
}

bool CFileUtil::ClearVersionUpFolder()
{
    std::string folder;
    if (!GetWorkFolder(folder, WORK_FOLDER_VERSIONUP))
        return false;
    for (const FolderEntry& entry : FindFiles(folder + "*.*"))
        if (!entry.isFolder || entry.isLink)
            ::RemoveFile(folder + entry.name);
    return true;
}

bool CFileUtil::CheckUpgradeFiles(const std::string& folderPath, std::string_view model, int32_t dataVersion)
{
    const std::string folder = WithSlash(folderPath);
    const std::string inf = FindFixedFile(folder, kUpgradeInf);
    int flags = 0;
    if (inf.empty() || !ParseUpgradeInf(inf, flags))
        return false;
    const std::string systemFile = GetSystemFileName(model) + kMotExtension;
    for (const auto& [flag, name] : {std::pair{UPGRADE_FPGA, std::string("fpga.mot")},
                                     std::pair{UPGRADE_BOOT, std::string("boot.mot")},
                                     std::pair{UPGRADE_SYSTEM, systemFile}})
        if ((flags & flag) && FindFixedFile(folder, name).empty())
            return false;
    if (NeedsProtectFile(dataVersion) && FindFixedFile(folder, kProtectFile).empty())
        return false;
    return true;
}

std::string CFileUtil::GetSystemFileName(std::string_view model)
{
    const ModelRow* row = FindModelRow(model);
    return row ? row->file : kDefaultModelFile;
}

bool CFileUtil::IsKnownModel(std::string_view model)
{
    return FindModelRow(model) != nullptr;
}

bool CFileUtil::NeedsProtectFile(int32_t dataVersion)
{
    return dataVersion > kProtectAbove && dataVersion < kProtectBelow;
}
