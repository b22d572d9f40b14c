// The result statistics over records built in code: values and their numbers, the record
// lists and their caps, the pictures with their filters and value texts.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "harvmon/result_data.h"
#include "harvmon/result_statistics.h"
#include "tests/harvmon/harvmon_test_support.h"

namespace {

// The first number tells collecting (0) from replay (3), the second is the tab on show. Together
// they decide whether AddRecord caps the recent records: see
// RecentRecordsAreCappedWhileCollecting.
constexpr StatisticsView kCollecting{0, 0};
constexpr StatisticsView kReplayHistgram{3, 0};
constexpr StatisticsView kReplayTrend{3, 1};
constexpr StatisticsView kReplayPicture{3, 2};

// The value lies at blockOffset + position in the record's data. blockOffset points behind the two
// 4-byte words that open a module's block, so it is 8 for the first module. Width and decimals
// shape the text shown with a picture.
ItemPosition At(int size, int position, int blockOffset, int width = 8, int decimals = 3)
{
    ItemPosition at;
    at.moduleName = "Area";
    at.size = size;
    at.width = width;
    at.decimals = decimals;
    at.position = position;
    at.blockOffset = blockOffset;
    return at;
}

// A checked graph item with its position.
void Register(CResultStatistics& stats, int module, const std::string& model, const std::string& name,
              const ItemPosition& at)
{
    // Both calls must name the same module, model and item: the definition says what to compute,
    // the position says where to read it. A definition without a position gives no values.
    stats.SetItemPosition(module, model, name, at);
    stats.AddItemDef(module, model, name, 0xFF0000, "", "", 1);
}

ImageRecord Image(const std::string& name, const std::string& bytes)
{
    ImageRecord image;
    image.fileName = name;
    image.buffer.assign(bytes.begin(), bytes.end());
    return image;
}

// gtest builds a new fixture for each test, so stats_ starts empty there. Within a test the
// records pile up until ClearRecords, which is why loops over cases clear them first.
class Statistics : public ::testing::Test {
protected:
    // One item of module 1, a 4-byte integer right after the module's two words.
    void RegisterSize() { Register(stats_, 1, "-1", "Size", At(4, 0, 8)); }
    // The record is taken by value and is gone when this returns, so whatever a test reads later
    // comes from the copy that stats_ made.
    void Add(TestRecord record, StatisticsView view = kCollecting, bool atTail = true)
    {
        stats_.AddRecord(atTail, record.Get(), view);
    }
    void AddValue(uint32_t value, StatisticsView view = kCollecting, bool atTail = true)
    {
        TestRecord record;
        // Module writes the two words, 8 bytes in all, so the value lands at offset 8, where
        // RegisterSize has placed the item.
        record.data = ResultDataBuilder().Module(0, 1).Unsigned(value, 4).Bytes();
        Add(std::move(record), view, atTail);
    }
    // A missing set and an empty one both come back as an empty vector. A test that has to tell
    // them apart asks FindValues, which gives null when there is no set.
    std::vector<double> Values(int map, const std::string& key) const
    {
        std::vector<double> values;
        if (const ItemValueSet* set = stats_.FindValues(map, key))
            for (const ItemValue& value : set->values)
                values.push_back(value.value);
        return values;
    }

