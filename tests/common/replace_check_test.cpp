// The check asked before a file is written whole tells the refusal the write would meet, and
// which of the file and its folder refuses.
#include "common/replace_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uid_t kThirdUser = 6543;

// In a sticky folder (as /tmp is) another owner's file, however writable, is kept from the
// process: the check refuses it as the write is refused (EPERM, the file's), where the folder
// takes new files. The process's own file there, and any file of a sticky folder of its own,
// are let through.
TEST(CheckReplace, AStickyFolderKeepsAnotherOwnersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner are made with chown, which needs root";
    TempFolder dir;
    const std::string sticky = dir.Path() + "shared/";
    ASSERT_TRUE(CreateFolder(sticky));
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const std::string theirs = sticky + "theirs.csv";
    const std::string mine = sticky + "mine.csv";
    ASSERT_TRUE(WriteWholeFile(theirs, "theirs"));
    ASSERT_EQ(::chown(theirs.c_str(), kThirdUser, kThirdUser), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    ASSERT_TRUE(WriteWholeFile(mine, "mine"));
    ASSERT_EQ(::chown(mine.c_str(), kOtherUser, kOtherUser), 0);

    struct Case {
        const char* what;
        std::string path;
        ReplaceRefusal::Where where;
        int error;
    };
    const Case cases[] = {
        {"another owner's file", theirs, ReplaceRefusal::Where::file, EPERM},
        {"a file not there yet", sticky + "new.csv", ReplaceRefusal::Where::none, 0},
        {"the process's own file", mine, ReplaceRefusal::Where::none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunAsOtherUser({},
                                 [&] {
                                     const ReplaceRefusal refusal = CheckReplace(c.path);
                                     if (refusal.where != c.where)
                                         return 1;
                                     if (refusal.error != c.error)
                                         return 2;
                                     // The write meets what the check told.
                                     const bool written = WriteWholeFile(c.path, "new");
                                     return written == (c.where == ReplaceRefusal::Where::none) ? 0 : 3;
                                 }),
                  0);
    }
    EXPECT_EQ(RunAsOtherUser({},
                             [&] {
                                 const ReplaceRefusal refusal = RefusalAfterFailure(theirs, EPERM);
                                 return refusal.where == ReplaceRefusal::Where::file && refusal.error == EPERM ? 0 : 1;
                             }),
              0);
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(theirs, bytes));
    EXPECT_EQ(bytes, "theirs");

    // A sticky folder of the process's own lets it replace any file there.
    ASSERT_EQ(::chown(sticky.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(RunAsOtherUser({},
                             [&] {
                                 return CheckReplace(theirs).where == ReplaceRefusal::Where::none &&
                                                WriteWholeFile(theirs, "new")
                                            ? 0
                                            : 1;
                             }),
              0);
}

} // namespace
