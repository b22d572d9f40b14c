// OutPutCSV of a folder of 64 object types with every section, through the loaded library,
// next to plain 64 KiB write() calls of the same document bytes through a temporary beside
// the document, closed and renamed over it as OutPutCSV does.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/loaded_library.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr DWORD kAllSections = 0x7FF;
constexpr size_t kPlainWriteSize = 64 * 1024;

struct Folder {
    ScopedProgramFolder program;
    TempFolder source, out;
    LoadedLibrary library{RDA410SP_LIBRARY_PATH};
    decltype(&OutPutCSV) outPutCsv = library.Bind<decltype(&OutPutCSV)>("OutPutCSV");
    CStringList typFiles, sysFiles;
    std::string document; // the bytes of one OutPutCSV

    Folder()
    {
        std::vector<int> numbers(64);
        std::iota(numbers.begin(), numbers.end(), 1);
        setting_fixture::BuildSettingFolder(source.Path(), true, numbers);
        sysFiles.push_back(source.Path() + "system.sys");
        for (const int n : numbers)
            typFiles.push_back(source.Path() + setting_fixture::ObjectTitle(n) + ".typ");
        Write();
        ReadWholeFile(Csv(), document);
    }
    std::string Csv() const { return out.Path() + "setting.csv"; }
    void Write(DWORD mask = kAllSections) { outPutCsv(Csv(), mask, "1-64", &typFiles, &sysFiles); }
};

Folder& Shared()
{
    static Folder folder;
    return folder;
}

void BM_OutPutCsv(benchmark::State& state)
{
    Folder& f = Shared();
    if (!f.outPutCsv || f.document.empty()) {
        state.SkipWithError("no document");
        return;
    }
    for (auto _ : state)
        f.Write();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.document.size()));
    state.counters["document_bytes"] = static_cast<double>(f.document.size());
}

// Every file read and only the header lines written: what reading the folder costs.
void BM_OutPutCsvHeadersOnly(benchmark::State& state)
{
    Folder& f = Shared();
    for (auto _ : state)
        f.Write(0);
}

void BM_PlainWritesOfTheDocument(benchmark::State& state)
{
    Folder& f = Shared();
    const std::string temp = f.out.Path() + ".setting.csv.plain";
    const std::string target = f.out.Path() + "plain.csv";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        for (size_t at = 0; at < f.document.size(); at += kPlainWriteSize) {
            const size_t n = std::min(kPlainWriteSize, f.document.size() - at);
            benchmark::DoNotOptimize(::write(fd, f.document.data() + at, n));
        }
        ::close(fd);
        ::rename(temp.c_str(), target.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.document.size()));
}

BENCHMARK(BM_OutPutCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutPutCsvHeadersOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWritesOfTheDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
