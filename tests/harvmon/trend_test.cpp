// The trend data: its double buffer on the named mutexes, the trend CSV file inline and as a
// thread, cancel, refusal, failures, and records added while a CSV thread writes.
#include <condition_variable>
#include <future>
#include <set>
#include <unistd.h>

#include <gtest/gtest.h>

#include "harvmon/trend_data.h"
#include "platform/files.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace {

// Holds the writer in its first progress report until the test lets it go.
class GateProgress : public CsvProgress {
public:
    // Runs on the writer's thread and keeps it there. The wait releases mutex_, so Open can take
    // it from the test's thread. Since open_ is never set back, a later call passes straight
    // through.
    void StepOutput(int) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        // The predicate covers an Open that came before this call: the wait then returns at once
        // instead of missing the notification.
        changed_.wait(lock, [this] { return open_; });
    }
    void Progress(int) override {}
    // Call this before checking anything that depends on a running writer. It returns at once if
    // the writer has already arrived, because reached_ stays set.
    void WaitUntilReached()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    // Serves both directions, writer to test and test to writer, so each wait checks its own flag
    // and a wake-up meant for the other side does no harm.
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// Sets the cancel flag when the writer reports the given position.
class CancelAt : public CsvProgress {
public:
    CancelAt(CsvCancelFlag& flag, int position) : flag_(flag), position_(position) {}
    void StepOutput(int) override {}
    void Progress(int position) override
    {
        // Compares for equality, so the position must be one the writer really reports. With three
        // items, for instance, position 3 is skipped and would never cancel.
        if (position == position_)
            flag_ = 1;
    }

private:
    // A reference to the test's own flag, the same one the request points to, so the flag must
    // outlive the write.
    CsvCancelFlag& flag_;
    int position_;
};

// Fixture that gives each test an empty folder and its own trend data. AddItems defines the
// columns, AddRow stores records that fit them, and Request names the same key, station 1 and type
// 2, so a test that changes the key in one of them must change it in the others.
class Trend : public ::testing::Test {
protected:
    // Two items of module 3 and one of module 4.
    void AddItems(int station = 1, int type = 2)
    {
        // The last three numbers are the value's size in bytes, its printed width and its
        // decimals: 8, 6, 2 turns 1.5 into "  1.50". With -1, -1, as for "Big" below, 2 prints as
        // " 2.0" and 123 as "123.0".
        trend_.AddItemDef(station, type, MakeItem(3, "Area", "-1", "Size", 8, 6, 2));
        trend_.AddItemDef(station, type, MakeItem(3, "Area", "M2", "Count", 2, 4, 0));
        trend_.AddItemDef(station, type, MakeItem(4, "Blob", "-1", "Big", 4, -1, -1));
    }
    // The bytes must follow AddItems exactly: block 0 holds an 8-byte and a 2-byte value for the
    // two items of module 3, block 1 a 4-byte value for the item of module 4. A changed size or
    // order in one place needs the same change in the other.
    void AddRow(double size, uint32_t count, uint32_t big, const SystemTime& time, int station = 1, int type = 2)
    {
        const std::string bytes =
            ResultDataBuilder().Module(0, 1).Double(size).Unsigned(count, 2).Module(1, 1).Unsigned(big, 4).Bytes();
        trend_.AddRecord(station, type, bytes.data(), static_cast<uint32_t>(bytes.size()), time);
    }
    TrendCsvRequest Request(const std::string& name, bool asThread = false)
    {
        // Language, progress and cancel keep their defaults here; a test that needs them sets them
        // on the returned request.
        TrendCsvRequest request;
        request.station = 1;
        request.type = 2;
        // Nothing is put between folder and name, so the folder's path has to end with its
        // separator.
        request.path = folder_.Path() + name;
        request.asThread = asThread;
        return request;
    }
    // A record that goes to list 1: the process's "DataList0" is held meanwhile, as the
    // received-text logger may hold it.
    void AddRowToListOne(double value, const SystemTime& time)
    {
        // The lock covers just this one add and is released on return, so a plain AddRow
        // afterwards goes to list 0 again.
        const std::shared_ptr<NamedMutex> list0 = NamedMutex::Open("DataList0");
        std::lock_guard<NamedMutex> lock(*list0);
        AddRow(value, static_cast<uint32_t>(value), static_cast<uint32_t>(value), time);
    }
    // Sums both lists, because which of them a record went to depends on the mutexes and is not
    // the point of most checks.
    size_t Kept() const { return trend_.EntryCount(0, 1, 2) + trend_.EntryCount(1, 1, 2); }

