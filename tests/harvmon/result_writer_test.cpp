// gleanor's result writer, driven by records put into the collection stores in code: the
// folder tree and its file names, the .cnt/.dat pairs read back with a plain reader of their
// layout, images and image information, the priority modes, the key list, names from the
// wire, a full disk through the free-space seam, real write failures, the day history, and
// passes against connection threads that keep adding.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "harvmon/harvmon_ini.h"
#include "harvmon/result_statistics.h"
#include "harvmon/result_writer.h"
#include "link/file_util.h"
#include "link/link_context.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/saving_copy.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/read_only_folder.h"

namespace {

// The collect modes the writer tells apart.
constexpr int kDataSave = 0;
constexpr int kNgDataSave = 1;
constexpr int kGraph = 2;

SystemTime At(int day, int hour, int minute, int second, int milliseconds = 0)
{
    SystemTime time = MakeTime(2024, 3, day, hour, minute, second);
    time.milliseconds = static_cast<uint16_t>(milliseconds);
    return time;
}

// One record of a .dat file as a plain reader of the layout sees it.
struct DatRecord {
    SystemTime time;
    std::string data;
};

uint32_t Le(const std::string& bytes, size_t offset, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// The records of a .dat file; a failure when the file does not end at a record's end.
std::vector<DatRecord> ReadDat(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    std::vector<DatRecord> records;
    size_t offset = 0;
    while (offset + 20 <= bytes.size()) {
        DatRecord record;
        uint16_t* words = &record.time.year;
        for (int i = 0; i < 8; ++i)
            words[i] = static_cast<uint16_t>(Le(bytes, offset + 2 * i, 2));
        const uint32_t length = Le(bytes, offset + 16, 4);
        EXPECT_GT(length, 0u) << path;
        if (offset + 20 + length > bytes.size())
            break;
        record.data = bytes.substr(offset + 20, length);
        records.push_back(record);
        offset += 20 + length;
    }
    EXPECT_EQ(offset, bytes.size()) << path << " ends inside a record";
    return records;
}

uint32_t ReadCnt(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.size(), 4u) << path;
    return bytes.size() == 4 ? Le(bytes, 0, 4) : 0xFFFFFFFF;
}

// Every file below the folder, relative to it, with its bytes.
void Walk(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files)
{
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder)
            Walk(folder + entry.name + "/", prefix + entry.name + "/", files);
        else
            files[prefix + entry.name] = ReadFile(folder + entry.name);
    }
}

std::string DataOf(int station, int type, int index, size_t size = 24)
{
    std::string data = Format("s%d t%d r%d|", station, type, index);
    while (data.size() < size)
        data += static_cast<char>('a' + (data.size() * 7 + static_cast<size_t>(index)) % 26);
    data.resize(size);
    return data;
}

class ResultWriterTest : public ::testing::Test {
protected:
    ResultWriterTest() : statistics_(LibraryBinder()), writer_(link_, LibraryBinder(), &statistics_)
    {
        WriterSettings& settings = writer_.Settings();
        settings.resultFolder = results_.Path() + "result";
        settings.settingsFolder = program_.Path() + "fileformat/";
        settings.collectResults = true;
        settings.collectImages = true;
        EXPECT_TRUE(CreateFolders(settings.resultFolder));
        EXPECT_TRUE(CreateFolders(settings.settingsFolder));
        EXPECT_TRUE(WriteWholeFile(settings.settingsFolder + "typesettng.ini", "[x]\r\n"));
    }

    // A type of a station in the settings folder, so the key list holds it.
    void AddType(int station, int type)
    {
        const std::string path = Format("%ssta%03d/%04d.inf", writer_.Settings().settingsFolder.c_str(), station, type);
        ASSERT_TRUE(CreateFolders(FolderOf(path)));
        ASSERT_TRUE(WriteWholeFile(path, "column definitions"));
    }

    void Start(const std::vector<int>& stations)
    {
        writer_.BuildWriterKeyList(stations);
        writer_.StartRun();
        link_.samplingState = SAMPLING_RESULTS_AND_IMAGES;
    }

    // Adds to the store the server fills now, as a connection thread does.
    void Add(int station, int type, TestRecord& record)
    {
        ASSERT_EQ(link_.StoreToFill(link_.storeSelector.load()).AddRecord(station, type, record.Get()), RESULT_STORE_OK);
    }
    void AddData(int station, int type, const SystemTime& time, const std::string& data)
    {
        TestRecord record;
        record.data = data;
        record.arrival = time;
        Add(station, type, record);
    }

    // Passes as the timer runs them, after the sampling end, until the writer stops asking.
    WriterPassResult Drain(int maxPasses = 10)
    {
        link_.samplingState = SAMPLING_STOPPED;
        WriterPassResult result;
        for (int pass = 0; pass < maxPasses; ++pass) {
            result = writer_.RunPass(false);
            if (!result.rearm)
                return result;
        }
        ADD_FAILURE() << "the writer still asks for passes";
        return result;
    }

    std::string Root() const { return writer_.Settings().resultFolder + "/"; }

    // Each .dat with its records; every .cnt checked against the records of its .dat.
    std::map<std::string, std::vector<DatRecord>> Pairs()
    {
        std::map<std::string, std::string> files;
        Walk(Root(), "", files);
        std::map<std::string, std::vector<DatRecord>> pairs;
        for (const auto& [name, bytes] : files) {
            if (HasExtension(name, ".cnt")) {
                const std::string dat = name.substr(0, name.size() - 4) + ".dat";
                const size_t records = files.count(dat) ? ReadDat(Root() + dat).size() : 0;
                EXPECT_EQ(ReadCnt(Root() + name), records) << name;
            } else if (HasExtension(name, ".dat")) {
                EXPECT_TRUE(files.count(name.substr(0, name.size() - 4) + ".cnt")) << name;
                pairs[name] = ReadDat(Root() + name);
            }
        }
        return pairs;
    }

    ScopedProgramFolder program_;
    TempFolder results_;
    LinkContext link_;
    CResultStatistics statistics_;
    CResultWriter writer_;
};

