#pragma once
// The results the gleanor benchmarks feed the program: station 1, type 1 of sixteen four-byte
// items in one module, the settings folder that lists them, and records of random values.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "dll/exports/exports.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/program_folder.h"
#include "platform/system_time.h"

namespace gleanor_bench {

constexpr int kItems = 16;
// Each record: one module block of 16 four-byte values behind the block's two words.
constexpr size_t kRecordBytes = 8 + kItems * 4;

// The same values on every run, so that the benchmarks' runs compare.
inline std::vector<std::string> Records(int count)
{
    std::mt19937 random(35);
    std::uniform_int_distribution<uint32_t> value(1000, 9000);
    std::vector<std::string> records(static_cast<size_t>(count), std::string(kRecordBytes, '\0'));
    for (std::string& record : records)
        for (int item = 0; item < kItems; ++item) {
            const uint32_t v = value(random);
            std::memcpy(&record[8 + static_cast<size_t>(item) * 4], &v, 4);
        }
    return records;
}

// Results arrive 120 ms apart (500 a minute) from 2024/03/05 10:00:00, a Tuesday.
constexpr int kArrivalStepMs = 120;
inline SystemTime ArrivalOf(int index)
{
    const int64_t ms = int64_t{index} * kArrivalStepMs;
    SystemTime time;
    time.year = 2024;
    time.month = 3;
    time.dayOfWeek = 2;
    time.day = 5;
    time.hour = static_cast<uint16_t>(10 + ms / 3600000);
    time.minute = static_cast<uint16_t>(ms / 60000 % 60);
    time.second = static_cast<uint16_t>(ms / 1000 % 60);
    time.milliseconds = static_cast<uint16_t>(ms % 1000);
    return time;
}

#ifdef RDA410SP_LIBRARY_PATH
// The built conversion library beside the program, where the binder looks for it.
inline void PlaceLibrary()
{
    static_cast<void>(::symlink(RDA410SP_LIBRARY_PATH, (ProgramFolder() + "rda410sp_001.so").c_str()));
}
#endif

// A settings folder with station 1, type 1 of the sixteen items, all listed.
inline void WriteSettings(const std::string& folder)
{
    std::string columns = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n";
    std::string rows;
    for (int item = 0; item < kItems; ++item) {
        columns += Format("1,1,Blob,-1,V%02d,4,6:1\r\n", item);
        rows += Format("1_V%02d_-1_%d_NoData_NoData_TRUE\r\r\n", item, 0x00FF00 + item);
    }
    CreateFolders(folder + "sta001");
    WriteWholeFile(folder + "sta001/0001.inf", columns);
    WriteWholeFile(folder + "001_0001_itemsettng.ini", rows);
    WriteWholeFile(folder + "Termsettng.ini", "001\n");
    WriteWholeFile(folder + "typesettng.ini", "001_0001\n");
}

// The items of that settings folder as the library reads them from its column lines.
inline std::vector<ResultItemDef> ItemDefs()
{
    std::vector<ResultItemDef> items(kItems);
    for (int item = 0; item < kItems; ++item) {
        ResultItemDef& def = items[static_cast<size_t>(item)];
        def.type = 1;
        def.moduleNo = 1;
        std::strcpy(def.moduleName, "Blob");
        std::strcpy(def.modelNo, "-1");
        std::snprintf(def.name, sizeof def.name, "V%02d", item);
        def.size = 4;
        def.columnFrom = 6;
        def.columnTo = 1;
    }
    return items;
}

// A run that spans every result WriteHistory writes, as the run's start and end texts.
constexpr const char* kHistoryStart = "2024/03/05 10:00:00";
constexpr const char* kHistoryEnd = "2024/03/05 23:59:59";

// A key of a stored history and how many results it holds.
struct HistoryKey {
    int station = 1;
    int type = 1;
    int records = 0;
};

// The result tree the writer leaves after a run on 2024/03/05 from 10:00: each key's results
// (arriving as ArrivalOf gives) in one .cnt/.dat pair per minute, and a copy of the settings
// folder in each hour folder. Returns the number of .dat files written.
inline int WriteHistory(const std::string& resultFolder, const std::vector<HistoryKey>& keys)
{
    constexpr int kPerMinute = 60000 / kArrivalStepMs;
    int files = 0;
    std::string bytes;
    for (const HistoryKey& key : keys) {
        const std::vector<std::string> records = Records(key.records);
        for (int first = 0; first < key.records; first += kPerMinute) {
            const int last = std::min(key.records, first + kPerMinute);
            const SystemTime start = ArrivalOf(first);
            const std::string hourFolder = Format("%s/%04d%02d%02d/%02d00", resultFolder.c_str(), start.year,
                                                  start.month, start.day, start.hour);
            const std::string settingsCopy = Format("%s/fileformat_%02d0000/", hourFolder.c_str(), start.hour);
            if (!FolderExists(settingsCopy))
                WriteSettings(settingsCopy);
            bytes.clear();
            for (int index = first; index < last; ++index) {
                const SystemTime time = ArrivalOf(index);
                const std::string& data = records[static_cast<size_t>(index)];
                // The 16-byte arrival time and the 4-byte length, little-endian.
                const uint16_t fields[] = {time.year,   time.month,  time.dayOfWeek, time.day,
                                           time.hour,   time.minute, time.second,    time.milliseconds};
                unsigned char header[20];
                for (size_t field = 0; field < 8; ++field)
                    PutLe16(header + 2 * field, fields[field]);
                PutLe32(header + 16, static_cast<uint32_t>(data.size()));
                bytes.append(reinterpret_cast<const char*>(header), sizeof header);
                bytes += data;
            }
            const std::string title = Format("%s/%03d_%04d_%02d%02d%02d", hourFolder.c_str(), key.station, key.type,
                                             start.hour, start.minute, start.second);
            unsigned char count[4];
            PutLe32(count, static_cast<uint32_t>(last - first));
            if (!WriteWholeFile(title + ".cnt", std::string_view(reinterpret_cast<const char*>(count), 4), nullptr,
                                false) ||
                !WriteWholeFile(title + ".dat", bytes, nullptr, false))
                return -1;
            ++files;
        }
    }
    return files;
}

} // namespace gleanor_bench
