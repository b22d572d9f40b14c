#pragma once
// gleanor's main dialog: the station and type choice, the counters, the graph tabs and
// panes, the item list, the display modes and their switch, the notices, and the notice
// dispatcher that acts on every message the link threads post to the GUI. It is the
// queue's notify window; its timers refresh the display and blink "Receiving".
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "dll/exports/exports.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/notice_dlgs.h"
#include "harvmon/app/notice_hold.h"
#include "harvmon/csv_output.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/replay_pages.h"
#include "harvmon/station_address.h"
#include "harvmon/writer_failure.h"
#include "link/msg_queue.h"
#include "link/received_text_logger.h"
#include "link/worker_code.h"
#include "ui/dialog.h"

class CDisplaySettingsView;
class CTrendData;
class CViewHistgram;
class CViewPicture;
struct NgPictureEntry;
class CDlgOptConnect;
class CGleanorApp;
class CQueueWakeup;
class CWindowTimers;
class CWriterTimer;

enum GleanorTimer : int {
    TIMER_AUTO_REFRESH = 5011,
    TIMER_STORE_DRAIN = 5012,
    TIMER_RECEIVE_BLINK = 5013,
};

// The stations that answered a search, and those a sampling start or setup drives.
struct StationListEntry {
    int lastIpByte = 0;
    int station = 0;
};
inline constexpr int kStationListSize = 256;

// Why a setup ended early (the message each shows).
enum SetupError : int {
    SETUP_ERROR_STATE_WINDOW = 0, // the progress window could not be made
    SETUP_ERROR_RECEIVE = 3,      // a station's type files could not be read
    SETUP_ERROR_POST = 4,         // the client worker did not take a request
    SETUP_ERROR_STATION = 5,      // the MANUAL station or its address is not one
};

class CGleanorDlg : public CDialog, public INoticeOwner {
public:
    static constexpr int kAutoRefreshMs = 50;
    static constexpr int kReceiveBlinkMs = 500;
    // The step a sampling start gives its last message to the worker.
    static constexpr int kLastStartStep = 5;
    // The result writer's pass is re-armed this long after the last one.
    static constexpr int kStoreDrainMs = 5;
    // The pause that lets the worker take the search answers before the reception starts.
    static constexpr int kStartPauseMs = 100;

    // A whole decimal number with an optional sign: what a notice's numeric argument must be.
    static bool IsNumberText(const char* text);
    // The number at the start of the current entry of combo box `id` (station or type); -1
    // without one.
    int SelectedNumber(int id) const;

    explicit CGleanorDlg(CGleanorApp& app, QWidget* parent = nullptr);
    ~CGleanorDlg() override;

    bool OnInitDialog() override;
    // Enter and Esc leave the dialog open.
    void OnOK() override {}
    void OnCancel() override {}
    // The close box ends the program, unless collection runs.
    void OnClose() override;
    void OnCommand(int id) override;
    void OnSysCommand(int id) override;
    // The dialog's end: what it leaves behind for the next start, the notices removed.
    void OnDestroy();

    // The queue's wake-up: one message of channel 0 taken and dispatched.
    void OnQueueNotify();
    void Dispatch(const QueueMessage& message);
    // A notice acted on (none held before it); `ofEndedRun`: it was taken before the run
    // collecting now began, and counts for none of this run's limits.
    void HandleNotice(const QueueMessage& message, bool ofEndedRun);
    void OnTimer(int id);

    // The notices' messages, queued to run on the GUI thread.
    void PostMessage(int message, intptr_t wParam = 0, intptr_t lParam = 0) override;
    void OnMessage(int message, intptr_t wParam, intptr_t lParam);
    // A command to itself, run after the current handler.
    void PostCommand(int id);

    void SwitchDisplayMode(int mode);
    // The marked mode of the Mode menu: 0, 1, 2 or 4; 3 when none is marked.
    int MarkedMode() const;
    void ShowModeMarks(int mode);
    void UpdateMenuState();
    void FillStationList();

    // The setup's progress window (the setup of the sampling control makes it).
    CSetupStateDlg* CreateSetupState();
    CSetupStateDlg* SetupState() const { return setupState_.get(); }