TEST_F(ResultWriterTest, ManyKeysDaysAndHoursLandInTheirPairsWholeAndInOrder)
{
    const int stations[] = {2, 1, 7};
    const int types[] = {5, 12};
    for (const int station : stations)
        for (const int type : types)
            AddType(station, type);
    Start({2, 1, 7});
    ASSERT_EQ(writer_.WriterKeyList().size(), 6u);

    // Per key: two records in one minute, the next minute, the next hour, after midnight.
    const SystemTime times[] = {At(5, 23, 15, 7, 45), At(5, 23, 15, 59), At(5, 23, 16, 2), At(6, 0, 0, 1),
                                At(6, 0, 0, 30)};
    std::map<std::pair<int, int>, std::vector<std::string>> pushed;
    int index = 0;
    // Over several passes, so pairs go on across passes and both stores.
    for (const SystemTime& time : times) {
        for (const int station : stations)
            for (const int type : types) {
                const std::string data = DataOf(station, type, index, 24 + static_cast<size_t>(index % 5) * 100);
                ++index;
                AddData(station, type, time, data);
                pushed[{station, type}].push_back(data);
            }
        EXPECT_TRUE(writer_.RunPass(false).rearm);
    }
    // What the removals of the run left for the connections to free goes with its last pass.
    EXPECT_GT(link_.resultBuffers.SetAsideCount(), 0u);
    Drain();
    EXPECT_EQ(link_.resultBuffers.SetAsideCount(), 0u);

    const auto pairs = Pairs();
    std::map<std::pair<int, int>, std::vector<std::string>> stored;
    for (const auto& [name, records] : pairs) {
        int station = 0, type = 0;
        ASSERT_EQ(std::sscanf(std::string(FileNameOf(name)).c_str(), "%d_%d_", &station, &type), 2) << name;
        for (const DatRecord& record : records)
            stored[{station, type}].push_back(record.data);
    }
    EXPECT_EQ(stored, pushed) << "lost, duplicated or out of order";
    const std::string pair = Format("%03d_%04d", 1, 5);
    EXPECT_EQ(pairs.at("20240305/2300/" + pair + "_231507.dat").size(), 2u);
    EXPECT_EQ(pairs.at("20240305/2300/" + pair + "_231507.dat")[0].time, times[0]);
    EXPECT_EQ(pairs.at("20240305/2300/" + pair + "_231602.dat").size(), 1u);
    EXPECT_EQ(pairs.at("20240306/0000/" + pair + "_000001.dat").size(), 2u);
    EXPECT_EQ(pairs.size(), 6u * 3u);
    EXPECT_EQ(writer_.Counts().processedResults, 30);

    // One settings copy per hour folder, named after the first record written there.
    std::set<std::string> copies;
    std::map<std::string, std::string> files;
    Walk(Root(), "", files);
    for (const auto& [name, bytes] : files)
        if (name.find("/fileformat_") != std::string::npos)
            copies.insert(name);
    EXPECT_EQ(copies, (std::set<std::string>{"20240305/2300/fileformat_231507/sta001/0005.inf",
                                             "20240305/2300/fileformat_231507/sta001/0012.inf",
                                             "20240305/2300/fileformat_231507/sta002/0005.inf",
                                             "20240305/2300/fileformat_231507/sta002/0012.inf",
                                             "20240305/2300/fileformat_231507/sta007/0005.inf",
                                             "20240305/2300/fileformat_231507/sta007/0012.inf",
                                             "20240305/2300/fileformat_231507/typesettng.ini",
                                             "20240306/0000/fileformat_000001/sta001/0005.inf",
                                             "20240306/0000/fileformat_000001/sta001/0012.inf",
                                             "20240306/0000/fileformat_000001/sta002/0005.inf",
                                             "20240306/0000/fileformat_000001/sta002/0012.inf",
                                             "20240306/0000/fileformat_000001/sta007/0005.inf",
                                             "20240306/0000/fileformat_000001/sta007/0012.inf",
                                             "20240306/0000/fileformat_000001/typesettng.ini"}));
    EXPECT_EQ(writer_.SettingFolderList(),
              (std::vector<std::string>{Root() + "20240305/2300/fileformat_231507/",
                                        Root() + "20240306/0000/fileformat_000001/"}));
    EXPECT_FALSE(link_.stores[0].HasRecords(-1, -1) || link_.stores[1].HasRecords(-1, -1));
}

TEST_F(ResultWriterTest, TheSameHourAndMinuteOfALaterDayBeginsItsOwnPair)
{
    AddType(1, 5);
    Start({1});
    AddData(1, 5, At(5, 10, 15, 7), "first day");
    AddData(1, 5, At(6, 10, 15, 30), "second day");
    AddData(1, 5, MakeTime(2025, 3, 6, 10, 15, 40), "a year on");
    Drain();
    const auto pairs = Pairs();
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs.at("20240305/1000/001_0005_101507.dat")[0].data, "first day");
    EXPECT_EQ(pairs.at("20240306/1000/001_0005_101530.dat")[0].data, "second day");
    EXPECT_EQ(pairs.at("20250306/1000/001_0005_101540.dat")[0].data, "a year on");
}

TEST_F(ResultWriterTest, ARecordWithoutDataTurnsTheWholePairOver)
{
    AddType(1, 5);
    Start({1});
    AddData(1, 5, At(5, 10, 15, 7), "one");
    TestRecord imageOnly;
    imageOnly.images.push_back({{'x'}, "A.bmp"});
    imageOnly.arrival = At(5, 10, 16, 1);
    Add(1, 5, imageOnly);
    AddData(1, 5, At(5, 10, 16, 30), "two");
    Drain();
    // The later data record goes into the pair its .cnt counts, not into the earlier .dat.
    const auto pairs = Pairs();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs.at("20240305/1000/001_0005_101507.dat").size(), 1u);
    ASSERT_EQ(pairs.at("20240305/1000/001_0005_101601.dat").size(), 1u);
    EXPECT_EQ(pairs.at("20240305/1000/001_0005_101601.dat")[0].data, "two");
    EXPECT_EQ(ReadFile(Root() + "20240305/1000/001_0005_101601_101000_A.bmp"), "x");
}

