// What the result server and gleanor's writer pass cost: 256 simulated stations (00 to ff)
// push results of two images each on loopback at once, first into the result server with a
// drain thread that empties the non-filling store into files every 5 ms and then flips the
// selector, then, with the same switches (so the same bytes), into a plain socket sink that
// reads frames by their length field, answers last parts and discards them, with a writer
// beside it like the drain: one thread that every 5 ms writes the results the sink has
// answered into the same files, in the same layout, from memory (the drained bytes, read back
// before its phase).
//
// Each phase is timed end to end, from its first frame until its last result is written
// (server_vs_sink, server_MBps, sink_MBps), and by its push alone, from the simulator's start
// until its last end line (push_server_vs_sink and push_*_MBps; neither push waits for its
// writes). Counters besides: records lost and out of order (answered 00 against drained,
// with the simulator's hashes, checked from the files once the pushes are over), results/s,
// and the processor time of each phase (the bench's process, the part of it in its own code,
// the simulator's) with the pages the bench's process was given afresh (its minor faults:
// counted alike whether a page comes in the middle of a copy or with the mapping it belongs
// to; on a virtual machine a page written for the first time costs many times a page written
// again), and how much of its writing each phase had done when its push ended. The figures a
// run is read by are printed on a line of their own as well.
//
// The drain's own work is measured apart, on a quiet machine of its own making: the drained
// results are read back into memory, written once as plain files and once by a drain pass
// over a store holding them (the same pass as above: look-ups, writes, removal), and the two
// rates are compared (drain_vs_plain_writes). The results go through the store in batches of
// 64 MB (never more than the ceiling of the result room, as the server's stores never hold),
// each written plain before and after its drain, so that both meet the disk alike.
//
// The peak resident memory of the bench's process is counted per phase (the system's peak is
// set back to the resident memory of the moment as each phase begins); the simulator is a
// process of its own. The server's result room has the program's default ceiling, or
// --ceiling_mb=N.
//
// The total pushed per phase is --total_mb=N (default 512; about 4096 for the full figure).
// --sim_cpus=LIST (such as 0-3) runs the simulator on the processors listed and the bench on
// the others, as sensors on machines of their own would leave the server its processors.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <climits>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "link/link_context.h"
#include "link/link_server.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStations = 256;
constexpr int kImages = 2;
constexpr long kImageSize = 100000;
constexpr long kDataSize = 20000;
constexpr long kResultBytes = kImages * kImageSize + kDataSize;
constexpr int kResultType = 1; // the type the simulator pushes its results as
constexpr auto kDrainPeriod = std::chrono::milliseconds(5);
// The most the drain's measure alone holds in its store at once.
constexpr size_t kBatchBytes = size_t{64} << 20;
// How long the end lines of one push may take (the 4 GB run included).
constexpr auto kPushWait = std::chrono::minutes(10);

long g_totalMb = 512;
// The ceiling of the result room, 0 for the program's default.
long g_ceilingMb = 0;
// --drain_alone=0 leaves the drain's measurement alone out (for profiling the pushes).
bool g_drainAlone = true;

long ResultsPerStation()
{
    return std::max(1L, g_totalMb * 1000000 / (kStations * kResultBytes));
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// 64-bit FNV-1a, continued from `hash`, as the simulator's end lines state it.
uint64_t Fnv1a(uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}
constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ull;

// One simulator end line with the station and hash as numbers; station -1 when the line
// was not one.
struct PushLine {
    int station = -1;
    long results = 0;
    uint64_t hash = 0;
};

PushLine ParsePushLine(const std::string& line)
{
    const SimPushLine parsed = ParseSimPushLine(line);
    if (!parsed.valid)
        return PushLine{};
    return PushLine{parsed.StationNumber(), parsed.results, parsed.HashValue()};
}

// With --sim_cpus, the processors the simulator runs on, and those the bench's threads run on
// (the others it was given); empty sets otherwise.
cpu_set_t g_simCpus{};
cpu_set_t g_benchCpus{};
bool g_pinned = false;

// Runs the simulator's push at the port and returns its end lines (fewer when it fails), how
// long the push took, from its start to the last end line, and when that came. With
// --sim_cpus, the simulator starts on its own processors (a child takes the affinity of the
// thread that starts it).
std::vector<PushLine> Push(int port, Clock::duration& took, Clock::time_point& ended)
{
    SimProcess sim;
    std::vector<PushLine> lines;
    const Clock::time_point start = Clock::now();
    if (g_pinned)
        ::pthread_setaffinity_np(::pthread_self(), sizeof g_simCpus, &g_simCpus);
    const bool started = sim.Start({"--result-host", "127.0.0.1", "--result-port", std::to_string(port), "--stations",
                                    "00-ff", "--push", std::to_string(ResultsPerStation()), "--images",
                                    std::to_string(kImages), "--image-size", std::to_string(kImageSize),
                                    "--data-size", std::to_string(kDataSize)});
    if (g_pinned)
        ::pthread_setaffinity_np(::pthread_self(), sizeof g_benchCpus, &g_benchCpus);
    if (!started)
        return lines;
    for (int i = 0; i < kStations; ++i) {
        const PushLine line = ParsePushLine(sim.ReadLine(i == 0 ? kPushWait : SimProcess::kLineWait));
        if (line.station < 0)
            break;
        lines.push_back(line);
    }
    ended = Clock::now();
    took = ended - start;
    sim.Stop();
    return lines;
}

long Answered(const std::vector<PushLine>& lines)
{
    long results = 0;
    for (const PushLine& line : lines)
        results += line.results;
    return results;
}

// Writes the bytes as a new file; false when any step fails.
bool WriteBytes(const char* path, std::string_view bytes)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        ok = n > 0;
        if (ok)
            bytes.remove_prefix(static_cast<size_t>(n));
    }
    return ::close(fd) == 0 && ok;
}

