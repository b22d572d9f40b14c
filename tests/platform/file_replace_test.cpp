// A file replaced whole, written in one call, as a stream or as one of a set: what the replaced
// file was (mode, owner, group) passes to the new one, as far as the process may give it; a
// link is followed, a pipe or a folder refused; nothing changes before the commit and no
// temporary stays behind.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/same_folder.h"
#include "platform/stdio_file.h"
#include "tests/platform/folder_names.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace {

// Owners and groups that are not the test process's own (the tests run as root, who may
// give a file any of them), besides kOtherUser.
constexpr gid_t kOtherGroup = 5432;
constexpr gid_t kThirdGroup = 6543;

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

Owner OwnerOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
}

void Give(const std::string& path, uid_t uid, gid_t gid, mode_t mode)
{
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void ExpectOwner(const std::string& path, uid_t uid, gid_t gid, mode_t mode)
{
    const Owner owner = OwnerOf(path);
    EXPECT_EQ(owner.uid, uid) << path;
    EXPECT_EQ(owner.gid, gid) << path;
    EXPECT_EQ(owner.mode, mode) << path;
}

std::string Contents(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Stages "new" in place of each path (a link at a path replaced) into the batch; false at the
// first that is refused.
bool StageNew(ReplacementBatch& batch, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        FileReplacement staged;
        if (!staged.Begin(path, nullptr, LinkAtPath::Replace) || !staged.Write("new") || !staged.Finish())
            return false;
        batch.Add(std::move(staged));
    }
    return true;
}

class FileReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "files of another owner and group are made with chown, which needs root";
    }
    TempFolder dir_;
};

// Every way of replacing a file gives the new file the mode, owner and group of the one it
// replaces, through a link too; the set-group bit survives the change of owner.
TEST_F(FileReplace, EveryWayKeepsModeOwnerAndGroup)
{
    const std::string file = dir_.Path() + "kept.ini";
    const std::string link = dir_.Path() + "link.ini";
    ASSERT_EQ(::symlink("kept.ini", link.c_str()), 0);
    const struct {
        const char* name;
        std::function<bool(const std::string& path, const std::string& contents)> replace;
    } ways[] = {
        {"written whole", [](const std::string& path, const std::string& contents) { return WriteWholeFile(path, contents); }},
        {"written as a stream",
         [](const std::string& path, const std::string& contents) {
             FileReplacement r;
             CStdioFile stream;
             if (!r.Begin(path) || !stream.OpenWriteOn(r.Fd()))
                 return false;
             stream.WriteString(contents.substr(0, 3));
             stream.WriteString(contents.substr(3));
             return stream.Close() && r.Finish() && r.Commit();
         }},
        {"one of a batch",
         [](const std::string& path, const std::string& contents) {
             FileReplacement r;
             if (!r.Begin(path) || !r.Write(contents) || !r.Finish())
                 return false;
             ReplacementBatch batch;
             batch.Add(std::move(r));
             return batch.Commit();
         }},
    };
    const Owner owners[] = {
        {kOtherUser, kOtherGroup, 0600},
        {0, kOtherGroup, 0640},
        {kOtherUser, 0, 0604},
        {kOtherUser, kOtherGroup, 02750},
    };
    int round = 0;
    for (const auto& way : ways) {
        for (const Owner& owner : owners) {
            for (const std::string& path : {file, link}) {
                SCOPED_TRACE(std::string(way.name) + ", " + path);
                ASSERT_TRUE(WriteWholeFile(file, "old"));
                Give(file, owner.uid, owner.gid, owner.mode);
                const std::string contents = "new contents " + std::to_string(++round);
                ASSERT_TRUE(way.replace(path, contents));
                ExpectOwner(file, owner.uid, owner.gid, owner.mode);
                EXPECT_EQ(Contents(file), contents);
                struct stat st {};
                ASSERT_EQ(::lstat(link.c_str(), &st), 0);
                EXPECT_TRUE(S_ISLNK(st.st_mode));
            }
        }
    }
    EXPECT_EQ(NamesIn(dir_.Path()), "kept.ini link.ini ");
}

