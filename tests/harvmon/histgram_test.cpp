// The histogram data: bins, the time span, and the histogram CSV file byte for byte.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "harvmon/histgram_data.h"
#include "harvmon/result_data.h"
#include "platform/files.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using Bins = std::vector<std::pair<double, int32_t>>;

// A null item gives an empty list, so a missing histogram fails the comparison instead of crashing
// the test.
Bins BinsOf(const HistgramItem* item)
{
    return item ? Bins(item->bins.begin(), item->bins.end()) : Bins{};
}

// Definitions, records and requests all use station 1 and type 2, so they meet under one key.
class Histgram : public ::testing::Test {
protected:
    // One 8-byte item (module 3) unless a test adds others.
    void AddDoubleItem(int width = 4, int decimals = 1)
    {
        data_.AddItemDef(1, 2, MakeItem(3, "Area", "-1", "Size", 8, width, decimals));
    }
    int AddDouble(double value, const SystemTime& time = MakeTime(2024, 3, 1, 10, 0, 0))
    {
        // The module words come before the value, giving a record of 16 bytes for the one 8-byte
        // item.
        const std::string bytes = ResultDataBuilder().Module(0, 1).Double(value).Bytes();
        return data_.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), time);
    }
    const HistgramItem* Only() const
    {
        // Null unless exactly one item has a histogram; with BinsOf this turns an unexpected
        // second histogram into a failed comparison.
        const auto items = data_.Histgrams(1, 2);
        return items.size() == 1 ? items[0] : nullptr;
    }
    HistgramCsvRequest Request(const std::string& name, TextLanguage language = TextLanguage::English)
    {
        HistgramCsvRequest request;
        request.station = 1;
        request.type = 2;
        request.path = folder_.Path() + name;
        request.language = language;
        return request;
    }

    CHistgramData data_;
    TempFolder folder_;
};

TEST_F(Histgram, BinsAscendingByValue)
{
    AddDoubleItem();
    // The result 0 means the key has items; a key without items gives 1, as the bad input test
    // shows.
    for (double v : {3.0, 1.0, 2.0, 2.0})
        EXPECT_EQ(AddDouble(v), 0);
    EXPECT_EQ(BinsOf(Only()), (Bins{{1, 1}, {2, 2}, {3, 1}}));

    // Only an exactly equal value shares a bin.
    AddDouble(2.0000001);
    // Raises the bin of 2 to three, while 2.0000001 keeps a bin of its own between 2 and 3.
    AddDouble(2.0);
    EXPECT_EQ(BinsOf(Only()), (Bins{{1, 1}, {2, 3}, {2.0000001, 1}, {3, 1}}));
}

TEST_F(Histgram, ManyDistinctValuesStaySorted)
{
    AddDoubleItem();
    // A value sequence that lands at the front, the back and every gap.
    std::vector<double> expected;
    for (int i = 0; i < 500; ++i) {
        // 7919 and 500 share no factor, so the remainders hit each of 0 to 499 once in scattered
        // order. The first values are -250, 169 and 88, and the whole range is -250 to 249.
        const double v = static_cast<double>((i * 7919) % 500) - 250;
        AddDouble(v);
        // The second add must find the bin the first one made, so each count ends at 2 and the
        // number of bins stays 500.
        AddDouble(v);
        expected.push_back(v);
    }
    std::sort(expected.begin(), expected.end());
    Bins bins = BinsOf(Only());
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(bins.size(), expected.size());
    for (size_t i = 0; i < bins.size(); ++i) {
        EXPECT_EQ(bins[i].first, expected[i]);
        EXPECT_EQ(bins[i].second, 2);
    }
}

TEST_F(Histgram, NanIsNotCountedInfinitiesAre)
{
    const double inf = std::numeric_limits<double>::infinity();
    AddDoubleItem();
    // NaN compares false with everything and so has no place among sorted bins, whichever its
    // sign. Infinity equals itself, so its two records share a bin. The record is still accepted
    // with 0.
    for (double v : {inf, 1.0, std::numeric_limits<double>::quiet_NaN(), -inf, -std::numeric_limits<double>::quiet_NaN(), inf})
        EXPECT_EQ(AddDouble(v), 0);
    EXPECT_EQ(BinsOf(Only()), (Bins{{-inf, 1}, {1, 1}, {inf, 2}}));
}