TEST_F(ResultWriterTest, ImagesAndInformationLieUnderTheirSequenceTextsAndAreNeverAppendedTo)
{
    AddType(1, 5);
    Start({1});
    // An image-only record first in its pair: its second and millisecond.
    TestRecord first;
    first.images.push_back({{'0'}, "A.bmp"});
    first.arrival = At(5, 10, 15, 7, 45);
    Add(1, 5, first);
    // Three data records with images and information: 000001 to 000003.
    for (int i = 1; i <= 3; ++i) {
        TestRecord record;
        record.data = DataOf(1, 5, i);
        record.images.push_back({{'a', static_cast<char>('0' + i)}, "A.bmp"});
        record.images.push_back({{'b', static_cast<char>('0' + i)}, "B.bmp"});
        record.images.push_back({{}, "empty.bmp"});
        record.info = ImageInfoText("OK", "2024/03/05", "10:15:08", {"A.bmp", "B.bmp"});
        record.arrival = At(5, 10, 15, 8, i);
        Add(1, 5, record);
    }
    // Image-only records that take the number of the last data record, as after a count limit:
    // the first of a second lies under it; in the third record's second, and a second one in
    // the same second, each is written whole under its own second and millisecond.
    TestRecord late;
    late.images.push_back({{'l', 'a'}, "A.bmp"});
    late.images.push_back({{'l', 'c'}, "C.bmp"});
    late.arrival = At(5, 10, 15, 8, 500);
    Add(1, 5, late);
    TestRecord next;
    next.images.push_back({{'n', '1'}, "A.bmp"});
    next.arrival = At(5, 10, 15, 9, 100);
    Add(1, 5, next);
    TestRecord again;
    again.images.push_back({{'n', '2'}, "A.bmp"});
    again.arrival = At(5, 10, 15, 9, 600);
    Add(1, 5, again);
    Drain();

    std::map<std::string, std::string> files;
    Walk(Root() + "20240305/1000/", "", files);
    std::map<std::string, std::string> images;
    for (const auto& [name, bytes] : files)
        if (name.find('/') == std::string::npos && !HasExtension(name, ".cnt") && !HasExtension(name, ".dat"))
            images[name] = bytes;
    const std::string info = ImageInfoText("OK", "2024/03/05", "10:15:08", {"A.bmp", "B.bmp"});
    EXPECT_EQ(images, (std::map<std::string, std::string>{
                          {"001_0005_101507_107045_A.bmp", "0"},
                          {"001_0005_101508_000001_A.bmp", "a1"},
                          {"001_0005_101508_000001_B.bmp", "b1"},
                          {"001_0005_101508_000001_image.inf", info},
                          {"001_0005_101508_000002_A.bmp", "a2"},
                          {"001_0005_101508_000002_B.bmp", "b2"},
                          {"001_0005_101508_000002_image.inf", info},
                          {"001_0005_101508_000003_A.bmp", "a3"},
                          {"001_0005_101508_000003_B.bmp", "b3"},
                          {"001_0005_101508_000003_image.inf", info},
                          {"001_0005_101508_108500_A.bmp", "la"},
                          {"001_0005_101508_108500_C.bmp", "lc"},
                          {"001_0005_101509_000003_A.bmp", "n1"},
                          {"001_0005_101509_109600_A.bmp", "n2"},
                      }));
    // Every file is whole, and none that anything looks for by its number lies elsewhere:
    // nothing to tell.
    EXPECT_EQ(writer_.Counts().renamedImages, 0);
    EXPECT_EQ(writer_.Counts().LeftOut(), 0);
    EXPECT_EQ(writer_.Counts().processedImages, 7);
    EXPECT_EQ(writer_.Counts().collidedImages, 0);
}

TEST_F(ResultWriterTest, AResultWithDataWhoseNamesAnEarlierRunLeftIsWrittenElsewhereAndCounted)
{
    AddType(1, 5);
    Start({1});
    // The image of an earlier run's first result of that second, whose data file is gone.
    const std::string hour = Root() + "20240305/1000/";
    ASSERT_TRUE(CreateFolders(hour));
    ASSERT_TRUE(WriteWholeFile(hour + "001_0005_101507_000001_A.bmp", "earlier"));
    TestRecord record;
    record.data = "now";
    record.images.push_back({{'n'}, "A.bmp"});
    record.info = ImageInfoText("OK", "2024/03/05", "10:15:07", {"A.bmp"});
    record.arrival = At(5, 10, 15, 7, 45);
    Add(1, 5, record);
    Drain();
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_000001_A.bmp"), "earlier");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045_A.bmp"), "n");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045_image.inf"), record.info);
    // The replay looks for the result's files under its number: the user is told.
    EXPECT_EQ(writer_.Counts().renamedImages, 2);
    EXPECT_EQ(writer_.Counts().collidedImages, 0);
}

TEST_F(ResultWriterTest, AFileTakenUnderBothSequenceTextsIsLeftAloneAndTheResultGoesWholeUnderTheNextNumber)
{
    AddType(1, 5);
    Start({1});
    const std::string hour = Root() + "20240305/1000/";
    ASSERT_TRUE(CreateFolders(hour));
    ASSERT_TRUE(WriteWholeFile(hour + "001_0005_101507_107045_A.bmp", "earlier"));
    TestRecord record;
    record.images.push_back({{'n'}, "A.bmp"});
    record.images.push_back({{'m'}, "M.bmp"});
    record.arrival = At(5, 10, 15, 7, 45);
    Add(1, 5, record);
    Drain();
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045_A.bmp"), "earlier");
    EXPECT_FALSE(FileExists(hour + "001_0005_101507_107045_M.bmp"));
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045-2_A.bmp"), "n");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045-2_M.bmp"), "m");
    EXPECT_EQ(writer_.Counts().collidedImages, 0);
    EXPECT_EQ(writer_.Counts().LeftOut(), 0);
}

TEST_F(ResultWriterTest, ImageOnlyResultsStampedInTheSameMillisecondAllKeepTheirFiles)
{
    AddType(1, 5);
    Start({1});
    // The server completes results together when it falls behind: three in one millisecond.
    for (const char tag : {'a', 'b', 'c'}) {
        TestRecord record;
        record.images.push_back({{tag}, "A.bmp"});
        record.images.push_back({{tag, tag}, "B.bmp"});
        record.arrival = At(5, 10, 15, 7, 45);
        Add(1, 5, record);
    }
    Drain();
    const std::string hour = Root() + "20240305/1000/";
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045_A.bmp"), "a");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045_B.bmp"), "aa");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045-2_A.bmp"), "b");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045-2_B.bmp"), "bb");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045-3_A.bmp"), "c");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_107045-3_B.bmp"), "cc");
    EXPECT_EQ(writer_.Counts().collidedImages, 0);
    EXPECT_EQ(writer_.Counts().LeftOut(), 0);
    EXPECT_EQ(writer_.Counts().processedImages, 3);
}

TEST_F(ResultWriterTest, NamesFromTheWireStayInsideTheHourFolderOrAreRefused)
{
    AddType(1, 5);
    Start({1});
    struct Case {
        std::string name;
        bool written;
    };
    const std::vector<Case> cases = {
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {".hidden", false},
        {"c:x", false},
        {"tab\tname", false},
        {std::string(259, 'n'), false},
        // Longer than a file name may be once the writer's prefix is in front.
        {std::string(240, 'n'), false},
        {"\x83\x5c.bmp", true},                  // CP932 whose second byte is a backslash: one character
        {"\x82\xa0\x82\xa2.bmp", true},          // CP932 without one
        {std::string(200, 'k') + ".bmp", true}, // long but fits
        {"plain.bmp", true},
    };
    TestRecord record;
    record.data = "data";
    for (const Case& c : cases)
        record.images.push_back({{'z'}, c.name});
    record.arrival = At(5, 10, 15, 7);
    Add(1, 5, record);
    // An image with bytes but without a name is kept by the store and refused here.
    TestRecord nameless;
    nameless.data = "data2";
    nameless.images.push_back({{'q'}, ""});
    nameless.arrival = At(5, 10, 15, 8);
    Add(1, 5, nameless);
    const WriterPassResult result = Drain();
    EXPECT_FALSE(result.writeFailed) << writer_.LastFailure().Text();

    std::map<std::string, std::string> files;
    Walk(results_.Path(), "", files);
    std::set<std::string> images;
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(name.rfind("result/20240305/1000/", 0), 0u) << name << " lies outside the hour folder";
        if (name.find("fileformat_") == std::string::npos && !HasExtension(name, ".cnt") &&
            !HasExtension(name, ".dat"))
            images.insert(name.substr(std::string("result/20240305/1000/").size()));
    }
    std::set<std::string> expected;
    int refused = 0;
    for (const Case& c : cases) {
        if (c.written)
            expected.insert("001_0005_101507_000001_" + c.name);
        else
            ++refused;
    }
    EXPECT_EQ(images, expected);
    EXPECT_EQ(writer_.Counts().refusedNames, refused + 1);
    EXPECT_EQ(Pairs().at("20240305/1000/001_0005_101507.dat").size(), 2u);
}

