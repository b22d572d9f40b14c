#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/program_folder.h"
#include "tests/platform/folder_names.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace {

TEST(Files, WholeFileRoundTripAndErrors)
{
    TempFolder dir;
    const std::string path = dir.Path() + "a.bin";
    const std::string data("\x00\x01\xFF\r\n", 5);
    std::string error;
    ASSERT_TRUE(WriteWholeFile(path, data, &error)) << error;
    std::string back;
    ASSERT_TRUE(ReadWholeFile(path, back, &error)) << error;
    EXPECT_EQ(back, data);

    back = "kept";
    EXPECT_FALSE(ReadWholeFile(dir.Path() + "missing", back, &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(back, "kept");
    EXPECT_FALSE(ReadWholeFile(dir.Path(), back, &error)); // a folder is not a file
    EXPECT_FALSE(WriteWholeFile(dir.Path() + "no/such/folder/x", data, &error));
}

// A bound on a whole-file read: a file past it is refused unread with EFBIG and what the
// caller held stays; one at it is read. A file whose length says nothing (as files of /proc
// show 0) is held to the bound as it is read.
TEST(Files, AWholeFileReadRefusesAFilePastItsBound)
{
    TempFolder dir;
    const std::string path = dir.Path() + "a.bin";
    ASSERT_TRUE(WriteWholeFile(path, std::string(1000, 'x')));
    struct Case {
        std::string path;
        size_t limit;
        bool read;
    };
    const Case cases[] = {
        {path, 1000, true},
        {path, 999, false},
        {path, 0, false},
        {"/proc/self/status", 1 << 20, true},
        {"/proc/self/status", 16, false},
    };
    for (const Case& c : cases) {
        std::string back = "kept";
        std::string error;
        errno = 0;
        EXPECT_EQ(ReadWholeFile(c.path, back, &error, c.limit), c.read) << c.path << " " << c.limit;
        if (c.read) {
            EXPECT_GT(back.size(), 16u) << c.path;
            continue;
        }
        EXPECT_EQ(errno, EFBIG) << c.path << " " << c.limit;
        EXPECT_EQ(back, "kept");
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

// Each failure leaves its cause in errno, for a text in the user's language: the one of the
// step that failed, not one of the clean-up after it.
// An open folder lists its names each time it is asked, from the start.
TEST(Files, AnOpenFolderListsAllItsNamesEveryTime)
{
    TempFolder folder;
    for (const char* name : {"b", "a", "c"})
        ASSERT_TRUE(WriteWholeFile(folder.Path() + name, "x"));
    const UniqueFd fd = OpenFolder(folder.Path());
    ASSERT_TRUE(fd);
    for (int time = 0; time < 2; ++time) {
        std::vector<std::string> names;
        ASSERT_TRUE(ListFolderNamesAt(fd.Get(), names));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"})) << "listing " << time + 1;
    }
}

TEST(Files, AFailureLeavesItsCauseInErrno)
{
    TempFolder dir;
    ASSERT_TRUE(CreateFolder(dir.Path() + "folder"));
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "file", "a file"));
    std::string back;
    const struct {
        const char* what;
        std::function<bool()> call;
        int cause;
    } cases[] = {
        {"read of a missing file", [&] { return ReadWholeFile(dir.Path() + "missing", back); }, ENOENT},
        {"read of a folder", [&] { return ReadWholeFile(dir.Path() + "folder", back); }, EISDIR},
        {"write into a missing folder", [&] { return WriteWholeFile(dir.Path() + "no/x", "x"); }, ENOENT},
        {"write over a folder", [&] { return WriteWholeFile(dir.Path() + "folder", "x"); }, EISDIR},
        {"folder where a file is", [&] { return CreateFolder(dir.Path() + "file"); }, ENOTDIR},
        {"folders below a file", [&] { return CreateFolders(dir.Path() + "file/sub/deeper"); }, ENOTDIR},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(errno, c.cause) << c.what;
    }
    // A write cut short by the disk (the file-size limit, in a child so the limit stays there),
    // whose temporary is removed before the call returns.
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       errno = 0;
                                       const bool written = WriteWholeFile(dir.Path() + "big", std::string(100000, 'n'));
                                       return !written && errno == EFBIG ? 0 : 1;
                                   }),
              0);
}

