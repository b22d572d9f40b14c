// BinToText and TextToBin of a folder of 64 object types, through the loaded library, next
// to plain writes and plain reads of the same text bytes.
#include <benchmark/benchmark.h>

#include <map>
#include <numeric>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/loaded_library.h"
#include "tests/support/temp_folder.h"

namespace {

struct Folders {
    ScopedProgramFolder program;
    TempFolder source, dest, plain;
    LoadedLibrary library{RDA410SP_LIBRARY_PATH};
    decltype(&BinToText) binToText = library.Bind<decltype(&BinToText)>("BinToText");
    decltype(&TextToBin) textToBin = library.Bind<decltype(&TextToBin)>("TextToBin");
    std::map<std::string, std::string> texts; // the working folder after one BinToText

    Folders()
    {
        std::vector<int> numbers(64);
        std::iota(numbers.begin(), numbers.end(), 1);
        setting_fixture::BuildSettingFolder(source.Path(), true, numbers);
        binToText(source.Path().c_str(), 0);
        const std::string work = program.Path() + "vcobj/";
        std::vector<FolderEntry> entries;
        ListFolder(work, entries);
        for (const FolderEntry& e : entries)
            ReadWholeFile(work + e.name, texts[e.name]);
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

void BM_PlainWritesOfTheTexts(benchmark::State& state)
{
    Folders& f = Shared();
    for (auto _ : state)
        for (const auto& [name, text] : f.texts)
            benchmark::DoNotOptimize(WriteWholeFile(f.plain.Path() + name, text));
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

void BM_TextToBin(benchmark::State& state)
{
    Folders& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [name, text] : f.texts)
            WriteWholeFile(f.Work() + name, text, nullptr, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.textToBin(f.dest.Path().c_str(), 0));
    }
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

void BM_PlainReadsOfTheTexts(benchmark::State& state)
{
    Folders& f = Shared();
    for (const auto& [name, text] : f.texts)
        WriteWholeFile(f.plain.Path() + name, text, nullptr, false);
    std::string contents;
    for (auto _ : state)
        for (const auto& [name, text] : f.texts)
            benchmark::DoNotOptimize(ReadWholeFile(f.plain.Path() + name, contents));
    state.SetBytesProcessed(state.iterations() * f.TextBytes());
}

BENCHMARK(BM_BinToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWritesOfTheTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadsOfTheTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
