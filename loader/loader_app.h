#pragma once
// The loader's application object: start-up and shut-down, the single instance, the link
// threads (client worker and result server) with the context they work against, the bound
// conversion library and the state the frame, the commands and the dialogs share.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QPointer>

#include "common/running_program_checker.h"
#include "common/setup_dll_binder.h"
#include "link/link_context.h"
#include "platform/single_instance.h"
#include "ui/win_app.h"

class CChildFrame;
class CComeForwardListener;
class CDlgCommonProg;
class CDlgOptBase;
class CMainDoc;
class CMainFrame;
class CDlgParamup;
class QPrinter;

inline constexpr const char* kLoaderRegistryKey = "アプリケーション ウィザードで生成されたローカル アプリケーション";
inline constexpr const char* kLoaderInstanceName = "Rda410spm-Mutex";

struct LoaderStation {
    uint32_t station = 0;
    uint32_t lastAddressByte = 0;
};

// One image window: the path it shows, its document and its frame (owned by the main
// window's child area; the frame is gone once the main window is).
struct ImageWindowEntry {
    std::string name;
    CMainDoc* document = nullptr;
    QPointer<CChildFrame> frame;
};

class CLoaderApp : public CWinApp {
public:
    // A link thread's procedure, by queue channel; none for channel 0.
    using ThreadProcedure = std::function<int(LinkContext&)>;
    using ThreadTable = std::array<ThreadProcedure, QUEUE_CHANNEL_COUNT>;
    // The client worker and the result server.
    static ThreadTable WorkerThreadTable();
    static constexpr std::chrono::milliseconds kStopWait{10000};

    explicit CLoaderApp(IDialogHost& host, LanguageId language = ChooseLanguage(),
                        ThreadTable threads = WorkerThreadTable());
    ~CLoaderApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    // The main window's destruction: stops the link threads and unloads the library.
    void Shutdown();
    // 0, or -1 when a thread could not be started (its slot stays empty).
    int StartWorkerThreads();
    // 0, or -1 when a thread did not end within the stop wait; such a thread keeps the link
    // context, which is then never destroyed.
    int StopWorkerThreads();
    // A link thread outlived its stop: the process must end without destroying what it uses.
    bool ThreadsStillRunning() const { return threadsStillRunning_; }
    void SetStopWait(std::chrono::milliseconds wait) { stopWait_ = wait; }

    void OnAppAbout();

    // The project commands, the delete of a picture group, the bars and the start of the
    // collector. The save question before a command that replaces the work area: false
    // when the user cancels or the save fails (reported), so that the command stops.
    bool SaveModifiedProject();
    void OnProjectNew();
    void OnProjectOpen();
    void OnProjectSave();
    void OnProjectSaveAs();
    void OnProjectClose();
    void OnProjectProperties();
    void OnEditDelete();
    bool OnUpdateEditDelete() const;
    void OnViewToolbar();
    void OnViewParameterList();
    void OnViewStatusBar();
    void OnToolsDataCollection();
    // The model text at offset 8 of a system.sys, or the default "RDA410K " when the file
    // holds none.
    static std::string ReadModelName(const std::string& systemFile);
    // The image browser rescans the work area; thumbnail list `firstKind` shows its first
    // group, and the combo box goes to its first entry or keeps its own.
    void ResetImageBrowser(int firstKind, bool toFirstList);
    // The name of the collector's executable in the program folder.
    static constexpr const char* kCollectorName = "gleanor";

    LinkContext& Link() { return *link_; }
    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    CDlgCommonProg& ProgressDialog() { return *progress_; }
    // The option sheet, made on first use (run it with RunAtPage).
    CDlgOptBase& OptionSheet();
    // The options command: the sheet on its first page.
    void OnOptions();
    const std::string& ProgramFolderPath() const { return programFolder_; }
    const std::string& DllNumberText() const { return dllNumberText_; }
    const CSetupDllBinder& Binder() const { return binder_; }
    bool HasThread(int channel) const { return threads_[channel].joinable(); }

