// The replay source's range selection over result trees built in code: the settings folder in
// force over a range, the differing stretches, and the .dat files of the range in time order.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/data_read.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

SystemTime At(int hour, int minute, int second)
{
    return DateTime(2024, 3, 5, hour, minute, second);
}

class DataReadTest : public ::testing::Test {
protected:
    std::string Root() const { return folder_.Path() + "result"; }

    // A settings copy whose station file holds the given text.
    void Settings(const std::string& hourPath, const std::string& name, const std::string& text)
    {
        const std::string folder = Root() + "/" + hourPath + "/" + name + "/sta001";
        ASSERT_TRUE(CreateFolders(folder));
        ASSERT_TRUE(WriteWholeFile(folder + "/0005.inf", text));
    }

    void Data(const std::string& hourPath, const std::string& name)
    {
        ASSERT_TRUE(CreateFolders(Root() + "/" + hourPath));
        ASSERT_TRUE(WriteWholeFile(Root() + "/" + hourPath + "/" + name, std::string(24, '\1')));
    }

    std::vector<std::string> Names(const std::vector<std::string>& files) const
    {
        std::vector<std::string> names;
        for (const std::string& file : files)
            names.push_back(file.substr(Root().size() + 1));
        return names;
    }

    TempFolder folder_;
};

TEST_F(DataReadTest, TheSettingBeforeTheStartHoldsWhenDataWereRecordedUnderIt)
{
    Settings("20240305/1000", "fileformat_100000", "a=1\r\nb=2\r\n");
    Settings("20240305/1000", "fileformat_104500", "a=1\r\nb=3\r\n");
    Data("20240305/1000", "001_0005_103500.dat");
    Data("20240305/1000", "001_0005_104600.dat");

    const DataReadSelection selection = SelectReplayData(Root(), At(10, 30, 0), At(10, 59, 59));
    EXPECT_EQ(selection.outcome, DataReadSelection::PLURAL_SETTINGS);
    EXPECT_TRUE(selection.files.empty());
    EXPECT_EQ(selection.differing, (std::vector<SettingRangeText> {{"2024/03/05 10:00:00", "2024/03/05 10:45:00"},
                                                                   {"2024/03/05 10:45:00", "2024/03/05 10:59:59"}}));
}

TEST_F(DataReadTest, WithoutDataBeforeTheChangeTheLaterSettingIsInForce)
{
    Settings("20240305/1000", "fileformat_100000", "a=1\r\nb=2\r\n");
    Settings("20240305/1000", "fileformat_104500", "a=1\r\nb=3\r\n");
    Data("20240305/1000", "001_0005_102000.dat"); // before the range
    Data("20240305/1000", "001_0005_104600.dat");
    Data("20240305/1000", "002_0001_104500.dat");

    const DataReadSelection selection = SelectReplayData(Root(), At(10, 30, 0), At(10, 59, 59));
    ASSERT_EQ(selection.outcome, DataReadSelection::SELECTED);
    EXPECT_EQ(selection.settingsFolder, Root() + "/20240305/1000/fileformat_104500");
    EXPECT_EQ(Names(selection.files),
              (std::vector<std::string> {"20240305/1000/002_0001_104500.dat", "20240305/1000/001_0005_104600.dat"}));
}

TEST_F(DataReadTest, DataOfALaterHourCountAsRecordedUnderTheEarlierSetting)
{
    // The settings folder in force lies in an hour folder of its own; the data recorded under
    // it lie in the next one.
    Settings("20240305/0900", "fileformat_090000", "a=1");
    Settings("20240305/1000", "fileformat_104500", "a=2");
    Data("20240305/1000", "001_0005_103500.dat");

    const DataReadSelection selection = SelectReplayData(Root(), At(9, 30, 0), At(10, 59, 59));
    EXPECT_EQ(selection.outcome, DataReadSelection::PLURAL_SETTINGS);
    EXPECT_EQ(selection.differing.front(), (SettingRangeText {"2024/03/05 09:00:00", "2024/03/05 10:45:00"}));
}

