#pragma once
// The project file (.apx): one line per file of the project, the file's path relative to the
// project folder with backslashes, each line ended by a single LF. Only three kinds of line
// exist: param\<name>, image\RECnnnnnnnn\<name> (eight digits, 0 to 65535) and
// image\snapshot\<name>. Names are the bytes of the names on disk (UTF-8, code page 932 or
// neither), walked by characters.
#include <string>
#include <string_view>
#include <vector>

// The longest line a reader takes whole, without its LF (one read of 255 characters holds
// the line and its LF).
inline constexpr size_t kMaxProjectLine = 254;
// Image groups are numbered from 0 to 65535.
inline constexpr int kProjectGroupLimit = 65536;

// The line of a file given by its path relative to the project folder on disk ("param/x"
// gives "param\x"), without its LF.
std::string ProjectLineOf(std::string_view relativePath);

// Checks one line (without its LF) and gives the relative path on disk it names. Refused:
// lines of other kinds, longer than kMaxProjectLine, with "." or ".." parts, absolute paths,
// drive letters, '/', control bytes or hidden names.
bool ParseProjectLine(std::string_view line, std::string& relativePath);

// Checks a whole project file and gives the relative paths it lists, in its order. A line
// ends at LF, which is stripped with a CR right before it; a last line without LF is taken
// whole. Blank lines (nothing but blanks, tabs and CRs) name nothing and are passed over. An
// empty text lists nothing. On failure `badLine` is the first refused line (from 1).
bool ParseProjectList(std::string_view text, std::vector<std::string>& relativePaths, int* badLine = nullptr);

// The group number of a work-area folder found as "REC*" (without case): what follows the
// first three characters is decimal digits only and below 65536; otherwise -1.
int ProjectGroupNumber(std::string_view folderTitle);
