// A long read (the system file, 64 types with their reference images, and 3 groups of 50
// images) through the transfer dialog, against the same requests driven directly on the
// worker's queue without the window, in the same run against the same simulated sensor. The
// dialog's run also counts how often the progress bar and the information text moved and the
// longest the event loop went without a turn. Times and their ratio are printed after the run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QProgressBar>

#include <benchmark/benchmark.h>

#include "bench/link/worker_bench_support.h"
#include "bench/support/window_bench_main.h"
#include "link/client_worker.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "loader/dlg_paramup.h"
#include "loader/loader_app.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/program_folder.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"
#include "ui/scripted_dialog_host.h"

namespace {

constexpr int kTypes = 64;
constexpr int kGroups = 3;
constexpr int kImagesPerGroup = 50;
constexpr int kStation = 1;

// The benchmarks fill these and the closure in main prints them after the run. The two counts and
// the longest turn are not reset between rounds, so they describe one read only because each
// benchmark is registered with a single iteration.
double dialogSeconds = 0;
double directSeconds = 0;
int progressMoves = 0;
int textMoves = 0;
double longestTurn = 0;

// A folder that cannot be created throws from create_directories, while a failed write returns
// false.
bool Put(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return WriteWholeFile(path, bytes, nullptr, false);
}

// The sensor's folder, written once.
const std::string& SensorFolder()
{
    // The static runs this once and both benchmarks read the same files, about 22 MB. A failure
    // leaves the path empty for the rest of the run, and StartSensor then refuses to go on.
    static const std::string folder = [] {
        const std::string sensor = ProgramFolder() + "sensor/";
        std::string system = Bytes(27940, 1);
        // The explicit length of 16 is needed because the text holds a zero byte after seven
        // characters; without it the string would end there. Sixteen bytes replace sixteen, so the
        // size stays 27940, and the zero at index 16 ends the second text.
        system.replace(0, 16, std::string("5000717\0RDA410K ", 16));
        system[16] = '\0';
        bool ok = Put(sensor + "system.sys", system);
        for (int type = 1; type <= kTypes; ++type) {
            const std::string t = Format("%04d", type);
            // The offsets 0, 100, 200 and 300 keep the seeds of the four kinds apart, since types
            // stop at 64: type 5 uses 5, 105, 205 and 305.
            ok = ok && Put(sensor + t + ".typ", Bytes(268288, type)) && Put(sensor + t + ".inf", Bytes(34, type + 100)) &&
                 Put(sensor + t + ".bif", Bytes(52, type + 200)) && Put(sensor + t + ".bmp", Bytes(30000, type + 300));
        }
        for (int group = 1; group <= kGroups; ++group) {
            const std::string g = sensor + Format("image/REC%08d/", group);
            std::string info = "objtype = 0001\r\njudgement = OK\r\n";
            for (int image = 0; image < kImagesPerGroup; ++image) {
                // With 50 images to a group, steps of 100 keep the names distinct across groups:
                // image 7 of group 2 is 000207, with seed 2007.
                const std::string name = Format("%06d", group * 100 + image);
                info += "image = " + name + "\r\n";
                ok = ok && Put(g + name + ".bmp", Bytes(20000, group * 1000 + image));
            }
            ok = ok && Put(g + "image.inf", info);
        }
        return ok ? sensor : std::string();
    }();
    return folder;
}

// The simulator on the sensor's folder, named in rda410sp.ini by hand; the program folder with
// the conversion library and folders of its own for the locks and the settings.
bool StartSensor(SimProcess& sim)
{
    const std::string folder = ProgramFolder();
    std::string library;
    if (!ReadWholeFile(RDA410SP_LIBRARY_PATH, library) || !WriteWholeFile(folder + "rda410sp_001.so", library))
        return false;
    ::setenv("RDA410_LOCK_DIR", (folder + "locks").c_str(), 1);
    ::setenv("RDA410_SETTINGS_DIR", (folder + "settings").c_str(), 1);
    // The folder is tested first, so the simulator is not started on an incomplete one.
    if (SensorFolder().empty() || !sim.Start({"--data-dir", SensorFolder()}))
        return false;
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    // Each benchmark starts a simulator of its own, so the port is written again after every
    // start.
    ini.SetEtherValue(ETHER_TOOLPORT, sim.ToolPort());
    ini.SetEtherValue(ETHER_HARVMON, 0);
    ini.SetEtherValue(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    ini.SetEtherValue(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
    ini.SetCommonValue(COMMON_TERM, kStation);
    ini.SetReadValue(READ_PARAMETER, 1);
    ini.SetReadValue(READ_NEWPICTURE, 1);
    ini.SetReadValue(READ_ALLPICTURE, 1);
    ini.SetReadValue(READ_COPY, 0);
    return true;
}

// A missing temp folder counts as 0 files; without the test the iterator would throw.
size_t ReceivedFiles()
{
    size_t count = 0;
    const std::string temp = ProgramFolder() + "temp/";
    if (std::filesystem::exists(temp))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp))
            count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Every type's four files, the system file, and each group's images, image.inf and marker.
constexpr size_t kExpectedFiles = 1 + 4 * kTypes + kGroups * (kImagesPerGroup + 1) + 1;

void BM_ReadThroughTheDialog(benchmark::State& state)
{
    SimProcess sim;
    if (!StartSensor(sim)) {
        state.SkipWithError("the simulator does not start");
        return;
    }
    CScriptedDialogHost host;
    CLoaderApp::ThreadTable threads = CLoaderApp::WorkerThreadTable();
    // Leaves this one queue without an entry in the thread table; the others stay as
    // WorkerThreadTable gave them.
    threads[QUEUE_SERVER] = {};
    CLoaderApp app(host, LanguageId::English, threads);
    if (!app.InitInstance()) {
        state.SkipWithError("the loader does not start");
        return;
    }
    for (auto _ : state) {
        // The closure has to be queued before RunTransfer, which brings up the dialog it drives.
        // The cast to a reference throws if some other dialog appears.
        host.QueueModal([&](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            int position = transfer.Progress()->value();
            QString text = transfer.GetDlgItemText(IDC_TRANSFER_INFO);
            // The clock starts at the press of Start, so building the dialog is not part of the
            // time.
            const auto start = Clock::now();
            transfer.OnBnClickedStart();
            auto turn = Clock::now();
            while (!transfer.IsEnded() && Clock::now() - start < std::chrono::minutes(5)) {
                // Each notice wakes the loop; nothing spins while the sensor works.
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                const auto now = Clock::now();
                // A turn runs from one return of processEvents to the next, so it includes waiting
                // for an event as well as handling it. A sensor silent for 200 ms shows as a turn
                // of at least 200 ms, even with the window idle.
                longestTurn = std::max(longestTurn, std::chrono::duration<double>(now - turn).count());
                turn = now;
                // The bar is looked at once per turn, so a move from 10 through 11 to 12 within
                // one turn counts once.
                if (transfer.Progress()->value() != position) {
                    position = transfer.Progress()->value();
                    ++progressMoves;
                }
                if (const QString now = transfer.GetDlgItemText(IDC_TRANSFER_INFO); now != text) {
                    text = now;
                    ++textMoves;
                }
            }
            dialogSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        const int result = app.TransferDialog().RunTransfer(TRANSFER_MODE_READ);
        // The result alone is not enough: the files must also number 1 + 256 + 153 + 1 = 411.
        if (result != IDOK || ReceivedFiles() != kExpectedFiles)
            state.SkipWithError("the read did not complete whole");
    }
    // The loader is closed while the simulator is still running.
    app.ExitInstance();
    sim.Stop();
}

void BM_ReadOnTheWorkerQueue(benchmark::State& state)
{
    SimProcess sim;
    if (!StartSensor(sim)) {
        state.SkipWithError("the simulator does not start");
        return;
    }
    LinkContext context;
    MainWindowStandIn window(context.queue);
    std::thread worker = StartClientWorker(context);
    for (auto _ : state) {
        // The dialog's benchmark leaves its files here. Without the removal they would enter the
        // count below and could make a failed read look whole. It happens before the clock starts.
        std::filesystem::remove_all(ProgramFolder() + "temp/");
        const auto start = Clock::now();
        CMsgQueue& queue = context.queue;
        queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, 127, 0, 0, 1, kStation);
        bool ok = true;
        size_t imageDone = 0;
        size_t readDone = 0;
        const auto count = [&](int32_t code) {
            size_t n = 0;
            for (const QueueMessage& m : window.Messages())
                n += m.code == code ? 1 : 0;
            return n;
        };
        // The window keeps the messages of earlier rounds, so each wait asks for one more than the
        // number already seen. The counts are taken before the first request, or a quick answer
        // could slip into them. In the first round the image waits are for numbers 1, 2 and 3.
        imageDone = count(WN_IMAGE_DONE);
        readDone = count(WN_READ_DONE);
        queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_IMAGE_START, kStation, 2, "0");
        // Each request is posted only after the wait for the one before it. Once a wait fails,
        // `ok` stays false and the later waits are skipped, so a failure does not cost five
        // minutes for each request.
        ok = ok && window.WaitForCode(WN_IMAGE_DONE, ++imageDone, std::chrono::minutes(5));
        queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, kStation, 0, "P00");
        ok = ok && window.WaitForCode(WN_READ_DONE, ++readDone, std::chrono::minutes(5));
        for (const char* list : {"P10", "P20"}) {
            queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_IMAGE_START, kStation, 0, list);
            ok = ok && window.WaitForCode(WN_IMAGE_DONE, ++imageDone, std::chrono::minutes(5));
        }
        // Taken before the files are counted, so walking the folder adds nothing to the time.
        directSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok || ReceivedFiles() != kExpectedFiles)
            state.SkipWithError("the read did not complete whole");
    }
    // The worker must be joined before this function returns, since it works on `context`, and
    // destroying a joinable std::thread ends the program.
    context.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
    window.WaitForCode(WN_ONLINE_STOPPED);
    worker.join();
    sim.Stop();
}

BENCHMARK(BM_ReadThroughTheDialog)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadOnTheWorkerQueue)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, "transfer-read", [] {
        // If the direct read did not run, its time is 0 and the ratio prints as 0.000 instead of
        // dividing by zero. With 6.3 s against 6.0 s it prints 1.050.
        std::printf("read of 64 types and 3 groups of 50 images: through the dialog %.2f s, on the worker queue "
                    "%.2f s, ratio %.3f; progress moved %d times, information text %d times, longest event-loop "
                    "turn %.1f ms\n",
                    dialogSeconds, directSeconds, directSeconds > 0 ? dialogSeconds / directSeconds : 0.0,
                    progressMoves, textMoves, longestTurn * 1e3);
    });
}