    // Three heading lines: module, model, then column names. The first two start with two empty
    // cells, which stand above the date and time columns. Files are compared byte for byte, so the
    // trailing commas and the CR LF line ends count.
    static constexpr const char* kHeadings = ",,Modure3,Modure3,Modure4,\r\n"
                                             ",,Model No,M2,Model No,\r\n"
                                             "Result Date,Result Time,Area-Size,Area-Count,Blob-Big,\r\n";

    // Declared before trend_, so it is destroyed after it: the trend data's end waits for its CSV
    // thread, and the folder is still there until then.
    TempFolder folder_;
    CTrendData trend_;
};

TEST_F(Trend, InlineFileInEnglish)
{
    AddItems();
    AddRow(1.5, 7, 123, MakeTime(2024, 3, 1, 10, 0, 5));
    // Edge values: -0.125 lies exactly between two results and prints as -0.12, 65535 is wider
    // than its four places and is printed in full, and the largest 4-byte value must not turn
    // negative.
    AddRow(-0.125, 65535, 4294967295u, MakeTime(2024, 3, 1, 10, 0, 6));
    RecordingProgress progress;
    TrendCsvRequest request = Request("001_0002_Trendgraph.csv");
    request.progress = &progress;
    EXPECT_EQ(trend_.WriteCsv(request), TREND_CSV_DONE);
    EXPECT_EQ(ReadFile(request.path), std::string(kHeadings) +
                                          "2024/03/01,10:00:05,  1.50,   7,123.0,\r\n"
                                          "2024/03/01,10:00:06, -0.12,65535,4294967295.0,\r\n");
    // Total: 3 items + 1, list 0 with 2 entries + 1; one report per heading item and row.
    using Call = RecordingProgress::Call;
    // Positions 0 to 2 are the headings, 4 and 5 the two rows. The extra one counted after the
    // items and after the list is never reported, so 3 and 6 are missing.
    EXPECT_EQ(progress.Calls(),
              (std::vector<Call>{{true, 7}, {false, 0}, {false, 1}, {false, 2}, {false, 4}, {false, 5}}));
    EXPECT_EQ(Kept(), 0u) << "writing consumes the kept records";
    // The earliest time outlives the records it came from: both lists are empty by now.
    EXPECT_EQ(trend_.EarliestTime(), MakeTime(2024, 3, 1, 10, 0, 5));
}

TEST_F(Trend, InlineFileInJapanese)
{
    AddItems();
    AddRow(2, 1, 2, MakeTime(2024, 12, 31, 23, 59, 59));
    TrendCsvRequest request = Request("ja.csv");
    request.language = TextLanguage::Japanese;
    EXPECT_EQ(trend_.WriteCsv(request), TREND_CSV_DONE);
    // The digit after the module name is added at run time. Inside the literal, "\x8b3" would be
    // read as a single hex escape.
    const std::string module = "\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b"; // モジュール
    const std::string modelNo = "\x83\x82\x83\x66\x83\x8bNo,";             // モデルNo,
    EXPECT_EQ(ReadFile(request.path), ",," + module + "3," + module + "3," + module + "4,\r\n" + ",," + modelNo +
                                          "M2," + modelNo + "\r\n" +
                                          "\x8c\x76\x91\xaa\x93\xfa,\x8c\x76\x91\xaa\x8e\x9e\x8a\xd4," // 計測日,計測時間,
                                          "Area-Size,Area-Count,Blob-Big,\r\n"
                                          "2024/12/31,23:59:59,  2.00,   1, 2.0,\r\n");
}