// The bytes written and the time the writes took (each file opened, written and closed);
// with `written`, the bytes are also counted there as they go, for another thread to read.
struct WriteTally {
    int64_t bytes = 0;
    Clock::duration writing{};
    bool failed = false;
    std::atomic<int64_t>* written = nullptr;
    // When the last write ended.
    Clock::time_point last{};

    void Write(const char* path, std::string_view bytes_)
    {
        const Clock::time_point start = Clock::now();
        failed |= !WriteBytes(path, bytes_);
        last = Clock::now();
        writing += last - start;
        bytes += static_cast<int64_t>(bytes_.size());
        if (written)
            written->fetch_add(static_cast<int64_t>(bytes_.size()), std::memory_order_relaxed);
    }
};

double Rate(int64_t bytes, Clock::duration took)
{
    const double s = Seconds(took);
    return s > 0 ? static_cast<double>(bytes) / s : 0;
}

// What one drained result was written as: whether it had image information, and how many
// images. Only this is kept while the drain runs: the names follow from it, so that the
// bench's own bookkeeping asks the heap for nothing the program's writer would not.
struct DrainedShape {
    bool imageInfo = false;
    uint16_t images = 0;
};

// The name of one file of a drained result: "<folder><station>_<number>_<part>".
void DrainedName(char (&path)[PATH_MAX], const std::string& folder, int station, size_t number, const char* part)
{
    std::snprintf(path, sizeof path, "%s%02x_%06zu_%s", folder.c_str(), station, number, part);
}

// The part name of the image at `index` (from 1).
std::array<char, 24> ImagePart(int index)
{
    std::array<char, 24> part{};
    std::snprintf(part.data(), part.size(), "image%d.bmp", index);
    return part;
}

// The files of one drained result, in the order the simulator hashes them: the information
// (when there was any), the images, the data.
std::vector<std::string> DrainedFiles(const std::string& folder, int station, size_t number, const DrainedShape& shape)
{
    std::vector<std::string> files;
    char path[PATH_MAX];
    if (shape.imageInfo) {
        DrainedName(path, folder, station, number, "image.inf");
        files.emplace_back(path);
    }
    for (int index = 1; index <= shape.images; ++index) {
        DrainedName(path, folder, station, number, ImagePart(index).data());
        files.emplace_back(path);
    }
    DrainedName(path, folder, station, number, "result.dat");
    files.emplace_back(path);
    return files;
}

// gleanor's writer pass over one store: every (station, type) key, every record of it written
// into files, one per result part, then removed. Kept apart from the thread, so that the
// drain's own work can be measured on a store filled beforehand.
class DrainPass {
public:
    // Room for `perStation` results of every station is taken at once.
    DrainPass(std::string folder, long perStation) : folder_(std::move(folder))
    {
        for (std::vector<DrainedShape>& shapes : drained_)
            shapes.reserve(static_cast<size_t>(perStation));
        tally_.written = &written_;
    }

    // As gleanor's writer does: the written records of a key are removed a batch at a time.
    void Run(CResultStore& store)
    {
        for (int station = 0; station < kStations; ++station) {
            int written = 0;
            const auto remove = [&] {
                const Clock::time_point start = Clock::now();
                store.RemoveFirstRecords(station, kResultType, written);
                removing_ += Clock::now() - start;
                written = 0;
            };
            ResultRecord record;
            while (store.GetRecordAt(station, kResultType, written, &record) == RESULT_STORE_OK) {
                Write(station, record);
                if (++written == CResultStore::kRemoveBatch)
                    remove();
            }
            remove();
        }
    }

    const WriteTally& Tally() const { return tally_; }
    // The bytes written so far, read while the pass runs on another thread.
    int64_t Written() const { return written_.load(std::memory_order_relaxed); }
    // The time the records' removal took (their room given back included).
    Clock::duration Removing() const { return removing_; }

    // The files of the station's result `number`, in the drain's order.
    std::vector<std::string> Files(int station, size_t number) const
    {
        return DrainedFiles(folder_, station, number, drained_[static_cast<size_t>(station)][number]);
    }
    size_t Results(int station) const { return drained_[static_cast<size_t>(station)].size(); }
    const DrainedShape& Shape(int station, size_t number) const { return drained_[static_cast<size_t>(station)][number]; }

private:
    void Write(int station, const ResultRecord& record)
    {
        std::vector<DrainedShape>& shapes = drained_[static_cast<size_t>(station)];
        const size_t number = shapes.size();
        DrainedShape shape;
        char path[PATH_MAX];
        if (record.imageInfo) {
            DrainedName(path, folder_, station, number, "image.inf");
            tally_.Write(path, std::string_view(record.imageInfo, record.imageInfoLength));
            shape.imageInfo = true;
        }
        // The names came from the wire; the files are named by their place instead.
        for (const ImageRecord& image : *record.images) {
            DrainedName(path, folder_, station, number, ImagePart(++shape.images).data());
            tally_.Write(path, std::string_view(image.buffer.data(), image.buffer.size()));
        }
        DrainedName(path, folder_, station, number, "result.dat");
        tally_.Write(path, std::string_view(record.data ? record.data : "", record.data ? record.dataLength : 0));
        shapes.push_back(shape);
    }

