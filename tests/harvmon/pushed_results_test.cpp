// End to end: the simulated sensor pushes results to the link library's result server, and the
// records the server built, fed to the statistics and the histogram, give the values that were
// pushed. The stored bytes are checked against the hash the simulator reports; the expected
// values come from a plain decode of those bytes at the offsets of this test's own layout.
#include <algorithm>
#include <cmath>
#include <map>
#include <cstring>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "harvmon/histgram_data.h"
#include "harvmon/result_data.h"
#include "harvmon/result_item_list.h"
#include "harvmon/result_statistics.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/link/result_server_support.h"

namespace {

// The simulator's station and type.
constexpr int kStation = 1;
constexpr int kType = 1;
constexpr int kResults = 20;

// The layout of this test's result data: module 1 with four integers of 4, 2, 1 and 3 bytes,
// module 2 with a 4-byte integer and a double.
struct Column {
    int module;
    const char* name;
    int size;
    int position;    // inside the module block
    int blockOffset; // of the module block
};
constexpr Column kColumns[] = {
    {1, "A", 4, 0, 8}, {1, "B", 2, 4, 8}, {1, "C", 1, 6, 8}, {1, "D", 3, 7, 8}, {2, "E", 4, 0, 26}, {2, "F", 8, 4, 26},
};
constexpr int kDataSize = 26 + 4 + 8;

// The value of a column in a record's bytes, decoded here without the classes under test.
double Decode(const std::string& data, const Column& c)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data()) + c.blockOffset + c.position;
    if (c.size <= 4) {
        uint32_t value = 0;
        for (int i = 0; i < c.size; ++i)
            value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        return value;
    }
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::string PushHash(const std::string& line, long& results)
{
    std::istringstream in(line);
    std::string push, station, word, hash;
    long images = 0, refused = 0;
    in >> push >> station >> word >> results >> word >> images >> word >> refused >> word >> hash;
    EXPECT_EQ(push, "push") << line;
    return hash;
}

class PushedResults : public ResultServerTest {
protected:
    // The type's column definitions in a settings folder, read back through the library.
    void LoadItems()
    {
        std::string text = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n";
        for (const Column& c : kColumns)
            text += Format("1,%d,Mod%d,-1,%s,%d,10:2\r\n", c.module, c.module, c.name, c.size);
        const std::string path = ColumnDefinitionPath(settings_.Path(), kStation, kType);
        ASSERT_TRUE(CreateFolders(FolderOf(path)));
        ASSERT_TRUE(WriteWholeFile(path, text));
        ASSERT_EQ(AppendColumnDefinitions(items_, LibraryBinder(), settings_.Path(), kStation, kType),
                  static_cast<int>(std::size(kColumns)));
    }

    TempFolder settings_;
    CResultItemList items_;
};

TEST_F(PushedResults, StatisticsAndHistogramGiveThePushedValues)
{
    LoadItems();
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimArgs({"--push", std::to_string(kResults), "--data-size", std::to_string(kDataSize),
                                   "--images", "1", "--image-size", "64"})));
    long pushed = 0;
    const std::string hash = PushHash(sim.ReadLine(), pushed);
    EXPECT_EQ(sim.Stop(), 0);
    ASSERT_EQ(pushed, kResults);

    // The store holds exactly the bytes that were pushed.
    CResultStore& store = context_.stores[0];
    ASSERT_EQ(store.GetRecordCount(kStation, kType), kResults);
    EXPECT_EQ(StoredHash(store, kStation, kType), hash);

    CResultStatistics stats(LibraryBinder());
    CHistgramData histgram;
    for (const Column& c : kColumns) {
        ItemPosition at;
        at.size = c.size;
        at.width = 10;
        at.decimals = 2;
        at.position = c.position;
        at.blockOffset = c.blockOffset;
        stats.SetItemPosition(c.module, "-1", c.name, at);
        stats.AddItemDef(c.module, "-1", c.name, 0, "", "", 1);
    }
    for (const ResultItemDef& item : items_.Items())
        histgram.AddItemDef(kStation, kType, item);

    // The expected numbers, from the stored bytes alone.
    std::vector<std::vector<double>> expected(std::size(kColumns));
    int judgedNg = 0;
    SystemTime first{}, last{};
    for (int i = 0; i < kResults; ++i) {
        ResultRecord record;
        ASSERT_EQ(store.GetRecordAt(kStation, kType, i, &record), RESULT_STORE_OK);
        ASSERT_EQ(record.dataLength, static_cast<uint32_t>(kDataSize));
        const std::string data(record.data, record.dataLength);
        for (size_t c = 0; c < std::size(kColumns); ++c)
            expected[c].push_back(Decode(data, kColumns[c]));
        const std::string info(record.imageInfo, record.imageInfoLength);
        judgedNg += info.find("judgement = NG\r\n") != std::string::npos;
        if (i == 0 || CalendarSeconds(record.arrivalTime) < CalendarSeconds(first))
            first = record.arrivalTime;
        if (i == 0 || CalendarSeconds(record.arrivalTime) > CalendarSeconds(last))
            last = record.arrivalTime;

        stats.AddRecord(true, record, StatisticsView{});
        EXPECT_EQ(histgram.AddRecord(kStation, kType, record.data, record.dataLength, record.arrivalTime), 0);
    }

    stats.Compute(0);
    const std::vector<const HistgramItem*> histgrams = histgram.Histgrams(kStation, kType);
    ASSERT_EQ(histgrams.size(), std::size(kColumns));
    for (size_t c = 0; c < std::size(kColumns); ++c) {
        const Column& column = kColumns[c];
        std::vector<double> counted;
        std::copy_if(expected[c].begin(), expected[c].end(), std::back_inserter(counted),
                     [](double v) { return !std::isnan(v); });
        const ItemValueSet* set = stats.FindValues(0, ItemKey(column.module, column.name, "-1"));
        ASSERT_NE(set, nullptr) << column.name;
        std::vector<double> values;
        for (const ItemValue& value : set->values)
            values.push_back(value.value);
        EXPECT_EQ(values, counted) << column.name;
        EXPECT_EQ(set->maximum, *std::max_element(counted.begin(), counted.end())) << column.name;
        EXPECT_EQ(set->minimum, *std::min_element(counted.begin(), counted.end())) << column.name;
        double sum = 0;
        for (double v : counted)
            sum += v;
        EXPECT_DOUBLE_EQ(set->mean, sum / static_cast<double>(counted.size())) << column.name;

        std::map<double, int32_t> bins;
        for (double v : counted)
            ++bins[v];
        EXPECT_EQ(histgrams[c]->name, column.name);
        EXPECT_EQ(histgrams[c]->bins, bins) << column.name;
    }
    EXPECT_EQ(histgram.FirstTime(), first);
    EXPECT_EQ(histgram.LastTime(), last);

    // The judgements of the pushed information texts reach the pictures: one image each.
    ASSERT_GT(judgedNg, 0) << "the simulator's results of this seed include NG ones";
    stats.BuildPictureList(true, false, true, 0);
    EXPECT_EQ(stats.Pictures().size(), static_cast<size_t>(kResults - judgedNg));
    for (const PictureEntry& picture : stats.Pictures()) {
        EXPECT_EQ(picture.Judgement(), "OK");
        EXPECT_EQ(picture.FileName(), "A001.bmp");
        EXPECT_EQ(picture.Bytes().size(), 64u);
    }
}

} // namespace
