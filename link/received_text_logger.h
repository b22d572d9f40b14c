#pragma once
// The received-text logger of the online reception: every text a sensor sends becomes one
// line "YYYY/MM/DD,hh:mm:ss,text" in CSV files, cut by time (a day folder with a file per
// minute, hour or day) or by a number of lines. The receive thread adds texts to a double
// buffer of two lists and starts a short-lived writer thread that empties both into the
// current file; while the writer works on one list, new texts collect in the other.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <limits>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/named_sync.h"
#include "platform/system_time.h"
#include "platform/unique_fd.h"

class CMsgQueue;
class CReceivedTextLogger;

// The names of the two lists' mutexes; gleanor's trend data waits on the same two.
inline constexpr const char* kDataListMutexNames[2] = {"DataList0", "DataList1"};

// The file mode: timed files, any other value numbered files.
inline constexpr int32_t CSV_FILES_TIMED = 0;
// The rotation units of timed files; any other value never starts a file after the first.
enum CsvRotation : int32_t { CSV_ROTATE_MINUTE = 0, CSV_ROTATE_DAY = 1, CSV_ROTATE_HOUR = 2 };

// What a writer pass works with; filled by Start while no writer runs.
struct CsvLogParams {
    int32_t station = 0;
    std::string folder;
    CReceivedTextLogger* logger = nullptr;
    int32_t fileMode = CSV_FILES_TIMED;
    int32_t rotationUnit = CSV_ROTATE_MINUTE;
    int32_t lineLimit = 0;  // lines per numbered file
    uint8_t reportFlag = 0; // 1: a failure posts WN_LOG_ERROR
};

// What a writer pass could not do, on which file or folder, and why (the errno of the step):
// WN_LOG_ERROR carries it as "STEP ERROR PATH", the path running to the end of the text.
enum class LogStep : int { CreateFolder = 0, OpenFile = 1, WriteFile = 2, CloseFile = 3 };
struct LogFailure {
    LogStep step = LogStep::WriteFile;
    int error = 0;
    std::string path;
    bool operator==(const LogFailure&) const = default;
};
// The failure a WN_LOG_ERROR text carries; none for an empty text (texts dropped while no
// failure of a pass was known, or a path too long for a notice) or one that holds no failure.
std::optional<LogFailure> ReadLogFailure(std::string_view text);

// The local date and time of each line; tests stand in a clock of their own.
using LocalClock = std::function<SystemTime()>;

// The file the next line goes to, as MakeTimedFileName or MakeNumberedFileName chose it. A new
// file becomes the logger's current file only once it is open, so a file that cannot be opened
// leaves the line count and the file number as they were.
struct CsvFileChoice {
    std::string name;
    bool started = false; // a new file: the open one is closed before it is opened
    int32_t number = 0;   // numbered files: the number the file carries
};

// The log file a writer pass holds open: the lines go straight to the file, one write each,
// so a line counts as written only once the system has taken it whole.
struct CsvLogFile {
    UniqueFd fd;
    int64_t size = 0; // where the next line begins
};

class CReceivedTextLogger {
public:
    // File numbers run from 0 to this and then start at 0 again.
    static constexpr int32_t kMaxFileNumber = 99999999;
    // What one list keeps while its texts cannot be written (a removed drive, a full disk):
    // beyond either bound the oldest texts are dropped and counted.
    static constexpr size_t kMaxPendingTexts = 10000;
    static constexpr size_t kMaxPendingBytes = 16 * 1024 * 1024;

    explicit CReceivedTextLogger(LocalClock clock = LocalSystemTime);
    // Waits for a running writer thread.
    ~CReceivedTextLogger();
    CReceivedTextLogger(const CReceivedTextLogger&) = delete;
    CReceivedTextLogger& operator=(const CReceivedTextLogger&) = delete;

    // Puts one received text into the double buffer: list 0 when its mutex is free, else
    // list 1 (waiting for it). A list at its bound drops its oldest texts first; the first
    // drop since writing last worked is reported (WN_LOG_ERROR). Returns 0.
    int Add(std::string_view text);
    // Starts a writer pass over both lists with these settings: 0 started, 1 a writer runs
    // already (the texts wait for the next start), 2 the thread could not be created.
    // WN_LOG_ERROR goes on `queue` from the worker's channel.
    int Start(int32_t station, std::string_view folder, int32_t fileMode, int32_t rotationUnit, int32_t lineLimit,
              CMsgQueue* queue, uint8_t reportFlag);
    // Waits until no writer runs, so that a last Start is not refused and nothing added
    // before it stays unwritten.
    void WaitForWriter();