TEST_F(Trend, WritingTwiceLeavesHeadingsOnly)
{
    AddItems();
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_DONE);
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_DONE);
    // The second write found no records and still replaced the file, so the row of the first one
    // is gone.
    EXPECT_EQ(ReadFile(folder_.Path() + "t.csv"), kHeadings);
    EXPECT_EQ(ListTree(folder_.Path()), "t.csv\n");
}

TEST_F(Trend, ThreadAppendsToTheFile)
{
    AddItems();
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    // For a thread, TREND_CSV_DONE means only that it was started. The file may be read after
    // JoinCsvThread, not before.
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv", true)), TREND_CSV_DONE);
    trend_.JoinCsvThread();
    EXPECT_FALSE(trend_.IsWriting());
    AddRow(2, 2, 2, MakeTime(2024, 3, 1, 10, 0, 1));
    RecordingProgress progress;
    TrendCsvRequest request = Request("t.csv", true);
    request.progress = &progress;
    EXPECT_EQ(trend_.WriteCsv(request), TREND_CSV_DONE);
    trend_.JoinCsvThread();
    EXPECT_EQ(ReadFile(request.path), std::string(kHeadings) +
                                          "2024/03/01,10:00:00,  1.00,   1, 1.0,\r\n"
                                          "2024/03/01,10:00:01,  2.00,   2, 2.0,\r\n");
    // Appending skips the headings' progress in one step.
    using Call = RecordingProgress::Call;
    // The total is 3 items + 1, plus 1 entry + 1, which makes 6. The first 4 is the jump over the
    // headings, the second the first row, whose position is also 4.
    EXPECT_EQ(progress.Calls(), (std::vector<Call>{{true, 6}, {false, 4}, {false, 4}}));

    // Inline, the file is written anew.
    AddRow(3, 3, 3, MakeTime(2024, 3, 1, 10, 0, 2));
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_DONE);
    EXPECT_EQ(ReadFile(request.path), std::string(kHeadings) + "2024/03/01,10:00:02,  3.00,   3, 3.0,\r\n");
}

TEST_F(Trend, SecondRequestWhileAThreadRuns)
{
    AddItems();
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    // Local to this test while trend_ belongs to the fixture, so the thread must be let go and
    // joined before the test body ends. A check that returned early in between would destroy the
    // gate under the waiting thread.
    GateProgress gate;
    TrendCsvRequest request = Request("t.csv", true);
    request.progress = &gate;
    EXPECT_EQ(trend_.WriteCsv(request), TREND_CSV_DONE);
    // From here the writer stands still in its report, so the checks up to Open do not depend on
    // timing.
    gate.WaitUntilReached();
    EXPECT_TRUE(trend_.IsWriting());
    EXPECT_EQ(trend_.WriteCsv(Request("other.csv", true)), TREND_CSV_RUNNING);
    // An inline request is refused as well; it neither waits for the thread nor writes beside it.
    EXPECT_EQ(trend_.WriteCsv(Request("other.csv", false)), TREND_CSV_RUNNING);
    // Records added meanwhile wait for the next request.
    AddRow(2, 2, 2, MakeTime(2024, 3, 1, 10, 0, 1));
    gate.Open();
    trend_.JoinCsvThread();
    EXPECT_FALSE(trend_.IsWriting());
    EXPECT_FALSE(FileExists(folder_.Path() + "other.csv"));
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv", true)), TREND_CSV_DONE);
    trend_.JoinCsvThread();
    EXPECT_EQ(ReadFile(request.path), std::string(kHeadings) +
                                          "2024/03/01,10:00:00,  1.00,   1, 1.0,\r\n"
                                          "2024/03/01,10:00:01,  2.00,   2, 2.0,\r\n");
}

