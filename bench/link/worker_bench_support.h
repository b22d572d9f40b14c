#pragma once
// What the client worker's transfer benchmarks share: their test bytes, the plain socket copy
// of the same files that each transfer is measured against, and the pauses the worker must
// make, counted from the simulator's journal.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "link/link_context.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d);
std::string Bytes(size_t size, unsigned seed);

// One file of a transfer: where it comes from and where it lands (each relative to its folder).
struct FileCopy {
    std::string source;
    std::string destination;
    size_t size = 0;
};

// Every file landed, byte for byte.
bool SameFiles(const std::vector<FileCopy>& files, const std::string& from, const std::string& to);
// The plain copy: one connection on loopback; the sender reads each file below `from` and
// sends its bytes, the receiver creates each file below `to` (its folders exist) and writes its
// bytes as they come, each side through one buffer of the link's frame size. The time from
// the connection to the last file closed, or a negative time when something failed.
double PlainCopy(const std::vector<FileCopy>& files, const std::string& from, const std::string& to);
// The time by which a pause of the worker's length overruns on this machine (the median, so
// that a rare long delay does not stand for every pause).
double PauseOverrun();
// The requests of a simulator's journal file.
size_t Requests(const std::string& journal);

// The simulated sensor serving a folder, with its journal in a file, and the client worker
// with the sensor entered as a station, as the transfer benchmarks run them. The program
// folder (with its rda410sp.ini) must be in place first.
class BenchLink {
public:
    BenchLink() = default;
    ~BenchLink() { Stop(); }
    BenchLink(const BenchLink&) = delete;
    BenchLink& operator=(const BenchLink&) = delete;

    // False when the simulator does not start.
    bool Start(const std::string& sensorFolder, const std::string& journal, int station);
    CMsgQueue& Queue() { return context_.queue; }
    MainWindowStandIn& Window() { return window_; }
    // The processor time of the worker's thread so far: its own share of a transfer.
    double WorkerCpu();
    // Ends the worker and the simulator.
    void Stop();

private:
    SimProcess sim_;
    LinkContext context_;
    MainWindowStandIn window_{context_.queue};
    std::thread worker_;
};

// The counters of a transfer of `bytes` measured against the plain copy of the same bytes:
// the transactions of the journal, the pauses they must make, the time beyond them, the
// transfer's MB/s without the pauses (`rateName`), the plain copy's and the ratio
// (`ratioName`).
void SetTransferCounters(benchmark::State& state, uint64_t bytes, double wall, double plain, const std::string& journal,
                         double workerCpu, const char* rateName, const char* ratioName);
