// gleanor's data classes beside plain loops that do the same work on the same data: the
// statistics' Compute against reading and summing the values, histogram counting against
// inserting into std::map, and the trend CSV writer against snprintf and fwrite. The ratios
// to the plain loops are printed after the run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/setup_dll_binder.h"
#include "harvmon/histgram_data.h"
#include "harvmon/result_data.h"
#include "harvmon/result_statistics.h"
#include "harvmon/trend_data.h"

namespace {

// Result data of `modules` modules with `perModule` items each, 4-byte integers and doubles
// taking turns; `seed` varies the values.
std::string MakeData(int modules, int perModule, uint32_t seed)
{
    std::string data;
    const auto put = [&data](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i, value >>= 8)
            data += static_cast<char>(value & 0xFF);
    };
    for (int m = 0; m < modules; ++m) {
        put(static_cast<uint32_t>(m), 4);
        put(1, 4);
        for (int i = 0; i < perModule; ++i) {
            seed = seed * 1103515245u + 12345u;
            if (i % 2 == 0) {
                put(seed >> 8, 4);
            } else {
                const double value = static_cast<double>(seed % 100000) / 100.0;
                uint64_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                put(bits, 8);
            }
        }
    }
    return data;
}

ResultItemDef Item(int module, int index, int size)
{
    ResultItemDef item;
    item.moduleNo = module;
    std::snprintf(item.moduleName, sizeof item.moduleName, "Module%d", module);
    std::snprintf(item.modelNo, sizeof item.modelNo, "-1");
    std::snprintf(item.name, sizeof item.name, "Item%d", index);
    item.size = size;
    item.columnFrom = 10;
    item.columnTo = 3;
    return item;
}

// --- Compute over 50 records of 64 items (8 modules of 8) -------------------------------

constexpr int kModules = 8, kPerModule = 8, kRecords = 50;

struct Placed {
    int32_t size;
    int64_t offset;
};

std::vector<Placed> Placement()
{
    std::vector<Placed> placed;
    int64_t offset = 0;
    for (int m = 0; m < kModules; ++m) {
        offset += 8;
        for (int i = 0; i < kPerModule; ++i) {
            const int size = i % 2 == 0 ? 4 : 8;
            placed.push_back({size, offset});
            offset += size;
        }
    }
    return placed;
}

const std::vector<std::string>& ComputeRecords()
{
    static const std::vector<std::string> records = [] {
        std::vector<std::string> made;
        for (int r = 0; r < kRecords; ++r)
            made.push_back(MakeData(kModules, kPerModule, static_cast<uint32_t>(r)));
        return made;
    }();
    return records;
}

void ComputeLoop(benchmark::State& state)
{
    const std::vector<Placed> placed = Placement();
    const std::vector<std::string>& records = ComputeRecords();
    std::vector<double> sums(placed.size()), squares(placed.size());
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(squares.begin(), squares.end(), 0.0);
        for (const std::string& record : records)
            for (size_t i = 0; i < placed.size(); ++i) {
                const double value = ReadRawValue(record, placed[i].offset, placed[i].size)->AsDouble();
                sums[i] += value;
                squares[i] += value * value;
            }
        benchmark::DoNotOptimize(sums.data());
        benchmark::DoNotOptimize(squares.data());
    }
}
BENCHMARK(ComputeLoop);

void Compute(benchmark::State& state)
{
    static const CSetupDllBinder noLibrary; // the records carry no image information
    CResultStatistics stats(noLibrary);
    const std::vector<Placed> placed = Placement();
    for (size_t i = 0; i < placed.size(); ++i) {
        const int module = static_cast<int>(i) / kPerModule + 1;
        const std::string name = "Item" + std::to_string(i);
        const int64_t block = placed[i - i % kPerModule].offset;
        ItemPosition at;
        at.size = placed[i].size;
        at.position = static_cast<int32_t>(placed[i].offset - block);
        at.blockOffset = static_cast<int32_t>(block);
        stats.SetItemPosition(module, "-1", name, at);
        stats.AddItemDef(module, "-1", name, 0, "", "", 1);
    }
    for (const std::string& data : ComputeRecords()) {
        ImageList images;
        ResultRecord record;
        record.data = data.data();
        record.dataLength = static_cast<uint32_t>(data.size());
        record.images = &images;
        stats.AddRecord(true, record, StatisticsView{});
    }
    for (auto _ : state) {
        stats.Compute(0);
        benchmark::DoNotOptimize(stats.Values(0).size());
    }
}
BENCHMARK(Compute);

// --- Histogram: 200,000 values with 20,000 distinct ------------------------------------

constexpr int kHistgramItems = 8, kHistgramRecords = 25000, kDistinct = 20000;

const std::vector<std::string>& HistgramRecords()
{
    static const std::vector<std::string> records = [] {
        std::vector<std::string> made;
        uint32_t turn = 0;
        for (int r = 0; r < kHistgramRecords; ++r) {
            std::string data(8, '\0');
            for (int i = 0; i < kHistgramItems; ++i) {
                const double value = static_cast<double>((turn++ * 7919u) % kDistinct) / 8.0;
                char bytes[8];
                std::memcpy(bytes, &value, sizeof bytes);
                data.append(bytes, sizeof bytes);
            }
            made.push_back(std::move(data));
        }
        return made;
    }();
    return records;
}