TEST_F(Trend, AddsGoToListOneWhileListZeroIsHeld)
{
    AddItems();
    AddRowToListOne(1, MakeTime(2024, 3, 1, 10, 0, 1));
    AddRow(2, 2, 2, MakeTime(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(trend_.EntryCount(0, 1, 2), 1u);
    EXPECT_EQ(trend_.EntryCount(1, 1, 2), 1u);
    // The minimum over both lists, not the time of the first add: the record in list 1 came first
    // but is a second later.
    EXPECT_EQ(trend_.EarliestTime(), MakeTime(2024, 3, 1, 10, 0, 0));
    // List 0 is written before list 1.
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_DONE);
    EXPECT_EQ(ReadFile(folder_.Path() + "t.csv"), std::string(kHeadings) +
                                                      "2024/03/01,10:00:00,  2.00,   2, 2.0,\r\n"
                                                      "2024/03/01,10:00:01,  1.00,   1, 1.0,\r\n");
}

TEST_F(Trend, CancelDuringTheRows)
{
    AddItems();
    AddRowToListOne(9, MakeTime(2024, 3, 1, 11, 0, 0));
    for (uint32_t i = 0; i < 5; ++i)
        AddRow(i, i, i, MakeTime(2024, 3, 1, 10, 0, static_cast<int>(i)));
    // Position 5 is reported after the second row: the third row's first value is the last.
    CsvCancelFlag cancel{0};
    // Row i reports 3 + 1 + i, so 5 belongs to the row with value 1.
    CancelAt progress(cancel, 5);
    TrendCsvRequest request = Request("t.csv");
    request.cancel = &cancel;
    request.progress = &progress;
    // Older contents show that the file was left alone, which a missing file could not tell apart
    // from one that was emptied.
    ASSERT_TRUE(WriteWholeFile(request.path, "older\r\n"));
    EXPECT_EQ(trend_.WriteCsv(request), TREND_CSV_CANCELLED);
    EXPECT_EQ(ReadFile(request.path), "older\r\n") << "a cancelled file is not written";
    // All five records are gone although no row reached the file: a cancel during the rows gives
    // up the whole list.
    EXPECT_EQ(trend_.EntryCount(0, 1, 2), 0u) << "the rest of the list being written is freed";
    EXPECT_EQ(trend_.EntryCount(1, 1, 2), 1u) << "the other list stays";
}

TEST_F(Trend, CancelDuringTheHeadings)
{
    AddItems();
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    // Set before the write starts, so the cancel is seen before a list has been taken.
    CsvCancelFlag cancel{1};
    TrendCsvRequest request = Request("t.csv");
    request.cancel = &cancel;
    EXPECT_EQ(trend_.WriteCsv(request), TREND_CSV_CANCELLED);
    EXPECT_FALSE(FileExists(request.path)) << "a cancelled file is not written";
    EXPECT_EQ(Kept(), 1u) << "no list was being written";
}

TEST_F(Trend, KeyWithoutItemsWritesNothing)
{
    AddItems(1, 3); // another type
    // A record is accepted for a key that has no items, and it stays until items exist and a write
    // succeeds.
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    // Inline, the missing items show in the return value. The thread finds them missing only after
    // WriteCsv has returned, so its caller gets TREND_CSV_DONE and no file.
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_NO_ITEMS);
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv", true)), TREND_CSV_DONE) << "the thread starts";
    trend_.JoinCsvThread();
    EXPECT_FALSE(FileExists(folder_.Path() + "t.csv"));
    EXPECT_EQ(Kept(), 1u);
    trend_.ClearItems();
    AddItems(1, 2);
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_DONE);
    EXPECT_EQ(Kept(), 0u);
}

TEST_F(Trend, FileThatCannotBeWrittenKeepsTheRecords)
{
    AddItems();
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    AddRow(2, 2, 2, MakeTime(2024, 3, 1, 10, 0, 1));
    ASSERT_TRUE(WriteWholeFile(folder_.Path() + "plain", "x"));
    ASSERT_TRUE(CreateFolder(folder_.Path() + "taken.csv"));
    // Three ways to fail: the folder does not exist, a plain file stands where the folder should
    // be, and a folder has the file's own name.
    for (const char* name : {"missing/t.csv", "plain/t.csv", "taken.csv"}) {
        EXPECT_EQ(trend_.WriteCsv(Request(name)), TREND_CSV_NOT_WRITTEN) << name;
        EXPECT_EQ(Kept(), 2u) << name;
    }
    // No folder was created for the first name, and no partly written file was left behind.
    EXPECT_EQ(ListTree(folder_.Path()), "plain\ntaken.csv\n");
    // The kept records are written, in order, once the file can be.
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv")), TREND_CSV_DONE);
    EXPECT_EQ(ReadFile(folder_.Path() + "t.csv"), std::string(kHeadings) +
                                                      "2024/03/01,10:00:00,  1.00,   1, 1.0,\r\n"
                                                      "2024/03/01,10:00:01,  2.00,   2, 2.0,\r\n");
}