    CResultStatistics stats_{LibraryBinder()};
};

TEST_F(Statistics, MaximumMinimumMeanAndDeviation)
{
    RegisterSize();
    for (uint32_t v : {1, 2, 3, 4})
        AddValue(v);
    // Both maps are computed from the same records. The deviation divides by n, not n - 1: the
    // squares sum to 30, 30 / 4 - 2.5 * 2.5 = 1.25, and its root is 1.118034.
    for (int map : {0, 1}) {
        stats_.Compute(map);
        const ItemValueSet* set = stats_.FindValues(map, "001_Size_-1");
        ASSERT_NE(set, nullptr) << map;
        EXPECT_EQ(set->values.size(), 4u);
        EXPECT_EQ(set->maximum, 4);
        EXPECT_EQ(set->minimum, 1);
        EXPECT_EQ(set->mean, 2.5);
        EXPECT_NEAR(set->deviation, 1.118034, 1e-6);
    }
    // Computing again starts from the kept records, not from the earlier result.
    stats_.Compute(0);
    EXPECT_EQ(stats_.FindValues(0, "001_Size_-1")->values.size(), 4u);
    EXPECT_EQ(stats_.FindValues(0, "001_Size_-1")->mean, 2.5);

    stats_.ClearValues(0);
    EXPECT_EQ(stats_.FindValues(0, "001_Size_-1"), nullptr);
    EXPECT_NE(stats_.FindValues(1, "001_Size_-1"), nullptr) << "the other map stays";
    // Map 0 was emptied just above, so a bad index that ended up at map 0 would show as values in
    // it.
    stats_.Compute(2);
    stats_.ClearValues(-1);
    EXPECT_TRUE(stats_.Values(0).empty()) << "maps other than 0 and 1 do nothing";
}

TEST_F(Statistics, OneValueAndEqualValuesHaveNoSpread)
{
    RegisterSize();
    AddValue(7);
    stats_.Compute(0);
    const ItemValueSet* set = stats_.FindValues(0, "001_Size_-1");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->mean, 7);
    // With the single value 7 the mean of the squares and the square of the mean are both 49, so
    // the difference is exactly 0.
    EXPECT_EQ(set->deviation, 0);

    // 0.1 three times leaves sumOfSquares / n - mean^2 slightly below 0: the spread is 0.
    CResultStatistics doubles(LibraryBinder());
    // Size 8 is read as a double, where the integer item above has size 4.
    Register(doubles, 1, "-1", "D", At(8, 0, 8));
    for (int i = 0; i < 3; ++i) {
        TestRecord record;
        record.data = ResultDataBuilder().Module(0, 1).Double(0.1).Bytes();
        doubles.AddRecord(true, record.Get(), kCollecting);
    }
    doubles.Compute(0);
    const ItemValueSet* tenths = doubles.FindValues(0, "001_D_-1");
    ASSERT_NE(tenths, nullptr);
    // Checks that rounding really goes below 0 here; otherwise the checks that follow would pass
    // without meeting the case. The root of a negative number is NaN, which compares unequal to 0.
    ASSERT_LT(tenths->sumOfSquares / 3 - tenths->mean * tenths->mean, 0) << "the case this test is about";
    EXPECT_EQ(tenths->deviation, 0);
    EXPECT_FALSE(std::isnan(tenths->deviation));
}

TEST_F(Statistics, RecentRecordsAreCappedWhileCollecting)
{
    RegisterSize();
    struct Case {
        const char* what;
        StatisticsView view;
        bool atTail;
        size_t kept;
        double oldestKept; // the smallest value left
    };
    // 51 records go in, one more than the cap of 50. Where the cap holds, the record with value 1
    // drops out and the minimum becomes 2. The histogram and picture tabs of a replay keep all 51.
    const Case cases[] = {
        {"collecting", kCollecting, true, 50, 2},
        {"collecting at the head", kCollecting, false, 50, 2},
        {"replay, trend tab", kReplayTrend, true, 50, 2},
        {"replay, histogram tab", kReplayHistgram, true, 51, 1},
        {"replay, picture tab", kReplayPicture, true, 51, 1},
    };
    for (const Case& c : cases) {
        // The cases share stats_, so the records of the case before must go. The values need no
        // clearing, as Compute starts over from the records.
        stats_.ClearRecords();
        // The values rise with age reversed: 1 is the oldest, 51 the newest. Adding at the head
        // puts 51 in front, so the cap has to drop from the tail to lose the oldest.
        for (uint32_t v = 1; v <= 51; ++v)
            AddValue(v, c.view, c.atTail);
        EXPECT_EQ(stats_.RecentRecords().size(), c.kept) << c.what;
        stats_.Compute(0);
        const ItemValueSet* set = stats_.FindValues(0, "001_Size_-1");
        ASSERT_NE(set, nullptr) << c.what;
        EXPECT_EQ(set->minimum, c.oldestKept) << c.what;
        EXPECT_EQ(set->maximum, 51) << c.what;
        // Values follow the list order: at the head the newest comes first.
        EXPECT_EQ(set->values.front().value, c.atTail ? c.oldestKept : 51) << c.what;
    }
}

