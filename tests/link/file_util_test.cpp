// The working folders and file utilities on Linux paths.
#include <cerrno>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "link/file_util.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs CFileUtil on real files below a temporary program folder and checks both what it returns
// and what is left on disk. P turns a relative name into a path in that folder, and Put and PutAll
// build the tree a test starts from. The fixture is made anew for each test, so files do not carry
// over. The current directory and the umask belong to the whole process, so a test that changes
// one puts it back before it ends.
class FileUtilTest : public ::testing::Test {
protected:
    std::string P(const std::string& relative) const { return program_.Path() + relative; }
    void Put(const std::string& relative, const std::string& contents = "x")
    {
        CFileUtil util;
        // The full file path can be passed because CreateFolderPath leaves out what follows the
        // last '/'. Put thus leans on a function under test: if that breaks, most tests here fail
        // in their setup.
        ASSERT_TRUE(util.CreateFolderPath(P(relative)));
        // An existing file is replaced, which the tests use to change contents between two calls.
        // A failed assertion ends only this helper, and the test goes on, marked as failed.
        ASSERT_TRUE(WriteWholeFile(P(relative), contents));
    }
    void PutAll(std::initializer_list<const char*> relatives)
    {
        for (const char* relative : relatives)
            Put(relative);
    }

    ScopedProgramFolder program_;
};

TEST_F(FileUtilTest, WorkFolderNames)
{
    CFileUtil util;
    EXPECT_EQ(util.ProgramFolderPath(), program_.Path());
    struct Case {
        int kind;
        const char* given;
        const char* folder;
    };
    // Kind 2 reads the buffer as a subfolder, so "0001/" becomes temp/image/0001/, while kind 1
    // drops the text it is given. Kinds without a folder of their own, -1 among them, fall back to
    // temp/ and still succeed.
    for (const Case& c : {Case{0, "", "temp/param/"}, Case{1, "", "temp/image/"}, Case{2, "0001/", "temp/image/0001/"},
                          Case{3, "", "temp/image/snapshot/"}, Case{4, "", "temp/"}, Case{5, "", "temp/"},
                          Case{6, "", "temp/fileformat/"}, Case{7, "", "versionup/"}, Case{8, "", "temp/"},
                          Case{-1, "", "temp/"}, Case{1, "ignored", "temp/image/"}}) {
        // The buffer is input and output at once, so each case needs a fresh one.
        std::string buffer = c.given;
        ASSERT_TRUE(util.GetWorkFolder(buffer, c.kind));
        EXPECT_EQ(buffer, P(c.folder)) << c.kind;
    }
    std::string name = "system.sys";
    ASSERT_TRUE(util.GetProjectParamPath(name));
    EXPECT_EQ(name, P("project/param/system.sys"));
    name = "fpga.mot";
    ASSERT_TRUE(util.GetVersionUpPath(name));
    EXPECT_EQ(name, P("versionup/fpga.mot"));
    std::string folder;
    ASSERT_TRUE(util.GetFileFormatFolder(folder, 7));
    EXPECT_EQ(folder, P("fileformat/sta007/"));
    // The buffer still holds the path of station 7: the result must replace it, not be added to
    // it. Numbers are padded to three digits, 7 giving sta007.
    ASSERT_TRUE(util.GetFileFormatFolder(folder, 255));
    EXPECT_EQ(folder, P("fileformat/sta255/"));
}

TEST_F(FileUtilTest, CreateFolderPathIgnoresTheFileName)
{
    CFileUtil util;
    EXPECT_TRUE(util.CreateFolderPath(P("a/b/file.txt")));
    EXPECT_EQ(ListTree(program_.Path()), "a\na/b\n");
    EXPECT_TRUE(util.CreateFolderPath(P("a/b/file.txt"))); // all there already
    // Nothing follows the last '/', so d is a folder to make and not a file name to ignore.
    EXPECT_TRUE(util.CreateFolderPath(P("c//d/"))); // doubled and trailing separators
    EXPECT_TRUE(FolderExists(P("c/d")));

    ASSERT_TRUE(WriteWholeFile(P("f"), "a file"));
    // The file f stands where a folder is needed, so nothing below it can be made.
    EXPECT_FALSE(util.CreateFolderPath(P("f/g/h/file.txt")));
    EXPECT_FALSE(FolderExists(P("f/g")));
    EXPECT_FALSE(util.CreateFolderPath(""));

    // A relative path works from the current directory.
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(program_.Path().c_str()), 0);
    EXPECT_TRUE(util.CreateFolderPath("rel/sub/x"));
    // Back before the next check, as later tests share the current directory.
    EXPECT_EQ(::chdir(cwd), 0);
    // With a null buffer getcwd allocates the result, and the caller frees it.
    std::free(cwd);
    EXPECT_TRUE(FolderExists(P("rel/sub")));
}