// A rewrite that fails half-way (the file size limit of a child process, which holds even
// for root) leaves the old file whole.
TEST_F(Trend, FailedRewriteLeavesTheOldFile)
{
    AddItems();
    // Each row is 39 bytes long, so 400 rows make 15600 bytes, well over the limit of 4096.
    // Minutes and seconds come from i, and 399 gives 10:06:39.
    for (int i = 0; i < 400; ++i)
        AddRow(i, 1, 1, MakeTime(2024, 3, 1, 10, i / 60, i % 60));
    const std::string path = folder_.Path() + "t.csv";
    const std::string old = "old contents\r\n";
    ASSERT_TRUE(WriteWholeFile(path, old));
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       const int result = trend_.WriteCsv(Request("t.csv"));
                                       // Checked inside the child, whose copy of trend_ is the one
                                       // that did the write; the result comes back as the exit
                                       // value, 0 for success.
                                       return result == TREND_CSV_NOT_WRITTEN && Kept() == 400 ? 0 : 1;
                                   }),
              0)
        << "the oversized rewrite must fail and keep the records";
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(ListTree(folder_.Path()), "t.csv\n");
}

TEST_F(Trend, AppendNeverTruncates)
{
    AddItems();
    const std::string path = folder_.Path() + "t.csv";
    const std::string old = "earlier rows\r\n";
    ASSERT_TRUE(WriteWholeFile(path, old));
    AddRow(1, 1, 1, MakeTime(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(trend_.WriteCsv(Request("t.csv", true)), TREND_CSV_DONE);
    trend_.JoinCsvThread();
    // A file that already has contents gets rows only, whatever those contents are; the headings
    // are not added.
    EXPECT_EQ(ReadFile(path), old + "2024/03/01,10:00:00,  1.00,   1, 1.0,\r\n");
}

TEST_F(Trend, DestroyedWhileItsThreadRuns)
{
    // Not the fixture's trend_, because the test itself has to end the object's life.
    auto trend = std::make_unique<CTrendData>();
    trend->AddItemDef(1, 2, MakeItem(3, "Area", "-1", "Size", 4, 4, 0));
    for (uint32_t i = 0; i < 100; ++i) {
        const std::string bytes = ResultDataBuilder().Module(0, 1).Unsigned(i, 4).Bytes();
        trend->AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 3, 1, 10, 0, 0));
    }
    GateProgress gate;
    TrendCsvRequest request = Request("t.csv", true);
    request.progress = &gate;
    ASSERT_EQ(trend->WriteCsv(request), TREND_CSV_DONE);
    gate.WaitUntilReached();
    // On a thread of its own: reset blocks until the gate opens, and only this thread opens it.
    // The pointer must not be used here until get has returned.
    std::future<void> destroyed = std::async(std::launch::async, [&trend] { trend.reset(); });
    // The object waits for its thread, which is held in its progress report.
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    gate.Open();
    destroyed.get();
    // Stopped by the object's end as a cancel stops it: the file is left as it was (none).
    EXPECT_FALSE(FileExists(request.path));
}

