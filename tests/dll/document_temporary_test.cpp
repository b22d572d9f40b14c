// The hidden file a setting document is written through: it takes the target's place only
// once whole, and on every other way out (a failed replace, an exception thrown while the
// document is written) it goes, leaving the folder as it was.
#include "dll/document/temporary_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using setting_fixture::Files;
using setting_fixture::ReadFolder;

TEST(TemporaryDocument, ReplacesTheTargetOnlyOnceWhole)
{
    TempFolder folder;
    const std::string target = folder.Path() + "doc.csv";
    ASSERT_TRUE(WriteWholeFile(target, "old document"));
    {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(target));
        EXPECT_EQ(ReadFolder(folder.Path()).size(), 2u);
        temp.File().WriteString("new document\n");
        EXPECT_TRUE(temp.Replace(target));
    }
    EXPECT_TRUE(ReadFolder(folder.Path()) == (Files{{"doc.csv", "new document\r\n"}}));
}

TEST(TemporaryDocument, GoesOnEveryOtherWayOut)
{
    TempFolder folder;
    const std::string target = folder.Path() + "doc.csv";
    ASSERT_TRUE(WriteWholeFile(target, "old document"));
    const Files before = ReadFolder(folder.Path());

    // An exception thrown while the document is written.
    try {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(target));
        temp.File().WriteString("half a document\n");
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(ReadFolder(folder.Path()) == before);

    // Left without a replace.
    {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(target));
    }
    EXPECT_TRUE(ReadFolder(folder.Path()) == before);

    // A folder in the target's place: no temporary is made for it.
    const std::string inTheWay = folder.Path() + "in-the-way";
    ASSERT_TRUE(CreateFolder(inTheWay));
    ASSERT_TRUE(WriteWholeFile(inTheWay + "/kept", "a file of the folder"));
    {
        TemporaryDocument temp;
        errno = 0;
        EXPECT_FALSE(temp.Create(inTheWay));
        EXPECT_EQ(errno, EISDIR);
    }
    Files expected = before;
    expected["in-the-way"] = "<folder>";
    EXPECT_TRUE(ReadFolder(folder.Path()) == expected);

    // A replace that fails: a folder comes in the target's place while the document is written.
    const std::string late = folder.Path() + "late";
    {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(late));
        temp.File().WriteString("a document\n");
        ASSERT_TRUE(CreateFolder(late));
        errno = 0;
        EXPECT_FALSE(temp.Replace(late));
        EXPECT_EQ(errno, EISDIR);
    }
    expected["late"] = "<folder>";
    EXPECT_TRUE(ReadFolder(folder.Path()) == expected);
}

// The document that replaces an older one is what the older one was: a private document
// stays private, one of another owner and group keeps them (the tests run as root, who may
// give them). A link to it is followed and stays a link.
TEST(TemporaryDocument, KeepsTheModeOwnerAndGroupOfTheDocumentItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner and group are made with chown, which needs root";
    TempFolder folder;
    const std::string target = folder.Path() + "doc.csv";
    const std::string link = folder.Path() + "link.csv";
    ASSERT_EQ(::symlink("doc.csv", link.c_str()), 0);
    const struct {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } owners[] = {{0, 0, 0600}, {4321, 5432, 0640}, {0, 5432, 0660}};
    for (const auto& owner : owners) {
        for (const std::string& path : {target, link}) {
            SCOPED_TRACE(path + " " + std::to_string(owner.uid) + ":" + std::to_string(owner.gid));
            ASSERT_TRUE(WriteWholeFile(target, "old document"));
            ASSERT_EQ(::chown(target.c_str(), owner.uid, owner.gid), 0);
            ASSERT_EQ(::chmod(target.c_str(), owner.mode), 0);
            {
                TemporaryDocument temp;
                ASSERT_TRUE(temp.Create(path));
                temp.File().WriteString("new document\n");
                ASSERT_TRUE(temp.Replace(path));
            }
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, owner.uid);
            EXPECT_EQ(st.st_gid, owner.gid);
            EXPECT_EQ(st.st_mode & 07777, owner.mode);
            ASSERT_EQ(::lstat(link.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            EXPECT_TRUE(ReadFolder(folder.Path()) ==
                        (Files{{"doc.csv", "new document\r\n"}, {"link.csv", "new document\r\n"}}));
        }
    }
}

} // namespace
