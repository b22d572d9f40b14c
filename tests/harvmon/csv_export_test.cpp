// The histogram and trend CSV export of a replayed key: the files byte for byte from records
// placed in .dat files by the test, the read step's pages, Cancel, a type without items, and
// targets that cannot be written, which keep the old file.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "harvmon/csv_export.h"
#include "harvmon/replay_pages.h"
#include "harvmon/result_item_list.h"
#include "harvmon/trend_data.h"
#include "link/result_store.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace {

struct Posted {
    int message;
    intptr_t wParam;
    intptr_t lParam;
};

struct Value {
    uint16_t size;
    uint8_t count;
};

// One .dat record: the arrival time's eight words, the data length, the data.
std::string DatRecord(const SystemTime& time, const std::string& data)
{
    unsigned char head[20];
    const uint16_t words[] = {time.year, time.month, time.dayOfWeek, time.day,
                              time.hour, time.minute, time.second, time.milliseconds};
    for (size_t i = 0; i < 8; ++i)
        PutLe16(head + 2 * i, words[i]);
    PutLe32(head + 16, static_cast<uint32_t>(data.size()));
    return std::string(reinterpret_cast<const char*>(head), sizeof head) + data;
}

// Data of the shown type's two items: module 3's 2-byte size and 1-byte count.
std::string ShownData(const Value& value)
{
    return ResultDataBuilder().Module(0, 1).Unsigned(value.size, 2).Unsigned(value.count, 1).Bytes();
}

SystemTime Second(int index)
{
    return MakeTime(2024, 3, 1, 10, index / 60, index % 60);
}

class CsvExport : public ::testing::Test {
protected:
    static constexpr int kStation = 1;
    static constexpr int kType = 2;

    CsvExport()
    {
        // An item of another type before and after the shown type's two.
        items_.push_back(MakeItem(9, "Other", "-1", "Before", 4, 4, 0));
        items_.back().type = 1;
        items_.push_back(MakeItem(3, "Area", "-1", "Size", 2, 6, 0));
        items_.back().type = kType;
        items_.push_back(MakeItem(3, "Area", "M1", "Count", 1, 4, 0));
        items_.back().type = kType;
        items_.push_back(MakeItem(9, "Other", "-1", "After", 4, 4, 0));
        items_.back().type = 3;
    }

    // A .dat file of the key whose records arrive one second apart from `first`.
    std::string WriteDat(int type, const char* time, const std::vector<Value>& values, int first)
    {
        std::string bytes;
        for (size_t i = 0; i < values.size(); ++i)
            bytes += DatRecord(Second(first + static_cast<int>(i)), ShownData(values[i]));
        const std::string path = folder_.Path() + Format("%03d_%04d_%s.dat", kStation, type, time);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }

    // The replay of the files with its first page read, as the display leaves it.
    void StartReplay(std::vector<std::string> files, int pageSize)
    {
        pageSize_ = pageSize;
        replay_.Start(std::move(files));
        ReadReplayPage(replay_, pageSize_, LibraryBinder(), store_, kStation, kType);
    }

    CsvExportRequest Request(const std::string& name, TextLanguage language = TextLanguage::English)
    {
        CsvExportRequest request;
        request.items = items_;
        request.firstItem = 1;
        request.station = kStation;
        request.type = kType;
        request.replay = &replay_;
        request.pageSize = pageSize_;
        request.binder = &LibraryBinder();
        request.store = &store_;
        request.cancel = &cancel_;
        request.post = [this](int message, intptr_t wParam, intptr_t lParam) {
            posted_.push_back({message, wParam, lParam});
            if (cancelAt_ == message)
                cancel_ = 1;
        };
        request.showPage = [this](const ReplayPageRead& page) {
            ++pagesShown_;
            shownNotes_ = page.notes;
            shownTrendLength_ = page.trendLength;
            shownPageStart_ = replay_.pageStart;
        };
        request.language = language;
        request.path = folder_.Path() + name;
        return request;
    }

