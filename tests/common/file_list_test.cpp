// The folder list on real folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/file_list.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/common/recording_sink.h"
#include "tests/support/temp_folder.h"

namespace {

// Lists folders of real files through CFileList and compares the names, in order, with what a
// search must find. Each test fills a fresh temporary folder with empty files, calls ListFolder
// with a folder text, a pattern and an append flag, then reads the entries back by index or by
// name. Messages the list raises land in the recording sink, so a test can tell a silent result
// from one with a warning. The limit tests fill the folder with up to 30000 files to reach the
// point where listing stops.
void Touch(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
}

std::vector<std::string> Names(const CFileList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(*list.GetName(i));
    return names;
}

class FileList : public ::testing::Test {
protected:
    TempFolder folder_;
    RecordingSink sink_;
    // The list is given the address of sink_, so sink_ must stay declared above it: members are
    // built in this order and destroyed in reverse.
    CFileList list_{&sink_};
};

TEST_F(FileList, PlainFilesOnlyInTheOneOrder)
{
    // The names are created out of order, so the sorted result below can't come from creation
    // order. c.BMP must match *.bmp, as the pattern ignores case.
    for (const char* name : {"b.bmp", "A.bmp", "c.BMP", ".hidden.bmp"})
        Touch(folder_.Path() + name);
    ASSERT_TRUE(CreateFolder(folder_.Path() + "sub.bmp"));
    ASSERT_EQ(::mkfifo((folder_.Path() + "pipe.bmp").c_str(), 0600), 0);
    // Both link targets are relative and resolve inside the temporary folder. The link to a file
    // is listed, while the link to a folder is left out like the folder itself.
    ASSERT_EQ(::symlink("b.bmp", (folder_.Path() + "link.bmp").c_str()), 0);
    ASSERT_EQ(::symlink("sub.bmp", (folder_.Path() + "folderlink.bmp").c_str()), 0);

    ASSERT_TRUE(list_.ListFolder(folder_.Path(), "*.bmp", false));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"A.bmp", "b.bmp", "c.BMP", "link.bmp"}));
    EXPECT_EQ(*list_.GetFolder(0), folder_.Path());
    EXPECT_TRUE(sink_.shown.empty());
}

TEST_F(FileList, WindowsWildcards)
{
    for (const char* name : {"noext", "a.b.c", "0001.typ", "0001_typ.txt", "system.sys"})
        Touch(folder_.Path() + name);
    // As on Windows, *.* also matches a name without a dot, such as noext. The last case finds
    // nothing and must also drop the name left by the case before it.
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.*", {"0001.typ", "0001_typ.txt", "a.b.c", "noext", "system.sys"}},
        {"*", {"0001.typ", "0001_typ.txt", "a.b.c", "noext", "system.sys"}},
        {"*.TYP", {"0001.typ"}},
        {"????.typ", {"0001.typ"}},
        {"*_typ.txt", {"0001_typ.txt"}},
        {"*.bmp", {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(list_.ListFolder(folder_.Path(), c.pattern, false));
        EXPECT_EQ(Names(list_), c.names) << c.pattern;
    }
}

TEST_F(FileList, NothingToListIsStillSuccess)
{
    Touch(folder_.Path() + "a.txt");
    EXPECT_TRUE(list_.ListFolder(folder_.Path(), "*.bmp", false));
    EXPECT_EQ(list_.GetCount(), 0);
    // An empty folder text and a missing folder both give an empty list and true, so callers must
    // look at the count, not the result.
    EXPECT_TRUE(list_.ListFolder("", "*.*", false));
    EXPECT_EQ(list_.GetCount(), 0);
    EXPECT_TRUE(list_.ListFolder(folder_.Path() + "missing/", "*.*", false));
    EXPECT_EQ(list_.GetCount(), 0);
}

TEST_F(FileList, AppendKeepsEarlierEntriesAndTheLatestSearch)
{
    ASSERT_TRUE(CreateFolder(folder_.Path() + "one"));
    ASSERT_TRUE(CreateFolder(folder_.Path() + "two"));
    Touch(folder_.Path() + "one/x.bmp");
    Touch(folder_.Path() + "two/x.bmp");
    Touch(folder_.Path() + "two/y.bmp");
    ASSERT_TRUE(list_.ListFolder(folder_.Path() + "one/", "*.bmp", false));
    // Appending adds y.bmp behind the x.bmp of one/, while the remembered folder and pattern
    // become those of this second search.
    ASSERT_TRUE(list_.ListFolder(folder_.Path() + "two/", "y*", true));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"x.bmp", "y.bmp"}));
    EXPECT_EQ(*list_.GetFolder(1), folder_.Path() + "two/");
    EXPECT_EQ(list_.ListedFolder(), folder_.Path() + "two/");
    EXPECT_EQ(list_.ListedPattern(), "y*");

    // Without append the list starts anew. The two names are the same as before, so the folder of
    // x.bmp is what shows that the entry from one/ is gone.
    ASSERT_TRUE(list_.ListFolder(folder_.Path() + "two/", "*.bmp", false));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"x.bmp", "y.bmp"}));
    EXPECT_EQ(*list_.FindFolderOf("x.bmp"), folder_.Path() + "two/");
}

