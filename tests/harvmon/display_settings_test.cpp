// The display settings files of a settings folder and the station addresses of setfile.ini.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harvmon/display_settings.h"
#include "link/file_util.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

class DisplaySettingsFiles : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& contents) const
    {
        ASSERT_TRUE(WriteWholeFile(folder_.Path() + name, contents));
    }
    void MakeFolder(const std::string& name) const { ASSERT_TRUE(CreateFolders(folder_.Path() + name)); }

    TempFolder folder_;
};

TEST_F(DisplaySettingsFiles, TermSettingIsTheFirstLineNumberOrNone)
{
    EXPECT_EQ(ReadTermSetting(folder_.Path()), -1);
    Write(kTermSettingName, "");
    EXPECT_EQ(ReadTermSetting(folder_.Path()), -1);
    Write(kTermSettingName, "\r\n005\r\n");
    EXPECT_EQ(ReadTermSetting(folder_.Path()), -1);
    Write(kTermSettingName, "003");
    EXPECT_EQ(ReadTermSetting(folder_.Path()), 3);
    for (const int station : {0, 1, 99, 255}) {
        ASSERT_TRUE(WriteTermSetting(station, folder_.Path()));
        EXPECT_EQ(ReadFile(folder_.Path() + kTermSettingName), Format("%03d\r\n", station));
        EXPECT_EQ(ReadTermSetting(folder_.Path()), station);
    }
}

TEST_F(DisplaySettingsFiles, TypeSettingsRoundTripByteForByteInTheirOwnOrder)
{
    // Stations and types across their ranges, not in order.
    const std::string text = "002_0012\r\n001_0005\r\n255_2047\r\n000_0000\r\n128_1024\r\n";
    Write(kTypeSettingName, text);
    CLastTypeMap map;
    ASSERT_TRUE(ReadTypeSettings(folder_.Path(), LibraryBinder(), map));
    EXPECT_EQ(map.Get(1), 5);
    EXPECT_EQ(map.Get(2), 12);
    EXPECT_EQ(map.Get(255), 2047);
    EXPECT_EQ(map.Get(0), 0);
    EXPECT_EQ(map.Get(3), -1);
    ASSERT_TRUE(WriteTypeSettings(folder_.Path(), map));
    EXPECT_EQ(ReadFile(folder_.Path() + kTypeSettingName), text);

    // A station set again keeps its place; a new one comes last.
    map.Set(1, 7);
    map.Set(9, 3);
    ASSERT_TRUE(WriteTypeSettings(folder_.Path(), map));
    EXPECT_EQ(ReadFile(folder_.Path() + kTypeSettingName),
              "002_0012\r\n001_0007\r\n255_2047\r\n000_0000\r\n128_1024\r\n009_0003\r\n");
}

TEST_F(DisplaySettingsFiles, TypeSettingsSkipEmptyLinesAndALaterLineReplaces)
{
    Write(kTypeSettingName, "001_0005\n\n001_0009\r\n");
    CLastTypeMap map;
    ASSERT_TRUE(ReadTypeSettings(folder_.Path(), LibraryBinder(), map));
    ASSERT_EQ(map.Pairs().size(), 1u);
    EXPECT_EQ(map.Get(1), 9);
    CLastTypeMap untouched;
    EXPECT_FALSE(ReadTypeSettings(folder_.Path() + "none/", LibraryBinder(), untouched));
    EXPECT_TRUE(untouched.Pairs().empty());
}

