// The answer reader on a silent line: one exchange with the default time-out of 2,000 ms
// over a pseudo terminal whose far end never answers, with the program's window clock and
// with the plain clock. The process's CPU time and the wall time are taken in the same run;
// the run fails when the CPU time exceeds 5 % of the wall time.
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <string>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "Pulsewick/serial_link.h"
#include "Pulsewick/signal_status.h"
#include "Pulsewick/tty_serial_line.h"
#include "Pulsewick/window_link_clock.h"
#include "platform/serial_ports.h"
#include "tests/serial/pseudo_terminal.h"

namespace {

constexpr double kMostCpuPercent = 5.0;

double ProcessCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

template <class Clock>
void SilentLine(benchmark::State& state)
{
    char folder[] = "/tmp/rda410-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string ports = std::string(folder) + "/";
    {
        PseudoTerminal silent(ports, "COM1");
        SerialPortSources sources;
        sources.portFolder = ports;
        CTtySerialLine line(sources);
        Clock clock;
        CSerialLink link;
        link.Attach(&line, &clock);
        const std::string frame = ":0000000DabcBA\r";
        int last = 0;
        double cpu = 0;
        double wall = 0;
        for (auto _ : state) {
            std::vector<uint8_t> answer;
            const double cpuBefore = ProcessCpuSeconds();
            const auto wallBefore = std::chrono::steady_clock::now();
            link.Transact(frame, answer, [&last](int status) { last = status; });
            const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
            cpu += ProcessCpuSeconds() - cpuBefore;
            wall += w;
            state.SetIterationTime(w);
        }
        const double percent = wall > 0 ? 100.0 * cpu / wall : 0;
        state.counters["wall_s"] = wall;
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_percent"] = percent;
        if (last != kStatusTimedOut)
            state.SkipWithError("the exchange did not end with the time-out");
        else if (percent > kMostCpuPercent)
            state.SkipWithError("the answer reader takes more than 5 % of a core while it waits");
    }
    ::rmdir(folder);
}

BENCHMARK_TEMPLATE(SilentLine, CWindowLinkClock)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SilentLine, CSteadyLinkClock)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The window clock runs an event loop while it waits.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
