// The item list of a type: the list itself, and its filling from a column-definition file
// through the conversion library.
#include <cstring>

#include <gtest/gtest.h>

#include "harvmon/result_item_list.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/harvmon/harvmon_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks a list of item definitions in memory, then the appending of definitions read from a
// station's file for one type. The list tests cover order, copying and clearing; the
// ColumnDefinitions tests write small files into a temporary folder and compare what
// AppendColumnDefinitions adds. Both rely on this field-by-field comparison, in which names are
// compared as text up to their terminator.
bool SameItem(const ResultItemDef& a, const ResultItemDef& b)
{
    return a.type == b.type && a.moduleNo == b.moduleNo && std::strcmp(a.moduleName, b.moduleName) == 0
        && std::strcmp(a.modelNo, b.modelNo) == 0 && std::strcmp(a.name, b.name) == 0 && a.size == b.size
        && a.columnFrom == b.columnFrom && a.columnTo == b.columnTo && a.negative == b.negative;
}

TEST(ResultItemList, ItemsKeepTheirIndexOrder)
{
    CResultItemList list;
    EXPECT_EQ(list.GetCount(), 0);
    const ResultItemDef items[] = {MakeItem(1, "Area", "-1", "Size", 4, 8, 3), MakeItem(1, "Area", "M1", "Count", 2, 5, 0),
                                   MakeItem(2, "Blob", "-1", "X", 8, 9, 2)};
    // The return values differ in sense: AddItem gives 0 when it succeeds, while GetItem gives 1
    // for an item found and 0 for none.
    for (const ResultItemDef& item : items)
        EXPECT_EQ(list.AddItem(item), 0);
    ASSERT_EQ(list.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ResultItemDef out;
        EXPECT_EQ(list.GetItem(i, out), 1);
        EXPECT_TRUE(SameItem(out, items[i])) << i;
        EXPECT_TRUE(SameItem(list.Items()[static_cast<size_t>(i)], items[i])) << i;
    }
}

TEST(ResultItemList, IndexWithoutItemLeavesTheOutputAlone)
{
    CResultItemList list;
    list.AddItem(MakeItem(1, "Area", "-1", "Size", 4, 8, 3));
    const ResultItemDef before = MakeItem(9, "Kept", "K", "Kept", 1, 2, 3);
    // With a single item, 1 is the first index past the end; -1 and 1000 lie further out on either
    // side. The output is filled beforehand so that a partial write would show.
    for (int index : {1, -1, 1000}) {
        ResultItemDef out = before;
        EXPECT_EQ(list.GetItem(index, out), 0) << index;
        EXPECT_TRUE(SameItem(out, before)) << index;
    }
}

TEST(ResultItemList, CopyFromAndRemoveAll)
{
    CResultItemList source, target;
    source.AddItem(MakeItem(1, "Area", "-1", "Size", 4, 8, 3));
    source.AddItem(MakeItem(2, "Blob", "-1", "X", 8, 9, 2));
    target.AddItem(MakeItem(7, "Old", "-1", "Old", 1, 1, 1));

    EXPECT_EQ(target.CopyFrom(nullptr), 0);
    EXPECT_EQ(target.GetCount(), 1) << "a missing list changes nothing";

    // Copying replaces the content: the old item goes, leaving 2 items and not 3.
    EXPECT_EQ(target.CopyFrom(&source), 1);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_TRUE(SameItem(target.Items()[1], source.Items()[1]));
    // Copying a list onto itself must keep its items; clearing the target before reading the
    // source would lose them.
    EXPECT_EQ(target.CopyFrom(&target), 1);
    EXPECT_EQ(target.GetCount(), 2);

    CResultItemList empty;
    // An empty source is still a valid copy, so the result is 1 and the target is emptied, unlike
    // the null source above, which gives 0 and changes nothing.
    EXPECT_EQ(target.CopyFrom(&empty), 1);
    EXPECT_EQ(target.GetCount(), 0);

    EXPECT_EQ(source.RemoveAll(), 0);
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_EQ(source.AddItem(MakeItem(3, "C", "-1", "c", 1, 1, 1)), 0);
    ResultItemDef out;
    EXPECT_EQ(source.GetItem(0, out), 1);
    EXPECT_EQ(out.moduleNo, 3) << "numbering starts again at 0";
}

