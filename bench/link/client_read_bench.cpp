// The loader's read of a whole sensor through the client worker, against the simulated sensor
// on loopback: 64 types (a .typ of 268,288 bytes in block mode, its .inf, .bif and a .bmp)
// and 8 image groups of 10 images, read as the transfer dialog reads them ("P10", "P20", then
// the image memory). Then, in the same run, the same bytes copied over one plain socket into
// the same files.
//
// Counters: the wall time of the read, its transactions (from the simulator's journal), the
// time beyond the pauses every transaction must make (transactions x 30 ms), MB/s of the read
// without those pauses, MB/s of the plain copy, and the ratio of the two; and the processor
// time of the worker's thread, its own share of the read (the rest is the simulator's and
// the waits between the two). The time beyond the pauses also holds each pause's overrun, the
// time a thread takes to wake after 30 ms; pause_overrun_s estimates it from as many pauses
// of this thread, taken after the read.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/link/worker_bench_support.h"
#include "link/client_worker.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kStation = 1;
constexpr int kTypes = 64;
constexpr size_t kTypSize = 268288;
constexpr size_t kInfSize = 34;
constexpr size_t kBifSize = 52;
constexpr size_t kImageSize = 308278; // 640 x 480 at 8 bits with its palette
constexpr int kGroups = 8;
constexpr int kImagesPerGroup = 10;
constexpr auto kReadWait = std::chrono::minutes(5);

// The sensor's folder and the files the whole read leaves.
std::vector<FileCopy> PutSensor(const std::string& folder)
{
    std::vector<FileCopy> files;
    unsigned seed = 1;
    const auto put = [&](const std::string& source, const std::string& destination, const std::string& bytes) {
        CreateFolders(folder + source.substr(0, source.rfind('/') + 1));
        WriteWholeFile(folder + source, bytes);
        files.push_back({source, destination, bytes.size()});
    };
    for (int type = 1; type <= kTypes; ++type)
        for (const auto& [extension, size] : {std::pair{".typ", kTypSize}, std::pair{".inf", kInfSize},
                                              std::pair{".bif", kBifSize}, std::pair{".bmp", kImageSize}}) {
            const std::string name = Format("%04d", type) + extension;
            put(name, "temp/param/" + name, Bytes(size, seed++));
        }
    for (int group = 1; group <= kGroups; ++group) {
        const std::string name = Format("REC%08d", group);
        std::string info = "objtype = 0001\r\njudgement = OK\r\n";
        for (int image = 1; image <= kImagesPerGroup; ++image) {
            const std::string title = Format("%06d", (group - 1) * kImagesPerGroup + image);
            info += "image = " + title + "\r\n";
            put("image/" + name + "/" + title + ".bmp", "temp/image/" + name + "/" + title + ".bmp",
                Bytes(kImageSize, seed++));
        }
        put("image/" + name + "/image.inf", "temp/image/" + name + "/image.inf", info);
    }
    return files;
}

void WholeSensorRead(benchmark::State& state)
{
    for (auto _ : state) {
        ScopedProgramFolder program;
        TempFolder sensor;
        const std::vector<FileCopy> files = PutSensor(sensor.Path());
        uint64_t totalBytes = 0;
        for (const FileCopy& f : files)
            totalBytes += f.size;
        const std::string journal = program.Path() + "journal.txt";
        BenchLink link;
        if (!link.Start(sensor.Path(), journal, kStation)) {
            state.SkipWithError("the simulator did not start");
            return;
        }

        const Clock::time_point start = Clock::now();
        bool read = true;
        size_t listsDone = 0;
        for (const auto& [kind, name] : {std::pair{0, "P10"}, std::pair{0, "P20"}, std::pair{2, "0"}}) {
            link.Queue().PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_IMAGE_START, kStation, kind, name);
            read = read && link.Window().WaitForCode(WN_IMAGE_DONE, ++listsDone, kReadWait);
        }
        const double wall = Seconds(Clock::now() - start);
        const double workerCpu = link.WorkerCpu();
        link.Stop();
        if (!read || !SameFiles(files, sensor.Path(), program.Path())) {
            state.SkipWithError("the read did not complete or its files differ");
            return;
        }
        // The plain copy makes its files afresh, as the read did.
        std::filesystem::remove_all(program.Path() + "temp");
        for (const FileCopy& f : files)
            CreateFolders(program.Path() + f.destination.substr(0, f.destination.rfind('/')));
        const double plain = PlainCopy(files, sensor.Path(), program.Path());
        if (plain <= 0 || !SameFiles(files, sensor.Path(), program.Path())) {
            state.SkipWithError("the plain copy failed");
            return;
        }

        SetTransferCounters(state, totalBytes, wall, plain, journal, workerCpu, "read_MBps_without_pauses",
                            "read_vs_plain");
    }
}

BENCHMARK(WholeSensorRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
