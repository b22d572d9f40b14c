#include "link/received_text_logger.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <mutex>
#include <system_error>

#include "link/msg_queue.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

bool SameDay(const SystemTime& a, const SystemTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string_view TrimTrailingSpace(std::string_view text)
{
    const size_t end = text.find_last_not_of(" \t\r\n\v\f");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// False when the close reports that written bytes did not reach the disk.
bool CloseFile(CsvLogFile& file)
{
    return !file.fd || ::close(file.fd.Release()) == 0;
}

// Writes one whole line or nothing: a line cut short by a full disk is taken off again, so the
// next pass writes it whole after the lines before it.
bool WriteLine(CsvLogFile& file, std::string_view line)
{
    if (WriteAll(file.fd.Get(), line)) {
        file.size += static_cast<int64_t>(line.size());
        return true;
    }
    const int cause = errno;
    static_cast<void>(::ftruncate(file.fd.Get(), static_cast<off_t>(file.size)));
    errno = cause;
    return false;
}

} // namespace

CReceivedTextLogger::CReceivedTextLogger(LocalClock clock) : clock_(std::move(clock))
{
    for (size_t i = 0; i < lists_.size(); ++i)
        lists_[i].mutex = NamedMutex::Open(kDataListMutexNames[i]);
}

CReceivedTextLogger::~CReceivedTextLogger()
{
    WaitForWriter();
}

int CReceivedTextLogger::Add(std::string_view text)
{
    bool dropped = false;
    {
        std::unique_lock<NamedMutex> first(*lists_[0].mutex, std::try_to_lock);
        if (first.owns_lock()) {
            dropped = Append(lists_[0], text);
        } else {
            // The writer works on list 0: the text waits in list 1 for it.
            const std::lock_guard<NamedMutex> second(*lists_[1].mutex);
            dropped = Append(lists_[1], text);
        }
    }
    // Posted with neither list held.
    if (dropped)
        ReportOnce();
    return 0;
}

bool CReceivedTextLogger::Append(TextList& list, std::string_view text)
{
    bool dropped = false;
    while (!list.texts.empty()
           && (list.texts.size() >= kMaxPendingTexts || list.bytes + text.size() > kMaxPendingBytes)) {
        list.bytes -= list.texts.front().text.size();
        list.texts.pop_front();
        ++dropped_;
        dropped = true;
    }
    list.texts.push_back(Text{nextArrival_++, std::string(text)});
    list.bytes += text.size();
    list.oldest = list.texts.front().arrival;
    return dropped;
}

std::optional<LogFailure> ReadLogFailure(std::string_view text)
{
    // "STEP ERROR PATH": two numbers, one blank after each, then the path whole (blanks too).
    const size_t first = text.find(' ');
    const size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos || second + 1 >= text.size())
        return std::nullopt;
    const std::optional<int64_t> step = ParseDigitsUpTo(text.substr(0, first), static_cast<int>(LogStep::CloseFile));
    const std::optional<int64_t> error = ParseDigitsUpTo(text.substr(first + 1, second - first - 1), INT32_MAX);
    if (!step || !error || *error == 0)
        return std::nullopt;
    return LogFailure{static_cast<LogStep>(*step), static_cast<int>(*error), std::string(text.substr(second + 1))};
}

void CReceivedTextLogger::Failed(LogStep step, const std::string& path)
{
    const int error = errno;
    const std::lock_guard<std::mutex> lock(failureMutex_);
    failure_ = LogFailure{step, error, path};
}

void CReceivedTextLogger::ReportOnce()
{
    if (!reported_.exchange(true))
        ReportLogError(*this);
}

size_t CReceivedTextLogger::PendingTexts()
{
    size_t count = 0;
    for (TextList& list : lists_) {
        const std::lock_guard<NamedMutex> lock(*list.mutex);
        count += list.texts.size();
    }
    return count;
}

