// The trend CSV of 100,000 records of 16 items as the trend data writes it inline, against
// formatting the same text with snprintf and writing it with fwrite (once without and once
// with the fsync the writer's whole-file write ends with); then the whole trend export of a
// replay of the same records stored in a result tree (every file read into the replay store,
// the records fed to the trend data, the file written). Each file is compared byte for byte
// with the plain one, so every side writes the same text. Reported on the writer's and the
// export's rows: the time per file and the ratios to the plain passes.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/gleanor/result_records.h"
#include "common/setup_dll_binder.h"
#include "harvmon/csv_export.h"
#include "harvmon/replay_pages.h"
#include "harvmon/trend_data.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace {

constexpr int kRecords = 100000;

double plainSeconds = 0;
double plainSyncSeconds = 0;

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/csv_export_bench.XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        static const std::string madeFolder = made;
        std::atexit([] { std::filesystem::remove_all(madeFolder); });
        return madeFolder + "/";
    }();
    return folder;
}

const std::vector<std::string>& Records()
{
    static const std::vector<std::string> records = gleanor_bench::Records(kRecords);
    return records;
}

// The three heading lines the writer puts first, taken from a file it wrote of one record.
const std::string& Headings()
{
    static const std::string headings = [] {
        CTrendData trend;
        for (const ResultItemDef& item : gleanor_bench::ItemDefs())
            trend.AddItemDef(1, 1, item);
        const std::string& record = Records().front();
        trend.AddRecord(1, 1, record.data(), static_cast<uint32_t>(record.size()), gleanor_bench::ArrivalOf(0));
        TrendCsvRequest request;
        request.station = 1;
        request.type = 1;
        request.path = Folder() + "headings.csv";
        std::string text;
        if (trend.WriteCsv(request) != TREND_CSV_DONE || !ReadWholeFile(request.path, text))
            std::abort();
        size_t end = 0;
        for (int line = 0; line < 3; ++line)
            end = text.find("\r\n", end) + 2;
        return text.substr(0, end);
    }();
    return headings;
}

// The plain pass: every row formatted with snprintf into one buffer and handed to fwrite.
bool WritePlain(const std::string& path, bool sync)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(Headings().data(), 1, Headings().size(), file) == Headings().size();
    char row[512];
    int index = 0;
    for (const std::string& record : Records()) {
        const SystemTime t = gleanor_bench::ArrivalOf(index++);
        int length = std::snprintf(row, sizeof row, "%04d/%02d/%02d,%02d:%02d:%02d,", t.year, t.month, t.day, t.hour,
                                   t.minute, t.second);
        for (int item = 0; item < gleanor_bench::kItems; ++item) {
            uint32_t value = 0;
            std::memcpy(&value, record.data() + 8 + item * 4, 4);
            length += std::snprintf(row + length, sizeof row - static_cast<size_t>(length), "%6.1f,",
                                    static_cast<double>(value));
        }
        row[length++] = '\r';
        row[length++] = '\n';
        written = written && std::fwrite(row, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    }
    written = std::fflush(file) == 0 && written;
    if (sync)
        written = ::fsync(::fileno(file)) == 0 && written;
    return std::fclose(file) == 0 && written;
}

void PlainPass(benchmark::State& state, bool sync, double& seconds)
{
    const std::string path = Folder() + (sync ? "plain_sync.csv" : "plain.csv");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!WritePlain(path, sync))
            state.SkipWithError("the plain file could not be written");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    seconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_file"] = seconds * 1000;
}

void BM_PlainSnprintfFwrite(benchmark::State& state)
{
    PlainPass(state, false, plainSeconds);
}

void BM_PlainSnprintfFwriteFsync(benchmark::State& state)
{
    PlainPass(state, true, plainSyncSeconds);
}

// The time per file and its ratios to the plain passes; the file must hold the plain text.
void Report(benchmark::State& state, double total, const std::string& path)
{
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_file"] = seconds * 1000;
    if (plainSeconds > 0)
        state.counters["ratio_to_plain"] = seconds / plainSeconds;
    if (plainSyncSeconds > 0)
        state.counters["ratio_to_plain_fsync"] = seconds / plainSyncSeconds;
    const std::string plainPath = Folder() + "plain.csv";
    std::string written, plain;
    if (!FileExists(plainPath))
        WritePlain(plainPath, false);
    if (!ReadWholeFile(path, written) || !ReadWholeFile(plainPath, plain) || written != plain)
        state.SkipWithError("the file written and the plain one differ");
}

void BM_TrendWriteCsv(benchmark::State& state)
{
    CTrendData trend;
    for (const ResultItemDef& item : gleanor_bench::ItemDefs())
        trend.AddItemDef(1, 1, item);
    TrendCsvRequest request;
    request.station = 1;
    request.type = 1;
    request.path = Folder() + "001_0001_Trendgraph.csv";
    double total = 0;
    for (auto _ : state) {
        // Writing consumes the kept records: each file gets them anew, outside the time.
        state.PauseTiming();
        int index = 0;
        for (const std::string& record : Records())
            trend.AddRecord(1, 1, record.data(), static_cast<uint32_t>(record.size()),
                            gleanor_bench::ArrivalOf(index++));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int result = trend.WriteCsv(request);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != TREND_CSV_DONE)
            state.SkipWithError("the trend file was not written");
    }
    Report(state, total, request.path);
}

// The trend export of a replay of the same records, read from the .dat files of a result tree
// by pages of 1000; the replay starts anew before each export, outside the time.
void BM_ExportTrendCsv(benchmark::State& state)
{
    gleanor_bench::PlaceLibrary();
    CSetupDllBinder binder;
    if (!binder.LoadNewestDll()) {
        state.SkipWithError("no conversion library");
        return;
    }
    const std::string resultFolder = Folder() + "result";
    if (gleanor_bench::WriteHistory(resultFolder, {{1, 1, kRecords}}) <= 0) {
        state.SkipWithError("the history was not written");
        return;
    }
    const std::vector<std::string> files =
        RunDataFiles(resultFolder, gleanor_bench::kHistoryStart, gleanor_bench::kHistoryEnd);
    const std::vector<ResultItemDef> items = gleanor_bench::ItemDefs();
    CTrendData trend;
    CResultStore store;
    ReplayState replay;
    CsvExportRequest request;
    request.items = items;
    request.firstItem = 0;
    request.station = 1;
    request.type = 1;
    request.replay = &replay;
    request.pageSize = 1000;
    request.binder = &binder;
    request.store = &store;
    request.path = Folder() + "export.csv";
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.RemoveAll();
        replay.Start(files);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const CsvExportResult result = ExportTrendCsv(request, trend);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != CSV_EXPORT_SAVED)
            state.SkipWithError("the export did not save the file");
    }
    Report(state, total, request.path);
}

BENCHMARK(BM_PlainSnprintfFwrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainSnprintfFwriteFsync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TrendWriteCsv)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportTrendCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The conversion library is placed in the run's own folder, the program folder.
    ::setenv(kProgramFolderVariable, Folder().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
