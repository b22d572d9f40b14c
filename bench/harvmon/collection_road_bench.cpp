// gleanor's collection road without the window: sixteen simulated stations push results with
// two images each to the result server while the writer passes write them into the result
// tree; beside it, a plain socket sink receiving the same payload bytes from sixteen sender
// threads over loopback. Counters: results per second of each, their ratio, results lost.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/setup_dll_binder.h"
#include "harvmon/result_writer.h"
#include "link/link_context.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStations = 16;
constexpr int kResultsEach = 200;
constexpr int kImages = 2;
constexpr int kImageSize = 8192;
constexpr int kDataSize = 1024;
// The payload of one result (its information text left out).
constexpr long kResultBytes = kImages * kImageSize + kDataSize;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The road: server and writer passes; the results written, -1 when something failed.
long RunRoad(Clock::duration& took, long& lost)
{
    ScopedProgramFolder program;
    TempFolder results;
    // The writer reads the image information through the conversion library, bound from the
    // program folder as the programs bind it.
    CSetupDllBinder binder;
    const std::string edition = program.Path() + EditionFileName(1);
    if (::symlink(RDA410SP_LIBRARY_PATH, edition.c_str()) != 0 || !binder.LoadNewestDll())
        return -1;
    // The result server on a port the system picks.
    if (!WriteWholeFile(program.Path() + "rda410sp.ini", "[Rda410sp]\nrda_opt_harvmon=0\n"))
        return -1;
    LinkContext link;
    MainWindowStandIn window{link.queue};
    CResultWriter writer(link, binder, nullptr);
    writer.Settings().resultFolder = results.Path();
    writer.Settings().settingsFolder = program.Path() + "fileformat/";
    writer.Settings().collectResults = true;
    writer.Settings().collectImages = true;
    std::vector<int> stations;
    // Gives each station its own settings folder with an empty 0001.inf, station 7 in sta007/ for
    // example, before the writer's key list is built from the station numbers.
    for (int station = 1; station <= kStations; ++station) {
        const std::string folder = Format("%ssta%03d/", writer.Settings().settingsFolder.c_str(), station);
        if (!CreateFolders(folder) || !WriteWholeFile(folder + "0001.inf", ""))
            return -1;
        stations.push_back(station);
    }
    writer.BuildWriterKeyList(stations);
    writer.StartRun();
    // Set before the server thread starts, so the server does not begin under another sampling
    // state.
    link.samplingState = SAMPLING_RESULTS_AND_IMAGES;

    // From here to StopResultServer there must be no early return: destroying a std::thread that
    // is still joinable ends the process. Failures below are therefore carried in port and pushed.
    std::thread server = StartResultServer(link);
    int port = 0;
    if (window.WaitForCode(WN_SERVER_LISTENING)) {
        for (const QueueMessage& m : window.Messages())
            if (m.code == WN_SERVER_LISTENING) {
                // The message text is the listening socket's descriptor in decimal. getsockname
                // turns it into the port the system picked; if that fails, port stays 0 and the
                // push is skipped.
                sockaddr_in address{};
                socklen_t length = sizeof address;
                if (::getsockname(std::atoi(m.text), reinterpret_cast<sockaddr*>(&address), &length) == 0)
                    port = ntohs(address.sin_port);
                break;
            }
    }
    long pushed = -1;
    if (port > 0) {
        SimProcess sim;
        // The clock starts before the simulator process does, so its start-up counts in the road's
        // time.
        const Clock::time_point start = Clock::now();
        // The end of the station range is written in hexadecimal: 16 stations give "01-10".
        if (sim.Start({"--result-port", std::to_string(port), "--stations", Format("01-%02x", kStations), "--push",
                       std::to_string(kResultsEach), "--images", std::to_string(kImages), "--image-size",
                       std::to_string(kImageSize), "--data-size", std::to_string(kDataSize)})) {
            pushed = 0;
            // Writer passes run on this thread while the stations push, with a wait of up to 1 ms
            // for simulator output between them. An empty line means nothing to count yet; the
            // loop ends after sixteen lines, one per station.
            for (int lines = 0; lines < kStations;) {
                writer.RunPass(false);
                const std::string line = sim.ReadLine(std::chrono::milliseconds(1));
                if (line.empty())
                    continue;
                pushed += std::max(0L, ParseSimPushLine(line).results);
                ++lines;
            }
            // Sampling stops once the sixteen lines are in, then passes go on while the writer
            // asks for another, 1000 at most. This draining is part of the measured time, so
            // results still waiting are not left out of the rate.
            link.samplingState = SAMPLING_STOPPED;
            for (int pass = 0; pass < 1000 && writer.RunPass(false).rearm; ++pass) {
            }
            took = Clock::now() - start;
        }
        sim.Stop();
    }
    StopResultServer(link, server);
    // Results pushed but not processed, plus those the writer itself counts as lost: 3,200 pushed
    // and 3,195 processed with none counted lost gives 5. After a failed start pushed is -1 and
    // this value means nothing; the return of -1 tells the caller to ignore it.
    lost = pushed - writer.Counts().processedResults + writer.Counts().lost;
    return pushed < 0 ? -1 : writer.Counts().processedResults;
}