TEST_F(DisplaySettingsFiles, TypeSettingsOfAFolderReplaceThoseReadBeforeAndNoStationHasNone)
{
    // The map of another folder, and a pair set while the user worked.
    CLastTypeMap map;
    map.Set(3, 1);
    map.Set(7, 9);
    // No station, no type of it: nothing kept, nothing written.
    map.Set(-1, 1);
    EXPECT_EQ(map.Pairs(), (std::vector<std::pair<int, int>>{{3, 1}, {7, 9}}));

    // A folder's file, with a line of no station an earlier version wrote.
    Write(kTypeSettingName, "001_0005\r\n-01_0001\r\n002_0004\r\n");
    ASSERT_TRUE(ReadTypeSettings(folder_.Path(), LibraryBinder(), map));
    EXPECT_EQ(map.Pairs(), (std::vector<std::pair<int, int>>{{1, 5}, {2, 4}}));
    ASSERT_TRUE(WriteTypeSettings(folder_.Path(), map));
    EXPECT_EQ(ReadFile(folder_.Path() + kTypeSettingName), "001_0005\r\n002_0004\r\n");

    // A folder without the file has no types shown last.
    EXPECT_FALSE(ReadTypeSettings(folder_.Path() + "none/", LibraryBinder(), map));
    EXPECT_TRUE(map.Pairs().empty());
}

TEST_F(DisplaySettingsFiles, ItemSettingsRoundTripByteForByteWithCrCrLf)
{
    // Each field with values it can hold: empty labels and ranges, numbers of every form the
    // dialogs give, names with blanks and code page 932 text, both check states.
    const std::vector<ItemSettingsRow> rows = {
        {"2", "Area", "", "255", "", "", false},
        {"1", "Gravity X", "Model 3", "0", "-12.500", "1024.000", true},
        {"128", "\x96\xca\x90\xcf", "\x83\x89\x83\x78\x83\x8b", "16777215", "0", "", true},
        {"64", "Count", "-", "8421504", "", "99999999", false},
        {"3", "Angle", "L", "65280", "-180", "180", true},
    };
    ASSERT_TRUE(WriteItemSettings(folder_.Path(), 7, 12, rows));
    const std::string path = folder_.Path() + "007_0012_itemsettng.ini";
    EXPECT_EQ(ItemSettingsPath(folder_.Path(), 7, 12), path);
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 36), "2_Area_-1_255_NoData_NoData_FALSE\r\r\n");
    std::string expected;
    for (const ItemSettingsRow& row : rows)
        expected += FormatItemSettingsLine(row);
    EXPECT_EQ(bytes, expected);

    std::vector<ItemSettingsRow> read;
    ASSERT_TRUE(ReadItemSettings(folder_.Path(), 7, 12, LibraryBinder(), read));
    EXPECT_EQ(read, rows);
    ASSERT_TRUE(WriteItemSettings(folder_.Path(), 7, 12, read));
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(DisplaySettingsFiles, ItemSettingsLinesAsOtherWritersLeftThem)
{
    // Plain CR LF, a missing last line end, a blank line, and a check field other than FALSE.
    Write("001_0002_itemsettng.ini", "2_Area_-1_255_NoData_NoData_FALSE\r\n\r\n5_Width_W_1_2_NoData_yes");
    std::vector<ItemSettingsRow> read;
    ASSERT_TRUE(ReadItemSettings(folder_.Path(), 1, 2, LibraryBinder(), read));
    const std::vector<ItemSettingsRow> expected = {{"2", "Area", "", "255", "", "", false},
                                                   {"5", "Width", "W", "1", "2", "", true}};
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(ReadItemSettings(folder_.Path(), 1, 3, LibraryBinder(), read));
}