    const std::string folder_;
    std::array<std::vector<DrainedShape>, kStations> drained_{};
    WriteTally tally_;
    std::atomic<int64_t> written_{0};
    Clock::duration removing_{};
};

// A writer's thread, as gleanor's writer timer runs it: a pass every period, and `lastPasses`
// more once Finish is asked. Named for a profile of the phase. The last member of its owner,
// so that it starts once the rest is made and ends before the rest goes.
class PassThread {
public:
    PassThread(const char* name, int lastPasses, std::function<void()> pass)
        : thread_([this, name, lastPasses, pass = std::move(pass)] {
              ::pthread_setname_np(::pthread_self(), name);
              while (!stop_.load()) {
                  std::this_thread::sleep_for(kDrainPeriod);
                  pass();
              }
              for (int i = 0; i < lastPasses; ++i)
                  pass();
          })
    {
    }
    ~PassThread() { Finish(); }
    PassThread(const PassThread&) = delete;
    PassThread& operator=(const PassThread&) = delete;
    void Finish()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The writer pass as gleanor runs it beside the server: every period a pass over the store
// that is not filling, then the flip; on Finish, two more passes take both stores.
class DrainThread {
public:
    DrainThread(LinkContext& context, std::string folder) : context_(context), pass_(std::move(folder), ResultsPerStation())
    {
    }
    void Finish() { thread_.Finish(); }

    const DrainPass& Drain() const { return pass_; }
    // The time spent in passes (the rest the thread sleeps between them).
    Clock::duration Passing() const { return passing_; }

private:
    void Pass()
    {
        const Clock::time_point start = Clock::now();
        pass_.Run(context_.StoreToDrain(context_.storeSelector.load()));
        context_.FlipStoreSelector();
        passing_ += Clock::now() - start;
    }

    LinkContext& context_;
    DrainPass pass_;
    Clock::duration passing_{};
    PassThread thread_{"drain", 2, [this] { Pass(); }};
};

// What the files of the drained results say against the simulator's end lines, read back
// once the pushes are over: per station the hash of its results in the order drained, and
// how many results came after one with a higher number ("capture = ", from 1).
struct DrainCheck {
    std::array<uint64_t, kStations> hashes{};
    std::array<long, kStations> results{};
    long outOfOrder = 0;
    bool failed = false;
};

DrainCheck CheckDrained(const DrainPass& drain)
{
    DrainCheck check;
    std::string bytes;
    for (int station = 0; station < kStations; ++station) {
        uint64_t hash = kFnvBasis;
        long lastCapture = 0;
        for (size_t number = 0; number < drain.Results(station); ++number) {
            for (const std::string& path : drain.Files(station, number)) {
                if (!ReadWholeFile(path, bytes)) {
                    check.failed = true;
                    continue;
                }
                hash = Fnv1a(hash, bytes);
                if (path.ends_with("image.inf")) {
                    if (const size_t at = bytes.find("capture = "); at != std::string::npos) {
                        const long capture = ParseLong32(std::string_view(bytes).substr(at + 10));
                        check.outOfOrder += capture < lastCapture;
                        lastCapture = capture;
                    }
                }
            }
        }
        check.hashes[static_cast<size_t>(station)] = hash;
        check.results[static_cast<size_t>(station)] = static_cast<long>(drain.Results(station));
    }
    return check;
}

// The processor time of this process (all its threads) and of its ended children, in seconds.
struct ProcessorTime {
    double self = 0;
    double children = 0;
    // The pages this process was given afresh (its minor faults, a mapping's faulted-in pages
    // included).
    double faults = 0;
    // The part of `self` spent in the program's own code (the rest is the system's).
    double user = 0;