void HistgramMap(benchmark::State& state)
{
    const std::vector<std::string>& records = HistgramRecords();
    for (auto _ : state) {
        std::vector<std::map<double, int>> bins(kHistgramItems);
        for (const std::string& record : records)
            for (int i = 0; i < kHistgramItems; ++i) {
                double value = 0;
                std::memcpy(&value, record.data() + 8 + 8 * i, sizeof value);
                ++bins[static_cast<size_t>(i)][value];
            }
        benchmark::DoNotOptimize(bins.data());
    }
    state.SetItemsProcessed(state.iterations() * kHistgramItems * kHistgramRecords);
}
BENCHMARK(HistgramMap)->Unit(benchmark::kMillisecond);

void HistgramAddRecord(benchmark::State& state)
{
    const std::vector<std::string>& records = HistgramRecords();
    const SystemTime time{2024, 3, 5, 1, 10, 0, 0, 0};
    for (auto _ : state) {
        CHistgramData histgram;
        for (int i = 0; i < kHistgramItems; ++i)
            histgram.AddItemDef(1, 1, Item(1, i, 8));
        for (const std::string& record : records)
            histgram.AddRecord(1, 1, record.data(), static_cast<uint32_t>(record.size()), time);
        benchmark::DoNotOptimize(histgram.Histgrams(1, 1).size());
    }
    state.SetItemsProcessed(state.iterations() * kHistgramItems * kHistgramRecords);
}
BENCHMARK(HistgramAddRecord)->Unit(benchmark::kMillisecond);

// --- Trend CSV: 100,000 rows of 16 items ----------------------------------------------

constexpr int kTrendRows = 100000, kTrendModules = 2, kTrendPerModule = 8;

const std::vector<std::string>& TrendRecords()
{
    static const std::vector<std::string> records = [] {
        std::vector<std::string> made;
        for (int r = 0; r < kTrendRows; ++r)
            made.push_back(MakeData(kTrendModules, kTrendPerModule, static_cast<uint32_t>(r)));
        return made;
    }();
    return records;
}

std::string TrendPath(const char* name)
{
    return std::string(P_tmpdir) + "/" + name + "-" + std::to_string(::getpid()) + ".csv";
}

// The same text by snprintf and fwrite; with `durable` also flushed to the disk, as the
// writer's file is before it takes the file's name.
void TrendSnprintf(benchmark::State& state, bool durable)
{
    const std::vector<std::string>& records = TrendRecords();
    const std::string path = TrendPath("rda410-trend-plain");
    std::vector<int32_t> sizes;
    for (int i = 0; i < kTrendModules * kTrendPerModule; ++i)
        sizes.push_back(i % 2 == 0 ? 4 : 8);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        char line[64];
        for (const std::string& record : records) {
            int n = std::snprintf(line, sizeof line, "%04d/%02d/%02d,%02d:%02d:%02d,", 2024, 3, 5, 10, 0, 0);
            std::fwrite(line, 1, static_cast<size_t>(n), file);
            int64_t offset = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                if (i % kTrendPerModule == 0)
                    offset += 8;
                const double value = ReadRawValue(record, offset, sizes[i])->AsDouble();
                n = std::snprintf(line, sizeof line, "%*.*f,", 10, 3, value);
                std::fwrite(line, 1, static_cast<size_t>(n), file);
                offset += sizes[i];
            }
            std::fwrite("\r\n", 1, 2, file);
        }
        if (durable) {
            std::fflush(file);
            ::fsync(::fileno(file));
        }
        std::fclose(file);
    }
    ::unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * kTrendRows);
}
BENCHMARK_CAPTURE(TrendSnprintf, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrendSnprintf, fsync, true)->Unit(benchmark::kMillisecond);

void TrendWriteCsv(benchmark::State& state)
{
    const std::vector<std::string>& records = TrendRecords();
    CTrendData trend;
    for (int i = 0; i < kTrendModules * kTrendPerModule; ++i)
        trend.AddItemDef(1, 1, Item(i / kTrendPerModule + 1, i, i % 2 == 0 ? 4 : 8));
    TrendCsvRequest request;
    request.station = 1;
    request.type = 1;
    request.path = TrendPath("rda410-trend");
    const SystemTime time{2024, 3, 2, 5, 10, 0, 0, 0};
    for (auto _ : state) {
        // Writing consumes the records: they are added again outside the timing.
        state.PauseTiming();
        for (const std::string& record : records)
            trend.AddRecord(1, 1, record.data(), static_cast<uint32_t>(record.size()), time);
        state.ResumeTiming();
        if (trend.WriteCsv(request) != TREND_CSV_DONE)
            state.SkipWithError("the trend file was not written");
    }
    ::unlink(request.path.c_str());
    state.SetItemsProcessed(state.iterations() * kTrendRows);
}
BENCHMARK(TrendWriteCsv)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf("\nTime of each class against its plain loop over the same data:\n");
        const char* pairs[][2] = {{"Compute", "ComputeLoop"},
                                  {"HistgramAddRecord", "HistgramMap"},
                                  {"TrendWriteCsv", "TrendSnprintf/plain"},
                                  {"TrendWriteCsv", "TrendSnprintf/fsync"}};
        for (const auto& pair : pairs) {
            const auto ours = seconds_.find(pair[0]);
            const auto base = seconds_.find(pair[1]);
            if (ours != seconds_.end() && base != seconds_.end() && base->second > 0)
                std::printf("  %-18s / %-20s %7.2fx\n", pair[0], pair[1], ours->second / base->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
