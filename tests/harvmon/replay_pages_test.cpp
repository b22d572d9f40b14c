// Replay without windows: which files a page reads into the store, the records-read count
// that the page buttons follow, the trend window's length, a run's files by time, the
// scroll bar's arithmetic and the page texts.
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "harvmon/replay_pages.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// `count` records of 4 data bytes each (the record's number) stamped with the time.
std::string DataFileBytes(const SystemTime& time, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        std::string record(24, '\0');
        auto* p = reinterpret_cast<unsigned char*>(record.data());
        const uint16_t words[] = {time.year, time.month, 0, time.day, time.hour, time.minute, time.second, 0};
        for (size_t w = 0; w < 8; ++w)
            PutLe16(p + 2 * w, words[w]);
        PutLe32(p + 16, 4);
        PutLe32(p + 20, static_cast<uint32_t>(i));
        bytes += record;
    }
    return bytes;
}

class ReplayPages : public ::testing::Test {
protected:
    // "<folder>/SSS_TTTT_hhmmss.dat" with `count` records.
    std::string WriteDataFile(int station, int type, int hour, int minute, int second, int count)
    {
        const std::string path =
            folder_.Path() + Format("%03d_%04d_%02d%02d%02d.dat", station, type, hour, minute, second);
        EXPECT_TRUE(WriteWholeFile(path, DataFileBytes(MakeTime(2024, 3, 5, hour, minute, second), count)));
        return path;
    }

    ReplayPageRead Read(int station = 1, int type = 5)
    {
        return ReadReplayPage(state_, kPage, LibraryBinder(), store_, station, type);
    }

    static constexpr int kPage = 1000;
    TempFolder folder_;
    ReplayState state_;
    CResultStore store_;
};

TEST_F(ReplayPages, OneKeyInTwoFilesIsReadPageByPage)
{
    state_.Start({WriteDataFile(1, 5, 10, 0, 0, 2500), WriteDataFile(1, 5, 10, 30, 0, 500)});

    // Page 1 reads the whole first file; the second waits.
    ReplayPageRead page = Read();
    EXPECT_EQ(page.filesRead, 1);
    EXPECT_EQ(state_.files.size(), 1u);
    EXPECT_EQ(state_.recordsRead, 2500);
    EXPECT_EQ(store_.GetRecordCount(1, 5), 2500);
    EXPECT_EQ(page.trendLength, kPage);
    ReplayControls controls = ReplayControlState(true, state_, kPage, 1, 5);
    EXPECT_FALSE(controls.previousEnabled);
    EXPECT_TRUE(controls.nextEnabled);
    EXPECT_EQ(controls.firstText, "1");
    EXPECT_EQ(controls.lastText, "1000");

    // Page 2 is in the store already.
    state_.pageStart = 1000;
    page = Read();
    EXPECT_EQ(page.filesRead, 0);
    EXPECT_EQ(store_.GetRecordCount(1, 5), 2500);

    // Page 3 needs the second file; then every record is read and the last page is short.
    state_.pageStart = 2000;
    page = Read();
    EXPECT_EQ(page.filesRead, 1);
    EXPECT_TRUE(state_.files.empty());
    EXPECT_EQ(state_.recordsRead, 3000);
    EXPECT_EQ(store_.GetRecordCount(1, 5), 3000);
    EXPECT_EQ(page.trendLength, kPage);
    controls = ReplayControlState(true, state_, kPage, 1, 5);
    EXPECT_TRUE(controls.previousEnabled);
    EXPECT_FALSE(controls.nextEnabled);
    EXPECT_EQ(controls.firstText, "2001");
    EXPECT_EQ(controls.lastText, "3000");

    // The records of the second file follow those of the first in the key's list.
    ResultRecord record;
    ASSERT_EQ(store_.GetRecordAt(1, 5, 2500, &record), RESULT_STORE_OK);
    EXPECT_EQ(record.arrivalTime.minute, 30);
    EXPECT_EQ(Le32(reinterpret_cast<const unsigned char*>(record.data)), 0u);
}