// The numbers from `first` up to `end`.
std::vector<int> Indexes(int first, int end)
{
    std::vector<int> indexes;
    for (int i = first; i < end; ++i)
        indexes.push_back(i);
    return indexes;
}

std::vector<int> Without(std::vector<int> indexes, int left)
{
    indexes.erase(std::remove(indexes.begin(), indexes.end(), left), indexes.end());
    return indexes;
}

// `count` judgements, OK but for the NG at the indexes given.
std::vector<const char*> ManyOkAndNg(int count, const std::vector<int>& ng)
{
    std::vector<const char*> judgements(static_cast<size_t>(count), "OK");
    for (const int i : ng)
        judgements[static_cast<size_t>(i)] = "NG";
    return judgements;
}

TEST_F(ResultWriterTest, PriorityModesThinByTheBacklogMark)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<const char*> judgements; // nullptr: no image information
        std::vector<int> written;            // indexes of the records on disk
        int fedToStatistics;
    };
    const Case cases[] = {
        {"graph priority drops the oldest of five", kGraph, {"OK", "OK", "OK", "OK", "OK"}, {1, 2, 3, 4}, 4},
        {"NG priority keeps NG, drops the rest while behind", kNgDataSave,
         {"NG", nullptr, "ng", "OK", "OK"}, {0, 2, 3, 4}, 4},
        {"data-save priority drops nothing and feeds nothing", kDataSave, {"OK", "OK", "OK", "OK", "OK"},
         {0, 1, 2, 3, 4}, 0},
        {"graph priority drops the oldest of forty, then writes the rest", kGraph,
         std::vector<const char*>(40, "OK"), Indexes(1, 40), 39},
        {"NG priority behind by forty keeps the NG, drops the OK after it, then writes the rest", kNgDataSave,
         ManyOkAndNg(40, {0}), Without(Indexes(0, 40), 1), 39},
        {"NG priority: the NG written in the pass no longer count as queued", kNgDataSave, {"NG", "NG", "NG", "OK"},
         {0, 1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder results;
        LinkContext link;
        CResultStatistics statistics(LibraryBinder());
        CResultWriter writer(link, LibraryBinder(), &statistics);
        writer.Settings() = writer_.Settings();
        writer.Settings().resultFolder = results.Path();
        writer.Settings().collectMode = c.mode;
        writer.Settings().shownStation = 1;
        writer.Settings().shownType = 5;
        AddType(1, 5);
        writer.BuildWriterKeyList({1});
        writer.StartRun();
        for (size_t i = 0; i < c.judgements.size(); ++i) {
            TestRecord record;
            record.data = DataOf(1, 5, static_cast<int>(i));
            if (c.judgements[i])
                record.info = ImageInfoText(c.judgements[i], "2024/03/05", "10:15:07", {});
            record.arrival = At(5, 10, 15, 7, static_cast<int>(i));
            ASSERT_EQ(link.StoreToFill(link.storeSelector.load()).AddRecord(1, 5, record.Get()), RESULT_STORE_OK);
        }
        writer.RunPass(false);
        writer.RunPass(false);
        const auto records = ReadDat(results.Path() + "20240305/1000/001_0005_101507.dat");
        std::vector<int> written;
        for (const DatRecord& record : records)
            for (size_t i = 0; i < c.judgements.size(); ++i)
                if (record.data == DataOf(1, 5, static_cast<int>(i)))
                    written.push_back(static_cast<int>(i));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(writer.Counts().processedResults, static_cast<int>(c.judgements.size()));
        EXPECT_EQ(link.resultBuffers.StoredBytes(), 0u) << "every record taken out";
        EXPECT_EQ(static_cast<int>(statistics.RecentRecords().size()), c.fedToStatistics);
    }
}

TEST_F(ResultWriterTest, OnlyTheShownKeyFeedsTheStatisticsWithItsImagePaths)
{
    AddType(1, 5);
    AddType(1, 6);
    writer_.Settings().collectMode = kGraph;
    writer_.Settings().shownStation = 1;
    writer_.Settings().shownType = 6;
    Start({1});
    TestRecord shown;
    shown.data = "shown";
    shown.images.push_back({{'p'}, "P.bmp"});
    shown.arrival = At(5, 10, 15, 7);
    Add(1, 6, shown);
    AddData(1, 5, At(5, 10, 15, 7), "other");
    Drain();
    ASSERT_EQ(statistics_.RecentRecords().size(), 1u);
    const KeptRecord& kept = *statistics_.RecentRecords().front();
    EXPECT_EQ(std::string(kept.data.begin(), kept.data.end()), "shown");
    ASSERT_EQ(kept.images.size(), 1u);
    EXPECT_EQ(kept.images[0].fileName, Root() + "20240305/1000/001_0006_101507_000001_P.bmp");
}

TEST_F(ResultWriterTest, TheKeyListTakesEachStationsNumberedInfFilesInStationOrder)
{
    AddType(3, 2);
    AddType(3, 1);
    AddType(1, 5);
    const std::string folder = writer_.Settings().settingsFolder;
    ASSERT_TRUE(CreateFolders(folder + "sta003/0009.inf/"));
    ASSERT_TRUE(WriteWholeFile(folder + "sta003/abc.inf", ""));
    ASSERT_TRUE(WriteWholeFile(folder + "sta003/0004.typ", ""));
    ASSERT_TRUE(WriteWholeFile(folder + "sta001/0007.INF", ""));
    writer_.BuildWriterKeyList({3, 1, 4});
    EXPECT_EQ(writer_.WriterKeyList(),
              (std::vector<WriterKey>{{3, 1}, {3, 2}, {1, 5}, {1, 7}}));
}

TEST_F(ResultWriterTest, RecordsOfKeysOutsideTheListAreDroppedAndCounted)
{
    AddType(1, 5);
    Start({1});
    AddData(1, 5, At(5, 10, 15, 7), "listed");
    AddData(2, 5, At(5, 10, 15, 7), "unlisted");
    AddData(1, 9, At(5, 10, 15, 7), "unlisted");
    // With an empty key list the selector still flips each pass.
    const WriterPassResult result = Drain(4);
    EXPECT_FALSE(result.rearm);
    EXPECT_EQ(writer_.Counts().unlistedDropped, 2);
    EXPECT_EQ(Pairs().size(), 1u);

    writer_.BuildWriterKeyList({});
    const int selector = link_.storeSelector.load();
    writer_.RunPass(false);
    EXPECT_NE(link_.storeSelector.load(), selector);
}

TEST_F(ResultWriterTest, WhatIsLeftOutIsToldOnceOfEachKindAndEachKeyWithoutSettings)
{
    AddType(1, 5);
    Start({1});
    // Each step puts its records into the store being filled and runs the two passes that
    // take them, as the timer does.
    struct Step {
        const char* what;
        int listed;                  // records of station 1, type 5
        std::vector<WriterKey> unlisted; // records of keys without settings
        const char* imageName;       // a listed record with this image, or none
        bool leftOut;
        bool told;
    };
    const Step steps[] = {
        {"a first record without settings is told", 1, {{2, 7}}, nullptr, true, true},
        {"more of the same key while others are written is not told again", 2, {{2, 7}, {2, 7}}, nullptr, true, false},
        {"passes with nothing to write", 0, {}, nullptr, false, false},
        {"records written whole", 3, {}, nullptr, false, false},
        {"the same key after them", 0, {{2, 7}}, nullptr, true, false},
        {"another key without settings is told", 0, {{3, 1}}, nullptr, true, true},
        {"another kind, an image name that cannot be a file's, is told", 0, {}, "a/b", true, true},
        {"and again not", 0, {{3, 1}}, "c/d", true, false},
    };
    int second = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (int i = 0; i < step.listed; ++i)
            AddData(1, 5, At(5, 10, 15, second++ % 60), "listed");
        for (const WriterKey& key : step.unlisted)
            AddData(key.station, key.type, At(5, 10, 15, second++ % 60), "unlisted");
        if (step.imageName) {
            TestRecord record;
            record.data = "with an image";
            record.images.push_back({{'i'}, step.imageName});
            record.arrival = At(5, 10, 15, second++ % 60);
            Add(1, 5, record);
        }
        WriterPassResult seen;
        for (int pass = 0; pass < 2; ++pass) {
            const WriterPassResult result = writer_.RunPass(false);
            seen.leftOut = seen.leftOut || result.leftOut;
            seen.leftOutNew = seen.leftOutNew || result.leftOutNew;
        }
        EXPECT_EQ(seen.leftOut, step.leftOut);
        EXPECT_EQ(seen.leftOutNew, step.told);
    }
    EXPECT_EQ(writer_.Counts().unlistedDropped, 6);
    EXPECT_EQ(writer_.Counts().refusedNames, 2);
    EXPECT_EQ(writer_.Counts().written, 8);
    EXPECT_EQ(writer_.UnlistedKeys(), (std::vector<WriterKey>{{2, 7}, {3, 1}}));

    // The dialog's counters reset (a station switch) restart what it shows, not what was left
    // out since the run began, nor what the user was told of it; a new run starts both anew.
    writer_.ResetCounts();
    EXPECT_EQ(writer_.Counts().written, 0);
    EXPECT_EQ(writer_.Counts().processedResults, 0);
    EXPECT_EQ(writer_.Counts().unlistedDropped, 6);
    EXPECT_EQ(writer_.Counts().refusedNames, 2);
    EXPECT_EQ(writer_.UnlistedKeys(), (std::vector<WriterKey>{{2, 7}, {3, 1}}));
    for (const bool newRun : {false, true}) {
        if (newRun) {
            writer_.StartRun();
            EXPECT_TRUE(writer_.UnlistedKeys().empty());
            EXPECT_EQ(writer_.Counts().LeftOut(), 0);
        }
        AddData(2, 7, At(5, 10, 16, newRun ? 1 : 0), "unlisted");
        writer_.RunPass(false);
        EXPECT_EQ(writer_.RunPass(false).leftOutNew, newRun) << newRun;
    }
    EXPECT_EQ(writer_.Counts().unlistedDropped, 1);
}