TEST_F(Statistics, ImageRecordsHoldRecordsWithImageBytes)
{
    RegisterSize();
    for (uint32_t v = 1; v <= 52; ++v) {
        TestRecord record;
        record.data = ResultDataBuilder().Module(0, 1).Unsigned(v, 4).Bytes();
        // Every other record has an image with bytes; the rest an image of length 0 (a
        // replayed record's image) or none.
        if (v % 2 == 1)
            record.images.push_back(Image("img001_1.bmp", "BM" + std::to_string(v)));
        else if (v % 4 == 0)
            record.images.push_back(Image("img001_1.bmp", ""));
        Add(std::move(record), kReplayHistgram);
    }
    // The histogram tab of a replay leaves the recent list uncapped, so all 52 are there. The
    // image list takes the 26 odd ones; the 13 multiples of 4 have an image without bytes, the
    // other 13 have none.
    EXPECT_EQ(stats_.RecentRecords().size(), 52u);
    EXPECT_EQ(stats_.ImageRecords().size(), 26u);
    // v runs from 53 to 113 in steps of 2, which adds 31 records with image bytes. 26 + 31 = 57 is
    // over the cap, so 50 stay.
    for (uint32_t v = 53; v <= 53 + 2 * 30; v += 2) {
        TestRecord record;
        record.data = ResultDataBuilder().Module(0, 1).Unsigned(v, 4).Bytes();
        record.images.push_back(Image("img001_1.bmp", "x"));
        Add(std::move(record), kReplayHistgram);
    }
    EXPECT_EQ(stats_.ImageRecords().size(), 50u) << "the image-record list is capped in every mode";
    // The two lists are cleared separately: a record that leaves the image list stays in the
    // recent one.
    stats_.ClearImageRecords();
    EXPECT_TRUE(stats_.ImageRecords().empty());
    EXPECT_FALSE(stats_.RecentRecords().empty());
    stats_.ClearRecords();
    EXPECT_TRUE(stats_.RecentRecords().empty());
}

TEST_F(Statistics, RecordsAreDeepCopies)
{
    RegisterSize();
    TestRecord record;
    record.data = ResultDataBuilder().Module(0, 1).Unsigned(42, 4).Bytes();
    record.images.push_back(Image("img001_1.bmp", "pixels"));
    record.info = ImageInfoText("OK", "2024/03/01", "10:00:00", {"img001_1.bmp"});
    record.arrival = MakeTime(2024, 3, 1, 10, 0, 1);
    stats_.AddRecord(true, record.Get(), kCollecting);
    // The source is overwritten at its old length, so its buffers can stay where they are. A kept
    // record that still pointed into them would show the new bytes below.
    record.data.assign(record.data.size(), '\xFF');
    record.images.front().buffer.assign(6, 'z');
    record.info.assign(record.info.size(), 'q');

    const KeptRecord& kept = *stats_.RecentRecords().front();
    EXPECT_EQ(ReadRawValue(kept.data, 8, 4)->integer, 42u);
    EXPECT_EQ(std::string(kept.images.front().buffer.begin(), kept.images.front().buffer.end()), "pixels");
    // Judgement, day and time are taken from the image information text when the record is added,
    // so spoiling that text afterwards does not change them. The arrival time is a separate value,
    // one second later here.
    EXPECT_EQ(kept.judgement, "OK");
    EXPECT_EQ(kept.day, "2024/03/01");
    EXPECT_EQ(kept.time, "10:00:00");
    EXPECT_EQ(kept.name, "image.inf");
    EXPECT_EQ(kept.arrivalTime, record.arrival);
}