    // Notices held while a step runs, not yet handed on.
    size_t HeldNotices() const { return notices_.HeldCount(); }
    // What tests and the sampling control read.
    CDiscSpaceErrDlg* DiscSpaceErr() const { return discSpaceErr_.get(); }
    CSaveErrDlg* SaveErr() const { return saveErr_.get(); }
    CStartErrDlg* StartErr() const { return startErr_.get(); }
    CDialogOutputMsg* OutputMsg() const { return outputMsg_.get(); }
    CLeftOutDlg* LeftOut() const { return leftOut_.get(); }
    // The notices the collection side opens, each once while it is shown.
    CDiscSpaceErrDlg* ShowDiscSpaceErr();
    CSaveErrDlg* ShowSaveErr();
    CLeftOutDlg* ShowLeftOut();
    CDialogOutputMsg* ShowOutputMsg();
    std::span<const StationListEntry> Stations() const { return {stationList_.data(), static_cast<size_t>(stationCount_)}; }
    int StationCount() const { return stationCount_; }
    const std::vector<int>& StartFailures() const { return startFailures_; }
    int LastStartResult() const { return lastStartResult_; }
    bool CloseAllowed() const { return closeAllowed_; }
    bool ReceiveFlag() const { return receiveFlag_; }
    int CsvCancel() const { return csvCancel_.load(); }
    int ShownStation() const;
    int ShownType() const;
    // What is shown: the station, type, settings folder in force, the display settings files
    // of the key and the item rows they fill.
    CDisplaySettingsView& View() { return *view_; }
    // The connection settings dialog while it is open, else null.
    CDlgOptConnect* OptConnect() const { return optConnect_; }
    const std::string& ProgramSettingsFolder() const { return programSettingsFolder_; }
    CWindowTimers& Timers() { return *timers_; }
    // The result writer, run by TIMER_STORE_DRAIN.
    CWriterTimer& WriterTimer() { return *writerTimer_; }

    // The sampling settings of harvmon.ini.
    struct SamplingSettings {
        int collectResults = 0;
        int collectNgImages = 0;
        int countLimitOn = 0;
        int countLimit = 0;
        std::string resultFolder;
        std::string csvFolder;
        std::string outputFolder;
        int outputChangeTiming = 0;
        int outputChangeTime = 0;
        int outputChangeCount = 0;
    };
    const SamplingSettings& Sampling() const { return sampling_; }
    // Reads them and creates the three folders (one level).
    void LoadSamplingSettings();

    // The sampling control: the setup (the sensors found and each one's type files read into
    // the settings folder), the start and end of a run, the output-data mode.
    void RunSetup();
    void OnSetupNotice(const QueueMessage& message, std::span<char* const> args);
    bool SortStationList();
    void ReportSetupError(SetupError error);
    void StartSampling();
    void StartOutputMode();
    void EndSampling();
    int SetupIndex() const { return setupIndex_; }
    // The key shown after a setup: the station and type given when the setup listed them,
    // else the first station listed with its type shown last, or its first type; its types,
    // items and item rows loaded from the folder. Message 2045 when the type has no item.
    void SelectStationType(int station, int type, const std::string& folder);
    // The rule of the rda410sp.ini in force: SEARCH, MANUAL or SELECT.
    static int SelectMethod();
    // The station address table read from setfile.ini; the lines left out are told in a box.
    void LoadStationAddresses();