    CsvExportResult Run(bool trend, const CsvExportRequest& request)
    {
        return trend ? ExportTrendCsv(request, trendData_) : ExportHistogramCsv(request);
    }

    std::vector<intptr_t> Announced(int message) const
    {
        std::vector<intptr_t> ends;
        for (const Posted& post : posted_)
            if (post.message == message)
                ends.push_back(post.lParam);
        return ends;
    }

    TempFolder folder_;
    std::vector<ResultItemDef> items_;
    ReplayState replay_;
    CResultStore store_;
    CTrendData trendData_;
    CsvCancelFlag cancel_{0};
    int cancelAt_ = 0;
    int pageSize_ = 1000;
    std::vector<Posted> posted_;
    int pagesShown_ = 0;
    int shownTrendLength_ = -1;
    int shownPageStart_ = -1;
    std::vector<ReplayFileNote> shownNotes_;
};

std::string Cp932(const char* utf8)
{
    return Utf8ToCp932(utf8).value();
}

// The values of the export test, over two files of the key (3 + 2 records, one repeated).
const std::vector<Value> kFirstFile = {{120, 7}, {5, 255}, {120, 8}};
const std::vector<Value> kSecondFile = {{65535, 0}, {5, 7}};

std::string ExpectedHistogram(TextLanguage language)
{
    const bool japanese = language == TextLanguage::Japanese;
    const std::string module = japanese ? Cp932("モジュール3 ") : "Modure3 ";
    const std::string text = japanese ? Cp932("計測期間") : "Sampling Period";
    return text + ":2024/03/01 10:00:00 - 2024/03/01 10:00:04\r\n" + module +
           (japanese ? Cp932("モデルNo ") : "Model No ") +
           "Area-Size\r\n"
           "     5,2\r\n"
           "   120,2\r\n"
           " 65535,1\r\n"
           "\r\n" +
           module +
           "M1 Area-Count\r\n"
           "   0,1\r\n"
           "   7,2\r\n"
           "   8,1\r\n"
           " 255,1\r\n"
           "\r\n";
}

std::string ExpectedTrend(TextLanguage language)
{
    const bool japanese = language == TextLanguage::Japanese;
    const std::string module = japanese ? Cp932("モジュール3,") : "Modure3,";
    std::string text = ",," + module + module + "\r\n,," + (japanese ? Cp932("モデルNo,") : "Model No,") + "M1,\r\n" +
                       (japanese ? Cp932("計測日,計測時間,") : "Result Date,Result Time,") + "Area-Size,Area-Count,\r\n";
    std::vector<Value> values = kFirstFile;
    values.insert(values.end(), kSecondFile.begin(), kSecondFile.end());
    for (size_t i = 0; i < values.size(); ++i)
        text += Format("2024/03/01,10:00:%02d,%6d,%4d,\r\n", static_cast<int>(i), values[i].size, values[i].count);
    return text;
}