// A write that fails half-way (here: the file size limit, which binds root too) leaves
// the old contents and no temporary file behind. Run in a child so the limit stays there.
TEST(Files, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempFolder dir;
    const std::string sub = dir.Path() + "d";
    ASSERT_TRUE(CreateFolder(sub));
    ASSERT_TRUE(WriteWholeFile(sub + "/f", "old"));
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       std::string error;
                                       const bool written =
                                           WriteWholeFile(sub + "/f", std::string(100000, 'n'), &error);
                                       return !written && error.find("cannot write") != std::string::npos ? 0 : 1;
                                   }),
              0)
        << "the oversized write must fail with its error";
    std::string back;
    ASSERT_TRUE(ReadWholeFile(sub + "/f", back));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(ListTree(sub), "f\n");
}

// A target that cannot be replaced (a folder of that name) fails and leaves no temporary.
TEST(Files, FailedRenameLeavesNoTemporary)
{
    TempFolder dir;
    ASSERT_TRUE(CreateFolder(dir.Path() + "target"));
    std::string error;
    EXPECT_FALSE(WriteWholeFile(dir.Path() + "target", "new", &error));
    EXPECT_NE(error.find("target"), std::string::npos);
    EXPECT_TRUE(FolderExists(dir.Path() + "target"));
    EXPECT_EQ(ListTree(dir.Path()), "target\n");
}

// Writers of one path in several threads never share a temporary: the file ends as one
// writer's whole contents, and nothing else is left in the folder.
TEST(Files, ConcurrentWritersOfOnePathLeaveOneWholeFile)
{
    TempFolder dir;
    const std::string path = dir.Path() + "shared.ini";
    constexpr int kWriters = 2;
    constexpr int kRounds = 200;
    std::vector<std::string> contents;
    for (int w = 0; w < kWriters; ++w)
        contents.push_back(std::string(100000 + w * 7, static_cast<char>('a' + w)));
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round)
                if (!WriteWholeFile(path, contents[static_cast<size_t>(w)]))
                    ++failures;
        });
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failures, 0);
    std::string back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_TRUE(back == contents[0] || back == contents[1]) << back.size() << " bytes";
    EXPECT_EQ(ListTree(dir.Path()), "shared.ini\n");
}

// The temporary beside the target is hidden and is named after the target, shortened where
// a long name would leave no room for the rest.
TEST(Files, LongTargetNamesStillGetATemporary)
{
    TempFolder dir;
    std::string listed(250, 'n');
    EXPECT_TRUE(WriteWholeFile(dir.Path() + listed, "x"));
    listed.push_back('\n');
    EXPECT_EQ(ListTree(dir.Path()), listed);
}