    static ProcessorTime Now()
    {
        const auto seconds = [](int who) {
            rusage usage{};
            ::getrusage(who, &usage);
            return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                   + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        };
        rusage own{};
        ::getrusage(RUSAGE_SELF, &own);
        return ProcessorTime{seconds(RUSAGE_SELF), seconds(RUSAGE_CHILDREN), static_cast<double>(own.ru_minflt),
                             static_cast<double>(own.ru_utime.tv_sec) + static_cast<double>(own.ru_utime.tv_usec) / 1e6};
    }
    ProcessorTime operator-(const ProcessorTime& earlier) const
    {
        return ProcessorTime{self - earlier.self, children - earlier.children, faults - earlier.faults,
                             user - earlier.user};
    }
};

// The peak resident memory of this process since the last SetBackPeak, in MB (0 when the
// system does not tell).
double PeakResidentMb()
{
    std::string status;
    if (!ReadWholeFile("/proc/self/status", status))
        return 0;
    const size_t at = status.find("VmHWM:");
    if (at == std::string::npos)
        return 0;
    return static_cast<double>(ParseLong32(std::string_view(status).substr(status.find_first_not_of(" \t", at + 6)))) / 1024;
}

// Writes out every file the system holds unwritten, before a phase, so that each phase's
// writes meet the disk alike: without it the sink's writer, which comes second, would write
// behind the drain's gigabytes still unwritten and be held back by their writing-out.
void SettleDisk()
{
    ::sync();
}

// Sets the system's peak resident memory of this process back to what it holds now.
bool SetBackPeak()
{
    const UniqueFd fd = OpenRegularFile("/proc/self/clear_refs", O_WRONLY);
    return fd && WriteAll(fd.Get(), "5");
}

// When a phase's first frame came in (its first connection's first frame), set once by
// whichever thread sees it first; the phase's time runs from there.
class FirstFrame {
public:
    void Mark()
    {
        if (at_.load(std::memory_order_relaxed) != 0)
            return;
        Clock::rep none = 0;
        at_.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    }
    bool Seen() const { return at_.load() != 0; }
    Clock::time_point At() const { return Clock::time_point(Clock::duration(at_.load())); }

private:
    std::atomic<Clock::rep> at_{0};
};

// The main window's side of the queue, as small as it can be: every notice is taken on the
// posting thread as soon as it is queued (so the queue never fills), the listening socket is
// kept from WN_SERVER_LISTENING, and the first WN_FRAME_RECEIVED marks the first frame.
void TakeNotices(CMsgQueue& queue, std::atomic<int>& listener, FirstFrame& first)
{
    queue.SetNotifyWindow([&queue, &listener, &first] {
        QueueMessage message;
        if (queue.Receive(QUEUE_GUI, message) != 0)
            return;
        if (message.code == WN_SERVER_LISTENING)
            listener = std::atoi(message.text);
        else if (message.code == WN_FRAME_RECEIVED)
            first.Mark();
    });
}

int LocalPort(int socket)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Reads exactly `count` bytes; false when the peer closes or the read fails.
bool ReadExactly(int socket, char* into, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::recv(socket, into, count, 0);
        if (n <= 0)
            return false;
        into += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// The plain sink: one thread per connection reading frames by their length field and
// answering the last part of every message 00. It marks its first frame and counts the
// results it has answered per station (a result ends with the last part of its data), for
// the writer beside it.
class PlainSink {
public:
    using Answered = std::array<std::atomic<long>, kStations>;

    PlainSink(FirstFrame& first, Answered& answered) : link_(0), first_(first), answered_(answered)
    {
        if (!link_.OpenListenSocket(listener_).Ok())
            return;
        port_ = link_.Port();
        acceptor_ = std::thread([this] {
            for (;;) {
                UniqueFd socket;
                if (!link_.Accept(listener_.Get(), socket).Ok())
                    return;
                std::lock_guard lock(mutex_);
                connections_.emplace_back([this, s = std::make_shared<UniqueFd>(std::move(socket))] { Serve(s->Get()); });
            }
        });
    }
    ~PlainSink()
    {
        if (listener_)
            ::shutdown(listener_.Get(), SHUT_RDWR);
        if (acceptor_.joinable())
            acceptor_.join();
        for (std::thread& t : connections_)
            t.join();
    }
    int Port() const { return port_; }

private:
    void Serve(int socket)
    {
        // As the server's connections do: not cleared first.
        auto frame = std::make_unique_for_overwrite<LinkBuffer>();
        char* bytes = frame->data();
        while (ReadExactly(socket, bytes, LINK_HEADER_SIZE)) {
            first_.Mark();
            const uint32_t length = CLinkSocket::ParseHex(std::string_view(bytes + 1, 8));
            // The frame is ':', the counted bytes and CR.
            if (length < LINK_MIN_LENGTH_FIELD || length + 2 > LINK_BUFFER_SIZE
                || !ReadExactly(socket, bytes + LINK_HEADER_SIZE, length + 2 - LINK_HEADER_SIZE))
                return;
            const int station = static_cast<int>(CLinkSocket::ParseHex(std::string_view(bytes + LINK_STATION_OFFSET, 2)));
            const std::string_view command(bytes + LINK_COMMAND_OFFSET, 3);
            // N00 and N01 open with ",parts,index,"; N02 is one frame.
            bool last = command == "N02";
            if (command == "N00" || command == "N01") {
                const char* end = bytes + length - 1;
                char* at = nullptr;
                const long parts = std::strtol(bytes + LINK_REQUEST_DATA_OFFSET + 1, &at, 10);
                const long index = at < end ? std::strtol(at + 1, nullptr, 10) : -1;
                last = index == parts - 1;
            }
            if (last && !link_.SendReply(socket, station, command, 0, nullptr, 0).Ok())
                return;
            if (last && command == "N00" && station >= 0 && station < kStations)
                answered_[static_cast<size_t>(station)].fetch_add(1, std::memory_order_release);
        }
    }

    CLinkServer link_;
    FirstFrame& first_;
    Answered& answered_;
    UniqueFd listener_;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

// The bytes of every drained result, read back from its files before the sink's phase (the
// read is no part of it): what the sink's writer writes, from memory as the drain writes.
// Each station's bytes lie in one mapping of their own, given back to the system whole when
// they go, so that the phases after the sink's begin without them.
struct DrainedBytes {
    std::array<ResultBytes, kStations> stations;
    // Per station, per result, its files' bytes in the drain's order.
    std::array<std::vector<std::vector<std::string_view>>, kStations> results;
    bool failed = false;
};

std::unique_ptr<DrainedBytes> ReadDrained(const DrainPass& drain)
{
    auto read = std::make_unique<DrainedBytes>();
    std::vector<std::string> files;
    std::vector<size_t> counts; // files per result
    for (int station = 0; station < kStations; ++station) {
        files.clear();
        counts.clear();
        size_t total = 0;
        for (size_t number = 0; number < drain.Results(station); ++number) {
            const std::vector<std::string> paths = drain.Files(station, number);
            for (const std::string& path : paths) {
                read->failed |= !ReadWholeFile(path, files.emplace_back());
                total += files.back().size();
            }
            counts.push_back(paths.size());
        }
        const auto s = static_cast<size_t>(station);
        ResultBytes& bytes = read->stations[s];
        bytes.resize(total);
        char* at = bytes.data();
        size_t file = 0;
        for (const size_t count : counts) {
            std::vector<std::string_view>& result = read->results[s].emplace_back();
            for (size_t i = 0; i < count; ++i, ++file) {
                at = std::copy(files[file].begin(), files[file].end(), at);
                result.emplace_back(at - files[file].size(), files[file].size());
            }
        }
    }
    return read;
}

// The writer beside the sink, as the drain beside the server: one thread that every 5 ms
// writes the results the sink has answered since its last pass, station by station, into
// the same files in the same layout as the drain's (a folder of its own), from memory. On
// Finish (the push over), one more pass writes what is left.
class SinkWriter {
public:
    SinkWriter(const DrainPass& drain, const DrainedBytes& bytes, const PlainSink::Answered& answered,
               std::string folder)
        : drain_(drain), bytes_(bytes), answered_(answered), folder_(std::move(folder))
    {
        tally_.written = &written_;
    }
    void Finish() { thread_.Finish(); }

    // Read once Finish has returned.
    const WriteTally& Tally() const { return tally_; }
    // The bytes written so far, read while the writer runs.
    int64_t Written() const { return written_.load(std::memory_order_relaxed); }
    // Results answered that no drained result matches (the sink took more than the server).
    long Unmatched() const { return unmatched_; }

private:
    void Pass()
    {
        char path[PATH_MAX];
        for (int station = 0; station < kStations; ++station) {
            const auto s = static_cast<size_t>(station);
            const auto answered = static_cast<size_t>(answered_[s].load(std::memory_order_acquire));
            for (; done_[s] < answered; ++done_[s]) {
                const size_t number = done_[s];
                if (number >= bytes_.results[s].size()) {
                    ++unmatched_;
                    continue;
                }
                // Named as the drain names them, in the order of their bytes.
                const DrainedShape& shape = drain_.Shape(station, number);
                const std::vector<std::string_view>& files = bytes_.results[s][number];
                size_t file = 0;
                if (shape.imageInfo) {
                    DrainedName(path, folder_, station, number, "image.inf");
                    tally_.Write(path, files[file++]);
                }
                for (int index = 1; index <= shape.images; ++index) {
                    DrainedName(path, folder_, station, number, ImagePart(index).data());
                    tally_.Write(path, files[file++]);
                }
                DrainedName(path, folder_, station, number, "result.dat");
                tally_.Write(path, files[file]);
            }
        }
    }

    const DrainPass& drain_;
    const DrainedBytes& bytes_;
    const PlainSink::Answered& answered_;
    const std::string folder_;
    std::array<size_t, kStations> done_{};
    WriteTally tally_;
    std::atomic<int64_t> written_{0};
    long unmatched_ = 0;
    PassThread thread_{"sink writer", 1, [this] { Pass(); }};
};

// The drained results read back from their files, in the drain's order.
struct HeldResults {
    std::vector<std::pair<int, HeldResult>> results;
    int64_t bytes = 0;
    bool failed = false;
};

// A file's bytes read straight into a buffer of their own, as the result server receives a
// part straight into the room it joins the part in: the system writes them, nothing copies
// them afterwards.
bool ReadInto(const std::string& path, ResultBytes& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok)
        bytes.resize(static_cast<size_t>(st.st_size));
    for (size_t got = 0; ok && got < bytes.size();) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        ok = n > 0;
        if (ok)
            got += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// One drained result: its station and its number there.
using DrainedResult = std::pair<int, size_t>;

// The results read back, each part into room of its own, or taken from `buffers` when given
// (as the server takes its room).
HeldResults ReadBack(const DrainPass& drain, const std::vector<DrainedResult>& which, CResultBuffers* buffers)
{
    HeldResults held;
    for (const auto& [station, number] : which) {
        HeldResult result;
        for (const std::string& path : drain.Files(station, number)) {
            ResultBytes bytes = buffers ? buffers->Take(0) : ResultBytes();
            if (!ReadInto(path, bytes)) {
                held.failed = true;
                continue;
            }
            held.bytes += static_cast<int64_t>(bytes.size());
            if (path.ends_with("image.inf")) {
                result.imageInfo = std::move(bytes);
                result.name = "image.inf";
            } else if (path.ends_with(".bmp")) {
                result.images.push_back(ImageRecord{std::move(bytes), "image.bmp"});
            } else {
                result.data = std::move(bytes);
            }
        }
        held.results.emplace_back(station, std::move(result));
    }
    return held;
}

// The held results written as plain files from memory, part by part as the drain names them.
WriteTally PlainWritesOf(const HeldResults& held, const std::string& folder)
{
    WriteTally tally;
    size_t number = 0;
    char path[PATH_MAX];
    for (const auto& [station, result] : held.results) {
        if (!result.imageInfo.empty()) {
            DrainedName(path, folder, station, number, "image.inf");
            tally.Write(path, std::string_view(result.imageInfo.data(), result.imageInfo.size()));
        }
        int index = 0;
        for (const ImageRecord& image : result.images) {
            DrainedName(path, folder, station, number, ImagePart(++index).data());
            tally.Write(path, std::string_view(image.buffer.data(), image.buffer.size()));
        }
        DrainedName(path, folder, station, number++, "result.dat");
        tally.Write(path, std::string_view(result.data.data(), result.data.size()));
    }
    return tally;
}

// The drain's own work against plain writes of the same bytes, with nothing else running:
// plain writes, a drain pass over a store holding the results, plain writes again. The store
// holds them as the programs' stores do: each part in room taken from the result buffers and
// received into by the system, taken over by the store, whose removal gives the room back to
// the buffers; never more than the buffers' ceiling at once. The drain's time is the whole
// pass (look-ups, writes, removal and freeing); the plain writes' time is that of their writes.
struct DrainAlone {
    double drainRate = 0;
    double drainWriteRate = 0; // of its writes alone
    double plainRate = 0;
    double peakMb = 0;
    bool failed = false;
};

DrainAlone MeasureDrainAlone(const DrainPass& drained, const std::string& folder)
{
    DrainAlone measured;
    SettleDisk();
    SetBackPeak();
    CResultBuffers buffers;
    if (g_ceilingMb > 0)
        buffers.SetCeiling(static_cast<size_t>(g_ceilingMb) << 20);
    CResultStore store(&buffers);
    DrainPass pass(folder + "drain_", ResultsPerStation());
    // Batches of what the ceiling holds, and no more than 64 MB, so that the plain writes
    // and the drain's meet the disk in the same state: each batch is written plain before
    // and after its drain.
    const size_t perBatch = std::max<size_t>(1, std::min<size_t>(buffers.Ceiling(), kBatchBytes) / (kResultBytes + 4096));
    std::vector<DrainedResult> all;
    for (int station = 0; station < kStations; ++station)
        for (size_t number = 0; number < drained.Results(station); ++number)
            all.emplace_back(station, number);
    int64_t heldBytes = 0;
    WriteTally plain;
    Clock::duration drainTook{};
    for (size_t from = 0; from < all.size(); from += perBatch) {
        const std::vector<DrainedResult> batch(all.begin() + static_cast<std::ptrdiff_t>(from),
                                               all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), from + perBatch)));
        const HeldResults held = ReadBack(drained, batch, nullptr);
        HeldResults stored = ReadBack(drained, batch, &buffers);
        for (auto& [station, result] : stored.results)
            measured.failed |= store.AddRecord(station, kResultType, std::move(result)) != RESULT_STORE_OK;
        const std::string batchName = std::to_string(from / perBatch) + "_";
        const WriteTally before = PlainWritesOf(held, folder + "plain1_" + batchName);
        const Clock::time_point start = Clock::now();
        pass.Run(store);
        drainTook += Clock::now() - start;
        const WriteTally after = PlainWritesOf(held, folder + "plain2_" + batchName);
        measured.failed |= held.failed || stored.failed || before.failed || after.failed;
        heldBytes += held.bytes;
        plain.bytes += before.bytes + after.bytes;
        plain.writing += before.writing + after.writing;
    }
    measured.failed |= pass.Tally().failed || pass.Tally().bytes != heldBytes;
    measured.drainRate = Rate(pass.Tally().bytes, drainTook);
    measured.drainWriteRate = Rate(pass.Tally().bytes, pass.Tally().writing);
    measured.plainRate = Rate(plain.bytes, plain.writing);
    measured.peakMb = PeakResidentMb();
    return measured;
}