    // The histogram and trend CSV export of the shown key in replay (gleanor_csv_export.cpp),
    // into the folder given ("/" added when missing). The export runs on a thread of its own
    // while the dialog is disabled; its progress and its end come back as queued calls.
    void StartHistogramCsvSave(const std::string& folder);
    void StartTrendCsvSave(const std::string& folder);
    bool CsvExportRunning() const { return csvThread_.joinable(); }
    // The result of the last export that ended (CsvExportResult), -1 before the first.
    int LastCsvExportResult() const { return csvLastResult_; }

private:
    void StartCsvSave(bool trend, const std::string& folder);
    // The export's end on the GUI thread: the thread joined, the notice closed, the result told.
    void FinishCsvSave();
    // The dialog's end: a running export asked to stop and waited for.
    void StopCsvSave();
    std::thread csvThread_;
    bool csvTrend_ = false;
    // What the export thread reads: a copy of the item list, and the trend data it feeds,
    // made anew for each export so that no record of an earlier one is left in it.
    std::vector<ResultItemDef> csvItems_;
    std::unique_ptr<CTrendData> trendData_;
    int csvThreadResult_ = 0; // written by the thread before its end is queued
    WriterFailure csvFailure_; // the same: why the file could not be written
    int csvLastResult_ = -1;

public:
    // The display: the panes of the graph tab laid out in its area and paged, filled from the
    // statistics of the listed items; the selected item's numbers (gleanor_display.cpp).
    static constexpr int kGraphPanes = 4;
    // flag 1 turns the picture tab to the page of the newest picture outside replay.
    bool RefreshDisplay(int row = -1, int flag = 0);
    void ShowItemStatistics(int row);
    void LayoutPanes(int tab);
    void UpdatePageControls();
    QRect GetTabArea() const;
    void OnPagePrev();
    void OnPageNext();
    // The graph setting dialog for the shown type; after OK its items are listed and shown.
    void OnItemSet();
    // The cells of `count` panes in the area, row by row; none for a count without a grid or
    // an area too small for it.
    static std::vector<QRect> PaneCells(int count, const QRect& area);
    CViewHistgram& GraphPane(int index) const { return *graphPanes_[static_cast<size_t>(index)]; }
    const std::vector<CViewPicture*>& PicturePanes() const { return picturePanes_; }
    int Page() const { return page_; }
    const PictureSettings& PictureDisplay() const { return pictures_; }

    // Folder operations of the sampling control.
    // Makes the folder and its missing parents; `failure` (where given) names the folder
    // that could not be made and why. An empty path is refused without a cause.
    static bool EnsureFolderPath(const std::string& path, WriterFailure* failure = nullptr);
    // Deletes every entry of the folder whose name does not end in ".ini", and the folder
    // when it is empty then; a symbolic link is removed, never followed.
    static void ClearSettingsFolder(const std::string& folder);
    // The bytes of the files below the folder, links not followed.
    static uint64_t GetFolderSize(const std::string& folder);

    // Replay of stored results (gleanor_replay.cpp). The files of a page are read on a worker
    // thread while the window is disabled and the wait animation runs; the panes are filled
    // on the GUI thread afterwards by ShowReplayPage.
    // The replay of the run just ended: the data files of its range and its last settings copy;
    // a run that wrote nothing into the result tree (`intoResultTree` false: the output-data
    // mode) replays none, with the program's own settings.
    void LoadRunForReplay(bool intoResultTree);
    void LoadReplayPage();
    // The page read shown: the trend scroll bar, the statistics of the page, the panes and the
    // page controls; the notes of its files not read whole kept for TellReplayNotes. GUI thread
    // only; others reach it through PostToWindow.
    void ShowReplayPage(const ReplayPageRead& page);
    bool ReplayLoading() const { return replayThread_.joinable(); }
    void OnDataRead();
    void OnReplayPrev();
    void OnReplayNext();
    void OnTrendScroll(TrendScrollCode code, int thumb);
    void FillTrendFromReplay(int first);
    void UpdateReplayControls();
    // Records per key and page, from harvmon.ini's display number.
    int ReplayPageRecords() const { return ReplayPageSize(displayNumber_); }
    const ReplayState& Replay() const { return replay_; }

private:
    // Replay's own steps.
    void ConnectReplayControls();
    // Page start `pageStart` read again; while a read runs, once after it.
    void ReloadReplayPage(int pageStart);
    // The first page again after the shown key changed, the trend window at its start.
    void ReloadReplayFromStart();
    // The statistics of value map 0 and the picture list from the records of the page start
    // on, with the trend tab's window filled last.
    void ComputeReplayStatistics(int first);
    // A new replay of these files: the store emptied, nothing read.
    void StartReplay(std::vector<std::string> files);
    // Waits for a running read and drops its result: the replay state is about to change.
    void StopReplayLoad();
    void FinishReplayLoad(unsigned generation, const ReplayPageRead& page);
    // The wait cursor and animation end unless a page read holds them; the notes of the pages
    // shown are told once they have.
    void EndWaitUnlessLoading();
    // The files of the pages shown that were not read whole, told in one box and forgotten:
    // never under the wait, while a page is read, nor while an export runs (its Cancel must stay
    // in reach); the export's end tells them after its own box.
    void TellReplayNotes();

