#pragma once
// The loader's projects on disk. The open project is kept as a working copy, the work area
// (program folder + "project/"); transfers are staged in temp/. Saving copies the work area
// into the project folder and writes the project file (.apx); opening copies the listed
// files back. Neither ever leaves a half-done result: a save writes the new copy beside the
// old one and replaces the project's own files only when all is written, and an open checks
// and copies everything before the work area is replaced.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "platform/files.h"
#include "platform/system_time.h"

// Message texts and caption of the project files (loader string table).
enum ProjectFilesText : uint32_t {
    IDS_PROJECT_FILE_CAPTION = 3420,    // "Project file creation"
    IDS_PROJECT_FILE_CREATE = 3421,     // "Creation of a project file went wrong."
    IDS_PROJECT_FILE_WRITE = 3422,      // "The writing of a project file went wrong."
    IDS_PROJECT_FILE_DAMAGED = 3423,    // the project file cannot be read or is damaged
    IDS_PROJECT_FOLDER_REFUSED = 3424,  // the project folder lies in the program's work folders
    IDS_PROJECT_GROUPS_FULL = 3425,     // no group number is left for received pictures
    IDS_PROJECT_LINK_REFUSED = 3426,    // a listed file, or a folder on its way, is a symbolic link
    IDS_PROJECT_FILES_MISSING = 3427,   // the project opened without listed files it could not read
    IDS_READ_STORE_FAILED = 3428,       // the data read could not be stored; the work area is unchanged
    IDS_WRITE_STAGING_FAILED = 61101,   // the project could not be staged for a write; nothing was sent
    IDS_PROJECT_DATA_FILE_FAILED = 61131, // a file of the project could not be saved; the old project stays
    // What could not be done to a file or folder (%1), in front of the cause.
    IDS_FILE_CREATE_FOLDER = 61132,     // "cannot create the folder %1"
    IDS_FILE_READ = 61133,              // "cannot read %1"
    IDS_FILE_WRITE = 61134,             // "cannot write %1"
    IDS_FILE_CREATE_IN_FOLDER = 61135,  // "cannot create a file in the folder %1"
    IDS_FILE_NOT_LISTED = 61136,        // "cannot list %1 in the project file"
    IDS_FILE_MOVE = 61137,              // "cannot move %1 into place"
    IDS_PROJECT_NOT_REGULAR = 61138,    // the chosen project file is no regular file
    IDS_PROJECT_OPEN_FAILED = 61139,    // the project could not be copied in; the open one stays
    IDS_PROJECT_OPEN_LEFT_PART = 61140, // the work area could not be put back whole
    IDS_FILE_MOVE_ASIDE = 61141,        // "cannot move %1 aside"
    IDS_FILE_EMPTY_FOLDER = 61142,      // "cannot empty the folder %1"
    IDS_SENSOR_NO_ANSWER = 61143,       // "no answer from the sensor at %1" (address:port)
    IDS_FILE_DELETE = 61144,            // "cannot delete %1"
    IDS_GROUP_DELETE_FAILED = 61145,    // the picture group could not be deleted whole
    IDS_TEMP_NOT_EMPTIED = 61146,       // temp/ keeps what could not be deleted
    IDS_READ_TEMP_NOT_EMPTIED = 61147,  // temp/ could not be emptied for a read: nothing read
};

// One message of the project files in both languages. They are part of the loader's string
// table (which takes them from here) and go to the message sink with their English text.
struct ProjectMessageText {
    uint32_t id;
    const char* english;
    const char* japanese;
};
std::span<const ProjectMessageText> ProjectFilesTexts();

// Why a file replaced through a temporary beside it could not be written, the write having
// failed with error: the folder (IDS_FILE_CREATE_IN_FOLDER) where the folder, not the file,
// refused it, else the file (IDS_FILE_WRITE).
FileFailure ReplaceFailure(const std::string& path, int error);

// The path of the file of that name in the folder (which ends in '/'), found as listed, without
// regard to case, as the write finds what it sends; empty when the folder holds none.
std::string ListedFile(const std::string& folder, std::string_view name);

class CProjectFiles {
public:
    // The program folder (with '/'), and the application's project name and folder, which
    // an open replaces. Messages go to the sink (none: dropped).
    CProjectFiles(std::string programFolder, std::string& projectName, std::string& projectFolder,
                  MessageSink* messages);

