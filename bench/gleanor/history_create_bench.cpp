// The day history rebuild over a result tree of 30 days of 24 hour folders (two settings
// copies and 20 .dat files per hour), against a plain recursive listing of the same tree.
// Reported: the rebuild's time per run and its ratio to the listing.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "common/setup_dll_binder.h"
#include "harvmon/history_create.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/program_folder.h"

namespace {

constexpr int kDays = 30;
constexpr int kFilesPerHour = 20;

// Mean seconds per listing pass, left here by BM_PlainRecursiveListing for BM_HistoryCreate to
// divide by. It stays 0 when the listing is filtered out of the run, and the ratio is then not
// reported.
double plainSeconds = 0;

// The tree is built on the first call and shared by both benchmarks; later calls return the same
// path. With these constants it holds 30 day folders, 720 hour folders, 2,880 settings folders and
// 14,400 one-byte files, 18,030 entries in total.
const std::string& Tree()
{
    static const std::string root = [] {
        char pattern[] = "/tmp/history_create_bench.XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        // Static because the captureless lambda given to atexit cannot capture a local. It is
        // constructed before the handler is registered, so the handler runs before the string is
        // destroyed.
        static const std::string madeFolder = made;
        std::atexit([] { std::filesystem::remove_all(madeFolder); });
        const std::string folder = madeFolder + "/result";
        for (int day = 1; day <= kDays; ++day)
            for (int hour = 0; hour < 24; ++hour) {
                const std::string hourFolder = Format("%s/202403%02d/%02d00", folder.c_str(), day, hour);
                CreateFolders(Format("%s/fileformat_%02d0005/sta001", hourFolder.c_str(), hour));
                CreateFolders(Format("%s/fileformat_%02d3000/sta001", hourFolder.c_str(), hour));
                for (int file = 0; file < kFilesPerHour; ++file)
                    WriteWholeFile(Format("%s/001_0005_%02d%02d00.dat", hourFolder.c_str(), hour, file), "x", nullptr,
                                   false);
            }
        return folder;
    }();
    return root;
}

// Deletes 20240301.dsh to 20240330.dsh beside the day folders, so that a rebuild does not start
// with the day files of the pass before.
void RemoveDayFiles()
{
    for (int day = 1; day <= kDays; ++day)
        RemoveFile(Format("%s/202403%02d.dsh", Tree().c_str(), day));
}

void BM_PlainRecursiveListing(benchmark::State& state)
{
    // Builds the tree before the clock starts; otherwise the first pass would include writing it.
    Tree();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        size_t entries = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Tree())) {
            benchmark::DoNotOptimize(entry.path().c_str());
            ++entries;
        }
        benchmark::DoNotOptimize(entries);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    plainSeconds = total / static_cast<double>(state.iterations());
}

void BM_HistoryCreate(benchmark::State& state)
{
    const std::string program = ProgramFolder();
    // The result is ignored: the benchmark library may call this function several times, and a
    // link left by an earlier call makes symlink fail yet still serves. LoadNewestDll below
    // decides whether the run can go on.
    static_cast<void>(::symlink(RDA410SP_LIBRARY_PATH, (program + "rda410sp_001.so").c_str()));
    CSetupDllBinder binder;
    if (!binder.LoadNewestDll()) {
        state.SkipWithError("no conversion library");
        return;
    }
    Tree();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDayFiles();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const HistoryCreateResult result = CreateHistoryFiles(binder, Tree());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.daysWritten != kDays || !result.errors.empty())
            state.SkipWithError("the day files were not all written");
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_run"] = seconds * 1000;
    if (plainSeconds > 0)
        state.counters["ratio_to_listing"] = seconds / plainSeconds;
}

// Registered first so that plainSeconds is set by the time BM_HistoryCreate reads it.
BENCHMARK(BM_PlainRecursiveListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryCreate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
