#pragma once
// harvmon.ini, section "HarvMon": gleanor's own settings, 26 "harvmon_opt_" keys reached by
// index. Every user makes a local object, names the file and reads or writes single keys;
// nothing is cached.
#include <string>
#include <string_view>

#include "link/ini_file.h"

inline constexpr const char* HARVMON_INI_NAME = "harvmon.ini";
inline constexpr const char* HARVMON_INI_SECTION = "HarvMon";

enum HarvMonOption : int {
    HARVMON_OBJTYPE = 0,
    HARVMON_CURSTATUS = 1,
    HARVMON_AUTORENEWAL = 2,
    HARVMON_CHK_RESULT = 3,
    HARVMON_CHK_NGPIC = 4,
    HARVMON_SMP_NUMONOFF = 5,
    HARVMON_SMP_NUM = 6,
    HARVMON_BYTE_RESULT = 7,
    HARVMON_RESULT_SAVEPATH = 8,
    HARVMON_RESULT_ROADPATH = 9,
    HARVMON_CSV_SAVEPATH = 10,
    HARVMON_OUTPUT_SAVEPATH = 11,
    HARVMON_CHK_CSVHISTGRAM = 12,
    HARVMON_CHK_CSVTRENDGRAPH = 13,
    HARVMON_SET_TERM = 14,
    HARVMON_SET_TYPE = 15,
    HARVMON_SET_IMAGECOUNT = 16,
    HARVMON_CHK_IMAGEOK = 17,
    HARVMON_CHK_IMAGENG = 18,
    HARVMON_CHK_IMAGEER = 19,
    HARVMON_SET_DISPLAYNUM = 20,
    HARVMON_SENDINTERVAL_ONOFF = 21,
    HARVMON_SENDINTERVAL_NUM = 22,
    HARVMON_OUTPUTFILE_CHANGE_TIMING = 23,
    HARVMON_OUTPUTFILE_CHANGE_TIME = 24,
    HARVMON_OUTPUTFILE_CHANGE_COUNT = 25,
};
inline constexpr int HARVMON_OPTION_COUNT = 26;

// The key of an index ("harvmon_opt_objtype" for 0); none outside 0 to 25.
const char* HarvMonKey(int option);

class CHarvMonIni : public CIniFile {
public:
    CHarvMonIni();
    ~CHarvMonIni() override;

    // Sets the section name "HarvMon".
    bool Initialize() override;

    // Write "%d" of the value, or the text. An index outside the table writes nothing and
    // gives true; otherwise false when the file could not be written. Any key takes either.
    bool SetValue(int option, int value);
    bool SetString(int option, std::string_view text);
    // The key as a number (0 when missing or outside the table).
    int GetValue(int option) const;
    // The key's text ("" when missing) into `text`; an index outside the table leaves it as
    // it was. Always true.
    bool GetString(int option, std::string& text) const;
};

// Key 9, the day history file the next Data Read opens on: the one writer of it. A path the
// file would not give back whole (too long, or with blanks at an end) is kept as the empty
// text, so that Data Read opens on the result folder (key 8, or the folder made under the
// current folder) rather than on a cut path that names another file. False when the file
// could not be written.
bool SetDayHistoryKey(CHarvMonIni& ini, const std::string& path);

// What the readers make of the stored values.

// Key 25: a missing key or 0 gives 1000 lines per output file.
int OutputFileLineCount(int stored);
// Key 22: a send interval below 3 or above 10000 ms is sent as 100.
int SendIntervalOrDefault(int stored);
// Key 20: records per key and replay page: 1 gives 2000, 2 gives 3000, any other value 1000.
int ReplayPageSize(int stored);

// Keys 16 to 19, as the main dialog reads them at its initialisation.
struct PictureSettings {
    int count = 4; // pictures per screen
    int showOk = 1;
    int showNg = 1;
    int showEr = 1;
};
// Key 16 at 0 (or missing) gives 4 pictures with OK, NG and ER shown, without reading 17 to 19.
PictureSettings ReadPictureSettings(const CHarvMonIni& ini);