TEST_F(Statistics, ShortRecordGivesTheItemsBeforeItsEnd)
{
    // Three items in one module: 2, 4 and 1 bytes; the definitions are registered in the
    // order a, b, c, with c lying before b in the data.
    const struct {
        const char* name;
        int size;
        int position;
    } items[] = {{"a", 2, 0}, {"b", 4, 3}, {"c", 1, 2}};
    // Registration order decides the reading order, not the place in the data. With blocks
    // starting at 8, a takes bytes 8 and 9, c byte 10 and b bytes 11 to 14.
    for (const auto& item : items)
        Register(stats_, 1, "-1", item.name, At(item.size, item.position, 8));
    TestRecord whole, shorter;
    whole.data = ResultDataBuilder().Module(0, 1).Unsigned(11, 2).Unsigned(33, 1).Unsigned(22, 4).Bytes();
    // The whole record has 15 bytes, this one 14, so b misses its last byte. c is still complete
    // at byte 10, but it is registered after b.
    shorter.data = whole.data.substr(0, whole.data.size() - 1); // b no longer fits
    Add(whole);
    Add(shorter);
    stats_.Compute(0);
    EXPECT_EQ(Values(0, "001_a_-1"), (std::vector<double>{11, 11}));
    EXPECT_EQ(Values(0, "001_b_-1"), (std::vector<double>{22}));
    // The definitions after the first value that does not fit are skipped for that record.
    EXPECT_EQ(Values(0, "001_c_-1"), (std::vector<double>{33}));
}

TEST_F(Statistics, DefinitionWithoutPositionAndRecordWithoutData)
{
    RegisterSize();
    // This definition gets no position, so Compute has nowhere to read it from and makes no set
    // for it. Its limits are given as text and turned into numbers on registration.
    stats_.AddItemDef(2, "-1", "Unplaced", 0, "1.5", "x", 0);
    ASSERT_EQ(stats_.ItemDefs().size(), 2u);
    const StatItemDef& def = stats_.ItemDefs()[1];
    EXPECT_TRUE(def.hasMinimum);
    EXPECT_EQ(def.minimum, 1.5);
    EXPECT_TRUE(def.hasMaximum);
    EXPECT_EQ(def.maximum, 0) << "atof of a text that is no number";
    EXPECT_FALSE(stats_.ItemDefs()[0].hasMinimum);

    AddValue(5);
    // A record without data is passed over and does not disturb the values of the others.
    Add(TestRecord{}); // no data: a result whose data was not kept
    stats_.Compute(0);
    EXPECT_EQ(Values(0, "001_Size_-1"), (std::vector<double>{5}));
    EXPECT_EQ(stats_.FindValues(0, "002_Unplaced_-1"), nullptr);

    // The definitions stay when the positions are cleared, but computing again then finds no place
    // to read, and the map ends up empty.
    stats_.ClearItemPositions();
    stats_.Compute(0);
    EXPECT_TRUE(stats_.Values(0).empty());
    stats_.ClearItemDefs();
    EXPECT_TRUE(stats_.ItemDefs().empty());
}