TEST_F(ReplayPages, TwoKeysAreReadTogetherAndTheLargerCountLeads)
{
    state_.Start({WriteDataFile(1, 5, 10, 0, 0, 1200), WriteDataFile(2, 7, 10, 0, 1, 300)});
    const ReplayPageRead page = Read(2, 7);
    EXPECT_EQ(page.filesRead, 2);
    EXPECT_EQ(state_.recordsRead, 1200);
    EXPECT_EQ(state_.Count(1, 5), 1200);
    EXPECT_EQ(state_.Count(2, 7), 300);
    // The shown key has one short page.
    EXPECT_EQ(page.trendLength, 300);
    const ReplayControls controls = ReplayControlState(true, state_, kPage, 2, 7);
    EXPECT_TRUE(controls.nextEnabled); // the other key has a second page
    EXPECT_EQ(controls.lastText, "300");
}

TEST_F(ReplayPages, TrendWindowSpansTheShownPage)
{
    // A multiple of the page: the last page is full; earlier pages are full too.
    state_.Start({WriteDataFile(1, 5, 10, 0, 0, 2000)});
    EXPECT_EQ(Read().trendLength, kPage);
    state_.pageStart = 1000;
    EXPECT_EQ(Read().trendLength, kPage);
    // Another key's trend has no record here.
    state_.pageStart = 0;
    EXPECT_EQ(Read(9, 9).trendLength, kPage);
}

TEST_F(ReplayPages, DamagedAndUnreadableFiles)
{
    const std::string whole = WriteDataFile(1, 5, 10, 0, 0, 3);
    // Two whole records, then a third whose length says more than is left.
    const std::string cut = folder_.Path() + "001_0005_100001.dat";
    std::string bytes = DataFileBytes(MakeTime(2024, 3, 5, 10, 0, 1), 3);
    bytes.resize(bytes.size() - 2);
    ASSERT_TRUE(WriteWholeFile(cut, bytes));
    // A length of 0xFFFFFFFF at the second record.
    const std::string huge = folder_.Path() + "001_0005_100002.dat";
    bytes = DataFileBytes(MakeTime(2024, 3, 5, 10, 0, 2), 2);
    PutLe32(reinterpret_cast<unsigned char*>(bytes.data()) + 24 + 16, 0xFFFFFFFFu);
    ASSERT_TRUE(WriteWholeFile(huge, bytes));
    // A folder and a link loop with .dat names cannot be read: they leave without a count.
    const std::string folder = folder_.Path() + "002_0005_100003.dat";
    ASSERT_TRUE(CreateFolders(folder));
    const std::string loop = folder_.Path() + "003_0005_100004.dat";
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const std::string before = ReadFile(cut) + ReadFile(huge);

    state_.Start({whole, cut, huge, folder, loop});
    const ReplayPageRead page = Read();
    EXPECT_TRUE(state_.files.empty());
    EXPECT_EQ(page.filesRead, 5);
    // Each with its cause: the two damaged ones read up to the damage (no cause of the system's),
    // the others not opened, with why.
    std::vector<std::string> noted;
    std::vector<std::tuple<ReplayFileFault, WriterStep, int>> causes;
    for (const ReplayFileNote& note : page.notes) {
        noted.push_back(note.path);
        if (note.cause.fault == ReplayFileFault::Unread)
            EXPECT_EQ(note.cause.failure.path, note.path);
        causes.emplace_back(note.cause.fault, note.cause.failure.step, note.cause.failure.error);
    }
    EXPECT_EQ(noted, (std::vector<std::string>{cut, huge, folder, loop}));
    const WriterFailure none;
    EXPECT_EQ(causes, (std::vector<std::tuple<ReplayFileFault, WriterStep, int>>{
                          {ReplayFileFault::Damaged, none.step, 0},
                          {ReplayFileFault::Damaged, none.step, 0},
                          {ReplayFileFault::Unread, WriterStep::OpenFile, EISDIR},
                          {ReplayFileFault::Unread, WriterStep::OpenFile, ELOOP}}));
    EXPECT_EQ(state_.Count(1, 5), 3 + 2 + 1);
    EXPECT_EQ(store_.GetRecordCount(1, 5), 6);
    EXPECT_EQ(state_.counts.count(ReplayKey(2, 5)), 0u);
    EXPECT_EQ(state_.counts.count(ReplayKey(3, 5)), 0u);
    EXPECT_EQ(ReadFile(cut) + ReadFile(huge), before);
}