    static const CommandEntry<CGleanorDlg> kCommandMap[];

    void SetMenuCaptions();
    void SetupItemList();
    void ResetCounters();
    void OnResultStored(std::span<const int> numbers);
    void OnSendResult(int result, int step, int station);
    // The start-error notice with every station in the start-failure list, replacing one shown.
    void ShowStartFailures();
    void OnSearchHit(int station, int lastIpByte);
    void OnDuplicateStation();
    // The received texts could not be written: told with the file and cause the notice carries.
    void OnLogError(const std::optional<LogFailure>& failure);
    void OnUnknownCode();
    void DestroyStartErr();
    void DestroySetupState();
    void BringToTop();
    void OnQueueTimer(int id);
    void OnAutoRefreshTimer();
    void OnReceiveBlinkTimer();
    void OnGraphTabChange(int index);
    void OnStationChange();
    void OnTypeChange();
    // The folder whose display settings are shown: the one in force in replay, else the
    // program's own.
    const std::string& ShownSettingsFolder() const;
    // The shown station's or type's display built from the display settings files.
    void ShowStation(int station);
    void ShowType(int type);
    // The display settings of the shown key saved into the folder in force, naming the
    // station and type, so that the station shown last and its type are kept too.
    void SaveShownSettings();
    // The user chose what a replayed run's settings copy keeps (a station, a type, the item rows
    // or their check marks): its refused save is told (CDisplaySettingsView::UserChanged).
    // Outside a replay the program's own folder is shown, whose refusals are always told.
    void MarkReplayChange();
    // The window is closed by the user: the shown key saved while it is still on the screen,
    // so that a refused save of a change the user made is told over it; then the dialog ends.
    void CloseSaving(int result);
    // The display settings of the program's settings folder shown afresh: the station and
    // type shown last (or those wanted, where the folder lists them), their rows, the panes
    // laid out and the items registered.
    void LoadProgramSettings(int wantedStation = -1, int wantedType = -1);
    // The key of the folder whose stations the station box lists, chosen by the one rule of
    // the display settings (CDisplaySettingsView::ShowListedKey), its panes emptied; nothing of
    // the key shown before is saved anywhere.
    void ShowKeyOfFolder(int station, int type, const std::string& folder);
    // Message 2045 when a station is shown and its shown type has no items (or none is shown).
    void CheckShownType();
    // What was gathered for the items before: records, values and pictures emptied.
    void ResetStatistics();
    // The checked rows of the item list handed to the statistics with where each value lies.
    void RegisterItems();
    void SaveGraphData(uint32_t title);
    // The display's own steps.
    struct PageState {
        int entries = 1;
        int perPage = 1;
        int pages = 1;
        int shown = 0; // panes shown on the current page
    };
    PageState Pages() const;
    void CreateGraphPanes();
    int ItemRowCount() const;
    void TurnPage(int delta);
    void OnItemListSelect(int row);
    void OnItemListCheck();
    void CreatePicturePanes(const std::vector<QRect>& cells);
    void DestroyPicturePanes();
    void ShowPicturePanes(size_t shown);
    void ClearPicturePanes();
    void FillPicturePanes();
    // The NG picture dialog of a trend double click.
    void OpenPointPictures(const std::vector<NgPictureEntry>& positions, int start);
    // The sampling control's own steps.
    void FinishSetup(bool lastWasSkip);
    bool PostSetupRead();
    // The start posted to each station of the list in turn; the number of stations started:
    // all, or those before the one the worker did not take.
    size_t PostSendStarts(int step);
    // The station has a type file in the settings folder, so that the run's writer keeps its
    // results (the key list built at the sampling start holds a key of it).
    bool StationSetUp(int station) const;
    // Every request to the worker while collecting goes this way: posted after the notices
    // waiting have been taken (held until the calling step ends), tried again once after a
    // refusal; false when it was refused each time (the caller tells the user).
    bool PostWithRoom(const std::function<int()>& post);
    bool PostSearch();
    bool PostStationAddress(const StationAddress& address, int station);
    static constexpr int kPostAttempts = 2;
    // `message` 0: the caller tells the user itself.
    void AbortSamplingStart(size_t started, uint32_t message = IDS_WORKER_POST_FAILED);
    // The result writer's pass runs again, and goes on while collecting.
    void ArmStoreDrain();
    bool PostOnlineStart(int station, int step);
    void AbortOutputStart(uint32_t message = IDS_WORKER_POST_FAILED);
    // The search of a SEARCH start has ended with `found` stations: the start goes on.
    void ContinueSearchStart(int found);
    // A SEARCH start's search found a station twice: the start ends with message 3435.
    void EndSearchStartOnDuplicate();
    // The run stopped, a SEARCH start's pending search forgotten: the first step of an end. A
    // run that goes on (a station switch) keeps counting what the result server answers
    // meanwhile, uncollected, as left out.
    void StopCollecting(bool runGoesOn = false);
    // The end of a run, as the Sampling End button gives it, then its replay: the one way every
    // run that has begun ends. A switch of station that stopped the sensors already
    // (`sensorsStopped`) and cannot go on ends so, and tells the user why (`why`, a string id);
    // a stop the worker does not take is told when nothing else is. `runStation`, where given,
    // is the station the run took results from when the window shows another already (a switch
    // that could not go on): the settings copies name it as the station shown last, so that the
    // replay opens on it.
    void EndRunToReplay(bool output, bool sensorsStopped, uint32_t why = 0, int runStation = -1);
    // The sampling run stopped: the stations stopped unless they are (`sensorsStopped`), then
    // FinishSampling. False when the worker did not take every stop.
    bool StopSampling(bool sensorsStopped, int runStation = -1);
    // The end of a sampling run whose sensors are stopped: the status, what is still queued
    // written, the day history line and the settings copies (naming `runStation` where given,
    // else the station shown).
    void FinishSampling(int runStation = -1);
    // A run begins to collect in `state`: the notices held before it are of the run before.
    void BeginCollecting(int state);
    // The state a sampling run collects in, by what the sampling settings collect.
    int SamplingState() const;
    // The wait cursor, balanced however often its end is asked for.
    static void BeginWaitCursor();
    static void EndWaitCursor();
    // The address and station a start drives with the MANUAL or SELECT method; false when
    // the stored address or station is refused.
    bool ManualStation(StationAddress& address, int& station) const;
    bool SelectedStationAddress(int station, StationAddress& address) const;

