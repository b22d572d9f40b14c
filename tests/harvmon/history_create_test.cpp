// The day history rebuild over result trees built in code: ranges from the settings copies of
// the hour folders, merged with the lines the day files hold, written whole or not at all.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/history_create.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks the rebuild from its parts up to whole runs on disk. The plain tests cover the time
// comparisons, the stable sort, the merge rule and the parsing of a day file. The fixture tests
// then build a result tree in a temporary folder, call CreateHistoryFiles on its root and compare
// the day files byte for byte, together with the counts and failures it returns. Trees have to be
// complete before that call, as the folder names are its input. The last test checks only the
// wording of a failure.
TimeRange Range(const SystemTime& start, const SystemTime& end)
{
    return {start, end};
}

// The date is fixed to 5 March 2024, so a range built with it belongs to the day folder 20240305
// that the fixture tests create.
SystemTime At(int hour, int minute, int second)
{
    return DateTime(2024, 3, 5, hour, minute, second);
}

class HistoryCreateTest : public ::testing::Test {
protected:
    // Carries no slash at its end, so callers add one before a name. The folder does not exist
    // until MakeSettings or Write has made it.
    std::string Root() const { return folder_.Path() + "result"; }

    // Makes an empty folder: the ranges expected later come from folder names alone. An ASSERT in
    // a helper leaves only the helper, so the calling test goes on after a failure here.
    void MakeSettings(const std::string& day, const std::string& hour, const std::string& name)
    {
        ASSERT_TRUE(CreateFolders(Root() + "/" + day + "/" + hour + "/" + name));
    }

    // The read's result is dropped on purpose of comparison: a file that cannot be read yields an
    // empty text, which then differs from the expected lines.
    std::string Read(const std::string& name) const
    {
        std::string text;
        ReadWholeFile(Root() + "/" + name, text);
        return text;
    }

    void Write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(CreateFolders(Root()));
        ASSERT_TRUE(WriteWholeFile(Root() + "/" + name, text));
    }

    TempFolder folder_;
};

TEST(ReplayTime, InvalidTimesAreNeitherEarlierLaterNorEqual)
{
    const SystemTime valid = At(10, 0, 0);
    // Each entry breaks one limit: month 13, 29 February outside a leap year, hour 24, minute 60,
    // second 60, and last a time with every field zero.
    for (const SystemTime& invalid : {DateTime(2024, 13, 1), DateTime(2023, 2, 29), DateTime(2024, 3, 5, 24),
                                      DateTime(2024, 3, 5, 10, 60), DateTime(2024, 3, 5, 10, 0, 60), SystemTime {}}) {
        EXPECT_FALSE(IsValidTime(invalid));
        EXPECT_FALSE(TimeEarlier(invalid, valid));
        EXPECT_FALSE(TimeLater(invalid, valid));
        // An invalid time does not even equal itself, so code that finds two times neither earlier
        // nor later must not conclude that they are the same.
        EXPECT_FALSE(TimeSame(invalid, invalid));
    }
    EXPECT_TRUE(IsValidTime(DateTime(2024, 2, 29)));
    // The next hour has to carry through day, month and year: 23:10:05 on 31 December gives
    // midnight of 1 January 2025, and the leap year turns 28 February into the 29th.
    EXPECT_EQ(StartOfNextHour(DateTime(2024, 12, 31, 23, 10, 5)), DateTime(2025, 1, 1));
    EXPECT_EQ(StartOfNextHour(DateTime(2024, 2, 28, 23, 59, 59)), DateTime(2024, 2, 29));
    EXPECT_EQ(StartOfNextHour(At(10, 30, 0)), At(11, 0, 0));
}

