// Named locks and the folder that holds them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/named_lock.h"
#include "platform/runtime_folder.h"
#include "tests/common/scoped_environment.h"

namespace {

// Takes named locks in a folder of the test's own and checks who may hold them, which names are
// accepted and how the lock folder is chosen, created and guarded. NamedLock::Create opens its
// lock file inside the folder that LockFolderPath names, so a folder that is refused makes each
// lock in it fail too. The tests steer that choice through environment variables set for one
// scope. The helper reads a mode with lstat, so a link is reported as itself and not as its
// target.
mode_t ModeOf(const std::string& path)
{
    // Zeroed, so a path that can't be read gives mode 0, which matches none of the expected modes.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(NamedLock, HeldUntilReleasedAndTheFileStays)
{
    ScopedLockFolder folder;
    NamedLock lock;
    EXPECT_FALSE(NamedLockExists("loader"));
    ASSERT_EQ(lock.Create("loader"), NamedLock::CreateResult::Created);
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(NamedLockExists("loader"));
    EXPECT_FALSE(NamedLockExists("gleanor"));

    NamedLock second; // a second holder in the same process is refused, as elsewhere
    EXPECT_EQ(second.Create("loader"), NamedLock::CreateResult::AlreadyExists);
    EXPECT_FALSE(second.IsHeld());

    lock.Release();
    // The file is still there, so existence means that somebody holds the lock, not that its file
    // is present.
    EXPECT_FALSE(NamedLockExists("loader"));
    EXPECT_TRUE(FileExists(folder.Path() + "loader.lock")); // never deleted: no race on the name
    EXPECT_EQ(ModeOf(folder.Path() + "loader.lock"), 0600u);
    // The object refused earlier can be used again once the lock is free.
    EXPECT_EQ(second.Create("loader"), NamedLock::CreateResult::Created);
}

TEST(NamedLock, NamesThatCouldLeaveTheFolderAreRefused)
{
    ScopedLockFolder folder;
    for (const char* name : {"", ".", "..", "../loader", "a/b"}) {
        NamedLock lock;
        std::string error;
        EXPECT_EQ(lock.Create(name, &error), NamedLock::CreateResult::Failed) << name;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(NamedLockExists(name)) << name;
    }
}

TEST(NamedLock, LockFileThatIsALinkIsNotFollowed)
{
    ScopedLockFolder folder;
    TempFolder elsewhere;
    const std::string target = elsewhere.Path() + "target";
    ASSERT_TRUE(WriteWholeFile(target, "keep"));
    // The link has the very name the lock file would get, so Create meets it in place of a file of
    // its own.
    ASSERT_EQ(::symlink(target.c_str(), (folder.Path() + "loader.lock").c_str()), 0);
    NamedLock lock;
    EXPECT_EQ(lock.Create("loader"), NamedLock::CreateResult::Failed);
    std::string contents;
    ASSERT_TRUE(ReadWholeFile(target, contents));
    EXPECT_EQ(contents, "keep");
}

TEST(LockFolder, ChosenFromTheEnvironment)
{
    // Cleared first, so that a folder set for the whole test run doesn't hide the fallbacks tried
    // below.
    ScopedVariable moved(kLockFolderVariable, nullptr);
    {
        ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000/");
        EXPECT_EQ(LockFolderPath(), "/run/user/1000/rda410");
    }
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    {
        ScopedVariable temp("TMPDIR", "/var/tmp");
        // A temporary folder may be shared between users, so the user id goes into the name. The
        // runtime folder belongs to one user and needs none.
        EXPECT_EQ(LockFolderPath(), "/var/tmp/rda410-" + std::to_string(::geteuid()));
    }
    ScopedVariable temp("TMPDIR", nullptr);
    EXPECT_EQ(LockFolderPath(), "/tmp/rda410-" + std::to_string(::geteuid()));
    ScopedVariable movedAgain(kLockFolderVariable, "/somewhere/locks/");
    // This variable names the lock folder itself: nothing is added to it, and the trailing '/' is
    // dropped.
    EXPECT_EQ(LockFolderPath(), "/somewhere/locks");
}

TEST(LockFolder, CreatedPrivateWhenMissing)
{
    TempFolder base;
    const std::string path = base.Path() + "locks";
    ScopedVariable moved(kLockFolderVariable, path.c_str());
    // The caller owns the returned descriptor and has to close it.
    const int fd = OpenLockFolder();
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(FolderExists(path));
    EXPECT_EQ(ModeOf(path), 0700u);
}

TEST(LockFolder, OwnFolderOpenToOthersIsNarrowed)
{
    TempFolder base;
    const std::string path = base.Path() + "locks";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    // Set with chmod, since the umask would take bits away from a mode given to mkdir.
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    ScopedVariable moved(kLockFolderVariable, path.c_str());
    const int fd = OpenLockFolder();
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(path), 0700u);
}

TEST(LockFolder, LinkOrForeignFolderIsRefused)
{
    TempFolder base;
    const std::string real = base.Path() + "real";
    const std::string link = base.Path() + "link";
    ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    {
        // With a '/' at the end the system resolves the link before looking at it, so the path
        // would appear to be a plain folder.
        ScopedVariable moved(kLockFolderVariable, (link + "/").c_str()); // a trailing '/' must not let it through
        std::string error;
        EXPECT_EQ(OpenLockFolder(&error), -1);
        EXPECT_NE(error.find("link"), std::string::npos) << error;
        NamedLock lock;
        EXPECT_EQ(lock.Create("loader"), NamedLock::CreateResult::Failed);
    }
    const std::string file = base.Path() + "file";
    ASSERT_TRUE(WriteWholeFile(file, ""));
    {
        ScopedVariable moved(kLockFolderVariable, file.c_str());
        EXPECT_EQ(OpenLockFolder(), -1);
    }
    // The checks above have already run at this point; the skip leaves out just the part below.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    // A group of -1 leaves the group as it is. Root could open this folder in spite of its mode,
    // so the refusal has to come from comparing owners.
    ASSERT_EQ(::chown(real.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
    ScopedVariable moved(kLockFolderVariable, real.c_str());
    std::string error;
    EXPECT_EQ(OpenLockFolder(&error), -1);
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

} // namespace