TEST_F(DataReadTest, SameSettingsAcrossCopiesGiveOneSettingAndRangeEndsIncludeTheirFiles)
{
    Settings("20240305/1000", "fileformat_100000", "a=1\r\n");
    Settings("20240305/1100", "fileformat_110002", "a=1\n"); // line ends do not count
    Data("20240305/1000", "001_0005_100000.dat");
    Data("20240305/1000", "001_0005_101500.dat");
    Data("20240305/1100", "001_0005_110500.dat");
    Data("20240305/1100", "001_0005_110501.dat");
    Data("20240305/1100", "001_0005_11050x.dat");
    Data("20240305/1100", "notes.dat");

    const DataReadSelection selection = SelectReplayData(Root(), At(10, 0, 0), At(11, 5, 0));
    ASSERT_EQ(selection.outcome, DataReadSelection::SELECTED);
    EXPECT_EQ(selection.settingsFolder, Root() + "/20240305/1000/fileformat_100000");
    EXPECT_EQ(Names(selection.files),
              (std::vector<std::string> {"20240305/1000/001_0005_100000.dat", "20240305/1000/001_0005_101500.dat",
                                         "20240305/1100/001_0005_110500.dat"}));
}

// A day file is handed on under its name as listed: an upper-case ".DAT" is a file of its own,
// and beside a lower-case namesake each is replayed once.
TEST_F(DataReadTest, DataFilesAreHandedOnAsListedWhateverTheCaseOfTheirExtension)
{
    Settings("20240305/1000", "fileformat_100000", "a=1\r\n");
    Data("20240305/1000", "001_0005_101000.DAT");
    Data("20240305/1000", "001_0005_102000.dat");
    Data("20240305/1000", "001_0005_102000.DAT");
    Data("20240305/1000", "001_0005_103000.Dat");

    const DataReadSelection selection = SelectReplayData(Root(), At(10, 0, 0), At(10, 59, 59));
    ASSERT_EQ(selection.outcome, DataReadSelection::SELECTED);
    std::vector<std::string> names = Names(selection.files);
    std::sort(names.begin(), names.end()); // two files of one second: their order is not the point
    EXPECT_EQ(names, (std::vector<std::string> {"20240305/1000/001_0005_101000.DAT",
                                                "20240305/1000/001_0005_102000.DAT",
                                                "20240305/1000/001_0005_102000.dat",
                                                "20240305/1000/001_0005_103000.Dat"}));
    for (const std::string& file : selection.files)
        EXPECT_TRUE(FileExists(file)) << file;
}

TEST_F(DataReadTest, NoSettingsFolderInTheRangeSelectsNothing)
{
    Data("20240305/1000", "001_0005_101500.dat");
    Settings("20240305/1100", "fileformat_113000", "a=1"); // after the range
    for (const char* folder : {"20241340/1000/fileformat_100000", "2024030/1000/fileformat_100000"})
        ASSERT_TRUE(CreateFolders(Root() + "/" + folder));
    const DataReadSelection selection = SelectReplayData(Root(), At(10, 0, 0), At(11, 20, 0));
    EXPECT_EQ(selection.outcome, DataReadSelection::NO_SETTINGS);
    EXPECT_TRUE(selection.differing.empty());
    EXPECT_TRUE(selection.files.empty());
    EXPECT_EQ(SelectReplayData(folder_.Path() + "missing", At(10, 0, 0), At(11, 0, 0)).outcome,
              DataReadSelection::NO_SETTINGS);
}