// Entries move forward only past later ones, so equal times keep their input order. An entry
// without a valid time acts as a barrier: in the second list the 09:00 entry passes d and b, stops
// behind x and so never reaches the front.
TEST(ReplayTime, SortFilesByTimeIsStableAndKeepsEveryEntry)
{
    const auto order = [](std::vector<TimedPath> list) {
        SortFilesByTime(list);
        std::vector<std::string> names;
        for (const TimedPath& entry : list)
            names.push_back(entry.path);
        return names;
    };
    EXPECT_EQ(order({{At(10, 5, 0), "c"}, {At(10, 1, 0), "a"}, {At(10, 5, 0), "d"}, {At(10, 1, 0), "b"},
                     {At(9, 0, 0), "first"}}),
              (std::vector<std::string> {"first", "a", "b", "c", "d"}));
    // An entry of no valid time is neither earlier nor later: the insertion still ends, with
    // every entry in the list once.
    EXPECT_EQ(order({{At(10, 5, 0), "c"}, {At(10, 1, 0), "a"}, {DateTime(2024, 2, 30, 10), "x"},
                     {At(10, 5, 0), "d"}, {At(10, 1, 0), "b"}, {At(9, 0, 0), "first"}}),
              (std::vector<std::string> {"a", "c", "x", "first", "b", "d"}));

    std::vector<TimedPath> many;
    // Since 37 and 60 share no factor, the minutes run through all 60 values before repeating, so
    // 200 entries give every minute three or four times, in scattered order. The padded number as
    // path records the input position.
    for (int i = 0; i < 200; ++i)
        many.push_back({At(10, (i * 37) % 60, 0), Format("%03d", i)});
    SortFilesByTime(many);
    for (size_t i = 1; i < many.size(); ++i) {
        ASSERT_FALSE(TimeEarlier(many[i].time, many[i - 1].time)) << i;
        if (TimeSame(many[i].time, many[i - 1].time)) {
            // Among equal times the three-digit paths must still ascend, which as text is the same
            // as input order.
            ASSERT_LT(many[i - 1].path, many[i].path) << i;
        }
    }
}

// A found range is kept up to the start of the existing range its end runs into, and dropped if it
// starts inside one or spans one completely. Nothing is split: for existing 10:10 to 10:20 and
// found 10:00 to 10:40, neither outer piece survives.
TEST(HistoryMerge, ExistingRangesWin)
{
    struct Case {
        const char* what;
        std::vector<TimeRange> existing, found, merged;
    };
    const std::vector<Case> cases = {
        {"no existing: the found ranges", {}, {Range(At(10, 0, 5), At(10, 30, 0))}, {Range(At(10, 0, 5), At(10, 30, 0))}},
        {"found overlapping the start is cut at it",
         {Range(At(10, 10, 0), At(10, 50, 0))},
         {Range(At(10, 0, 5), At(10, 30, 0)), Range(At(10, 30, 0), At(11, 0, 0))},
         {Range(At(10, 0, 5), At(10, 10, 0)), Range(At(10, 10, 0), At(10, 50, 0))}},
        {"found overlapping the end is dropped",
         {Range(At(10, 0, 0), At(10, 30, 0))},
         {Range(At(10, 20, 0), At(10, 40, 0))},
         {Range(At(10, 0, 0), At(10, 30, 0))}},
        {"found covering the existing one is dropped",
         {Range(At(10, 10, 0), At(10, 20, 0))},
         {Range(At(10, 0, 0), At(10, 40, 0))},
         {Range(At(10, 10, 0), At(10, 20, 0))}},
        {"disjoint ranges interleave by time",
         {Range(At(9, 0, 0), At(9, 30, 0)), Range(At(12, 0, 0), At(12, 30, 0))},
         {Range(At(8, 0, 0), At(8, 10, 0)), Range(At(10, 0, 0), At(11, 0, 0)), Range(At(13, 0, 0), At(14, 0, 0))},
         {Range(At(8, 0, 0), At(8, 10, 0)), Range(At(9, 0, 0), At(9, 30, 0)), Range(At(10, 0, 0), At(11, 0, 0)),
          Range(At(12, 0, 0), At(12, 30, 0)), Range(At(13, 0, 0), At(14, 0, 0))}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeDayRanges(c.existing, c.found), c.merged) << c.what;
}

TEST(HistoryParse, LinesWithoutTwoValidTimesAreKeptAsTheyStand)
{
    // The input mixes two good lines with plain text, a blank line, a month 13 and a single time.
    // The last line has no line end and must still count.
    const DayHistoryLines lines = ParseDayHistory(LibraryBinder(), "2024/03/05 10:15:00_2024/03/05 11:02:30\r\n"
                                                                   "garbage\r\n"
                                                                   "\r\n"
                                                                   "2024/13/05 10:15:00_2024/03/05 11:02:30\r\n"
                                                                   "2024/03/05 10:15:00\r\n"
                                                                   "2024/03/05 12:00:00_2024/03/05 12:30:00");
    EXPECT_EQ(lines.ranges, (std::vector<TimeRange> {Range(At(10, 15, 0), At(11, 2, 30)), Range(At(12, 0, 0), At(12, 30, 0))}));
    // The blank line appears in neither list, while the other rejected lines keep their order and
    // exact text.
    EXPECT_EQ(lines.otherLines, (std::vector<std::string> {"garbage", "2024/13/05 10:15:00_2024/03/05 11:02:30",
                                                           "2024/03/05 10:15:00"}));
}

TEST_F(HistoryCreateTest, RangesFromTheSettingsCopiesOfEachHour)
{
    // The later copy is made first, so the expected order cannot come from the order of creation.
    MakeSettings("20240305", "1000", "fileformat_103000");
    MakeSettings("20240305", "1000", "fileformat_100005");
    // The hour comes from the hour folder, not from the name.
    MakeSettings("20240305", "1200", "fileformat_091500");
    MakeSettings("20241231", "2300", "fileformat_231005");

    const HistoryCreateResult result = CreateHistoryFiles(LibraryBinder(), Root());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.daysWritten, 2);
    EXPECT_EQ(result.lastWritten, Root() + "/20241231.dsh");
    // A range runs from its copy's time to the next copy in the same hour folder, or else to the
    // next full hour: 10:00:05 to 10:30:00, then on to 11:00:00. In folder 1200 the name 091500
    // supplies only minute and second, giving 12:15:00.
    EXPECT_EQ(Read("20240305.dsh"), "2024/03/05 10:00:05_2024/03/05 10:30:00\r\n"
                                    "2024/03/05 10:30:00_2024/03/05 11:00:00\r\n"
                                    "2024/03/05 12:15:00_2024/03/05 13:00:00\r\n");
    EXPECT_EQ(Read("20241231.dsh"), "2024/12/31 23:10:05_2025/01/01 00:00:00\r\n");
}