    // Commands.
    void OnExit();
    void OnSetup();
    void OnSamplingStart();
    void OnSamplingEnd();
    void OnDisplayReset();
    void OnAbout();
    void OnOptConnect();
    void OnOptSampling();
    void OnRenewal();
    void OnSaveHistogram();
    void OnSaveTrend();
    void OnModeData() { ShowModeMarks(0); }
    void OnModeNgData() { ShowModeMarks(1); }
    void OnModeGraph() { ShowModeMarks(2); }
    void OnModeOutput() { ShowModeMarks(4); }

    CGleanorApp& app_;
    CMsgQueue& queue_;
    std::unique_ptr<CQueueWakeup> wakeup_;
    std::unique_ptr<CWindowTimers> timers_;
    std::unique_ptr<CWriterTimer> writerTimer_;
    std::unique_ptr<CSetupStateDlg> setupState_;
    std::unique_ptr<CDiscSpaceErrDlg> discSpaceErr_;
    std::unique_ptr<CSaveErrDlg> saveErr_;
    std::unique_ptr<CStartErrDlg> startErr_;
    std::unique_ptr<CDialogOutputMsg> outputMsg_;
    std::unique_ptr<CLeftOutDlg> leftOut_;
    std::array<StationListEntry, kStationListSize> stationList_{};
    int stationCount_ = 0;
    CDlgOptConnect* optConnect_ = nullptr;
    CsvCancelFlag csvCancel_{0};
    std::vector<int> startFailures_;
    // The stations set up that a SEARCH start's search did not find: listed with the failures.
    std::vector<int> notStarted_;
    int lastStartResult_ = 0;
    // The count limit has asked for the sampling end of the run: it asks once.
    bool limitEndPosted_ = false;
    std::unique_ptr<CDisplaySettingsView> view_;
    int lastShownResultCount_ = -1;
    int lastShownImageCount_ = -1;
    bool receiveFlag_ = false;
    bool closeAllowed_ = true;
    bool shownSavedAtClose_ = false; // the close saved the shown key: the destruction does not again
    // A box of these notices is open: a further one while it is does nothing.
    bool logErrorShown_ = false;
    bool duplicateShown_ = false;
    SamplingSettings sampling_;
    std::string programSettingsFolder_;
    int modeBeforeOutput_ = 3;
    int setupIndex_ = 0;
    // The station and type shown before a setup, shown again after it (-1: none).
    struct ShownKey {
        int station = -1;
        int type = -1;
    };
    ShownKey setupSavedKey_;
    // The key replay showed when another mode took its place, shown again when the output-data
    // mode gives the window back to replay.
    ShownKey replayKey_;
    // Where in the replay the user was when another mode took its place: the output-data mode
    // gives the window back there; a replay started anew (StartReplay) begins at its start.
    struct ReplayPlace {
        int pageStart = 0;
        int trendPosition = 1;
    };
    ReplayPlace replayPlace_;
    // The trend window's position the next page shown takes (1: the page's start).
    int trendPositionToShow_ = 1;
    // A SEARCH start waits for the search's end before it starts the stations it found (a
    // sampling start) or the shown station's reception (the output-data mode).
    enum class SearchStart { None, Sampling, Output };
    SearchStart searchStart_ = SearchStart::None;
    int searchStartStation_ = -1;
    // The stations a SEARCH sampling start is to find (those set up): when its search finds
    // none, they are listed as not started.
    std::vector<int> searchStartStations_;
    bool destroyed_ = false;
    // The notices that come while a step of the sampling control or a mode switch runs, held
    // until it has ended (each such step opens a CNoticeHold::Step).
    // A held frame notice only says that frames arrived: one of them stands for all. A held
    // notice of stored results only has the count limit checked against the received counter:
    // one of a station, type and part kind stands for those that follow it.
    CNoticeHold notices_{[this](const QueueMessage& message, bool ofEndedRun) { HandleNotice(message, ofEndedRun); },
                         {WN_FRAME_RECEIVED},
                         {WN_RESULT_STORED}};
    // The output-data mode has asked the worker for a reception (a search, an address or the
    // start itself): leaving the mode stops it. A start refused before it asked leaves the
    // mode without a word to the worker.
    bool onlineAsked_ = false;
    // The display.
    std::array<CViewHistgram*, kGraphPanes> graphPanes_{};
    std::vector<CViewPicture*> picturePanes_;
    std::vector<QRect> paneCells_;
    QRect tabArea_;
    int page_ = 1;
    int histogramPanesPerPage_ = 1;
    PictureSettings pictures_;
    int displayNumber_ = 0;
    // The item settings dialog is open: the list's check marks change without effect.
    bool itemSetOpen_ = false;
    // Replay: the files still to read and the counts read, the page read running on its own
    // thread (it alone touches replay_ and the replay store meanwhile), and a read asked for
    // while it runs.
    ReplayState replay_;
    std::vector<ReplayFileNote> untoldNotes_; // of the pages shown, for TellReplayNotes
    std::thread replayThread_;
    unsigned replayGeneration_ = 0;
    bool replayAgain_ = false;
    int replayAgainStart_ = 0;
};
