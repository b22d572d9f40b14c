// The received-text logger with a clock the test sets: file names and lines of timed and
// numbered files, CR LF on disk, folders that cannot be made or go away, and texts that arrive
// while a writer pass runs or while passes fail.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/msg_queue.h"
#include "link/received_text_logger.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStation = 1;

SystemTime At(int year, int month, int day, int hour, int minute, int second)
{
    auto u = [](int value) { return static_cast<uint16_t>(value); };
    return SystemTime{.year = u(year), .month = u(month), .day = u(day), .hour = u(hour), .minute = u(minute), .second = u(second)};
}

// The time the writer takes for its next line: set by the test; while held, a writer that
// asks waits until it is released.
class TestClock {
public:
    void Set(const SystemTime& time)
    {
        const std::lock_guard lock(mutex_);
        time_ = time;
    }
    void Hold()
    {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release()
    {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Waits until the writer has asked for a time while held.
    void WaitForAsker()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return asked_; });
    }
    LocalClock Clock()
    {
        return [this] {
            std::unique_lock lock(mutex_);
            asked_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
            return time_;
        };
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    SystemTime time_{};
    bool held_ = false;
    bool asked_ = false;
};

// Every file below the folder (relative path, '/' between its parts) with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::string bytes;
            EXPECT_TRUE(ReadWholeFile(entry.path().string(), bytes));
            files[fs::relative(entry.path(), folder).generic_string()] = bytes;
        }
    return files;
}

// The WN_LOG_ERROR notices waiting for the GUI, taken off the queue.
int TakeLogErrors(CMsgQueue& queue)
{
    int count = 0;
    while (queue.CountMessages(QUEUE_GUI) > 0) {
        QueueMessage message;
        EXPECT_EQ(queue.Receive(QUEUE_GUI, message), 0);
        count += message.code == WN_LOG_ERROR ? 1 : 0;
    }
    return count;
}

class ReceivedTextLoggerTest : public ::testing::Test {
protected:
    // One text at the time, written by a pass of its own.
    void LogAt(const SystemTime& time, const std::string& text, int32_t fileMode, int32_t unit, int32_t limit,
               const std::string& folder = {})
    {
        clock_.Set(time);
        logger_.Add(text);
        ASSERT_EQ(logger_.Start(kStation, folder.empty() ? Folder() : folder, fileMode, unit, limit, &queue_, 1), 0);
        logger_.WaitForWriter();
    }
    std::string Folder() const
    {
        std::string path = logs_.Path();
        path.pop_back();
        return path;
    }

    TempFolder logs_;
    CMsgQueue queue_;
    TestClock clock_;
    CReceivedTextLogger logger_{clock_.Clock()};
};

struct TimedLine {
    SystemTime time;
    std::string text;
};

struct LogCase {
    const char* label;
    int32_t fileMode;
    int32_t unit;  // timed files
    int32_t limit; // numbered files
    std::vector<TimedLine> lines;
    std::map<std::string, std::string> files;
};

std::ostream& operator<<(std::ostream& out, const LogCase& c)
{
    return out << c.label;
}

class ReceivedTextLogFileNames : public ReceivedTextLoggerTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ReceivedTextLogFileNames, LinesGoToTheFilesNamedForTheirTime)
{
    const LogCase& c = GetParam();
    for (const TimedLine& line : c.lines)
        LogAt(line.time, line.text, c.fileMode, c.unit, c.limit);
    EXPECT_EQ(FilesBelow(logs_.Path()), c.files);
    EXPECT_EQ(queue_.CountMessages(QUEUE_GUI), 0);
}

constexpr int32_t kNumbered = 1;

