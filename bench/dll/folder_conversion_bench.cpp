// BinToText and TextToBin of a folder of 64 object types, through the loaded library, each
// next to the plain file work of its side: reads of the files it reads and writes of the files
// it writes, through a temporary and a rename with the wait for the disk, as the library
// writes them, and for TextToBin the deletion of the texts it read, as the library deletes
// them. A create on a disk that freed many inodes shortly before takes longer (the file system
// passes over them to find a new one), so both sides delete the same number of files.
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
    // The texts that TextToBin reads and deletes, back in the working folder.
    void PutTextsBack()
    {
        for (const auto& [name, text] : texts)
            WriteWholeFile(Work() + name, text);
    }
    // The copies that the plain work of TextToBin reads and deletes, back in their folder.
    void PutPlainTextsBack()
    {
        for (const auto& [name, text] : texts)
            WriteWholeFile(plain.Path() + name, text);
    }
    // What BinToText does to files: read each binary file, write each text.
    void PlainWorkOfBinToText(std::string& contents)
    {
        for (const auto& [name, bytes] : binaries)
            benchmark::DoNotOptimize(ReadWholeFile(plainBinaries.Path() + name, contents));
        for (const auto& [name, text] : texts)
            benchmark::DoNotOptimize(WriteWholeFile(plain.Path() + name, text));
    }
    // What TextToBin does to files: read each text, write each binary file, delete each text.
    void PlainWorkOfTextToBin(std::string& contents)
    {
        for (const auto& [name, text] : texts)
            benchmark::DoNotOptimize(ReadWholeFile(plain.Path() + name, contents));
        for (const auto& [name, bytes] : binaries)
            benchmark::DoNotOptimize(WriteWholeFile(plainBinaries.Path() + name, bytes));
        for (const auto& [name, text] : texts)
            benchmark::DoNotOptimize(RemoveFile(plain.Path() + name));
    }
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

void BM_PlainReadsOfTheBinariesAndWritesOfTheTexts(benchmark::State& state)
{
    Folders& f = Shared();
    std::string contents;
    for (auto _ : state)
        f.PlainWorkOfBinToText(contents);
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

void BM_TextToBin(benchmark::State& state)
{
    Folders& f = Shared();
    for (auto _ : state) {
        // The texts are put back untimed and on the disk, so the conversion's own waits for
        // the disk do not also write them out.
        state.PauseTiming();
        f.PutTextsBack();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.textToBin(f.dest.Path().c_str(), 0));
    }
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

void BM_PlainReadsOfTheTextsAndWritesOfTheBinaries(benchmark::State& state)
{
    Folders& f = Shared();
    std::string contents;
    for (auto _ : state) {
        // The copies of the texts are put back as BM_TextToBin puts its texts back.
        state.PauseTiming();
        f.PutPlainTextsBack();
        state.ResumeTiming();
        f.PlainWorkOfTextToBin(contents);
    }
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

// A conversion and its plain file work in turn within each iteration, so that both meet the
// same load of a shared machine: "ratio" is the conversion's time over the plain work's.
// prepare runs untimed before each conversion, and puts back the files of both sides.
template <typename Prepare, typename Convert, typename Plain>
void ConversionOverPlainWork(benchmark::State& state, const char* conversionName, Prepare prepare, Convert convert,
                             Plain plainWork)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration conversion{}, plain{};
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        convert();
        const Clock::time_point converted = Clock::now();
        plainWork();
        conversion += converted - start;
        plain += Clock::now() - converted;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters[conversionName] = ms(conversion);
    state.counters["plain_ms"] = ms(plain);
    state.counters["ratio"] = ms(conversion) / ms(plain);
}

void BM_TextToBinOverPlainWork(benchmark::State& state)
{
    Folders& f = Shared();
    std::string contents;
    ConversionOverPlainWork(
        state, "textToBin_ms",
        [&] {
            f.PutTextsBack();
            f.PutPlainTextsBack();
        },
        [&] { benchmark::DoNotOptimize(f.textToBin(f.dest.Path().c_str(), 0)); },
        [&] { f.PlainWorkOfTextToBin(contents); });
}

// The same for BinToText: reads of the binary files, writes of the texts.
void BM_BinToTextOverPlainWork(benchmark::State& state)
{
    Folders& f = Shared();
    std::string contents;
    ConversionOverPlainWork(
        state, "binToText_ms", [] {}, [&] { benchmark::DoNotOptimize(f.binToText(f.source.Path().c_str(), 0)); },
        [&] { f.PlainWorkOfBinToText(contents); });
}

BENCHMARK(BM_BinToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadsOfTheBinariesAndWritesOfTheTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadsOfTheTextsAndWritesOfTheBinaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBinOverPlainWork)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BinToTextOverPlainWork)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