TEST_F(Histgram, IntegerItemsAndModuleHeaders)
{
    // Two items of module 3 share one header; module 4 skips another 8 bytes.
    data_.AddItemDef(1, 2, MakeItem(3, "Area", "-1", "Size", 2, 6, 0));
    data_.AddItemDef(1, 2, MakeItem(3, "Area", "M1", "Count", 1, 4, 0));
    data_.AddItemDef(1, 2, MakeItem(4, "Blob", "-1", "Big", 4, 12, 0));
    // 23 bytes: 8 of module words, 2 and 1 for the items of module 3, 8 more words, then 4 for
    // module 4. The set high bits tell unsigned reading from signed.
    const std::string bytes =
        ResultDataBuilder().Module(0, 1).Unsigned(0xFFFF, 2).Unsigned(9, 1).Module(1, 1).Unsigned(0xFFFFFFFF, 4).Bytes();
    EXPECT_EQ(data_.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 1, 1, 0, 0, 0)), 0);
    // The last value cut short: only the first two count.
    EXPECT_EQ(data_.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size() - 1), MakeTime(2024, 1, 1, 0, 0, 0)), 0);
    const auto items = data_.Histgrams(1, 2);
    ASSERT_EQ(items.size(), 3u);
    // Counted from both records. The second has 22 bytes, which leaves three for the 4-byte value,
    // so only the last item stays at one.
    EXPECT_EQ(BinsOf(items[0]), (Bins{{65535, 2}}));
    EXPECT_EQ(BinsOf(items[1]), (Bins{{9, 2}}));
    // Read as a signed number this would be -1.
    EXPECT_EQ(BinsOf(items[2]), (Bins{{4294967295.0, 1}}));
    EXPECT_EQ(items[1]->model, "M1");
    EXPECT_EQ(items[2]->moduleName, "Blob");
    EXPECT_EQ(items[2]->width, 12);
}

// Bad input, case by case: what each record gives the histograms of its items.
TEST(HistgramBadInput, Cases)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case defines one item per size and adds a single record. The expected list has an entry
    // only for items that were counted, because Histgrams leaves out those without bins.
    struct Case {
        const char* what;
        std::vector<int> sizes; // of the items, all of module 1
        std::string data;
        int result;
        std::vector<Bins> bins; // of the items counted, in order
    };
    // The return type is a plain value, so each call yields a copy of the builder that outlives
    // the temporary, and no case sees bytes of another.
    const auto data = [] { return ResultDataBuilder().Module(0, 1); };
    // Sizes 1, 2 and 4 are read as unsigned integers of that length; 0, 5, 7, 8 and 12 take eight
    // bytes as a double. So size 5 with five bytes left counts nothing, while size 12 uses eight
    // bytes and the next item finds 01 02, which is 513. Reading ends at the first value that does
    // not fit, and the values before it stay counted.
    const Case cases[] = {
        {"data shorter than the first item", {4}, data().Unsigned(7, 3).Bytes(), 0, {}},
        {"data shorter than the second item", {2, 4}, data().Unsigned(7, 2).Unsigned(1, 3).Bytes(), 0, {{{7, 1}}}},
        {"no data at all", {1}, "", 0, {}},
        {"only the module words", {1}, data().Bytes(), 0, {}},
        {"size 0 reads a double", {0, 1}, data().Double(2.5).Unsigned(9, 1).Bytes(), 0, {{{2.5, 1}}, {{9, 1}}}},
        {"size 5 reads a double", {5, 1}, data().Double(-1).Unsigned(9, 1).Bytes(), 0, {{{-1, 1}}, {{9, 1}}}},
        {"size 7 reads a double", {7}, data().Double(0.25).Bytes(), 0, {{{0.25, 1}}}},
        {"size 12 reads a double", {12, 2}, data().Double(3).Unsigned(513, 2).Bytes(), 0, {{{3, 1}}, {{513, 1}}}},
        {"size 5 with 5 bytes left", {5}, data().Unsigned(1, 5).Bytes(), 0, {}},
        {"NaN is not counted", {8, 1}, data().Double(nan).Unsigned(4, 1).Bytes(), 0, {{{4, 1}}}},
        {"infinities are counted", {8, 8}, data().Double(-inf).Double(inf).Bytes(), 0, {{{-inf, 1}}, {{inf, 1}}}},
    };
    for (const Case& c : cases) {
        CHistgramData histgram;
        int index = 0;
        // The items are all of module 1, so the record carries its module words once, ahead of the
        // first value.
        for (int size : c.sizes) {
            const std::string name = "item" + std::to_string(index++);
            histgram.AddItemDef(1, 2, MakeItem(1, "M", "-1", name.c_str(), size, 4, 1));
        }
        EXPECT_EQ(histgram.AddRecord(1, 2, c.data.data(), static_cast<uint32_t>(c.data.size()),
                                     MakeTime(2024, 1, 1, 0, 0, 0)),
                  c.result)
            << c.what;
        std::vector<Bins> bins;
        for (const HistgramItem* item : histgram.Histgrams(1, 2))
            bins.push_back(BinsOf(item));
        EXPECT_EQ(bins, c.bins) << c.what;
    }
    // A key without items.
    CHistgramData histgram;
    const std::string bytes = ResultDataBuilder().Module(0, 1).Double(1).Bytes();
    // The missing items decide the result before the data matters: a full record and a null one
    // both give 1.
    EXPECT_EQ(histgram.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 1, 1, 0, 0, 0)), 1);
    EXPECT_EQ(histgram.AddRecord(1, 2, nullptr, 0, MakeTime(2024, 1, 1, 0, 0, 0)), 1);
}