// A process that may not give the owner keeps the mode, and the group where it is a member of
// it; otherwise the new file is its own. The replace goes on either way.
TEST_F(FileReplace, AnotherUserKeepsWhatItMayGive)
{
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    const std::string file = dir_.Path() + "shared.ini";
    const struct {
        const char* name;
        std::vector<gid_t> groups; // of the writing user besides its own
        gid_t expectedGroup;
    } cases[] = {
        {"a member of the file's group", {kThirdGroup}, kThirdGroup},
        {"no member of it", {}, kOtherUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(file, "old"));
        Give(file, 0, kThirdGroup, 0666);
        EXPECT_EQ(RunAsOtherUser(c.groups, [&] { return WriteWholeFile(file, "new") ? 0 : 1; }), 0);
        ExpectOwner(file, kOtherUser, c.expectedGroup, 0666);
        EXPECT_EQ(Contents(file), "new");
    }
}

// A file the process may not write is not taken over through the folder: the replace is
// refused with EACCES before anything is made, and the file stays as it was, whoever owns it.
TEST_F(FileReplace, AFileTheProcessMayNotWriteIsRefused)
{
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    const std::string file = dir_.Path() + "theirs.ini";
    const Owner owners[] = {
        {0, 0, 0644},
        {0, kThirdGroup, 0664}, // writable by the group, of which the writer is no member
        {kOtherUser, kOtherGroup, 0444}, // the writer's own, made read-only
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(std::to_string(owner.uid) + ":" + std::to_string(owner.gid) + " " + std::to_string(owner.mode));
        ASSERT_TRUE(WriteWholeFile(file, "old"));
        Give(file, owner.uid, owner.gid, owner.mode);
        EXPECT_EQ(RunAsOtherUser({}, [&] {
                      if (WriteWholeFile(file, "new") || errno != EACCES)
                          return 1;
                      FileReplacement r;
                      return r.Begin(file) || errno != EACCES ? 2 : 0;
                  }),
                  0);
        ExpectOwner(file, owner.uid, owner.gid, owner.mode);
        EXPECT_EQ(Contents(file), "old");
        EXPECT_EQ(NamesIn(dir_.Path()), "theirs.ini ");
    }
}

// While a replacement is written nothing changes at the target, and the temporary of a file
// that stands there is readable by nobody else; a new file is made with the mode asked for,
// less the umask. An abandoned replacement leaves the folder as it was.
TEST_F(FileReplace, NothingChangesBeforeTheCommit)
{
    const std::string file = dir_.Path() + "private.csv";
    ASSERT_TRUE(WriteWholeFile(file, "old"));
    Give(file, kOtherUser, kOtherGroup, 0640);
    {
        FileReplacement r;
        ASSERT_TRUE(r.Begin(file));
        EXPECT_EQ(r.Target(), file);
        ASSERT_TRUE(r.Write("new"));
        struct stat temp {};
        ASSERT_EQ(::fstat(r.Fd(), &temp), 0);
        EXPECT_EQ(temp.st_mode & 07777, 0600u);
        EXPECT_EQ(Contents(file), "old");
        ASSERT_TRUE(r.Finish());
        EXPECT_EQ(Contents(file), "old");
        // Dropped without a commit.
    }
    EXPECT_EQ(NamesIn(dir_.Path()), "private.csv ");
    ExpectOwner(file, kOtherUser, kOtherGroup, 0640);

    const mode_t mask = ::umask(027);
    FileReplacement fresh;
    const bool begun = fresh.Begin(dir_.Path() + "new.csv", nullptr, LinkAtPath::Follow, 0666);
    ::umask(mask);
    ASSERT_TRUE(begun);
    ASSERT_TRUE(fresh.Write("fresh") && fresh.Finish() && fresh.Commit());
    ExpectOwner(dir_.Path() + "new.csv", 0, ::getegid(), 0640);
}

