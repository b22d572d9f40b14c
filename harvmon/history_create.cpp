/*
 * Brings the .dsh file of each day folder up to date with the setting folders found under that
 * day. CreateHistoryFiles reads a day's file, splits it into time ranges and other lines, derives
 * further ranges from folder names, merges both and writes the file only if its text changes.
 * Ranges already in the file take precedence over found ones, and lines that are no range are
 * carried along behind the ranges. A failure is recorded for its day and the remaining days are
 * still handled.
 */
#include "harvmon/history_create.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "common/setup_dll_binder.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"

namespace {

// Passing this test means that the two-digit cuts at 2 and 4 in RangesFromSettingFolders lie
// inside the text and hold digits only.
bool SixDigits(const std::string& text)
{
    if (text.size() != 6)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "2024/03/05 10:15:00" as the fields give it; not valid when any part is missing.
SystemTime ParseRangeTime(const CSetupDllBinder& binder, const std::string& text)
{
    const std::string date = binder.GetStringForCSV(text, 1, " ");
    const std::string time = binder.GetStringForCSV(text, 2, " ");
    const auto number = [&](const std::string& part, int field, const char* separator) {
        return ParseLong32(binder.GetStringForCSV(part, field, separator));
    };
    return DateTime(number(date, 1, "/"), number(date, 2, "/"), number(date, 3, "/"), number(time, 1, ":"),
                    number(time, 2, ":"), number(time, 3, ":"));
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

std::vector<std::string> DayHistoryFileLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a line feed runs to the end of the text; `at` then passes the size
        // and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!IsBlank(line))
            lines.push_back(std::move(line));
    }
    return lines;
}

DayHistoryLines ParseDayHistory(const CSetupDllBinder& binder, const std::string& text)
{
    DayHistoryLines lines;
    for (std::string& line : DayHistoryFileLines(text)) {
        // The two times are parted by '_', and date and time within each by a blank, so the line
        // is split at '_' first.
        const TimeRange range {ParseRangeTime(binder, binder.GetStringForCSV(line, 1, "_")),
                               ParseRangeTime(binder, binder.GetStringForCSV(line, 2, "_"))};
        if (IsValidTime(range.start) && IsValidTime(range.end))
            lines.ranges.push_back(range);
        else
            lines.otherLines.push_back(std::move(line));
    }
    return lines;
}

std::vector<TimeRange> RangesFromSettingFolders(const TimedPath& day)
{
    std::vector<TimedPath> hours;
    for (TimedPath& hour : ListHourFolders(day))
        InsertByTime(hours, std::move(hour));

    std::vector<TimeRange> ranges;
    for (const TimedPath& hour : hours) {
        std::vector<TimedPath> settings;
        for (const FolderEntry& entry : FindFiles(hour.path + "/fileformat_*")) {
            if (!entry.isFolder)
                continue;
            // The field after "fileformat_": the hour comes from the hour folder, minute and
            // second from the name.
            const size_t underscore = FindInName(entry.name, "_");
            if (underscore == std::string::npos)
                continue;
            // For "fileformat_101530_x" the underscores are at 10 and 17, so the field has 17 - 10
            // - 1 = 6 characters: "101530", minute 15 and second 30. Without a second underscore
            // the field runs to the end of the name.
            const size_t next = FindInName(entry.name, "_", underscore + 1);
            const std::string field = entry.name.substr(underscore + 1, next == std::string::npos ? next : next - underscore - 1);
            if (!SixDigits(field))
                continue;
            SystemTime time = hour.time;
            time.minute = static_cast<uint16_t>(ParseLong32(field.substr(2, 2)));
            time.second = static_cast<uint16_t>(ParseLong32(field.substr(4, 2)));
            // Six digits can still make an impossible time, such as minute 75; such a folder is
            // left out.
            if (IsValidTime(time))
                InsertByTime(settings, TimedPath {time, hour.path + "/" + entry.name});
        }
        // Each setting holds until the next one starts, and the last until the hour ends. Settings
        // at 10:05:00 and 10:40:00 give 10:05:00 to 10:40:00 and 10:40:00 to 11:00:00.
        for (size_t i = 0; i < settings.size(); ++i)
            ranges.push_back({settings[i].time,
                              i + 1 < settings.size() ? settings[i + 1].time : StartOfNextHour(hour.time)});
    }
    return ranges;
}

std::vector<TimeRange> MergeDayRanges(const std::vector<TimeRange>& existing, const std::vector<TimeRange>& found)
{
    if (existing.empty())
        return found;
    std::vector<TimeRange> merged;
    // Both lists are walked once, side by side, and nothing is sorted here, so each must already
    // be in time order.
    size_t a = 0, b = 0;
    while (a < existing.size() && b < found.size()) {
        const TimeRange& old = existing[a];
        const TimeRange& add = found[b];
        if (TimeEarlier(add.end, old.start)) {
            merged.push_back(add);
            ++b;
        } else if (TimeEarlier(add.start, old.start) && TimeEarlier(add.end, old.end)) {
            // The found range reaches into the existing one and is cut at its start: 10:00 to
            // 10:30 against 10:20 to 11:00 leaves 10:00 to 10:20.
            merged.push_back({add.start, old.start});
            ++b;
        } else if (TimeEarlier(old.end, add.start)) {
            merged.push_back(old);
            // Only the existing list moves on, so the same found range is compared with the next
            // existing one.
            ++a;
        } else {
            ++b; // the existing range wins
        }
    }
    // The loop ends when one list is used up, so at most one of these two inserts adds anything
    // and the order holds.
    merged.insert(merged.end(), existing.begin() + static_cast<std::ptrdiff_t>(a), existing.end());
    merged.insert(merged.end(), found.begin() + static_cast<std::ptrdiff_t>(b), found.end());
    return merged;
}

std::string DayHistoryText(const std::vector<TimeRange>& ranges, const std::vector<std::string>& otherLines)
{
    std::string text;
    for (const TimeRange& range : ranges)
        text += RangeTimeText(range.start) + "_" + RangeTimeText(range.end) + "\r\n";
    for (const std::string& line : otherLines)
        text += line + "\r\n";
    return text;
}

HistoryCreateResult CreateHistoryFiles(const CSetupDllBinder& binder, const std::string& folder)
{
    HistoryCreateResult result;
    // One closing '/' is taken off because the path below adds its own; the size test keeps the
    // root "/" from becoming empty.
    const std::string base = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    std::vector<TimedPath> days;
    for (TimedPath& day : ListDayFolders(base))
        InsertByTime(days, std::move(day));

    for (const TimedPath& day : days) {
        const std::string path =
            Format("%s/%04d%02d%02d.dsh", base.c_str(), day.time.year, day.time.month, day.time.day);
        DayHistoryLines lines;
        std::string text;
        // The read failure is held apart at first, since a file that does not exist yet is no
        // failure; it reaches the result only if something is there.
        std::vector<WriterFailure> readFailure;
        if (ReadWholeFileKept(path, text, &readFailure)) {
            lines = ParseDayHistory(binder, text);
        } else {
            struct stat st {};
            // Only a missing file holds no ranges; rewriting one that cannot be read would lose its lines.
            if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
                result.failures.push_back(readFailure.front());
                continue;
            }
        }
        const std::vector<TimeRange> merged = MergeDayRanges(lines.ranges, RangesFromSettingFolders(day));
        if (merged.empty())
            continue; // nothing to offer: the file stays as it is
        const std::string rebuilt = DayHistoryText(merged, lines.otherLines);
        if (rebuilt == text) {
            result.lastWritten = path; // already what it would be written as
            continue;
        }
        if (!WriteWholeFileKept(path, rebuilt, &result.failures))
            continue;
        result.lastWritten = path;
        // Only files really written in this run are counted, while `lastWritten` may also name one
        // that already held the right text.
        ++result.daysWritten;
    }
    return result;
}