TEST_F(CsvExport, TheShownKeysFileByteForByte)
{
    struct Case {
        bool trend;
        TextLanguage language;
    };
    for (const Case c : {Case{false, TextLanguage::English}, Case{false, TextLanguage::Japanese},
                         Case{true, TextLanguage::English}, Case{true, TextLanguage::Japanese}}) {
        SCOPED_TRACE(Format("trend %d, language %d", c.trend, static_cast<int>(c.language)));
        store_.RemoveAll();
        posted_.clear();
        pagesShown_ = 0;
        // A page of 2 records: the first page reads the first file and the other type's; the
        // second file of the key is read by the export.
        StartReplay({WriteDat(kType, "100000", kFirstFile, 0), WriteDat(3, "100001", {{1, 1}}, 0),
                     WriteDat(kType, "100003", kSecondFile, 3)},
                    2);
        ASSERT_EQ(replay_.files.size(), 1u);
        replay_.pageStart = 2; // the page shown when the export starts
        const std::string name = c.trend ? "001_0002_Trendgraph.csv" : "001_0002_histgram.csv";
        EXPECT_EQ(Run(c.trend, Request(name, c.language)), CSV_EXPORT_SAVED);
        EXPECT_EQ(ReadFile(folder_.Path() + name),
                  c.trend ? ExpectedTrend(c.language) : ExpectedHistogram(c.language));
        RemoveFile(folder_.Path() + name);

        // Every record of the range is in the store; the shown page is shown again.
        EXPECT_TRUE(replay_.files.empty());
        EXPECT_EQ(store_.GetRecordCount(kStation, kType), 5);
        EXPECT_EQ(pagesShown_, 1);
        EXPECT_EQ(shownPageStart_, 2);
        EXPECT_EQ(replay_.pageStart, 2);
        EXPECT_EQ(shownTrendLength_, 2);
        // The item step counts from the type's first item over the whole list; the total
        // step announces the key's records and a tenth of them.
        ASSERT_FALSE(posted_.empty());
        EXPECT_EQ(posted_[0].message, CSV_EXPORT_STEP_SETUP);
        EXPECT_EQ(posted_[0].wParam, 1);
        EXPECT_EQ(posted_[0].lParam, 4);
        EXPECT_EQ(Announced(CSV_EXPORT_STEP_TOTAL), std::vector<intptr_t>{5});
        EXPECT_EQ(Announced(CSV_EXPORT_STEP_OUTPUT).size(), 1u);
    }
}

TEST_F(CsvExport, ReadStepAnnouncesTheFilesLeftAndTheKeysPages)
{
    // 2,500 records of the key already read with pages of 1000: the files still listed and
    // three pages.
    std::vector<Value> many(2500, Value{1, 1});
    StartReplay({WriteDat(kType, "100000", many, 0), WriteDat(kType, "110000", {{2, 2}}, 0),
                 WriteDat(3, "110000", {{3, 3}}, 0)},
                1000);
    ASSERT_EQ(replay_.Count(kStation, kType), 2500);
    ASSERT_EQ(replay_.files.size(), 1u);
    EXPECT_EQ(Run(false, Request("h.csv")), CSV_EXPORT_SAVED);
    EXPECT_EQ(Announced(CSV_EXPORT_STEP_ACQUIRE), std::vector<intptr_t>{1 + 3});
    // One step per page turned while no file was read, then one per file read.
    std::vector<intptr_t> positions;
    bool acquiring = false;
    for (const Posted& post : posted_) {
        if (post.message != CSV_EXPORT_PROGRESS)
            acquiring = post.message == CSV_EXPORT_STEP_ACQUIRE;
        else if (acquiring)
            positions.push_back(post.wParam);
    }
    EXPECT_EQ(positions, (std::vector<intptr_t>{0, 1, 2, 3}));
    EXPECT_EQ(replay_.Count(kStation, kType), 2501);
    EXPECT_EQ(store_.GetRecordCount(kStation, kType), 2501);
    EXPECT_EQ(replay_.pageStart, 0);
    EXPECT_TRUE(shownNotes_.empty());
}

// A file that the export reads and finds damaged is told with the page shown; its whole
// records count.
TEST_F(CsvExport, ADamagedFileReadByTheExportIsTold)
{
    const std::string damaged = WriteDat(kType, "100003", kSecondFile, 3);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(damaged, bytes));
    ASSERT_TRUE(WriteWholeFile(damaged, bytes.substr(0, bytes.size() - 1)));
    StartReplay({WriteDat(kType, "100000", kFirstFile, 0), damaged}, 2);
    ASSERT_EQ(replay_.files.size(), 1u);
    EXPECT_EQ(Run(false, Request("h.csv")), CSV_EXPORT_SAVED);
    EXPECT_EQ(store_.GetRecordCount(kStation, kType), 4);
    ASSERT_EQ(shownNotes_.size(), 1u);
    EXPECT_EQ(shownNotes_[0].path, damaged);
}

