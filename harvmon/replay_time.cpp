/*
 * Reads times out of folder names and supplies the checks, comparisons and hour arithmetic for
 * them. ListDayFolders gives each day folder its date, and ListHourFolders takes such an entry and
 * adds the hour. Both return listing order, so a caller that needs time order passes the result
 * through SortFilesByTime. Comparisons test both times with IsValidTime before looking at their
 * fields.
 */
#include "harvmon/replay_time.h"

#include <tuple>

#include "platform/files.h"
#include "platform/format.h"

namespace {

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

auto Key(const SystemTime& t)
{
    // The tuple holds references into `t` and compares from year down to second, so it must not
    // outlive the time passed in.
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool AllDigits(const std::string& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

// Neither the range nor the characters are checked here: callers first test the name's length and
// AllDigits. "20240305" at 4 for 2 digits gives 3.
int Digits(const std::string& text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

bool IsValidTime(const SystemTime& t)
{
    // The month is tested before the day because DaysInMonth relies on it. The years are those a
    // Windows SYSTEMTIME allows.
    return t.year >= 1601 && t.year <= 30827 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

bool TimeEarlier(const SystemTime& a, const SystemTime& b)
{
    return IsValidTime(a) && IsValidTime(b) && Key(a) < Key(b);
}

bool TimeSame(const SystemTime& a, const SystemTime& b)
{
    return IsValidTime(a) && IsValidTime(b) && Key(a) == Key(b);
}

SystemTime DateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Nothing is validated here; a caller with doubtful numbers runs IsValidTime on the result.
    SystemTime time;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.day = static_cast<uint16_t>(day);
    time.hour = static_cast<uint16_t>(hour);
    time.minute = static_cast<uint16_t>(minute);
    time.second = static_cast<uint16_t>(second);
    return time;
}

SystemTime StartOfNextHour(const SystemTime& time)
{
    // Expects a valid time. Each carry is compared with the month it leaves, before the month
    // moves on: 2024/02/29 23:10 gives day 30 against 29, hence 2024/03/01 00:00.
    int year = time.year, month = time.month, day = time.day, hour = time.hour + 1;
    if (hour > 23) {
        hour = 0;
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return DateTime(year, month, day, hour);
}

std::string RangeTimeText(const SystemTime& t)
{
    return Format("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void SortFilesByTime(std::vector<TimedPath>& list)
{
    // InsertByTime needs a list that is already ascending, so entries move one by one into a new
    // one. Entries at 10:00, 09:00 and 10:00 end as second, first, third.
    std::vector<TimedPath> sorted;
    sorted.reserve(list.size());
    for (TimedPath& entry : list)
        InsertByTime(sorted, std::move(entry));
    list = std::move(sorted);
}

std::vector<TimedPath> ListDayFolders(const std::string& folder)
{
    std::vector<TimedPath> days;
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed looks the same to the caller as one without day folders.
    if (!ListFolder(folder, entries))
        return days;
    // "data/" and "data" both give "data/20240305".
    const std::string base = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder || entry.name.size() != 8 || !AllDigits(entry.name))
            continue;
        const SystemTime time =
            DateTime(Digits(entry.name, 0, 4), Digits(entry.name, 4, 2), Digits(entry.name, 6, 2));
        // A folder like 20241340 names no day and holds nothing of ours.
        if (IsValidTime(time))
            days.push_back({time, base + "/" + entry.name});
    }
    return days;
}

std::vector<TimedPath> ListHourFolders(const TimedPath& day)
{
    std::vector<TimedPath> hours;
    std::vector<FolderEntry> entries;
    if (!ListFolder(day.path, entries))
        return hours;
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder || entry.name.size() != 4 || !AllDigits(entry.name))
            continue;
        // The date comes from the day entry, and the name's last two digits are not used: "1015"
        // gives hour 10, while "2400" fails the check below and is left out.
        SystemTime time = day.time;
        time.hour = static_cast<uint16_t>(Digits(entry.name, 0, 2));
        if (IsValidTime(time))
            hours.push_back({time, day.path + "/" + entry.name});
    }
    return hours;
}
