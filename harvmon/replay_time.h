#pragma once
// Times read from the names of the result tree (day, hour and settings folders, .dat files)
// and the ordering the replay source and the day history rebuild keep them in. A time that
// is not a valid calendar date-time is neither earlier, later nor equal to any other, so
// lists are ordered by binary insertion, which stays well defined for such entries.
#include <string>
#include <vector>

#include "platform/system_time.h"

// A calendar date-time to the second (the milliseconds are not looked at).
bool IsValidTime(const SystemTime& time);
// Each false when either time is not valid.
bool TimeEarlier(const SystemTime& a, const SystemTime& b);
bool TimeSame(const SystemTime& a, const SystemTime& b);
inline bool TimeLater(const SystemTime& a, const SystemTime& b) { return TimeEarlier(b, a); }
inline bool TimeNotLater(const SystemTime& a, const SystemTime& b) { return TimeEarlier(a, b) || TimeSame(a, b); }

SystemTime DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The start of the hour after the time's hour (midnight of the next day after hour 23).
SystemTime StartOfNextHour(const SystemTime& time);
// "2024/03/05 10:15:00"
std::string RangeTimeText(const SystemTime& time);

// A folder or file of the result tree with the time read from its name.
struct TimedPath {
    SystemTime time;
    std::string path;
};

// Inserts the entry into a list kept ascending by time: a binary search over positions in
// which an entry equal to (or not comparable with) the new one keeps it after itself.
template <typename Entry> void InsertByTime(std::vector<Entry>& list, Entry entry)
{
    size_t low = 0;
    size_t high = list.size();
    for (;;) {
        const size_t middle = (low + high) / 2;
        if (middle >= list.size()) {
            list.push_back(std::move(entry));
            return;
        }
        if (TimeLater(list[middle].time, entry.time)) {
            if (high == middle) {
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(middle), std::move(entry));
                return;
            }
            high = middle;
        } else {
            if (low == middle) {
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(middle) + 1, std::move(entry));
                return;
            }
            low = middle;
        }
    }
}

// Stable ascending order by time, built by InsertByTime.
void SortFilesByTime(std::vector<TimedPath>& list);

// The day folders of a result folder: sub-folders named by exactly eight digits that make a
// valid date (midnight), in listing order. Paths are folder + "/" + name.
std::vector<TimedPath> ListDayFolders(const std::string& folder);
// The hour folders of a day folder: sub-folders of exactly four digits whose first two make
// a valid hour; the time is the day's date at that hour.
std::vector<TimedPath> ListHourFolders(const TimedPath& day);