TEST_F(ResultWriterTest, ALowDiskEndsTheRunOnceAndCountsWhatWasQueued)
{
    AddType(1, 5);
    AddType(1, 6);
    uint64_t available = 0;
    writer_.SetFreeSpaceQuery([&available](const std::string&, DiskSpace& space) {
        space.total = 2000;
        space.available = available;
        return true;
    });
    Start({1});
    // Exactly a twentieth free is enough.
    available = 100;
    AddData(1, 5, At(5, 10, 15, 7), "written");
    WriterPassResult result = writer_.RunPass(false);
    result = writer_.RunPass(false);
    EXPECT_TRUE(result.rearm);
    EXPECT_FALSE(result.diskLow);
    EXPECT_EQ(Pairs().size(), 1u);

    // One byte less: the notice, the end, and every queued record counted as lost.
    available = 99;
    for (int i = 0; i < 3; ++i)
        AddData(1, 5, At(5, 10, 16, i), "queued");
    AddData(1, 6, At(5, 10, 16, 0), "queued");
    // The first pass finds the store it drains empty and asks nothing of the disk.
    result = writer_.RunPass(false);
    EXPECT_FALSE(result.diskLow);
    EXPECT_TRUE(result.rearm);
    result = writer_.RunPass(false);
    EXPECT_TRUE(result.diskLow);
    EXPECT_TRUE(result.endSampling);
    EXPECT_FALSE(result.rearm);
    EXPECT_EQ(result.lostRecords, 4);
    EXPECT_EQ(writer_.Counts().lost, 4);
    EXPECT_EQ(Pairs().size(), 1u);
    // The run has ended: nothing is left to write and the writer asks for no more passes.
    link_.samplingState = SAMPLING_STOPPED;
    EXPECT_FALSE(writer_.RunPass(false).rearm);

    // A query that fails counts as room.
    writer_.SetFreeSpaceQuery([](const std::string&, DiskSpace&) { return false; });
    AddData(1, 5, At(5, 10, 17, 0), "written");
    Drain();
    EXPECT_EQ(Pairs().size(), 2u);
}

TEST_F(ResultWriterTest, TheRealFreeSpaceQueryReadsTheFileSystem)
{
    DiskSpace space;
    ASSERT_TRUE(QueryDiskSpace(results_.Path(), space));
    EXPECT_GT(space.total, 0u);
    EXPECT_LE(space.available, space.total);
    EXPECT_FALSE(QueryDiskSpace(results_.Path() + "missing/", space));
}

