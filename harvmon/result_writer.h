#pragma once
// gleanor's result writer: it empties the collection store that the result server is not
// filling into the result folder tree (day folders, hour folders, per key and minute a
// .cnt/.dat pair, one file per image and per image information, a copy of the settings
// folder in each new hour folder) and keeps the day history of the sampling runs. It runs
// on the GUI thread; the connection threads only ever add to the other store.
//
// Use from the main dialog:
//   sampling start:  writer.Settings() = {...}; writer.BuildWriterKeyList(stations);
//                    writer.StartRun(); writer.BeginDayHistory(); arm TIMER_STORE_DRAIN 5 ms
//   TIMER_STORE_DRAIN (one-shot): kill it, then
//                    WriterPassResult r = writer.RunPass(SaveErr() != nullptr);
//                    show CDiscSpaceErrDlg when r.diskLow, CSaveErrDlg when r.writeFailed (each
//                    once, with r.lostRecords); post the sampling end when r.endSampling;
//                    tell what was left out (Counts(), UnlistedKeys()) when r.leftOutNew;
//                    arm the timer again (5 ms) when r.rearm
//   sampling end:    DayHistoryEnd end = writer.EndDayHistory(&error) (false: the line or
//                    key 9 could not be written; end.keyFailure tells the user why key 9 was not)
//   settings copies: writer.SettingFolderList() (each with its trailing '/')
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harvmon/writer_failure.h"
#include "platform/settings_rewrite.h"
#include "platform/system_time.h"

class CResultStatistics;
class CResultStore;
class CSetupDllBinder;
struct LinkContext;
struct ResultRecord;

// What the end of a run's day history wrote: the line (or there was none to write), then key 9.
struct DayHistoryEnd {
    bool lineWritten = true;
    bool keyWritten = true;
    // What the line could not do, on the day history file, and why.
    WriterFailure lineFailure;
    // Why key 9 was not written.
    SettingsWriteFailure keyFailure;
    explicit operator bool() const { return lineWritten && keyWritten; }
};

// A (station, type) key the pass visits.
struct WriterKey {
    int station = 0;
    int type = 0;
    friend bool operator==(const WriterKey&, const WriterKey&) = default;
};

// What the writer keeps per key between passes: the pair being written.
struct ResultFileState {
    SystemTime time;       // of the last record taken; a fresh key's matches no record
    std::string countPath; // empty: none yet
    std::string dataPath;  // the .dat of the same pair (it may not exist yet)
    int backlogMark = 0;   // records queued right after the last one a priority mode dropped
};

enum WriterCheckResult : int {
    WRITER_CHECK_WRITE = 0,
    WRITER_CHECK_DISK_LOW = 2, // stop the pass
    WRITER_CHECK_EMPTY = 3,    // nothing queued under the key
};

// The space of the file system a folder lies on, both in bytes.
struct DiskSpace {
    uint64_t available = 0; // what this program may still write
    uint64_t total = 0;
};
// The free-space query; false when the space cannot be told (the disk then counts as
// having room). Tests put their own in place of statvfs.
using FreeSpaceQuery = std::function<bool(const std::string& folder, DiskSpace& space)>;
bool QueryDiskSpace(const std::string& folder, DiskSpace& space);

// What the main dialog tells the writer at the sampling start.
struct WriterSettings {
    std::string resultFolder;   // the root of the tree
    std::string settingsFolder; // the program's fileformat/ folder, with its trailing '/'
    int collectMode = 0;        // CollectMode: 1 NG-data-save and 2 graph priority thin
    bool collectResults = false;
    bool collectImages = false;
    int shownStation = -1; // the key the statistics follow in modes 1 and 2
    int shownType = -1;
    int graphTab = 0;
};

// What one pass asks of the main dialog.
struct WriterPassResult {
    bool diskLow = false;     // show CDiscSpaceErrDlg (once while it is shown)
    bool writeFailed = false; // show CSaveErrDlg (once while it is shown)
    WriterFailure failure;    // what could not be written, for the notice
    bool endSampling = false; // both stores were emptied: post the sampling end
    int lostRecords = 0;      // records this pass emptied from the stores unwritten
    bool rearm = false;       // set TIMER_STORE_DRAIN again
    // This pass left something out or wrote it otherwise than received (WriterCounts::LeftOut).
    bool leftOut = false;
    // ... of a kind, or of a key without settings, not told of since the run began or its
    // counts were reset: the user is told once of each, however long it goes on.
    bool leftOutNew = false;
};

// What the writer has counted: the counters the main dialog shows since their last
// ResetCounts, what was left out since the run's start (StartRun).
struct WriterCounts {
    int processedResults = 0; // records taken while results are collected (dropped ones too)
    int processedImages = 0;  // records with images written while images are collected
    int thinned = 0;          // dropped by a priority mode
    int refusedNames = 0;     // image or information names from the wire refused, not written
    int renamedImages = 0;    // files of a record with data written under its second and
                              // millisecond, as its own sequence text was taken (where the
                              // replay looks for them lie other files)
    int collidedImages = 0;   // files not written: both sequence texts were taken
    int incompleteCopies = 0; // settings copies that missed something
    int unlistedDropped = 0;  // records of keys outside the key list, dropped
    int uncollected = 0;      // sent while the run's collection was stopped (a station switch):
                              // answered as received by the result server, never stored
    int lost = 0;             // emptied from the stores at a low disk or a write failure
    int written = 0;          // records written

