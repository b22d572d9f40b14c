#pragma once
// The working folders under the program folder and the file utilities of the link and the
// loader: folder names, folder paths and trees, copies, the small text files that come with
// image groups and firmware upgrades, and the check for names that come off the wire.
// Paths use '/'; wildcards and fixed names are matched without regard to case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The working folders (relative to the program folder); any other kind is temp/.
enum WorkFolderKind {
    WORK_FOLDER_PARAM = 0,       // temp/param/: setting-data files of a transfer
    WORK_FOLDER_IMAGE = 1,       // temp/image/: image groups received
    WORK_FOLDER_IMAGE_GROUP = 2, // temp/image/ + the caller's text: one image group
    WORK_FOLDER_SNAPSHOT = 3,    // temp/image/snapshot/
    WORK_FOLDER_FILEFORMAT = 6,  // temp/fileformat/
    WORK_FOLDER_VERSIONUP = 7,   // versionup/: firmware files of an upgrade
};

// Why a copy was not made: the step it stopped at, the file or folder of that step, and the
// cause (an errno value).
struct FileCopyFailure {
    enum class Step {
        None,
        Read,         // the source (also one that is not there)
        CreateFolder, // the copy's folder
        Write,        // the copy
    };
    Step step = Step::None;
    std::string path;
    int error = 0;
};

// A file there that could not be read: its path and the cause (an errno value).
struct FileReadFailure {
    std::string path;
    int error = 0;
};

// What upgrade.inf asks for.
enum UpgradeFlags { UPGRADE_FPGA = 1, UPGRADE_BOOT = 2, UPGRADE_SYSTEM = 4 };

class CFileUtil {
public:
    // Names from the wire are shorter than this.
    static constexpr size_t kMaxWireName = 260;

    // Takes the program folder of the running program.
    CFileUtil();

    // Creates every missing folder of the path up to its last '/' (what follows, a file
    // name, is ignored). False when a part exists but is not a folder (errno ENOTDIR), or
    // cannot be made (errno says why).
    bool CreateFolderPath(const std::string& path);
    // Deletes the folder with everything in it. Hidden entries (names starting with '.')
    // are left, so the folder stays and the result is false; a symbolic link is removed as
    // a link and never followed. A missing folder is success. Moves the current directory
    // out of the folder first when it lies inside.
    bool DeleteFolderTree(const std::string& folder);
    // Copies a file over the destination, creating its folders first; a hidden source is
    // not copied and counts as success. A failure is told in `failure` where given.
    bool CopyFileMakePath(const std::string& source, const std::string& destination,
                          FileCopyFailure* failure = nullptr);
    // Copies the source folder's tree into the destination, creating folders as needed. An
    // existing file is never overwritten; hidden entries are left out; a symbolic link is
    // neither followed nor copied, in the source or in the destination. False when something
    // could not be copied (the rest still is).
    bool CopyFolderTree(const std::string& source, const std::string& destination);
    // Always true.
    bool RemoveFile(const std::string& path);
    // The size of a readable file, -1 otherwise.
    int64_t GetFileSize64(const std::string& path);
    bool FileExists(const std::string& path);
    // Something matches the path, whose last part may hold wildcards.
    bool PathExists(const std::string& path);
    // 1 when both files can be read and b begins with all of a, else 0.
    int CompareFiles(const std::string& a, const std::string& b);

    // Program folder + the kind's folder; kind 2 puts the buffer's text behind temp/image/.
    bool GetWorkFolder(std::string& buffer, int kind);
    // name := program folder + "project/param/" + name.
    bool GetProjectParamPath(std::string& name);
    // name := program folder + "versionup/" + name.
    bool GetVersionUpPath(std::string& name);
    // Program folder + "fileformat/staNNN/".
    bool GetFileFormatFolder(std::string& buffer, int station);
    // Copies the file into versionup/ under its own name as a writable file and puts the
    // copy's path into `path`. A failure is told in `failure` where given.
    bool CopyToVersionUp(std::string& path, FileCopyFailure* failure = nullptr);

    // The image names listed ("image = ...") in an image group's information file, whose
    // name must begin with "image" and end in ".inf". False when the name does not fit or
    // the file cannot be read.
    bool ParseImageInf(const std::string& path, std::vector<std::string>& names);
    // The titles of the program folder's "multisend??.ini" files whose last two title
    // characters are digits (appended to the list; without a list, the first is enough).
    bool FindMultisendFiles(std::vector<std::string>* titles);
    // The names of those files as the program folder lists them, in listing order: the name
    // to open for a title chosen, since two files may differ only in case.
    std::vector<std::string> ListMultisendFiles();
    // True when the program folder holds setfile.ini; then, given a list that the file can
    // be read into, the list becomes the file's lines (without their line ends). A file there
    // that cannot be opened or read whole leaves the list empty and, given a failure, names the
    // file with its cause (its error stays 0 when the file was read or is not there).
    bool ReadSetFile(std::vector<std::string>* lines, FileReadFailure* unread = nullptr);

    // The folder of an upgrade from what the user chose: a folder gives itself, an upgrade
    // file (.inf, .mot, .enc) its folder without the trailing '/'. False, writing nothing,
    // when the choice names neither.
    bool FindUpgradeSource(const std::string& chosen, std::string& folder);
    // Copies the .mot files, upgrade.inf and (when present) protect.enc of the folder into
    // versionup/. False without a .mot file (told as the source "<folder>/*.mot" that is not
    // there), without upgrade.inf, or when one of them cannot be copied; `failure`, where
    // given, says which file and why.
    bool CopyUpgradeFiles(const std::string& folder, FileCopyFailure* failure = nullptr);
    // The UpgradeFlags that upgrade.inf asks for; false when it cannot be read or asks none.
    bool ParseUpgradeInf(const std::string& path, int& flags);
    // Deletes the files of versionup/ (its sub-folders stay).
    // True when the folder is the program's own versionup/ (by what stands there, whatever
    // the path's spelling or links): an upgrade taken from it would be copied onto itself and
    // then emptied away with the folder.
    bool IsVersionUpFolder(const std::string& folder);
    bool ClearVersionUpFolder();
    // Every file the upgrade in the folder (given with its '/') needs is present.
    bool CheckUpgradeFiles(const std::string& folder, std::string_view model, int32_t dataVersion);
    // The firmware file title of a sensor model field ("RDA410K " gives rda410k).
    static std::string GetSystemFileName(std::string_view model);
    // The model field is one whose firmware file is known (GetSystemFileName's own rows).
    static bool IsKnownModel(std::string_view model);
    // An upgrade of a sensor with this data version sends protect.enc first.
    static bool NeedsProtectFile(int32_t dataVersion);

    // The one check for a name that comes off the wire before it is joined to a folder:
    // not empty, shorter than kMaxWireName, no '/', '\\', ':' or control byte, not starting
    // with '.', and the joined path within the platform's limit. Sets `path` to folder + name
    // only when the name passes.
    static bool JoinWireName(const std::string& folder, std::string_view name, std::string& path);

    const std::string& ProgramFolderPath() const { return programFolder_; }

private:
    std::string programFolder_;
};

// The path's extension (with its point) equals the given one without regard to case;
// false when either is missing.
bool HasExtension(std::string_view path, std::string_view extension);

// The folder with a trailing '/'; an empty folder stays empty (never the root).
std::string WithSlash(const std::string& folder);

// What opens each image line of an image group's information file.
inline constexpr std::string_view kImageTag = "image = ";
