// CFileUtil::CopyFolderTree: the settings copies of the result tree.
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "link/file_util.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/support/temp_folder.h"

namespace {

// Lays out small trees in temporary folders, copies them with CopyFolderTree, then compares the
// returned value, the listing of the destination and some file contents. Put and Read are the way
// in and out of the trees. The outside folder holds what the symbolic links point at, so its
// listing shows whether a copy has created anything through a link.
class CopyFolderTreeTest : public ::testing::Test {
protected:
    void Put(const std::string& path, const std::string& contents)
    {
        // The parents are made first, so a test can name a file at whatever depth it needs.
        ASSERT_TRUE(CreateFolders(FolderOf(path)));
        ASSERT_TRUE(WriteWholeFile(path, contents));
    }
    std::string Read(const std::string& path)
    {
        std::string contents;
        EXPECT_TRUE(ReadWholeFile(path, contents)) << path;
        return contents;
    }

    TempFolder source_;
    TempFolder destination_;
    TempFolder outside_;
    CFileUtil util_;
};

TEST_F(CopyFolderTreeTest, CopiesTheTreeWithoutHiddenEntriesOrOverwriting)
{
    Put(source_.Path() + "typesettng.ini", "types");
    Put(source_.Path() + "sta001/0005.inf", "five");
    Put(source_.Path() + "sta001/deeper/more.txt", "more");
    Put(source_.Path() + ".hidden", "h");
    Put(source_.Path() + ".folder/inside", "i");
    ASSERT_TRUE(CreateFolders(source_.Path() + "empty/"));
    // An existing file of the destination stays as it is.
    Put(destination_.Path() + "copy/sta001/0005.inf", "kept");

    // True although hidden entries were left out and 0005.inf was not replaced: neither makes a
    // copy incomplete. The destination folder itself need not exist with its full tree.
    EXPECT_TRUE(util_.CopyFolderTree(source_.Path(), destination_.Path() + "copy"));
    EXPECT_EQ(ListTree(destination_.Path()),
              "copy\ncopy/empty\ncopy/sta001\ncopy/sta001/0005.inf\ncopy/sta001/deeper\ncopy/sta001/deeper/more.txt\n"
              "copy/typesettng.ini\n");
    EXPECT_EQ(Read(destination_.Path() + "copy/sta001/0005.inf"), "kept");
    EXPECT_EQ(Read(destination_.Path() + "copy/sta001/deeper/more.txt"), "more");
    EXPECT_EQ(Read(destination_.Path() + "copy/typesettng.ini"), "types");
}

TEST_F(CopyFolderTreeTest, FollowsNoSymbolicLink)
{
    Put(source_.Path() + "real.inf", "real");
    Put(outside_.Path() + "secret", "secret");
    Put(outside_.Path() + "folder/file", "outside");
    ASSERT_EQ(::symlink((outside_.Path() + "secret").c_str(), (source_.Path() + "link.inf").c_str()), 0);
    ASSERT_EQ(::symlink((outside_.Path() + "folder").c_str(), (source_.Path() + "linked").c_str()), 0);
    // A link in the source is passed over and the copy still counts as complete, unlike the pipe
    // of the next test.
    EXPECT_TRUE(util_.CopyFolderTree(source_.Path(), destination_.Path()));
    EXPECT_EQ(ListTree(destination_.Path()), "real.inf\n");

    // Links in the destination are not written through: the copy is incomplete.
    TempFolder second;
    Put(source_.Path() + "sub/file", "sub");
    ASSERT_EQ(::symlink((outside_.Path() + "folder").c_str(), (second.Path() + "sub").c_str()), 0);
    // The target does not exist, so writing through this link would create it and add a line to
    // the listing of the outside folder.
    ASSERT_EQ(::symlink((outside_.Path() + "target").c_str(), (second.Path() + "real.inf").c_str()), 0);
    EXPECT_FALSE(util_.CopyFolderTree(source_.Path(), second.Path()));
    EXPECT_EQ(ListTree(outside_.Path()), "folder\nfolder/file\nsecret\n");
}

TEST_F(CopyFolderTreeTest, ReportsAnIncompleteCopyAndCopiesTheRest)
{
    Put(source_.Path() + "a.inf", "a");
    Put(source_.Path() + "z.inf", "z");
    // A named pipe is no file to copy, and must not hold the copy up either.
    ASSERT_EQ(::mkfifo((source_.Path() + "m.pipe").c_str(), 0644), 0);
    // The two files sort on either side of m.pipe, so in name order, forwards or backwards, one of
    // them comes after the failure and must still arrive.
    EXPECT_FALSE(util_.CopyFolderTree(source_.Path(), destination_.Path()));
    EXPECT_EQ(ListTree(destination_.Path()), "a.inf\nz.inf\n");

    // A destination that is a file, a missing source, empty arguments.
    Put(outside_.Path() + "file", "f");
    EXPECT_FALSE(util_.CopyFolderTree(source_.Path(), outside_.Path() + "file"));
    EXPECT_FALSE(util_.CopyFolderTree(source_.Path() + "missing/", outside_.Path() + "to"));
    EXPECT_FALSE(util_.CopyFolderTree("", outside_.Path()));
    EXPECT_FALSE(util_.CopyFolderTree(source_.Path(), ""));
}

} // namespace
