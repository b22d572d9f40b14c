// A file written whole goes through a temporary beside it: a folder that takes no new file
// refuses the write although the file in it could be written. Every writer of gleanor's files
// then names the folder as what refused, and the file stays as it was.
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/display_settings.h"
#include "harvmon/histgram_data.h"
#include "harvmon/trend_data.h"
#include "harvmon/writer_failure.h"
#include "platform/files.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"

namespace {

// Each case runs the same sequence: an older file is put in place, the write is refused while the
// folder is read-only, the report and the old bytes are checked, then the same write succeeds.
TEST(FolderRefusal, EachWriterOfAWholeFileNamesTheFolderThatTakesNoNewFile)
{
    TempFolder folder;
    // Eight bytes of module words and eight of the double match the single 8-byte item below, so
    // both data objects hold a value and have something to write.
    const std::string bytes = ResultDataBuilder().Module(0, 1).Double(2.5).Bytes();
    CHistgramData histgram;
    histgram.AddItemDef(1, 2, MakeItem(3, "Area", "-1", "Size", 8, 4, 1));
    histgram.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 3, 1, 10, 0, 0));
    CTrendData trend;
    trend.AddItemDef(1, 2, MakeItem(3, "Area", "-1", "Size", 8, 4, 1));
    trend.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 3, 1, 10, 0, 0));

    // Adapts three differently shaped writers to one signature: true means written, and the
    // failure is filled in on refusal.
    struct Case {
        const char* file;
        std::function<bool(const std::string& path, WriterFailure& failure)> write;
    };
    const Case cases[] = {
        {"001_0002_histgram.csv",
         [&](const std::string& path, WriterFailure& failure) {
             HistgramCsvRequest request;
             request.station = 1;
             request.type = 2;
             request.path = path;
             request.failure = &failure;
             return histgram.WriteCsv(request) == HISTGRAM_CSV_WRITTEN;
         }},
        {"001_0002_Trendgraph.csv",
         [&](const std::string& path, WriterFailure& failure) {
             TrendCsvRequest request;
             request.station = 1;
             request.type = 2;
             request.path = path;
             request.failure = &failure;
             return trend.WriteCsv(request) == TREND_CSV_DONE;
         }},
        {kTermSettingName,
         [&](const std::string&, WriterFailure& failure) {
             // This writer takes the folder and picks the file name itself, so the path argument
             // goes unused. Its failures come as a list, of which the first is compared.
             std::vector<WriterFailure> failures;
             const bool written = WriteTermSetting(3, folder.Path(), &failures);
             if (!failures.empty())
                 failure = failures.front();
             return written;
         }},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Path() + c.file;
        ASSERT_TRUE(WriteWholeFile(path, "older\r\n"));
        // Fresh for each case, so a failure reported by the previous writer cannot satisfy the
        // checks.
        WriterFailure failure;
        {
            const ReadOnlyFolder readOnly(folder.Path());
            // Stops the test where permissions do not bind the account, as with root; the write
            // would then succeed and the checks below would mean nothing.
            ASSERT_TRUE(readOnly.RefusesNewFile());
            EXPECT_FALSE(c.write(path, failure)) << c.file;
        }
        EXPECT_EQ(failure.step, WriterStep::MakeInFolder) << c.file;
        // The reported path must be the folder's, so the file name may not occur in it.
        EXPECT_EQ(failure.path.find(c.file), std::string::npos) << c.file << ": " << failure.path;
        EXPECT_EQ(failure.error, EACCES) << c.file;
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(text, "older\r\n") << c.file;
        // Written once the folder takes new files again.
        EXPECT_TRUE(c.write(path, failure)) << c.file;
    }
}

} // namespace
