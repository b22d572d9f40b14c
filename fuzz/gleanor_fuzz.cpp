// gleanor's files under the fuzzer: the result data files (.dat) with the image information
// beside them, the day history files (.dsh) and the display settings (setfile.ini,
// Termsettng.ini, typesettng.ini, the item files). They read their fields through the
// conversion library, bound as gleanor binds it from the program's folder.
#include <cstdio>
#include <cstdlib>

#include "common/setup_dll_binder.h"
#include "fuzz/fuzz_helpers.h"
#include "fuzz/program_fuzz_entries.h"
#include "harvmon/display_settings.h"
#include "harvmon/history_create.h"
#include "harvmon/replay_time.h"
#include "harvmon/result_data_file.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/stdio_file.h"

namespace fs = std::filesystem;

namespace {

// The newest edition beside the fuzz target, loaded once.
const CSetupDllBinder& Binder()
{
    static const CSetupDllBinder* binder = [] {
        auto* loaded = new CSetupDllBinder;
        if (!loaded->LoadNewestDll()) {
            std::fprintf(stderr, "the conversion library does not load from the program's folder\n");
            std::abort();
        }
        return loaded;
    }();
    return *binder;
}

std::string Folder(const char* name)
{
    const fs::path folder = FuzzScratch() / name;
    EmptyFolder(folder);
    return folder.string() + "/";
}

constexpr FuzzEntry kEntries[] = {
    {"gleanor_dat", &FuzzGleanorDat},
    {"gleanor_dsh", &FuzzGleanorDsh},
    {"gleanor_settings", &FuzzGleanorSettings},
};

} // namespace

std::span<const FuzzEntry> GleanorFuzzEntries()
{
    return kEntries;
}

// The input: the text of the first record's image information file (after two bytes of
// length, little-endian), then the .dat file. The records parsed lie end to end in the file;
// a replay keeps each of them with image paths inside the file's folder only.
std::string FuzzGleanorDat(std::span<const uint8_t> input)
{
    InputReader in(input);
    const std::string info = in.Take(in.Little(2));
    const std::string bytes = in.Rest();
    std::vector<StoredRecord> records;
    std::string note;
    const bool whole = ParseResultDataFile(bytes, records, &note);
    size_t at = 0;
    for (const StoredRecord& record : records) {
        if (at + 20 + record.data.size() > bytes.size() || bytes.compare(at + 20, record.data.size(), record.data) != 0)
            return "a record that is not the file's bytes at its place";
        at += 20 + record.data.size();
    }
    if (whole != (at == bytes.size()) || (!whole && note.empty()))
        return "a parse that says whole when bytes are left, or ends without a note";

    const std::string folder = Folder("dat");
    const std::string path = folder + "001_0002_101010.dat";
    WriteWholeFile(path, bytes, nullptr, false);
    if (!records.empty()) {
        const SystemTime& t = records.front().arrival;
        WriteWholeFile(folder + Format("%03d_%04d_%02d%02d%02d_%06d_image.inf", 1, 2, t.hour, t.minute, t.second, 1),
                       info, nullptr, false);
    }
    CResultStore store;
    int added = 0;
    bool opened = false;
    const bool replayed = ReadReplayFile(Binder(), path, store, added, &note, &opened);
    if (!opened || replayed != whole || added != static_cast<int>(records.size()) ||
        store.GetRecordCount(1, 2) != added)
        return "a replay that does not keep the file's records";
    for (int i = 0; i < added; ++i) {
        ResultRecord record;
        if (store.GetRecordAt(1, 2, i, &record) != RESULT_STORE_OK)
            return "a record kept that cannot be had";
        for (const ImageRecord& image : *record.images) {
            if (image.fileName.compare(0, folder.size(), folder) != 0 ||
                image.fileName.find('/', folder.size()) != std::string::npos ||
                fs::path(image.fileName).lexically_normal().string() != image.fileName)
                return "an image path outside the file's folder: " + image.fileName;
        }
    }
    return "";
}

// The input is a day history file. Its ranges hold valid times, and its text as the rebuild
// writes it reads back to the same ranges and other lines.
std::string FuzzGleanorDsh(std::span<const uint8_t> input)
{
    const DayHistoryLines lines = ParseDayHistory(Binder(), std::string(InputText(input)));
    for (const TimeRange& range : lines.ranges) {
        if (!IsValidTime(range.start) || !IsValidTime(range.end))
            return "a range of a time that is not valid";
    }
    const std::string text = DayHistoryText(lines.ranges, lines.otherLines);
    const DayHistoryLines again = ParseDayHistory(Binder(), text);
    if (again.ranges != lines.ranges || again.otherLines != lines.otherLines)
        return "the rebuilt text does not read back to its ranges and lines";
    return "";
}

// The input: a byte choosing the file (0 Termsettng.ini, 1 typesettng.ini, 2 an item file,
// else setfile.ini's lines), then its text. A read changes no file; what was read, written
// and read again is what was read.
std::string FuzzGleanorSettings(std::span<const uint8_t> input)
{
    InputReader in(input);
    const uint8_t kind = in.Byte() % 4;
    const std::string text = in.Rest();
    const std::string folder = Folder("settings"), copy = Folder("settings-copy");
    const std::string names[] = {kTermSettingName, kTypeSettingName, ItemSettingsPath("", 1, 2), kSetFileName};
    WriteWholeFile(folder + names[kind], text, nullptr, false);
    const FolderSnapshot before = Snapshot(folder);
    std::string failure;
    switch (kind) {
    case 0: {
        const int station = ReadTermSetting(folder);
        if (station >= 0 && WriteTermSetting(station, copy) && ReadTermSetting(copy) != station)
            failure = "the station shown last does not read back";
        break;
    }
    case 1: {
        CLastTypeMap map, again;
        if (ReadTypeSettings(folder, Binder(), map) && WriteTypeSettings(copy, map) &&
            (!ReadTypeSettings(copy, Binder(), again) || again.Pairs() != map.Pairs()))
            failure = "the types shown last do not read back";
        break;
    }
    case 2: {
        std::vector<ItemSettingsRow> rows, again;
        if (ReadItemSettings(folder, 1, 2, Binder(), rows) && WriteItemSettings(copy, 1, 2, rows) &&
            (!ReadItemSettings(copy, 1, 2, Binder(), again) || again != rows))
            failure = "the item rows do not read back";
        break;
    }
    default: {
        CStdioFile file;
        file.OpenMemoryRead(text);
        std::vector<std::string> lines;
        for (std::string line; file.ReadString(line);)
            lines.push_back(line);
        const StationAddresses addresses = ParseStationAddresses(lines, Binder());
        for (const auto& [station, address] : addresses.entries) {
            int s = -1, a[4] = {-1, -1, -1, -1};
            char end = 0;
            if (std::sscanf(station.c_str(), "%d%c", &s, &end) != 1 || s < 0 || s > 255 ||
                std::sscanf(address.c_str(), "%d.%d.%d.%d%c", &a[0], &a[1], &a[2], &a[3], &end) != 4 ||
                std::any_of(a, a + 4, [](int v) { return v < 0 || v > 255; }))
                failure = "a station address table entry " + station + " = " + address;
        }
        for (const int line : addresses.refused) {
            if (line < 1 || static_cast<size_t>(line) > lines.size())
                failure = "a refused line number outside the file";
        }
        break;
    }
    }
    if (failure.empty() && Snapshot(folder) != before)
        failure = "a read changed the settings folder";
    return failure;
}
