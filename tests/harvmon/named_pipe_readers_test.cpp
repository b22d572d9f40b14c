// Every reader of a file that the link library, the shared program support and gleanor read,
// given a named pipe in the file's place: each returns at once with its failure. The picture
// trailer's reader is tested with the decoder (common_tests): its kernels keep this program from
// running under ThreadSanitizer.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/display_settings.h"
#include "link/file_util.h"
#include "platform/files.h"
#include "platform/stdio_file.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/named_pipe_read.h"
#include "tests/support/temp_folder.h"

namespace {

struct PipeReader {
    const char* what;
    // The name of the file in the folder that the reader reads.
    std::function<std::string(const std::string& folder)> file;
    // Reads it; true when the read failed as it should for what is no file.
    std::function<bool(const std::string& folder, const std::string& path)> failed;
};

std::string Named(const std::string& folder, const char* name)
{
    return folder + name;
}

TEST(NamedPipeInPlaceOfAFile, EveryReaderReturnsAtOnceWithItsFailure)
{
    const auto plain = [](const char* name) { return [name](const std::string& folder) { return Named(folder, name); }; };
    const std::vector<PipeReader> readers = {
        {"ReadWholeFile", plain("a.bin"),
         [](const std::string&, const std::string& path) {
             std::string contents = "kept";
             return !ReadWholeFile(path, contents) && contents == "kept";
         }},
        {"CStdioFile read", plain("a.txt"),
         [](const std::string&, const std::string& path) {
             CStdioFile file;
             return !file.Open(path, CStdioFile::modeRead) && !file.IsOpen();
         }},
        {"ReadTextLines", plain("b.txt"),
         [](const std::string&, const std::string& path) {
             std::vector<std::string> lines = {"kept"};
             return !ReadTextLines(path, lines) && lines == std::vector<std::string>{"kept"};
         }},
        {"CFileUtil::GetFileSize64", plain("c.bin"),
         [](const std::string&, const std::string& path) { return CFileUtil().GetFileSize64(path) == -1; }},
        {"CFileUtil::FileExists", plain("d.bin"),
         [](const std::string&, const std::string& path) { return !CFileUtil().FileExists(path); }},
        {"CFileUtil::ParseImageInf", plain("image.inf"),
         [](const std::string&, const std::string& path) {
             std::vector<std::string> names;
             return !CFileUtil().ParseImageInf(path, names) && names.empty();
         }},
        {"CFileUtil::ParseUpgradeInf", plain("upgrade.inf"),
         [](const std::string&, const std::string& path) {
             int flags = -1;
             return !CFileUtil().ParseUpgradeInf(path, flags) && flags == 0;
         }},
        {"ReadTermSetting", plain(kTermSettingName),
         [](const std::string& folder, const std::string&) { return ReadTermSetting(folder) == -1; }},
        {"ReadTypeSettings", plain(kTypeSettingName),
         [](const std::string& folder, const std::string&) {
             CLastTypeMap map;
             return !ReadTypeSettings(folder, LibraryBinder(), map) && map.Pairs().empty();
         }},
        {"ReadItemSettings", [](const std::string& folder) { return ItemSettingsPath(folder, 1, 2); },
         [](const std::string& folder, const std::string&) {
             std::vector<ItemSettingsRow> rows;
             return !ReadItemSettings(folder, 1, 2, LibraryBinder(), rows) && rows.empty();
         }},
    };
    LibraryBinder(); // bound before any pipe is made, so the bound of each read is its own
    for (const PipeReader& reader : readers) {
        SCOPED_TRACE(reader.what);
        TempFolder folder;
        const std::string path = reader.file(folder.Path());
        bool failed = false;
        EXPECT_TRUE(ReturnsOnNamedPipe(path, [&] { failed = reader.failed(folder.Path(), path); }))
            << "the read waited on the pipe";
        EXPECT_TRUE(failed) << "the read did not fail as it should";
    }
}

} // namespace
