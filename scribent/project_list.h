#pragma once
// The setting files a project file lists: its object-type files (".typ") and system files
// (".sys"), each named by a path relative to the project folder (which may climb out of it
// with "..").
#include <string>
#include <string_view>
#include <vector>

struct ProjectFileList {
    std::vector<std::string> types; // paths the lines name from the project folder
    std::vector<std::string> systems;
    // A line of that kind (as the project writes it) that names its file by an absolute path or
    // a drive: such a file counts as missing. `before` counts the files of its kind that the
    // project lists ahead of it, so that it is told in the project's order.
    struct Refused {
        size_t before = 0;
        std::string written;
    };
    std::vector<Refused> typeRefused;
    std::vector<Refused> systemRefused;
};

// True when the last component of the path ends with the extension (".typ"), without regard to
// case.
bool HasExtensionNoCase(std::string_view path, std::string_view extension);

// The path of relative (components separated by '/') below the folder (ending with '/'), each
// component found without regard to case as the project's files were named on another file
// system, as the folder lists it (the one spelt as written first); a component not found stays
// as written.
std::string FindBelowNoCase(const std::string& folder, std::string_view relative);

// The folder a project line starts from and the line's path below it, with "." and ".." taken
// lexically, as the system that wrote the project takes them: "param/../param/system.sys" is
// "param/system.sys" below the project folder, and "../other/param/0002.typ" is
// "other/param/0002.typ" below the folder that holds the project folder. relative has '/'
// separators; folder ends with '/'.
struct ProjectLinePath {
    std::string folder;
    std::string relative;
};
ProjectLinePath SplitProjectLine(const std::string& folder, std::string_view relative);

// Reads the project file: one path relative to the project folder per line, backslashes as
// separators, the last line also without a line end. False when the file cannot be read (it
// is not there, is no regular file or refuses the read): errno then says why.
bool ReadProjectFileList(const std::string& projectPath, const std::string& projectFolder, ProjectFileList& list);
