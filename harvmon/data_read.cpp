#include "harvmon/data_read.h"

#include <cstdlib>

#include "harvmon/display_settings.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"

namespace {

bool Digits(const std::string& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

int Number(const std::string& text, size_t at, size_t count)
{
    return ParseLong32(text.substr(at, count));
}

// The settings folders of the hour folders: "fileformat_*" whose last six characters are the
// time (here the name's own hour is used), in the order found.
std::vector<TimedPath> SettingFolders(const std::vector<TimedPath>& hours)
{
    std::vector<TimedPath> found;
    for (const TimedPath& hour : hours) {
        for (const FolderEntry& entry : FindFiles(hour.path + "/fileformat_*.*")) {
            if (!entry.isFolder || entry.name.size() < 6)
                continue;
            const std::string six(LastCharsOfName(entry.name, 6));
            if (!Digits(six))
                continue;
            SystemTime time = hour.time;
            time.hour = static_cast<uint16_t>(Number(six, 0, 2));
            time.minute = static_cast<uint16_t>(Number(six, 2, 2));
            time.second = static_cast<uint16_t>(Number(six, 4, 2));
            if (IsValidTime(time))
                found.push_back({time, hour.path + "/" + entry.name});
        }
    }
    return found;
}

std::string JoinedLines(const std::string& path)
{
    std::string text, joined;
    if (!ReadWholeFile(path, text))
        return joined;
    for (const char c : text)
        if (c != '\r' && c != '\n')
            joined += c;
    return joined;
}

std::string HourEndText(const SystemTime& time)
{
    return Format("%04d/%02d/%02d %02d:59:59", time.year, time.month, time.day, time.hour);
}

} // namespace

SettingSnapshot ReadSettingFolder(const std::string& folder)
{
    // The stations and their types by the one rule of what a type file is, keyed as the worker
    // names them: copies that hold the same types compare equal however their files are spelt,
    // and a file beside them that is no type is none of the settings.
    const std::string slashed = folder + "/";
    SettingSnapshot snapshot;
    for (const int station : ListStationFolders(slashed))
        for (const TypeFile& file : ListTypeFiles(slashed, station))
            snapshot[Format("sta%03d/%04d.inf", station, file.type)] = JoinedLines(file.path);
    return snapshot;
}

std::vector<TimedPath> RangeHourFolders(const std::string& historyFolder, const SystemTime& start,
                                        const SystemTime& end)
{
    const SystemTime firstDay = DateTime(start.year, start.month, start.day);
    const SystemTime lastDay = DateTime(end.year, end.month, end.day, 23, 59, 59);
    const SystemTime firstHour = DateTime(start.year, start.month, start.day, start.hour);
    const SystemTime lastHour = DateTime(end.year, end.month, end.day, end.hour, 59, 59);
    std::vector<TimedPath> hours;
    for (const TimedPath& day : ListDayFolders(historyFolder)) {
        if (!TimeNotLater(firstDay, day.time) || !TimeNotLater(day.time, lastDay))
            continue;
        for (TimedPath& hour : ListHourFolders(day))
            if (TimeNotLater(firstHour, hour.time) && TimeNotLater(hour.time, lastHour))
                hours.push_back(std::move(hour));
    }
    return hours;
}

std::vector<TimedPath> RangeDataFiles(const std::vector<TimedPath>& hours, const SystemTime& start,
                                      const SystemTime& end)
{
    std::vector<TimedPath> files;
    for (const TimedPath& hour : hours) {
        for (const FolderEntry& entry : FindFiles(hour.path + "/*_*_*.dat")) {
            if (entry.isFolder)
                continue;
            // The third field of the title is the hour, minute and second of the pair; the
            // hour is the folder's.
            const std::string title(FileTitleOf(entry.name));
            const size_t first = FindInName(title, "_");
            const size_t second = first == std::string::npos ? first : FindInName(title, "_", first + 1);
            if (second == std::string::npos)
                continue;
            const size_t third = FindInName(title, "_", second + 1);
            const std::string field = title.substr(second + 1, third == std::string::npos ? third : third - second - 1);
            if (field.size() != 6 || !Digits(field))
                continue;
            SystemTime time = hour.time;
            time.minute = static_cast<uint16_t>(Number(field, 2, 2));
            time.second = static_cast<uint16_t>(Number(field, 4, 2));
            if (TimeNotLater(start, time) && TimeNotLater(time, end))
                files.push_back({time, hour.path + "/" + entry.name}); // as listed: ".DAT" is another name
        }
    }
    SortFilesByTime(files);
    return files;
}

SettingCheck CheckSettingRange(const SystemTime& start, const SystemTime& end, const std::vector<TimedPath>& hours)
{
    SettingCheck check;
    bool taken = false;
    TimedPath current {end, {}};
    std::vector<TimedPath> changes;
    for (const TimedPath& candidate : SettingFolders(hours)) {
        const SystemTime& c = candidate.time;
        // A copy made in the range's last second belongs to it, as the data files of that
        // second do: a run of a second or two is read with its settings.
        if (TimeLater(c, end))
            continue;
        if (!TimeEarlier(c, start)) {
            if (taken && TimeNotLater(current.time, c)) {
                changes.push_back(candidate);
            } else {
                if (taken)
                    changes.push_back(current);
                current = candidate;
                taken = true;
            }
        } else if (TimeNotLater(c, current.time)) {
            if (TimeLater(current.time, start)) {
                if (taken)
                    changes.push_back(current);
                current = candidate;
                taken = true;
            }
        } else {
            current = candidate; // a later one before the start replaces it
            taken = true;
        }
    }
    if (!taken)
        return check;

    SortFilesByTime(changes);
    if (TimeEarlier(current.time, start) && !changes.empty()) {
        // The earlier setting counts only when data of the range were recorded under it; any
        // hour folder of the range may hold them, not only the one of the settings folder.
        bool dataBefore = false;
        for (const TimedPath& file : RangeDataFiles(hours, start, end))
            if (TimeEarlier(file.time, changes.front().time))
                dataBefore = true;
        if (!dataBefore) {
            current = changes.front();
            changes.erase(changes.begin());
        }
    }

    SettingSnapshot reference = ReadSettingFolder(current.path);
    for (const TimedPath& change : changes) {
        SettingSnapshot snapshot = ReadSettingFolder(change.path);
        if (snapshot == reference)
            continue;
        check.differing.push_back({RangeTimeText(current.time), RangeTimeText(change.time)});
        current = change;
        reference = std::move(snapshot);
    }
    if (check.differing.empty()) {
        check.single = true;
        check.settingsFolder = current.path;
    } else {
        check.differing.push_back({RangeTimeText(current.time), HourEndText(changes.back().time)});
    }
    return check;
}

DataReadSelection SelectReplayData(const std::string& historyFolder, const SystemTime& start, const SystemTime& end)
{
    DataReadSelection selection;
    const std::vector<TimedPath> hours = RangeHourFolders(historyFolder, start, end);
    SettingCheck check = CheckSettingRange(start, end, hours);
    if (!check.single) {
        selection.outcome = check.differing.empty() ? DataReadSelection::NO_SETTINGS : DataReadSelection::PLURAL_SETTINGS;
        selection.differing = std::move(check.differing);
        return selection;
    }
    selection.outcome = DataReadSelection::SELECTED;
    selection.settingsFolder = std::move(check.settingsFolder);
    for (TimedPath& file : RangeDataFiles(hours, start, end))
        selection.files.push_back(std::move(file.path));
    return selection;
}
