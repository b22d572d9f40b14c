// gleanor's data classes beside plain loops that do the same work on the same data: the
// statistics' Compute against reading and summing the values, histogram counting against
// inserting into std::map, the trend CSV writer against snprintf and fwrite, and the result
// writer's passes against a loop that writes and flushes the same bytes into the same files.
// The ratios to the plain loops are printed after the run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/setup_dll_binder.h"
#include "harvmon/histgram_data.h"
#include "harvmon/result_data.h"
#include "harvmon/result_statistics.h"
#include "harvmon/result_writer.h"
#include "harvmon/trend_data.h"
#include "link/link_context.h"
#include "platform/format.h"

namespace {

// Result data of `modules` modules with `perModule` items each, 4-byte integers and doubles
// taking turns; `seed` varies the values.
std::string MakeData(int modules, int perModule, uint32_t seed)
{
    // Each module block is an 8-byte header (the module index from 0, then 1) followed by its
    // items. With 8 items a block takes 8 + 4 * 4 + 4 * 8 = 56 bytes. Placement and TrendSnprintf
    // compute their offsets from this layout, so a change here must be made there too.
    std::string data;
    // Appends the lowest `bytes` bytes of the value, least significant first, whatever the byte
    // order of the host.
    const auto put = [&data](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i, value >>= 8)
            data += static_cast<char>(value & 0xFF);
    };
    for (int m = 0; m < modules; ++m) {
        put(static_cast<uint32_t>(m), 4);
        put(1, 4);
        for (int i = 0; i < perModule; ++i) {
            // Unsigned arithmetic wraps, so the sequence is the same in each run for a given seed.
            // Seed 0 becomes 12345, and the first item is then 12345 >> 8 = 48.
            seed = seed * 1103515245u + 12345u;
            if (i % 2 == 0) {
                // The shift leaves at most 24 bits, so the integer stays below 16,777,216 and
                // reads as positive even when taken as signed.
                put(seed >> 8, 4);
            } else {
                // Gives 0.00 to 999.99 in steps of a hundredth.
                const double value = static_cast<double>(seed % 100000) / 100.0;
                uint64_t bits = 0;
                // The bit pattern is copied into an integer so that the double goes through the
                // same byte-by-byte append as the integers.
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
    // The same 10 and 3 are the width and precision that TrendSnprintf hands to its format; the
    // two must agree for both trend benchmarks to produce the same columns.
    item.columnFrom = 10;
    item.columnTo = 3;
    return item;
}

// --- Compute over 50 records of 64 items (8 modules of 8) -------------------------------

constexpr int kModules = 8, kPerModule = 8, kRecords = 50;

// Size and absolute byte offset of one item within a record made by MakeData.
struct Placed {
    int32_t size;
    int64_t offset;
};

// Walks the layout of MakeData without reading any data. The first module's items lie at 8, 12,
// 20, 24 and so on up to 48, the block ends at 56, and the second module's first item is at 64
// after its own header.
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

// Built on the first call and kept for the rest of the process, so both Compute benchmarks read
// identical records. Callers fetch it before their timed loop, which keeps the construction out of
// the measurement.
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
        // The totals start from zero in each iteration; otherwise they would grow with the number
        // of iterations the library chooses.
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(squares.begin(), squares.end(), 0.0);
        for (const std::string& record : records)
            for (size_t i = 0; i < placed.size(); ++i) {
                // The result is dereferenced without a check, which relies on Placement giving
                // offsets and sizes that lie inside the record.
                const double value = ReadRawValue(record, placed[i].offset, placed[i].size)->AsDouble();
                sums[i] += value;
                squares[i] += value * value;
            }
        // The sums are not used afterwards, so without these calls the optimizer could drop the
        // loop that fills them.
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
        // Modules are numbered from 1 here, while the header in the data counts from 0. Item 10
        // belongs to module 10 / 8 + 1 = 2.
        const int module = static_cast<int>(i) / kPerModule + 1;
        const std::string name = "Item" + std::to_string(i);
        // Offset of the module's first item, just behind the 8-byte header. Positions are relative
        // to it: for item 10 the block starts at 64, the item lies at 76, and its position is 12.
        const int64_t block = placed[i - i % kPerModule].offset;
        ItemPosition at;
        at.size = placed[i].size;
        at.position = static_cast<int32_t>(placed[i].offset - block);
        at.blockOffset = static_cast<int32_t>(block);
        stats.SetItemPosition(module, "-1", name, at);
        stats.AddItemDef(module, "-1", name, 0, "", "", 1);
    }
    // The records are added once, before the timed loop, so the benchmark times the computation
    // over records already held and not their intake. The data pointers lead into the static
    // records, which outlive `stats`.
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

// Records of 72 bytes: 8 zero bytes where MakeData has a module header, then eight doubles.
// Building them once lets both histogram benchmarks count the same values.
const std::vector<std::string>& HistgramRecords()
{
    static const std::vector<std::string> records = [] {
        std::vector<std::string> made;
        uint32_t turn = 0;
        for (int r = 0; r < kHistgramRecords; ++r) {
            std::string data(8, '\0');
            for (int i = 0; i < kHistgramItems; ++i) {
                // 7919 shares no factor with 20,000, so 20,000 consecutive turns give each value
                // once, in scattered order. An item sees every eighth turn and so gets 2,500
                // distinct values, ten times each over the 25,000 records. Dividing by 8 is exact
                // in binary, so equal values are equal as map keys. The largest product, 199,999 *
                // 7919, still fits 32 bits.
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
        // Fresh maps in each iteration, as HistgramAddRecord makes a fresh object, so that both
        // pay for inserting the distinct values and for freeing them.
        std::vector<std::map<double, int>> bins(kHistgramItems);
        for (const std::string& record : records)
            for (int i = 0; i < kHistgramItems; ++i) {
                double value = 0;
                // Skips the 8 leading bytes; memcpy reads the double without asking for an aligned
                // address.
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
        // Creating the object and defining its items is part of the measured time, but is small
        // beside the 25,000 records added after it.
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

// 100,000 records of 2 * 56 = 112 bytes, about 11 MB, kept for the whole process and shared by the
// trend benchmarks.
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
    // The process id keeps two benchmark processes running at the same time from writing to the
    // same file.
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
        // Long enough for each piece: the date and time with commas take 21 characters, and the
        // largest integer, 16777215.000 with its comma, takes 13. The returned length can
        // therefore be used as the number of bytes to write.
        char line[64];
        for (const std::string& record : records) {
            int n = std::snprintf(line, sizeof line, "%04d/%02d/%02d,%02d:%02d:%02d,", 2024, 3, 5, 10, 0, 0);
            std::fwrite(line, 1, static_cast<size_t>(n), file);
            int64_t offset = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                // At items 0 and 8 a new module block begins, so its 8-byte header is stepped over
                // before the item is read.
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
            // The order matters: fflush hands the buffered text to the system, and fsync then
            // forces it to the disk. With fsync first, text still in the buffer would miss it.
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
    // Sizes alternate over the flat index just as in MakeData, which works because a module has an
    // even number of items. Items 0 to 7 go to module 1 and 8 to 15 to module 2.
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

// --- Result writer: 10,000 records of 4 KB data with two 300 KB images each -------------

constexpr int kWriterRecords = 10000;
// One record comes to 4,096 + 2 * 307,200 = 618,496 bytes, so a run writes about 6.2 GB and a
// chunk of 200 holds about 124 MB. The number of records must stay a multiple of the chunk,
// because the loops below fill whole chunks.
constexpr size_t kWriterDataBytes = 4096;
constexpr size_t kWriterImageBytes = 300 * 1024;
// Records queued per pass, as the sensors fill a store between two passes; it also keeps the
// stores' copies to a few hundred megabytes.
constexpr int kWriterChunk = 200;
// These numbers also appear as text in the settings path that WriterPass creates, sta001/0005.inf,
// which has to follow a change here.
constexpr int kWriterStation = 1, kWriterType = 5;

// One record every 36 ms from 10:00:00: six minutes, so six pairs.
SystemTime WriterTime(int index)
{
    // Index 1700 gives 61,200 ms, that is 10:01:01.200, and the last index, 9999, gives
    // 10:05:59.964. Nothing carries into the hour, so an index of 100,000 or more would yield a
    // minute of 60.
    const int ms = index * 36;
    SystemTime time;
    time.year = 2024;
    time.month = 3;
    time.day = 5;
    time.hour = 10;
    time.minute = static_cast<uint16_t>(ms / 60000);
    time.second = static_cast<uint16_t>(ms / 1000 % 60);
    time.milliseconds = static_cast<uint16_t>(ms % 1000);
    return time;
}

// One data block and one image serve all records, so both writer benchmarks write equal contents
// and spend no time making them.
struct WriterBytes {
    std::string data = std::string(kWriterDataBytes, 'd');
    ResultBytes image = ResultBytes(kWriterImageBytes, 'i');
};
const WriterBytes& Bytes()
{
    static const WriterBytes bytes;
    return bytes;
}

// A fresh folder under the temporary folder for one run, removed by the destructor.
class BenchFolder {
public:
    BenchFolder()
    {
        // mkdtemp replaces the six X in place, hence the writable buffer, and creates the folder
        // under that unique name. The path ends with a slash because callers append names
        // directly; it is empty if the folder could not be made.
        std::string pattern = (std::filesystem::temp_directory_path() / "rda410-writer-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~BenchFolder()
    {
        // The overload with an error code reports a failed removal through it, where the other
        // would throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriterPass(benchmark::State& state)
{
    static const CSetupDllBinder noLibrary; // the records carry no image information
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the folder can be deleted at a chosen moment, while the timing
        // is paused, and not at the end of the scope.
        auto folder = std::make_unique<BenchFolder>();
        LinkContext link;
        CResultWriter writer(link, noLibrary, nullptr);
        writer.Settings().resultFolder = folder->Path() + "result";
        writer.Settings().settingsFolder = folder->Path() + "fileformat/";
        writer.Settings().collectResults = true;
        writer.Settings().collectImages = true;
        std::filesystem::create_directories(writer.Settings().settingsFolder + "sta001");
        std::filesystem::create_directories(writer.Settings().resultFolder);
        std::FILE* inf = std::fopen((writer.Settings().settingsFolder + "sta001/0005.inf").c_str(), "wb");
        if (inf)
            std::fclose(inf);
        writer.BuildWriterKeyList({kWriterStation});
        writer.StartRun();
        link.samplingState = SAMPLING_RESULTS_AND_IMAGES;
        // Timing runs only while the writer passes.
        for (int first = 0; first < kWriterRecords; first += kWriterChunk) {
            // The store is looked up again for each chunk from the selector's current value, so a
            // selector that has changed since the last pass is followed.
            CResultStore& store = link.StoreToDrain(link.storeSelector.load());
            for (int i = first; i < first + kWriterChunk; ++i) {
                ImageList images{{Bytes().image, "A.bmp"}, {Bytes().image, "B.bmp"}};
                ResultRecord record;
                record.data = Bytes().data.data();
                record.dataLength = kWriterDataBytes;
                record.images = &images;
                record.arrivalTime = WriterTime(i);
                store.AddRecord(kWriterStation, kWriterType, record);
            }
            state.ResumeTiming();
            writer.RunPass(false);
            state.PauseTiming();
        }
        // A pass that left records behind would look faster than it is, so the result counts only
        // if all 10,000 were processed and both stores are empty.
        if (writer.Counts().processedResults != kWriterRecords || link.stores[0].HasRecords(-1, -1) ||
            link.stores[1].HasRecords(-1, -1))
            state.SkipWithError("the writer did not write every record");
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWriterRecords);
}
// A single iteration, since one already writes gigabytes. Real time is used because CPU time would
// leave out the waiting for the disk. Both settings become part of the reported name that
// PrintRatios looks up.
BENCHMARK(WriterPass)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same files with the same bytes: per minute a .dat appended to and its .cnt, two image
// files per record, each write flushed, each file opened and closed as the writer does.
void WriterPlainLoop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchFolder>();
        // Date and hour are fixed because the times from WriterTime stay within that hour.
        const std::string hour = folder->Path() + "result/20240305/1000/";
        std::filesystem::create_directories(hour);
        state.ResumeTiming();
        std::string countPath;
        uint32_t count = 0;
        const auto writeCount = [&countPath, &count] {
            // Before the first record there is no path yet and nothing is written. Later calls
            // replace the file's content with the current 4-byte count.
            if (std::FILE* cnt = countPath.empty() ? nullptr : std::fopen(countPath.c_str(), "wb")) {
                std::fwrite(&count, sizeof count, 1, cnt);
                std::fclose(cnt);
            }
        };
        // Matches no real minute, so the first record starts a pair.
        int minute = -1;
        for (int first = 0; first < kWriterRecords; first += kWriterChunk) {
            // The .dat is opened anew in each chunk and closed at its end, while the count and its
            // path live on across chunks.
            std::FILE* dat = nullptr;
            for (int i = first; i < first + kWriterChunk; ++i) {
                const SystemTime time = WriterTime(i);
                const std::string base = Format("%s%03d_%04d_10%02d%02d", hour.c_str(), kWriterStation, kWriterType,
                                                time.minute, time.second);
                if (time.minute != minute) {
                    // The old minute's count has to be written before the path and the counter are
                    // replaced below.
                    writeCount();
                    if (dat)
                        std::fclose(dat);
                    dat = nullptr;
                    minute = time.minute;
                    // The first record of a minute names the pair: index 1667 falls at 60,012 ms,
                    // which gives 001_0005_100100.cnt.
                    countPath = base + ".cnt";
                    count = 0;
                }
                // Reached after a change of minute and at the start of each chunk. The name comes
                // from the count file's, with its last four characters replaced, and append mode
                // continues a .dat begun in an earlier chunk.
                if (!dat)
                    dat = std::fopen((countPath.substr(0, countPath.size() - 4) + ".dat").c_str(), "ab");
                const uint32_t length = kWriterDataBytes;
                std::fwrite(&time, sizeof time, 1, dat);
                std::fwrite(&length, sizeof length, 1, dat);
                std::fwrite(Bytes().data.data(), 1, kWriterDataBytes, dat);
                std::fflush(dat);
                // Raised before the images are named, so their numbers start at 000001 in each
                // minute and match the record's place in the .dat.
                ++count;
                for (const char* name : {"A.bmp", "B.bmp"}) {
                    const std::string path = Format("%s_%06u_%s", base.c_str(), count, name);
                    if (std::FILE* image = std::fopen(path.c_str(), "wb")) {
                        std::fwrite(Bytes().image.data(), 1, kWriterImageBytes, image);
                        std::fflush(image);
                        std::fclose(image);
                    }
                }
            }
            // Brings the count file up to date at the end of the chunk, even when the minute goes
            // on in the next one.
            writeCount();
            if (dat)
                std::fclose(dat);
        }
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWriterRecords);
}
BENCHMARK(WriterPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Prints the usual console output and also remembers the time per iteration under each benchmark's
// name, from which PrintRatios compares the pairs once the runs are over.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as means are left out. When a benchmark is repeated, a later run
        // overwrites the earlier one, so the last repetition is the one compared.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf("\nTime of each class against its plain loop over the same data:\n");
        // The names must equal the registered ones to the letter, including the capture name and
        // the suffixes added by Iterations and UseRealTime; otherwise the pair is silently missing
        // from the output.
        const char* pairs[][2] = {{"Compute", "ComputeLoop"},
                                  {"HistgramAddRecord", "HistgramMap"},
                                  {"TrendWriteCsv", "TrendSnprintf/plain"},
                                  {"TrendWriteCsv", "TrendSnprintf/fsync"},
                                  {"WriterPass/iterations:1/real_time", "WriterPlainLoop/iterations:1/real_time"}};
        for (const auto& pair : pairs) {
            const auto ours = seconds_.find(pair[0]);
            const auto base = seconds_.find(pair[1]);
            // A pair is skipped if either side did not run, for instance because of a filter on
            // the command line. A ratio below 1 means the class was faster: 2 ms against 4 ms
            // prints 0.50x.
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
    // Takes the library's own flags out of the arguments and has to come before the run, which
    // obeys them. The ratios can be printed only after the run, when the reporter has gathered its
    // times.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
