// Decoding a 640 x 480 sensor image by each method and as a grey bitmap, in ns per pixel,
// beside a plain loop that expands the same raw bytes to three bytes per pixel. The ratios
// to that loop are printed after the run.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/image_decoder.h"
#include "tests/common/bitmap_files.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int64_t kPixels = int64_t{kWidth} * kHeight;

// A scene with smooth shading, hard edges in several directions and sensor noise, so the
// adaptive method meets every kind of neighbourhood.
std::vector<uint8_t> RawScene()
{
    std::vector<uint8_t> raw(static_cast<size_t>(kPixels));
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            int v = 40 + (x + y) / 8;
            if (x > 200 && x < 400 && y > 100 && y < 300)
                v += 90; // a block with vertical and horizontal edges
            if (x + y > 700)
                v -= 50; // a diagonal edge
            if ((x / 16 + y / 16) % 2 == 0 && y > 350)
                v += 60; // a chequered area
            v += static_cast<int>((noise >> 16) % 17) - 8;
            raw[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
    return raw;
}

const std::vector<uint8_t>& RawBytes()
{
    static const std::vector<uint8_t> raw = RawScene();
    return raw;
}

const std::vector<uint8_t>& BayerImage()
{
    static const std::vector<uint8_t> file = BayerFile(kWidth, kHeight, RawBytes());
    return file;
}

void SetPerPixel(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPixels); // pixels per second
}

void ExpandLoop(benchmark::State& state)
{
    const std::vector<uint8_t>& raw = RawBytes();
    std::vector<uint8_t> out(raw.size() * 3);
    for (auto _ : state) {
        const uint8_t* in = raw.data();
        uint8_t* o = out.data();
        for (size_t i = 0; i < raw.size(); ++i, o += 3)
            o[0] = o[1] = o[2] = in[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetPerPixel(state);
}
BENCHMARK(ExpandLoop);

void DecodeBayer(benchmark::State& state)
{
    const std::vector<uint8_t>& file = BayerImage();
    const auto method = static_cast<DemosaicMethod>(state.range(0));
    DecodedImage image;
    for (auto _ : state) {
        if (!CImageDecoder::DecodeBayer(file.data(), file.size(), method, image))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels.data());
    }
    SetPerPixel(state);
}
BENCHMARK(DecodeBayer)->Arg(0)->Arg(1)->Arg(2);

void DecodeGrey(benchmark::State& state)
{
    const std::vector<uint8_t>& file = BayerImage(); // the same bytes read as a grey bitmap
    DecodedImage image;
    for (auto _ : state) {
        if (!CImageDecoder::DecodeBmp(file.data(), file.size(), image))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels.data());
    }
    SetPerPixel(state);
}
BENCHMARK(DecodeGrey);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime(); // in the default unit, ns
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        const auto base = nanoseconds_.find("ExpandLoop");
        if (base == nanoseconds_.end() || base->second <= 0)
            return;
        std::printf("\nns per pixel, and the ratio to the expansion loop (goal: methods 0 and 1 within 4x,"
                    " method 2 within 12x):\n");
        for (const auto& [name, time] : nanoseconds_)
            std::printf("  %-16s %7.3f ns %7.2fx\n", name.c_str(), time / static_cast<double>(kPixels),
                        time / base->second);
    }

private:
    std::map<std::string, double> nanoseconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