TEST_F(Histgram, KeyWithoutItemsChangesNothing)
{
    AddDoubleItem();
    const std::string bytes = ResultDataBuilder().Module(0, 1).Double(1).Bytes();
    // Station 9 has no items although station 1 does. The refused record must not move the time
    // span either, which still reads as the zero date.
    EXPECT_EQ(data_.AddRecord(9, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 1, 1, 0, 0, 0)), 1);
    EXPECT_TRUE(IsZeroDate(data_.FirstTime()));
    EXPECT_EQ(data_.WriteCsv(Request("none.csv")), HISTGRAM_CSV_NO_HISTGRAM);
    // Having nothing to write is reported without creating an empty file.
    EXPECT_FALSE(FileExists(folder_.Path() + "none.csv"));
    // Items without a counted record: still no histogram for the key.
    EXPECT_EQ(data_.WriteCsv(Request("none.csv")), HISTGRAM_CSV_NO_HISTGRAM);
}

TEST_F(Histgram, TimeSpanOfTheCountedRecords)
{
    AddDoubleItem();
    // The first counted record sets both ends of the span.
    AddDouble(1, MakeTime(2024, 3, 1, 10, 30, 0));
    EXPECT_EQ(data_.FirstTime(), MakeTime(2024, 3, 1, 10, 30, 0));
    EXPECT_EQ(data_.LastTime(), MakeTime(2024, 3, 1, 10, 30, 0));
    AddDouble(1, MakeTime(2024, 3, 1, 10, 0, 0)); // older: only the first time moves
    EXPECT_EQ(data_.FirstTime(), MakeTime(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(data_.LastTime(), MakeTime(2024, 3, 1, 10, 30, 0));
    AddDouble(1, MakeTime(2024, 3, 1, 10, 59, 58));
    EXPECT_EQ(data_.LastTime(), MakeTime(2024, 3, 1, 10, 59, 58));
    AddDouble(1, MakeTime(1601, 1, 1, 0, 0, 0)); // before 1900: time 0, the earliest
    // The time is handed back as it arrived; the 0 serves only for comparing.
    EXPECT_EQ(data_.FirstTime(), MakeTime(1601, 1, 1, 0, 0, 0));
    // Clearing drops the span together with the bins, so later records start a new period.
    data_.ClearBins();
    EXPECT_TRUE(IsZeroDate(data_.FirstTime()));
    EXPECT_TRUE(IsZeroDate(data_.LastTime()));
    EXPECT_TRUE(data_.Histgrams(1, 2).empty());
}

// The example of the file format: width 4, decimals 1, module 3 without model text, module
// name Area, item name Size, 12.5 four times and 13.0 once.
class HistgramExample : public Histgram {
protected:
    // GoogleTest runs this before each test of the fixture, so each starts from the same five
    // records.
    void SetUp() override
    {
        AddDoubleItem(4, 1);
        // Only the fourth record carries 10:00:00, the others 10:00:30. The start of the period
        // therefore has to come from the earliest time and not from the first record added.
        for (int i = 0; i < 4; ++i)
            AddDouble(12.5, MakeTime(2024, 3, 1, 10, 0, i == 3 ? 0 : 30));
        AddDouble(13.0, MakeTime(2024, 3, 1, 10, 59, 58));
    }
};

TEST_F(HistgramExample, EnglishFile)
{
    RecordingProgress progress;
    HistgramCsvRequest request = Request("001_0002_histgram.csv");
    request.progress = &progress;
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_WRITTEN);
    EXPECT_EQ(ReadFile(request.path), "Sampling Period:2024/03/01 10:00:00 - 2024/03/01 10:59:58\r\n"
                                      "Modure3 Model No Area-Size\r\n"
                                      "12.5,4\r\n"
                                      "13.0,1\r\n"
                                      "\r\n");
    using Call = RecordingProgress::Call;
    // With one histogram the range end 1 is announced first, then position 0, so positions count
    // from zero.
    EXPECT_EQ(progress.Calls(), (std::vector<Call>{{true, 1}, {false, 0}}));
}

TEST_F(HistgramExample, JapaneseFileInCodePage932)
{
    // Only the headings depend on the language; dates, item names and numbers match the English
    // file.
    const HistgramCsvRequest request = Request("ja.csv", TextLanguage::Japanese);
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_WRITTEN);
    // 計測期間, モジュール3 and モデルNo as code page 932 bytes.
    EXPECT_EQ(ReadFile(request.path), "\x8c\x76\x91\xaa\x8a\xfa\x8a\xd4:2024/03/01 10:00:00 - 2024/03/01 10:59:58\r\n"
                                      "\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b" "3 "
                                      "\x83\x82\x83\x66\x83\x8bNo Area-Size\r\n"
                                      "12.5,4\r\n"
                                      "13.0,1\r\n"
                                      "\r\n");
}