void ResultPush(benchmark::State& state)
{
    const long perStation = ResultsPerStation();
    for (auto _ : state) {
        ScopedProgramFolder program;
        TempFolder files;
        if (!WriteWholeFile(program.Path() + "rda410sp.ini", "[Rda410sp]\nrda_opt_harvmon=0\n")) {
            state.SkipWithError("cannot write rda410sp.ini");
            return;
        }

        // The result server with the drain.
        SettleDisk();
        SetBackPeak();
        auto context = std::make_unique<LinkContext>();
        if (g_ceilingMb > 0)
            context->resultBuffers.SetCeiling(static_cast<size_t>(g_ceilingMb) << 20);
        const double ceilingMb = static_cast<double>(context->resultBuffers.Ceiling()) / (1 << 20);
        context->samplingState = SAMPLING_RESULTS_AND_IMAGES;
        std::atomic<int> listener{-1};
        FirstFrame serverFirst;
        TakeNotices(context->queue, listener, serverFirst);
        std::thread server = StartResultServer(*context);
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (listener.load() < 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int serverPort = listener.load() < 0 ? 0 : LocalPort(listener.load());
        Clock::duration serverTook{};
        Clock::time_point serverPushEnd{};
        std::vector<PushLine> served;
        const ProcessorTime serverStart = ProcessorTime::Now();
        auto drain = std::make_unique<DrainThread>(*context, files.Path());
        if (serverPort > 0)
            served = Push(serverPort, serverTook, serverPushEnd);
        const int64_t drainedInPush = drain->Drain().Written();
        const bool stopped = StopResultServer(*context, server) == 0;
        drain->Finish();
        const ProcessorTime serverCpu = ProcessorTime::Now() - serverStart;
        const double serverPeakMb = PeakResidentMb();
        context->queue.SetNotifyWindow({});
        if (!stopped || served.size() != kStations || !serverFirst.Seen()) {
            state.SkipWithError("the push into the result server did not complete");
            return;
        }
        // From the first frame until the drain has written the last result.
        const Clock::duration serverEndToEnd = std::max(drain->Drain().Tally().last, serverPushEnd) - serverFirst.At();
        // Its kept room goes with it: the next phases begin without it.
        context.reset();

        // The plain sink, with its writer beside it: the drained results' bytes are read back
        // first, so that it writes them from memory.
        std::unique_ptr<DrainedBytes> drainedBytes = ReadDrained(drain->Drain());
        if (drainedBytes->failed) {
            state.SkipWithError("the drained files could not be read back");
            return;
        }
        const std::string sinkFolder = files.Path() + "sink/";
        if (!CreateFolder(sinkFolder)) {
            state.SkipWithError("cannot make the sink's folder");
            return;
        }
        SettleDisk();
        SetBackPeak();
        PlainSink::Answered sinkAnswered{};
        FirstFrame sinkFirst;
        const ProcessorTime sinkStart = ProcessorTime::Now();
        auto writer = std::make_unique<SinkWriter>(drain->Drain(), *drainedBytes, sinkAnswered, sinkFolder);
        Clock::duration sinkTook{};
        Clock::time_point sinkPushEnd{};
        std::vector<PushLine> sunk;
        int64_t plainInPush = 0;
        {
            PlainSink sink(sinkFirst, sinkAnswered);
            if (sink.Port() > 0)
                sunk = Push(sink.Port(), sinkTook, sinkPushEnd);
            plainInPush = writer->Written();
        }
        writer->Finish();
        const WriteTally plain = writer->Tally();
        const ProcessorTime sinkCpu = ProcessorTime::Now() - sinkStart;
        const double sinkPeakMb = PeakResidentMb();
        if (sunk.size() != kStations || !sinkFirst.Seen() || drain->Drain().Tally().failed || plain.failed
            || writer->Unmatched() != 0) {
            state.SkipWithError("the push into the sink or a file write failed");
            return;
        }
        // From the first frame until the writer has written the last result.
        const Clock::duration sinkEndToEnd = std::max(plain.last, sinkPushEnd) - sinkFirst.At();
        writer.reset();
        drainedBytes.reset();

        // Checked and measured once the pushes are over, so that neither weighs on them.
        const DrainCheck check = CheckDrained(drain->Drain());
        const DrainAlone alone = g_drainAlone ? MeasureDrainAlone(drain->Drain(), files.Path()) : DrainAlone{};
        if (check.failed || alone.failed) {
            state.SkipWithError("the drained files could not be read back or written again");
            return;
        }

        long lost = 0;
        long hashMismatches = 0;
        for (const PushLine& line : served) {
            lost += std::max(0L, line.results - check.results[static_cast<size_t>(line.station)]);
            hashMismatches += line.hash != check.hashes[static_cast<size_t>(line.station)];
        }
        const long serverResults = Answered(served);
        const long sinkResults = Answered(sunk);
        // End to end: from the first frame until the last result is written.
        const double serverRate = Rate(serverResults * kResultBytes, serverEndToEnd);
        const double sinkRate = Rate(sinkResults * kResultBytes, sinkEndToEnd);
        const double serverRatio = sinkRate > 0 ? serverRate / sinkRate : 0;
        // The pushes alone: from the simulator's start until its last end line.
        const double serverPushRate = Rate(serverResults * kResultBytes, serverTook);
        const double sinkPushRate = Rate(sinkResults * kResultBytes, sinkTook);
        const double pushRatio = sinkPushRate > 0 ? serverPushRate / sinkPushRate : 0;
        const double drainRatio = alone.plainRate > 0 ? alone.drainRate / alone.plainRate : 0;
        const double drainWriteRate = Rate(drain->Drain().Tally().bytes, drain->Drain().Tally().writing);
        const double plainWriteRate = Rate(plain.bytes, plain.writing);

        state.counters["results_per_station"] = static_cast<double>(perStation);
        state.counters["server_unanswered"] = static_cast<double>(kStations * perStation - serverResults);
        state.counters["sink_unanswered"] = static_cast<double>(kStations * perStation - sinkResults);
        state.counters["records_lost"] = static_cast<double>(lost);
        state.counters["hash_mismatches"] = static_cast<double>(hashMismatches);
        state.counters["drained_out_of_order"] = static_cast<double>(check.outOfOrder);
        state.counters["server_MBps"] = serverRate / 1e6;
        state.counters["sink_MBps"] = sinkRate / 1e6;
        state.counters["server_results_per_s"] = serverResults / Seconds(serverEndToEnd);
        state.counters["sink_results_per_s"] = sinkResults / Seconds(sinkEndToEnd);
        state.counters["server_vs_sink"] = serverRatio;
        state.counters["push_server_MBps"] = serverPushRate / 1e6;
        state.counters["push_sink_MBps"] = sinkPushRate / 1e6;
        state.counters["push_server_vs_sink"] = pushRatio;
        // The processor time of the two phases: the server, its connections and the drain
        // against the sink and its writer, and the simulator's in each.
        state.counters["server_phase_cpu_s"] = serverCpu.self;
        state.counters["sink_phase_cpu_s"] = sinkCpu.self;
        state.counters["server_phase_user_s"] = serverCpu.user;
        state.counters["sink_phase_user_s"] = sinkCpu.user;
        state.counters["server_phase_faults"] = serverCpu.faults;
        state.counters["sink_phase_faults"] = sinkCpu.faults;
        state.counters["sim_cpu_s_server"] = serverCpu.children;
        state.counters["sim_cpu_s_sink"] = sinkCpu.children;
        // The writes beside each push, each disturbed by its own phase.
        state.counters["drain_write_MBps"] = drainWriteRate / 1e6;
        // The part of the server's push that the drain spent in its passes, and the part of
        // that in its writes.
        state.counters["drain_busy_share"] = Seconds(drain->Passing()) / Seconds(serverTook);
        state.counters["drain_write_share"] = Seconds(drain->Drain().Tally().writing) / Seconds(drain->Passing());
        state.counters["drain_remove_share"] = Seconds(drain->Drain().Removing()) / Seconds(drain->Passing());
        state.counters["plain_write_MBps"] = plainWriteRate / 1e6;
        // How much of its writing each phase had done when its push ended (the rest comes
        // after, inside the end-to-end time but outside the push's): the drain's share of what
        // it wrote, and the sink's writer's share of its own.
        const auto share = [](int64_t part, int64_t whole) {
            return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0;
        };
        state.counters["drained_in_push_share"] = share(drainedInPush, drain->Drain().Tally().bytes);
        state.counters["plain_written_in_push_share"] = share(plainInPush, plain.bytes);
        // The drain's own work against plain writes of the same bytes, alone.
        state.counters["drain_alone_MBps"] = alone.drainRate / 1e6;
        state.counters["drain_alone_write_MBps"] = alone.drainWriteRate / 1e6;
        state.counters["plain_alone_MBps"] = alone.plainRate / 1e6;
        state.counters["drain_vs_plain_writes"] = drainRatio;
        // The peak resident memory of the bench's process in each phase, against the ceiling
        // of the server's result room (the sink's holds the drained bytes its writer writes).
        state.counters["ceiling_MB"] = ceilingMb;
        state.counters["server_phase_peak_MB"] = serverPeakMb;
        state.counters["sink_phase_peak_MB"] = sinkPeakMb;
        state.counters["drain_alone_peak_MB"] = alone.peakMb;

        // The figures a run is read by, on a line of their own.
        std::printf("server_vs_sink %.2f (end to end: server %.0f MB/s, sink %.0f MB/s)  push_server_vs_sink %.2f  "
                    "drain_vs_plain_writes %.2f  server_phase_peak_MB %.0f (ceiling %.0f + 256)  records_lost %ld  "
                    "hash_mismatches %ld%s\n",
                    serverRatio, serverRate / 1e6, sinkRate / 1e6, pushRatio, g_drainAlone ? drainRatio : 0.0,
                    serverPeakMb, ceilingMb, lost, hashMismatches, g_pinned ? "  (simulator on processors of its own)" : "");
        std::fflush(stdout);
    }
}

BENCHMARK(ResultPush)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A list of processors such as "0-3" or "0,2,4-5" into the set; false when it is no such
// list or names a processor the bench was not given.
bool ParseCpus(std::string_view list, const cpu_set_t& allowed, cpu_set_t& cpus)
{
    CPU_ZERO(&cpus);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string item(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        char* end = nullptr;
        const long first = std::strtol(item.c_str(), &end, 10);
        long last = first;
        if (end == item.c_str())
            return false;
        if (*end == '-')
            last = std::strtol(end + 1, &end, 10);
        if (*end != '\0' || first < 0 || last < first || last >= CPU_SETSIZE)
            return false;
        for (long cpu = first; cpu <= last; ++cpu) {
            if (!CPU_ISSET(static_cast<int>(cpu), &allowed))
                return false;
            CPU_SET(static_cast<int>(cpu), &cpus);
        }
    }
    return CPU_COUNT(&cpus) > 0;
}

// --sim_cpus=LIST: the simulator runs on the processors listed, the bench's threads on the
// others it was given. Set on the main thread before any other thread starts, so that every
// thread of the bench takes it.
bool PinSimulator(std::string_view list)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !ParseCpus(list, allowed, g_simCpus)) {
        std::fprintf(stderr, "--sim_cpus needs a list of processors this process may use, such as 0-3\n");
        return false;
    }
    CPU_XOR(&g_benchCpus, &allowed, &g_simCpus);
    if (CPU_COUNT(&g_benchCpus) == 0) {
        std::fprintf(stderr, "--sim_cpus leaves the bench no processor of its own\n");
        return false;
    }
    if (::pthread_setaffinity_np(::pthread_self(), sizeof g_benchCpus, &g_benchCpus) != 0) {
        std::fprintf(stderr, "cannot keep the bench to the processors --sim_cpus leaves\n");
        return false;
    }
    g_pinned = true;
    return true;
}

