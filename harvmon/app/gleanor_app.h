#pragma once
// The application object of gleanor: what the GUI thread and the two link threads share
// (the link context: queue, busy counter, the collection double buffer, the sampling state
// and the received counters), the bound conversion library, the statistics and replay
// store of the display, and the program's life: checks, link threads, the main dialog run
// modally, the link threads stopped.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "common/running_program_checker.h"
#include "common/setup_dll_binder.h"
#include "harvmon/result_statistics.h"
#include "link/link_context.h"
#include "link/result_store.h"
#include "platform/single_instance.h"
#include "ui/win_app.h"

class CComeForwardListener;

// The single-instance name; a second start brings the first one's window forward.
inline constexpr const char* kGleanorInstanceName = "HarvMon-Mutex";

enum CollectMode : int {
    COLLECT_DATA_SAVE = 0,
    COLLECT_NG_DATA_SAVE = 1,
    COLLECT_GRAPH = 2,
    COLLECT_REPLAY = 3,
    COLLECT_OUTPUT_DATA = 4,
};

enum GraphTab : int {
    GRAPH_TAB_HISTOGRAM = 0,
    GRAPH_TAB_TREND = 1,
    GRAPH_TAB_PICTURE = 2,
};

class CGleanorApp : public CWinApp {
public:
    // How long the shut-down waits for the link threads.
    static constexpr int kStopWaitMs = 10000;

    explicit CGleanorApp(IDialogHost& host, LanguageId language = ChooseLanguage());
    ~CGleanorApp() override;

    // Runs the program; false on every path, as a dialog program ends with its dialog.
    bool InitInstance() override;
    int ExitInstance() override;

    // Binds the highest library edition beside the program; false when there is none, only
    // number 0, or it does not load.
    bool BindNewestLibrary();
    // 0, or -1 when a thread could not be started (the others are still tried).
    int StartWorkerThreads();
    // 0, or -1 when the link threads did not end within the wait. Threads that still run
    // then keep what they use: the link context is left alive, never destroyed under them.
    int StopWorkerThreads();
    // True after a shut-down whose wait ran out: the process must end without running the
    // destructors of what those threads still use.
    bool LinkThreadsLeftRunning() const { return threadsLeftRunning_; }

    LinkContext& Link() { return *link_; }
    CMsgQueue& Queue() { return link_->queue; }
    const CSetupDllBinder& Binder() const { return binder_; }
    // The bound library's number ("%03d", "%d" from 1000 on) for the about box.
    const std::string& LibraryNumberText() const { return libraryNumber_; }

    // How long StopWorkerThreads waits (kStopWaitMs unless a test shortens it).
    int stopWaitMs = kStopWaitMs;

    int limitNoticeShown = 0;
    int displayMode = COLLECT_GRAPH;
    int graphTab = GRAPH_TAB_HISTOGRAM;
    CResultStatistics& Statistics() { return statistics_; }
    CResultStore& ReplayStore() { return replayStore_; }
    // Station number text to its address text, from setfile.ini.
    std::map<std::string, std::string>& StationAddresses() { return stationAddresses_; }
    // The stations whose setfile.ini line was refused: no address of theirs is ever used.
    std::set<int>& RefusedStations() { return refusedStations_; }
    // True when setfile.ini is there but could not be read: it may name any station, so none is
    // driven at the default address.
    bool& StationFileUnread() { return stationFileUnread_; }

private:
    void WatchComeForward();

    CSetupDllBinder binder_;
    std::string libraryNumber_;
    // On the heap so that a shut-down that times out can leave it to the threads still
    // using it.
    std::unique_ptr<LinkContext> link_;
    CResultStatistics statistics_;
    CResultStore replayStore_;
    std::map<std::string, std::string> stationAddresses_;
    std::set<int> refusedStations_;
    bool stationFileUnread_ = false;
    // Slot 0 stays empty; 1 the client worker, 2 the result server.
    std::array<std::thread, 3> threads_;
    bool threadsLeftRunning_ = false;
    CSingleInstance instance_;
    std::unique_ptr<CComeForwardListener> comeForward_;
    std::unique_ptr<CRunningProgramChecker> checker_;
};
