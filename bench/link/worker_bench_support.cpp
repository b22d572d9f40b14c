/*
 * Measures a client worker's transfer against a bare socket copy of the same files, and runs the
 * simulator and worker that the transfer needs. Seeded bytes make the test files, BenchLink
 * carries the requests, and a comparison confirms what landed. The simulator's journal then gives
 * the number of requests, and so the pauses to take off the wall time. The worker's processor time
 * has to be read before the link stops, as it reads 0 once the thread is joined.
 */
#include "bench/link/worker_bench_support.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <pthread.h>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "link/client_worker.h"
#include "link/link_frame.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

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
        // Bits 23 to 30 of the state become the byte, because the low bits of such a generator
        // repeat quickly. Seed 0 starts at 7 and steps to 3429651764; shifted by 23 that is 408,
        // kept as 152.
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// Only the listed files are compared, so an empty list matches and extra files go unnoticed. A
// file that cannot be read counts as a difference.
bool SameFiles(const std::vector<FileCopy>& files, const std::string& from, const std::string& to)
{
    for (const FileCopy& f : files) {
        std::string source, destination;
        if (!ReadWholeFile(from + f.source, source) || !ReadWholeFile(to + f.destination, destination) ||
            source != destination)
            return false;
    }
    return true;
}

namespace {

bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

double PlainCopy(const std::vector<FileCopy>& files, const std::string& from, const std::string& to)
{
    const UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The zeroed port lets the system pick a free one, and getsockname writes it back into
    // `address` for the connect below. Listening already lets that connect succeed before the
    // sender reaches accept4.
    if (!listener || ::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.Get(), 1) != 0 ||
        ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return -1;
    const Clock::time_point start = Clock::now();
    std::thread sender([&] {
        const UniqueFd socket(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        auto buffer = std::make_unique<LinkBuffer>();
        for (const FileCopy& f : files) {
            const UniqueFd file(::open((from + f.source).c_str(), O_RDONLY | O_CLOEXEC));
            for (ssize_t n; file && (n = ::read(file.Get(), buffer->data(), buffer->size())) > 0;)
                if (!SendAll(socket.Get(), std::string_view(buffer->data(), static_cast<size_t>(n))))
                    return;
        }
    });
    const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    bool ok = socket && ::connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    auto buffer = std::make_unique<LinkBuffer>();
    for (const FileCopy& f : files) {
        const UniqueFd file(::open((to + f.destination).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        ok = ok && file;
        // The stream carries no file boundaries, so f.size must equal the source's length and both
        // sides must walk the list in the same order. Capping recv at `left` keeps the next file's
        // bytes out of this one.
        for (size_t left = f.size; ok && left > 0;) {
            const ssize_t n = ::recv(socket.Get(), buffer->data(), std::min(left, buffer->size()), 0);
            ok = n > 0 && ::write(file.Get(), buffer->data(), static_cast<size_t>(n)) == n;
            left -= ok ? static_cast<size_t>(n) : 0;
        }
    }
    const Clock::duration took = Clock::now() - start;
    ::shutdown(socket.Get(), SHUT_RDWR);
    // The shutdown makes a sender still busy in send fail and return, so the join also ends when
    // the receiver gave up early.
    sender.join();
    return ok ? Seconds(took) : -1;
}

double PauseOverrun()
{
    std::vector<double> overruns(41);
    for (double& overrun : overruns) {
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(CClientWorker::kTransactPause);
        overrun = Seconds(Clock::now() - start - CClientWorker::kTransactPause);
    }
    // Of 41 samples, index 20 is the middle one, and nth_element places it without a full sort.
    std::nth_element(overruns.begin(), overruns.begin() + overruns.size() / 2, overruns.end());
    return overruns[overruns.size() / 2];
}

size_t Requests(const std::string& journal)
{
    std::string text;
    if (!ReadWholeFile(journal, text))
        return 0;
    size_t requests = 0;
    // The newline in the pattern ties a match to the start of a line. Without ++at, find would
    // return the same match again and again.
    for (size_t at = 0; (at = text.find("\nrequest ", at)) != std::string::npos; ++at)
        ++requests;
    return requests;
}


bool BenchLink::Start(const std::string& sensorFolder, const std::string& journal, int station)
{
    if (!sim_.Start({"--data-dir", sensorFolder, "--journal", journal}))
        return false;
    {
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        // The port is known only once the simulator runs, and it is written before the worker
        // starts.
        ini.SetEtherValue(ETHER_TOOLPORT, sim_.ToolPort());
    }
    worker_ = StartClientWorker(context_);
    context_.queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, 127, 0, 0, 1, station);
    return true;
}

double BenchLink::WorkerCpu()
{
    clockid_t workerClock{};
    timespec workerTime{};
    if (!worker_.joinable() || pthread_getcpuclockid(worker_.native_handle(), &workerClock) != 0 ||
        ::clock_gettime(workerClock, &workerTime) != 0)
        return 0;
    return static_cast<double>(workerTime.tv_sec) + static_cast<double>(workerTime.tv_nsec) / 1e9;
}

void BenchLink::Stop()
{
    if (worker_.joinable()) {
        // The worker ends while the simulator still runs. After the join the thread is no longer
        // joinable, so a second call, such as the destructor's, skips this.
        context_.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
        window_.WaitForCode(WN_ONLINE_STOPPED);
        worker_.join();
    }
    if (sim_.Running())
        sim_.Stop();
}

void SetTransferCounters(benchmark::State& state, uint64_t bytes, double wall, double plain, const std::string& journal,
                         double workerCpu, const char* rateName, const char* ratioName)
{
    const size_t transactions = Requests(journal);
    const double pauses =
        static_cast<double>(transactions) * std::chrono::duration<double>(CClientWorker::kTransactPause).count();
    // Only the nominal pauses are taken off, so their overrun stays in this time and is reported
    // separately. With 30 MB, 3 s of wall time and 1 s of pauses, 2 s remain: 15 MB/s. A plain
    // copy in 0.5 s makes 60 MB/s, a ratio of 0.25.
    const double beyond = wall - pauses;
    const double rate = beyond > 0 ? static_cast<double>(bytes) / beyond : 0;
    const double plainRate = static_cast<double>(bytes) / plain;
    state.SetIterationTime(wall);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["wall_s"] = wall;
    state.counters["transactions"] = static_cast<double>(transactions);
    state.counters["pauses_s"] = pauses;
    state.counters["beyond_pauses_s"] = beyond;
    state.counters["pause_overrun_s"] = static_cast<double>(transactions) * PauseOverrun();
    state.counters[rateName] = rate / 1e6;
    state.counters["worker_cpu_s"] = workerCpu;
    state.counters["plain_copy_s"] = plain;
    state.counters["plain_copy_MBps"] = plainRate / 1e6;
    state.counters[ratioName] = rate / plainRate;
}
