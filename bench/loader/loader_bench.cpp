// 100,000 progress notices (2021) through the main window's wake-up and dispatcher to the
// transfer dialog's hook, against bare post and receive pairs of the same messages without
// the GUI, in the same run; both times and their ratio are printed after the run. The main
// window runs offscreen in a program folder of the run's own.
#include <chrono>
#include <cstdio>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "bench/support/window_bench_main.h"
#include "link/worker_code.h"
#include "loader/loader_app.h"
#include "loader/main_frame.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr int kNotices = 100000;
// What the queue holds at once: the notices go in batches that fit.
constexpr int kBatch = 48;

double dispatchSeconds = 0;
double bareSeconds = 0;

void BM_ProgressThroughTheMainWindow(benchmark::State& state)
{
    CScriptedDialogHost host;
    CLoaderApp app(host, LanguageId::English, CLoaderApp::ThreadTable{});
    CMainFrame frame(app);
    frame.OnCreate();
    int replies = 0;
    frame.onTransferReply = [&replies](const TransferReply& reply) { replies += reply.operation == 9; };
    CMsgQueue& queue = app.Link().queue;
    for (auto _ : state) {
        replies = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kNotices; done += kBatch) {
            const int count = std::min(kBatch, kNotices - done);
            for (int i = 0; i < count; ++i)
                queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_READ_FILE_DONE, (done + i) % 101);
            while (queue.CountMessages(QUEUE_GUI) > 0)
                QCoreApplication::processEvents();
        }
        dispatchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (replies != kNotices)
            state.SkipWithError("a notice did not reach the transfer dialog");
    }
    state.SetItemsProcessed(state.iterations() * kNotices);
}

void BM_BarePostAndReceive(benchmark::State& state)
{
    CMsgQueue queue;
    QueueMessage message;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kNotices; ++i) {
            queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_READ_FILE_DONE, i % 101);
            queue.Receive(QUEUE_GUI, message);
            benchmark::DoNotOptimize(message);
        }
        bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * kNotices);
}

BENCHMARK(BM_ProgressThroughTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BarePostAndReceive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "loader", [] {
        if (bareSeconds > 0)
            std::printf("100,000 notices 2021: through wake-up and dispatch %.1f ms, bare post and receive %.1f ms, "
                        "ratio %.1f\n",
                        dispatchSeconds * 1e3, bareSeconds * 1e3, dispatchSeconds / bareSeconds);
    });
}
