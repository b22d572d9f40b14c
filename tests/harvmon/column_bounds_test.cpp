// A sensor's column definition gives each value's field width and decimals ("COLUMN" as
// "width:decimals"), and the file may ask for any number. Every text made of a value by them
// holds each number to kMaxValueDigits: the picture values, the panes and the CSV files stay
// small however large the numbers asked.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "harvmon/result_data.h"
#include "harvmon/result_item_list.h"
#include "harvmon/result_statistics.h"
#include "platform/files.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

std::string Spaces(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

std::string Zeros(int count)
{
    return std::string(static_cast<size_t>(count), '0');
}

TEST(ColumnBounds, AValuesTextHoldsWidthAndDecimalsToTheirBound)
{
    static_assert(kMaxValueDigits == 64);
    struct Case {
        const char* what;
        double value;
        int width;
        int decimals;
        std::string text;
    };
    const Case cases[] = {
        {"as the definition asks", 12.5, 8, 3, "  12.500"},
        {"decimals 999999999", 12.5, 9, 999999999, "12.5" + Zeros(63)},
        {"width 1000000000", 12.5, 1000000000, 2, Spaces(59) + "12.50"},
        {"both at their largest", -3.5, INT_MAX, INT_MAX, "-3.5" + Zeros(63)},
        {"the bound itself", -3.5, 64, 0, Spaces(62) + "-4"},
        {"not given: the graphs' format", 12.5, 1000000000, -1, "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueText(c.value, c.width, c.decimals), c.text) << c.what;

    // A value whose digits outrun the short path keeps every digit of its integer part.
    const std::string large = ValueText(1e300, INT_MAX, INT_MAX);
    EXPECT_EQ(large.size(), 301u + 1 + 64);
    EXPECT_EQ(large.substr(0, 2), "10");
    EXPECT_EQ(large.substr(301), "." + Zeros(64));
}

// The type's items as the display registers them from the station's column-definition file,
// read through the library, and the picture of one record built from them.
TEST(ColumnBounds, PictureValuesOfHugeColumnDefinitionsStaySmall)
{
    TempFolder settings;
    const std::string path = ColumnDefinitionPath(settings.Path(), 1, 2);
    ASSERT_TRUE(CreateFolders(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(WriteWholeFile(path, ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                                     "2,3,Area,-1,Ratio,8,9:999999999\r\n"
                                     "2,3,Area,-1,Mean,8,1000000000:2\r\n"));
    CResultItemList items;
    ASSERT_EQ(AppendColumnDefinitions(items, LibraryBinder(), settings.Path(), 1, 2), 2);
    ASSERT_EQ(items.Items()[0].columnTo, 999999999) << "the file's numbers reach the display as written";
    ASSERT_EQ(items.Items()[1].columnFrom, 1000000000);

    CResultStatistics stats(LibraryBinder());
    int position = 0;
    for (const ResultItemDef& item : items.Items()) {
        ItemPosition at;
        at.moduleName = item.moduleName;
        at.size = item.size;
        at.width = item.columnFrom;
        at.decimals = item.columnTo;
        at.position = position;
        at.blockOffset = 8;
        stats.SetItemPosition(item.moduleNo, item.modelNo, item.name, at);
        stats.AddItemDef(item.moduleNo, item.modelNo, item.name, 0xFF, "", "", 1);
        position += item.size;
    }
    TestRecord record;
    record.data = ResultDataBuilder().Module(0, 7).Double(12.5).Double(-3.5).Bytes();
    ImageRecord image;
    image.fileName = "cam007_1.bmp";
    image.buffer.assign(4, 'x');
    record.images.push_back(image);
    record.info = ImageInfoText("NG", "2024/03/01", "10:00:07", {image.fileName});
    stats.AddRecord(true, record.Get(), StatisticsView{0, 0});
    stats.BuildPictureList(true, true, true, 0);

    ASSERT_EQ(stats.Pictures().size(), 1u);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(stats.Pictures()[0].values,
              (Pairs{{"003_Ratio", "12.5" + Zeros(63)}, {"003_Mean", Spaces(59) + "-3.50"}}));
}

} // namespace
