/*
 * Joins names and folder kinds to the program folder taken at construction, and copies, measures,
 * compares and lists files. The path builders return false and leave the caller's string untouched
 * when that folder is empty; otherwise they overwrite it in place. CopyToVersionUp chains two
 * steps: it builds the target path, then calls CopyFileMakePath, which creates folders, reads the
 * whole source into memory and writes it out.
 */
#include "link/file_util.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/program_folder.h"
#include "platform/unique_fd.h"

namespace {

struct WorkFolderRow {
    int kind;
    const char* folder;
};

constexpr WorkFolderRow kWorkFolders[] = {
    {WORK_FOLDER_PARAM, "temp/param/"},
    {WORK_FOLDER_IMAGE, "temp/image/"},
    {WORK_FOLDER_IMAGE_GROUP, "temp/image/"},
    {WORK_FOLDER_SNAPSHOT, "temp/image/snapshot/"},
    {WORK_FOLDER_FILEFORMAT, "temp/fileformat/"},
    {WORK_FOLDER_VERSIONUP, "versionup/"},
};
constexpr const char* kOtherWorkFolder = "temp/";

bool IsHidden(std::string_view path)
{
    const std::string_view name = FileNameOf(path);
    return !name.empty() && name.front() == '.';
}

} // namespace

CFileUtil::CFileUtil() : programFolder_(ProgramFolder()) {}

bool CFileUtil::CopyFileMakePath(const std::string& source, const std::string& destination,
                                 FileCopyFailure* failure)
{
    // errno is read when this runs, so no other call may overwrite the cause first. The false
    // result lets callers return it directly.
    const auto fail = [failure](FileCopyFailure::Step step, const std::string& path) {
        if (failure)
            *failure = {step, path, errno};
        return false;
    };
    if (IsHidden(source) && ::access(source.c_str(), F_OK) == 0)
        return true;
    if (!CreateFolderPath(destination)) {
        std::string folder = FolderOf(destination);
        if (folder.size() > 1)
            folder.pop_back(); // the folder named without its '/'
        return fail(FileCopyFailure::Step::CreateFolder, folder);
    }
    std::string contents;
    if (!ReadWholeFile(source, contents))
        return fail(FileCopyFailure::Step::Read, source);
    return WriteWholeFile(destination, contents) || fail(FileCopyFailure::Step::Write, destination);
}

// The :: inside picks the global function; an unqualified call would recurse into this method.
bool CFileUtil::RemoveFile(const std::string& path)
{
    ::RemoveFile(path);
    return true;
}

int64_t CFileUtil::GetFileSize64(const std::string& path)
{
    // Opening for reading makes an unreadable file count as -1, like a missing one; an empty file
    // gives 0.
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd)
        return -1;
    struct stat st {};
    const bool ok = ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
    return ok ? static_cast<int64_t>(st.st_size) : -1;
}

bool CFileUtil::FileExists(const std::string& path)
{
    return GetFileSize64(path) >= 0;
}

bool CFileUtil::PathExists(const std::string& path)
{
    return !FindFiles(path).empty();
}

int CFileUtil::CompareFiles(const std::string& a, const std::string& b)
{
    std::string first, second;
    if (!ReadWholeFile(a, first) || !ReadWholeFile(b, second))
        return 0;
    // "AB" against "ABC" gives 1, the other way round 0. An empty first file gives 1 with any
    // readable second.
    return second.size() >= first.size() && second.compare(0, first.size(), first) == 0 ? 1 : 0;
}

bool CFileUtil::GetWorkFolder(std::string& buffer, int kind)
{
    if (programFolder_.empty())
        return false;
    const char* folder = kOtherWorkFolder;
    for (const WorkFolderRow& row : kWorkFolders)
        if (row.kind == kind)
            folder = row.folder;
    // The right side is built whole before the assignment, so the caller's text is still there to
    // append: kind 2 with "G1/" ends in temp/image/G1/. Other kinds drop that text.
    buffer = programFolder_ + folder + (kind == WORK_FOLDER_IMAGE_GROUP ? buffer : std::string());
    return true;
}

bool CFileUtil::GetProjectParamPath(std::string& name)
{
    if (programFolder_.empty())
        return false;
    name = programFolder_ + "project/param/" + name;
    return true;
}

bool CFileUtil::GetVersionUpPath(std::string& name)
{
    if (programFolder_.empty())
        return false;
    name = programFolder_ + "versionup/" + name;
    return true;
}

bool CFileUtil::GetFileFormatFolder(std::string& buffer, int station)
{
    if (programFolder_.empty())
        return false;
    // Station 7 gives sta007; the width is a minimum, so 1000 gives sta1000.
    buffer = Format("%s%ssta%03d/", programFolder_.c_str(), "fileformat/", station);
    return true;
}

bool CFileUtil::CopyToVersionUp(std::string& path, FileCopyFailure* failure)
{
    std::string copy(FileNameOf(path));
    if (!GetVersionUpPath(copy)) {
        if (failure)
            *failure = {FileCopyFailure::Step::CreateFolder, "versionup", ENOENT};
        return false;
    }
    // A new copy is a plain create's (0666 less the umask): the source's rights are not carried
    // over, so a read-only source gives a writable copy.
    const bool copied = CopyFileMakePath(path, copy, failure);
    // Set even when the copy failed, so path then names the target and no longer the source.
    path = copy;
    return copied;
}

std::vector<std::string> CFileUtil::ListMultisendFiles()
{
    std::vector<std::string> names;
    if (programFolder_.empty())
        return names;
    for (const FolderEntry& entry : FindFiles(programFolder_ + "multisend??.ini")) {
        const std::string_view title = FileTitleOf(entry.name);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // The wildcards also let letters through, so "multisendab.ini" is dropped here and
        // "multisend07.ini" kept. The size test guards the index of the second-last character.
        if (!entry.isFolder && title.size() >= 2 && digit(title[title.size() - 2]) && digit(title.back()))
            names.push_back(entry.name);
    }
    return names;
}

bool CFileUtil::FindMultisendFiles(std::vector<std::string>* titles)
{
    const std::vector<std::string> names = ListMultisendFiles();
    if (titles)
        for (const std::string& name : names)
            titles->emplace_back(FileTitleOf(name));
    return !names.empty();
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    // Cutting to the file name first keeps a point in a folder name from counting: "v1.2/readme"
    // has no extension. The given extension needs its own point.
    const std::string_view name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || extension.empty())
        return false;
    return EqualsNoCase(name.substr(dot), extension);
}

std::string WithSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}