TEST_F(HistgramExample, ItemsWithModelTextsAndCommas)
{
    // Defined after the five records of SetUp, which stay counted for Size alone. Only the record
    // below adds to Count.
    data_.AddItemDef(1, 2, MakeItem(4, "Blob", "L,1", "Count", 1, -1, -1));
    // Each module brings its own eight bytes of words, so the second Module call is needed before
    // the value of module 4.
    const std::string bytes = ResultDataBuilder().Module(0, 1).Double(1).Module(0, 1).Unsigned(7, 1).Bytes();
    // The time equals the start of the period, so the first line of the file does not change.
    data_.AddRecord(1, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), MakeTime(2024, 3, 1, 10, 0, 0));
    const HistgramCsvRequest request = Request("two.csv");
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_WRITTEN);
    // A comma in the model text becomes a blank; a width of -1 writes "%4.1f".
    EXPECT_EQ(ReadFile(request.path), "Sampling Period:2024/03/01 10:00:00 - 2024/03/01 10:59:58\r\n"
                                      "Modure3 Model No Area-Size\r\n"
                                      " 1.0,1\r\n"
                                      "12.5,4\r\n"
                                      "13.0,1\r\n"
                                      "\r\n"
                                      "Modure4 L 1 Blob-Count\r\n"
                                      " 7.0,1\r\n"
                                      "\r\n");
}

// A cancelled write leaves the file as it was: none is made, an older one keeps its bytes.
TEST_F(HistgramExample, CancelLeavesTheFileAsItWas)
{
    // Already set when the write starts. The request holds a pointer to it, so clearing the
    // variable further down is enough to let the same request through.
    CsvCancelFlag cancel{1};
    HistgramCsvRequest request = Request("cancel.csv");
    request.cancel = &cancel;
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_CANCELLED);
    EXPECT_FALSE(FileExists(request.path));
    ASSERT_TRUE(WriteWholeFile(request.path, "older\r\n"));
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_CANCELLED);
    EXPECT_EQ(ReadFile(request.path), "older\r\n");
    cancel = 0;
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_WRITTEN);
    // rfind with position 0 can match only at the start, so this checks how the file begins.
    EXPECT_EQ(ReadFile(request.path).rfind("Sampling Period:2024/03/01 10:00:00 - 2024/03/01 10:59:58\r\n", 0), 0u);
}

TEST_F(HistgramExample, FileThatCannotBeWritten)
{
    ASSERT_TRUE(WriteWholeFile(folder_.Path() + "plain", "a file, not a folder"));
    ASSERT_TRUE(CreateFolder(folder_.Path() + "taken.csv"));
    // Three kinds of refusal: the folder does not exist, its place is taken by a plain file, and
    // the target itself is a folder.
    for (const std::string& path : {folder_.Path() + "missing/h.csv", folder_.Path() + "plain/h.csv",
                                    folder_.Path() + "taken.csv"}) {
        HistgramCsvRequest request = Request("");
        request.path = path;
        EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_NOT_WRITTEN) << path;
    }
    // The tree is as it was prepared: no missing folder was created and no partly written file is
    // left behind.
    EXPECT_EQ(ListTree(folder_.Path()), "plain\ntaken.csv\n");
    EXPECT_EQ(ReadFile(folder_.Path() + "plain"), "a file, not a folder");
}

TEST_F(HistgramExample, RewriteReplacesTheWholeFile)
{
    const HistgramCsvRequest request = Request("h.csv");
    // Longer than the new content, which has no x in it; writing over the old bytes without
    // cutting the rest would leave some of them.
    ASSERT_TRUE(WriteWholeFile(request.path, std::string(5000, 'x')));
    EXPECT_EQ(data_.WriteCsv(request), HISTGRAM_CSV_WRITTEN);
    EXPECT_EQ(ReadFile(request.path).find('x'), std::string::npos);
    // The finished file stands alone, with nothing left over from writing it.
    EXPECT_EQ(ListTree(folder_.Path()), "h.csv\n");
}

} // namespace