// A field that ends in the lead byte of a cut two-byte character: written back before its '_',
// the byte would take the separator with it and join the next field. It loses that byte on
// reading, so the rows read, written and read again are the same. The file is the one the
// settings fuzz target found; 0xF2 opens a two-byte character, 0xD2 to 0xCF are one-byte ones.
TEST_F(DisplaySettingsFiles, ItemSettingsFieldsEndingInACutCharacterReadBackTheSame)
{
    const std::string found = std::string("GSearch_\x06\0ore--1_\x01" "001_0002\r\n005_", 32) +
                              std::string(14, '\xD2') + "0\xD7\xCE\xCF\xF2\n001_" + std::string(8, '\xFF') +
                              std::string("\x06\0\0\0\0\0\xCF\xCF" "03\r\n\n", 13);
    Write("001_0002_itemsettng.ini", found);
    std::vector<ItemSettingsRow> read;
    ASSERT_TRUE(ReadItemSettings(folder_.Path(), 1, 2, LibraryBinder(), read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].item, std::string(14, '\xD2') + "0\xD7\xCE\xCF");
    ASSERT_TRUE(WriteItemSettings(folder_.Path(), 1, 3, read));
    std::vector<ItemSettingsRow> again;
    ASSERT_TRUE(ReadItemSettings(folder_.Path(), 1, 3, LibraryBinder(), again));
    EXPECT_EQ(again, read);

    // The other files it found: a CR before the cut character, which the field splitter drops
    // once the field ends in it; a cut character before that CR, which then ends the field; a
    // tab before the cut character, dropped as the CR is; a form feed and a vertical tab
    // before it, which the splitter drops from a field's end as it drops a blank.
    const struct {
        std::string file;
        std::string field; // the first row's first field, or its fourth (the second file)
    } more[] = {
        {"\r\x8A", ""},
        {std::string("GRearch_Sco\0\0\0\n2_255_NoDa0_10\xCE\xA0\xB9\xBE\xB4\xAC\xBA\xB9\xBE\xB4\xAC\xBA\xF2\r\xF2\r\n", 46),
         "10\xCE\xA0\xB9\xBE\xB4\xAC\xBA\xB9\xBE\xB4\xAC\xBA"},
        {"unt_lE\r\t\x90\r\r\n", "unt"},
        {std::string("\0" "024\f\xF7\n", 7), std::string("\0" "024", 4)},
        {"7\v\f\x90\r\n", "7"},
    };
    for (const auto& m : more) {
        Write("001_0004_itemsettng.ini", m.file);
        ASSERT_TRUE(ReadItemSettings(folder_.Path(), 1, 4, LibraryBinder(), read));
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.size() == 1 ? read[0].module : read[1].colour, m.field);
        ASSERT_TRUE(WriteItemSettings(folder_.Path(), 1, 5, read));
        ASSERT_TRUE(ReadItemSettings(folder_.Path(), 1, 5, LibraryBinder(), again));
        EXPECT_EQ(again, read);
    }
}

TEST_F(DisplaySettingsFiles, AWriteThatFailsSaysWhyAndLeavesWhatIsThere)
{
    // Each failure names the file it could not write and the system's cause.
    std::vector<WriterFailure> failures;
    const std::string missing = folder_.Path() + "missing/";
    EXPECT_FALSE(WriteItemSettings(missing, 1, 2, {{"1", "A", "", "0", "", "", true}}, &failures));
    EXPECT_FALSE(WriteTermSetting(3, missing, &failures));
    EXPECT_FALSE(WriteTypeSettings(missing, CLastTypeMap(), &failures));
    EXPECT_TRUE(CopyDisplaySettings(missing, folder_.Path() + "gone/", &failures)) << "nothing to copy is no failure";
    const std::vector<std::string> paths = {missing + "001_0002_itemsettng.ini", missing + kTermSettingName,
                                            missing + kTypeSettingName};
    ASSERT_EQ(failures.size(), paths.size());
    for (size_t n = 0; n < paths.size(); ++n) {
        EXPECT_EQ(failures[n].path, paths[n]);
        EXPECT_EQ(failures[n].step, WriterStep::WriteFile);
        EXPECT_EQ(failures[n].error, ENOENT);
        EXPECT_EQ(failures[n].Text(), "cannot write " + paths[n] + ": " + std::strerror(ENOENT));
    }

    // A folder in the file's place stays a folder.
    MakeFolder("001_0002_itemsettng.ini/keep");
    failures.clear();
    EXPECT_FALSE(WriteItemSettings(folder_.Path(), 1, 2, {}, &failures));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, folder_.Path() + "001_0002_itemsettng.ini");
    EXPECT_EQ(failures[0].error, EISDIR);
    EXPECT_TRUE(FolderExists(folder_.Path() + "001_0002_itemsettng.ini/keep"));
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder_.Path(), entries));
    EXPECT_EQ(entries.size(), 1u) << "no temporary left behind";
}

