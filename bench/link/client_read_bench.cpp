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
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <time.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "link/client_worker.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStation = 1;
constexpr int kTypes = 64;
constexpr size_t kTypSize = 268288;
constexpr size_t kInfSize = 34;
constexpr size_t kBifSize = 52;
constexpr size_t kImageSize = 308278; // 640 x 480 at 8 bits with its palette
constexpr int kGroups = 8;
constexpr int kImagesPerGroup = 10;
constexpr auto kReadWait = std::chrono::minutes(5);

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::string Bytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 7;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// One file of the sensor and where the read puts it (both relative to their folders).
struct FileCopy {
    std::string source;
    std::string destination;
    size_t size = 0;
};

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

// The read left every file of the sensor, byte for byte.
bool SameFiles(const std::vector<FileCopy>& files, const std::string& sensor, const std::string& program)
{
    for (const FileCopy& f : files) {
        std::string source, destination;
        if (!ReadWholeFile(sensor + f.source, source) || !ReadWholeFile(program + f.destination, destination) ||
            source != destination)
            return false;
    }
    return true;
}

bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The plain copy: one connection on loopback; the sender reads each file of the sensor and
// sends its bytes, the receiver creates each file the read created and writes its bytes as
// they come, each side through one buffer of the link's frame size. The time from the connection to the
// last file closed, or a negative time when something failed.
double PlainCopy(const std::vector<FileCopy>& files, const std::string& sensor, const std::string& program)
{
    const UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (!listener || ::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.Get(), 1) != 0 ||
        ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return -1;
    const Clock::time_point start = Clock::now();
    std::thread sender([&] {
        const UniqueFd socket(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        auto buffer = std::make_unique<LinkBuffer>();
        for (const FileCopy& f : files) {
            const UniqueFd file(::open((sensor + f.source).c_str(), O_RDONLY | O_CLOEXEC));
            for (ssize_t n; file && (n = ::read(file.Get(), buffer->data(), buffer->size())) > 0;)
                if (!SendAll(socket.Get(), std::string_view(buffer->data(), static_cast<size_t>(n))))
                    return;
        }
    });
    const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    bool ok = socket && ::connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    auto buffer = std::make_unique<LinkBuffer>();
    for (const FileCopy& f : files) {
        const UniqueFd file(::open((program + f.destination).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        ok = ok && file;
        for (size_t left = f.size; ok && left > 0;) {
            const ssize_t n = ::recv(socket.Get(), buffer->data(), std::min(left, buffer->size()), 0);
            ok = n > 0 && ::write(file.Get(), buffer->data(), static_cast<size_t>(n)) == n;
            left -= ok ? static_cast<size_t>(n) : 0;
        }
    }
    const Clock::duration took = Clock::now() - start;
    ::shutdown(socket.Get(), SHUT_RDWR);
    sender.join();
    return ok ? Seconds(took) : -1;
}

// The time by which a pause of the worker's length overruns on this machine (the median, so
// that a rare long delay does not stand for every pause).
double PauseOverrun()
{
    std::vector<double> overruns(41);
    for (double& overrun : overruns) {
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(CClientWorker::kTransactPause);
        overrun = Seconds(Clock::now() - start - CClientWorker::kTransactPause);
    }
    std::nth_element(overruns.begin(), overruns.begin() + overruns.size() / 2, overruns.end());
    return overruns[overruns.size() / 2];
}

size_t Requests(const std::string& journal)
{
    std::string text;
    if (!ReadWholeFile(journal, text))
        return 0;
    size_t requests = 0;
    for (size_t at = 0; (at = text.find("\nrequest ", at)) != std::string::npos; ++at)
        ++requests;
    return requests;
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
        SimProcess sim;
        if (!sim.Start({"--data-dir", sensor.Path(), "--journal", journal})) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        {
            CRda410spIni ini;
            ini.SetFileName(RDA410SP_INI_NAME);
            ini.SetEtherValue(ETHER_TOOLPORT, sim.ToolPort());
        }
        LinkContext context;
        MainWindowStandIn window(context.queue);
        std::thread worker = StartClientWorker(context);
        context.queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, 127, 0, 0, 1, kStation);

        const Clock::time_point start = Clock::now();
        bool read = true;
        size_t listsDone = 0;
        for (const auto& [kind, name] : {std::pair{0, "P10"}, std::pair{0, "P20"}, std::pair{2, "0"}}) {
            context.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_IMAGE_START, kStation, kind, name);
            read = read && window.WaitForCode(WN_IMAGE_DONE, ++listsDone, kReadWait);
        }
        const double wall = Seconds(Clock::now() - start);
        // The worker's own share: the processor time of its thread, idle in its receive now.
        clockid_t workerClock{};
        timespec workerTime{};
        const double workerCpu = pthread_getcpuclockid(worker.native_handle(), &workerClock) == 0 &&
                                         ::clock_gettime(workerClock, &workerTime) == 0
                                     ? static_cast<double>(workerTime.tv_sec) + workerTime.tv_nsec / 1e9
                                     : 0;

        context.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
        window.WaitForCode(WN_ONLINE_STOPPED);
        worker.join();
        sim.Stop();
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

        const size_t transactions = Requests(journal);
        const double pauses = static_cast<double>(transactions) * std::chrono::duration<double>(CClientWorker::kTransactPause).count();
        const double beyond = wall - pauses;
        const double readRate = beyond > 0 ? static_cast<double>(totalBytes) / beyond : 0;
        const double plainRate = static_cast<double>(totalBytes) / plain;
        state.SetIterationTime(wall);
        state.counters["MB"] = static_cast<double>(totalBytes) / 1e6;
        state.counters["wall_s"] = wall;
        state.counters["transactions"] = static_cast<double>(transactions);
        state.counters["pauses_s"] = pauses;
        state.counters["beyond_pauses_s"] = beyond;
        state.counters["pause_overrun_s"] = static_cast<double>(transactions) * PauseOverrun();
        state.counters["read_MBps_without_pauses"] = readRate / 1e6;
        state.counters["worker_cpu_s"] = workerCpu;
        state.counters["plain_copy_s"] = plain;
        state.counters["plain_copy_MBps"] = plainRate / 1e6;
        state.counters["read_vs_plain"] = readRate / plainRate;
    }
}

BENCHMARK(WholeSensorRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