TEST_F(HistoryCreateTest, MergesWithTheDayFileAndGivesTheSameFilesWhenRunTwice)
{
    MakeSettings("20240305", "1000", "fileformat_100005");
    MakeSettings("20240305", "1000", "fileformat_103000");
    Write("20240305.dsh", "2024/03/05 10:10:00_2024/03/05 10:50:00\r\nnot a range\r\n");

    // The root is given with a slash at its end here and without one in the second run; both must
    // reach the same files.
    const HistoryCreateResult first = CreateHistoryFiles(LibraryBinder(), Root() + "/");
    EXPECT_TRUE(first.failures.empty());
    const std::string once = Read("20240305.dsh");
    // The found range 10:00:05 to 10:30:00 is cut at 10:10:00, and the one from 10:30:00 starts
    // inside the existing range and goes. The line that is no range follows after the ranges.
    EXPECT_EQ(once, "2024/03/05 10:00:05_2024/03/05 10:10:00\r\n"
                    "2024/03/05 10:10:00_2024/03/05 10:50:00\r\n"
                    "not a range\r\n");
    const std::string tree = ListTree(Root());

    // The first run's own output is now the existing side. The found range starts at 10:00:05 like
    // the stored one, so it must add nothing, and the tree must gain no file.
    const HistoryCreateResult second = CreateHistoryFiles(LibraryBinder(), Root());
    EXPECT_TRUE(second.failures.empty());
    EXPECT_EQ(second.lastWritten, Root() + "/20240305.dsh");
    EXPECT_EQ(Read("20240305.dsh"), once);
    EXPECT_EQ(ListTree(Root()), tree);
}

TEST_F(HistoryCreateTest, NamesOutsideThePatternsAndLinkLoopsAreSkipped)
{
    MakeSettings("20240305", "1000", "fileformat_100005");
    // Each path has one fault: an impossible date, a day name of the wrong length or with a
    // letter, hour 25, a three-digit hour, a letter in the time, minute 60, or another prefix.
    for (const char* name : {"20241340/1000/fileformat_100000", "2024030/1000/fileformat_100000",
                             "2024030x/1000/fileformat_100000", "20240305/2500/fileformat_100000",
                             "20240305/100/fileformat_100000", "20240305/1100/fileformat_1100x0",
                             "20240305/1100/fileformat_116000", "20240305/1100/other_110000"})
        ASSERT_TRUE(CreateFolders(Root() + "/" + name));
    // The first link has a valid hour name but leads back to the root, the second points at a name
    // that does not exist, and the third points at itself. None may add a range or be reported as
    // a failure.
    ASSERT_EQ(::symlink(Root().c_str(), (Root() + "/20240305/1200").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (Root() + "/20240306").c_str()), 0);
    ASSERT_EQ(::symlink("20240307", (Root() + "/20240307").c_str()), 0);

    const HistoryCreateResult result = CreateHistoryFiles(LibraryBinder(), Root());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.daysWritten, 1);
    EXPECT_EQ(Read("20240305.dsh"), "2024/03/05 10:00:05_2024/03/05 11:00:00\r\n");
    EXPECT_FALSE(FileExists(Root() + "/20241340.dsh"));
}