// A named pipe given as a file is refused at once; a child with an alarm shows it never waits.
TEST(Files, ANamedPipeIsNoFileAndNeverBlocks)
{
    TempFolder dir;
    const std::string fifo = dir.Path() + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        std::string contents = "kept";
        std::string error;
        const bool read = ReadWholeFile(fifo, contents, &error);
        ::_exit(!read && contents == "kept" && error.find("pipe") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the read blocked on the pipe";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Every open tells a path that is no regular file by that cause, whatever the open itself met
// first: a write open of a pipe without a reader fails with ENXIO, an exclusive create over a
// pipe with EEXIST, yet both are pipes, not files.
TEST(Files, AnOpenTellsWhatIsNoFileWhateverTheOpenMetFirst)
{
    TempFolder dir;
    const std::string fifo = dir.Path() + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), (dir.Path() + "link-to-pipe").c_str()), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), (dir.Path() + "link").c_str()), 0);
    ASSERT_TRUE(CreateFolder(dir.Path() + "folder"));
    const struct {
        const char* what;
        std::string path;
        int flags;
        int cause;
        const char* told;
    } cases[] = {
        {"read of a pipe", fifo, O_RDONLY, kErrorNotRegularFile, "not a regular file"},
        {"write of a pipe without a reader", fifo, O_WRONLY, kErrorNotRegularFile, "not a regular file"},
        {"create over a pipe", fifo, O_WRONLY | O_CREAT | O_TRUNC, kErrorNotRegularFile, "not a regular file"},
        {"exclusive create over a pipe", fifo, O_WRONLY | O_CREAT | O_EXCL, kErrorNotRegularFile, "not a regular file"},
        {"append to a pipe through a link", dir.Path() + "link-to-pipe", O_WRONLY | O_APPEND, kErrorNotRegularFile,
         "not a regular file"},
        {"write of a folder", dir.Path() + "folder", O_WRONLY, EISDIR, "Is a directory"},
        // A link the caller does not follow keeps its own cause.
        {"a link not followed", dir.Path() + "link", O_WRONLY | O_NOFOLLOW, ELOOP, "symbolic links"},
        {"a missing file", dir.Path() + "missing", O_RDONLY, ENOENT, "No such file"},
    };
    for (const auto& c : cases) {
        std::string error;
        errno = 0;
        EXPECT_FALSE(OpenRegularFile(c.path, c.flags, 0644, &error)) << c.what;
        EXPECT_EQ(errno, c.cause) << c.what;
        EXPECT_NE(error.find(c.told), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A whole-file write follows a link and replaces the file the link names, with its temporary
// beside that file; the link stays. What stands at the path and is no regular file (a named
// pipe, a folder, through a link too) is refused with the cause the opens give it, and stays.
TEST(Files, AWholeFileWriteFollowsALinkAndRefusesWhatIsNoFile)
{
    TempFolder dir;
    const std::string links = dir.Path() + "links/";
    const std::string files = dir.Path() + "files/";
    ASSERT_TRUE(CreateFolders(links));
    ASSERT_TRUE(CreateFolders(files));
    ASSERT_TRUE(WriteWholeFile(files + "settings.ini", "old"));
    ASSERT_EQ(::symlink((files + "settings.ini").c_str(), (links + "absolute").c_str()), 0);
    ASSERT_EQ(::symlink("../files/settings.ini", (links + "relative").c_str()), 0);
    ASSERT_EQ(::symlink("relative", (links + "chained").c_str()), 0);
    ASSERT_EQ(::symlink("../files/new.csv", (links + "dangling").c_str()), 0);
    for (const char* link : {"absolute", "relative", "chained"}) {
        std::string error;
        ASSERT_TRUE(WriteWholeFile(links + link, std::string("through ") + link, &error)) << link << ": " << error;
        std::string back;
        ASSERT_TRUE(ReadWholeFile(files + "settings.ini", back));
        EXPECT_EQ(back, std::string("through ") + link);
        struct stat st {};
        ASSERT_EQ(::lstat((links + link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    ASSERT_TRUE(WriteWholeFile(links + "dangling", "made"));
    std::string made;
    ASSERT_TRUE(ReadWholeFile(files + "new.csv", made));
    EXPECT_EQ(made, "made");
    // No temporary is left in either folder.
    EXPECT_EQ(NamesIn(links), "absolute chained dangling relative ");
    EXPECT_EQ(NamesIn(files), "new.csv settings.ini ");

    const std::string fifo = dir.Path() + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), (dir.Path() + "link-to-pipe").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", (dir.Path() + "loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (dir.Path() + "loop-b").c_str()), 0);
    ASSERT_TRUE(CreateFolder(dir.Path() + "folder"));
    ASSERT_EQ(::symlink((dir.Path() + "folder").c_str(), (dir.Path() + "link-to-folder").c_str()), 0);
    const struct {
        const char* name;
        int cause;
        const char* told;
    } refused[] = {
        {"pipe", kErrorNotRegularFile, "not a regular file"},
        {"link-to-pipe", kErrorNotRegularFile, "not a regular file"},
        {"folder", EISDIR, "Is a directory"},
        {"link-to-folder", EISDIR, "Is a directory"},
        {"loop-a", ELOOP, "symbolic links"},
    };
    const std::string before = NamesIn(dir.Path());
    for (const auto& r : refused) {
        std::string error;
        errno = 0;
        EXPECT_FALSE(WriteWholeFile(dir.Path() + r.name, "new", &error)) << r.name;
        EXPECT_EQ(errno, r.cause) << r.name;
        EXPECT_NE(error.find(r.told), std::string::npos) << r.name << ": " << error;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat((dir.Path() + "link-to-pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(NamesIn(dir.Path()), before);
}

// In a folder that is the program's own, a link standing at the path is replaced by the file and
// nothing is written where it pointed; a pipe there is still refused.
TEST(Files, AWholeFileWriteCanReplaceALinkInsteadOfFollowingIt)
{
    TempFolder dir;
    const std::string outside = dir.Path() + "outside.ini";
    ASSERT_TRUE(WriteWholeFile(outside, "outside"));
    ASSERT_EQ(::symlink(outside.c_str(), (dir.Path() + "link").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "link", "own", nullptr, true, LinkAtPath::Replace));
    struct stat st {};
    ASSERT_EQ(::lstat((dir.Path() + "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(outside, bytes));
    EXPECT_EQ(bytes, "outside");
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "link", bytes));
    EXPECT_EQ(bytes, "own");
    ASSERT_EQ(::mkfifo((dir.Path() + "pipe").c_str(), 0600), 0);
    errno = 0;
    EXPECT_FALSE(WriteWholeFile(dir.Path() + "pipe", "own", nullptr, true, LinkAtPath::Replace));
    EXPECT_EQ(errno, kErrorNotRegularFile);
}

// The file a whole-file write replaces keeps its permissions, through a link too: a private
// settings file does not become readable by everybody.
TEST(Files, AWholeFileWriteKeepsThePermissionsOfTheFileItReplaces)
{
    TempFolder dir;
    const std::string file = dir.Path() + "private.ini";
    ASSERT_TRUE(WriteWholeFile(file, "old"));
    ASSERT_EQ(::symlink(file.c_str(), (dir.Path() + "link").c_str()), 0);
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        for (const char* path : {"private.ini", "link"}) {
            ASSERT_TRUE(WriteWholeFile(dir.Path() + path, "new"));
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode) << path;
        }
    }
    // A new file takes the mode a plain create gives, less the umask.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "new.ini", "new"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() + "new.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
}

// After a failed CreateFolders, the folder that could not be made: the first of the path
// not there as a folder, where a file stands or below a missing parent.
TEST(Files, TheFirstMissingFolderIsTheOneThatCouldNotBeMade)
{
    TempFolder dir;
    ASSERT_TRUE(CreateFolders(dir.Path() + "x/y"));
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "x/file", "a file"));
    const struct {
        std::string path;
        std::string missing;
    } cases[] = {
        {dir.Path() + "x/file/sub/deeper", dir.Path() + "x/file"},
        {dir.Path() + "x/y/new/newer/", dir.Path() + "x/y/new"},
        {dir.Path() + "x/y/last", dir.Path() + "x/y/last"},
        {dir.Path() + "x/y/last//", dir.Path() + "x/y/last"},
        {dir.Path() + "x/y/", dir.Path() + "x/y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstMissingFolder(c.path), c.missing) << c.path;
}

// A folder to be made where something that is not a folder holds its name, or one of its
// parents' names, fails with the cause "Not a directory" rather than "File exists", which told
// the user nothing: the error text names the place and that cause.
TEST(Files, AFolderWhoseNameIsHeldByAFileFailsAsNotADirectory)
{
    TempFolder dir;
    ASSERT_TRUE(CreateFolder(dir.Path() + "x"));
    ASSERT_TRUE(WriteWholeFile(dir.Path() + "x/file", "a file"));
    ASSERT_EQ(::symlink("nowhere", (dir.Path() + "x/dangling").c_str()), 0);
    const struct {
        const char* what;
        bool parents; // CreateFolders, else CreateFolder
        std::string path;
        std::string place; // named by the error
    } cases[] = {
        {"the folder itself a file", false, dir.Path() + "x/file", dir.Path() + "x/file"},
        {"the folder itself a file, with its parents", true, dir.Path() + "x/file", dir.Path() + "x/file"},
        {"a parent a file", true, dir.Path() + "x/file/sub/deeper", dir.Path() + "x/file"},
        {"a parent a file, the path ending in '/'", true, dir.Path() + "x/file/sub/", dir.Path() + "x/file"},
        {"the folder itself a link to nothing", false, dir.Path() + "x/dangling", dir.Path() + "x/dangling"},
        {"a parent a link to nothing", true, dir.Path() + "x/dangling/sub", dir.Path() + "x/dangling"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        errno = 0;
        EXPECT_FALSE(c.parents ? CreateFolders(c.path, &error) : CreateFolder(c.path, &error));
        EXPECT_EQ(errno, ENOTDIR);
        EXPECT_EQ(error, "cannot create folder '" + c.place + "': Not a directory");
    }
    EXPECT_TRUE(FileExists(dir.Path() + "x/file"));
    EXPECT_FALSE(FolderExists(dir.Path() + "x/dangling"));
}

TEST(Files, FoldersAndSortedListing)
{
    TempFolder dir;
    EXPECT_TRUE(CreateFolders(dir.Path() + "x/y/z"));
    EXPECT_TRUE(CreateFolder(dir.Path() + "x")); // exists already: fine
    EXPECT_TRUE(FolderExists(dir.Path() + "x/y/z"));
    for (const char* name : {"b.TXT", "a.txt", "C.txt", "B.txt"})
        ASSERT_TRUE(WriteWholeFile(dir.Path() + "x/" + name, name));

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(dir.Path() + "x", entries));
    std::string order;
    for (const auto& e : entries)
        order += e.name + (e.isFolder ? "/" : "") + " ";
    EXPECT_EQ(order, "a.txt B.txt b.TXT C.txt y/ ");

    std::string error;
    EXPECT_FALSE(ListFolder(dir.Path() + "nothing", entries, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CreateFolder(dir.Path() + "x/a.txt")); // a file stands there
}

TEST(Files, NamesOfPaths)
{
    EXPECT_EQ(FileNameOf("/a/b/0001.typ"), "0001.typ");
    EXPECT_EQ(FileTitleOf("/a/b/0001.typ"), "0001");
    EXPECT_EQ(FileTitleOf("noext"), "noext");
}

TEST(ProgramFolder, MovedByTheEnvironmentForOneTest)
{
    std::string moved;
    {
        ScopedProgramFolder program;
        moved = program.Path();
        EXPECT_EQ(ProgramFolder(), moved);
    }
    EXPECT_NE(ProgramFolder(), moved);
    const std::string exe = ExecutablePath();
    EXPECT_EQ(ProgramFolder(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(FileSystemPlace, LocalFoldersAndPathsThatCannotBeLookedAt)
{
    TempFolder folder;
    EXPECT_EQ(FileSystemPlaceOf(folder.Path()), FileSystemPlace::Local);
    EXPECT_EQ(FileSystemPlaceOf(folder.Path() + "missing/deeper"), FileSystemPlace::Unknown);
    EXPECT_EQ(FileSystemPlaceOf(""), FileSystemPlace::Unknown);
}

} // namespace