// The sink: sixteen senders write the same payload bytes to one listening socket, a reader
// thread per connection takes them; the time until every byte is read.
bool RunSink(Clock::duration& took)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0 for bind, so the system picks one; getsockname then writes it back
    // into address, which the senders connect to.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, kStations) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    // 200 results of 17,408 bytes (two images of 8,192 and 1,024 of data) make 3,481,600 bytes per
    // sender.
    const long perSender = kResultsEach * kResultBytes;
    std::atomic<long> received{0};
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> readers;
    // Until it is joined, the acceptor alone touches the readers vector, which therefore needs no
    // lock. The byte count is atomic because the reader threads add to it concurrently.
    std::thread acceptor([&] {
        for (int i = 0; i < kStations; ++i) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                return;
            readers.emplace_back([connection, &received] {
                std::vector<char> buffer(65536);
                // A reader runs until its sender closes the connection, when read returns 0, or
                // until an error.
                for (ssize_t n; (n = ::read(connection, buffer.data(), buffer.size())) > 0;)
                    received += n;
                ::close(connection);
            });
        }
    });
    std::vector<std::thread> senders;
    for (int i = 0; i < kStations; ++i)
        senders.emplace_back([&address, perSender] {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (s < 0 || ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                return;
            const std::vector<char> block(kResultBytes, 'x');
            for (int r = 0; r < kResultsEach; ++r)
                for (size_t sent = 0; sent < block.size();) {
                    const ssize_t n = ::write(s, block.data() + sent, block.size() - sent);
                    if (n <= 0)
                        break;
                    sent += static_cast<size_t>(n);
                }
            ::close(s);
        });
    // The join order matters: the acceptor must have finished adding to readers before that vector
    // is walked, and the readers end once the senders have closed their sockets.
    for (std::thread& sender : senders)
        sender.join();
    acceptor.join();
    for (std::thread& reader : readers)
        reader.join();
    took = Clock::now() - start;
    ::close(listener);
    // Succeeds only on the exact total, 55,705,600 bytes for sixteen senders.
    return received.load() == perSender * kStations;
}

void CollectionRoad(benchmark::State& state)
{
    for (auto _ : state) {
        Clock::duration roadTook{}, sinkTook{};
        long lost = 0;
        const long written = RunRoad(roadTook, lost);
        // The sink runs only after the road has succeeded, so the two never compete for the
        // machine and a failed road ends the benchmark at once.
        const bool sunk = written >= 0 && RunSink(sinkTook);
        if (!sunk) {
            state.SkipWithError("the push or the sink failed");
            return;
        }
        // The road's rate counts results processed by the writer, not those pushed. The sink's
        // counts its 3,200 payloads as results, so a ratio of 1 would mean the road keeps pace
        // with bare sockets.
        const double roadRate = written / Seconds(roadTook);
        const double sinkRate = kStations * kResultsEach / Seconds(sinkTook);
        state.counters["road_results_per_s"] = roadRate;
        state.counters["sink_results_per_s"] = sinkRate;
        state.counters["road_vs_sink"] = roadRate / sinkRate;
        state.counters["results_lost"] = static_cast<double>(lost);
    }
}

} // namespace

// Real time is used because much of the work happens in other threads and in the simulator
// process, which the calling thread's CPU time would miss.
BENCHMARK(CollectionRoad)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