// Takes --total_mb=N, --ceiling_mb=N, --drain_alone=0 and --sim_cpus=LIST out of the
// arguments before the benchmark library reads them.
bool TakeTotal(int& argc, char** argv)
{
    constexpr std::string_view option = "--total_mb=";
    constexpr std::string_view ceiling = "--ceiling_mb=";
    constexpr std::string_view simCpus = "--sim_cpus=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--drain_alone=0") {
            g_drainAlone = false;
        } else if (arg.substr(0, simCpus.size()) == simCpus) {
            if (!PinSimulator(arg.substr(simCpus.size())))
                return false;
        } else if (arg.substr(0, ceiling.size()) == ceiling) {
            g_ceilingMb = std::strtol(argv[i] + ceiling.size(), nullptr, 10);
            if (g_ceilingMb <= 0) {
                std::fprintf(stderr, "--ceiling_mb needs a number of megabytes above 0\n");
                return false;
            }
        } else if (arg.substr(0, option.size()) == option) {
            g_totalMb = std::strtol(argv[i] + option.size(), nullptr, 10);
            if (g_totalMb <= 0) {
                std::fprintf(stderr, "--total_mb needs a number of megabytes above 0\n");
                return false;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!TakeTotal(argc, argv))
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d stations x %ld results of %ld bytes (%d images of %ld, data %ld): %.0f MB per phase\n", kStations,
                ResultsPerStation(), kResultBytes, kImages, kImageSize, kDataSize,
                static_cast<double>(kStations) * ResultsPerStation() * kResultBytes / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
