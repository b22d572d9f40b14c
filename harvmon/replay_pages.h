#pragma once
// Replay of stored results, without windows: the .dat files still to be read in time order,
// how many records of each (station, type) key the pages read so far hold, and the reading of
// the files a page needs into the replay store. A page is read on a worker thread while the
// window shows the wait animation; the window owns the state and leaves it alone meanwhile.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "harvmon/result_data_file.h"
#include "harvmon/writer_failure.h"
#include "platform/system_time.h"

class CResultStore;
class CSetupDllBinder;

// Records per key and page: ReplayPageSize of harvmon.ini's display number setting.
// The trend pane shows this many replayed records at a time.
inline constexpr int kReplayTrendWindow = 50;

// "%03d_%04d" of station and type.
std::string ReplayKey(int station, int type);

struct ReplayState {
    std::deque<std::string> files;    // .dat files still to be read, in time order
    std::map<std::string, int> counts; // records read so far per ReplayKey
    int pageStart = 0;                // first record of the shown page, per key, from 0
    int recordsRead = 0;              // records per key the pages read so far cover

    // A new replay of these files: nothing read yet (the caller empties the store).
    void Start(std::vector<std::string> dataFiles);
    // The key's count; `fallback` when the key has none.
    int Count(int station, int type, int fallback = 0) const;
};

// A file whose records ended at damage or that could not be read: its path, what became of it
// in English for the log, and why it was not read whole: the step and the system's cause where
// the system refused it (no record of a file that could not be read is replayed), error 0 where
// its records end at damage (those before it are replayed).
struct ReplayFileNote {
    std::string path;
    std::string text;
    ReplayFileCause cause;
};

struct ReplayPageRead {
    int trendLength = 0; // records of the shown key on the last page (the page size otherwise)
    int filesRead = 0;   // files taken off the list (read, or unreadable)
    // Files whose records ended at damage or that could not be read, one each.
    std::vector<ReplayFileNote> notes;
};

// Reads, file by file from the head of the list, every file of a key that holds fewer than
// pageStart + pageSize records so far, adding its whole records to the store; an unreadable
// file leaves the list without a count. Then sets recordsRead from the counts. The shown key
// decides the trend length once every file is read.
ReplayPageRead ReadReplayPage(ReplayState& state, int pageSize, const CSetupDllBinder& binder, CResultStore& store,
                              int shownStation, int shownType);

// The .dat files of a sampling run, from its start and end texts ("YYYY/MM/DD hh:mm:ss"), in
// time order: day and hour folders of the result folder within the run's dates and hours, files
// whose time lies within [start, end]. Empty when either text does not parse.
std::vector<std::string> RunDataFiles(const std::string& resultFolder, const std::string& startText,
                                      const std::string& endText);
// "YYYY/MM/DD hh:mm:ss" to a time; false when the text is not of that form.
bool ParseRunTimeText(const std::string& text, SystemTime& time);

// The trend scroll bar's new position for a scroll code, within [minimum, limit].
enum class TrendScrollCode { LineLeft, LineRight, PageLeft, PageRight, ThumbPosition, ThumbTrack, LeftEnd, RightEnd, EndScroll };
int TrendScrollPosition(TrendScrollCode code, int position, int thumb, int minimum, int limit);

// What the replay page buttons and texts show.
struct ReplayControls {
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool textsEnabled = false;
    std::string firstText; // "0" outside replay
    std::string lastText;
};
ReplayControls ReplayControlState(bool replay, const ReplayState& state, int pageSize, int shownStation, int shownType);
