// A thumbnail list of 50 sensor images (half grey bitmaps, half colour raw images of the
// colour camera, 640 x 480 with their trailers) refreshed, against decoding the same files
// with the image decoder alone, in the same run; both times and their ratio are printed
// after the run. Offscreen, in a program folder of the run's own.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/window_bench_main.h"
#include "common/image_decoder.h"
#include "common/little_endian.h"
#include "loader/dlg_file_view.h"
#include "loader/loader_app.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/program_folder.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr int kImages = 50;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

double refreshSeconds = 0;
double decodeSeconds = 0;

// An 8-bit bitmap with a grey palette and the trailer; the colour camera marks raw data so.
std::string SensorImage(int seed, bool bayer)
{
    const uint32_t offset = 54 + 1024;
    std::string file(offset + kWidth * kHeight, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(file.data());
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes + 2, static_cast<uint32_t>(file.size()));
    PutLe32(bytes + 10, offset);
    PutLe32(bytes + 14, 40);
    PutLe32(bytes + 18, kWidth);
    PutLe32(bytes + 22, kHeight);
    PutLe16(bytes + 26, 1);
    PutLe16(bytes + 28, 8);
    PutLe32(bytes + 34, kWidth * kHeight);
    PutLe32(bytes + 46, 256);
    for (int i = 0; i < 256; ++i)
        bytes[54 + i * 4] = bytes[55 + i * 4] = bytes[56 + i * 4] = static_cast<uint8_t>(i);
    for (int i = 0; i < kWidth * kHeight; ++i)
        bytes[offset + i] = static_cast<uint8_t>((i % kWidth + i / kWidth + seed) & 0xFF);
    return file + (bayer ? "RDC470K BAYER   " : "RDA410K NORMAL  ");
}

// The group folder with its images; empty when it cannot be made.
std::string MakeGroup()
{
    const std::string folder = ProgramFolder() + "project/image/REC00000001/";
    if (!CreateFolders(folder))
        return {};
    for (int i = 0; i < kImages; ++i)
        if (!WriteWholeFile(folder + Format("%06d.bmp", i), SensorImage(i, i % 2 == 1), nullptr, false))
            return {};
    return folder;
}

void BM_RefreshThumbnailList(benchmark::State& state)
{
    const std::string folder = MakeGroup();
    if (folder.empty()) {
        state.SkipWithError("cannot write the images");
        return;
    }
    CScriptedDialogHost host;
    CLoaderApp app(host, LanguageId::English, CLoaderApp::ThreadTable{});
    CDlgFileList list(app, nullptr);
    list.Create();
    list.SetFolder(folder, "*.bmp", kCapturedGroups);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        list.Refresh();
        refreshSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (list.Files().GetCount() != kImages)
            state.SkipWithError("the list does not hold every image");
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_DecodeAlone(benchmark::State& state)
{
    const std::string folder = MakeGroup();
    if (folder.empty()) {
        state.SkipWithError("cannot write the images");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kImages; ++i) {
            const std::string path = folder + Format("%06d.bmp", i);
            DecodedImage image;
            if (!CImageDecoder::DecodeFile(path, CImageDecoder::CheckTrailer(path), DemosaicMethod::Bilinear, image))
                state.SkipWithError("an image does not decode");
            benchmark::DoNotOptimize(image);
        }
        decodeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}

BENCHMARK(BM_RefreshThumbnailList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "image-browser", [] {
        if (decodeSeconds > 0)
            std::printf("50 images of 640 x 480: thumbnail list refreshed %.1f ms, decoded alone %.1f ms, ratio %.2f\n",
                        refreshSeconds * 1e3, decodeSeconds * 1e3, refreshSeconds / decodeSeconds);
    });
}