// A queue longer than the writer removes at once is written whole, in order and once, in one
// pass; what comes after it goes on in the next.
TEST_F(ResultWriterTest, ALongQueueIsWrittenOnceAndInOrder)
{
    AddType(1, 5);
    Start({1});
    std::vector<std::string> pushed;
    const auto push = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int index = static_cast<int>(pushed.size());
            pushed.push_back(DataOf(1, 5, index, 300));
            AddData(1, 5, At(5, 10, 15, 7, index), pushed.back());
        }
    };
    push(CResultStore::kRemoveBatch * 2 + 5);
    link_.FlipStoreSelector();
    writer_.RunPass(false);
    EXPECT_EQ(link_.stores[0].GetRecordCount(1, 5) + link_.stores[1].GetRecordCount(1, 5), 0) << "one pass takes all";
    push(3);
    Drain();
    const auto pairs = Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    std::vector<std::string> written;
    for (const DatRecord& record : pairs.begin()->second)
        written.push_back(record.data);
    EXPECT_EQ(written, pushed);
    EXPECT_EQ(writer_.Counts().written, static_cast<int>(pushed.size()));
    EXPECT_EQ(link_.resultBuffers.StoredBytes(), 0u);
}

// A write the file system refuses, in a child whose files may not grow past a limit: the pass
// reports the failure once, empties the stores, and what lies on disk stays whole; the records
// lost are those not written, however many were written before the failure.
TEST_F(ResultWriterTest, AFileSizeLimitFailsThePassAndLeavesWholeRecords)
{
    AddType(1, 5);
    Start({1});
    constexpr int kRecords = 40;
    for (int i = 0; i < kRecords; ++i)
        AddData(1, 5, At(5, 10, 15, 7, i), DataOf(1, 5, i, 4000));
    EXPECT_EQ(RunWithFileSizeLimit(90000,
                                   [&] {
                                       link_.FlipStoreSelector();
                                       WriterPassResult result = writer_.RunPass(false);
                                       int code = result.writeFailed && result.endSampling && !result.rearm &&
                                                          result.lostRecords == kRecords - writer_.Counts().written
                                                      ? 0
                                                      : 1;
                                       // While the notice is up, a pass ends the run again but never
                                       // asks for another one.
                                       result = writer_.RunPass(true);
                                       if (result.rearm || !result.endSampling || result.lostRecords != 0 ||
                                           result.writeFailed)
                                           code |= 2;
                                       return code;
                                   }),
              0);
    const auto pairs = Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    const auto& records = pairs.begin()->second;
    EXPECT_GT(records.size(), static_cast<size_t>(CResultStore::kRemoveBatch)) << "failed after a batch was removed";
    EXPECT_LT(records.size(), static_cast<size_t>(kRecords));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].data, DataOf(1, 5, static_cast<int>(i), 4000));
}

TEST_F(ResultWriterTest, AFolderThatCannotBeMadeFailsThePassOnce)
{
    AddType(1, 5);
    // The result folder is a file: no day folder can be made below it.
    writer_.Settings().resultFolder = results_.Path() + "file";
    ASSERT_TRUE(WriteWholeFile(writer_.Settings().resultFolder, "x"));
    Start({1});
    AddData(1, 5, At(5, 10, 15, 7), "a");
    AddData(1, 5, At(5, 10, 15, 8), "b");
    link_.FlipStoreSelector();
    const WriterPassResult result = writer_.RunPass(false);
    EXPECT_TRUE(result.writeFailed);
    EXPECT_NE(result.failure.path.find("20240305"), std::string::npos) << result.failure.Text();
    EXPECT_EQ(result.failure.step, WriterStep::CreateFolder);
    EXPECT_EQ(result.failure.error, ENOTDIR) << result.failure.Text();
    EXPECT_TRUE(result.endSampling);
    EXPECT_FALSE(result.rearm);
    EXPECT_EQ(result.lostRecords, 2);
}

TEST_F(ResultWriterTest, ACountFileThatCannotBeReopenedFailsTheKey)
{
    AddType(1, 5);
    Start({1});
    AddData(1, 5, At(5, 10, 15, 7), "a");
    link_.FlipStoreSelector();
    ASSERT_FALSE(writer_.RunPass(false).writeFailed);
    const std::string count = Root() + "20240305/1000/001_0005_101507.cnt";
    ASSERT_EQ(ReadCnt(count), 1u);
    // The pair's count file has become a folder between two passes.
    ASSERT_TRUE(RemoveFile(count));
    ASSERT_TRUE(CreateFolder(count));
    AddData(1, 5, At(5, 10, 15, 8), "b");
    writer_.RunPass(false);
    const WriterPassResult result = writer_.RunPass(false);
    EXPECT_TRUE(result.writeFailed);
    EXPECT_NE(result.failure.path.find(".cnt"), std::string::npos) << result.failure.Text();
    EXPECT_EQ(result.failure.step, WriterStep::OpenFile);
    EXPECT_EQ(result.failure.error, EISDIR) << result.failure.Text();
}

TEST_F(ResultWriterTest, ACountFileGoneBetweenPassesIsMadeAnewWithItsDataFilesRecords)
{
    AddType(1, 5);
    Start({1});
    AddData(1, 5, At(5, 10, 15, 7), "a");
    AddData(1, 5, At(5, 10, 15, 8), "b");
    link_.FlipStoreSelector();
    ASSERT_FALSE(writer_.RunPass(false).writeFailed);
    ASSERT_TRUE(RemoveFile(Root() + "20240305/1000/001_0005_101507.cnt"));
    AddData(1, 5, At(5, 10, 15, 9), "c");
    Drain();
    const auto pairs = Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.begin()->second.size(), 3u);
}

TEST_F(ResultWriterTest, APairOfAnEarlierRunInTheSameMinuteGoesOnCounting)
{
    AddType(1, 5);
    for (int run = 0; run < 2; ++run) {
        Start({1});
        TestRecord record;
        record.data = Format("run %d", run);
        record.images.push_back({{'i'}, "A.bmp"});
        record.arrival = At(5, 10, 15, 7, 100 * run);
        Add(1, 5, record);
        Drain();
    }
    const auto pairs = Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.begin()->second.size(), 2u);
    const std::string hour = Root() + "20240305/1000/";
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_000001_A.bmp"), "i");
    EXPECT_EQ(ReadFile(hour + "001_0005_101507_000002_A.bmp"), "i");
    EXPECT_EQ(writer_.SettingFolderList(), std::vector<std::string>{}) << "the copy of that second lies there already";
    EXPECT_TRUE(FolderExists(hour + "fileformat_101507"));
}

