#pragma once
// What the replay-source dialog does with a chosen range: the day and hour folders of the
// range, the check that one settings folder was in force over all of it, and the .dat files
// of the range in time order. No window toolkit here.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "harvmon/replay_time.h"

// A settings folder's type files (ListTypeFiles): "staNNN/TTTT.inf" to the file's lines joined
// without their line ends (an unreadable file gives an empty text).
using SettingSnapshot = std::map<std::string, std::string>;
SettingSnapshot ReadSettingFolder(const std::string& folder);

// The hour folders whose hour lies between the start's hour and the end's hour (inclusive)
// within the day folders of the start's to the end's date, in listing order.
std::vector<TimedPath> RangeHourFolders(const std::string& historyFolder, const SystemTime& start,
                                        const SystemTime& end);

// The .dat files "SSS_TTTT_HHMMSS.dat" of the hour folders whose time (the folder's date and
// hour, the name's minute and second) lies within [start, end], sorted by time.
std::vector<TimedPath> RangeDataFiles(const std::vector<TimedPath>& hours, const SystemTime& start,
                                      const SystemTime& end);

// A pair of "YYYY/MM/DD hh:mm:ss" texts: a stretch of one setting.
using SettingRangeText = std::pair<std::string, std::string>;

struct SettingCheck {
    bool single = false;                   // one setting over the whole range
    std::string settingsFolder;            // that setting's folder when single
    std::vector<SettingRangeText> differing; // the stretches of each setting when not single
};

// Finds the settings folder in force at the start of the range (the latest at or before it,
// or else the earliest inside it) and compares it with every later one inside the range.
SettingCheck CheckSettingRange(const SystemTime& start, const SystemTime& end, const std::vector<TimedPath>& hours);

struct DataReadSelection {
    enum Outcome { SELECTED, PLURAL_SETTINGS, NO_SETTINGS };
    Outcome outcome = NO_SETTINGS;
    std::vector<std::string> files; // the .dat files in time order when selected
    std::string settingsFolder;
    std::vector<SettingRangeText> differing;
};

// The whole OK step of the dialog over a history folder and a range.
DataReadSelection SelectReplayData(const std::string& historyFolder, const SystemTime& start, const SystemTime& end);
