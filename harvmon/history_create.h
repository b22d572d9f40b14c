#pragma once
// The day history rebuild: every settings copy the result writer left in an hour folder
// marks the start of a sampling range; the ranges found in a result folder are merged with
// those its day history files hold already (the existing ones win) and each day file is
// written anew through a temporary file, so a failed write leaves the old one as it was.
#include <string>
#include <vector>

#include "harvmon/replay_time.h"
#include "harvmon/writer_failure.h"

class CSetupDllBinder;

// One line of a day history file.
struct TimeRange {
    SystemTime start;
    SystemTime end;
    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

// A day history file read back: the lines holding two valid times in file order, and the
// others as they stood (they keep their place after the valid ranges when it is rewritten).
struct DayHistoryLines {
    std::vector<TimeRange> ranges;
    std::vector<std::string> otherLines;
};

// The lines of a day history file's text without their line ends, blank ones left out.
std::vector<std::string> DayHistoryFileLines(const std::string& text);

// Splits a day history file's text into its ranges: start and end at "_", date and time at
// " ", the date at "/", the time at ":".
DayHistoryLines ParseDayHistory(const CSetupDllBinder& binder, const std::string& text);

// The ranges the settings folders of the day's hour folders give: [t1, t2], ..., [tn, start of
// the next hour] within each hour, hours in time order.
std::vector<TimeRange> RangesFromSettingFolders(const TimedPath& day);

// Walks existing and new ranges together; a new range overlapping an existing one is cut at
// the existing start or dropped.
std::vector<TimeRange> MergeDayRanges(const std::vector<TimeRange>& existing, const std::vector<TimeRange>& found);

// "2024/03/05 10:14:59_2024/03/05 11:02:30\r\n" per range, then the other lines.
std::string DayHistoryText(const std::vector<TimeRange>& ranges, const std::vector<std::string>& otherLines);

struct HistoryCreateResult {
    std::string lastWritten;         // the day file of the latest day written, or empty
    int daysWritten = 0;
    // The day files that could not be read or written (left as they were): the step, the path
    // as the file system holds it and the system's cause, for the window layer to word.
    std::vector<WriterFailure> failures;
};

// Rebuilds the day history files "<folder>/YYYYMMDD.dsh" of a result folder.
HistoryCreateResult CreateHistoryFiles(const CSetupDllBinder& binder, const std::string& folder);