    // What was left out or written otherwise than received, the losses of a low disk or a
    // failed write aside (their own notices tell of them).
    int LeftOut() const
    {
        return thinned + refusedNames + renamedImages + collidedImages + incompleteCopies + unlistedDropped +
               uncollected;
    }
};

class CResultWriter {
public:
    static constexpr int kPassIntervalMs = 5;

    // The statistics are fed in the priority modes; none leaves them out.
    CResultWriter(LinkContext& link, const CSetupDllBinder& binder, CResultStatistics* statistics);

    WriterSettings& Settings() { return settings_; }
    const WriterSettings& Settings() const { return settings_; }
    void SetFreeSpaceQuery(FreeSpaceQuery query) { freeSpace_ = std::move(query); }

    // The keys: for each station in the given order, one per type file of its folder
    // settingsFolder + "staNNN/" (ListTypeFiles), in listing order.
    void BuildWriterKeyList(const std::vector<int>& stations);
    const std::vector<WriterKey>& WriterKeyList() const { return keys_; }
    // A new run: every key begins new pairs, the next record copies the settings folder. From
    // then on until CloseRun, results the result server answers while no collection runs (a
    // station switch stops it for a moment) count as left out.
    void StartRun();
    // The run's collection has ended: what the server answers from now on is no longer the run's.
    void CloseRun();

    // True when the key is to be written now; false with DISK_LOW or EMPTY.
    bool CheckWriterKey(int station, int type, WriterCheckResult& result);
    // Writes every queued record of the key with the working copy loaded for it; false when
    // a folder or file cannot be made or written (the record at fault stays queued).
    bool WriteResultRecords(int station, int type);
    // One pass over the key list; the store selector flips after a whole pass.
    WriterPassResult RunPass(bool saveErrShown);

    // The day history of the current run: start, and at the end, when results were taken, the
    // line and then key 9 naming its file (SetDayHistoryKey), saved into harvmon.ini as every
    // save of it is (WriteSettingsTogether). False when either could not be written; `error`
    // says why in English for the log.
    void BeginDayHistory();
    void BeginDayHistory(const SystemTime& now);
    DayHistoryEnd EndDayHistory(std::string* error = nullptr);
    DayHistoryEnd EndDayHistory(const SystemTime& now, std::string* error = nullptr);
    const std::string& DayHistoryPath() const { return dayHistoryPath_; }

    const std::vector<std::string>& SettingFolderList() const { return settingFolders_; }
    // The run's start and end as the day history line writes them ("YYYY/MM/DD hh:mm:ss");
    // empty before the first run.
    const std::string& RunStartText() const { return runStartText_; }
    const std::string& RunEndText() const { return runEndText_; }
    const WriterCounts& Counts() const { return counts_; }
    // The keys whose records were dropped as unlisted, in the order first met.
    const std::vector<WriterKey>& UnlistedKeys() const { return unlistedKeys_; }
    // The shown counters back to 0 (a station switch restarts them); what was left out is
    // counted from the run's start on, as its notice says.
    void ResetCounts()
    {
        counts_.processedResults = 0;
        counts_.processedImages = 0;
        counts_.written = 0;
        counts_.lost = 0;
    }
    // The last write failure, for the notice.
    const WriterFailure& LastFailure() const { return lastFailure_; }

private:
    class PairFiles;

    CResultStore& DrainedStore();
    bool WriteRecord(int station, int type, ResultRecord& record, PairFiles& files);
    bool PrepareFolders(const SystemTime& time, std::string& hourFolder);
    bool TurnOver(int station, int type, const SystemTime& time, const std::string& hourFolder, PairFiles& files);
    bool WriteRecordFiles(int station, int type, ResultRecord& record, const std::string& hourFolder,
                          uint32_t count);
    bool IsNg(const ResultRecord& record) const;
    // Keeps the step, the path and errno as the failure; false.
    bool Fail(WriterStep step, const std::string& path);
    int DropUnlistedKeys();
    int EmptyStores();
    // Marks the pass that left something out since `before`, and what of it is new.
    void NoteLeftOut(const WriterCounts& before, WriterPassResult& result);
    // What was left out, its keys and what the user was told of it, forgotten at a run's start.
    void ForgetLeftOut();
    // The results answered uncollected since the last look, counted while the run is open.
    void TakeUncollected();

    LinkContext& link_;
    const CSetupDllBinder& binder_;
    CResultStatistics* statistics_;
    WriterSettings settings_;
    FreeSpaceQuery freeSpace_;
    std::vector<WriterKey> keys_;
    std::map<std::string, ResultFileState> fileStates_;
    ResultFileState working_;
    bool settingCopyPending_ = true;
    std::vector<std::string> settingFolders_;
    WriterCounts counts_;
    std::vector<WriterKey> unlistedKeys_;
    unsigned toldLeftOutKinds_ = 0; // one bit per kind of WriterCounts::LeftOut told of
    size_t toldUnlistedKeys_ = 0;   // the first of unlistedKeys_ told of
    WriterFailure lastFailure_;
    std::string runStartText_;
    std::string runEndText_;
    int runTaken_ = 0; // results taken since the run began
    std::string dayHistoryPath_;
    bool runOpen_ = false;
    int32_t uncollectedSeen_ = 0; // the server's count at the last look
    int uncollectedPending_ = 0;  // taken by CloseRun, counted by the next pass
};