TEST_F(FileUtilTest, DeleteFolderTree)
{
    CFileUtil util;
    PutAll({"t/a.txt", "t/sub/deeper/b.txt", "t/sub/c.txt", "t/readonly.txt"});
    ::chmod(P("t/readonly.txt").c_str(), 0444);
    // The read-only file is no obstacle: on Linux, removing an entry takes write permission on its
    // folder, not on the file.
    EXPECT_TRUE(util.DeleteFolderTree(P("t")));
    EXPECT_FALSE(FolderExists(P("t")));

    // A folder that is not there counts as deleted, whereas an empty path or a plain file is
    // refused.
    EXPECT_TRUE(util.DeleteFolderTree(P("missing")));
    EXPECT_FALSE(util.DeleteFolderTree(""));
    Put("file");
    EXPECT_FALSE(util.DeleteFolderTree(P("file")));
    EXPECT_TRUE(FileExists(P("file")));

    // A trailing '/' names the same folder.
    Put("u/x");
    EXPECT_TRUE(util.DeleteFolderTree(P("u/")));
    EXPECT_FALSE(FolderExists(P("u")));
}

TEST_F(FileUtilTest, DeleteFolderTreeLeavesHiddenEntries)
{
    CFileUtil util;
    PutAll({"t/a.txt", "t/.hidden", "t/sub/b.txt", "t/.git/config"});
    // False because the hidden entries keep t from being removed, yet a.txt and sub are gone. A
    // hidden folder is left with its contents.
    EXPECT_FALSE(util.DeleteFolderTree(P("t")));
    EXPECT_EQ(ListTree(P("t")), ".git\n.git/config\n.hidden\n");
}