TEST_F(Statistics, BadValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int32_t size;
        std::vector<double> stored; // written as doubles, or as 4-byte integers for size 4
        std::vector<double> counted;
        double maximum;
        double minimum;
    };
    // Sizes 0, 6 and 12 are read as 8-byte doubles like size 8, whatever length they state. NaN is
    // left out of the values, while infinities count and can be the maximum or minimum.
    const Case cases[] = {
        {"NaN is not counted", 8, {1, nan, 3}, {1, 3}, 3, 1},
        {"only NaN", 8, {nan, nan}, {}, 0, 0},
        {"infinities are ordered", 8, {2, inf, -inf}, {2, inf, -inf}, inf, -inf},
        {"size 0 reads a double", 0, {2.5, 3.5}, {2.5, 3.5}, 3.5, 2.5},
        {"size 6 reads a double", 6, {-1.25}, {-1.25}, -1.25, -1.25},
        {"size 12 reads a double", 12, {1e300}, {1e300}, 1e300, 1e300},
    };
    for (const Case& c : cases) {
        // Each case has its own statistics, because the same item name is registered with a
        // different size every time.
        CResultStatistics stats(LibraryBinder());
        Register(stats, 1, "-1", "V", At(c.size, 0, 8));
        for (double v : c.stored) {
            TestRecord record;
            record.data = ResultDataBuilder().Module(0, 1).Double(v).Bytes();
            stats.AddRecord(true, record.Get(), kCollecting);
        }
        // A record that ends inside the double gives nothing.
        TestRecord cut;
        // The two words and 7 bytes make 15, one short of the 16 that a double at offset 8 needs.
        // For size 6 this shows that the 8 bytes read are checked, not the stated 6, which would
        // fit.
        cut.data = ResultDataBuilder().Module(0, 1).Unsigned(0, 7).Bytes();
        stats.AddRecord(true, cut.Get(), kCollecting);
        stats.Compute(0);
        const ItemValueSet* set = stats.FindValues(0, "001_V_-1");
        // When no value counts there is no set at all, not a set with zeros, so the maximum and
        // minimum of such a case are not compared.
        if (c.counted.empty()) {
            EXPECT_EQ(set, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(set, nullptr) << c.what;
        std::vector<double> values;
        for (const ItemValue& value : set->values)
            values.push_back(value.value);
        EXPECT_EQ(values, c.counted) << c.what;
        EXPECT_EQ(set->maximum, c.maximum) << c.what;
        EXPECT_EQ(set->minimum, c.minimum) << c.what;
        // Plain arithmetic would give NaN in two cases: inf and -inf sum to NaN, and the square of
        // 1e300 overflows to infinity, so the variance would be infinity minus infinity.
        EXPECT_FALSE(std::isnan(set->deviation)) << c.what;
    }
}

// Two modules, each from its own camera, with pictures named after image number and camera.
class Pictures : public Statistics {
protected:
    // The second block starts behind the first one's two words (8 bytes) and its 2-byte Size, and
    // its own two words take 8 more, so its items begin at 18. Pos fills 18 to 25 and Delta
    // follows at 26. These offsets must match the layout written in Record.
    void SetUp() override
    {
        Register(stats_, 1, "-1", "Size", At(2, 0, 8));
        Register(stats_, 2, "M7", "Pos", At(8, 0, 8 + 2 + 8, 6, 2));
        // A 4-byte integer, shown as a signed number in the picture texts.
        Register(stats_, 2, "-1", "Delta", At(4, 8, 8 + 2 + 8));
    }
    // Everything follows from the image number. For 7: Size is 507, Pos 10.5, the time 10:00:07
    // and the images cam007_1.bmp and cam007-2.bmp. Delta has all bits set, which is -1 signed and
    // 4294967295 unsigned.
    TestRecord Record(const std::string& judgement, int imageNumber, bool withInfo = true)
    {
        TestRecord record;
        record.data = ResultDataBuilder()
                          .Module(0, imageNumber).Unsigned(500 + static_cast<uint32_t>(imageNumber), 2)
                          .Module(1, imageNumber).Double(1.5 * imageNumber).Unsigned(0xFFFFFFFF, 4)
                          .Bytes();
        // Cameras count from 0 in the data and from 1 in the file names, so Module(0, 7) belongs
        // to cam007_1. The second name uses "-" to show that either separator is understood.
        const std::string first = "cam" + Num(imageNumber) + "_1.bmp";
        const std::string second = "cam" + Num(imageNumber) + "-2.bmp";
        record.images.push_back(Image(first, "first"));
        record.images.push_back(Image(second, "second"));
        if (withInfo)
            record.info = ImageInfoText(judgement, "2024/03/01", "10:00:0" + std::to_string(imageNumber % 10),
                                        {first, second});
        return record;
    }
    // Three digits with leading zeros, since the picture is matched by a three-digit image number
    // in its name: "7_1.bmp" is too short to match.
    static std::string Num(int n)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", n);
        return text;
    }
    std::vector<std::string> PictureNames() const
    {
        std::vector<std::string> names;
        for (const PictureEntry& entry : stats_.Pictures())
            names.push_back(entry.FileName());
        return names;
    }
};