    // 2 while the transfer dialog runs modes 1 to 5, 1 while it runs mode 6, else 0.
    int TransferState() const { return transferState_; }
    void SetTransferState(int state) { transferState_ = state; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // Set once a search of the transfer dialog has found a sensor; later transfers skip the
    // search until an error or a version read-out clears it.
    bool SearchDone() const { return searchDone_; }
    void SetSearchDone(bool done) { searchDone_ = done; }
    // The image-group folder the write command chose (empty: none).
    std::string& LastParameterSelection() { return lastParameterSelection_; }

    // The transfer commands (loader_app_transfer_commands.cpp) and their dialog, made on
    // first use; it takes the main frame's transfer notices.
    CDlgParamup& TransferDialog();
    void RegisterTransferCommands();
    void OnTransferWrite();
    void OnTransferRead();
    void OnTransferVerify();
    void OnTransferInitialize();
    void OnTransferVersion();
    void OnVersionUp();
    bool OnUpdateTransfer() const;
    // The bound library's VersionConvert in mode 0: the folder's setting files brought to
    // the sensor's data version; its result code. nullopt when the library holds no
    // VersionConvert: nothing was converted (the wrapper's 0 would read as "ready").
    // Its warning comes back in `warnings` instead of a box of the library's own.
    std::optional<int> ConvertDataVersion(const std::string& source, const std::string& destination,
                                          std::vector<std::string>& warnings);

    // The open project: its name without extension and the folder of its file (with '/');
    // both empty when none is open.
    std::string& ProjectName() { return projectName_; }
    std::string& ProjectFolder() { return projectFolder_; }
    bool HasProjectPath() const { return !projectName_.empty() && !projectFolder_.empty(); }
    // Set while the project commands reload the image browser, whose lists then skip their work.
    void SetListResetting(bool resetting) { listResetting_ = resetting; }
    bool IsListResetting() const { return listResetting_; }
    // Set once the work area holds a project or read data.
    void SetWorkAreaLoaded(bool loaded) { workAreaLoaded_ = loaded; }
    bool IsWorkAreaLoaded() const { return workAreaLoaded_; }

    void ClearStationList() { stationCount_ = 0; }
    // False, with message 3310 shown and nothing stored, when the list is full.
    bool AddStation(uint32_t station, uint32_t lastAddressByte);
    int StationCount() const { return stationCount_; }
    const LoaderStation& Station(int index) const { return stations_[index]; }

    // Image windows (loader_app_image_windows.cpp). OpenImageWindow shows the image file in
    // its own window inside the main window, sized to the image (at most 800 x 600) and
    // made the active one; a path that already has a window (exactly the same bytes) gets
    // that window back with the file read again. False when the file cannot be decoded (a
    // new window then stays hidden). The browser calls it, e.g. app.OpenImageWindow(path).
    bool OpenImageWindow(const std::string& path);
    // Both close every image window and forget them (the project commands). Given a folder
    // (with '/') whose files were deleted, only the windows of its files that are gone close.
    void CloseImageWindows(const std::string& deletedFolder = {});
    bool CloseImageDocuments();
    const std::vector<ImageWindowEntry>& ImageWindows() const { return imageWindows_; }
    // The frame that is the main window's current child, when it is an image window.
    CChildFrame* ActiveImageFrame() const;
    // The source file of the image window whose view has the keyboard focus; empty unless
    // the work area is loaded.
    std::string GetActiveImageName() const;

    // The commands of the image windows and their enabling rules.
    void OnEditCopy();
    bool OnUpdateEditCopy() const;
    void OnImageSave() { SaveImageAs(false, -1); }
    void OnImageSaveFast() { SaveImageAs(true, 0); }
    void OnImageSaveStandard() { SaveImageAs(true, 1); }
    void OnImageSaveHighPrecision() { SaveImageAs(true, 2); }
    void SaveImageAs(bool useQuality, int quality);
    bool OnUpdateImageSave() const;
    bool OnUpdateImageSaveQuality() const;
    void OnFilePrint();
    void OnFilePrintSetup();
    bool OnUpdateWindowArrange() const;
    // Gives the main window's commands above their enabling rules.
    void RegisterImageCommandUpdates();

private:
    // Destroys the main window after its shut-down.
    void DestroyMainFrame();
    // Writes the project into its folder; false after a failure that has been shown.
    bool WriteProject(uint32_t failedText, uint32_t caption);
    // Runs the project dialog; false (name and folder as they were) unless it ends with OK.
    bool AskProjectPlace(const QString& title);
    // The project dialog for a save into a new place, and, when that folder holds a project
    // file already, the question whether to overwrite it; false unless both said yes.
    bool AskSavePlace(const QString& title);
    void ShowModelName();
    // Flips the check mark of a bar's menu item; the bar's new visibility (the bar's own
    // when the menu has no such item).
    bool ToggleBarMark(int command, const QWidget* bar);

    std::string programFolder_;
    int transferState_ = 0;
    bool modified_ = false;
    std::string projectName_;
    std::string projectFolder_;
    bool listResetting_ = false;
    bool workAreaLoaded_ = false;
    bool searchDone_ = false;
    std::string lastParameterSelection_;
    std::unique_ptr<CDlgParamup> transferDialog_;
    int stationCount_ = 0;
    std::array<LoaderStation, 256> stations_{};
    CSetupDllBinder binder_;
    std::string dllNumberText_;
    ThreadTable threadTable_;
    std::unique_ptr<LinkContext> link_;
    std::array<std::thread, QUEUE_CHANNEL_COUNT> threads_;
    std::chrono::milliseconds stopWait_ = kStopWait;
    bool threadsStillRunning_ = false;
    bool shutDown_ = false;
    CSingleInstance instance_;
    std::unique_ptr<CRunningProgramChecker> checker_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<CDlgCommonProg> progress_;
    std::unique_ptr<CDlgOptBase> optionSheet_;
    std::vector<ImageWindowEntry> imageWindows_;
    // The printer the print setup chose, kept for the next print.
    std::unique_ptr<QPrinter> printer_;
};