int CReceivedTextLogger::Start(int32_t station, std::string_view folder, int32_t fileMode, int32_t rotationUnit,
                               int32_t lineLimit, CMsgQueue* queue, uint8_t reportFlag)
{
    if (running_.load(std::memory_order_acquire))
        return 1;
    // A pass that has cleared its mark is at its very end; joining it orders its state
    // before the next pass's.
    if (writer_.joinable())
        writer_.join();
    params_.station = station;
    params_.folder = std::string(folder);
    params_.logger = this;
    params_.fileMode = fileMode;
    params_.rotationUnit = rotationUnit;
    params_.lineLimit = lineLimit;
    params_.reportFlag = reportFlag;
    queue_ = queue;
    // Marked before the thread exists, so that the thread's own clearing cannot come first.
    running_.store(true, std::memory_order_release);
    try {
        writer_ = std::thread(CsvLogThread, std::ref(params_));
    } catch (const std::system_error&) {
        running_.store(false, std::memory_order_release);
        return 2;
    }
    return 0;
}

void CReceivedTextLogger::WaitForWriter()
{
    if (writer_.joinable())
        writer_.join();
}

bool CReceivedTextLogger::OpenChosen(const CsvFileChoice& choice, CsvLogFile& file)
{
    // Appended to, created when missing; the line ends are written as CR LF here.
    file.fd = OpenRegularFile(choice.name, O_WRONLY | O_CREAT | O_APPEND);
    if (!file.fd)
        return false;
    const off_t end = ::lseek(file.fd.Get(), 0, SEEK_END);
    if (end < 0) {
        file.fd.Reset();
        return false;
    }
    file.size = end;
    if (choice.started) {
        // The new file counts from here: the number and the count move on only once it is open.
        currentFileName_ = choice.name;
        if (params_.fileMode != CSV_FILES_TIMED) {
            lineCount_ = 0;
            fileNumber_ = choice.number;
        }
    }
    return true;
}

bool CReceivedTextLogger::WriteList(TextList& list, uint64_t before, CsvLogFile& file, size_t& written)
{
    written = 0;
    bool ok = true;
    for (; written < list.texts.size() && list.texts[written].arrival < before; ++written) {
        const SystemTime time = clock_();
        CsvFileChoice choice;
        const int chosen = params_.fileMode == CSV_FILES_TIMED
                               ? MakeTimedFileName(time, static_cast<bool>(file.fd), choice, params_)
                               : MakeNumberedFileName(time, choice, params_);
        if (chosen < 0) {
            Failed(LogStep::CreateFolder, choice.name.substr(0, choice.name.rfind('/')));
            ok = false;
            break;
        }
        if (choice.started && !CloseFile(file)) {
            Failed(LogStep::CloseFile, currentFileName_);
            ok = false;
            break;
        }
        if (!file.fd && !OpenChosen(choice, file)) {
            Failed(LogStep::OpenFile, choice.name);
            ok = false;
            break;
        }
        const std::string line = Format("%04d/%02d/%02d,%02d:%02d:%02d,", time.year, time.month, time.day, time.hour,
                                        time.minute, time.second)
                                 + std::string(TrimTrailingSpace(list.texts[written].text)) + "\r\n";
        if (!WriteLine(file, line)) {
            Failed(LogStep::WriteFile, choice.name);
            ok = false;
            break;
        }
        ++lineCount_;
        lastTime_ = time;
    }
    // Only lines the system has taken leave the list, so a later pass neither loses nor
    // repeats one.
    for (size_t i = 0; i < written; ++i) {
        list.bytes -= list.texts.front().text.size();
        list.texts.pop_front();
    }
    list.oldest = list.texts.empty() ? kNoText : list.texts.front().arrival;
    return ok;
}