    // The texts waiting in both lists, and the texts dropped at the bound so far.
    size_t PendingTexts();
    int64_t DroppedTexts() const { return dropped_.load(); }

private:
    // A text with its place in the order of arrival over both lists.
    struct Text {
        uint64_t arrival = 0;
        std::string text;
    };
    static constexpr uint64_t kNoText = std::numeric_limits<uint64_t>::max();
    struct TextList {
        std::shared_ptr<NamedMutex> mutex;
        std::deque<Text> texts;
        size_t bytes = 0; // of the texts
        // The arrival of the oldest text, kNoText when empty: changed with the list's mutex
        // held, read by a writer that holds the other list.
        std::atomic<uint64_t> oldest{kNoText};
    };

    friend int CsvLogThread(CsvLogParams& params);
    friend int MakeTimedFileName(const SystemTime& time, bool fileOpen, CsvFileChoice& choice,
                                 const CsvLogParams& params);
    friend int MakeNumberedFileName(const SystemTime& time, CsvFileChoice& choice, const CsvLogParams& params);
    friend void ReportLogError(CReceivedTextLogger& logger);

    // Writes the texts of one list in order until a failure or a text that arrived at
    // `before` or later; the texts written leave it (counted in `written`), the rest stay.
    bool WriteList(TextList& list, uint64_t before, CsvLogFile& file, size_t& written);
    // Opens the chosen file (created when missing, appended to) and makes it the current one.
    bool OpenChosen(const CsvFileChoice& choice, CsvLogFile& file);
    // Appends to a list whose mutex the caller holds, dropping its oldest texts at the bound;
    // true when some were dropped.
    bool Append(TextList& list, std::string_view text);
    // WN_LOG_ERROR, once until writing works again: the report flag of a failed pass, or a
    // drop at the bound. It carries the last failure of a pass since writing last worked.
    void ReportOnce();
    // Keeps what a pass could not do, with the errno the step left.
    void Failed(LogStep step, const std::string& path);

    std::array<TextList, 2> lists_;
    // The arrival of the next text added.
    std::atomic<uint64_t> nextArrival_{0};
    std::thread writer_;
    // Set by Start before the writer starts, cleared by the writer as it ends.
    std::atomic<bool> running_{false};
    CMsgQueue* queue_ = nullptr;
    std::atomic<int64_t> dropped_{0};
    // A failure was reported and writing has not worked since.
    std::atomic<bool> reported_{false};
    // The last failure of a pass since writing last worked: set by the writer, read by
    // whichever thread reports.
    std::mutex failureMutex_;
    std::optional<LogFailure> failure_;
    // Touched only by the writer passes, one after the other.
    int32_t lineCount_ = 0;
    int32_t fileNumber_ = 0;
    std::string currentFileName_;
    SystemTime lastTime_{}; // all zero: the first line starts a new day
    LocalClock clock_;
    CsvLogParams params_;
};

// One writer pass over both lists, holding one at a time: from each it writes the texts that
// arrived before the oldest of the other, in turns, so that lines follow the order the texts
// arrived in. 0, or -1 when a file could not be chosen, opened, written or closed: the texts
// not written stay in their lists, in their order, for the next pass.
int CsvLogThread(CsvLogParams& params);
// Choose the file for a line at `time`. 0, or -1 when the day folder of a file to be opened
// (a new one, or the current one while none is open) is missing and cannot be made (the
// name is made all the same).
int MakeTimedFileName(const SystemTime& time, bool fileOpen, CsvFileChoice& choice, const CsvLogParams& params);
int MakeNumberedFileName(const SystemTime& time, CsvFileChoice& choice, const CsvLogParams& params);
// Posts WN_LOG_ERROR from the worker's channel to the GUI, with the last failure where it fits.
void ReportLogError(CReceivedTextLogger& logger);