TEST_F(DataReadTest, ASettingsCopyOfTheRangesLastSecondIsItsSetting)
{
    // A run from 10:15:00 to 10:15:01 whose first record came in its last second.
    Settings("20240305/1000", "fileformat_101501", "a=1");
    Data("20240305/1000", "001_0005_101501.dat");
    const DataReadSelection selection = SelectReplayData(Root(), At(10, 15, 0), At(10, 15, 1));
    ASSERT_EQ(selection.outcome, DataReadSelection::SELECTED);
    EXPECT_EQ(selection.settingsFolder, Root() + "/20240305/1000/fileformat_101501");
    EXPECT_EQ(Names(selection.files), std::vector<std::string>{"20240305/1000/001_0005_101501.dat"});
    // One second later it lies after the range.
    EXPECT_EQ(SelectReplayData(Root(), At(10, 15, 0), At(10, 15, 0)).outcome, DataReadSelection::NO_SETTINGS);
}

TEST_F(DataReadTest, AnExtraStationFileMakesTheSettingsDiffer)
{
    Settings("20240305/1000", "fileformat_100000", "a=1");
    Settings("20240305/1000", "fileformat_102000", "a=1");
    ASSERT_TRUE(WriteWholeFile(Root() + "/20240305/1000/fileformat_102000/sta001/0006.inf", ""));
    Data("20240305/1000", "001_0005_101000.dat");

    const DataReadSelection selection = SelectReplayData(Root(), At(10, 0, 0), At(10, 40, 0));
    EXPECT_EQ(selection.outcome, DataReadSelection::PLURAL_SETTINGS);
    EXPECT_EQ(selection.differing, (std::vector<SettingRangeText> {{"2024/03/05 10:00:00", "2024/03/05 10:20:00"},
                                                                   {"2024/03/05 10:20:00", "2024/03/05 10:59:59"}}));
    EXPECT_EQ(ReadSettingFolder(Root() + "/20240305/1000/fileformat_102000"),
              (SettingSnapshot {{"sta001/0005.inf", "a=1"}, {"sta001/0006.inf", ""}}));
}

// The copies are compared by their types as the one type-file rule finds them: what is no type
// file, or a type file spelt otherwise, does not make two copies of the same types differ.
TEST_F(DataReadTest, CopiesOfTheSameTypesAreOneSettingsWhateverElseTheyHold)
{
    struct Case {
        const char* what;
        const char* file; // put into the second copy only, beside its 0005.inf
        bool folder;      // the name is a folder's
        const char* text;
    };
    const Case cases[] = {
        {"an .inf that is no type", "sta001/notes.inf", false, "x"},
        {"a title of more than nine digits", "sta001/0123456789.inf", false, "x"},
        {"a folder named as a type file", "sta001/0007.inf", true, ""},
        {"a folder that is no station's", "stax/0005.inf", false, "x"},
        {"a station folder spelt otherwise with its type spelt otherwise", "STA001/5.INF", false, "a=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Root());
        Settings("20240305/1000", "fileformat_100000", "a=1");
        const std::string second = Root() + "/20240305/1000/fileformat_102000/";
        if (std::string(c.file).starts_with("STA001")) {
            // The second copy's only station folder and type file in another spelling.
            ASSERT_TRUE(CreateFolders(second + "STA001"));
            ASSERT_TRUE(WriteWholeFile(second + c.file, c.text));
        } else {
            Settings("20240305/1000", "fileformat_102000", "a=1");
            const std::string path = second + c.file;
            ASSERT_TRUE(CreateFolders(path.substr(0, path.rfind('/'))));
            ASSERT_TRUE(c.folder ? CreateFolders(path) : WriteWholeFile(path, c.text));
        }
        Data("20240305/1000", "001_0005_101000.dat");

        const DataReadSelection selection = SelectReplayData(Root(), At(10, 0, 0), At(10, 40, 0));
        EXPECT_EQ(selection.outcome, DataReadSelection::SELECTED);
        EXPECT_EQ(ReadSettingFolder(second.substr(0, second.size() - 1)),
                  (SettingSnapshot {{"sta001/0005.inf", "a=1"}}));
    }
}

} // namespace
