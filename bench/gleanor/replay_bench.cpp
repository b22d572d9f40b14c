// Replay of a stored history of 100,000 results of three keys (50,000, 30,000 and 20,000
// results of 16 items), written once per run as the result writer lays it out:
// - the page reading through the whole history, a page of 1000 records per key at a time,
//   against a plain fread of the same .dat files with their record headers parsed; and the
//   replay store's peak memory, as malloc's bytes in use (mallinfo2) above those before the
//   first page;
// - the main dialog of a program whose settings list the 16 items of station 1, type 1,
//   shown offscreen: the history chosen through the data-read dialog and paged through to its
//   end in the histogram tab and in the trend tab, the pages read on the dialog's worker
//   thread. Reported per tab: the time per page and the longest the GUI thread stayed away
//   from its event loop (a 1 ms timer's worst lateness) while turning pages, and apart from
//   that the stretch of the data-read command itself (the range's folders scanned).
// The files are in the page cache for both sides: the tree was just written.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "bench/gleanor/bench_dialog.h"
#include "bench/gleanor/result_records.h"
#include "bench/support/window_bench_main.h"
#include "common/little_endian.h"
#include "common/setup_dll_binder.h"
#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/replay_pages.h"
#include "link/result_store.h"
#include "platform/program_folder.h"
#include "ui/tab_control.h"

namespace {

constexpr int kPageSize = 1000;
const std::vector<gleanor_bench::HistoryKey> kKeys = {{1, 1, 50000}, {2, 1, 30000}, {3, 1, 20000}};
constexpr int kResults = 100000;

// Page turns of the dialog stop here at the latest, whatever happens.
constexpr int kPagingLimitMs = 600000;
// The page turns whose lateness is also reported on its own.
constexpr int kFirstPages = 5;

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
        return RunDataFiles(ResultFolder(), gleanor_bench::kHistoryStart, gleanor_bench::kHistoryEnd);
    }();
    return files;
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
    gleanor_bench::PlaceLibrary();
    CSetupDllBinder binder;
    if (!binder.LoadNewestDll()) {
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

// The stretches between the ticks of a 1 ms timer on the GUI thread: a stretch longer than
// the interval is time the thread spent away from its event loop. Each stretch counts for
// what the tick before it started.
class LoopProbe {
public:
    enum Stretch { DATA_READ, FIRST_PAGES, PAGES, STRETCHES };

    LoopProbe() { clock_.start(); }
    void Tick(Stretch ended)
    {
        const qint64 now = clock_.nsecsElapsed();
        if (last_ >= 0)
            worst_[ended] = std::max(worst_[ended], now - last_ - 1000000);
        last_ = now;
    }
    double WorstLateMs(Stretch stretch) const { return static_cast<double>(worst_[stretch]) / 1e6; }
    double ElapsedMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 worst_[STRETCHES] = {};
};

// The whole history paged through in the tab: the data-read command chooses the run's range,
// then the next page is asked for whenever the one before has been read and shown, all from
// the timer's ticks so that every step runs from the event loop as a click would. The worst
// lateness over the first five page turns is reported apart from that over all of them: the
// store is a list walked from its head for each record shown.
void PageThroughHistory(benchmark::State& state, int tab)
{
    if (HistoryFiles().empty()) {
        state.SkipWithError("the history was not written");
        return;
    }
    CHarvMonIni ini;
    ini.SetFileName(HARVMON_INI_NAME);
    ini.SetString(HARVMON_RESULT_SAVEPATH, ResultFolder());
    // The data read of an earlier tab kept the result folder as its history path, whose parent
    // the next one would search: each tab starts from the result folder.
    ini.SetString(HARVMON_RESULT_ROADPATH, "");
    ini.SetValue(HARVMON_SET_DISPLAYNUM, 0);
    BenchGleanor gleanor;
    if (!gleanor.Open(state))
        return;
    CGleanorApp& app = gleanor.App();
    CGleanorDlg& dialog = gleanor.Dialog();
    dialog.show();
    if (auto* tabs = dialog.Item<CTabControl>(IDC_GRAPH_TAB))
        tabs->setCurrentIndex(tab);
    if (app.graphTab != tab) {
        state.SkipWithError("the tab was not chosen");
        return;
    }
    SystemTime start, end;
    ParseRunTimeText(gleanor_bench::kHistoryStart, start);
    ParseRunTimeText(gleanor_bench::kHistoryEnd, end);
    const int pageSize = dialog.ReplayPageRecords();
    double totalMs = 0;
    int pages = 0;
    double late[LoopProbe::STRETCHES] = {};
    for (auto _ : state) {
        gleanor.Host().QueueModal([start, end](CDialog& modal) {
            auto& read = static_cast<CDataReadDlg&>(modal);
            read.SetRange(start, end);
            read.OnOK();
        });
        LoopProbe probe;
        QEventLoop loop;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        LoopProbe::Stretch stretch = LoopProbe::DATA_READ;
        pages = 0;
        QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
            probe.Tick(stretch);
            stretch = pages <= kFirstPages ? LoopProbe::FIRST_PAGES : LoopProbe::PAGES;
            if (dialog.ReplayLoading())
                return;
            if (pages == 0) {
                stretch = LoopProbe::DATA_READ;
                dialog.OnDataRead();
                pages = 1;
                return;
            }
            if (!ReplayControlState(true, dialog.Replay(), pageSize, 1, 1).nextEnabled) {
                loop.quit();
                return;
            }
            dialog.OnReplayNext();
            ++pages;
        });
        QTimer::singleShot(kPagingLimitMs, &loop, &QEventLoop::quit);
        ticks.start();
        loop.exec();
        ticks.stop();
        totalMs += probe.ElapsedMs();
        for (int i = 0; i < LoopProbe::STRETCHES; ++i)
            late[i] = std::max(late[i], probe.WorstLateMs(static_cast<LoopProbe::Stretch>(i)));
        if (app.displayMode != COLLECT_REPLAY || dialog.Replay().recordsRead != kKeys.front().records)
            state.SkipWithError("the dialog did not replay the whole history");
    }
    const double msPerPage = totalMs / static_cast<double>(state.iterations()) / std::max(pages, 1);
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = msPerPage;
    state.counters["worst_late_ms"] = std::max(late[LoopProbe::FIRST_PAGES], late[LoopProbe::PAGES]);
    state.counters["first_pages_late_ms"] = late[LoopProbe::FIRST_PAGES];
    state.counters["data_read_late_ms"] = late[LoopProbe::DATA_READ];
    if (plainSeconds > 0 && plainRecords > 0)
        state.counters["ratio_to_fread"] = msPerPage / (plainSeconds * 1000 / pages);
}

void BM_DialogPagesHistogramTab(benchmark::State& state)
{
    PageThroughHistory(state, GRAPH_TAB_HISTOGRAM);
}

void BM_DialogPagesTrendTab(benchmark::State& state)
{
    PageThroughHistory(state, GRAPH_TAB_TREND);
}

BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadReplayPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DialogPagesHistogramTab)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DialogPagesTrendTab)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "gleanor-replay", [] {});
}