    // Saves the work area as the project `name` in `folder` (with '/'): the project's
    // files and `name`.apx. Other files of the folder stay. 0, or -1 (reported) with the
    // old project as it was; a symbolic link inside the folder where an old or new project
    // file or its folder lies refuses the save before anything is moved or deleted.
    // With ProjectContent::none the project is written empty, whatever the work area holds:
    // a new project is made so before the work area is emptied, so that a new project that
    // cannot be made leaves the open one as it was.
    enum class ProjectContent { workArea, none };
    int CreateProjectFile(const std::string& folder, const std::string& name,
                          ProjectContent content = ProjectContent::workArea);
    // Whether the name can name a project's folder and file: not empty, no '/', and neither
    // "." nor "..", which name folders that are there already.
    static bool IsProjectNameUsable(const std::string& name);
    // The name of the project file of `name` in `folder` as it lies on disk: the one whose
    // name is `name` + ".apx" without regard to case (the exact spelling first when there are
    // several), else `name` + ".apx". A project opened as "proj.APX" is so saved to that file.
    static std::string ProjectFileName(const std::string& folder, const std::string& name);
    // Reads and checks the whole project file and copies every listed file; only then is the
    // work area emptied and filled, and the project name and folder set. A listed file that
    // is missing or cannot be read is left out, and the user is told once which. 0, or -1
    // (reported) with the previous project, its name and work area untouched: the project
    // file is no regular file, cannot be read or holds a refused line, a listed path runs
    // through a symbolic link inside the project folder, or the work area cannot take the
    // copy (the file and the cause told). Should the work area not even be put back, no
    // project is set and the user is told so.
    int OpenProjectFile(const std::string& path);

    // Fills temp/ for a write: the work area's setting data, and the files of the group
    // folder (with '/'; empty: none) as temp/image/REC00000/. False when a copy failed: the
    // user is told which file and why, and temp/ is emptied again, so that no part of the
    // project is left there to be sent as if it were the whole.
    bool StageProjectToTemp(const std::string& groupFolder);
    // Stores what a read left in temp/ into the work area: setting data (replacing the old
    // ones when any came), a snapshot under a free "snHHMMSS.bmp" name, and received groups
    // numbered after the highest. Everything is copied beside the work area first and put
    // in place only when all of it was written: a copy that fails (a full disk) leaves the
    // work area as it was (reported). Groups that would be numbered past 65535 are not
    // stored, none of them (reported); the setting data and the snapshot are. False when
    // groups were refused or the store failed; `changed` tells whether the work area took
    // the data.
    bool StoreTempToProject(bool* changed = nullptr);

    // Empties the work area's folders; 0, or -1 when a folder of it is a symbolic link
    // (which is never followed) or cannot be listed.
    int ClearWorkArea();
    // What ClearWorkArea empties: the work area's files (relative, in its order) and its
    // folders, to be removed in order once empty. False when a folder of it is a symbolic link.
    bool WorkAreaContents(std::vector<std::string>& files, std::vector<std::string>& folders);
    // Deletes everything inside the folder (with '/'), hidden entries and subfolders too, and
    // the folder itself when asked. Symbolic links are removed as links, never followed; a
    // folder that is one is left. False when something could not be deleted (the rest still
    // is): `failure` then names the first such file or folder and the cause. `removedAny`, where
    // given, is set when anything was deleted. A missing folder is success.
    bool ClearFolderTree(const std::string& folder, bool removeItself, FileFailure* failure = nullptr,
                         bool* removedAny = nullptr);
    // Deletes a picture group's folder (with '/') with everything in it. What could not be
    // deleted is told (the file and the cause) and stays. True when anything was deleted.
    bool DeleteImageGroup(const std::string& groupFolder);
    // Empties temp/. False when something stays there: told with `failedText` (0: not told),
    // the first file that stays and the cause.
    bool ClearTempFolder(uint32_t failedText = IDS_TEMP_NOT_EMPTIED);

    // The relative paths ("sub/name") of every file below the folder (with '/'), in listing
    // order, a subfolder's files at its place. Hidden entries and links are left out.
    static void CollectFolderFiles(const std::string& folder, std::vector<std::string>& files);
    // The highest number behind "REC" among the folders whose names begin so in
    // `recPrefix`'s folder (its path + "REC"); 0 when there is none.
    static int GetLastRecNumber(const std::string& recPrefix);
    // The names an image information file of the folder lists with "image=" (and the file
    // itself), or an empty list when it has none: then every file is saved.
    static void ReadImageInfList(const std::string& folder, std::vector<std::string>& names);
    // The files of the listing that those names take, in listing order: every file whose name
    // equals a listed name without regard to case (namesakes of other case included, as the
    // names came from the wire); every file when the list is empty.
    static std::vector<std::string> ListedImages(const std::vector<std::string>& names,
                                                 const std::vector<FolderEntry>& listing);

    std::string WorkArea() const { return programFolder_ + "project/"; }
    std::string TempFolder() const { return programFolder_ + "temp/"; }
    // The local time that names snapshots.
    void SetClock(std::function<SystemTime()> clock) { clock_ = std::move(clock); }

private:
    // The work area's files that a save takes, in project-file order: their paths in the
    // work area and in the project folder (groups renumbered to eight digits).
    void CollectProjectFiles(std::vector<std::string>& sources, std::vector<std::string>& relatives);
    // Whether the folder is, or lies inside, the work area or temp/.
    bool InWorkFolders(const std::string& folder) const;
    void Show(uint32_t textId, uint32_t captionId = IDS_PROJECT_FILE_CAPTION, std::string prefix = {},
              FileFailure failure = {});

    std::string programFolder_;
    std::string& projectName_;
    std::string& projectFolder_;
    MessageSink* messages_;
    std::function<SystemTime()> clock_;
};