int CsvLogThread(CsvLogParams& params)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CReceivedTextLogger& logger = *params.logger;
    CsvLogFile file;
    bool failed = false;
    // A text kept in one list over a failed pass, or sent to list 1 while "DataList0" was held,
    // can be older than texts of the other list: each turn writes from the list it holds only
    // what came before the other's oldest text, and the turns go on until one writes nothing.
    // Nothing added while the list is held can come before its texts, and a text added to the
    // other list later is newer than all of them.
    for (bool wrote = true; wrote && !failed;) {
        wrote = false;
        for (size_t i = 0; i < logger.lists_.size() && !failed; ++i) {
            CReceivedTextLogger::TextList& list = logger.lists_[i];
            const std::lock_guard<NamedMutex> lock(*list.mutex);
            size_t written = 0;
            failed = !logger.WriteList(list, logger.lists_[1 - i].oldest.load(), file, written);
            wrote = wrote || written > 0;
        }
    }
    // A close that fails lost what the system had taken: the pass failed, and is told so.
    if (!CloseFile(file)) {
        logger.Failed(LogStep::CloseFile, logger.currentFileName_);
        failed = true;
    }
    // Reported before the mark is cleared: after it, the next Start may refill the parameters.
    // A failure that goes on is reported once, not after every pass.
    if (failed && params.reportFlag == 1)
        logger.ReportOnce();
    else if (!failed) {
        // The failure goes before the mark: a text dropped in between is told without it.
        {
            const std::lock_guard<std::mutex> lock(logger.failureMutex_);
            logger.failure_.reset();
        }
        logger.reported_ = false;
    }
    logger.running_.store(false, std::memory_order_release);
    return failed ? -1 : 0;
}

int MakeTimedFileName(const SystemTime& time, bool fileOpen, CsvFileChoice& choice, const CsvLogParams& params)
{
    CReceivedTextLogger& logger = *params.logger;
    const SystemTime& last = logger.lastTime_;
    const std::string dayFolder = Format("%s/%04d%02d%02d", params.folder.c_str(), time.year, time.month, time.day);
    bool newFile = false;
    bool newDay = false;
    switch (params.rotationUnit) {
    case CSV_ROTATE_MINUTE:
        newFile = time.minute != last.minute || time.hour != last.hour;
        newDay = !SameDay(time, last);
        break;
    case CSV_ROTATE_HOUR:
        newFile = time.hour != last.hour;
        newDay = !SameDay(time, last);
        break;
    case CSV_ROTATE_DAY:
        newDay = !SameDay(time, last);
        break;
    default:
        break;
    }
    // Whatever the unit, the first line opens a file.
    if (logger.currentFileName_.empty())
        newDay = true;
    choice.started = newFile || newDay;
    choice.name = choice.started
                      ? Format("%s/%03d_%02d%02d.csv", dayFolder.c_str(), params.station, time.hour, time.minute)
                      : logger.currentFileName_;
    if (fileOpen && !choice.started)
        return 0;
    // A file is to be opened: its day folder is made whenever it is missing, so a folder removed
    // while the logger runs is made again by the next pass, not only at the next day.
    const std::string folder = choice.name.substr(0, choice.name.rfind('/'));
    return FolderExists(folder) || CreateFolder(folder) ? 0 : -1;
}

int MakeNumberedFileName(const SystemTime& time, CsvFileChoice& choice, const CsvLogParams& params)
{
    const CReceivedTextLogger& logger = *params.logger;
    choice.started = logger.currentFileName_.empty();
    choice.number = logger.fileNumber_;
    if (!choice.started && logger.lineCount_ >= params.lineLimit) {
        const int64_t next = static_cast<int64_t>(logger.fileNumber_) + params.lineLimit;
        choice.number = next > CReceivedTextLogger::kMaxFileNumber ? 0 : static_cast<int32_t>(next);
        choice.started = true;
    }
    choice.name = choice.started ? Format("%s/%03d_%04d%02d%02d%02d%02d%02d_%08d.csv", params.folder.c_str(),
                                          params.station, time.year, time.month, time.day, time.hour, time.minute,
                                          time.second, choice.number)
                                 : logger.currentFileName_;
    return 0;
}

void ReportLogError(CReceivedTextLogger& logger)
{
    if (!logger.queue_)
        return;
    std::optional<LogFailure> failure;
    {
        const std::lock_guard<std::mutex> lock(logger.failureMutex_);
        failure = logger.failure_;
    }
    // A path too long for a notice leaves the notice without it: the failure is told all the
    // same.
    if (failure && Format("%d %d %s", static_cast<int>(failure->step), failure->error, failure->path.c_str()).size()
                       <= static_cast<size_t>(CMsgQueue::kMaxText)) {
        logger.queue_->PostInt2Str(QUEUE_WORKER, QUEUE_GUI, WN_LOG_ERROR, static_cast<int>(failure->step),
                                   failure->error, failure->path);
        return;
    }
    logger.queue_->Post(QUEUE_WORKER, QUEUE_GUI, WN_LOG_ERROR);
}
