#pragma once
// What the client worker's tests share: a program folder with its rda410sp.ini, a link
// context whose channel 0 the main window's stand-in serves, the worker on its own thread,
// the simulated sensor as a child process serving a folder of the test's own, and (for the
// search) the result server that takes the sensors' answers.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/client_worker.h"
#include "link/worker_code.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

// One notice as the stand-in took it.
struct Notice {
    int32_t code = 0;
    std::string text;
    bool operator==(const Notice&) const = default;
};
void PrintTo(const Notice& notice, std::ostream* out);

class WorkerTest : public ::testing::Test {
protected:
    // A reply wait short enough for a test of a silent sensor, long enough for a slow build.
    static constexpr std::chrono::milliseconds kShortReplyWait{500};

    void TearDown() override;

    // Starts the simulator on the test's data folder with the arguments (and "--journal -"
    // when `journal`: its lines then come through JournalLine) and puts its tool port, and
    // its search port when it has one, into rda410sp.ini. False when it does not start.
    bool StartSim(std::vector<std::string> arguments = {}, bool journal = false);
    // Starts the worker thread.
    void StartWorker(ClientWorkerOptions options = {});
    // Posts WC_QUIT, waits for the worker to leave the busy counter and joins it; false when
    // it did not end within the stand-in's notice wait.
    bool StopWorker();
    // Starts the result server on a port the system picks and enters it as rda_opt_harvmon;
    // its port, or 0.
    int StartServer();

    // Posts from channel 0 to the worker, as the GUI does.
    void PostToWorker(int32_t code) { context_.queue.Post(QUEUE_GUI, QUEUE_WORKER, code); }
    // Posts any text made of a number and what follows it (or nothing), as the GUI's post
    // operations make them.
    void PostText(int32_t code, std::string_view text);
    // Enters the station by hand (WC_SET_STATION_IP) at the address, four numbers.
    void EnterStation(int station, int a = 127, int b = 0, int c = 0, int d = 1);
    // Sets a key of rda410sp.ini.
    void SetEther(int option, int value);

    // Waits until `count` notices of the code have been taken.
    bool WaitFor(int32_t code, size_t count = 1) { return window_.WaitForCode(code, count); }
    // The notices taken so far, in order; `without` leaves codes out (such as WN_BUSY).
    std::vector<Notice> Notices(std::vector<int32_t> without = {WN_SEARCH_HIT, WN_TIMER_REQUEST}) const;
    // The texts of the notices of one code, in order.
    std::vector<std::string> Texts(int32_t code) const;

    // The simulator's next journal line (empty when none comes within the wait).
    std::string JournalLine() { return sim_.ReadLine(); }
    // Reads journal lines until one starts with the prefix; every line read, that one last.
    // The last line is empty when none came.
    std::vector<std::string> JournalUntil(std::string_view prefix);

    // The program folder and the simulator's data folder, each with its trailing '/'.
    const std::string& ProgramDir() const { return program_.Path(); }
    const std::string& DataDir() const { return simData_.Path(); }
    // Writes a file of the simulator's folder (its folders are made).
    void PutSimFile(const std::string& name, std::string_view bytes);
    // Bytes of every value, commas, CRs and colons among them, different for each seed.
    static std::string TestBytes(size_t size, unsigned seed);
    // A sensor with two types (0001 and 0007), every kind of file, parts of two frames among
    // them (whole .typ files of one frame with `wholeTypFiles`), the file formats, a snapshot
    // and four image groups.
    void PutSensorFiles(bool wholeTypFiles = false);

    ScopedProgramFolder program_;
    TempFolder simData_;
    LinkContext context_;
    MainWindowStandIn window_{context_.queue};
    SimProcess sim_;
    int searchPort_ = 0;
    std::thread worker_;
    std::thread server_;
};

// The whole content of a file, or "<missing>" when it cannot be read.
std::string FileText(const std::string& path);
