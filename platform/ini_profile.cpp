#include "platform/ini_profile.h"

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/names.h"
#include "platform/numbers.h"

namespace {

// Reads and rewrites of one process never interleave (several threads may use the
// settings file; the rewrite's temporary name is per process).
std::mutex& ProfileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct ProfileLine {
    size_t start = 0;       // offset of the line in the file
    size_t end = 0;         // offset of its line end
    size_t next = 0;        // offset of the following line
    bool isSection = false;
    bool isKey = false;
    std::string_view name;  // section or key name
    std::string_view value; // the key's value
};

std::vector<ProfileLine> SplitLines(std::string_view file)
{
    std::vector<ProfileLine> lines;
    size_t pos = 0;
    while (pos < file.size()) {
        ProfileLine line;
        line.start = pos;
        const size_t lf = file.find('\n', pos);
        line.next = lf == std::string_view::npos ? file.size() : lf + 1;
        line.end = lf == std::string_view::npos ? file.size() : lf;
        if (line.end > line.start && file[line.end - 1] == '\r')
            --line.end;
        const std::string_view text = Trim(file.substr(line.start, line.end - line.start));
        if (!text.empty() && text.front() == '[') {
            const size_t close = text.find(']');
            line.isSection = true;
            line.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (!text.empty() && text.front() != ';') {
            const size_t eq = text.find('=');
            if (eq != std::string_view::npos) {
                line.isKey = true;
                line.name = Trim(text.substr(0, eq));
                line.value = Trim(text.substr(eq + 1));
            }
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Where a section and a key stand in a file: the first matching section only.
struct Location {
    bool sectionFound = false;
    size_t sectionEnd = 0;    // index of the first line after the section
    size_t lastKey = 0;       // index of the section's last key line (or its header)
    bool keyFound = false;
    size_t keyLine = 0;
};

Location Locate(const std::vector<ProfileLine>& lines, std::string_view section, std::string_view key)
{
    Location at;
    size_t i = 0;
    while (i < lines.size() && !(lines[i].isSection && EqualsNoCase(lines[i].name, section)))
        ++i;
    if (i == lines.size())
        return at;
    at.sectionFound = true;
    at.lastKey = i;
    for (++i; i < lines.size() && !lines[i].isSection; ++i) {
        if (!lines[i].isKey)
            continue;
        at.lastKey = i;
        if (!at.keyFound && EqualsNoCase(lines[i].name, key)) {
            at.keyFound = true;
            at.keyLine = i;
        }
    }
    at.sectionEnd = i;
    return at;
}

std::optional<std::string> ReadLocked(const std::string& path, std::string_view section, std::string_view key)
{
    std::string file;
    if (!ReadWholeFile(path, file))
        return std::nullopt;
    const auto lines = SplitLines(file);
    const Location at = Locate(lines, section, key);
    if (!at.keyFound)
        return std::nullopt;
    return std::string(lines[at.keyLine].value);
}

// What ends the line before a line added behind it: nothing when it ends with its LF; a last
// line cut after a lone CR gets the LF it lacks (a CR LF behind that CR would leave the CR in
// the line's value); any other last line CR LF.
std::string_view LineEndBefore(std::string_view file, const ProfileLine& line)
{
    if (line.next > line.start && file[line.next - 1] == '\n')
        return "";
    return line.next > line.end ? "\n" : "\r\n";
}

bool HasLineEnd(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

const char* RefusalOf(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view trimmedKey = Trim(key);
    if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value))
        return "a line end in a section, key or value";
    if (Trim(section).empty() || section.find(']') != std::string_view::npos)
        return "an empty section name or one holding ']'";
    if (trimmedKey.empty() || key.find('=') != std::string_view::npos || trimmedKey.front() == '['
        || trimmedKey.front() == ';')
        return "an empty key or one holding '=' or opening with '[' or ';'";
    return nullptr;
}

} // namespace

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key)
{
    const std::lock_guard lock(ProfileMutex());
    return ReadLocked(path, Trim(section), Trim(key));
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultText)
{
    auto value = ReadProfileValue(path, section, key);
    return value ? std::move(*value) : std::string(defaultText);
}

int32_t ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int32_t defaultValue)
{
    const auto value = ReadProfileValue(path, section, key);
    if (!value || value->empty())
        return defaultValue;
    return ParseLong32(*value);
}

bool ProfileValueReadsBack(std::string_view value)
{
    return !HasLineEnd(value) && Trim(value).size() == value.size();
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error)
{
    if (const char* refusal = RefusalOf(section, key, value)) {
        if (error)
            *error = std::string("cannot write '") + path + "': " + refusal;
        return false;
    }
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    const std::lock_guard lock(ProfileMutex());

    std::string file;
    if (FileExists(path) && !ReadWholeFile(path, file, error))
        return false;
    const auto lines = SplitLines(file);
    const Location at = Locate(lines, section, key);
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    std::string out;
    if (at.keyFound) {
        const ProfileLine& line = lines[at.keyLine];
        out = file.substr(0, line.start) + std::string(line.name) + "=" + std::string(value) + file.substr(line.end);
    } else if (at.sectionFound) {
        const ProfileLine& after = lines[at.lastKey];
        out = file.substr(0, after.next) + std::string(LineEndBefore(file, after)) + keyLine + "\r\n" +
              file.substr(after.next);
    } else {
        out = file;
        if (!lines.empty())
            out += LineEndBefore(file, lines.back());
        out += "[" + std::string(section) + "]\r\n" + keyLine + "\r\n";
    }
    return WriteWholeFile(path, out, error);
}