// A cancel at any step, the writers' own included, ends the export with the file at the path
// as it was: none where there was none, and an older one byte for byte.
TEST_F(CsvExport, CancelEndsTheExportWithTheFileAsItWas)
{
    struct Case {
        bool trend;
        int cancelAt;
        CsvExportResult result;
    };
    const Case cases[] = {
        {false, CSV_EXPORT_STEP_SETUP, CSV_EXPORT_HISTOGRAM_CANCELLED},
        {false, CSV_EXPORT_STEP_ACQUIRE, CSV_EXPORT_HISTOGRAM_CANCELLED},
        {false, CSV_EXPORT_STEP_TOTAL, CSV_EXPORT_HISTOGRAM_CANCELLED},
        {false, CSV_EXPORT_STEP_OUTPUT, CSV_EXPORT_HISTOGRAM_CANCELLED},
        {true, CSV_EXPORT_STEP_ACQUIRE, CSV_EXPORT_TREND_CANCELLED},
        {true, CSV_EXPORT_STEP_TOTAL, CSV_EXPORT_TREND_CANCELLED},
        {true, CSV_EXPORT_STEP_OUTPUT, CSV_EXPORT_TREND_CANCELLED},
    };
    const std::string path = folder_.Path() + "x.csv";
    const std::string older = "an older export\r\n";
    for (const Case& c : cases) {
        for (const bool olderFile : {false, true}) {
            SCOPED_TRACE(Format("trend %d, cancelled at %d, older file %d", c.trend, c.cancelAt, olderFile));
            RemoveFile(path);
            if (olderFile) {
                ASSERT_TRUE(WriteWholeFile(path, older));
            }
            store_.RemoveAll();
            cancel_ = 0;
            cancelAt_ = c.cancelAt;
            StartReplay({WriteDat(kType, "100000", kFirstFile, 0), WriteDat(kType, "100003", kSecondFile, 3)}, 2);
            replay_.pageStart = 2;
            pagesShown_ = 0;
            EXPECT_EQ(Run(c.trend, Request("x.csv")), c.result);
            if (olderFile) {
                std::string text;
                ASSERT_TRUE(ReadWholeFile(path, text));
                EXPECT_EQ(text, older);
            } else {
                EXPECT_FALSE(FileExists(path));
            }
            // The display keeps the page it showed.
            EXPECT_EQ(replay_.pageStart, 2);
            EXPECT_EQ(pagesShown_, c.cancelAt == CSV_EXPORT_STEP_SETUP ? 0 : 1);
        }
    }
}

TEST_F(CsvExport, ATypeWithoutItemsFails)
{
    StartReplay({WriteDat(kType, "100000", kFirstFile, 0)}, 1000);
    for (const bool trend : {false, true}) {
        CsvExportRequest request = Request("x.csv");
        request.firstItem = -1;
        const CsvExportResult result = Run(trend, request);
        EXPECT_NE(result, CSV_EXPORT_SAVED) << trend;
        EXPECT_NE(result, trend ? CSV_EXPORT_TREND_CANCELLED : CSV_EXPORT_HISTOGRAM_CANCELLED) << trend;
        EXPECT_FALSE(FileExists(folder_.Path() + "x.csv"));
    }
}

TEST_F(CsvExport, AnUnwritableTargetFailsAndKeepsWhatWasThere)
{
    const std::string old = "old contents\r\n";
    ASSERT_TRUE(WriteWholeFile(folder_.Path() + "old.csv", old));
    ASSERT_TRUE(CreateFolder(folder_.Path() + "taken.csv"));
    StartReplay({WriteDat(kType, "100000", kFirstFile, 0)}, 1000);
    const std::string before = ListTree(folder_.Path());
    for (const bool trend : {false, true}) {
        for (const char* name : {"missing/x.csv", "taken.csv"}) {
            const CsvExportResult result = Run(trend, Request(name));
            EXPECT_NE(result, CSV_EXPORT_SAVED) << name;
            EXPECT_NE(result, trend ? CSV_EXPORT_TREND_CANCELLED : CSV_EXPORT_HISTOGRAM_CANCELLED) << name;
            EXPECT_EQ(ListTree(folder_.Path()), before) << name;
        }
    }
    EXPECT_EQ(ReadFile(folder_.Path() + "old.csv"), old);
}

