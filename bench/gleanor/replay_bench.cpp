// Replay of a stored history of 100,000 results of three keys (50,000, 30,000 and 20,000
// results of 16 items), written once per run as the result writer lays it out:
// - the page reading through the whole history, a page of 1000 records per key at a time,
//   against a plain fread of the same .dat files with their record headers parsed; and the
//   replay store's peak memory, as malloc's bytes in use (mallinfo2) above those before the
//   first page.
// The files are in the page cache for both sides: the tree was just written.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/gleanor/result_records.h"
#include "bench/support/window_bench_main.h"
#include "common/little_endian.h"
#include "common/setup_dll_binder.h"
#include "harvmon/replay_pages.h"
#include "link/result_store.h"
#include "platform/program_folder.h"

namespace {

constexpr int kPageSize = 1000;
const std::vector<gleanor_bench::HistoryKey> kKeys = {{1, 1, 50000}, {2, 1, 30000}, {3, 1, 20000}};
constexpr int kResults = 100000;
constexpr const char* kRunStart = "2024/03/05 10:00:00";
constexpr const char* kRunEnd = "2024/03/05 23:59:59";

double plainSeconds = 0;
size_t plainRecords = 0;

const std::string& ResultFolder()
{
    static const std::string folder = ProgramFolder() + "result";
    return folder;
}

// The .dat files of the run in time order, the tree written on first use.
const std::vector<std::string>& HistoryFiles()
{
    static const std::vector<std::string> files = [] {
        if (gleanor_bench::WriteHistory(ResultFolder(), kKeys) <= 0)
            return std::vector<std::string>();
        return RunDataFiles(ResultFolder(), kRunStart, kRunEnd);
    }();
    return files;
}

bool BindLibrary(CSetupDllBinder& binder)
{
    static_cast<void>(::symlink(RDA410SP_LIBRARY_PATH, (ProgramFolder() + "rda410sp_001.so").c_str()));
    return binder.LoadNewestDll();
}

size_t MallocInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The plain pass: each file read whole with fread, its records walked by their headers (the
// arrival time's eight fields and the length checked against what is left); the records
// counted and a byte of each summed so that nothing is left out.
size_t PlainRead(const std::vector<std::string>& files, unsigned& sum)
{
    std::vector<unsigned char> bytes;
    size_t records = 0;
    for (const std::string& path : files) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            continue;
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        for (size_t at = 0; read - at >= 20;) {
            SystemTime arrival;
            uint16_t* fields[] = {&arrival.year,   &arrival.month,  &arrival.dayOfWeek, &arrival.day,
                                  &arrival.hour,   &arrival.minute, &arrival.second,    &arrival.milliseconds};
            for (size_t i = 0; i < 8; ++i)
                *fields[i] = Le16(bytes.data() + at + 2 * i);
            const uint32_t length = Le32(bytes.data() + at + 16);
            if (length == 0 || length > read - at - 20)
                break;
            sum += arrival.second + bytes[at + 20];
            at += 20 + length;
            ++records;
        }
    }
    return records;
}

void BM_PlainFread(benchmark::State& state)
{
    if (HistoryFiles().empty()) {
        state.SkipWithError("the history was not written");
        return;
    }
    double total = 0;
    unsigned sum = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        plainRecords = PlainRead(HistoryFiles(), sum);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(sum);
    plainSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms_history"] = plainSeconds * 1000;
    if (plainRecords != static_cast<size_t>(kResults))
        state.SkipWithError("the plain pass did not see every record");
}

void BM_ReadReplayPage(benchmark::State& state)
{
    CSetupDllBinder binder;
    if (!BindLibrary(binder)) {
        state.SkipWithError("no conversion library");
        return;
    }
    if (HistoryFiles().empty()) {
        state.SkipWithError("the history was not written");
        return;
    }
    double total = 0;
    int pages = 0;
    size_t peak = 0;
    int stored = 0;
    for (auto _ : state) {
        CResultStore store;
        ReplayState replay;
        replay.Start(HistoryFiles());
        const size_t before = MallocInUse();
        pages = 0;
        while (!replay.files.empty()) {
            const auto start = std::chrono::steady_clock::now();
            ReadReplayPage(replay, kPageSize, binder, store, 1, 1);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            replay.pageStart += kPageSize;
            ++pages;
            const size_t inUse = MallocInUse();
            peak = std::max(peak, inUse > before ? inUse - before : 0);
        }
        stored = 0;
        for (const gleanor_bench::HistoryKey& key : kKeys)
            stored += store.GetRecordCount(key.station, key.type);
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = seconds * 1000 / pages;
    if (plainSeconds > 0) {
        state.counters["plain_ms_per_page"] = plainSeconds * 1000 / pages;
        state.counters["ratio_to_fread"] = seconds / plainSeconds;
    }
    state.counters["store_malloc_MB"] = static_cast<double>(peak) / (1024 * 1024);
    state.counters["store_bytes_per_result"] = static_cast<double>(peak) / kResults;
    if (stored != kResults)
        state.SkipWithError("the replay did not store every record");
}

BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadReplayPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "gleanor-replay", [] {});
}
