#include "loader/apx_file.h"

#include "platform/name_chars.h"

namespace {

constexpr size_t kGroupDigits = 8;

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Splits at the backslashes that stand for themselves, walking the line by the characters of
// code page 932, the text of the project file, where the second byte of a character may be
// 0x5C and belongs to its name (an image a sensor named "陟ソ" is E8 A0 83 5C, which reads as
// UTF-8 too, with a backslash of its own). The folders of a line are ASCII and its name comes
// last, so a UTF-8 name on disk splits the same way. A name is held as the bytes it has on
// disk, whatever they are; false only on a control byte, a '/' or a ':' (a drive or a stream on
// the system the projects come from), none of which a name from a sensor holds.
bool SplitLine(std::string_view line, std::vector<std::string_view>& parts)
{
    const bool utf8 = WalksAsUtf8(line, NameSource::wire);
    size_t start = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t length = NameCharLength(line, i, utf8);
        if (length == 1) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (IsControl(c) || c == '/' || c == ':')
                return false;
            if (c == '\\') {
                parts.push_back(line.substr(start, i - start));
                start = i + 1;
            }
        }
        i += length;
    }
    parts.push_back(line.substr(start));
    return true;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

bool IsGroupFolder(std::string_view part)
{
    if (part.size() != 3 + kGroupDigits || part.substr(0, 3) != "REC")
        return false;
    return ProjectGroupNumber(part) >= 0;
}

} // namespace

std::string ProjectLineOf(std::string_view relativePath)
{
    // The folders are ASCII and a name on disk holds no '/', so every '/' is a separator.
    std::string line(relativePath);
    for (char& c : line)
        if (c == '/')
            c = '\\';
    return line;
}

bool ParseProjectLine(std::string_view line, std::string& relativePath)
{
    if (line.empty() || line.size() > kMaxProjectLine)
        return false;
    std::vector<std::string_view> parts;
    if (!SplitLine(line, parts))
        return false;
    const std::string_view name = parts.back();
    if (name.empty() || name.front() == '.')
        return false; // also "." and ".."
    const bool param = parts.size() == 2 && parts[0] == "param";
    const bool snapshot = parts.size() == 3 && parts[0] == "image" && parts[1] == "snapshot";
    const bool group = parts.size() == 3 && parts[0] == "image" && IsGroupFolder(parts[1]);
    if (!param && !snapshot && !group)
        return false;
    relativePath.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            relativePath += '/';
        relativePath += parts[i];
    }
    return true;
}

bool ParseProjectList(std::string_view text, std::vector<std::string>& relativePaths, int* badLine)
{
    std::vector<std::string> paths;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++number;
        const size_t lf = text.find('\n', start);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end == text.size() ? end : end + 1;
        if (IsBlank(line))
            continue;
        std::string path;
        if (!ParseProjectLine(line, path)) {
            if (badLine)
                *badLine = number;
            return false;
        }
        paths.push_back(std::move(path));
    }
    relativePaths = std::move(paths);
    return true;
}

int ProjectGroupNumber(std::string_view folderTitle)
{
    if (folderTitle.size() <= 3)
        return -1;
    int number = 0;
    for (const char c : folderTitle.substr(3)) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
        if (number >= kProjectGroupLimit)
            return -1;
    }
    return number;
}
