#pragma once
// What the histogram and trend CSV writers share: the caller's cancel flag, the progress
// receiver, and the writing of a CSV file's text.
#include <atomic>
#include <string>
#include <string_view>

// Set to 1 by the caller's window to ask a running writer to stop at its next check.
using CsvCancelFlag = std::atomic<int>;

inline bool CancelRequested(const CsvCancelFlag* flag)
{
    return flag && flag->load(std::memory_order_relaxed) == 1;
}

// The CSV output notice of the program, told from the writer's own thread. The program's
// implementation passes each call on to its window without waiting (a queued call): a
// writer may hold a trend list's mutex while it reports, so the receiver must neither wait
// nor touch the data being written.
class CsvProgress {
public:
    virtual ~CsvProgress() = default;
    // The output step begins; the progress runs to rangeEnd.
    virtual void StepOutput(int rangeEnd) = 0;
    virtual void Progress(int position) = 0;
};

// Line end of the CSV files on disk.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// A file written anew goes through WriteWholeFile (a temporary renamed at the end), so a
// failed write never leaves a truncated file.
// The text at the end of an existing file, which is never truncated. False when the file
// cannot be opened (a missing one included) or the write failed.
bool AppendCsvFile(const std::string& path, std::string_view text);