TEST_F(ReplayPages, EmptyReplayShowsAnEmptyPage)
{
    state_.Start({});
    const ReplayPageRead page = Read();
    EXPECT_EQ(page.filesRead, 0);
    EXPECT_EQ(state_.recordsRead, 0);
    const ReplayControls controls = ReplayControlState(true, state_, kPage, 1, 5);
    EXPECT_FALSE(controls.previousEnabled);
    EXPECT_FALSE(controls.nextEnabled);
    EXPECT_FALSE(controls.textsEnabled);
    EXPECT_EQ(controls.firstText, "1");
    EXPECT_EQ(controls.lastText, "1000");
}

TEST(ReplayControlsOutsideReplay, AllOffWithThePageSize)
{
    ReplayState state;
    state.Start({"a"});
    state.counts["001_0005"] = 10;
    const ReplayControls controls = ReplayControlState(false, state, 2000, 1, 5);
    EXPECT_FALSE(controls.previousEnabled || controls.nextEnabled || controls.textsEnabled);
    EXPECT_EQ(controls.firstText, "0");
    EXPECT_EQ(controls.lastText, "2000");
}

TEST(RunDataFiles, TakesTheFilesWithinTheRunByTime)
{
    TempFolder folder;
    const std::string day = folder.Path() + "20240305/";
    const char* const files[] = {
        "1000/001_0005_100500.dat", // before the start
        "1000/001_0005_101459.dat", // the start itself
        "1000/001_0005_105959.dat", "1100/002_0005_110230.dat", // the end itself
        "1100/001_0005_110231.dat", // after the end
        "0900/001_0005_095959.dat",
    };
    for (const char* name : files) {
        const std::string path = day + name;
        ASSERT_TRUE(CreateFolders(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(WriteWholeFile(path, DataFileBytes(MakeTime(2024, 3, 5, 10, 0, 0), 1)));
    }
    // Names that are no day or hour.
    ASSERT_TRUE(CreateFolders(folder.Path() + "20241340/1000"));
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "20241340/1000/001_0005_101500.dat", "x"));

    const std::vector<std::string> taken =
        RunDataFiles(folder.Path(), "2024/03/05 10:14:59", "2024/03/05 11:02:30");
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(FileNameOf(taken[0]), "001_0005_101459.dat");
    EXPECT_EQ(FileNameOf(taken[1]), "001_0005_105959.dat");
    EXPECT_EQ(FileNameOf(taken[2]), "002_0005_110230.dat");

    for (const char* bad : {"", "2024/03/05", "2024-03-05 10:14:59", "2024/02/30 10:00:00", "2024/03/05 10:14:59x"})
        EXPECT_TRUE(RunDataFiles(folder.Path(), bad, "2024/03/05 11:02:30").empty()) << bad;
}

TEST(TrendScrollPosition, EveryScrollCode)
{
    struct Case {
        TrendScrollCode code;
        int position;
        int thumb;
        int expected;
    };
    const Case cases[] = {
        {TrendScrollCode::PageRight, 95, 0, 100}, {TrendScrollCode::PageRight, 50, 0, 60},
        {TrendScrollCode::PageLeft, 5, 0, 1},     {TrendScrollCode::PageLeft, 50, 0, 40},
        {TrendScrollCode::LineLeft, 1, 0, 1},     {TrendScrollCode::LineLeft, 7, 0, 6},
        {TrendScrollCode::LineRight, 100, 0, 100}, {TrendScrollCode::LineRight, 7, 0, 8},
        {TrendScrollCode::ThumbTrack, 7, 42, 42}, {TrendScrollCode::ThumbPosition, 7, 420, 100},
        {TrendScrollCode::LeftEnd, 7, 0, 1},      {TrendScrollCode::RightEnd, 7, 0, 100},
        {TrendScrollCode::EndScroll, 7, 42, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrendScrollPosition(c.code, c.position, c.thumb, 1, 100), c.expected)
            << static_cast<int>(c.code) << " from " << c.position;
}

} // namespace