// A new file takes the mode a plain create gives, 0666 less the umask, by every way of writing
// it: under a group's umask (002) the group may write it too.
TEST(FileReplaceNewFile, TakesThePlainCreatesMode)
{
    const struct {
        const char* name;
        std::function<bool(const std::string& path)> write;
    } ways[] = {
        {"written whole", [](const std::string& path) { return WriteWholeFile(path, "new"); }},
        {"a replacement",
         [](const std::string& path) {
             FileReplacement r;
             return r.Begin(path) && r.Write("new") && r.Finish() && r.Commit();
         }},
        {"one of a batch",
         [](const std::string& path) {
             FileReplacement r;
             if (!r.Begin(path, nullptr, LinkAtPath::Replace) || !r.Write("new") || !r.Finish())
                 return false;
             ReplacementBatch batch;
             batch.Add(std::move(r));
             return batch.Commit();
         }},
    };
    TempFolder dir;
    int round = 0;
    for (const auto& way : ways) {
        for (const mode_t mask : {mode_t{002}, mode_t{022}, mode_t{027}, mode_t{077}}) {
            SCOPED_TRACE(std::string(way.name) + ", umask " + std::to_string(mask));
            const std::string path = dir.Path() + "new" + std::to_string(++round) + ".csv";
            const mode_t previous = ::umask(mask);
            const bool written = way.write(path);
            ::umask(previous);
            ASSERT_TRUE(written);
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
        }
    }
}