TEST_F(DisplaySettingsFiles, CopyTakesTheItemFilesAndTypeSettingsOnly)
{
    TempFolder destination;
    Write("001_0002_itemsettng.ini", "one");
    Write("010_0100_ItemSettng.ini", "two");
    Write(kTypeSettingName, "001_0002\r\n");
    Write(kTermSettingName, "001\r\n");
    Write("itemsettng.ini", "not a key's");
    Write("notes.txt", "x");
    MakeFolder("002_0003_itemsettng.ini");
    ASSERT_TRUE(WriteWholeFile(destination.Path() + "001_0002_itemsettng.ini", "old"));

    std::vector<WriterFailure> failures;
    ASSERT_TRUE(CopyDisplaySettings(destination.Path(), folder_.Path(), &failures));
    EXPECT_TRUE(failures.empty());
    std::vector<FolderEntry> copied;
    ASSERT_TRUE(ListFolder(destination.Path(), copied));
    std::vector<std::string> names;
    for (const FolderEntry& entry : copied)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"001_0002_itemsettng.ini", "010_0100_ItemSettng.ini", kTypeSettingName}));
    EXPECT_EQ(ReadFile(destination.Path() + "001_0002_itemsettng.ini"), "one");
    EXPECT_EQ(ReadFile(destination.Path() + "010_0100_ItemSettng.ini"), "two");

    // Into a folder that is not there: a failure for each file, named where it was to go.
    EXPECT_FALSE(CopyDisplaySettings(destination.Path() + "gone/", folder_.Path(), &failures));
    std::vector<std::string> failed;
    for (const WriterFailure& failure : failures)
        failed.push_back(failure.path);
    EXPECT_EQ(failed, (std::vector<std::string>{destination.Path() + "gone/001_0002_itemsettng.ini",
                                                destination.Path() + "gone/010_0100_ItemSettng.ini",
                                                destination.Path() + "gone/" + kTypeSettingName}));
}

TEST_F(DisplaySettingsFiles, StationFoldersAreListedInOrderAndOnlyStationNumbers)
{
    MakeFolder("sta003");
    MakeFolder("sta001");
    MakeFolder("STA010");
    MakeFolder("staff");
    MakeFolder("sta999");
    MakeFolder("sta");
    Write("sta004", "a file");
    EXPECT_EQ(ListStationFolders(folder_.Path()), (std::vector<int>{1, 3, 10}));
    EXPECT_TRUE(ListStationFolders(folder_.Path() + "none/").empty());
}

TEST_F(DisplaySettingsFiles, NoMoreStationFoldersThanAStationListHolds)
{
    // 300 station folders, the same stations under two spellings.
    for (int station = 0; station < 256; ++station)
        MakeFolder(Format("sta%03d", station));
    for (int station = 0; station < 44; ++station)
        MakeFolder(Format("sta%02d", station));
    const std::vector<int> stations = ListStationFolders(folder_.Path());
    ASSERT_EQ(stations.size(), static_cast<size_t>(kMaxStationFolders));
}

TEST_F(DisplaySettingsFiles, TypesAreTheInfFilesOfTheStationFolder)
{
    MakeFolder("sta002/0007.inf");
    Write("sta002/0012.INF", "");
    Write("sta002/0005.inf", "");
    Write("sta002/0003.typ", "");
    MakeFolder("sta003");
    Write("sta003/0001.inf", "");
    const std::string station = folder_.Path() + "sta002/";
    EXPECT_EQ(ListTypeFiles(folder_.Path(), 2),
              (std::vector<TypeFile>{{5, station + "0005.inf"}, {12, station + "0012.INF"}}));
    EXPECT_TRUE(ListTypeFiles(folder_.Path(), 4).empty());
}

