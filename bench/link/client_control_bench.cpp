// The client worker against the simulated sensor on loopback (run by hand):
// - FirmwareUpgrade: a 4 MB model file and upgrade.inf, with the pauses a sensor is given
//   (30 ms before each transaction, 100 ms before each file). Counters: the blocks sent, the
//   wall time, blocks/s, and blocks/s and MB/s beyond the pauses.
// - OnlineReception: the sensor's online text at one frame a millisecond for 10 seconds,
//   logged by the received-text logger into files of a minute each. Counters: the frames
//   received, the lines on disk and the lines lost (frames - lines), which must be 0.
// - LoggerAtOneThousandPerSecond: the logger alone at exactly 1,000 texts a second for 10
//   seconds, with the lines lost.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "link/client_worker.h"
#include "link/received_text_logger.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStation = 1;
constexpr size_t kMotSize = 4 * 1024 * 1024;
constexpr size_t kBlock = LINK_BLOCK_SIZE;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// The simulator, the worker with its main window's stand-in, and station 1 entered; a
// program folder of its own around them.
class Bench {
public:
    bool Start(std::vector<std::string> simArgs)
    {
        if (!sim_.Start(simArgs))
            return false;
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        ini.SetEtherValue(ETHER_TOOLPORT, sim_.ToolPort());
        worker_ = StartClientWorker(context_);
        context_.queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, 127, 0, 0, 1, kStation);
        return true;
    }
    ~Bench()
    {
        if (worker_.joinable()) {
            context_.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
            worker_.join();
        }
        sim_.Stop();
    }
    const std::string& ProgramDir() const { return program_.Path(); }
    LinkContext& Context() { return context_; }
    MainWindowStandIn& Window() { return window_; }
    SimProcess& Sim() { return sim_; }

private:
    ScopedProgramFolder program_;
    LinkContext context_;
    MainWindowStandIn window_{context_.queue};
    SimProcess sim_;
    std::thread worker_;
};

void FirmwareUpgrade(benchmark::State& state)
{
    for (auto _ : state) {
        Bench bench;
        TempFolder firmware;
        const std::string mot = Bytes(kMotSize);
        const std::string inf = "system\r\n";
        CreateFolders(bench.ProgramDir() + "versionup");
        WriteWholeFile(bench.ProgramDir() + "versionup/rda410k.mot", mot);
        WriteWholeFile(bench.ProgramDir() + "versionup/upgrade.inf", inf);
        if (!bench.Start({"--version", "3000515", "--fw-dir", firmware.Path()})) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        const Clock::time_point start = Clock::now();
        bench.Context().queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_UPGRADE, "upgrade");
        const bool done = bench.Window().WaitForCode(WN_WRITE_DONE, 1, std::chrono::minutes(2));
        const double wall = Seconds(Clock::now() - start);
        std::string installed;
        if (!done || !ReadWholeFile(firmware.Path() + "rda410k.mot", installed) || installed != mot) {
            state.SkipWithError("the upgrade did not complete or its file differs");
            return;
        }
        const double blocks = static_cast<double>((kMotSize + kBlock - 1) / kBlock + 1);
        // D00 and every block are a transaction each; two files.
        const double pauses = (blocks + 1) * std::chrono::duration<double>(CClientWorker::kTransactPause).count()
                              + 2 * std::chrono::duration<double>(ControlPauses{}.upgradeFile).count();
        const double beyond = wall - pauses;
        state.SetIterationTime(wall);
        state.counters["blocks"] = blocks;
        state.counters["wall_s"] = wall;
        state.counters["blocks_per_s"] = blocks / wall;
        state.counters["pauses_s"] = pauses;
        state.counters["blocks_per_s_beyond_pauses"] = beyond > 0 ? blocks / beyond : 0;
        state.counters["MBps_beyond_pauses"] = beyond > 0 ? static_cast<double>(kMotSize + inf.size()) / beyond / 1e6 : 0;
    }
}
BENCHMARK(FirmwareUpgrade)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

size_t LinesBelow(const std::string& folder)
{
    size_t lines = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string text;
        if (entry.is_regular_file() && ReadWholeFile(entry.path().string(), text))
            for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
                ++lines;
    }
    return lines;
}

void OnlineReception(benchmark::State& state)
{
    for (auto _ : state) {
        Bench bench;
        TempFolder logs;
        if (!bench.Start({"--online-idle-ms", "1", "--online-period-ms", "1"})) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        // Timed files, a new one every minute.
        bench.Context().queue.PostInt5Str(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_START, kStation, 0, 0, 0, 1,
                                          "\"" + logs.Path() + "\"");
        if (!bench.Window().WaitForCode(WN_ONLINE_STARTED)) {
            state.SkipWithError("the reception did not start");
            return;
        }
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        bench.Context().queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_STOP);
        if (!bench.Window().WaitForCode(WN_ONLINE_STOPPED)) {
            state.SkipWithError("the reception did not stop");
            return;
        }
        const double wall = Seconds(Clock::now() - start);
        size_t frames = 0;
        size_t errors = 0;
        for (const QueueMessage& m : bench.Window().Messages()) {
            frames += m.code == WN_FRAME_RECEIVED ? 1 : 0;
            errors += m.code == WN_LOG_ERROR ? 1 : 0;
        }
        const size_t lines = LinesBelow(logs.Path());
        state.SetIterationTime(wall);
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
        state.counters["lines"] = static_cast<double>(lines);
        state.counters["lines_lost"] = static_cast<double>(frames) - static_cast<double>(lines);
        state.counters["log_errors"] = static_cast<double>(errors);
    }
}
BENCHMARK(OnlineReception)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The logger alone, as the receive thread drives it, at exactly 1,000 texts a second for 10
// seconds (each text added and a pass started on a fixed schedule), then the last pass.
void LoggerAtOneThousandPerSecond(benchmark::State& state)
{
    constexpr int kTexts = 10000;
    for (auto _ : state) {
        TempFolder logs;
        CMsgQueue queue;
        const Clock::time_point start = Clock::now();
        size_t refused = 0;
        {
            CReceivedTextLogger logger;
            for (int i = 0; i < kTexts; ++i) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(i));
                logger.Add(":0000001c01O00,000001,OK,5A\r");
                refused += logger.Start(kStation, logs.Path(), 0, 0, 0, &queue, 1) == 1 ? 1 : 0;
            }
            logger.WaitForWriter();
            logger.Start(kStation, logs.Path(), 0, 0, 0, &queue, 0);
        }
        const double wall = Seconds(Clock::now() - start);
        const size_t lines = LinesBelow(logs.Path());
        state.SetIterationTime(wall);
        state.counters["texts"] = kTexts;
        state.counters["texts_per_s"] = kTexts / wall;
        state.counters["starts_while_running"] = static_cast<double>(refused);
        state.counters["lines_lost"] = static_cast<double>(kTexts) - static_cast<double>(lines);
        state.counters["log_errors"] = queue.CountMessages(QUEUE_GUI);
    }
}
BENCHMARK(LoggerAtOneThousandPerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
