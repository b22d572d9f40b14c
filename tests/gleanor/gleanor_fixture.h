#pragma once
// gleanor as a test runs it: a program folder holding a copy of the built conversion
// library, its own settings and lock folders, a scripted dialog host. The program starts
// for real (InitInstance, the link threads included); its main dialog runs the script the
// test gives.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "tests/common/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "ui/scripted_dialog_host.h"

class SimProcess;

class GleanorTest : public ::testing::Test {
protected:
    // How long a test waits for what the program does in response.
    static constexpr int kWaitMs = 10000;

    GleanorTest();
    ~GleanorTest() override;

    // A copy of the built library under the edition's name.
    void PlaceLibrary(const std::string& name) const;
    // rda410sp.ini with the result server on a port the system picks, and the IP method.
    void WriteLinkSettings(int selectMethod = 0) const;
    void WriteHarvMonIni(const std::string& text) const;

    // Starts the program; the script runs in its main dialog. False when it ran no dialog.
    bool RunProgram(const std::function<void(CGleanorDlg&)>& script);
    bool RunProgram(CGleanorApp& app, const std::function<void(CGleanorDlg&)>& script);

    // Posts a notice without arguments to channel 0 as a link thread does and waits until
    // the dialog has taken it.
    void Notify(CGleanorApp& app, int32_t code);
    // Waits until the dialog has taken every message of channel 0.
    static void WaitTaken(CGleanorApp& app);
    // A result of `station` and `type` that the result server took and the writer has not
    // written yet, put into the store the writer drains next.
    static void AddUnwrittenResult(CGleanorApp& app, int station, int type);

    // The port the result server listens on, from the socket that notice 3000 carried; 0
    // when it does not listen within the wait.
    static int ResultPort(CGleanorApp& app);

    // Stations 1 to `count` of one simulated sensor serving `dataFolder`, pushing to the
    // program's result server, and rda410sp.ini naming its search and tool ports (SEARCH);
    // `extra` goes to the simulator.
    void StartSim(SimProcess& sim, int count, const std::string& dataFolder, const std::vector<std::string>& extra);
    // The simulated sensor started, then found and read by Operation > Setup.
    void StartAndSetUp(SimProcess& sim, CGleanorDlg& dialog, int count, const std::string& dataFolder,
                       const std::vector<std::string>& extra);
    // Operation > Setup clicked, and waited for until its progress window has gone.
    static void SetUpStations(CGleanorDlg& dialog);
    // The menu item clicked as the user does: it must be enabled, and so must its pop-up.
    static void Trigger(CDialog& dialog, int id);
    // Chooses the text in a combo box as the user does.
    static void Choose(CDialog& dialog, int id, const QString& text);

    ScopedProgramFolder program_;
    TempFolder settings_;
    ScopedVariable settingsVariable_;
    ScopedLockFolder lockFolder_;
    CScriptedDialogHost host_;
    std::unique_ptr<CGleanorApp> app_;
};

// The files below a folder, by their paths under it, with their bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder);

// The process's current folder moved to `folder`, and given back at the end however the test
// ends (the folders gleanor makes where its settings name none lie under it).
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string before_;
};

// A message the dialog posted to the client worker, as a test reads it from channel 1.
struct SentMessage {
    int32_t code;
    std::string text;
    bool operator==(const SentMessage&) const = default;
};
// A settings folder of two stations: station 1 with types 2 (three items over modules 2 and
// 3) and 5 (none), station 3 with type 1 (one item); station 1 and its type 2 shown last.
// The item settings files are each test's own.
void WriteDisplaySettingsFolder(const std::string& folder);

// The simulator's next line that begins with `prefix`, the program's events handled meanwhile
// (the link threads post to the GUI, whose queue must not fill while the test waits); empty when
// none comes within a long wait.
std::string PumpedLineStartingWith(SimProcess& sim, const std::string& prefix);
// The word at `index` of a line (0: the first), split at blanks; empty when it has fewer.
std::string LineWord(const std::string& line, size_t index);

// Takes every message of channel 1 (for a dialog run without the link threads).
std::vector<SentMessage> TakeWorkerMessages(CMsgQueue& queue);

// gleanor as a process of its own, with the test's folders in its environment.
class GleanorProcess {
public:
    GleanorProcess() = default;
    ~GleanorProcess();
    GleanorProcess(const GleanorProcess&) = delete;
    GleanorProcess& operator=(const GleanorProcess&) = delete;

    bool Start(const std::vector<std::string>& environment = {});
    // The exit status as waitpid gives it, or -1 when it has not ended within the wait.
    int WaitForExit(std::chrono::milliseconds wait);
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // SIGTERM, then the wait.
    int Terminate(std::chrono::milliseconds wait);

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
};