TEST_F(DisplaySettingsFiles, ATypeFileIsFoundByOneRuleAndReadUnderTheNameListed)
{
    // Names and cases a copied or hand-made settings folder may hold.
    MakeFolder("STA004");
    Write("STA004/5.inf", "");
    Write("STA004/0012.INF", "");
    Write("STA004/abc.inf", "");
    Write("STA004/0012x.inf", "");
    Write("STA004/1234567890.inf", "");
    Write("STA004/0003.typ", "");
    MakeFolder("sta006");
    Write("sta006/12.inf", "");
    Write("sta006/0012.inf", "");
    Write("sta006/0012.INF", "");
    Write("sta006/007.INF", "");
    Write("sta006/0007.Inf", "");

    const std::string upper = folder_.Path() + "STA004/";
    const std::string lower = folder_.Path() + "sta006/";
    EXPECT_EQ(ListTypeFiles(folder_.Path(), 4), (std::vector<TypeFile>{{12, upper + "0012.INF"}, {5, upper + "5.inf"}}))
        << "a station folder and type files in any case; a title that is no number names no type";
    EXPECT_EQ(ListTypeFiles(folder_.Path(), 6),
              (std::vector<TypeFile>{{7, lower + "0007.Inf"}, {12, lower + "0012.inf"}}))
        << "one file per type: the one the worker names, else the first listed";

    struct Case {
        int station;
        int type;
        std::string path;
    };
    for (const Case& c : {Case{4, 12, upper + "0012.INF"}, Case{4, 5, upper + "5.inf"}, Case{4, 3, ""},
                          Case{6, 12, lower + "0012.inf"}, Case{6, 7, lower + "0007.Inf"}, Case{5, 12, ""}})
        EXPECT_EQ(FindTypeFile(folder_.Path(), c.station, c.type), c.path) << c.station << " " << c.type;
}

TEST(StationAddresses, LinesThatNameNoStationOrNoAddressAreRefused)
{
    const std::vector<std::string> lines = {
        "1,10.0.0.1",         // 1
        "12, 192.168.1.30 ",  // 2: blanks around fields
        "5,300.1.2.3",        // 3
        "1x,10.0.0.2",        // 4
        "256,10.0.0.3",       // 5
        "7,10.0.0",           // 6
        "8,10.0.0.4.5",       // 7
        "9,10.0.0.4.",        // 8
        "10,a.b.c.d",         // 9
        "",                   // 10: nothing to refuse
        "011,010.0.0.9",      // 11: leading zeros
        "1,10.0.0.7",         // 12: replaces line 1
        "13",                 // 13
        ",10.0.0.13",         // 14
        "14,10..0.1",         // 15
        "15,-1.0.0.1",        // 16
        "255,255.255.255.255" // 17
    };
    const StationAddresses addresses = ParseStationAddresses(lines, LibraryBinder());
    const std::map<std::string, std::string> expected = {
        {"1", "10.0.0.7"}, {"12", "192.168.1.30"}, {"11", "10.0.0.9"}, {"255", "255.255.255.255"}};
    EXPECT_EQ(addresses.entries, expected);
    EXPECT_EQ(addresses.refused, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16}));
}

TEST(StationAddresses, SetFileIsReadFromTheProgramFolder)
{
    ScopedProgramFolder program;
    CFileUtil files;
    std::vector<std::string> lines = {"stale"};
    EXPECT_FALSE(files.ReadSetFile(&lines));
    EXPECT_EQ(lines, std::vector<std::string>{"stale"});

    ASSERT_TRUE(WriteWholeFile(program.Path() + "SetFile.INI", "1,10.0.0.1\r\n2,10.0.0.2\n\r\n3,10.0.0.3"));
    EXPECT_TRUE(files.ReadSetFile(nullptr));
    ASSERT_TRUE(files.ReadSetFile(&lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"1,10.0.0.1", "2,10.0.0.2", "", "3,10.0.0.3"}));
}

} // namespace