// Root ignores folder permissions, so the check runs in a child that has dropped to an
// unprivileged user when the tests run as root.
TEST_F(FileUtilTest, DeleteFolderTreeInAReadOnlyFolder)
{
    const std::string box = P("box");
    // The modes set next let the child reach box and create t in it even after it has become
    // another user.
    ASSERT_TRUE(CreateFolder(box));
    ::chmod(program_.Path().c_str(), 0755);
    ::chmod(box.c_str(), 0777);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid to another group would be
        // refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const std::string locked = box + "/t/locked";
        // The access check makes sure the folder really is closed to this user. Otherwise the
        // deletion could succeed without having had to deal with the permissions.
        if (!CreateFolders(locked) || !WriteWholeFile(locked + "/a.txt", "x") || ::chmod(locked.c_str(), 0555) != 0
            || ::access(locked.c_str(), W_OK) == 0)
            ::_exit(3);
        CFileUtil util;
        // Nothing can be unlinked from a folder of mode 0555 without write permission, so the
        // deletion has to change the mode first, which the child may do as owner. The child then
        // leaves by _exit, so the fixture's destructor and the exit handlers run in the parent
        // alone.
        const bool deleted = util.DeleteFolderTree(box + "/t");
        ::_exit(deleted && !FolderExists(box + "/t") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only for a child that exited, not for one ended by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not deleted, 2: could not drop rights, 3: could not set up the tree";
}

TEST_F(FileUtilTest, DeleteFolderTreeNeverFollowsALink)
{
    CFileUtil util;
    TempFolder outside;
    ASSERT_TRUE(WriteWholeFile(outside.Path() + "precious.txt", "keep"));
    ASSERT_TRUE(CreateFolder(outside.Path() + "dir"));
    ASSERT_TRUE(WriteWholeFile(outside.Path() + "dir/also.txt", "keep"));
    Put("t/a.txt");
    ASSERT_EQ(::symlink((outside.Path() + "dir").c_str(), P("t/link-to-folder").c_str()), 0);
    ASSERT_EQ(::symlink((outside.Path() + "precious.txt").c_str(), P("t/link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink("/nonexistent", P("t/dangling").c_str()), 0);

    // True means the links themselves went with the tree, the dangling one included, while the
    // listing below shows their targets in place.
    EXPECT_TRUE(util.DeleteFolderTree(P("t")));
    EXPECT_FALSE(FolderExists(P("t")));
    EXPECT_EQ(ListTree(outside.Path()), "dir\ndir/also.txt\nprecious.txt\n");

    // A link given as the folder itself is not followed either.
    ASSERT_EQ(::symlink((outside.Path() + "dir").c_str(), P("link").c_str()), 0);
    EXPECT_FALSE(util.DeleteFolderTree(P("link")));
    EXPECT_EQ(ListTree(outside.Path()), "dir\ndir/also.txt\nprecious.txt\n");
}

TEST_F(FileUtilTest, DeleteFolderTreeLeavesTheCurrentDirectoryFirst)
{
    CFileUtil util;
    Put("t/sub/a.txt");
    char* before = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(P("t/sub").c_str()), 0);
    EXPECT_TRUE(util.DeleteFolderTree(P("t")));
    char* now = ::getcwd(nullptr, 0);
    // getcwd gives a path with links resolved, so the expected path has to be resolved as well
    // before the two are compared.
    char* real = ::realpath(program_.Path().c_str(), nullptr);
    // getcwd returns null when the current directory has been deleted, so this shows that the
    // process was moved out in time, to the parent of t.
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), std::string(real));
    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
    std::free(now);
    std::free(real);
}

// A relative path names the folder as seen before the current directory moves out of it.
// Everything stays inside box/, so a wrong reading could only reach the sentinel beside it.
TEST_F(FileUtilTest, DeleteFolderTreeOfARelativePathFromInside)
{
    CFileUtil util;
    PutAll({"sentinel.txt", "box/sibling/keep.txt", "box/t/sub/a.txt", "box/u/b.txt"});
    char* before = ::getcwd(nullptr, 0);
    struct Case {
        const char* cwd;     // where the current directory is
        const char* folder;  // the argument, relative to it
        const char* deleted; // what goes
    };
    // In the first case ".." means box/t. Read again after the move to box, it would mean the
    // program folder with the sentinel. In the second, "." means box/u, and after the move it
    // would mean box with sibling in it.
    for (const Case& c : {Case{"box/t/sub", "..", "box/t"}, Case{"box/u", ".", "box/u"}}) {
        ASSERT_EQ(::chdir(P(c.cwd).c_str()), 0);
        EXPECT_TRUE(util.DeleteFolderTree(c.folder)) << c.folder;
        EXPECT_FALSE(FolderExists(P(c.deleted))) << c.folder;
        char* now = ::getcwd(nullptr, 0);
        char* box = ::realpath(P("box").c_str(), nullptr);
        ASSERT_NE(now, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(std::string(now), std::string(box)) << c.folder;
        std::free(now);
        std::free(box);
    }
    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
    EXPECT_EQ(ListTree(program_.Path()), "box\nbox/sibling\nbox/sibling/keep.txt\nsentinel.txt\n");
}

TEST_F(FileUtilTest, CopyAndCompareFiles)
{
    CFileUtil util;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    Put("src/a.bin", std::string("\0\1\2", 3));
    EXPECT_TRUE(util.CopyFileMakePath(P("src/a.bin"), P("dst/deep/a.bin")));
    EXPECT_EQ(util.CompareFiles(P("src/a.bin"), P("dst/deep/a.bin")), 1);
    // 16 bytes now stand where 3 are to be copied, so the size of 3 below shows that the old tail
    // is cut off.
    Put("dst/deep/a.bin", "older and longer");
    EXPECT_TRUE(util.CopyFileMakePath(P("src/a.bin"), P("dst/deep/a.bin"))); // overwrites
    EXPECT_EQ(util.GetFileSize64(P("dst/deep/a.bin")), 3);

    // A hidden source is not copied, and that counts as success.
    Put("src/.hidden");
    EXPECT_TRUE(util.CopyFileMakePath(P("src/.hidden"), P("other/.hidden")));
    // A skipped source leaves no trace, not even the folder of the destination.
    EXPECT_FALSE(FolderExists(P("other")));
    EXPECT_FALSE(util.CopyFileMakePath(P("src/missing"), P("dst/missing")));

    // A failure says at which step, of which file or folder, and why.
    struct Failed {
        const char* label;
        std::string source, destination;
        FileCopyFailure::Step step;
        std::string path;
        int error;
    };
    Put("plain", "a file where a folder would be made");
    ASSERT_TRUE(CreateFolders(P("dst/a folder")));
    // The path told is the one the step failed on: the source for Read, the blocking entry plain,
    // not plain/a.bin, for CreateFolder, and the destination for Write.
    for (const Failed& f : {
             Failed{"no source", P("src/missing"), P("dst/missing"), FileCopyFailure::Step::Read, P("src/missing"),
                    ENOENT},
             Failed{"a file in the copy's way", P("src/a.bin"), P("plain/a.bin"),
                    FileCopyFailure::Step::CreateFolder, P("plain"), ENOTDIR},
             Failed{"a folder in the copy's place", P("src/a.bin"), P("dst/a folder"), FileCopyFailure::Step::Write,
                    P("dst/a folder"), EISDIR},
         }) {
        // A fresh record for each case, so no value can be left from the one before.
        FileCopyFailure failure;
        EXPECT_FALSE(util.CopyFileMakePath(f.source, f.destination, &failure)) << f.label;
        EXPECT_EQ(failure.step, f.step) << f.label;
        EXPECT_EQ(failure.path, f.path) << f.label;
        EXPECT_EQ(failure.error, f.error) << f.label;
    }

    Put("b.txt", "abc");
    Put("c.txt", "abcdef");
    Put("d.txt", "ab");
    // The order of the arguments matters: the second file must begin with the whole of the first.
    // Equal lengths are not required, so 1 does not mean that the files are identical.
    EXPECT_EQ(util.CompareFiles(P("b.txt"), P("c.txt")), 1); // c begins with all of b
    EXPECT_EQ(util.CompareFiles(P("c.txt"), P("b.txt")), 0);
    EXPECT_EQ(util.CompareFiles(P("b.txt"), P("d.txt")), 0); // shorter counts as different
    // A missing file gives the same 0 as a different one.
    EXPECT_EQ(util.CompareFiles(P("b.txt"), P("none")), 0);
}

TEST_F(FileUtilTest, ExistenceAndSize)
{
    CFileUtil util;
    Put("dir/f.mot", "12345");
    EXPECT_EQ(util.GetFileSize64(P("dir/f.mot")), 5);
    // A folder gets -1, just like a name that does not exist.
    EXPECT_EQ(util.GetFileSize64(P("dir")), -1);
    EXPECT_EQ(util.GetFileSize64(P("none")), -1);
    EXPECT_TRUE(util.FileExists(P("dir/f.mot")));
    EXPECT_FALSE(util.FileExists(P("dir")));
    // PathExists takes wildcards, ignores case and accepts folders; FileExists is true for a file
    // but not for a folder.
    EXPECT_TRUE(util.PathExists(P("dir/*.mot")));
    EXPECT_TRUE(util.PathExists(P("dir/F.MOT")));
    EXPECT_TRUE(util.PathExists(P("dir")));
    EXPECT_FALSE(util.PathExists(P("dir/*.inf")));
    EXPECT_TRUE(util.RemoveFile(P("dir/f.mot")));
    EXPECT_TRUE(util.RemoveFile(P("dir/f.mot"))); // always true
    // The folder is empty now, and its own "." and ".." entries do not count as matches for the
    // pattern.
    EXPECT_FALSE(util.PathExists(P("dir/*.*")));
}

TEST(FileUtil, HasExtension)
{
    struct Case {
        const char* path;
        const char* extension;
        bool has;
    };
    // What counts is the part from the last dot of the file name, in either case: x.tar.mot has
    // .mot, x.mot.bak has not. The path a.dir/noext ends in the text asked for, but a dot in a
    // folder name starts no extension. An empty extension gives false.
    for (const Case& c : {Case{"a/upgrade.inf", ".inf", true}, Case{"a/IMAGE.INF", ".inf", true},
                          Case{"a/x.tar.mot", ".MOT", true}, Case{"a/x.mot.bak", ".mot", false},
                          Case{"a.dir/noext", ".dir/noext", false}, Case{"a/x.inf", "", false},
                          Case{"a/x", ".inf", false}, Case{"a/x.info", ".inf", false}})
        EXPECT_EQ(HasExtension(c.path, c.extension), c.has) << c.path << " " << c.extension;
}

TEST_F(FileUtilTest, ParseImageInf)
{
    CFileUtil util;
    // Only the image lines are collected, in file order. Spaces before the value and the line end
    // are cut off, and a line without a value still gives an entry, an empty one, so positions in
    // the list match the lines.
    const std::string text = "[image]\r\nobjtype = 0001\r\nimage = 000001\r\nimage = 000002\r\ncomment = x\r\n"
                             "image = \r\nimage =   000123\r\n";
    struct Case {
        const char* name;
        bool accepted;
    };
    // The name without regard to case, as the image write finds the file.
    for (const Case& c : {Case{"image.inf", true}, Case{"image.INF", true}, Case{"images.inf", true},
                          Case{"IMAGE.INF", true}, Case{"Image.inf", true}, Case{"iMaGeS.Inf", true},
                          Case{"img.inf", false}, Case{"IMG.INF", false}, Case{"image.txt", false},
                          Case{"IMAGE.TXT", false}}) {
        Put(std::string("g/") + c.name, text);
        // The old entry must go in both outcomes: replaced when the name is accepted, cleared when
        // it is refused.
        std::vector<std::string> names{"stale"};
        EXPECT_EQ(util.ParseImageInf(P(std::string("g/") + c.name), names), c.accepted) << c.name;
        if (c.accepted)
            EXPECT_EQ(names, (std::vector<std::string>{"000001", "000002", "", "000123"})) << c.name;
        else
            EXPECT_TRUE(names.empty()) << c.name;
    }
    std::vector<std::string> names;
    EXPECT_FALSE(util.ParseImageInf(P("g/imagemissing.inf"), names));
}

TEST_F(FileUtilTest, FindMultisendFiles)
{
    CFileUtil util;
    EXPECT_FALSE(util.FindMultisendFiles(nullptr));
    // Each name breaks the pattern of multisend, two digits and .ini in its own way: a letter
    // after the digit, one digit, three digits, another extension.
    for (const char* name : {"multisend7a.ini", "multisend7.ini", "multisend123.ini", "multisend07.txt"})
        Put(name);
    EXPECT_FALSE(util.FindMultisendFiles(nullptr));
    Put("multisend07.ini");
    Put("MULTISEND01.INI");
    EXPECT_TRUE(util.FindMultisendFiles(nullptr));
    // Titles are added behind what the list already holds, without their extension.
    std::vector<std::string> titles{"kept"};
    EXPECT_TRUE(util.FindMultisendFiles(&titles));
    EXPECT_EQ(titles, (std::vector<std::string>{"kept", "MULTISEND01", "multisend07"}));
}

// Names that differ only in case are two files: each list is its own entry, named as listed,
// and a fixed name takes its own spelling before another that matches.
TEST_F(FileUtilTest, NamesakesOfOtherCaseAreListedAndReadAsListed)
{
    CFileUtil util;
    Put("Multisend01.ini", "21,127.0.0.21\n");
    Put("multisend01.ini", "23,127.0.0.23\n");
    Put("MULTISEND02.INI");
    // The name fits, but this is a folder, so it must not be listed.
    ASSERT_TRUE(CreateFolder(P("multisend03.ini")));
    // The order ignores case: in plain byte order MULTISEND02 would come first. Between names
    // equal but for case, the capital M goes before the small one.
    EXPECT_EQ(util.ListMultisendFiles(),
              (std::vector<std::string>{"Multisend01.ini", "multisend01.ini", "MULTISEND02.INI"}));
    std::vector<std::string> titles;
    EXPECT_TRUE(util.FindMultisendFiles(&titles));
    EXPECT_EQ(titles, (std::vector<std::string>{"Multisend01", "multisend01", "MULTISEND02"}));

    Put("SETFILE.INI", "other\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(util.ReadSetFile(&lines));
    EXPECT_EQ(lines, std::vector<std::string>{"other"}) << "only a namesake: it is read";
    Put("setfile.ini", "own\n");
    // The list still holds "other" from the first read, and the new lines replace it.
    ASSERT_TRUE(util.ReadSetFile(&lines));
    EXPECT_EQ(lines, std::vector<std::string>{"own"});
}

// setfile.ini that is there but cannot be read is told apart from one that is not there: the
// caller names it with its cause, and none of its lines is taken.
TEST_F(FileUtilTest, ASetfileThatCannotBeReadIsToldWithItsCause)
{
    CFileUtil util;
    // The old values show that error is set back to 0 when there is no file to read.
    FileReadFailure unread{"stale", 1};
    std::vector<std::string> lines{"kept"};
    // Return value and error have to be read together: false with 0 is no file, true with 0 is a
    // file that was read, true with another error is a file that is there but gave no lines. Only
    // the first leaves the list as it was.
    EXPECT_FALSE(util.ReadSetFile(&lines, &unread)) << "not there";
    EXPECT_EQ(unread.error, 0);
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});

    Put("setfile.ini", "1,127.0.0.1\n");
    ASSERT_TRUE(util.ReadSetFile(&lines, &unread));
    EXPECT_EQ(unread.error, 0);
    EXPECT_EQ(lines, std::vector<std::string>{"1,127.0.0.1"});

    ASSERT_EQ(::unlink(P("setfile.ini").c_str()), 0);
    // A pipe cannot be read as a regular file by any user, whereas taking away permissions would
    // not stop root. Opening it must not wait for a writer either.
    ASSERT_EQ(::mkfifo(P("setfile.ini").c_str(), 0600), 0);
    ASSERT_TRUE(util.ReadSetFile(&lines, &unread)) << "there, though unreadable";
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(unread.path, P("setfile.ini"));
    EXPECT_NE(unread.error, 0);
    EXPECT_TRUE(util.ReadSetFile(nullptr)) << "its presence alone";
}

TEST_F(FileUtilTest, FindUpgradeSource)
{
    CFileUtil util;
    PutAll({"up/upgrade.inf", "up/fpga.mot", "notes/readme.txt"});
    struct Case {
        const char* chosen;
        const char* folder; // nullptr: nothing found, the buffer untouched
    };
    // A folder is given as listed; a file that differs only in case from the choice comes after
    // the one spelt as chosen.
    PutAll({"Up2/x.txt", "old/UPGRADE.INF", "old/upgrade.inf/fpga.mot"});
    // A chosen file or pattern gives the folder it lies in, but readme.txt is no upgrade file and
    // finds nothing. Up2 is accepted as a folder although it holds only x.txt. For old/Upgrade.inf
    // neither entry has the exact spelling, and the file UPGRADE.INF is taken before the folder
    // upgrade.inf, hence old.
    for (const Case& c : {Case{"up", "up"}, Case{"up/upgrade.inf", "up"}, Case{"up/FPGA.MOT", "up"},
                          Case{"up/*.mot", "up"}, Case{"notes/readme.txt", nullptr}, Case{"none", nullptr},
                          Case{"UP2", "Up2"}, Case{"old/upgrade.inf", "old/upgrade.inf"},
                          Case{"old/Upgrade.inf", "old"}}) {
        std::string folder = "untouched";
        EXPECT_EQ(util.FindUpgradeSource(P(c.chosen), folder), c.folder != nullptr) << c.chosen;
        EXPECT_EQ(folder, c.folder ? P(c.folder) : "untouched") << c.chosen;
    }
}

TEST_F(FileUtilTest, CopyUpgradeFilesIntoVersionUp)
{
    CFileUtil util;
    Put("up/UPGRADE.INF", "fpga\nsystem\n");
    PutAll({"up/fpga.mot", "up/RDA410K.MOT", "up/protect.enc", "up/other.txt"});
    ::chmod(P("up/fpga.mot").c_str(), 0444);
    // The list, the .mot files and protect.enc are copied under the spelling they have in the
    // source; other.txt stays behind.
    EXPECT_TRUE(util.CopyUpgradeFiles(P("up")));
    EXPECT_EQ(ListTree(P("versionup")), "RDA410K.MOT\nUPGRADE.INF\nfpga.mot\nprotect.enc\n");
    EXPECT_EQ(::access(P("versionup/fpga.mot").c_str(), W_OK), 0); // made a normal file
    // The list asks for fpga and system, the model turns system into rda410k.mot, and this data
    // version also needs protect.enc. Names match without regard to case.
    EXPECT_TRUE(util.CheckUpgradeFiles(P("versionup/"), "RDA410K ", 5000717));

    EXPECT_TRUE(util.ClearVersionUpFolder());
    EXPECT_EQ(ListTree(P("versionup")), "");

    // What is missing is told as a source not there.
    FileCopyFailure failure;
    Put("nomot/upgrade.inf", "fpga\n");
    EXPECT_FALSE(util.CopyUpgradeFiles(P("nomot"), &failure));
    EXPECT_EQ(failure.step, FileCopyFailure::Step::Read);
    // With no firmware file to name, the path is the pattern that was searched for.
    EXPECT_EQ(failure.path, P("nomot/*.mot"));
    EXPECT_EQ(failure.error, ENOENT);
    Put("noinf/fpga.mot");
    EXPECT_FALSE(util.CopyUpgradeFiles(P("noinf"), &failure));
    EXPECT_EQ(failure.path, P("noinf/upgrade.inf"));
    EXPECT_EQ(failure.error, ENOENT);
    // A firmware file that is there but cannot be copied ends the copy, named.
    Put("pipe/upgrade.inf", "fpga\n");
    ASSERT_EQ(::mkfifo(P("pipe/fpga.mot").c_str(), 0644), 0);
    EXPECT_FALSE(util.CopyUpgradeFiles(P("pipe"), &failure));
    EXPECT_EQ(failure.step, FileCopyFailure::Step::Read);
    EXPECT_EQ(failure.path, P("pipe/fpga.mot"));
    // The open itself need not fail on a pipe, so the cause is a value of its own and not ENOENT.
    EXPECT_EQ(failure.error, kErrorNotRegularFile);
}

// The copy in versionup is a new file by the plain create's rule (0666 less the umask), whatever
// the source's rights; a link standing at the copy's name is written through, and the file it
// names keeps its rights.
TEST_F(FileUtilTest, AVersionUpCopyTakesThePlainCreatesMode)
{
    CFileUtil util;
    Put("up/UPGRADE.INF", "fpga\nsystem\n");
    PutAll({"up/fpga.mot", "up/RDA410K.MOT"});
    ASSERT_EQ(::chmod(P("up/fpga.mot").c_str(), 0400), 0);
    Put("outside/kept.mot", "old");
    ASSERT_EQ(::chmod(P("outside/kept.mot").c_str(), 0400), 0);
    ASSERT_TRUE(util.CreateFolderPath(P("versionup/")));
    // The link has to stand before the copy starts, so that the copy of RDA410K.MOT meets it.
    ASSERT_EQ(::symlink(P("outside/kept.mot").c_str(), P("versionup/RDA410K.MOT").c_str()), 0);
    // 0666 less 027 is 0640, the mode expected below. The result is kept in a variable so that the
    // umask is back before any check can end the test.
    const mode_t was = ::umask(027);
    const bool copied = util.CopyUpgradeFiles(P("up"));
    ::umask(was);
    EXPECT_TRUE(copied);
    struct stat st {};
    // lstat looks at the entry itself, so a link here would not pass for the new file. The mask
    // 07777 drops the file type bits from the mode.
    ASSERT_EQ(::lstat(P("versionup/fpga.mot").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat(P("outside/kept.mot").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0400u);
}

TEST_F(FileUtilTest, ClearVersionUpKeepsSubFolders)
{
    CFileUtil util;
    PutAll({"versionup/a.mot", "versionup/noext", "versionup/.dot", "versionup/sub/b.mot"});
    // Hidden files go too, unlike in DeleteFolderTree, and the subfolder keeps its contents.
    EXPECT_TRUE(util.ClearVersionUpFolder());
    EXPECT_EQ(ListTree(P("versionup")), "sub\nsub/b.mot\n");
}

TEST_F(FileUtilTest, ParseUpgradeInf)
{
    CFileUtil util;
    struct Case {
        const char* text;
        int flags;
    };
    // fpga is 1, boot 2 and system 4, added over the lines: all three give 7. A line with two
    // words counts once, for the word it begins with, so "fpga system" gives 1. BOOT in capitals
    // is not recognised, and a result of 0 makes the call return false.
    for (const Case& c : {Case{"fpga\r\nboot\r\nsystem\r\n", 7}, Case{"boot fpga\r\n", 2}, Case{"fpga system\n", 1},
                          Case{"system\n", 4}, Case{"BOOT\nnothing\n", 0}, Case{"", 0}}) {
        Put("upgrade.inf", c.text);
        int flags = -1;
        EXPECT_EQ(util.ParseUpgradeInf(P("upgrade.inf"), flags), c.flags != 0) << c.text;
        EXPECT_EQ(flags, c.flags) << c.text;
    }
    int flags = -1;
    // A missing file also sets the flags to 0, so the -1 from before does not survive.
    EXPECT_FALSE(util.ParseUpgradeInf(P("none.inf"), flags));
    EXPECT_EQ(flags, 0);
}

TEST_F(FileUtilTest, CheckUpgradeFilesByFlagsAndDataVersion)
{
    CFileUtil util;
    Put("up/upgrade.inf", "fpga\nboot\nsystem\n");
    PutAll({"up/FPGA.MOT", "up/boot.mot", "up/rda430kt.mot"});
    const std::string folder = P("up/");
    // The versions lie on both sides of the limits: 3000516 and 8999999 ask for protect.enc,
    // 3000515 and 9000000 do not.
    struct Case {
        const char* model;
        int32_t version;
        bool complete;
    };
    // Without protect.enc: complete only where the data version does not ask for it.
    for (const Case& c : {Case{"RDA430KT", 3000515, true}, Case{"RDA430KT", 3000516, false},
                          Case{"RDA430KT", 8999999, false}, Case{"RDA430KT", 9000000, true},
                          Case{"RDA410K ", 3000515, false}}) // rda410k.mot is missing
        EXPECT_EQ(util.CheckUpgradeFiles(folder, c.model, c.version), c.complete) << c.model << " " << c.version;
    Put("up/protect.enc");
    // The same model and version failed above, so protect.enc alone makes the difference.
    EXPECT_TRUE(util.CheckUpgradeFiles(folder, "RDA430KT", 3000516));
    ASSERT_TRUE(util.RemoveFile(P("up/boot.mot")));
    EXPECT_FALSE(util.CheckUpgradeFiles(folder, "RDA430KT", 3000516));
    // The list decides what is needed: the same folder without boot.mot is complete once boot is
    // no longer in it.
    Put("up/upgrade.inf", "fpga\n"); // boot.mot no longer asked for
    EXPECT_TRUE(util.CheckUpgradeFiles(folder, "RDA430KT", 3000516));
    ASSERT_TRUE(util.RemoveFile(P("up/upgrade.inf")));
    // Without the list nothing says what is needed, so the folder is incomplete although firmware
    // files are there.
    EXPECT_FALSE(util.CheckUpgradeFiles(folder, "RDA430KT", 3000516));
}

TEST(FileUtil, SystemFileNameOfTheModelField)
{
    struct Case {
        const char* model;
        const char* file;
    };
    // The field is compared as eight characters, padding and case included: "RDA430K" without its
    // trailing space is not known. An unknown or empty model gives rda410k and no error, so a
    // badly cut field silently selects the firmware name of another model.
    for (const Case& c : {Case{"RDA410K ", "rda410k"}, Case{"RDA430K ", "rda430k"}, Case{"RDC470K ", "rdc470k"},
                          Case{"RDA410KT", "rda410kt"}, Case{"RDA430KT", "rda430kt"}, Case{"RDC470KT", "rdc470kt"},
                          Case{"RDA430K", "rda410k"}, Case{"rda430k ", "rda410k"}, Case{"", "rda410k"},
                          Case{"XYZ", "rda410k"}})
        EXPECT_EQ(CFileUtil::GetSystemFileName(c.model), c.file) << "'" << c.model << "'";
}

} // namespace
