#include "loader/project_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_list.h"
#include "common/replace_check.h"
#include "link/file_util.h"
#include "loader/apx_file.h"
#include "loader/move_batch.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/stdio_file.h"

namespace {

// A project file of 250,000 full lines; anything larger is not one.
constexpr int64_t kMaxProjectFileBytes = 64 << 20;
constexpr int kSecondsPerDay = 24 * 60 * 60;

// The messages of the project files, in both languages.
constexpr ProjectMessageText kMessages[] = {
    {IDS_PROJECT_FILE_CAPTION, "Project file creation", "プロジェクトファイルの作成"},
    {IDS_PROJECT_FILE_CREATE, "Creation of a project file went wrong.", "プロジェクトファイルの作成に失敗しました。"},
    {IDS_PROJECT_FILE_WRITE, "The writing of a project file went wrong.", "プロジェクトファイルの書き込みに失敗しました。"},
    {IDS_PROJECT_FILE_DAMAGED, "The project file cannot be read or is damaged; the project was not opened.",
     "プロジェクトファイルを読み込めないか、壊れています。プロジェクトは開かれませんでした。"},
    {IDS_PROJECT_FOLDER_REFUSED, "A project cannot lie in the program's work area or temp folder.",
     "プログラムの作業フォルダまたは一時フォルダにはプロジェクトを置けません。"},
    {IDS_PROJECT_GROUPS_FULL,
     "The picture groups are numbered up to 65535: the picture groups read were not stored. The other data read "
     "were stored.",
     "画像グループの番号は65535までです。読み込んだ画像グループは保存されませんでした。その他の読み込んだデータは"
     "保存されました。"},
    {IDS_PROJECT_LINK_REFUSED,
     "is a symbolic link. A project may not hold links to other places; nothing was opened, moved or deleted.",
     "はシンボリックリンクです。プロジェクトには他の場所へのリンクを置けません。開く、移動する、削除するいずれの"
     "処理も行っていません。"},
    {IDS_PROJECT_FILES_MISSING,
     "The files above, listed in the project, are missing or cannot be read; the project was opened without "
     "them.",
     "プロジェクトに記載された上記のファイルが見つからないか読み込めません。これらを除いてプロジェクトを開きました。"},
    {IDS_READ_STORE_FAILED,
     "The data read could not be stored in the project (the disk is full or the folder cannot be written); the read "
     "was not completed and the project's data are as they were.",
     "読み込んだデータをプロジェクトに格納できませんでした(ディスクの空きまたはフォルダの書き込み権限を確認してください)。読み込みは完了して"
     "おらず、プロジェクトのデータは変更されていません。"},
    {IDS_WRITE_STAGING_FAILED, "The project could not be copied to the temp folder for the write; nothing was written.",
     "書き込みのためにプロジェクトを一時フォルダへコピーできませんでした。何も書き込んでいません。"},
    {IDS_PROJECT_DATA_FILE_FAILED,
     "A file of the project could not be saved; the project was not saved, and its files in the project folder are "
     "as they were.",
     "プロジェクトのファイルを保存できませんでした。プロジェクトは保存されず、プロジェクトフォルダのファイルは変更されていません。"},
    {IDS_FILE_CREATE_FOLDER, "cannot create the folder %1", "フォルダ %1 を作成できません"},
    {IDS_FILE_READ, "cannot read %1", "%1 を読み込めません"},
    {IDS_FILE_WRITE, "cannot write %1", "%1 に書き込めません"},
    {IDS_FILE_CREATE_IN_FOLDER, "cannot create a file in the folder %1", "フォルダ %1 にファイルを作成できません"},
    {IDS_FILE_NOT_LISTED, "cannot list %1 in the project file", "%1 をプロジェクトファイルに記載できません"},
    {IDS_FILE_MOVE, "cannot move %1 into place", "%1 を所定の場所へ移動できません"},
    {IDS_FILE_MOVE_ASIDE, "cannot move %1 aside", "%1 を退避できません"},
    {IDS_FILE_EMPTY_FOLDER, "cannot empty the folder %1", "フォルダ %1 を空にできません"},
    {IDS_SENSOR_NO_ANSWER, "no answer from the sensor at %1", "%1 のセンサから応答がありません"},
    {IDS_FILE_DELETE, "cannot delete %1", "%1 を削除できません"},
    {IDS_GROUP_DELETE_FAILED,
     "The picture group could not be deleted whole; what could not be deleted is still in the project.",
     "画像グループをすべて削除することはできませんでした。削除できなかったものはプロジェクトに残っています。"},
    {IDS_TEMP_NOT_EMPTIED, "The temp folder could not be emptied; what could not be deleted stays in it.",
     "一時フォルダを空にできませんでした。削除できなかったものは一時フォルダに残っています。"},
    {IDS_READ_TEMP_NOT_EMPTIED, "The temp folder could not be emptied for the read; nothing was read.",
     "読み込みのために一時フォルダを空にできませんでした。何も読み込んでいません。"},
    {IDS_PROJECT_NOT_REGULAR,
     "is not a project file: it is not a regular file (a folder, a pipe or a device). Nothing was opened.",
     "はプロジェクトファイルではありません(通常のファイルではなく、フォルダ、パイプまたはデバイスです)。何も開いていません。"},
    {IDS_PROJECT_OPEN_FAILED,
     "The project could not be copied into the program's work area; the project that was open is as it was.",
     "プロジェクトをプログラムの作業フォルダへコピーできませんでした。開いていたプロジェクトは変更されていません。"},
    {IDS_PROJECT_OPEN_LEFT_PART,
     "The project could not be put in place in the program's work area, nor the work area put back as it was: it "
     "may hold parts of both projects, and no project is open. Open the project again.",
     "プロジェクトをプログラムの作業フォルダへ配置できず、作業フォルダを元に戻すこともできませんでした。両方の"
     "プロジェクトの一部が残っている可能性があり、開いているプロジェクトはありません。プロジェクトを開き直してください。"},
};
// The most names of missing files that one message lists.
constexpr size_t kMissingShown = 10;

struct StoredFile {
    std::string source;   // relative to the work area
    std::string relative; // relative to the project folder
};

std::string WithoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsRealFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(WithoutSlash(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The absolute path without links: the longest part that exists resolved, the rest added
// as it stands. Empty when the rest holds "." or "..", or nothing can be resolved.
std::string Canonical(const std::string& path)
{
    std::string head = WithoutSlash(path);
    std::string rest;
    while (!head.empty()) {
        if (char* real = ::realpath(head.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved == "/" ? rest : resolved + rest;
        }
        const size_t slash = head.rfind('/');
        const std::string part = head.substr(slash == std::string::npos ? 0 : slash + 1);
        if (part == "." || part == "..")
            return {};
        if (!part.empty())
            rest = "/" + part + rest;
        if (slash == std::string::npos)
            break;
        head.resize(slash);
    }
    return {};
}

bool Within(const std::string& path, const std::string& folder)
{
    return !folder.empty()
        && (path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
                               && path[folder.size()] == '/'));
}

// A fresh hidden folder inside `parent` for a copy in the making; when none can be made,
// `failure` (where given) says why.
std::string MakeScratchFolder(const std::string& parent, const char* kind, FileFailure* failure = nullptr)
{
    std::string pattern = parent + "." + kind + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        if (failure)
            *failure = {IDS_FILE_CREATE_IN_FOLDER, WithoutSlash(parent), errno};
        return {};
    }
    return pattern + "/";
}

// A copy without waiting for the disk: a save syncs its whole new copy once before it
// replaces anything, and the work area and temp/ are scratch. The file goes a piece at a time
// into a replacement of the target, so that a file of any size costs one piece of memory and
// a failed copy leaves no part of it. A failure says in `failure` what could not be done to
// which file or folder, and why.
bool CopyFile(const std::string& from, const std::string& to, FileFailure* failure = nullptr)
{
    const auto fail = [failure](uint32_t action, const std::string& path) {
        if (failure)
            *failure = {action, path, errno};
        return false;
    };
    const std::string folder = FolderOf(to);
    if (!CreateFolders(folder)) {
        const int error = errno;
        if (failure)
            *failure = {IDS_FILE_CREATE_FOLDER, FirstMissingFolder(folder), error};
        return false;
    }
    const UniqueFd source = OpenRegularFile(from, O_RDONLY);
    if (!source)
        return fail(IDS_FILE_READ, from);
    FileReplacement target;
    if (!target.Begin(to))
        return fail(IDS_FILE_WRITE, to);
    switch (CopyToEnd(source.Get(), target.Fd())) {
    case CopyResult::ReadFailed:
        return fail(IDS_FILE_READ, from);
    case CopyResult::WriteFailed:
        return fail(IDS_FILE_WRITE, to);
    case CopyResult::Copied:
        break;
    }
    return (target.Finish(false) && target.Commit()) || fail(IDS_FILE_WRITE, to);
}

// A failed copy into a scratch folder, told of the file in the place the copy was made for:
// the scratch folder is gone again when the user reads the message. What could not be made
// there, the file's folder or the file, is the file that could not be written.
FileFailure InPlace(FileFailure failure, const std::string& placeFile)
{
    if (failure.actionId != IDS_FILE_READ) {
        failure.actionId = IDS_FILE_WRITE;
        failure.path = placeFile;
    }
    return failure;
}

// Waits until the files are on the disk: written first, synced after, so the disk takes
// them together rather than one wait per file. False at the first that cannot be synced,
// told in `failure` of its place in `placeFolder`, where the copy is made for.
bool SyncFiles(const std::string& folder, const std::vector<std::string>& relatives, const std::string& placeFolder,
               FileFailure& failure)
{
    for (const std::string& relative : relatives) {
        const UniqueFd fd = OpenRegularFile(folder + relative, O_RDONLY);
        if (!fd || ::fsync(fd.Get()) != 0) {
            failure = {IDS_FILE_WRITE, placeFolder + relative, errno};
            return false;
        }
    }
    return true;
}

// Removes the folders of the relative paths below `base` that are left empty, deepest first.
void RemoveEmptyFolders(const std::string& base, const std::set<std::string>& relatives)
{
    for (const std::string& relative : relatives)
        for (size_t slash = relative.rfind('/'); slash != std::string::npos && slash > 0;
             slash = relative.rfind('/', slash - 1))
            if (::rmdir((base + relative.substr(0, slash)).c_str()) != 0)
                break;
}

// The first part of the relative path ("param", "image/REC00000001", or the whole path)
// that is a symbolic link inside `folder`; empty when none is.
std::string LinkOnPath(const std::string& folder, const std::string& relative)
{
    for (size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
        const std::string part = relative.substr(0, end);
        struct stat st {};
        if (::lstat((folder + part).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return part;
        if (end == std::string::npos)
            return {};
    }
}

// What names a link in the message: its project-file form, quoted.
std::string LinkPrefix(const std::string& link)
{
    return "\"" + ProjectLineOf(link) + "\" ";
}

// The project-file lines of the missing files, one a line, as many as a message shows.
std::string MissingList(const std::vector<std::string>& missing)
{
    std::string list;
    for (size_t i = 0; i < missing.size() && i < kMissingShown; ++i)
        list += ProjectLineOf(missing[i]) + "\n";
    if (missing.size() > kMissingShown)
        list += "...\n";
    return list;
}

// The relative paths a project file lists; false when it cannot be read or is damaged.
bool ReadProjectList(const std::string& path, std::vector<std::string>& files)
{
    std::string text;
    const int64_t size = CFileUtil().GetFileSize64(path);
    return size >= 0 && size <= kMaxProjectFileBytes && ReadWholeFile(path, text) && ParseProjectList(text, files);
}

// The digits behind the first three characters, as far as they go (0 when none).
int LeadingNumber(std::string_view title)
{
    int number = 0;
    for (const char c : title.substr(title.size() < 3 ? title.size() : 3)) {
        if (c < '0' || c > '9')
            break;
        if (number > (INT_MAX - 9) / 10)
            return INT_MAX;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The work-area group folders that a save takes or a clear empties, in listing order.
std::vector<std::pair<std::string, int>> GroupFolders(const std::string& workArea)
{
    std::vector<std::pair<std::string, int>> groups;
    for (const FolderEntry& entry : FindFiles(workArea + "image/REC*")) {
        if (!entry.isFolder || entry.isLink)
            continue;
        const int number = ProjectGroupNumber(FileTitleOf(entry.name));
        if (number >= 0)
            groups.emplace_back(entry.name, number);
    }
    return groups;
}

void AddKindFolder(const std::string& workArea, const std::string& source, const std::string& target,
                   std::vector<StoredFile>& files, MessageSink* messages)
{
    // A folder of more files than a listing takes is saved only in part: the user is told.
    CFileList list(messages);
    list.ListFolder(workArea + source, "*.*", false);
    std::vector<std::string> filter;
    CProjectFiles::ReadImageInfList(workArea + source, filter);
    std::vector<FolderEntry> listing;
    for (int i = 0; i < list.GetCount(); ++i)
        listing.push_back({*list.GetName(i)});
    for (const std::string& name : CProjectFiles::ListedImages(filter, listing))
        files.push_back({source + name, target + name});
}

} // namespace

CProjectFiles::CProjectFiles(std::string programFolder, std::string& projectName, std::string& projectFolder,
                             MessageSink* messages)
    : programFolder_(WithSlash(std::move(programFolder))), projectName_(projectName),
      projectFolder_(projectFolder), messages_(messages), clock_(LocalSystemTime)
{
}

std::span<const ProjectMessageText> ProjectFilesTexts()
{
    return kMessages;
}

void CProjectFiles::Show(uint32_t textId, uint32_t captionId, std::string prefix, FileFailure failure)
{
    if (!messages_)
        return;
    const auto text = std::find_if(std::begin(kMessages), std::end(kMessages),
                                   [textId](const ProjectMessageText& m) { return m.id == textId; });
    messages_->ShowMessage(
        {textId, captionId, MessageOwner::None, std::move(prefix), text == std::end(kMessages) ? "" : text->english,
         std::move(failure)});
}

bool CProjectFiles::InWorkFolders(const std::string& folder) const
{
    const std::string path = Canonical(folder);
    return path.empty() || Within(path, Canonical(WorkArea())) || Within(path, Canonical(TempFolder()));
}

void CProjectFiles::CollectProjectFiles(std::vector<std::string>& sources, std::vector<std::string>& relatives)
{
    const std::string workArea = WorkArea();
    std::vector<StoredFile> files;
    AddKindFolder(workArea, "param/", "param/", files, messages_);
    for (const auto& [name, number] : GroupFolders(workArea))
        AddKindFolder(workArea, "image/" + name + "/", Format("image/REC%08d/", number), files, messages_);
    AddKindFolder(workArea, "image/snapshot/", "image/snapshot/", files, messages_);
    sources.clear();
    relatives.clear();
    for (StoredFile& file : files) {
        sources.push_back(std::move(file.source));
        relatives.push_back(std::move(file.relative));
    }
}

bool CProjectFiles::IsProjectNameUsable(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

int CProjectFiles::CreateProjectFile(const std::string& folderIn, const std::string& name, ProjectContent content)
{
    const std::string folder = WithSlash(folderIn);
    if (folder.empty() || !IsProjectNameUsable(name)) {
        Show(IDS_PROJECT_FILE_CREATE, IDS_PROJECT_FILE_CAPTION, {},
             {IDS_FILE_CREATE_FOLDER, WithoutSlash(folder.empty() ? name : folder), EINVAL});
        return -1;
    }
    if (InWorkFolders(folder)) {
        Show(IDS_PROJECT_FOLDER_REFUSED, IDS_PROJECT_FILE_CAPTION);
        return -1;
    }
    CFileUtil util;
    if (!util.CreateFolderPath(folder)) {
        const int error = errno;
        Show(IDS_PROJECT_FILE_CREATE, IDS_PROJECT_FILE_CAPTION, {},
             {IDS_FILE_CREATE_FOLDER, FirstMissingFolder(folder), error});
        return -1;
    }

    // The new copy, complete with its project file, is made beside the old project first.
    std::vector<std::string> sources, relatives;
    if (content == ProjectContent::workArea)
        CollectProjectFiles(sources, relatives);
    std::string text;
    for (size_t i = 0; i < relatives.size(); ++i) {
        std::string back;
        const std::string line = ProjectLineOf(relatives[i]);
        // A name no line can hold (a line break or a backslash of its own in it, or too long)
        // is named before anything is written: the project stays as it was.
        if (!ParseProjectLine(line, back) || back != relatives[i]) {
            const int cause = line.size() > kMaxProjectLine ? ENAMETOOLONG : EINVAL;
            Show(IDS_PROJECT_FILE_WRITE, IDS_PROJECT_FILE_CAPTION, {},
                 {IDS_FILE_NOT_LISTED, WorkArea() + sources[i], cause});
            return -1;
        }
        text += line + '\n';
    }
    const std::string apxName = ProjectFileName(folder, name);
    // Only the old project's own files are replaced: its project file and what it listed.
    std::vector<std::string> oldFiles;
    ReadProjectList(folder + apxName, oldFiles);
    std::set<std::string> replaced(relatives.begin(), relatives.end());
    replaced.insert(oldFiles.begin(), oldFiles.end());
    // A link in the folder would carry the moves and deletes below to another place.
    for (const std::string& relative : replaced) {
        if (const std::string link = LinkOnPath(folder, relative); !link.empty()) {
            Show(IDS_PROJECT_LINK_REFUSED, IDS_PROJECT_FILE_CAPTION, LinkPrefix(link));
            return -1;
        }
    }
    replaced.insert(apxName);

    FileFailure failure;
    const std::string staging = MakeScratchFolder(folder, "save", &failure);
    if (staging.empty()) {
        Show(IDS_PROJECT_FILE_CREATE, IDS_PROJECT_FILE_CAPTION, {}, failure);
        return -1;
    }
    // A data file that cannot be copied is told apart from the project file itself.
    uint32_t failed = 0;
    for (size_t i = 0; i < sources.size() && failed == 0; ++i)
        if (!CopyFile(WorkArea() + sources[i], staging + relatives[i], &failure)) {
            failure = InPlace(failure, folder + relatives[i]);
            failed = IDS_PROJECT_DATA_FILE_FAILED;
        }
    if (failed == 0 && !WriteWholeFile(staging + apxName, text, nullptr, false)) {
        failure = {IDS_FILE_WRITE, folder + apxName, errno};
        failed = IDS_PROJECT_FILE_WRITE;
    }
    if (failed == 0
        && !(SyncFiles(staging, relatives, folder, failure) && SyncFiles(staging, {apxName}, folder, failure)))
        failed = IDS_PROJECT_FILE_WRITE;
    if (failed != 0) {
        ClearFolderTree(staging, true);
        Show(failed, IDS_PROJECT_FILE_CAPTION, {}, failure);
        return -1;
    }

    CMoveBatch moves(util);
    const std::string backup = MakeScratchFolder(folder, "old", &failure);
    if (backup.empty())
        moves.Fail(failure);
    for (const std::string& relative : replaced) {
        struct stat st {};
        if (::lstat((folder + relative).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            moves.Move(folder + relative, backup + relative, IDS_FILE_MOVE_ASIDE, folder + relative);
    }
    relatives.push_back(apxName); // the project file comes last
    for (const std::string& relative : relatives)
        moves.Move(staging + relative, folder + relative, IDS_FILE_MOVE, folder + relative);
    // What could not be put back stays in the hidden folder beside the project, not deleted.
    const bool undone = moves.Ok() || moves.Undo();
    RemoveEmptyFolders(folder, replaced);
    if (!backup.empty() && undone)
        ClearFolderTree(backup, true); // the project file may be a hidden name
    ClearFolderTree(staging, true);
    if (!moves.Ok()) {
        Show(IDS_PROJECT_FILE_CREATE, IDS_PROJECT_FILE_CAPTION, {}, moves.Failure());
        return -1;
    }
    return 0;
}

std::string CProjectFiles::ProjectFileName(const std::string& folder, const std::string& name)
{
    const std::string exact = name + ".apx";
    const std::string found = FindListedName(folder, exact, EntryKind::File);
    return found.empty() ? exact : found;
}

int CProjectFiles::OpenProjectFile(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string title = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = title.rfind('.');
    const std::string name = dot == std::string::npos ? title : title.substr(0, dot);
    if (InWorkFolders(folder)) {
        Show(IDS_PROJECT_FOLDER_REFUSED, 0);
        return -1;
    }

    // A pipe, a device or a folder chosen under a project file's name is none.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Show(IDS_PROJECT_NOT_REGULAR, 0, "\"" + path + "\" ");
        return -1;
    }
    std::vector<std::string> listed;
    if (!ReadProjectList(path, listed)) {
        Show(IDS_PROJECT_FILE_DAMAGED, 0);
        return -1;
    }
    // A link would bring files of another place into the project, and its next save would
    // move and delete there: such a project is refused as a whole.
    for (const std::string& file : listed) {
        if (const std::string link = LinkOnPath(folder, file); !link.empty()) {
            Show(IDS_PROJECT_LINK_REFUSED, 0, LinkPrefix(link));
            return -1;
        }
    }
    // Nor is a listed file moved into the work area through a link there (the work area
    // itself, or a folder in it): it would land in another place. The link is named by its
    // full path, as it is none of the project's.
    for (const std::string& file : listed) {
        if (const std::string link = LinkOnPath(programFolder_, "project/" + file); !link.empty()) {
            Show(IDS_PROJECT_LINK_REFUSED, 0, "\"" + programFolder_ + link + "\" ");
            return -1;
        }
    }

    // Everything is copied beside the work area before the work area is touched; a listed
    // file that is gone or cannot be read is left out. A copy that cannot be written (a full
    // disk, a folder that cannot be written) is told of its place in the work area.
    FileFailure failure;
    std::string staging;
    if (CreateFolders(programFolder_)) {
        staging = MakeScratchFolder(programFolder_, "open", &failure);
    } else {
        const int error = errno;
        failure = {IDS_FILE_CREATE_FOLDER, FirstMissingFolder(programFolder_), error};
    }
    bool good = !staging.empty();
    std::vector<std::string> files, missing;
    for (size_t i = 0; good && i < listed.size(); ++i) {
        FileFailure copyFailure;
        if (CopyFile(folder + listed[i], staging + listed[i], &copyFailure)) {
            files.push_back(listed[i]);
        } else if (copyFailure.actionId == IDS_FILE_READ) {
            missing.push_back(listed[i]);
        } else {
            failure = InPlace(copyFailure, WorkArea() + listed[i]);
            good = false;
        }
    }
    if (!good) {
        if (!staging.empty())
            ClearFolderTree(staging, true);
        Show(IDS_PROJECT_OPEN_FAILED, 0, {}, failure);
        return -1;
    }

    // The old project's files are moved aside and the new ones into place, all renames in the
    // program folder; should one fail, every move is undone and the open project stays.
    std::vector<std::string> oldFiles, oldFolders;
    WorkAreaContents(oldFiles, oldFolders);
    const std::string work = WorkArea();
    CFileUtil util;
    CMoveBatch moves(util);
    const std::string backup = MakeScratchFolder(programFolder_, "was", &failure);
    if (backup.empty())
        moves.Fail(failure);
    for (const std::string& file : oldFiles)
        moves.Move(work + file, backup + file, IDS_FILE_MOVE_ASIDE, work + file);
    for (const std::string& file : files)
        moves.Move(staging + file, work + file, IDS_FILE_MOVE, work + file);
    const bool undone = moves.Ok() || moves.Undo();
    ClearFolderTree(staging, true);
    if (!moves.Ok() && undone) {
        if (!backup.empty())
            ClearFolderTree(backup, true);
        Show(IDS_PROJECT_OPEN_FAILED, 0, {}, moves.Failure());
        return -1;
    }
    if (!moves.Ok()) {
        // Parts of both projects may be in the work area (what could not be put back stays
        // in the hidden folder beside it): no project is open any more.
        projectName_.clear();
        projectFolder_.clear();
        Show(IDS_PROJECT_OPEN_LEFT_PART, 0, {}, moves.Failure());
        return -1;
    }
    ClearFolderTree(backup, true);
    for (const std::string& emptied : oldFolders)
        ::rmdir((work + emptied).c_str());
    projectName_ = name;
    projectFolder_ = folder;
    if (!missing.empty())
        Show(IDS_PROJECT_FILES_MISSING, 0, MissingList(missing));
    return 0;
}

bool CProjectFiles::StageProjectToTemp(const std::string& groupFolder)
{
    const std::string temp = TempFolder();
    // Nothing of an earlier transfer may be sent with the project.
    if (!ClearTempFolder(IDS_WRITE_STAGING_FAILED))
        return false;
    // What goes where: the setting data, then the group's files.
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<std::string> files;
    CollectFolderFiles(WorkArea() + "param/", files);
    for (const std::string& file : files)
        copies.emplace_back(WorkArea() + "param/" + file, temp + "param/" + file);
    if (!groupFolder.empty()) {
        const std::string group = WithSlash(groupFolder);
        CollectFolderFiles(group, files);
        for (const std::string& file : files)
            copies.emplace_back(group + file, temp + "image/REC00000/" + file);
    }
    for (const auto& [from, to] : copies) {
        FileFailure failure;
        if (CopyFile(from, to, &failure))
            continue;
        // An incomplete project must never reach a sensor as if it were the whole; what stays
        // refuses the next transfer.
        ClearTempFolder(0);
        Show(IDS_WRITE_STAGING_FAILED, 0, {}, failure);
        return false;
    }
    return true;
}

bool CProjectFiles::StoreTempToProject(bool* changed)
{
    if (changed)
        *changed = false;
    const std::string temp = TempFolder();
    const std::string work = WorkArea();
    std::vector<std::string> groups;
    for (const FolderEntry& entry : FindFiles(temp + "image/REC*"))
        if (entry.isFolder && !entry.isLink)
            groups.push_back(entry.name);
    int last = GetLastRecNumber(work + "image/REC");
    // The groups of one read are stored together or not at all.
    const bool groupsFit = static_cast<int64_t>(last) + static_cast<int64_t>(groups.size()) < kProjectGroupLimit;
    if (!groupsFit)
        groups.clear();
    std::vector<std::string> params;
    CollectFolderFiles(temp + "param/", params);
    const std::string snapshot = temp + "image/snapshot/image_snapshot.bmp";
    const bool hasSnapshot = FileExists(snapshot);
    if (params.empty() && !hasSnapshot && groups.empty()) {
        if (!groupsFit)
            Show(IDS_PROJECT_GROUPS_FULL, 0);
        return groupsFit;
    }

    // Everything received is first copied beside the work area; only when every file has been
    // written whole does it take the place of the old data, so that a disk that fills up
    // half-way leaves the project's setting data as they were.
    CFileUtil util;
    FileFailure failure;
    std::string scratch;
    if (CreateFolders(programFolder_)) {
        scratch = MakeScratchFolder(programFolder_, "store", &failure);
    } else {
        const int error = errno;
        failure = {IDS_FILE_CREATE_FOLDER, FirstMissingFolder(programFolder_), error};
    }
    bool copied = !scratch.empty();
    // What could not be copied is told of its place in the work area.
    const auto copy = [&](const std::string& from, const std::string& relative) {
        copied = CopyFile(from, scratch + relative, &failure);
        if (!copied)
            failure = InPlace(failure, work + relative);
    };
    for (size_t i = 0; copied && i < params.size(); ++i)
        copy(temp + "param/" + params[i], "param/" + params[i]);

    // A snapshot never replaces one taken earlier: within the same second it takes the next
    // free second's name, so the names keep their form and their order.
    std::string snapshotName;
    if (copied && hasSnapshot) {
        const SystemTime now = clock_();
        const int start = now.hour * 3600 + now.minute * 60 + now.second;
        for (int step = 0; step < kSecondsPerDay && snapshotName.empty(); ++step) {
            const int t = (start + step) % kSecondsPerDay;
            const std::string candidate =
                Format("%s%s%ssn%02d%02d%02d.bmp", "image/", "snapshot/", "", t / 3600, t / 60 % 60, t % 60);
            if (!Exists(work + candidate))
                snapshotName = candidate;
        }
        if (snapshotName.empty()) {
            copied = false;
            failure = {IDS_FILE_CREATE_IN_FOLDER, work + "image/snapshot", EEXIST}; // every name is taken
        } else {
            copy(snapshot, snapshotName);
        }
    }

    std::vector<std::string> groupFolders; // relative, numbered after the highest
    for (size_t i = 0; copied && i < groups.size(); ++i) {
        const std::string source = temp + "image/" + groups[i] + "/";
        const std::string target = Format("image/REC%08d", ++last);
        std::vector<std::string> files;
        CollectFolderFiles(source, files);
        for (size_t f = 0; copied && f < files.size(); ++f)
            copy(source + files[f], target + "/" + files[f]);
        if (!files.empty())
            groupFolders.push_back(target);
    }
    if (!copied) {
        if (!scratch.empty())
            ClearFolderTree(scratch, true);
        Show(IDS_READ_STORE_FAILED, 0, {}, failure);
        return false;
    }

    // Renames within the program folder: put in place together, or all undone.
    CMoveBatch moves(util);
    if (!params.empty()) {
        if (Exists(work + "param"))
            moves.Move(work + "param", scratch + "param.old", IDS_FILE_MOVE_ASIDE, work + "param");
        moves.Move(scratch + "param", work + "param", IDS_FILE_MOVE, work + "param");
    }
    for (const std::string& group : groupFolders)
        moves.Move(scratch + group, work + group, IDS_FILE_MOVE, work + group);
    if (!snapshotName.empty())
        moves.Move(scratch + snapshotName, work + snapshotName, IDS_FILE_MOVE, work + snapshotName);
    const bool undone = moves.Ok() || moves.Undo();
    // The old setting data go with the scratch folder; after a failure, the new ones do. What
    // could not be put back stays there, not deleted.
    if (undone)
        ClearFolderTree(scratch, true);
    if (!moves.Ok()) {
        Show(IDS_READ_STORE_FAILED, 0, {}, moves.Failure());
        return false;
    }
    if (changed)
        *changed = true;
    if (!groupsFit) {
        Show(IDS_PROJECT_GROUPS_FULL, 0);
        return false;
    }
    return true;
}

bool CProjectFiles::WorkAreaContents(std::vector<std::string>& files, std::vector<std::string>& folders)
{
    files.clear();
    folders.clear();
    const std::string work = WorkArea();
    // No folder on the way is followed when it is a link: a link is not the work area's.
    const auto addKind = [&](const std::string& relative) {
        for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
            struct stat st {};
            const std::string part = work + relative.substr(0, slash);
            if (::lstat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                return false;
        }
        if (Exists(WithoutSlash(work)) && !IsRealFolder(work))
            return false;
        // A folder of more files than a listing takes keeps the rest: the user is told.
        CFileList list(messages_);
        list.ListFolder(work + relative, "*.*", false);
        for (int i = 0; i < list.GetCount(); ++i)
            files.push_back(relative + *list.GetName(i));
        folders.push_back(relative);
        return true;
    };
    bool whole = addKind("param/");
    for (const auto& group : GroupFolders(work))
        addKind("image/" + group.first + "/");
    for (const char* kind : {"image/snapshot/", "image/rawimg/", "image/"})
        whole = addKind(kind) && whole;
    return whole;
}

int CProjectFiles::ClearWorkArea()
{
    std::vector<std::string> files, folders;
    const bool whole = WorkAreaContents(files, folders);
    const std::string work = WorkArea();
    for (const std::string& file : files)
        ::unlink((work + file).c_str());
    // image/ comes last: it goes once its folders and files are gone.
    for (const std::string& folder : folders)
        ::rmdir((work + folder).c_str());
    return whole ? 0 : -1;
}

bool CProjectFiles::ClearTempFolder(uint32_t failedText)
{
    FileFailure failure;
    if (ClearFolderTree(TempFolder(), false, &failure))
        return true;
    if (failedText != 0)
        Show(failedText, 0, {}, failure);
    return false;
}

bool CProjectFiles::ClearFolderTree(const std::string& folderIn, bool removeItself, FileFailure* failure,
                                    bool* removedAny)
{
    const std::string folder = WithSlash(folderIn);
    const auto refused = [failure](uint32_t action, const std::string& path, int error) {
        if (failure && failure->actionId == 0)
            *failure = {action, path, error};
        return false;
    };
    const auto removed = [removedAny] {
        if (removedAny)
            *removedAny = true;
        return true;
    };
    if (!IsRealFolder(folder))
        return true;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return refused(IDS_FILE_EMPTY_FOLDER, WithoutSlash(folder), errno);
    bool whole = true;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + entry.name;
        if (entry.isFolder && !entry.isLink)
            whole = ClearFolderTree(path, true, failure, removedAny) && whole;
        else
            whole = (::unlink(path.c_str()) == 0 ? removed() : refused(IDS_FILE_DELETE, path, errno)) && whole;
    }
    if (!removeItself || !whole)
        return whole;
    return ::rmdir(WithoutSlash(folder).c_str()) == 0 ? removed()
                                                      : refused(IDS_FILE_DELETE, WithoutSlash(folder), errno);
}

bool CProjectFiles::DeleteImageGroup(const std::string& groupFolder)
{
    FileFailure failure;
    bool removedAny = false;
    if (!ClearFolderTree(groupFolder, true, &failure, &removedAny))
        Show(IDS_GROUP_DELETE_FAILED, 0, {}, failure);
    return removedAny;
}

void CProjectFiles::CollectFolderFiles(const std::string& folderIn, std::vector<std::string>& files)
{
    files.clear();
    const std::string folder = WithSlash(folderIn);
    const std::function<void(const std::string&)> walk = [&](const std::string& relative) {
        std::vector<FolderEntry> entries;
        if (!IsRealFolder(folder + relative) || !ListFolder(folder + relative, entries))
            return;
        for (const FolderEntry& entry : entries) {
            if (entry.isLink || entry.name.front() == '.')
                continue;
            if (entry.isFolder)
                walk(relative + entry.name + "/");
            else
                files.push_back(relative + entry.name);
        }
    };
    walk("");
}

int CProjectFiles::GetLastRecNumber(const std::string& recPrefix)
{
    int last = 0;
    for (const FolderEntry& entry : FindFiles(recPrefix + "*"))
        if (entry.isFolder && !entry.isLink && entry.name.size() >= 3)
            last = std::max(last, LeadingNumber(entry.name));
    return last;
}

void CProjectFiles::ReadImageInfList(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    const std::string inf = FindListedName(folder, "IMAGE.INF", EntryKind::File);
    CStdioFile file;
    if (inf.empty() || !file.Open(WithSlash(folder) + inf, CStdioFile::modeRead))
        return;
    std::string line;
    while (file.ReadString(line))
        if (line.compare(0, 6, "image=") == 0)
            names.push_back(line.substr(line.rfind('=') + 1));
    if (!names.empty())
        names.emplace_back("IMAGE.INF");
}

std::vector<std::string> CProjectFiles::ListedImages(const std::vector<std::string>& names,
                                                     const std::vector<FolderEntry>& listing)
{
    // The listed names in the order of the comparison, each file then found by one search.
    const auto less = [](std::string_view a, std::string_view b) {
        return CompareNamesNoCase(a, b, NameSource::wire) < 0;
    };
    std::vector<std::string_view> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(), less);
    std::vector<std::string> taken;
    for (const FolderEntry& entry : listing) {
        const bool listed =
            !entry.isFolder && std::binary_search(sorted.begin(), sorted.end(), std::string_view(entry.name), less);
        if (names.empty() || listed)
            taken.push_back(entry.name);
    }
    return taken;
}

std::string ListedFile(const std::string& folder, std::string_view name)
{
    const std::string listed = FindListedName(folder, name, EntryKind::File);
    return listed.empty() ? std::string() : folder + listed;
}

FileFailure ReplaceFailure(const std::string& path, int error)
{
    if (const ReplaceRefusal refusal = CheckReplace(path); refusal.where == ReplaceRefusal::Where::folder)
        return {IDS_FILE_CREATE_IN_FOLDER, WithoutSlash(refusal.folder), refusal.error};
    return {IDS_FILE_WRITE, path, error};
}