TEST_F(ResultWriterTest, TheDayHistoryHasOneLinePerRunThatTookResults)
{
    AddType(1, 5);
    Start({1});
    writer_.BeginDayHistory(At(5, 23, 59, 58));
    AddData(1, 5, At(6, 0, 0, 1), "after midnight");
    Drain();
    ASSERT_TRUE(writer_.EndDayHistory(At(6, 0, 1, 2)));
    const std::string path = Root() + "20240305.dsh";
    EXPECT_EQ(writer_.DayHistoryPath(), path);
    // A run without results adds nothing.
    writer_.BeginDayHistory(At(6, 1, 0, 0));
    ASSERT_TRUE(writer_.EndDayHistory(At(6, 1, 0, 5)));
    EXPECT_EQ(ReadFile(path), "2024/03/05 23:59:58_2024/03/06 00:01:02\r\n");
    EXPECT_FALSE(FileExists(Root() + "20240306.dsh"));
    CHarvMonIni ini;
    ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
    std::string stored;
    ini.GetString(HARVMON_RESULT_ROADPATH, stored);
    EXPECT_EQ(stored, path);

    // A history file that cannot be written is reported.
    writer_.BeginDayHistory(At(7, 9, 0, 0));
    ASSERT_TRUE(CreateFolders(Root() + "20240307.dsh/"));
    AddData(1, 5, At(7, 9, 0, 1), "taken");
    Drain();
    std::string error;
    EXPECT_FALSE(writer_.EndDayHistory(At(7, 9, 5, 0), &error));
    EXPECT_NE(error.find("20240307.dsh"), std::string::npos) << error;
}

// A run's line the day's file refuses names the file, the step and the system's cause: what
// stands at the path (a folder) was refused an open; where nothing stands, a folder that takes
// no new file refused to make it.
TEST_F(ResultWriterTest, ARefusedDayHistoryLineSaysWhetherTheFileCouldNotBeOpenedOrMade)
{
    struct Case {
        const char* what;
        int day;
        bool folderInPlace; // else the result folder takes no new file
        WriterStep step;
        int error;
    };
    const Case cases[] = {
        {"a folder in its place", 7, true, WriterStep::OpenFile, EISDIR},
        {"a result folder that takes no new file", 8, false, WriterStep::CreateFile, EACCES},
    };
    AddType(1, 5);
    Start({1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writer_.BeginDayHistory(At(c.day, 9, 0, 0));
        AddData(1, 5, At(c.day, 9, 0, 1), "taken");
        Drain();
        const std::string path = Root() + Format("202403%02d.dsh", c.day);
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.folderInPlace) {
            ASSERT_TRUE(CreateFolders(path + "/"));
        } else {
            readOnly = std::make_unique<ReadOnlyFolder>(Root());
            ASSERT_TRUE(readOnly->RefusesNewFile());
        }
        const DayHistoryEnd end = writer_.EndDayHistory(At(c.day, 9, 5, 0));
        readOnly.reset();
        EXPECT_FALSE(end.lineWritten);
        EXPECT_EQ(end.lineFailure.path, path);
        EXPECT_EQ(end.lineFailure.step, c.step);
        EXPECT_EQ(end.lineFailure.error, c.error);
    }
}

// A day history line that a full disk cuts short is taken back: the file keeps its whole lines,
// and the line written after it starts a line of its own.
TEST_F(ResultWriterTest, ADayHistoryLineThatFailsHalfWayIsTakenBack)
{
    const std::string path = Root() + "20240305.dsh";
    const std::string earlier = "2024/03/05 09:00:00_2024/03/05 09:05:00\r\n";
    ASSERT_TRUE(WriteWholeFile(path, earlier));
    AddType(1, 5);
    Start({1});
    writer_.BeginDayHistory(At(5, 10, 0, 0));
    AddData(1, 5, At(5, 10, 0, 1), "taken");
    Drain();
    // The disk takes half of the line.
    EXPECT_EQ(RunWithFileSizeLimit(earlier.size() + 20,
                                   [&] {
                                       std::string error;
                                       const DayHistoryEnd end = writer_.EndDayHistory(At(5, 10, 5, 0), &error);
                                       return !end.lineWritten && error.find("20240305.dsh") != std::string::npos ? 0
                                                                                                                   : 1;
                                   }),
              0);
    EXPECT_EQ(ReadFile(path), earlier);
    // With room again, the run's line follows the earlier one whole.
    ASSERT_TRUE(writer_.EndDayHistory(At(5, 10, 6, 0)).lineWritten);
    EXPECT_EQ(ReadFile(path), earlier + "2024/03/05 10:00:00_2024/03/05 10:06:00\r\n");
}

// Key 9 is saved into harvmon.ini as every save of it is: a file that cannot be saved is left
// as it was, and the end tells the line written and why the key was not.
TEST_F(ResultWriterTest, AKeyNineTheSettingsFileRefusesLeavesItAsItWasAndSaysWhy)
{
    const std::string ini = program_.Path() + HARVMON_INI_NAME;
    const std::string before = "; the user's note\r\n[HarvMon]\r\nharvmon_opt_result_roadpath=/an/earlier/20240304.dsh\r\n";
    ASSERT_TRUE(WriteWholeFile(ini, before));
    ASSERT_TRUE(CreateFolders(SavingCopyPath(ini) + "/in the way"));
    AddType(1, 5);
    Start({1});
    writer_.BeginDayHistory(At(5, 10, 0, 0));
    AddData(1, 5, At(5, 10, 0, 1), "taken");
    Drain();
    std::string error;
    const DayHistoryEnd end = writer_.EndDayHistory(At(5, 10, 5, 0), &error);
    EXPECT_FALSE(end);
    EXPECT_TRUE(end.lineWritten);
    EXPECT_FALSE(end.keyWritten);
    EXPECT_EQ(end.keyFailure.path, ini);
    EXPECT_EQ(end.keyFailure.error, EISDIR);
    EXPECT_FALSE(end.keyFailure.read);
    EXPECT_NE(error.find(HARVMON_INI_NAME), std::string::npos) << error;
    EXPECT_EQ(ReadFile(Root() + "20240305.dsh"), "2024/03/05 10:00:00_2024/03/05 10:05:00\r\n");
    EXPECT_EQ(ReadFile(ini), before);
}

// Results the result server answered while the run's collection was stopped (a station
// switch) are counted as left out, told once as a kind of their own; after the run's close
// what it answers is no longer the run's.
TEST_F(ResultWriterTest, ResultsAnsweredUncollectedDuringARunAreCountedAsLeftOut)
{
    AddType(1, 5);
    link_.uncollectedResultCount += 4; // before the run: not its own
    Start({1});
    link_.uncollectedResultCount += 2;
    WriterPassResult pass = writer_.RunPass(false);
    EXPECT_EQ(writer_.Counts().uncollected, 2);
    EXPECT_EQ(writer_.Counts().LeftOut(), 2);
    EXPECT_TRUE(pass.leftOut);
    EXPECT_TRUE(pass.leftOutNew);
    link_.uncollectedResultCount += 1;
    writer_.CloseRun();
    link_.uncollectedResultCount += 5; // after the close
    pass = Drain();
    EXPECT_EQ(writer_.Counts().uncollected, 3);
    // A new run begins with nothing left out.
    Start({1});
    pass = writer_.RunPass(false);
    EXPECT_EQ(writer_.Counts().uncollected, 0);
    EXPECT_FALSE(pass.leftOut);
}

