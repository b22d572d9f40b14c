// What framing costs: about 1 GiB of block frames (247,808 data bytes each) received with
// ReceiveFrame and its checksum check, against a plain recv loop reading the same bytes
// from the same sender over the same kind of socket. Prints both rates and their ratio.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "link/link_client.h"
#include "link/link_server.h"

namespace {

constexpr int64_t kStreamBytes = int64_t{1} << 30;
constexpr int kFrameData = LINK_BLOCK_SIZE;
constexpr int kFrameSize = kFrameData + LINK_REQUEST_OVERHEAD;
constexpr int64_t kFrames = (kStreamBytes + kFrameSize - 1) / kFrameSize;

// A loopback connection with the link's socket options on both ends.
struct Connection {
    UniqueFd sender;
    UniqueFd receiver;
    bool ok = false;

    Connection()
    {
        CLinkServer server(0);
        UniqueFd listener;
        CLinkClient client;
        ok = server.OpenListenSocket(listener).Ok() && client.OpenSocket(sender).Ok()
            && client.SetPeer("127.0.0.1", server.Port()).Ok() && client.Connect(sender.Get()).Ok()
            && server.Accept(listener.Get(), receiver).Ok();
    }
};

// The frame every sender streams: a request carrying one block of data.
const std::string& BlockFrame()
{
    static const std::string frame = [] {
        std::string data(kFrameData, '\0');
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 31 + 7);
        auto buffer = std::make_unique<LinkBuffer>();
        CLinkSocket::BuildHeader(*buffer, kFrameData + LINK_REQUEST_DATA_OFFSET, 1, "N01");
        std::copy(data.begin(), data.end(), buffer->begin() + LINK_REQUEST_DATA_OFFSET);
        const auto sum = CLinkSocket::MakeChecksum(buffer->data(), kFrameData + LINK_REQUEST_DATA_OFFSET);
        (*buffer)[kFrameData + LINK_REQUEST_DATA_OFFSET] = sum[0];
        (*buffer)[kFrameData + LINK_REQUEST_DATA_OFFSET + 1] = sum[1];
        return std::string(buffer->data(), kFrameSize);
    }();
    return frame;
}

std::thread StartSender(int socket)
{
    return std::thread([socket] {
        CLinkSocket sender;
        const std::string& frame = BlockFrame();
        for (int64_t i = 0; i < kFrames; ++i)
            if (sender.SendAll(socket, frame.data(), kFrameSize).value != kFrameSize)
                return;
    });
}

// Streams the frames over a fresh connection per iteration into `receiveAll`, which takes
// every byte of them and says whether it got them all.
template <typename ReceiveAll>
void Stream(benchmark::State& state, ReceiveAll receiveAll)
{
    auto buffer = std::make_unique<LinkBuffer>();
    for (auto _ : state) {
        Connection c;
        if (!c.ok) {
            state.SkipWithError("no loopback connection");
            return;
        }
        std::thread sender = StartSender(c.sender.Get());
        const bool whole = receiveAll(c.receiver.Get(), *buffer);
        sender.join();
        if (!whole)
            state.SkipWithError("the stream was not received whole");
    }
    state.SetBytesProcessed(state.iterations() * kFrames * kFrameSize);
}

void FramedReceive(benchmark::State& state)
{
    Stream(state, [](int socket, LinkBuffer& buffer) {
        CLinkSocket receiver;
        for (int64_t frames = 0; frames < kFrames; ++frames)
            if (receiver.ReceiveFrame(socket, buffer, LinkWait(CLinkClient::kReplyWait)).value != kFrameSize)
                return false;
        return true;
    });
}

void PlainReceive(benchmark::State& state)
{
    Stream(state, [](int socket, LinkBuffer& buffer) {
        int64_t total = 0;
        while (total < kFrames * kFrameSize) {
            const ssize_t n = ::recv(socket, buffer.data(), LINK_BUFFER_SIZE, 0);
            if (n <= 0)
                return false;
            total += n;
        }
        return true;
    });
}

// Loopback throughput varies from run to run: five runs each, compared by their medians.
BENCHMARK(FramedReceive)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReceive)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly()->UseRealTime()->Unit(benchmark::kMillisecond);

// The console output, then both rates in MB/s (the medians when runs are repeated) and the
// framed loop's share of the plain one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && run.counters.count("bytes_per_second"))
                rates_[run.run_name.function_name] = run.counters.at("bytes_per_second");
        }
    }

    void PrintRatio() const
    {
        const auto framed = rates_.find("FramedReceive");
        const auto plain = rates_.find("PlainReceive");
        if (framed == rates_.end() || plain == rates_.end() || plain->second <= 0)
            return;
        std::printf("framed %.1f MB/s, plain %.1f MB/s, framed/plain %.3f (framing costs %.1f %%)\n",
                    framed->second / 1e6, plain->second / 1e6, framed->second / plain->second,
                    100.0 * (1.0 - framed->second / plain->second));
    }

private:
    std::map<std::string, double> rates_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