// A named pipe or a folder at the path is refused when the replacement begins, and one that
// comes while it is written is refused before the commit; either stays as it was.
TEST_F(FileReplace, APipeOrAFolderInThePlaceIsRefused)
{
    const std::string pipe = dir_.Path() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(CreateFolder(dir_.Path() + "folder"));
    ASSERT_EQ(::symlink("pipe", (dir_.Path() + "link-to-pipe").c_str()), 0);
    const struct {
        const char* name;
        LinkAtPath links;
        int cause;
    } cases[] = {
        {"pipe", LinkAtPath::Follow, kErrorNotRegularFile},
        {"pipe", LinkAtPath::Replace, kErrorNotRegularFile},
        {"link-to-pipe", LinkAtPath::Follow, kErrorNotRegularFile},
        {"folder", LinkAtPath::Follow, EISDIR},
        {"folder", LinkAtPath::Replace, EISDIR},
    };
    const std::string before = NamesIn(dir_.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileReplacement r;
        errno = 0;
        std::string error;
        EXPECT_FALSE(r.Begin(dir_.Path() + c.name, &error, c.links));
        EXPECT_EQ(errno, c.cause);
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    EXPECT_EQ(NamesIn(dir_.Path()), before);

    // A pipe made at the target while the replacement is written.
    const std::string late = dir_.Path() + "late";
    FileReplacement r;
    ASSERT_TRUE(r.Begin(late));
    ASSERT_TRUE(r.Write("contents"));
    ASSERT_EQ(::mkfifo(late.c_str(), 0600), 0);
    errno = 0;
    EXPECT_FALSE(r.Finish());
    EXPECT_EQ(errno, kErrorNotRegularFile);
    EXPECT_FALSE(r.Commit());
    struct stat st {};
    ASSERT_EQ(::lstat(late.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(NamesIn(dir_.Path()), "folder late link-to-pipe pipe ");
}

// A batch changes no target until it is committed, and one never committed leaves every
// target and no temporary; committed, each file holds its new contents and keeps its owner.
TEST_F(FileReplace, ABatchReplacesItsFilesTogether)
{
    const std::vector<std::string> names = {"a.sys", "b.typ", "c.bmp"};
    for (const std::string& name : names) {
        ASSERT_TRUE(WriteWholeFile(dir_.Path() + name, "old " + name));
        Give(dir_.Path() + name, kOtherUser, kOtherGroup, 0600);
    }
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        ReplacementBatch batch;
        for (const std::string& name : names) {
            FileReplacement r;
            ASSERT_TRUE(r.Begin(dir_.Path() + name) && r.Write("new " + name) && r.Finish());
            batch.Add(std::move(r));
        }
        for (const std::string& name : names)
            EXPECT_EQ(Contents(dir_.Path() + name), "old " + name);
        if (commit) {
            EXPECT_TRUE(batch.Commit());
        }
    }
    EXPECT_EQ(NamesIn(dir_.Path()), "a.sys b.typ c.bmp ");
    for (const std::string& name : names) {
        EXPECT_EQ(Contents(dir_.Path() + name), "new " + name);
        ExpectOwner(dir_.Path() + name, kOtherUser, kOtherGroup, 0600);
    }
}

// A rename refused half-way through a commit (here a folder made at the last target after its
// file was staged) takes back what the batch had put in place: a file that stood there has its
// old contents, inode and owner again, a symbolic link replaced as a link is that link again,
// one that was new is gone, and nothing is left beside.
TEST_F(FileReplace, ACommitRefusedHalfWayPutsEveryTargetBack)
{
    const std::string a = dir_.Path() + "a.sys";
    const std::string link = dir_.Path() + "link.inf";
    const std::string b = dir_.Path() + "b.typ";
    const std::string c = dir_.Path() + "c.bmp";
    ASSERT_TRUE(WriteWholeFile(a, "old a"));
    Give(a, kOtherUser, kOtherGroup, 0600);
    ASSERT_TRUE(CreateFolder(dir_.Path() + "elsewhere"));
    ASSERT_TRUE(WriteWholeFile(dir_.Path() + "elsewhere/linked.inf", "linked"));
    ASSERT_EQ(::symlink("elsewhere/linked.inf", link.c_str()), 0);
    struct stat was {}, linkWas {};
    ASSERT_EQ(::stat(a.c_str(), &was), 0);
    ASSERT_EQ(::lstat(link.c_str(), &linkWas), 0);
    ReplacementBatch batch;
    for (const std::string& path : {a, link, b, c}) {
        FileReplacement r;
        ASSERT_TRUE(r.Begin(path, nullptr, LinkAtPath::Replace) && r.Write("new") && r.Finish());
        batch.Add(std::move(r));
    }
    ASSERT_TRUE(CreateFolder(c));
    ASSERT_TRUE(WriteWholeFile(c + "/inside", "kept"));
    errno = 0;
    EXPECT_FALSE(batch.Commit());
    EXPECT_NE(errno, 0);
    EXPECT_EQ(Contents(a), "old a");
    struct stat is {};
    ASSERT_EQ(::stat(a.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_nlink, 1u);
    ExpectOwner(a, kOtherUser, kOtherGroup, 0600);
    struct stat linkIs {};
    ASSERT_EQ(::lstat(link.c_str(), &linkIs), 0);
    EXPECT_TRUE(S_ISLNK(linkIs.st_mode));
    EXPECT_EQ(linkIs.st_ino, linkWas.st_ino);
    EXPECT_EQ(linkIs.st_nlink, 1u);
    EXPECT_EQ(Contents(link), "linked");
    EXPECT_FALSE(FileExists(b));
    EXPECT_EQ(Contents(c + "/inside"), "kept");
    EXPECT_EQ(NamesIn(dir_.Path()), "a.sys c.bmp elsewhere link.inf ");
    EXPECT_EQ(NamesIn(dir_.Path() + "elsewhere/"), "linked.inf ");
}

// Where the system protects hard links (fs.protected_hardlinks), a process may not give a
// second name to another owner's symbolic link, nor to another owner's file it may not both
// read and write. Such a link replaced by a batch refused half-way (a folder made at the last
// target) comes back as the same link, made again from its text; such a file is refused before
// anything moves, since it could not come back. Either way the folder is as it was.
TEST_F(FileReplace, ABatchKeepsAWayBackForWhatMayHaveNoSecondName)
{
    std::string protectedLinks;
    if (!ReadWholeFile("/proc/sys/fs/protected_hardlinks", protectedLinks) || protectedLinks.rfind('1', 0) != 0)
        GTEST_SKIP() << "hard links are not protected here";
    constexpr uid_t kThirdUser = kThirdGroup;
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0); // anyone's, not sticky
    const std::string a = dir_.Path() + "a.inf";
    const std::string link = dir_.Path() + "l.sys";
    const std::string theirs = dir_.Path() + "theirs.typ";
    const std::string c = dir_.Path() + "c.bmp";
    ASSERT_TRUE(WriteWholeFile(a, "old a"));
    Give(a, kOtherUser, kOtherUser, 0644);
    ASSERT_TRUE(WriteWholeFile(dir_.Path() + "linked.sys", "linked"));
    ASSERT_EQ(::symlink("linked.sys", link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), kThirdUser, kThirdGroup), 0);
    ASSERT_TRUE(WriteWholeFile(theirs, "theirs"));
    Give(theirs, kThirdUser, kThirdGroup, 0622); // anyone may write it, nobody else read it
    const auto linkText = [&] {
        char text[64] = {};
        const ssize_t n = ::readlink(link.c_str(), text, sizeof text - 1);
        return n < 0 ? std::string("no link") : std::string(text, static_cast<size_t>(n));
    };

    enum Step { kStaged = 1, kCommitted, kNoCause };
    int folderMade = -1;
    EXPECT_EQ(RunAsOtherUser(
                  {},
                  [&](const PauseInChild& pause) {
                      ReplacementBatch batch;
                      if (!StageNew(batch, {a, link, c}))
                          return int{kStaged};
                      pause();
                      errno = 0;
                      if (batch.Commit())
                          return int{kCommitted};
                      return errno == 0 ? int{kNoCause} : 0;
                  },
                  [&] { folderMade = CreateFolder(c) && WriteWholeFile(c + "/inside", "kept"); }),
              0);
    EXPECT_EQ(folderMade, 1);
    EXPECT_EQ(Contents(a), "old a");
    ExpectOwner(a, kOtherUser, kOtherUser, 0644);
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(linkText(), "linked.sys");
    EXPECT_EQ(Contents(link), "linked");
    EXPECT_EQ(Contents(c + "/inside"), "kept");
    EXPECT_EQ(NamesIn(dir_.Path()), "a.inf c.bmp l.sys linked.sys theirs.typ ");

    // The file that could have no second name refuses the batch before the first target moves.
    EXPECT_EQ(RunAsOtherUser({},
                             [&] {
                                 ReplacementBatch batch;
                                 if (!StageNew(batch, {a, theirs}))
                                     return int{kStaged};
                                 std::string error;
                                 errno = 0;
                                 if (batch.Commit(&error))
                                     return int{kCommitted};
                                 return errno == EPERM && error.find("theirs.typ") != std::string::npos ? 0
                                                                                                        : int{kNoCause};
                             }),
              0);
    EXPECT_EQ(Contents(a), "old a");
    EXPECT_EQ(Contents(theirs), "theirs");
    ExpectOwner(theirs, kThirdUser, kThirdGroup, 0622);
    EXPECT_EQ(NamesIn(dir_.Path()), "a.inf c.bmp l.sys linked.sys theirs.typ ");
}

// In a sticky folder (as /tmp is) only the owner of an entry, the folder's owner and root may
// take its name. What the commit could not put in place is refused before anything is made:
// a file or link of another owner, there from the start or come (or given away) while the set
// was staged. The folder keeps its names and no second name is left beside them; the process's
// own files, and every file of a sticky folder of its own, are replaced.
TEST_F(FileReplace, AStickyFolderRefusesAnotherOwnersFileBeforeAnythingIsMade)
{
    constexpr uid_t kThirdUser = kThirdGroup;
    const std::string folder = dir_.Path() + "shared/";
    ASSERT_TRUE(CreateFolder(folder));
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const std::string theirs = folder + "theirs.typ";
    const std::string theirLink = folder + "their-link.sys";
    const std::string mine = folder + "mine.inf";
    const std::string myLink = folder + "my-link.sys";
    const std::string later = folder + "later.bif";
    ASSERT_TRUE(WriteWholeFile(folder + "linked.sys", "linked"));
    Give(folder + "linked.sys", kThirdUser, kThirdGroup, 0666);
    ASSERT_TRUE(WriteWholeFile(theirs, "theirs"));
    Give(theirs, kThirdUser, kThirdGroup, 0666); // writable by anyone, yet not theirs to rename over
    ASSERT_EQ(::symlink("linked.sys", theirLink.c_str()), 0);
    ASSERT_EQ(::lchown(theirLink.c_str(), kThirdUser, kThirdGroup), 0);
    ASSERT_TRUE(WriteWholeFile(mine, "mine"));
    Give(mine, kOtherUser, kOtherUser, 0644);
    ASSERT_EQ(::symlink("linked.sys", myLink.c_str()), 0);
    ASSERT_EQ(::lchown(myLink.c_str(), kOtherUser, kOtherUser), 0);
    const auto snapshot = [&] {
        std::string all = NamesIn(folder);
        for (const char* name : {"theirs.typ", "mine.inf", "linked.sys"})
            all += "|" + Contents(folder + name);
        for (const std::string& link : {theirLink, myLink}) {
            struct stat st {};
            all += ::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? "|link" : "|no link";
        }
        return all;
    };
    const std::string before = snapshot();

    // Refused as it begins: the file, and the link where it is to be replaced; a batch that
    // holds either is never committed.
    enum Step { kBegunTheirs = 1, kWroteTheirs, kBegunTheirLink, kBatchBegun };
    EXPECT_EQ(RunAsOtherUser({},
                             [&] {
                                 FileReplacement r;
                                 if (r.Begin(theirs) || errno != EPERM)
                                     return int{kBegunTheirs};
                                 if (WriteWholeFile(theirs, "new") || errno != EPERM)
                                     return int{kWroteTheirs};
                                 if (r.Begin(theirLink, nullptr, LinkAtPath::Replace) || errno != EPERM)
                                     return int{kBegunTheirLink};
                                 ReplacementBatch batch;
                                 if (!StageNew(batch, {myLink, mine, later}))
                                     return int{kBatchBegun};
                                 // The batch goes uncommitted.
                                 return r.Begin(theirs, nullptr, LinkAtPath::Replace) ? int{kBegunTheirs} : 0;
                             }),
              0);
    EXPECT_EQ(snapshot(), before);

    // Given away while the set was staged (still writable by anyone, so a second name could be
    // made for it that the folder would not let go again): the commit refuses it before any
    // file moves.
    int givenAway = -1;
    EXPECT_EQ(RunAsOtherUser(
                  {},
                  [&](const PauseInChild& pause) {
                      ReplacementBatch batch;
                      if (!StageNew(batch, {myLink, later, mine}))
                          return int{kBatchBegun};
                      pause();
                      std::string error;
                      if (batch.Commit(&error) || errno != EPERM || error.find("mine.inf") == std::string::npos)
                          return 1;
                      return 0;
                  },
                  [&] {
                      givenAway = ::chown(mine.c_str(), kThirdUser, kThirdGroup) == 0 && ::chmod(mine.c_str(), 0666) == 0;
                  }),
              0);
    EXPECT_EQ(givenAway, 1);
    EXPECT_EQ(snapshot(), before);
    Give(mine, kOtherUser, kOtherUser, 0644);

    // The process's own file and link are replaced, the link by a file; so is another owner's
    // file in a sticky folder of the process's own.
    EXPECT_EQ(RunAsOtherUser({},
                             [&] {
                                 ReplacementBatch batch;
                                 return !StageNew(batch, {myLink, mine}) ? 1 : batch.Commit() ? 0 : 2;
                             }),
              0);
    EXPECT_EQ(Contents(mine), "new");
    EXPECT_TRUE(FileExists(myLink) && Contents(myLink) == "new");
    EXPECT_EQ(Contents(folder + "linked.sys"), "linked");
    ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(RunAsOtherUser({}, [&] { return WriteWholeFile(theirs, "new") ? 0 : 1; }), 0);
    EXPECT_EQ(Contents(theirs), "new");
    EXPECT_EQ(NamesIn(folder), "linked.sys mine.inf my-link.sys their-link.sys theirs.typ ");
}

// A replace puts a new file under the name: another hard link to the old file keeps the old
// contents.
TEST_F(FileReplace, AHardLinkKeepsTheOldContents)
{
    const std::string file = dir_.Path() + "file";
    const std::string other = dir_.Path() + "other";
    ASSERT_TRUE(WriteWholeFile(file, "old"));
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(file, "new"));
    EXPECT_EQ(Contents(file), "new");
    EXPECT_EQ(Contents(other), "old");
}

