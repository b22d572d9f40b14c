// gleanor's graph panes: painting one histogram of 100,000 values against counting the same
// values into twelve buckets plus twelve rectangle fills into an image of the pane's size, in
// the same run; the ratio is printed after the run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "bench/support/window_bench_main.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/view_histgram.h"

namespace {

constexpr int kValues = 100000;
constexpr int kPaneWidth = 312;
constexpr int kPaneHeight = 248;

double paintSeconds = 0;
double plainSeconds = 0;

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
        const double width = (*high - *low) / 12;
        int buckets[12] = {};
        for (const double value : values)
            ++buckets[std::min(11, static_cast<int>((value - *low) / width))];
        QImage image(kPaneWidth, kPaneHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const int most = *std::max_element(std::begin(buckets), std::end(buckets));
        for (int i = 0; i < 12; ++i) {
            const int h = buckets[i] * 190 / most;
            painter.fillRect(QRect(25 + i * 22 + 2, 209 - h, 20, h), QColor(0, 255, 0));
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    plainSeconds = total / static_cast<double>(state.iterations());
}

BENCHMARK(BM_PaintHistogram)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainBuckets)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "gleanor-display", [] {
        if (plainSeconds > 0)
            std::printf("one histogram of 100,000 values: painted %.2f ms, plain buckets and fills %.2f ms, ratio %.1f\n",
                        paintSeconds * 1e3, plainSeconds * 1e3, paintSeconds / plainSeconds);
    });
}