// A day history path longer than the settings file gives back (a result folder deep under the
// current folder) is not kept cut, which would open the next Data Read on another file: key 9
// keeps the empty text, which opens it on the result folder; the line itself is written.
TEST_F(ResultWriterTest, ADayHistoryPathTheSettingsFileWouldCutLeavesKeyNineEmpty)
{
    WriterSettings& settings = writer_.Settings();
    // A few bytes short of what the file gives back; its day history files are longer.
    const size_t room = CIniFile::kMaxText - 4 - results_.Path().size() - std::string("/result").size();
    settings.resultFolder =
        results_.Path() + std::string(room / 2, 'd') + "/" + std::string(room - room / 2 - 1, 'e') + "/result";
    ASSERT_TRUE(CreateFolders(settings.resultFolder));
    ASSERT_TRUE(CIniFile::HoldsWhole(settings.resultFolder));
    AddType(1, 5);
    Start({1});
    writer_.BeginDayHistory(At(5, 10, 0, 0));
    ASSERT_FALSE(CIniFile::HoldsWhole(writer_.DayHistoryPath()));
    AddData(1, 5, At(5, 10, 0, 1), "taken");
    Drain();
    CHarvMonIni ini;
    ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
    ASSERT_TRUE(ini.SetString(HARVMON_RESULT_ROADPATH, "/an/earlier/20240304.dsh"));
    ASSERT_TRUE(writer_.EndDayHistory(At(5, 10, 5, 0)));
    EXPECT_EQ(ReadFile(Root() + "20240305.dsh"), "2024/03/05 10:00:00_2024/03/05 10:05:00\r\n");
    std::string stored = "not read";
    ini.GetString(HARVMON_RESULT_ROADPATH, stored);
    EXPECT_EQ(stored, "");
}

// The connection threads add while the GUI thread runs passes and flips the selector: every
// record lands on disk once.
TEST(ResultWriterRace, PassesAgainstConcurrentAdds)
{
    ScopedProgramFolder program;
    TempFolder results;
    LinkContext link;
    CResultWriter writer(link, LibraryBinder(), nullptr);
    writer.Settings().resultFolder = results.Path();
    writer.Settings().settingsFolder = program.Path() + "fileformat/";
    writer.Settings().collectResults = true;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    std::vector<int> stations;
    for (int t = 0; t < kThreads; ++t) {
        const std::string folder = Format("%ssta%03d/", writer.Settings().settingsFolder.c_str(), t + 1);
        ASSERT_TRUE(CreateFolders(folder));
        ASSERT_TRUE(WriteWholeFile(folder + "0001.inf", ""));
        stations.push_back(t + 1);
    }
    writer.BuildWriterKeyList(stations);
    writer.StartRun();
    link.samplingState = SAMPLING_RESULTS;

    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&link, &running, t] {
            for (int i = 0; i < kPerThread; ++i) {
                TestRecord record;
                record.data = DataOf(t + 1, 1, i);
                record.arrival = At(5, 10, 15 + i / 100, 7);
                link.StoreToFill(link.storeSelector.load()).AddRecord(t + 1, 1, record.Get());
            }
            --running;
        });
    while (running.load() > 0)
        writer.RunPass(false);
    for (std::thread& thread : threads)
        thread.join();
    link.samplingState = SAMPLING_STOPPED;
    for (int pass = 0; pass < 10 && writer.RunPass(false).rearm; ++pass) {
    }
    EXPECT_FALSE(link.stores[0].HasRecords(-1, -1) || link.stores[1].HasRecords(-1, -1));
    EXPECT_EQ(writer.Counts().processedResults, kThreads * kPerThread);
    for (int t = 0; t < kThreads; ++t) {
        std::vector<std::string> stored;
        for (int minute = 15; minute < 18; ++minute) {
            const std::string dat = results.Path() + Format("20240305/1000/%03d_0001_10%02d07.dat", t + 1, minute);
            for (const DatRecord& record : ReadDat(dat))
                stored.push_back(record.data);
        }
        // An addition that overlaps the pass after a flip may be written a pass later than
        // the thread's next one, so the order is not compared, only that each lands once.
        std::vector<std::string> pushed;
        for (int i = 0; i < kPerThread; ++i)
            pushed.push_back(DataOf(t + 1, 1, i));
        std::sort(stored.begin(), stored.end());
        std::sort(pushed.begin(), pushed.end());
        EXPECT_EQ(stored, pushed) << "station " << t + 1;
    }
}

} // namespace

// Every file a run makes (the pair, its images and information, the day history) takes the
// mode a plain create gives under the user's umask, so a group that shares the result folder
// (umask 002) can go on writing it.
TEST_F(ResultWriterTest, EveryFileOfARunTakesThePlainCreatesModeUnderTheUmask)
{
    const mode_t old = ::umask(002);
    AddType(1, 5);
    Start({1});
    writer_.BeginDayHistory(At(5, 10, 15, 0));
    TestRecord record;
    record.data = DataOf(1, 5, 1);
    record.images.push_back({{'a'}, "A.bmp"});
    record.info = ImageInfoText("OK", "2024/03/05", "10:15:08", {"A.bmp"});
    record.arrival = At(5, 10, 15, 8);
    Add(1, 5, record);
    Drain();
    std::string error;
    EXPECT_TRUE(writer_.EndDayHistory(At(5, 10, 16, 0), &error)) << error;
    ::umask(old);

    std::map<std::string, std::string> files;
    Walk(Root(), "", files);
    std::set<std::string> extensions;
    for (const auto& [name, bytes] : files) {
        struct stat st {};
        ASSERT_EQ(::stat((Root() + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
        extensions.insert(name.substr(name.rfind('.')));
    }
    EXPECT_EQ(extensions, (std::set<std::string>{".bmp", ".cnt", ".dat", ".dsh", ".inf", ".ini"}));

    // Their folders alike take 0777 less the umask, as a plain mkdir gives: the day and hour
    // folders and the settings copy with its station folders.
    std::vector<std::string> folders;
    const std::function<void(const std::string&)> walkFolders = [&](const std::string& prefix) {
        std::vector<FolderEntry> entries;
        ListFolder(Root() + prefix, entries);
        for (const FolderEntry& entry : entries)
            if (entry.isFolder) {
                folders.push_back(prefix + entry.name);
                walkFolders(prefix + entry.name + "/");
            }
    };
    walkFolders("");
    EXPECT_GE(folders.size(), 3u);
    EXPECT_TRUE(std::any_of(folders.begin(), folders.end(),
                            [](const std::string& name) { return name.find("sta001") != std::string::npos; }))
        << "the settings copy's station folder";
    for (const std::string& name : folders) {
        struct stat st {};
        ASSERT_EQ(::stat((Root() + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, 0775u) << name;
    }
}