// Records added by one thread while CSV threads of the same object write: every record ends
// in exactly one row.
TEST(TrendRace, AddRecordWhileCsvThreadsWrite)
{
    TempFolder folder;
    CTrendData trend;
    trend.AddItemDef(1, 2, MakeItem(3, "Area", "-1", "N", 4, 1, 0));
    constexpr uint32_t kRecords = 3000;
    std::atomic<bool> done{false};
    std::thread adder([&] {
        for (uint32_t i = 0; i < kRecords; ++i) {
            const std::string bytes = ResultDataBuilder().Module(0, 1).Unsigned(i, 4).Bytes();
            trend.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 3, 1, 10, 0, 0));
        }
        done = true;
    });
    TrendCsvRequest request;
    request.station = 1;
    request.type = 2;
    request.path = folder.Path() + "race.csv";
    request.asThread = true;
    // Threads are started one after another for as long as records come in.
    int started = 0;
    // The body runs at least once, so a thread is started even if the adder finishes first.
    // TREND_CSV_RUNNING is normal here and just leads to another try.
    do {
        const int result = trend.WriteCsv(request);
        if (result != TREND_CSV_DONE && result != TREND_CSV_RUNNING) {
            // Leaves the loop instead of the function: returning with the adder still joinable
            // would end the program.
            ADD_FAILURE() << "WriteCsv gave " << result;
            break;
        }
        started += result == TREND_CSV_DONE;
    } while (!done);
    adder.join();
    trend.JoinCsvThread();
    // One more write, after both joins, collects the records that came too late for the last
    // thread. With no thread left running, it must start.
    ASSERT_EQ(trend.WriteCsv(request), TREND_CSV_DONE);
    trend.JoinCsvThread();
    EXPECT_GE(started, 1);

    std::string text = ReadFile(request.path);
    const std::string headings = ",,Modure3,\r\n,,Model No,\r\nResult Date,Result Time,Area-N,\r\n";
    ASSERT_EQ(text.compare(0, headings.size(), headings), 0);
    // A multiset, because rows may come in another order than they were added, from either list,
    // and a value written twice has to show.
    std::multiset<uint32_t> seen;
    size_t pos = headings.size();
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(pos, end - pos);
        const std::string prefix = "2024/03/01,10:00:00,";
        // Also catches headings repeated in the middle of the file by a later thread.
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
        // Conversion stops at the comma that ends the cell, so "17," gives 17.
        seen.insert(static_cast<uint32_t>(std::stoul(line.substr(prefix.size()))));
        pos = end + 2;
    }
    ASSERT_EQ(seen.size(), kRecords) << "no row lost, none twice";
    // The count alone would accept 5 twice with 6 missing; in sorted order, the values must also
    // run 0, 1, 2 and so on.
    uint32_t expected = 0;
    for (uint32_t value : seen)
        EXPECT_EQ(value, expected++);
    EXPECT_EQ(trend.EntryCount(0, 1, 2) + trend.EntryCount(1, 1, 2), 0u);
}

// Two objects start CSV threads from two threads at once: each start waits for the copy of
// its own thread, none for another's ("SetupCopy" is one event for the process).
TEST(TrendRace, ThreadStartsOfTwoObjects)
{
    TempFolder folder;
    // Each call has its own trend data, station and file, so the two threads share just the folder
    // and what is named for the whole process.
    const auto starter = [&folder](int station) {
        CTrendData trend;
        trend.AddItemDef(station, 2, MakeItem(3, "Area", "-1", "N", 4, 1, 0));
        TrendCsvRequest request;
        request.station = station;
        request.type = 2;
        request.path = folder.Path() + std::to_string(station) + ".csv";
        request.asThread = true;
        int started = 0;
        for (uint32_t i = 0; i < 100; ++i) {
            const std::string bytes = ResultDataBuilder().Module(0, 1).Unsigned(i, 4).Bytes();
            trend.AddRecord(station, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 3, 1, 10, 0, 0));
            started += trend.WriteCsv(request) == TREND_CSV_DONE;
            // Joining in each round keeps the object's own previous thread from refusing the next
            // start, so every one of the 100 must succeed.
            trend.JoinCsvThread();
        }
        return started;
    };
    // Without the async policy, both calls could be deferred and run one after the other in get,
    // and the starts would never overlap.
    std::future<int> a = std::async(std::launch::async, starter, 1);
    std::future<int> b = std::async(std::launch::async, starter, 2);
    EXPECT_EQ(a.get(), 100);
    EXPECT_EQ(b.get(), 100);
}

} // namespace
