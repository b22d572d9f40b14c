// A project of 64 object types and 20 picture groups of 50 images saved and opened again,
// against a plain recursive copy of the same files done twice (out and back). Both times and
// their ratio are printed after the run; the save waits for the disk to take its new copy,
// the plain copy does not. Folders of the run's own below the temporary folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "loader/project_files.h"
#include "platform/files.h"
#include "platform/format.h"

namespace {

// These make 1 + 2 * 64 + 20 * 51 = 1149 files, about 17.5 MB: the system file, two files for each
// type, and 50 images with an image.inf for each group.
constexpr int kTypes = 64;
constexpr int kGroups = 20;
constexpr int kImages = 50;
constexpr size_t kTypeBytes = 16384;
constexpr size_t kImageBytes = 16384;

// One folder for the whole run, removed at the end.
struct BenchFolders {
    BenchFolders()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/rda410-bench-XXXXXX";
        // mkdtemp replaces the six X characters in the string's own buffer, so `pattern` holds the
        // real name when it is read. An empty root is the sign of failure that both benchmarks
        // test.
        root = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
        const std::string work = root + "program/project/";
        const std::string bytes(kImageBytes, 'i');
        bool made = CreateFolders(work + "param") && WriteWholeFile(work + "param/system.sys", std::string(4096, 's'));
        // Each loop tests `made`, so the first failed write ends the building.
        for (int type = 1; made && type <= kTypes; ++type)
            made = WriteWholeFile(work + Format("param/%04d.typ", type), std::string(kTypeBytes, 't'))
                && WriteWholeFile(work + Format("param/%04d.inf", type), std::string(512, 'n'));
        for (int group = 1; made && group <= kGroups; ++group) {
            const std::string folder = work + Format("image/REC%08d/", group);
            std::string inf = "capture = 1\r\n";
            made = CreateFolders(folder);
            for (int image = 1; made && image <= kImages; ++image) {
                // The list names each image as its file is named, so image 7 is 000007 in both
                // places.
                inf += Format("image = %06d\r\n", image);
                made = WriteWholeFile(folder + Format("%06d", image), bytes);
            }
            made = made && WriteWholeFile(folder + "image.inf", inf);
        }
        if (!made)
            root.clear();
    }
    ~BenchFolders()
    {
        std::error_code ec;
        if (!root.empty())
            std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

// Seconds per round of the last run of each, for the ratio.
double saveOpenSeconds = 0;
double copySeconds = 0;

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Built on the first call and shared by both benchmarks. The library may call a benchmark function
// several times while it settles the iteration count, and the static keeps the tree from being
// written again each time. Its destructor runs after main returns, which removes the folder.
BenchFolders& Folders()
{
    static BenchFolders folders;
    return folders;
}

void ProjectSaveThenOpen(benchmark::State& state)
{
    const std::string root = Folders().root;
    if (root.empty()) {
        state.SkipWithError("cannot build the work area");
        return;
    }
    std::string name, folder;
    // `name` and `folder` are declared first, so they are destroyed after `files`.
    CProjectFiles files(root + "program/", name, folder, nullptr);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Zero means success for both calls, and the open is not tried after a failed save.
        // Nothing is cleared between rounds, so each round after the first saves under a name
        // already used.
        if (files.CreateProjectFile(root + "saved/", "bench") != 0 || files.OpenProjectFile(root + "saved/bench.apx") != 0) {
            state.SkipWithError("the save or the open failed");
            return;
        }
        seconds += Since(start);
    }
    // Dividing by the rounds makes this comparable with the plain copy, whose round count the
    // library chooses separately.
    saveOpenSeconds = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * (1 + 2 * kTypes + kGroups * (kImages + 1)));
}
BENCHMARK(ProjectSaveThenOpen)->Unit(benchmark::kMillisecond);

void PlainCopyTwice(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const std::string root = Folders().root;
    if (root.empty()) {
        state.SkipWithError("cannot build the work area");
        return;
    }
    const fs::copy_options recursive = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    double seconds = 0;
    for (auto _ : state) {
        // Removing the last round's copies is kept out of both clocks: the library's is paused,
        // and `start` is taken only afterwards. In the first round the folders are missing, which
        // remove_all does not treat as an error.
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(root + "copy-out", ec);
        fs::remove_all(root + "copy-back", ec);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        fs::copy(root + "program/project", root + "copy-out", recursive, ec);
        if (!ec)
            fs::copy(root + "copy-out", root + "copy-back", recursive, ec);
        // `ec` holds the first copy's error if that failed, as the copy back is then skipped.
        if (ec) {
            state.SkipWithError("the copy failed");
            return;
        }
        seconds += Since(start);
    }
    copySeconds = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * (1 + 2 * kTypes + kGroups * (kImages + 1)));
}
BENCHMARK(PlainCopyTwice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A time stays 0 when its benchmark was filtered out or failed, and then no ratio is printed.
    // With 0.3 s against 0.1 s the line ends in 3.00x.
    if (saveOpenSeconds > 0 && copySeconds > 0)
        std::printf("\nSave then open %.1f ms, plain copy out and back %.1f ms: %.2fx\n", saveOpenSeconds * 1e3,
                    copySeconds * 1e3, saveOpenSeconds / copySeconds);
    benchmark::Shutdown();
    return 0;
}