TEST_F(HistoryCreateTest, AFileThatCannotBeReadOrReplacedIsReportedAndLeftAsItWas)
{
    MakeSettings("20240305", "1000", "fileformat_100005");
    MakeSettings("20240306", "1000", "fileformat_100005");
    MakeSettings("20240307", "1000", "fileformat_100005");
    // A folder in the day file's place can be neither read nor replaced.
    ASSERT_TRUE(CreateFolders(Root() + "/20240306.dsh/keep"));
    Write("20240307.dsh", "2024/03/07 09:00:00_2024/03/07 09:30:00\r\n");
    // Permission bits do not stop root from reading, so the mode 0 file makes a second failure
    // only for other users.
    const bool root = ::geteuid() == 0;
    if (!root) {
        ASSERT_EQ(::chmod((Root() + "/20240307.dsh").c_str(), 0), 0);
    }

    const HistoryCreateResult result = CreateHistoryFiles(LibraryBinder(), Root());
    // The entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(result.failures.size(), root ? 1u : 2u);
    // Each by its step, its path as the disk holds it and the system's cause.
    EXPECT_EQ(result.failures[0].step, WriterStep::OpenFile);
    EXPECT_EQ(result.failures[0].path, Root() + "/20240306.dsh");
    EXPECT_EQ(result.failures[0].error, EISDIR);
    if (!root) {
        EXPECT_EQ(result.failures[1].path, Root() + "/20240307.dsh");
        EXPECT_EQ(result.failures[1].error, EACCES);
    }
    EXPECT_TRUE(FolderExists(Root() + "/20240306.dsh/keep"));
    // Failures on two days do not keep the remaining day from being written.
    EXPECT_EQ(Read("20240305.dsh"), "2024/03/05 10:00:05_2024/03/05 11:00:00\r\n");
    if (!root) {
        // The file must be readable again before its unchanged text can be compared.
        ASSERT_EQ(::chmod((Root() + "/20240307.dsh").c_str(), 0644), 0);
        EXPECT_EQ(Read("20240307.dsh"), "2024/03/07 09:00:00_2024/03/07 09:30:00\r\n");
        EXPECT_EQ(result.lastWritten, Root() + "/20240305.dsh");
    }
    // A failed replacement must not leave its temporary behind either.
    EXPECT_EQ(ListTree(Root()).find(".tmp"), std::string::npos);
}

// A result folder that takes no new file refuses the temporary each day file is written through:
// the folder is named as what refused, not each day file, which could be written.
TEST_F(HistoryCreateTest, AFolderThatTakesNoNewFileIsNamedAsWhatRefused)
{
    MakeSettings("20240305", "1000", "fileformat_100005");
    Write("20240305.dsh", "2024/03/05 09:00:00_2024/03/05 09:30:00\r\n");
    // Has to come after the tree is built, because from here on the root refuses new files.
    const ReadOnlyFolder readOnly(Root());
    ASSERT_TRUE(readOnly.RefusesNewFile());

    const HistoryCreateResult result = CreateHistoryFiles(LibraryBinder(), Root());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].step, WriterStep::MakeInFolder);
    EXPECT_EQ(result.failures[0].path.find(".dsh"), std::string::npos) << result.failures[0].path;
    EXPECT_EQ(result.failures[0].error, EACCES);
    EXPECT_EQ(result.daysWritten, 0);
}

// The log's text of a failure gives the platform's own causes in words, as the system's.
TEST(WriterFailureTextTest, ThePlatformsOwnCauseIsGivenInWords)
{
    const WriterFailure failure{WriterStep::WriteFile, "/data/pipe", kErrorNotRegularFile};
    EXPECT_EQ(failure.Text(), std::string("cannot write /data/pipe: ") + SystemErrorText(kErrorNotRegularFile));
    // "Unknown error" is what the C library says for a number it does not know, so finding it
    // would mean the cause was passed on without a text of its own.
    EXPECT_EQ(failure.Text().find("Unknown error"), std::string::npos) << failure.Text();
}

} // namespace