class ColumnDefinitions : public ::testing::Test {
protected:
    // Writes to the path that ColumnDefinitionPath composes, creating the station folder first. A
    // test that needs a differently spelled file name has to write the file itself.
    void WriteDefinition(int station, int type, const std::string& text)
    {
        const std::string path = ColumnDefinitionPath(folder_.Path(), station, type);
        ASSERT_TRUE(CreateFolders(FolderOf(path)));
        ASSERT_TRUE(WriteWholeFile(path, text));
    }

    TempFolder folder_;
};

TEST_F(ColumnDefinitions, PathOfAStationsType)
{
    // The station is padded to three digits and the type to four, and the given folder already
    // ends in a slash.
    EXPECT_EQ(ColumnDefinitionPath("/x/fileformat/", 5, 12), "/x/fileformat/sta005/0012.inf");
}

TEST_F(ColumnDefinitions, ItemsAreReadInFileOrderAndStampedWithTheType)
{
    WriteDefinition(5, 12,
                    ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                    "99,3,Area,-1,Size,4,8:3\r\n"
                    "99,3,Area,M2,Count,2,-5:0\r\n"
                    "99,4,Blob,-1,X,8,9:2\r\n");
    CResultItemList list;
    list.AddItem(MakeItem(1, "Before", "-1", "Kept", 1, 1, 1));
    // The result counts the items added, 3, not the 4 that the list then holds.
    EXPECT_EQ(AppendColumnDefinitions(list, LibraryBinder(), folder_.Path(), 5, 12), 3);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_STREQ(list.Items()[0].name, "Kept") << "items are appended";

    ResultItemDef expected[] = {MakeItem(3, "Area", "-1", "Size", 4, 8, 3), MakeItem(3, "Area", "M2", "Count", 2, 5, 0),
                                MakeItem(4, "Blob", "-1", "X", 8, 9, 2)};
    // The column text "-5:0" is read as column 5 with the negative mark set, not as column -5.
    expected[1].negative = 1;
    for (size_t i = 0; i < 3; ++i) {
        expected[i].type = 12; // the type asked for, not the file's TYPE column
        EXPECT_TRUE(SameItem(list.Items()[i + 1], expected[i])) << i;
    }
}

// The names differ from the composed path in letter case or padding, such as 5.inf for 0005.inf,
// so the file must be found by matching the folder's entries. A lookup of the composed name alone
// would miss them where case counts.
TEST_F(ColumnDefinitions, ItemsAreReadFromTheTypeFileAsItsFolderListsIt)
{
    const std::string text = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                             "99,3,Area,-1,Size,4,8:3\r\n";
    struct Case {
        const char* name;
        int station;
        int type;
    };
    for (const Case& c : {Case{"sta001/0012.INF", 1, 12}, Case{"sta002/5.inf", 2, 5}, Case{"STA003/0007.Inf", 3, 7}}) {
        const std::string path = folder_.Path() + c.name;
        ASSERT_TRUE(CreateFolders(FolderOf(path)));
        ASSERT_TRUE(WriteWholeFile(path, text));
        CResultItemList list;
        EXPECT_EQ(AppendColumnDefinitions(list, LibraryBinder(), folder_.Path(), c.station, c.type), 1) << c.name;
        ASSERT_EQ(list.GetCount(), 1) << c.name;
        EXPECT_EQ(list.Items()[0].type, c.type) << c.name;
        EXPECT_STREQ(list.Items()[0].name, "Size") << c.name;
    }
}

TEST_F(ColumnDefinitions, MissingFileOrHeaderGivesNoItems)
{
    // A valid data row without the header line before it, which must yield nothing.
    WriteDefinition(1, 2, "99,3,Area,-1,Size,4,8:3\r\n");
    struct Case {
        const char* what;
        int station;
        int type;
    };
    // Station 1 has a folder but no file for type 3, while station 7 lacks even the folder. Each
    // case gives 0 and leaves the list empty.
    for (const Case& c : {Case{"no file", 1, 3}, Case{"no header", 1, 2}, Case{"no station folder", 7, 2}}) {
        CResultItemList list;
        EXPECT_EQ(AppendColumnDefinitions(list, LibraryBinder(), folder_.Path(), c.station, c.type), 0) << c.what;
        EXPECT_EQ(list.GetCount(), 0) << c.what;
    }
}

} // namespace