INSTANTIATE_TEST_SUITE_P(
    Rotation, ReceivedTextLogFileNames,
    ::testing::Values(
        LogCase{"HourlyCrossingTheHour",
                CSV_FILES_TIMED,
                CSV_ROTATE_HOUR,
                0,
                {{At(2026, 12, 12, 10, 59, 58), "a"}, {At(2026, 12, 12, 11, 0, 3), "b"}, {At(2026, 12, 12, 11, 42, 0), "c"}},
                {{"20261212/001_1059.csv", "2026/12/12,10:59:58,a\r\n"},
                 {"20261212/001_1100.csv", "2026/12/12,11:00:03,b\r\n2026/12/12,11:42:00,c\r\n"}}},
        LogCase{"EveryMinute",
                CSV_FILES_TIMED,
                CSV_ROTATE_MINUTE,
                0,
                {{At(2026, 12, 12, 10, 15, 0), "a"},
                 {At(2026, 12, 12, 10, 15, 59), "b"},
                 {At(2026, 12, 12, 10, 16, 0), "c"},
                 {At(2026, 12, 12, 11, 16, 0), "d"}},
                {{"20261212/001_1015.csv", "2026/12/12,10:15:00,a\r\n2026/12/12,10:15:59,b\r\n"},
                 {"20261212/001_1016.csv", "2026/12/12,10:16:00,c\r\n"},
                 {"20261212/001_1116.csv", "2026/12/12,11:16:00,d\r\n"}}},
        LogCase{"DailyAcrossMidnight",
                CSV_FILES_TIMED,
                CSV_ROTATE_DAY,
                0,
                {{At(2026, 12, 12, 8, 0, 5), "a"},
                 {At(2026, 12, 12, 13, 30, 0), "b"},
                 {At(2026, 12, 12, 23, 59, 59), "c"},
                 {At(2026, 12, 13, 0, 0, 1), "d"}},
                {{"20261212/001_0800.csv",
                  "2026/12/12,08:00:05,a\r\n2026/12/12,13:30:00,b\r\n2026/12/12,23:59:59,c\r\n"},
                 {"20261213/001_0000.csv", "2026/12/13,00:00:01,d\r\n"}}},
        LogCase{"MinutesAcrossTheYear",
                CSV_FILES_TIMED,
                CSV_ROTATE_MINUTE,
                0,
                {{At(2026, 12, 31, 23, 59, 59), "a"}, {At(2027, 1, 1, 0, 0, 0), "b"}},
                {{"20261231/001_2359.csv", "2026/12/31,23:59:59,a\r\n"},
                 {"20270101/001_0000.csv", "2027/01/01,00:00:00,b\r\n"}}},
        // Another unit compares nothing: the first file takes every line.
        LogCase{"UnknownUnitKeepsTheFirstFile",
                CSV_FILES_TIMED,
                7,
                0,
                {{At(2026, 12, 12, 8, 0, 5), "a"}, {At(2026, 12, 13, 9, 1, 0), "b"}},
                {{"20261212/001_0800.csv", "2026/12/12,08:00:05,a\r\n2026/12/13,09:01:00,b\r\n"}}},
        LogCase{"TrailingWhiteSpaceRemoved",
                CSV_FILES_TIMED,
                CSV_ROTATE_DAY,
                0,
                {{At(2026, 1, 2, 3, 4, 5), ":0000001c01X99abc def \t\r"}, {At(2026, 1, 2, 3, 4, 6), " \r"}},
                {{"20260102/001_0304.csv", "2026/01/02,03:04:05,:0000001c01X99abc def\r\n2026/01/02,03:04:06,\r\n"}}},
        LogCase{"NumberedEveryThreeLines",
                kNumbered,
                0,
                3,
                {{At(2026, 12, 12, 10, 0, 0), "1"},
                 {At(2026, 12, 12, 10, 0, 1), "2"},
                 {At(2026, 12, 12, 10, 0, 2), "3"},
                 {At(2026, 12, 13, 0, 0, 7), "4"}},
                {{"001_20261212100000_00000000.csv",
                  "2026/12/12,10:00:00,1\r\n2026/12/12,10:00:01,2\r\n2026/12/12,10:00:02,3\r\n"},
                 {"001_20261213000007_00000003.csv", "2026/12/13,00:00:07,4\r\n"}}},
        // A limit of 0 starts a file for every line, each with the number 0.
        LogCase{"NumberedWithoutALimit",
                kNumbered,
                0,
                0,
                {{At(2026, 12, 12, 10, 0, 0), "1"}, {At(2026, 12, 12, 10, 0, 1), "2"}},
                {{"001_20261212100000_00000000.csv", "2026/12/12,10:00:00,1\r\n"},
                 {"001_20261212100001_00000000.csv", "2026/12/12,10:00:01,2\r\n"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ReceivedTextLoggerTest, NumberedFilesOfAThousandLinesAreNumberedByTheLinesBefore)
{
    clock_.Set(At(2026, 12, 12, 10, 30, 0));
    for (int i = 0; i < 1000; ++i)
        logger_.Add("line " + std::to_string(i));
    ASSERT_EQ(logger_.Start(kStation, Folder(), kNumbered, 0, 1000, &queue_, 1), 0);
    logger_.WaitForWriter();
    LogAt(At(2026, 12, 12, 10, 31, 5), "line 1000", kNumbered, 0, 1000);

    const auto files = FilesBelow(logs_.Path());
    ASSERT_EQ(files.size(), 2u);
    const std::string& first = files.at("001_20261212103000_00000000.csv");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1000);
    EXPECT_EQ(first.substr(first.size() - 30), "2026/12/12,10:30:00,line 999\r\n");
    EXPECT_EQ(files.at("001_20261212103105_00001000.csv"), "2026/12/12,10:31:05,line 1000\r\n");
}

TEST_F(ReceivedTextLoggerTest, AFileThatExistsIsAppendedTo)
{
    ASSERT_TRUE(CreateFolder(logs_.Path() + "20261212"));
    ASSERT_TRUE(WriteWholeFile(logs_.Path() + "20261212/001_1000.csv", "earlier\r\n"));
    LogAt(At(2026, 12, 12, 10, 0, 0), "x", CSV_FILES_TIMED, CSV_ROTATE_HOUR, 0);
    EXPECT_EQ(FilesBelow(logs_.Path()).at("20261212/001_1000.csv"), "earlier\r\n2026/12/12,10:00:00,x\r\n");
}

// A folder that cannot be made is reported and the texts wait; once it can be made they are
// written, each once.
TEST_F(ReceivedTextLoggerTest, AFolderThatCannotBeMadeIsReportedAndItsTextsWait)
{
    for (const int32_t mode : {CSV_FILES_TIMED, kNumbered}) {
        SCOPED_TRACE(mode);
        CReceivedTextLogger logger(clock_.Clock());
        const std::string folder = logs_.Path() + "later" + std::to_string(mode);
        auto pass = [&](const char* text, uint8_t report) {
            logger.Add(text);
            ASSERT_EQ(logger.Start(kStation, folder, mode, CSV_ROTATE_HOUR, 100, &queue_, report), 0);
            logger.WaitForWriter();
        };
        clock_.Set(At(2026, 12, 12, 10, 0, 0));
        pass("first", 1);
        QueueMessage message;
        ASSERT_EQ(queue_.CountMessages(QUEUE_GUI), 1);
        ASSERT_EQ(queue_.Receive(QUEUE_GUI, message), 0);
        EXPECT_EQ(message.code, WN_LOG_ERROR);
        EXPECT_EQ(message.sender, static_cast<uint32_t>(QUEUE_WORKER));
        // The notice names what could not be made or opened, and why.
        const LogFailure told = mode == CSV_FILES_TIMED
                                    ? LogFailure{LogStep::CreateFolder, ENOENT, folder + "/20261212"}
                                    : LogFailure{LogStep::OpenFile, ENOENT, folder + "/001_20261212100000_00000000.csv"};
        EXPECT_EQ(ReadLogFailure(message.text), told) << message.text;

        // Without the report flag a failure posts nothing.
        pass("second", 0);
        EXPECT_EQ(queue_.CountMessages(QUEUE_GUI), 0);

        ASSERT_TRUE(CreateFolder(folder));
        pass("third", 1);
        const std::string name = mode == CSV_FILES_TIMED ? "20261212/001_1000.csv" : "001_20261212100000_00000000.csv";
        EXPECT_EQ(FilesBelow(folder + "/"),
                  (std::map<std::string, std::string>{
                      {name, "2026/12/12,10:00:00,first\r\n2026/12/12,10:00:00,second\r\n2026/12/12,10:00:00,third\r\n"}}));
        EXPECT_EQ(queue_.CountMessages(QUEUE_GUI), 0);
    }
}

// While the folder cannot be written (a removed drive), a list keeps at most its bound of
// texts: the oldest go and are counted, the failure is reported once and not after every
// pass, and once writing works again the texts kept are written in their order. A failure
// after that is reported again.
TEST_F(ReceivedTextLoggerTest, AListKeepsItsBoundWhileWritingFails)
{
    const std::string folder = logs_.Path() + "removed";
    const auto pass = [&] {
        ASSERT_EQ(logger_.Start(kStation, folder, CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 1), 0);
        logger_.WaitForWriter();
    };
    const auto reports = [&] { return TakeLogErrors(queue_); };
    clock_.Set(At(2026, 12, 12, 10, 0, 0));
    constexpr size_t kBound = CReceivedTextLogger::kMaxPendingTexts;
    constexpr size_t kBeyond = 25;
    logger_.Add("t0");
    pass();
    EXPECT_EQ(reports(), 1);
    for (size_t i = 1; i < kBound + kBeyond; ++i)
        logger_.Add("t" + std::to_string(i));
    EXPECT_EQ(logger_.PendingTexts(), kBound);
    EXPECT_EQ(logger_.DroppedTexts(), static_cast<int64_t>(kBeyond));
    pass();
    pass();
    EXPECT_EQ(reports(), 0) << "reported again while the failure goes on";
    EXPECT_EQ(logger_.PendingTexts(), kBound);

    ASSERT_TRUE(CreateFolder(folder));
    pass();
    EXPECT_EQ(reports(), 0);
    EXPECT_EQ(logger_.PendingTexts(), 0u);
    const std::string text = FilesBelow(folder + "/").at("20261212/001_1000.csv");
    std::string expected;
    for (size_t i = kBeyond; i < kBound + kBeyond; ++i)
        expected += "2026/12/12,10:00:00,t" + std::to_string(i) + "\r\n";
    EXPECT_EQ(text, expected);

    ASSERT_GT(fs::remove_all(folder), 0u);
    logger_.Add("after");
    pass();
    EXPECT_EQ(reports(), 1);
}

// Long texts are bounded by their bytes as well; the first drop is reported.
TEST_F(ReceivedTextLoggerTest, LongTextsAreBoundedByTheirBytes)
{
    const std::string folder = logs_.Path() + "removed";
    clock_.Set(At(2026, 12, 12, 10, 0, 0));
    // A pass without its report, so that the queue is known.
    ASSERT_EQ(logger_.Start(kStation, folder, CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 0), 0);
    logger_.WaitForWriter();
    constexpr size_t kMegabyte = 1024 * 1024;
    const size_t fit = CReceivedTextLogger::kMaxPendingBytes / kMegabyte;
    for (size_t i = 0; i < fit + 2; ++i)
        logger_.Add(std::string(kMegabyte, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(logger_.PendingTexts(), fit);
    EXPECT_EQ(logger_.DroppedTexts(), 2);
    ASSERT_EQ(queue_.CountMessages(QUEUE_GUI), 1);
    QueueMessage message;
    ASSERT_EQ(queue_.Receive(QUEUE_GUI, message), 0);
    EXPECT_EQ(message.code, WN_LOG_ERROR);
    // No pass failed (the one pass had nothing to write): no file to name.
    EXPECT_EQ(ReadLogFailure(message.text), std::nullopt) << message.text;
}

// A drop at the bound after a failed pass that posted nothing is told with that pass's failure.
TEST_F(ReceivedTextLoggerTest, ADropIsToldWithTheFailureThatLeftTheTextsWaiting)
{
    const std::string folder = logs_.Path() + "removed";
    clock_.Set(At(2026, 12, 12, 10, 0, 0));
    logger_.Add("t0");
    ASSERT_EQ(logger_.Start(kStation, folder, CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 0), 0);
    logger_.WaitForWriter();
    ASSERT_EQ(queue_.CountMessages(QUEUE_GUI), 0);
    for (size_t i = 1; i <= CReceivedTextLogger::kMaxPendingTexts; ++i)
        logger_.Add("t" + std::to_string(i));
    ASSERT_EQ(logger_.DroppedTexts(), 1);
    ASSERT_EQ(queue_.CountMessages(QUEUE_GUI), 1);
    QueueMessage message;
    ASSERT_EQ(queue_.Receive(QUEUE_GUI, message), 0);
    EXPECT_EQ(message.code, WN_LOG_ERROR);
    EXPECT_EQ(ReadLogFailure(message.text), (LogFailure{LogStep::CreateFolder, ENOENT, folder + "/20261212"}))
        << message.text;
}

// A folder whose path is too long for a notice: the failure is told without it.
TEST_F(ReceivedTextLoggerTest, APathTooLongForTheNoticeLeavesItOut)
{
    const std::string folder = logs_.Path() + std::string(CMsgQueue::kMaxText, 'd');
    LogAt(At(2026, 12, 12, 10, 0, 0), "x", CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, folder);
    ASSERT_EQ(queue_.CountMessages(QUEUE_GUI), 1);
    QueueMessage message;
    ASSERT_EQ(queue_.Receive(QUEUE_GUI, message), 0);
    EXPECT_EQ(message.code, WN_LOG_ERROR);
    EXPECT_STREQ(message.text, "");
    EXPECT_EQ(ReadLogFailure(message.text), std::nullopt);
}

// What the GUI reads from a WN_LOG_ERROR text: the path runs to its end, blanks and all.
TEST(ReadLogFailure, ReadsTheStepTheCauseAndTheWholePath)
{
    struct Case {
        const char* text;
        std::optional<LogFailure> read;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"0 2 /out/20261212", LogFailure{LogStep::CreateFolder, 2, "/out/20261212"}},
        {"2 28 /out/a b  c.csv", LogFailure{LogStep::WriteFile, 28, "/out/a b  c.csv"}},
        {"3 5 /out/x.csv", LogFailure{LogStep::CloseFile, 5, "/out/x.csv"}},
        {"1 2", std::nullopt},
        {"1 2 ", std::nullopt},
        {"4 2 /out", std::nullopt},
        {"-1 2 /out", std::nullopt},
        {"1 0 /out", std::nullopt},
        {"x 2 /out", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadLogFailure(c.text), c.read) << c.text;
}

// A pass that fails part-way keeps only the texts it did not write.
TEST_F(ReceivedTextLoggerTest, ANewDayThatFailsKeepsOnlyTheLinesNotWritten)
{
    ASSERT_TRUE(WriteWholeFile(logs_.Path() + "20261213", "in the way"));
    LogAt(At(2026, 12, 12, 23, 59, 59), "a", CSV_FILES_TIMED, CSV_ROTATE_DAY, 0);
    clock_.Set(At(2026, 12, 13, 0, 0, 0));
    logger_.Add("b");
    logger_.Add("c");
    ASSERT_EQ(logger_.Start(kStation, Folder(), CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 1), 0);
    logger_.WaitForWriter();
    EXPECT_EQ(queue_.HasMessage(QUEUE_GUI, WN_LOG_ERROR), 1);

    ASSERT_TRUE(RemoveFile(logs_.Path() + "20261213"));
    ASSERT_EQ(logger_.Start(kStation, Folder(), CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 1), 0);
    logger_.WaitForWriter();
    EXPECT_EQ(FilesBelow(logs_.Path()),
              (std::map<std::string, std::string>{
                  {"20261212/001_2359.csv", "2026/12/12,23:59:59,a\r\n"},
                  {"20261213/001_0000.csv", "2026/12/13,00:00:00,b\r\n2026/12/13,00:00:00,c\r\n"}}));
}

// Texts that arrive while a pass writes, and while someone else holds "DataList0", are all
// written, in the order they arrived within their list.
TEST_F(ReceivedTextLoggerTest, TextsArrivingDuringAPassAreAllWritten)
{
    clock_.Set(At(2026, 12, 12, 10, 0, 0));
    clock_.Hold();
    logger_.Add("1");
    ASSERT_EQ(logger_.Start(kStation, Folder(), CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 1), 0);
    clock_.WaitForAsker(); // the pass holds list 0
    logger_.Add("2");
    logger_.Add("3");
    EXPECT_EQ(logger_.Start(kStation, Folder(), CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 1), 1);
    clock_.Release();
    logger_.WaitForWriter();
    {
        // The trend data's hold on the shared mutex sends a text to list 1.
        const auto shared = NamedMutex::Open("DataList0");
        const std::lock_guard lock(*shared);
        logger_.Add("4");
    }
    logger_.Add("5");
    ASSERT_EQ(logger_.Start(kStation, Folder(), CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 1), 0);
    logger_.WaitForWriter();
    std::string expected;
    for (const char* text : {"1", "2", "3", "4", "5"})
        expected += std::string("2026/12/12,10:00:00,") + text + "\r\n";
    // A text parked in list 1 keeps its place before the later ones of list 0.
    EXPECT_EQ(FilesBelow(logs_.Path()).at("20261212/001_1000.csv"), expected);
}

// Texts held over failed passes, some of them parked in list 1, reach the file in the order
// they arrived once writing works again.
TEST_F(ReceivedTextLoggerTest, TextsHeldOverFailedPassesAreWrittenInArrivalOrder)
{
    const std::string folder = logs_.Path() + "later";
    const auto pass = [&] {
        ASSERT_EQ(logger_.Start(kStation, folder, CSV_FILES_TIMED, CSV_ROTATE_DAY, 0, &queue_, 0), 0);
        logger_.WaitForWriter();
    };
    const auto parked = [&](const char* text) {
        // The trend data's hold on the shared mutex sends the text to list 1.
        const auto shared = NamedMutex::Open("DataList0");
        const std::lock_guard lock(*shared);
        logger_.Add(text);
    };
    clock_.Set(At(2026, 12, 12, 10, 0, 0));
    logger_.Add("1");
    pass(); // no folder: "1" stays
    parked("2");
    logger_.Add("3");
    pass();
    logger_.Add("4");
    parked("5");
    pass();
    parked("6");
    ASSERT_TRUE(CreateFolder(folder));
    logger_.Add("7");
    pass();
    EXPECT_EQ(logger_.PendingTexts(), 0u);
    std::string expected;
    for (const char* text : {"1", "2", "3", "4", "5", "6", "7"})
        expected += std::string("2026/12/12,10:00:00,") + text + "\r\n";
    EXPECT_EQ(FilesBelow(folder + "/"), (std::map<std::string, std::string>{{"20261212/001_1000.csv", expected}}));
}

struct RemovedDayCase {
    const char* label;
    int32_t unit;
    SystemTime next; // the time of the line after the day folder went
    const char* file;
};

std::ostream& operator<<(std::ostream& out, const RemovedDayCase& c)
{
    return out << c.label;
}

class ReceivedTextRemovedDayFolder : public ReceivedTextLoggerTest,
                                     public ::testing::WithParamInterface<RemovedDayCase> {};

// A day folder removed while the logger runs is made again by the next pass that opens a file,
// not only at the next day: the line is written and nothing is reported.
TEST_P(ReceivedTextRemovedDayFolder, IsMadeAgainByTheNextPass)
{
    const RemovedDayCase& c = GetParam();
    LogAt(At(2026, 12, 12, 10, 0, 0), "a", CSV_FILES_TIMED, c.unit, 0);
    ASSERT_GT(fs::remove_all(logs_.Path() + "20261212"), 0u);
    LogAt(c.next, "b", CSV_FILES_TIMED, c.unit, 0);
    EXPECT_EQ(TakeLogErrors(queue_), 0);
    EXPECT_EQ(logger_.PendingTexts(), 0u);
    const SystemTime& t = c.next;
    EXPECT_EQ(FilesBelow(logs_.Path()),
              (std::map<std::string, std::string>{
                  {c.file, Format("%04d/%02d/%02d,%02d:%02d:%02d,b\r\n", t.year, t.month, t.day, t.hour, t.minute, t.second)}}));
}

INSTANTIATE_TEST_SUITE_P(
    Units, ReceivedTextRemovedDayFolder,
    ::testing::Values(RemovedDayCase{"SameDayFile", CSV_ROTATE_DAY, At(2026, 12, 12, 10, 5, 0), "20261212/001_1000.csv"},
                      RemovedDayCase{"SameHourFile", CSV_ROTATE_HOUR, At(2026, 12, 12, 10, 5, 0), "20261212/001_1000.csv"},
                      RemovedDayCase{"NextHourFile", CSV_ROTATE_HOUR, At(2026, 12, 12, 11, 5, 0), "20261212/001_1105.csv"},
                      RemovedDayCase{"NextMinuteFile", CSV_ROTATE_MINUTE, At(2026, 12, 12, 10, 1, 0), "20261212/001_1001.csv"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

namespace {

// A disk that fills part-way through a pass: every line is either on disk, whole and once, or
// still held for the next pass, and the failure is reported. Once the disk takes bytes again,
// the held lines follow the written ones in their order.
TEST_F(ReceivedTextLoggerTest, LinesADiskCannotTakeAreKeptAndReported)
{
    clock_.Set(At(2026, 12, 12, 10, 0, 0));
    constexpr int kLines = 300;
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
        const std::string text = "line " + std::to_string(i);
        logger_.Add(text);
        expected += "2026/12/12,10:00:00," + text + "\r\n";
    }
    const std::string name = "001_20261212100000_00000000.csv";
    {
        // About a third of the lines fit (each is about 30 bytes).
        const ScopedFileSizeLimit full(3000);
        ASSERT_EQ(logger_.Start(kStation, Folder(), kNumbered, 0, 50000, &queue_, 1), 0);
        logger_.WaitForWriter();
    }
    EXPECT_EQ(TakeLogErrors(queue_), 1) << "the failed pass was not reported";
    const std::string onDisk = FilesBelow(logs_.Path())[name];
    ASSERT_LE(onDisk.size(), 3000u);
    EXPECT_EQ(onDisk, expected.substr(0, onDisk.size())) << "the file holds a line cut short";
    const auto lines = static_cast<size_t>(std::count(onDisk.begin(), onDisk.end(), '\n'));
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(lines + logger_.PendingTexts(), static_cast<size_t>(kLines)) << "lines were lost";

    ASSERT_EQ(logger_.Start(kStation, Folder(), kNumbered, 0, 50000, &queue_, 1), 0);
    logger_.WaitForWriter();
    EXPECT_EQ(TakeLogErrors(queue_), 0);
    EXPECT_EQ(logger_.PendingTexts(), 0u);
    EXPECT_EQ(FilesBelow(logs_.Path()), (std::map<std::string, std::string>{{name, expected}}));
}

// A numbered file that cannot be opened at its rollover: the old file stays at its limit, the
// failure is reported, and the next pass opens the new file with the number it was to have.
TEST_F(ReceivedTextLoggerTest, AFailedOpenAtARolloverNeitherOverfillsNorSkipsANumber)
{
    LogAt(At(2026, 12, 12, 10, 0, 0), "a", kNumbered, 0, 2);
    LogAt(At(2026, 12, 12, 10, 0, 0), "b", kNumbered, 0, 2);
    const std::string next = logs_.Path() + "001_20261212100001_00000002.csv";
    ASSERT_TRUE(CreateFolder(next)); // in the way of the new file
    LogAt(At(2026, 12, 12, 10, 0, 1), "c", kNumbered, 0, 2);
    EXPECT_EQ(TakeLogErrors(queue_), 1);
    EXPECT_EQ(logger_.PendingTexts(), 1u);
    ASSERT_TRUE(fs::remove(next));
    LogAt(At(2026, 12, 12, 10, 0, 1), "d", kNumbered, 0, 2);
    LogAt(At(2026, 12, 12, 10, 0, 2), "e", kNumbered, 0, 2);
    EXPECT_EQ(TakeLogErrors(queue_), 0);
    EXPECT_EQ(FilesBelow(logs_.Path()),
              (std::map<std::string, std::string>{
                  {"001_20261212100000_00000000.csv", "2026/12/12,10:00:00,a\r\n2026/12/12,10:00:00,b\r\n"},
                  {"001_20261212100001_00000002.csv", "2026/12/12,10:00:01,c\r\n2026/12/12,10:00:01,d\r\n"},
                  {"001_20261212100002_00000004.csv", "2026/12/12,10:00:02,e\r\n"}}));
}

} // namespace