TEST_F(Pictures, ValuesBelongToThePictureOfTheirBlock)
{
    Add(Record("OK", 7));
    // The three flags let OK, NG and ER records through, in that order. The last argument picks
    // the source list: 0 for the recent records, 1 for the image records.
    stats_.BuildPictureList(true, true, true, 0);
    ASSERT_EQ(stats_.Pictures().size(), 2u);
    const PictureEntry& first = stats_.Pictures()[0];
    EXPECT_EQ(first.FileName(), "cam007_1.bmp");
    EXPECT_EQ(std::string(first.Bytes().begin(), first.Bytes().end()), "first");
    EXPECT_EQ(first.Judgement(), "OK");
    EXPECT_EQ(first.Day(), "2024/03/01");
    EXPECT_EQ(first.Time(), "10:00:07");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(first.values, (Pairs{{"001_Size", "507"}}));
    // The "-1" model text drops out of the picture's key; a size of 4 reads as a signed number.
    EXPECT_EQ(stats_.Pictures()[1].values, (Pairs{{"002_Pos_M7", " 10.50"}, {"002_Delta", "-1"}}));

    // The value maps keep "-1" in the key, and each value knows its picture.
    stats_.Compute(0);
    const ItemValueSet* size = stats_.FindValues(0, "001_Size_-1");
    const ItemValueSet* delta = stats_.FindValues(0, "002_Delta_-1");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->values.front().value, 4294967295.0) << "the statistics read the unsigned value";
    // The picture is found through the camera and image number in the block's two words, so Size
    // leads to the first image and Delta, from the second block, to the second.
    ASSERT_NE(size->values.front().picture, nullptr);
    EXPECT_EQ(size->values.front().picture->fileName, "cam007_1.bmp");
    EXPECT_EQ(size->values.front().Judgement(), "OK");
    EXPECT_EQ(size->values.front().Time(), "10:00:07");
    ASSERT_NE(delta->values.front().picture, nullptr);
    EXPECT_EQ(delta->values.front().picture->fileName, "cam007-2.bmp");
}

TEST_F(Pictures, FiltersFollowTheJudgement)
{
    Add(Record("OK", 1));
    Add(Record("NG", 2));
    Add(Record("ER", 3));
    // A judgement other than the three has no filter of its own, so image 4 shows up in each case,
    // even with all flags off.
    Add(Record("??", 4));
    Add(Record("OK", 5, false)); // no image information: no pictures at all
    struct Case {
        bool ok, ng, er;
        std::vector<int> shown; // image numbers
    };
    const Case cases[] = {
        {true, true, true, {1, 2, 3, 4}},
        {true, false, true, {1, 3, 4}},
        {false, false, false, {4}},
        {false, true, false, {2, 4}},
    };
    for (const Case& c : cases) {
        stats_.ClearPictureList();
        stats_.BuildPictureList(c.ok, c.ng, c.er, 0);
        std::vector<std::string> expected;
        // Each record brings two pictures, in the order of the records and of the images within
        // them.
        for (int n : c.shown) {
            expected.push_back("cam" + Num(n) + "_1.bmp");
            expected.push_back("cam" + Num(n) + "-2.bmp");
        }
        EXPECT_EQ(PictureNames(), expected) << c.ok << c.ng << c.er;
    }
    // The image-record list is list 1.
    stats_.ClearPictureList();
    // Emptying the image list leaves just record 9 in it, while the recent list still holds the
    // earlier ones. Had list 0 been read, their pictures would appear too.
    stats_.ClearImageRecords();
    Add(Record("NG", 9));
    stats_.BuildPictureList(true, true, true, 1);
    EXPECT_EQ(PictureNames(), (std::vector<std::string>{"cam009_1.bmp", "cam009-2.bmp"}));
}

