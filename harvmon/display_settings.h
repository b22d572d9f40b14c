#pragma once
// The display settings files of a settings folder (the program's fileformat/, each settings
// copy of the result tree, each replay folder): the station shown last (Termsettng.ini), the
// type shown last per station (typesettng.ini), the item rows of each (station, type), the
// station folders and the type files of a station; and the station addresses of setfile.ini.
// Folder arguments end with '/'. Writers go through a temporary beside the file, so a failed
// write leaves the old file, and add what failed, where and why, to `failures`.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harvmon/writer_failure.h"

class CSetupDllBinder;

inline constexpr const char* kTermSettingName = "Termsettng.ini";
inline constexpr const char* kTypeSettingName = "typesettng.ini";
inline constexpr const char* kItemSettingSuffix = "itemsettng.ini";
inline constexpr const char* kSetFileName = "setfile.ini";
// The most stations a station list holds, and so the most station folders listed.
inline constexpr int kMaxStationFolders = 256;

// The station shown last: the number of the file's first line; -1 when the file is missing
// or its first line is empty.
int ReadTermSetting(const std::string& folder);
bool WriteTermSetting(int station, const std::string& folder, std::vector<WriterFailure>* failures = nullptr);

// The type shown last per station, in the order the stations were first named (the file's
// order, then the stations set later), so that a file read and written back is unchanged. A
// negative station has no type.
class CLastTypeMap {
public:
    // The station's type, -1 when it has none.
    int Get(int station) const;
    void Set(int station, int type);
    void Clear() { pairs_.clear(); }
    const std::vector<std::pair<int, int>>& Pairs() const { return pairs_; }

private:
    std::vector<std::pair<int, int>> pairs_;
};

// The map emptied, then every non-empty line of typesettng.ini, "station_type", into it (a
// later line of a station replaces its type). False, the map left empty, when the file cannot
// be read.
bool ReadTypeSettings(const std::string& folder, const CSetupDllBinder& binder, CLastTypeMap& map);
bool WriteTypeSettings(const std::string& folder, const CLastTypeMap& map,
                       std::vector<WriterFailure>* failures = nullptr);

// One row of the item list as its settings file keeps it. An empty label is kept as "-1" and
// an empty display range as "NoData"; names holding '_' do not survive the file.
struct ItemSettingsRow {
    std::string module;
    std::string item;
    std::string label;
    std::string colour;
    std::string displayMin;
    std::string displayMax;
    bool checked = true;
    friend bool operator==(const ItemSettingsRow&, const ItemSettingsRow&) = default;
};

// "SSS_TTTT_itemsettng.ini" in the folder.
std::string ItemSettingsPath(const std::string& folder, int station, int type);
// The line of a row as the file holds it, ending CR CR LF: the text-mode write of "\r\n" that
// the files were first made with.
std::string FormatItemSettingsLine(const ItemSettingsRow& row);
// The rows of the file in file order; false when it cannot be read.
bool ReadItemSettings(const std::string& folder, int station, int type, const CSetupDllBinder& binder,
                      std::vector<ItemSettingsRow>& rows);
bool WriteItemSettings(const std::string& folder, int station, int type, const std::vector<ItemSettingsRow>& rows,
                       std::vector<WriterFailure>* failures = nullptr);

// Copies every "*_*_itemsettng.ini" and typesettng.ini of the source into the destination,
// replacing what is there. False, with a failure for each file, when one could not be copied
// (the others are still copied).
bool CopyDisplaySettings(const std::string& destination, const std::string& source,
                         std::vector<WriterFailure>* failures = nullptr);

// The stations of the folder's "sta*" sub-folders in listing order, at most
// kMaxStationFolders; a folder whose name does not end in a station number (0 to 255) is
// not a station's.
std::vector<int> ListStationFolders(const std::string& folder);
// A station's type file in a settings folder: its type and its path as the folder lists it.
struct TypeFile {
    int type = -1;
    std::string path;
    friend bool operator==(const TypeFile&, const TypeFile&) = default;
};
// The one rule of what a type file is, for every list of types (the type box, the writer's
// keys) and every read of a type's items: a file (not a folder) of the station's folder
// "staSSS" whose title is the type number in 1 to 9 digits and whose extension is ".inf", both
// names without regard to case ("STA001/0012.INF", "sta001/5.inf"). One file per type, in
// listing order; of several of one type, the one spelt "%04d.inf" as the worker names it,
// else the first listed.
std::vector<TypeFile> ListTypeFiles(const std::string& folder, int station);
// The path of the station's file of that type by the same rule; empty when it has none.
std::string FindTypeFile(const std::string& folder, int station, int type);

// setfile.ini's lines as the station address table: key "%d" of the station, value the dotted
// address. A line whose station is not a number 0 to 255 or whose address is not four numbers
// 0 to 255 is refused (its 1-based number kept in `refused`), so that no such line ever sends
// a sensor's commands to another address. A later line of a station replaces the earlier,
// a refused one too: a station whose last line is refused is in `refusedStations`, not in
// `entries`, so that nothing takes the station for one without a line.
struct StationAddresses {
    std::map<std::string, std::string> entries;
    std::vector<int> refused;
    std::set<int> refusedStations;
};
StationAddresses ParseStationAddresses(const std::vector<std::string>& lines, const CSetupDllBinder& binder);
