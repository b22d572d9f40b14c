// 100,000 result notices (code 23) through the main dialog's wake-up and dispatcher, against
// bare receives of the same messages from the queue, in the same run; the ratio is printed
// after the run. The dialog runs offscreen in a program folder of the run's own.
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "bench/support/window_bench_main.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "link/worker_code.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr int kNotices = 100000;
// What the queue holds at once: the notices go in batches that fit.
constexpr int kBatch = 48;

double dispatchSeconds = 0;
double receiveSeconds = 0;

void PostBatch(CMsgQueue& queue, int count)
{
    for (int i = 0; i < count; ++i)
        queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 1, 0, 0, "");
}

void BM_DispatchNotices(benchmark::State& state)
{
    CScriptedDialogHost host;
    CGleanorApp app(host, LanguageId::English);
    CGleanorDlg dialog(app);
    dialog.InitDialog();
    CMsgQueue& queue = app.Queue();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kNotices; done += kBatch) {
            PostBatch(queue, std::min(kBatch, kNotices - done));
            while (queue.CountMessages(QUEUE_GUI) > 0)
                QCoreApplication::processEvents();
        }
        dispatchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    dialog.OnDestroy();
    state.SetItemsProcessed(state.iterations() * kNotices);
}

void BM_BareReceives(benchmark::State& state)
{
    CMsgQueue queue;
    QueueMessage message;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kNotices; done += kBatch) {
            const int count = std::min(kBatch, kNotices - done);
            PostBatch(queue, count);
            for (int i = 0; i < count; ++i)
                queue.Receive(QUEUE_GUI, message);
            benchmark::DoNotOptimize(message);
        }
        receiveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * kNotices);
}

BENCHMARK(BM_DispatchNotices)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareReceives)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "gleanor", [] {
        if (receiveSeconds > 0)
            std::printf("100,000 notices 23: dispatched %.1f ms, bare receives %.1f ms, ratio %.1f\n",
                        dispatchSeconds * 1e3, receiveSeconds * 1e3, dispatchSeconds / receiveSeconds);
    });
}
