// The histogram and trend CSV export onto a path where a symbolic link or a named pipe stands:
// through the link the file it names gets the export (after the overwrite question a file
// gets) and the link stays; a named pipe is refused as no file and stays a pipe.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/file_type.h"

namespace {

// One .dat record of station 1's type 2 at 2024-03-05 10:01:00: the arrival time's eight
// words, the length, then module 2's Area and module 3's Width and Count.
std::string OneRecord(uint32_t area)
{
    std::string bytes;
    for (const int word : {2024, 3, 2, 5, 10, 1, 0, 0})
        bytes += std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
    std::string data(8, '\0');
    for (int shift = 0; shift < 32; shift += 8)
        data += static_cast<char>((area >> shift) & 0xFF);
    data += std::string(8, '\0') + std::string("\x05\x00\x03", 3);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((data.size() >> shift) & 0xFF);
    return bytes + data;
}

class CsvExportTarget : public GleanorTest {
protected:
    void SetUp() override
    {
        const std::string root = settings_.Path() + "result/";
        const std::string hour = root + "20240305/1000/";
        WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
        WriteDisplaySettingsFolder(hour + "fileformat_100000/");
        ASSERT_TRUE(WriteWholeFile(root + "20240305.dsh", "2024/03/05 10:00:00_2024/03/05 10:59:59\r\n"));
        WriteHarvMonIni(Format("harvmon_opt_set_displaynum=0\r\nharvmon_opt_result_roadpath=%s20240305.dsh\r\n",
                               root.c_str()));
        std::string records;
        for (uint32_t n = 0; n < 10; ++n)
            records += OneRecord(n);
        ASSERT_TRUE(WriteWholeFile(hour + "001_0002_100100.dat", records));
        ASSERT_TRUE(CreateFolders(Out() + "kept/"));
    }

    std::string Out() const { return settings_.Path() + "out/"; }

    // Data Read of station 1's type 2, then each export from the menu into the output folder
    // (or the one given), each waited for.
    void ReadAndExport(const std::vector<int>& commands, const std::string& folder = {})
    {
        ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
            Choose(dialog, IDC_STATION, "001");
            Choose(dialog, IDC_TYPE, "0002");
            host_.QueueModal([](CDialog& d) { d.OnCommand(IDOK); });
            Trigger(dialog, ID_FILE_DATA_READ);
            ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading(); }, kWaitMs));
            host_.ClearMessages();
            for (const int command : commands) {
                host_.QueueFolder(folder.empty() ? Out() : folder);
                Trigger(dialog, command);
                ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.CsvExportRunning(); }, kWaitMs));
            }
            dialog.EndDialog(IDOK);
        }));
    }
};

TEST_F(CsvExportTarget, ThroughALinkTheFileItNamesIsReplacedAndTheLinkStays)
{
    for (const char* name : {"001_0002_histgram.csv", "001_0002_Trendgraph.csv"}) {
        ASSERT_TRUE(WriteWholeFile(Out() + "kept/" + name, "old"));
        ASSERT_EQ(::symlink((std::string("kept/") + name).c_str(), (Out() + name).c_str()), 0);
    }
    host_.QueueMessageAnswer(IDOK);
    host_.QueueMessageAnswer(IDOK);
    ReadAndExport({ID_FILE_SAVE_HISTOGRAM, ID_FILE_SAVE_TREND});
    EXPECT_EQ(host_.MessageIds(),
              (std::vector<uint32_t>{IDS_CSV_OVERWRITE, IDS_HISTOGRAM_SAVED, IDS_CSV_OVERWRITE, IDS_TREND_SAVED}));
    for (const char* name : {"001_0002_histgram.csv", "001_0002_Trendgraph.csv"}) {
        EXPECT_TRUE(Is(Out() + name, S_IFLNK)) << name;
        std::string text;
        ASSERT_TRUE(ReadWholeFile(Out() + "kept/" + name, text));
        // The export in place of the old bytes.
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_NE(text, "old") << name;
    }
    EXPECT_EQ(ListTree(Out() + "kept"), "001_0002_Trendgraph.csv\n001_0002_histgram.csv\n");
}

TEST_F(CsvExportTarget, ANamedPipeIsRefusedAndStays)
{
    for (const char* name : {"001_0002_histgram.csv", "001_0002_Trendgraph.csv"})
        ASSERT_EQ(::mkfifo((Out() + name).c_str(), 0600), 0);
    ReadAndExport({ID_FILE_SAVE_HISTOGRAM, ID_FILE_SAVE_TREND});
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_HISTOGRAM_SAVE_FAILED, IDS_TREND_SAVE_FAILED}));
    // Each box names the file and why it could not be written.
    const char* const names[] = {"001_0002_histgram.csv", "001_0002_Trendgraph.csv"};
    for (size_t i = 0; i < std::size(names) && i < host_.Messages().size(); ++i) {
        const QString text = host_.Messages()[i].text;
        EXPECT_TRUE(text.contains(QString::fromStdString(Out() + names[i]))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Not a regular file"))) << text.toStdString();
    }
    for (const char* name : names)
        EXPECT_TRUE(Is(Out() + name, S_IFIFO)) << name;
}

// An output folder that is no folder (a file stands at its path): the box names the file and
// the cause.
TEST_F(CsvExportTarget, AFileThatCannotBeWrittenIsToldWithItsNameAndCause)
{
    const std::string plain = settings_.Path() + "plain";
    ASSERT_TRUE(WriteWholeFile(plain, "a file where the folder would be"));
    ReadAndExport({ID_FILE_SAVE_HISTOGRAM}, plain + "/");
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_HISTOGRAM_SAVE_FAILED});
    const QString text = host_.Messages()[0].text;
    EXPECT_TRUE(text.contains(QString::fromStdString(plain + "/001_0002_histgram.csv"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Not a directory"))) << text.toStdString();
}

} // namespace