TEST_F(Pictures, NamesThatMatchNoBlock)
{
    TestRecord record = Record("OK", 7);
    record.images.clear();
    // Too short, a letter among the digits, another image number, another camera, and the
    // image number in an extension-less name.
    for (const char* name : {"7_1.bmp", "c0a7_1.bmp", "cam008_1.bmp", "cam007_3.bmp", "cam007_1"})
        record.images.push_back(Image(name, "x"));
    Add(std::move(record));
    stats_.BuildPictureList(true, true, true, 0);
    // A picture is listed even when its name matches no block; it then merely has no values.
    ASSERT_EQ(stats_.Pictures().size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(stats_.Pictures()[i].values.empty()) << stats_.Pictures()[i].FileName();
    // "cam007_1" names image 7 of camera 1, so it gets Size and not the two items of the second
    // camera.
    EXPECT_EQ(stats_.Pictures()[4].values.size(), 1u) << "a name without extension is its own title";

    // A block whose two words lie before the data has no picture.
    stats_.ClearItemPositions();
    // The two words are looked for in the 8 bytes before the block, and 4 - 8 is below 0, so there
    // is nothing to match a picture name with.
    stats_.SetItemPosition(1, "-1", "Size", At(1, 0, 4));
    stats_.ClearPictureList();
    stats_.BuildPictureList(true, true, true, 0);
    for (const PictureEntry& entry : stats_.Pictures())
        EXPECT_TRUE(entry.values.empty());
    // The value's own byte at offset 4 is inside the data, so it still counts in the statistics;
    // the lost words cost it just the link to a picture.
    stats_.Compute(0);
    const ItemValueSet* set = stats_.FindValues(0, "001_Size_-1");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->values.front().picture, nullptr);
}

TEST_F(Pictures, PicturesOutliveTheRecordsLeavingTheList)
{
    Add(Record("OK", 1));
    stats_.BuildPictureList(true, true, true, 0);
    stats_.Compute(0);
    // Both lists let go of the record here, so the picture entries and the value sets must each
    // keep it alive themselves.
    stats_.ClearRecords();
    stats_.ClearImageRecords();
    // What the panes hold stays readable until the lists are rebuilt.
    ASSERT_EQ(stats_.Pictures().size(), 2u);
    EXPECT_EQ(std::string(stats_.Pictures()[0].Bytes().begin(), stats_.Pictures()[0].Bytes().end()), "first");
    EXPECT_EQ(stats_.FindValues(0, "001_Size_-1")->values.front().picture->fileName, "cam001_1.bmp");

    // A value's record taken out of its set outlives the set too, as a trend point holds it.
    const ItemValueSet* set = stats_.FindValues(0, "001_Size_-1");
    const ItemValue value = set->values.front();
    // The copied value has a plain pointer to its record and does not keep it alive. Hold gives a
    // shared owner and has to be called while the set still exists; after ClearValues the set must
    // not be touched.
    const std::shared_ptr<const KeptRecord> held = set->Hold(value);
    stats_.ClearValues(0);
    stats_.ClearPictureList();
    // Hold shares the same record and does not copy it, so the pointer in the copied value stays
    // good as long as held lives, images included.
    ASSERT_EQ(held.get(), value.record);
    EXPECT_EQ(held->day, "2024/03/01");
    ASSERT_EQ(held->images.size(), 2u);
    EXPECT_EQ(std::string(held->images[0].buffer.begin(), held->images[0].buffer.end()), "first");
}

} // namespace
