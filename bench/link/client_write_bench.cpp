// The loader's parameter write through the client worker, against the simulated sensor on
// loopback with an empty folder: 64 types (a .typ of 268,288 bytes in two blocks, its .inf,
// .bif and a .bmp of two blocks) and system.sys, written as the transfer dialog writes them
// (kind 0, system-first mode). Then, in the same run, the same bytes copied over one plain
// socket into the same files.
//
// Counters: the wall time of the write, its transactions (from the simulator's journal), the
// time beyond the pauses every transaction must make (transactions x 30 ms), MB/s of the write
// without those pauses, MB/s of the plain copy, and the ratio of the two; and the processor
// time of the worker's thread, its own share of the write (the rest is the simulator's, its
// storing of the files among it, and the waits between the two).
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
constexpr auto kWriteWait = std::chrono::minutes(5);

// temp/param/ of the program folder and the files the write leaves on the sensor.
std::vector<FileCopy> PutProject(const std::string& program)
{
    std::vector<FileCopy> files;
    unsigned seed = 1;
    CreateFolders(program + "temp/param");
    const auto put = [&](const std::string& name, size_t size) {
        WriteWholeFile(program + "temp/param/" + name, Bytes(size, seed++));
        files.push_back({"temp/param/" + name, name, size});
    };
    put("system.sys", 27940);
    for (int type = 1; type <= kTypes; ++type)
        for (const auto& [extension, size] : {std::pair{".typ", size_t{268288}}, std::pair{".inf", size_t{34}},
                                              std::pair{".bif", size_t{52}}, std::pair{".bmp", size_t{308278}}})
            put(Format("%04d", type) + extension, size);
    return files;
}

void ParameterWrite(benchmark::State& state)
{
    for (auto _ : state) {
        ScopedProgramFolder program;
        TempFolder sensor;
        const std::vector<FileCopy> files = PutProject(program.Path());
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
        link.Queue().PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_PARAMETERS, "write");
        const bool written = link.Window().WaitForCode(WN_WRITE_DONE, 1, kWriteWait);
        const double wall = Seconds(Clock::now() - start);
        const double workerCpu = link.WorkerCpu();
        link.Stop();
        if (!written || !SameFiles(files, program.Path(), sensor.Path())) {
            state.SkipWithError("the write did not complete or the sensor's files differ");
            return;
        }
        // The plain copy makes the sensor's files afresh, as the write did.
        for (const FileCopy& f : files)
            std::filesystem::remove(sensor.Path() + f.destination);
        const double plain = PlainCopy(files, program.Path(), sensor.Path());
        if (plain <= 0 || !SameFiles(files, program.Path(), sensor.Path())) {
            state.SkipWithError("the plain copy failed");
            return;
        }

        SetTransferCounters(state, totalBytes, wall, plain, journal, workerCpu, "write_MBps_without_pauses",
                            "write_vs_plain");
    }
}

BENCHMARK(ParameterWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
