// gleanor's display, each against a plain pass in the same run, the ratios printed after it:
// painting one histogram of 100,000 values against counting them into twelve buckets plus
// twelve rectangle fills; the main dialog's refresh of the histogram tab over 3,000 records of
// 16 items against reading and summing the same values and filling four pane-sized images.
#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "bench/gleanor/bench_dialog.h"
#include "bench/support/window_bench_main.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/view_histgram.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/program_folder.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr int kValues = 100000;
// The view under test and the plain images share this size, so both sides fill the same number of
// pixels.
constexpr int kPaneWidth = 312;
constexpr int kPaneHeight = 248;

// Mean seconds per iteration, left here by the four benchmarks for main to print. A benchmark that
// a filter leaves out keeps its zero.
double paintSeconds = 0;
double plainSeconds = 0;
double refreshSeconds = 0;
double plainRefreshSeconds = 0;

constexpr int kRecords = 3000;
using gleanor_bench::kItems;

std::vector<std::string> Records()
{
    return gleanor_bench::Records(kRecords);
}

// The fixed seed gives the same values on each call, so the painted and the plain histogram count
// identical data.
std::vector<double> Values()
{
    std::mt19937 random(35);
    std::normal_distribution<double> spread(50.0, 8.0);
    std::vector<double> values(kValues);
    for (double& value : values)
        value = std::round(spread(random) * 100) / 100; // two decimals, as a sensor gives them
    return values;
}

void BM_PaintHistogram(benchmark::State& state)
{
    const CStringTable strings(GleanorStrings(), LanguageId::English);
    CViewHistgram view(strings);
    view.resize(kPaneWidth, kPaneHeight);
    view.ResetLayout();
    view.formatWidth = 6;
    view.formatDecimals = 2;
    view.badge = 1;
    // The values are made and handed over once, before the loop, so the clock covers Render but
    // not their generation.
    view.SetValues(Values());
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QImage image = view.Render();
        benchmark::DoNotOptimize(image.constBits());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    paintSeconds = total / static_cast<double>(state.iterations());
}

void BM_PlainBuckets(benchmark::State& state)
{
    const std::vector<double> values = Values();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        // Twelve equal buckets span the smallest to the largest value. Finding that range is part
        // of the timed work.
        const double width = (*high - *low) / 12;
        int buckets[12] = {};
        // The largest value lands on index 12, one past the end, so the index is capped at 11.
        // With values from 20 to 80 the width is 5: 47 gives 5.4 and goes to bucket 5, while 80
        // gives 12 and goes to bucket 11.
        for (const double value : values)
            ++buckets[std::min(11, static_cast<int>((value - *low) / width))];
        QImage image(kPaneWidth, kPaneHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const int most = *std::max_element(std::begin(buckets), std::end(buckets));
        for (int i = 0; i < 12; ++i) {
            // The fullest bucket becomes 190 pixels high and one half as full 95. The product
            // stays within int, as even all 100,000 values in one bucket give 19,000,000.
            const int h = buckets[i] * 190 / most;
            // Bars stand on y = 209, 20 pixels wide at a pitch of 22, which leaves gaps of 2. The
            // last one starts at 25 + 242 + 2 = 269 and so ends inside the 312 pixel pane.
            painter.fillRect(QRect(25 + i * 22 + 2, 209 - h, 20, h), QColor(0, 255, 0));
        }
        // Painting is finished before the pixels are read.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    plainSeconds = total / static_cast<double>(state.iterations());
}

void BM_RefreshHistogramTab(benchmark::State& state)
{
    BenchGleanor gleanor;
    if (!gleanor.Open(state))
        return;
    CGleanorApp& app = gleanor.App();
    CGleanorDlg& dialog = gleanor.Dialog();
    // Replay keeps every record added; the refresh then computes them as while collecting.
    dialog.SwitchDisplayMode(COLLECT_GRAPH);
    app.displayMode = COLLECT_REPLAY;
    const std::vector<std::string> records = Records();
    // One empty list serves all records. It is declared outside the loop because each record holds
    // its address.
    ImageList images;
    for (const std::string& data : records) {
        ResultRecord record;
        // The record only points into the string, so the strings must stay alive and unchanged
        // while it is added.
        record.data = data.data();
        record.dataLength = static_cast<uint32_t>(data.size());
        record.images = &images;
        app.Statistics().AddRecord(true, record, StatisticsView{app.displayMode, app.graphTab});
    }
    // The mode is set back before timing starts, so that the refresh takes the graph path.
    app.displayMode = COLLECT_GRAPH;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dialog.RefreshDisplay(-1);
        // Each pane is rendered inside the timing, so the total covers both computing and
        // painting.
        for (int pane = 0; pane < CGleanorDlg::kGraphPanes; ++pane) {
            QImage image = dialog.GraphPane(pane).Render();
            benchmark::DoNotOptimize(image.constBits());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    refreshSeconds = total / static_cast<double>(state.iterations());
    // A refresh that dropped records would look fast, so pane 0 must hold one value for each of
    // the 3,000 records.
    if (dialog.GraphPane(0).Values().size() != static_cast<size_t>(kRecords))
        state.SkipWithError("the refresh did not see every record");
    dialog.OnDestroy();
}

void BM_PlainRefresh(benchmark::State& state)
{
    const std::vector<std::string> records = Records();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The vectors start empty in each iteration, so their growth counts towards the plain
        // time.
        std::vector<std::vector<double>> values(kItems);
        double sums[kItems] = {};
        for (const std::string& record : records)
            for (int item = 0; item < kItems; ++item) {
                uint32_t v = 0;
                // Values are 32 bits wide and start at byte 8, so item 3 is read from byte 20.
                // Copying avoids any demand on the alignment of the string's bytes.
                std::memcpy(&v, record.data() + 8 + item * 4, 4);
                values[static_cast<size_t>(item)].push_back(v);
                sums[item] += v;
            }
        benchmark::DoNotOptimize(sums);
        for (int pane = 0; pane < 4; ++pane) {
            QImage image(kPaneWidth, kPaneHeight, QImage::Format_RGB32);
            image.fill(Qt::black);
            benchmark::DoNotOptimize(image.constBits());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    plainRefreshSeconds = total / static_cast<double>(state.iterations());
}

// Fixed iteration counts replace the library's own choice, and each benchmark is registered next
// to the plain pass it is compared with.
BENCHMARK(BM_RefreshHistogramTab)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PaintHistogram)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainBuckets)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "gleanor-display", [] {
        // The plain time is the divisor, so the line is printed only if that pass ran. Painting in
        // 6 ms against 2 ms gives a ratio of 3.0.
        if (plainSeconds > 0)
            std::printf("one histogram of 100,000 values: painted %.2f ms, plain buckets and fills %.2f ms, ratio %.1f\n",
                        paintSeconds * 1e3, plainSeconds * 1e3, paintSeconds / plainSeconds);
        if (plainRefreshSeconds > 0)
            std::printf("histogram tab refresh of 3,000 records of 16 items: %.2f ms, plain read, sum and four images "
                        "%.2f ms, ratio %.1f\n",
                        refreshSeconds * 1e3, plainRefreshSeconds * 1e3, refreshSeconds / plainRefreshSeconds);
    });
}