TEST(CopyToEnd, CopiesAFileOfManyPiecesAndTellsWhichSideFailed)
{
    TempFolder dir;
    std::string big(700 * 1024 + 3, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "from", big));
    {
        const UniqueFd from = OpenRegularFile(dir.Path() + "from", O_RDONLY);
        const UniqueFd to = OpenRegularFile(dir.Path() + "to", O_WRONLY | O_CREAT | O_TRUNC);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(CopyToEnd(from.Get(), to.Get()), CopyResult::Copied);
    }
    std::string back;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "to", back));
    EXPECT_TRUE(back == big);

    // A descriptor open for writing only cannot be read; a full disk takes no more.
    const UniqueFd writeOnly = OpenRegularFile(dir.Path() + "to", O_WRONLY);
    const UniqueFd sink = OpenRegularFile(dir.Path() + "sink", O_WRONLY | O_CREAT | O_TRUNC);
    EXPECT_EQ(CopyToEnd(writeOnly.Get(), sink.Get()), CopyResult::ReadFailed);
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       const UniqueFd from = OpenRegularFile(dir.Path() + "from", O_RDONLY);
                                       return CopyToEnd(from.Get(), sink.Get()) == CopyResult::WriteFailed &&
                                                      errno == EFBIG
                                                  ? 0
                                                  : 1;
                                   }),
              0);
}

// One folder by whatever path: a link to it, a path with "." or a doubled '/'.
TEST(IsSameFolder, ByDeviceAndInodeNotByPathText)
{
    TempFolder dir;
    ASSERT_TRUE(CreateFolders(dir.Path() + "set/sub"));
    ASSERT_TRUE(CreateFolder(dir.Path() + "other"));
    ASSERT_EQ(::symlink("set", (dir.Path() + "link").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "file", "x"));
    const std::string set = dir.Path() + "set/";
    EXPECT_TRUE(IsSameFolder(set, set));
    EXPECT_TRUE(IsSameFolder(set, dir.Path() + "link/"));
    EXPECT_TRUE(IsSameFolder(set, dir.Path() + "./set//"));
    EXPECT_TRUE(IsSameFolder(set, dir.Path() + "set/sub/.."));
    EXPECT_FALSE(IsSameFolder(set, dir.Path() + "other/"));
    EXPECT_FALSE(IsSameFolder(set, dir.Path() + "missing/"));
    EXPECT_FALSE(IsSameFolder(dir.Path() + "file", dir.Path() + "file"));
}

} // namespace
