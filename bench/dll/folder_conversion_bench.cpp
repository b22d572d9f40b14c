// BinToText and TextToBin of a folder of 64 object types, through the loaded library, each
// next to the plain file work of its side: reads of the files it reads and writes of the files
// it writes, through a temporary and a rename with the wait for the disk, as the library
// writes them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/loaded_library.h"
#include "tests/support/temp_folder.h"

namespace {

struct Folders {
    ScopedProgramFolder program;
    TempFolder source, dest, plain, plainBinaries;
    LoadedLibrary library{RDA410SP_LIBRARY_PATH};
    decltype(&BinToText) binToText = library.Bind<decltype(&BinToText)>("BinToText");
    decltype(&TextToBin) textToBin = library.Bind<decltype(&TextToBin)>("TextToBin");
    std::map<std::string, std::string> binaries; // the setting-data folder
    std::map<std::string, std::string> texts;    // the working folder after one BinToText

    Folders()
    {
        std::vector<int> numbers(64);
        std::iota(numbers.begin(), numbers.end(), 1);
        setting_fixture::BuildSettingFolder(source.Path(), true, numbers);
        ReadFolder(source.Path(), binaries);
        std::erase_if(binaries, [](const auto& file) { return file.first.ends_with(".bmp"); }); // not converted
        binToText(source.Path().c_str(), 0);
        ReadFolder(Work(), texts);
        // The plain reads read copies of the same bytes.
        for (const auto& [name, bytes] : binaries)
            WriteWholeFile(plainBinaries.Path() + name, bytes, nullptr, false);
        for (const auto& [name, text] : texts)
            WriteWholeFile(plain.Path() + name, text, nullptr, false);
    }
    static void ReadFolder(const std::string& folder, std::map<std::string, std::string>& files)
    {
        std::vector<FolderEntry> entries;
        ListFolder(folder, entries);
        for (const FolderEntry& e : entries)
            if (!e.isFolder)
                ReadWholeFile(folder + e.name, files[e.name]);
    }
    std::string Work() const { return program.Path() + "vcobj/"; }
    int64_t TextBytes() const
    {
        int64_t bytes = 0;
        for (const auto& [name, text] : texts)
            bytes += static_cast<int64_t>(text.size());
        return bytes;
    }
};

Folders& Shared()
{
    static Folders folders;
    return folders;
}

void BM_BinToText(benchmark::State& state)
{
    Folders& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.binToText(f.source.Path().c_str(), 0));
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

// What BinToText does to files: read each binary file, write each text.
void BM_PlainReadsOfTheBinariesAndWritesOfTheTexts(benchmark::State& state)
{
    Folders& f = Shared();
    std::string contents;
    for (auto _ : state) {
        for (const auto& [name, bytes] : f.binaries)
            benchmark::DoNotOptimize(ReadWholeFile(f.plainBinaries.Path() + name, contents));
        for (const auto& [name, text] : f.texts)
            benchmark::DoNotOptimize(WriteWholeFile(f.plain.Path() + name, text));
    }
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

void BM_TextToBin(benchmark::State& state)
{
    Folders& f = Shared();
    for (auto _ : state) {
        // The texts are put back untimed and on the disk, so the conversion's own waits for
        // the disk do not also write them out.
        state.PauseTiming();
        for (const auto& [name, text] : f.texts)
            WriteWholeFile(f.Work() + name, text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.textToBin(f.dest.Path().c_str(), 0));
    }
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

// What TextToBin does to files: read each text, write each binary file.
void BM_PlainReadsOfTheTextsAndWritesOfTheBinaries(benchmark::State& state)
{
    Folders& f = Shared();
    std::string contents;
    for (auto _ : state) {
        for (const auto& [name, text] : f.texts)
            benchmark::DoNotOptimize(ReadWholeFile(f.plain.Path() + name, contents));
        for (const auto& [name, bytes] : f.binaries)
            benchmark::DoNotOptimize(WriteWholeFile(f.plainBinaries.Path() + name, bytes));
    }
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

// TextToBin and its plain file work in turn within each iteration, so that both meet the same
// load of a shared machine: "ratio" is TextToBin's time over the plain work's.
void BM_TextToBinOverPlainWork(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Folders& f = Shared();
    std::string contents;
    Clock::duration conversion{}, plain{};
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [name, text] : f.texts)
            WriteWholeFile(f.Work() + name, text);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(f.textToBin(f.dest.Path().c_str(), 0));
        const Clock::time_point converted = Clock::now();
        for (const auto& [name, text] : f.texts)
            benchmark::DoNotOptimize(ReadWholeFile(f.plain.Path() + name, contents));
        for (const auto& [name, bytes] : f.binaries)
            benchmark::DoNotOptimize(WriteWholeFile(f.plainBinaries.Path() + name, bytes));
        conversion += converted - start;
        plain += Clock::now() - converted;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["textToBin_ms"] = ms(conversion);
    state.counters["plain_ms"] = ms(plain);
    state.counters["ratio"] = ms(conversion) / ms(plain);
}

BENCHMARK(BM_BinToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadsOfTheBinariesAndWritesOfTheTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadsOfTheTextsAndWritesOfTheBinaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBinOverPlainWork)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