// A file-size limit of a child process cuts the write: the export fails and the old file is
// whole (the limit holds even for root).
TEST_F(CsvExport, AFullTargetFailsAndKeepsTheOldFile)
{
    std::vector<Value> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({static_cast<uint16_t>(i), static_cast<uint8_t>(i)});
    StartReplay({WriteDat(kType, "100000", many, 0)}, 1000);
    const std::string old = "old contents\r\n";
    for (const bool trend : {false, true}) {
        const std::string path = folder_.Path() + "old.csv";
        ASSERT_TRUE(WriteWholeFile(path, old));
        const std::string before = ListTree(folder_.Path());
        EXPECT_EQ(RunWithFileSizeLimit(4096,
                                       [&] {
                                           const CsvExportResult result = Run(trend, Request("old.csv"));
                                           return result != CSV_EXPORT_SAVED &&
                                                          result != CSV_EXPORT_HISTOGRAM_CANCELLED &&
                                                          result != CSV_EXPORT_TREND_CANCELLED
                                                      ? 0
                                                      : 1;
                                       }),
                  0)
            << "the oversized file must fail, trend " << trend;
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(ListTree(folder_.Path()), before);
    }
}

// A column definition asking for a field of 1,000,000,000 places or 999,999,999 decimals: both
// exports end and write each value held to 64 places, so neither the export thread nor the
// file grows with the numbers asked.
TEST_F(CsvExport, HugeColumnDefinitionsGiveValuesHeldToTheirBound)
{
    TempFolder settings;
    const std::string definitions = ColumnDefinitionPath(settings.Path(), kStation, kType);
    ASSERT_TRUE(CreateFolders(definitions.substr(0, definitions.rfind('/'))));
    ASSERT_TRUE(WriteWholeFile(definitions, ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                                            "2,3,Area,-1,Size,2,9:999999999\r\n"
                                            "2,3,Area,M1,Count,1,1000000000:2\r\n"));
    CResultItemList read;
    ASSERT_EQ(AppendColumnDefinitions(read, LibraryBinder(), settings.Path(), kStation, kType), 2);
    items_[1] = read.Items()[0];
    items_[2] = read.Items()[1];

    const std::string zeros(64, '0');
    const auto size = [&zeros](int value) { return std::to_string(value) + "." + zeros; };
    const auto count = [](int value) {
        const std::string text = std::to_string(value) + ".00";
        return std::string(64 - text.size(), ' ') + text;
    };
    const std::string histogram = "Sampling Period:2024/03/01 10:00:00 - 2024/03/01 10:00:04\r\n"
                                  "Modure3 Model No Area-Size\r\n" +
                                  size(5) + ",2\r\n" + size(120) + ",2\r\n" + size(65535) + ",1\r\n\r\n" +
                                  "Modure3 M1 Area-Count\r\n" + count(0) + ",1\r\n" + count(7) + ",2\r\n" + count(8) +
                                  ",1\r\n" + count(255) + ",1\r\n\r\n";
    std::string trend = ",,Modure3,Modure3,\r\n,,Model No,M1,\r\nResult Date,Result Time,Area-Size,Area-Count,\r\n";
    std::vector<Value> values = kFirstFile;
    values.insert(values.end(), kSecondFile.begin(), kSecondFile.end());
    for (size_t i = 0; i < values.size(); ++i)
        trend += Format("2024/03/01,10:00:%02d,", static_cast<int>(i)) + size(values[i].size) + "," +
                 count(values[i].count) + ",\r\n";

    for (const bool trendExport : {false, true}) {
        SCOPED_TRACE(trendExport);
        store_.RemoveAll();
        StartReplay({WriteDat(kType, "100000", kFirstFile, 0), WriteDat(kType, "100003", kSecondFile, 3)}, 1000);
        EXPECT_EQ(Run(trendExport, Request("huge.csv")), CSV_EXPORT_SAVED);
        EXPECT_EQ(ReadFile(folder_.Path() + "huge.csv"), trendExport ? trend : histogram);
        RemoveFile(folder_.Path() + "huge.csv");
    }
}

} // namespace