TEST_F(FileList, LookupsByIndexAndName)
{
    // AddEntry takes duplicates and keeps them in the order given. Unlike pattern matching, the
    // lookup by name tells Image.bmp from image.bmp.
    list_.AddEntry("/a/", "Image.bmp");
    list_.AddEntry("/b/", "image.bmp");
    list_.AddEntry("/c/", "Image.bmp");
    EXPECT_EQ(list_.GetCount(), 3);
    EXPECT_EQ(list_.GetName(3), nullptr);
    EXPECT_EQ(list_.GetFolder(3), nullptr);
    EXPECT_EQ(list_.GetName(-1), nullptr);
    EXPECT_EQ(*list_.FindFolderOf("image.bmp"), "/b/"); // case counts
    EXPECT_EQ(*list_.FindFolderOf("Image.bmp"), "/a/"); // the first entry wins
    EXPECT_EQ(list_.FindFolderOf("IMAGE.BMP"), nullptr);
    list_.RemoveAll();
    EXPECT_EQ(list_.GetCount(), 0);
    EXPECT_EQ(list_.FindFolderOf("image.bmp"), nullptr);
}

// Names and folders are kept whole, however long the path.
TEST_F(FileList, LongFoldersAndNamesAreKeptWhole)
{
    std::string folder = folder_.Path();
    // Five levels of 61 characters add 305 to the path, past 256 wherever the temporary folder
    // lies. The name has 254 characters, just under the usual limit of 255 for one name.
    for (int level = 0; level < 5; ++level) {
        folder += std::string(60, static_cast<char>('a' + level)) + "/";
        ASSERT_TRUE(CreateFolder(folder));
    }
    const std::string name = std::string(250, 'n') + ".bmp";
    Touch(folder + name);
    ASSERT_GT(folder.size(), 256u);
    ASSERT_TRUE(list_.ListFolder(folder, "*.bmp", false));
    ASSERT_EQ(list_.GetCount(), 1);
    EXPECT_EQ(*list_.GetName(0), name);
    EXPECT_EQ(*list_.FindFolderOf(name), folder);
}

TEST_F(FileList, SearchTextIsFolderAndPattern)
{
    // The folder text is used as it is: without its '/' the search looks beside it.
    ASSERT_TRUE(CreateFolder(folder_.Path() + "img"));
    Touch(folder_.Path() + "img/inside.bmp");
    Touch(folder_.Path() + "img_1.bmp");
    // The text searched is img followed by *.bmp, that is img*.bmp in the parent folder, which
    // finds img_1.bmp and not the file inside img.
    ASSERT_TRUE(list_.ListFolder(folder_.Path() + "img", "*.bmp", false));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"img_1.bmp"}));
    EXPECT_EQ(*list_.GetFolder(0), folder_.Path() + "img");
}

class FileListLimit : public FileList {
protected:
    void Fill(int hidden, int visible)
    {
        // Five digits with leading zeros make text order equal number order, and a leading dot
        // sorts before the digits, so the hidden files come first.
        for (int i = 0; i < hidden; ++i)
            Touch(folder_.Path() + Format(".%05d.bmp", i));
        for (int i = 0; i < visible; ++i)
            Touch(folder_.Path() + Format("%05d.bmp", i));
    }
};

TEST_F(FileListLimit, StopsAfter25001EntriesWithTheMessage)
{
    Fill(0, 30000);
    ASSERT_TRUE(list_.ListFolder(folder_.Path(), "*.bmp", false));
    EXPECT_EQ(list_.GetCount(), 25001);
    // Names count from 00000, so the entry at index 25000 is 25000.bmp and the last 4999 files are
    // dropped. ListFolder still returns true; the message is the sign of the cut.
    EXPECT_EQ(*list_.GetName(25000), "25000.bmp");
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_EQ(sink_.shown[0].textId, 3433u);
    EXPECT_EQ(sink_.shown[0].captionId, 3430u);
    EXPECT_EQ(sink_.shown[0].owner, MessageOwner::None);
    EXPECT_EQ(sink_.shown[0].EnglishMessage(), "The list buffer was lost.");
}

TEST_F(FileListLimit, SkippedEntriesCountTowardsTheLimit)
{
    Fill(10, 25000);
    ASSERT_TRUE(list_.ListFolder(folder_.Path(), "*.bmp", false));
    // Of 25010 files the first 25001 are examined. Ten of those are hidden, which leaves 24991
    // listed.
    EXPECT_EQ(list_.GetCount(), 24991);
    EXPECT_EQ(sink_.shown.size(), 1u);
}

// Exactly as many entries as may be examined: everything is listed and nothing was lost.
TEST_F(FileListLimit, ExactlyAtTheLimitListsAllWithoutMessage)
{
    Fill(0, 25001);
    ASSERT_TRUE(list_.ListFolder(folder_.Path(), "*.bmp", false));
    EXPECT_EQ(list_.GetCount(), 25001);
    EXPECT_TRUE(sink_.shown.empty());
}

} // namespace
