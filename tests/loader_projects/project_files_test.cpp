// The loader's project files: the project file's lines, save, open, stage, store and clear,
// in a temporary program folder with project folders beside it.
#include <map>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "loader/apx_file.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/common/recording_sink.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/awkward_names.h"
#include "tests/support/read_only_folder.h"

namespace {

// Every file below the folder with its bytes (hidden ones too, so leftovers show).
std::map<std::string, std::string> Contents(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::string list = ListTree(folder);
    for (size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string relative = list.substr(start, end - start);
        std::string bytes;
        if (FileExists(folder + relative) && ReadWholeFile(folder + relative, bytes))
            files[relative] = bytes;
        else
            files[relative + "/"] = "";
    }
    return files;
}

void Put(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(CreateFolders(FolderOf(path)));
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Bytes that every position of a file can hold, different per file.
std::string Bytes(int seed, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + static_cast<size_t>(seed) * 7) & 0xFF);
    return bytes;
}

class ProjectFilesTest : public ::testing::Test {
protected:
    ProjectFilesTest() : files(program.Path(), name, folder, &sink) {}

    std::string Work() const { return program.Path() + "project/"; }
    std::string Temp() const { return program.Path() + "temp/"; }

    // A work area as a read leaves it: setting data, a group, a snapshot.
    void StageWorkArea()
    {
        Put(Work() + "param/system.sys", Bytes(1, 300));
        Put(Work() + "param/0001.typ", Bytes(2, 5000));
        Put(Work() + "image/REC00000001/image.inf", "day = 2026/12/12\r\nimage = 000001\r\n");
        Put(Work() + "image/REC00000001/000001", Bytes(3, 4096));
        Put(Work() + "image/snapshot/sn101530.bmp", Bytes(4, 2000));
    }

    // A project saved and open, as the state a failed command must keep.
    void OpenPreviousProject()
    {
        StageWorkArea();
        ASSERT_EQ(files.CreateProjectFile(place.Path() + "prev/", "prev"), 0);
        ASSERT_EQ(files.OpenProjectFile(place.Path() + "prev/prev.apx"), 0);
        sink.shown.clear();
    }

    std::vector<uint32_t> Shown() const
    {
        std::vector<uint32_t> ids;
        for (const MessageRequest& request : sink.shown)
            ids.push_back(request.textId);
        return ids;
    }

    // Whether the one message shown is `textId` and tells that `action` could not be done to
    // `path` for `error`.
    bool ToldOnly(uint32_t textId, uint32_t action, const std::string& path, int error) const
    {
        return Shown() == std::vector<uint32_t>{textId} && sink.shown[0].failure.actionId == action &&
               sink.shown[0].failure.path == path && sink.shown[0].failure.error == error;
    }

    ScopedProgramFolder program;
    TempFolder place;
    RecordingSink sink;
    std::string name;
    std::string folder;
    CProjectFiles files;
};

// ---- the project file's lines ----

TEST(ProjectLines, TheThreeKindsAreTakenAndNamesKeepTheirBytes)
{
    const std::string longest = "param\\" + std::string(kMaxProjectLine - 6, 'x');
    const struct {
        std::string line;
        std::string path;
    } cases[] = {
        {"param\\0001.typ", "param/0001.typ"},
        {"image\\REC00000001\\image.inf", "image/REC00000001/image.inf"},
        {"image\\REC00065535\\000001", "image/REC00065535/000001"},
        {"image\\snapshot\\sn101530.bmp", "image/snapshot/sn101530.bmp"},
        // 表 is 0x95 0x5C: its second byte is no separator.
        {"param\\\x95\x5c.typ", "param/\x95\x5c.typ"},
        // Names of neither encoding are held as their bytes: a lead byte at the end, or one
        // before a byte that is no trail byte.
        {"param\\x\x95", "param/x\x95"},
        {"param\\a\x95 b", "param/a\x95 b"},
        {"image\\REC00000001\\xy\xe9.zz", "image/REC00000001/xy\xe9.zz"},
        // UTF-8 names.
        {"param\\\xe3\x81\x82.bmp", "param/\xe3\x81\x82.bmp"},
        {"image\\snapshot\\\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", "image/snapshot/\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"},
        {longest, "param/" + std::string(kMaxProjectLine - 6, 'x')},
    };
    for (const auto& c : cases) {
        std::string path;
        EXPECT_TRUE(ParseProjectLine(c.line, path)) << c.line;
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(ProjectLineOf(path), c.line);
    }
}

TEST(ProjectLines, LinesOutsideTheKindsOrLeavingTheFolderAreRefused)
{
    const std::string refused[] = {
        "",
        "..",
        "..\\x",
        "param\\..",
        "param\\.",
        "param\\.hidden",
        "param\\..\\..\\etc\\passwd",
        "\\etc\\passwd",
        "/etc/passwd",
        "param/x",
        "C:\\x",
        "param\\C:x",
        "param\\a\x01" "b",
        "param\\a\rb",
        "param\\a\x7f",
        "param\\",
        "param\\sub\\x",
        "other\\x",
        "image\\x",
        "image\\snapshot\\",
        "image\\REC1\\x",
        "image\\rec00000001\\x",
        "image\\REC00065536\\x",
        "image\\REC0000000x\\x",
        "image\\rawimg\\x",
        // A lead byte whose next byte is no trail byte: the '/' or ':' behind it stands for
        // itself. The first is the line the project fuzz target found.
        "param\\paraea*00ar\xff" "1m\xe8/imsage",
        "param\\a\x95/b",
        "param\\a\x95:b",
        "param\\" + std::string(kMaxProjectLine - 5, 'x'),
    };
    for (const std::string& line : refused) {
        std::string path = "kept";
        EXPECT_FALSE(ParseProjectLine(line, path)) << line;
        EXPECT_EQ(path, "kept");
    }
}

TEST(ProjectLines, AListStripsLfAndTheCrBeforeItAndKeepsALastLineWithoutLf)
{
    std::vector<std::string> paths;
    ASSERT_TRUE(ParseProjectList("param\\a\r\nparam\\b\nimage\\snapshot\\c", paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"param/a", "param/b", "image/snapshot/c"}));
    ASSERT_TRUE(ParseProjectList("", paths));
    EXPECT_TRUE(paths.empty());

    // Blank lines, as a hand edit leaves them, name nothing.
    const struct {
        std::string text;
        std::vector<std::string> paths;
    } blank[] = {
        {"param\\a\n\nparam\\b\n", {"param/a", "param/b"}},
        {"\n\nparam\\a\n\n", {"param/a"}},
        {"param\\a\r\n\r\n \t\r\nparam\\b", {"param/a", "param/b"}},
        {"param\\a\n  ", {"param/a"}},
        {"\n", {}},
    };
    for (const auto& b : blank) {
        ASSERT_TRUE(ParseProjectList(b.text, paths)) << b.text;
        EXPECT_EQ(paths, b.paths) << b.text;
    }

    const struct {
        std::string text;
        int line;
    } damaged[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), 1},
        {"param\\a\n\n \\param\\b\n", 3},
        {"param\\a\rparam\\b\n", 1}, // a CR alone is no line end
        {"param\\a\nparam\\b\r\r\n", 2},
        {"param\\a\n" + std::string(300, 'x') + "\n", 2},
    };
    for (const auto& d : damaged) {
        paths = {"kept"};
        int bad = 0;
        EXPECT_FALSE(ParseProjectList(d.text, paths, &bad));
        EXPECT_EQ(bad, d.line);
        EXPECT_EQ(paths, std::vector<std::string>{"kept"});
    }
}

// ---- save and open ----

TEST_F(ProjectFilesTest, SaveWritesTheProjectFileByteForByteAndReopenGivesTheSameWorkArea)
{
    StageWorkArea();
    // Not saved: a group whose name is not REC and digits, one past 65535, files directly in
    // image/, rawimg/, hidden files and subfolders of a saved folder.
    Put(Work() + "image/RECx/a", "a");
    Put(Work() + "image/REC65536/a", "a");
    Put(Work() + "image/loose.bmp", "a");
    Put(Work() + "image/rawimg/raw", "a");
    Put(Work() + "param/.hidden", "a");
    Put(Work() + "param/sub/deep", "a");
    // Group 7, named with fewer digits, saves as REC00000007; its "image=" lines keep only
    // the named files and the information file.
    Put(Work() + "image/REC7/IMAGE.INF", "image=000002\nimage=A.BMP\n");
    Put(Work() + "image/REC7/000002", Bytes(5, 10));
    Put(Work() + "image/REC7/a.bmp", Bytes(6, 10));
    Put(Work() + "image/REC7/other", "not listed");
    const std::map<std::string, std::string> before = Contents(Work());

    ASSERT_EQ(files.CreateProjectFile(place.Path() + "proj/", "proj"), 0);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(Read(place.Path() + "proj/proj.apx"),
              "param\\0001.typ\n"
              "param\\system.sys\n"
              "image\\REC00000001\\000001\n"
              "image\\REC00000001\\image.inf\n"
              "image\\REC00000007\\000002\n"
              "image\\REC00000007\\a.bmp\n"
              "image\\REC00000007\\IMAGE.INF\n"
              "image\\snapshot\\sn101530.bmp\n");
    EXPECT_EQ(ListTree(place.Path() + "proj/"),
              "image\nimage/REC00000001\nimage/REC00000001/000001\nimage/REC00000001/image.inf\n"
              "image/REC00000007\nimage/REC00000007/000002\nimage/REC00000007/IMAGE.INF\n"
              "image/REC00000007/a.bmp\nimage/snapshot\nimage/snapshot/sn101530.bmp\nparam\n"
              "param/0001.typ\nparam/system.sys\nproj.apx\n");
    EXPECT_EQ(Contents(Work()), before); // saving leaves the work area as it was

    Put(Work() + "param/0001.typ", "changed since");
    ASSERT_EQ(files.OpenProjectFile(place.Path() + "proj/proj.apx"), 0);
    EXPECT_EQ(name, "proj");
    EXPECT_EQ(folder, place.Path() + "proj/");
    std::map<std::string, std::string> expected = Contents(place.Path() + "proj/");
    expected.erase("proj.apx");
    // What the clear does not own stays: hidden files, subfolders, folders that are no group.
    for (const char* left : {"param/.hidden", "param/sub/deep", "image/RECx/a", "image/REC65536/a"})
        expected[left] = "a";
    for (const char* left : {"param/sub/", "image/RECx/", "image/REC65536/"})
        expected[left] = "";
    EXPECT_EQ(Contents(Work()), expected);
    EXPECT_EQ(Read(Work() + "param/0001.typ"), Bytes(2, 5000));
    EXPECT_EQ(ListTree(program.Path()).find(".open-"), std::string::npos);
}

// A group's filter takes every file whose name equals a listed name without regard to case:
// both namesakes of other case are saved, for the save empties the project folder first. The
// names of the filter came from the wire and compare as code page 932: "陟ア.bmp" (E8 A0 83 41)
// does not take "陟ヂ.bmp" (E8 A0 83 61), whose bytes read as UTF-8 differ only in a letter's case.
TEST_F(ProjectFilesTest, AGroupFilterSavesEveryNamesakeOfOtherCaseAndComparesAsCodePage932)
{
    const std::string listed = "\xE8\xA0\x83\x41.bmp";
    const std::string other = "\xE8\xA0\x83\x61.bmp";
    Put(Work() + "image/REC00000001/image.inf", "image=a.bmp\nimage=" + listed + "\n");
    for (const std::string& n : {std::string("A.BMP"), std::string("a.bmp"), std::string("A.bmp"), listed, other,
                                 std::string("b.bmp")})
        Put(Work() + "image/REC00000001/" + n, n);
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "case/", "case"), 0);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(Read(place.Path() + "case/case.apx"),
              "image\\REC00000001\\A.BMP\n"
              "image\\REC00000001\\A.bmp\n"
              "image\\REC00000001\\a.bmp\n"
              "image\\REC00000001\\image.inf\n"
              "image\\REC00000001\\" + listed + "\n");
    for (const char* n : {"A.BMP", "A.bmp", "a.bmp"})
        EXPECT_EQ(Read(place.Path() + "case/image/REC00000001/" + n), n);
}

TEST_F(ProjectFilesTest, AnEmptyWorkAreaSavesAnEmptyProjectFileThatOpens)
{
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "new/", "new"), 0);
    EXPECT_EQ(ListTree(place.Path() + "new/"), "new.apx\n");
    EXPECT_EQ(Read(place.Path() + "new/new.apx"), "");
    Put(Work() + "param/old", "left from before");
    ASSERT_EQ(files.OpenProjectFile(place.Path() + "new/new.apx"), 0);
    EXPECT_EQ(name, "new");
    EXPECT_EQ(ListTree(Work()), "");
}

TEST_F(ProjectFilesTest, ProjectFilesWithCrLfOrWithoutAFinalLfOpen)
{
    Put(place.Path() + "p/param/ab", "1");
    Put(place.Path() + "p/image/snapshot/sn000001.bmp", "2");
    Put(place.Path() + "p/crlf.apx", "param\\ab\r\nimage\\snapshot\\sn000001.bmp\r\n");
    Put(place.Path() + "p/nolf.apx", "param\\ab\nimage\\snapshot\\sn000001.bmp");
    for (const char* apx : {"crlf", "nolf"}) {
        ASSERT_EQ(files.OpenProjectFile(place.Path() + "p/" + apx + ".apx"), 0) << apx;
        EXPECT_EQ(name, apx);
        EXPECT_EQ(ListTree(Work()), "image\nimage/snapshot\nimage/snapshot/sn000001.bmp\nparam\nparam/ab\n");
    }
}

TEST_F(ProjectFilesTest, ADamagedProjectFileLeavesThePreviousProjectAndWorkArea)
{
    OpenPreviousProject();
    const std::map<std::string, std::string> work = Contents(Work());
    Put(place.Path() + "bad/param/x", "x");
    const struct {
        const char* title;
        std::string text;
    } damaged[] = {
        {"junk", std::string("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff", 14)},
        {"long", "param\\x\nparam\\" + std::string(260, 'y') + "\n"},
        {"dots", "param\\x\nparam\\..\\..\\secret\n"},
        {"absolute", "/etc/passwd\n"},
        {"backslash-root", "\\etc\\passwd\n"},
        {"drive", "C:\\x\n"},
        {"bare-cr", "param\\x\rparam\\x\r"},
        {"blank-then-dots", "param\\x\n\nimage\\..\\param\\x\n"},
    };
    for (const auto& d : damaged) {
        const std::string path = place.Path() + "bad/" + d.title + ".apx";
        Put(path, d.text);
        EXPECT_EQ(files.OpenProjectFile(path), -1) << d.title;
        EXPECT_EQ(name, "prev") << d.title;
        EXPECT_EQ(folder, place.Path() + "prev/") << d.title;
        EXPECT_EQ(Contents(Work()), work) << d.title;
        EXPECT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_FILE_DAMAGED}) << d.title;
        sink.shown.clear();
    }
    EXPECT_EQ(files.OpenProjectFile(place.Path() + "bad/none.apx"), -1);
    EXPECT_EQ(name, "prev");
    EXPECT_EQ(Contents(Work()), work);
    EXPECT_EQ(ListTree(program.Path()).find(".open-"), std::string::npos);
}

// A project edited by hand: a listed file deleted, a blank line. The project opens without
// what is gone, and the user is told once which files those are.
TEST_F(ProjectFilesTest, ListedFilesThatAreGoneAreLeftOutAndNamedOnce)
{
    OpenPreviousProject();
    const std::string project = place.Path() + "hand/";
    Put(project + "param/system.sys", Bytes(1, 300));
    Put(project + "image/REC00000001/000001", Bytes(3, 40));
    ASSERT_TRUE(CreateFolders(project + "param/folder.typ")); // listed as a file, cannot be read as one
    Put(project + "hand.apx",
        "param\\system.sys\n\nparam\\0001.typ\nparam\\folder.typ\nimage\\REC00000001\\000001\n"
        "image\\REC00000002\\gone\n");
    ASSERT_EQ(files.OpenProjectFile(project + "hand.apx"), 0);
    EXPECT_EQ(name, "hand");
    EXPECT_EQ(folder, project);
    EXPECT_EQ(ListTree(Work()), "image\nimage/REC00000001\nimage/REC00000001/000001\nparam\nparam/system.sys\n");
    EXPECT_EQ(Read(Work() + "image/REC00000001/000001"), Bytes(3, 40));
    ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_FILES_MISSING});
    EXPECT_EQ(sink.shown[0].prefix, "param\\0001.typ\nparam\\folder.typ\nimage\\REC00000002\\gone\n");
    EXPECT_EQ(sink.shown[0].englishText,
              "The files above, listed in the project, are missing or cannot be read; the project was opened "
              "without them.");
    EXPECT_EQ(ListTree(program.Path()).find(".open-"), std::string::npos);

    // Every file gone: an empty project, and the message names the first ten.
    sink.shown.clear();
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "param\\" + std::to_string(1000 + i) + ".typ\n";
    Put(project + "gone.apx", text);
    ASSERT_EQ(files.OpenProjectFile(project + "gone.apx"), 0);
    EXPECT_EQ(name, "gone");
    EXPECT_EQ(ListTree(Work()), "");
    ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_FILES_MISSING});
    EXPECT_EQ(sink.shown[0].prefix, text.substr(0, 10 * 15) + "...\n");

    // Nothing gone: nothing to tell.
    sink.shown.clear();
    ASSERT_EQ(files.OpenProjectFile(place.Path() + "prev/prev.apx"), 0);
    EXPECT_TRUE(sink.shown.empty());
}

// A symbolic link inside a project folder would bring another place's files into the project
// on open, and carry a save's moves and deletes there: open and save refuse it, and say where.
TEST_F(ProjectFilesTest, ALinkInsideAProjectRefusesItsOpenAndItsSave)
{
    OpenPreviousProject();
    const std::map<std::string, std::string> work = Contents(Work());
    const std::string outside = place.Path() + "outside/";
    Put(outside + "system.sys", "not the project's");
    Put(outside + "000001", "not the project's either");
    Put(outside + "snapshot/sn101530.bmp", "someone's picture");
    const std::map<std::string, std::string> outsideBefore = Contents(outside);
    const struct {
        const char* title;
        std::string link;   // relative to the project folder
        std::string target;
        std::string apx;
        std::string named;
    } cases[] = {
        {"param", "param", outside, "param\\system.sys\n", "\"param\" "},
        {"image", "image", outside, "image\\snapshot\\sn101530.bmp\n", "\"image\" "},
        {"group", "image/REC00000001", outside, "image\\REC00000001\\000001\n", "\"image\\REC00000001\" "},
        {"file", "param/system.sys", outside + "system.sys", "param\\system.sys\n", "\"param\\system.sys\" "},
        // Listed only by the old project file: a save would have moved and deleted through it.
        {"old-group", "image/REC00000009", outside, "image\\REC00000009\\000001\n", "\"image\\REC00000009\" "},
    };
    for (const auto& c : cases) {
        const std::string project = place.Path() + c.title + "/";
        ASSERT_TRUE(CreateFolders(FolderOf(project + c.link)));
        ASSERT_EQ(::symlink(c.target.c_str(), (project + c.link).c_str()), 0) << c.title;
        Put(project + c.title + ".apx", c.apx);

        EXPECT_EQ(files.OpenProjectFile(project + c.title + ".apx"), -1) << c.title;
        EXPECT_EQ(name, "prev") << c.title;
        EXPECT_EQ(Contents(Work()), work) << c.title;
        ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_LINK_REFUSED}) << c.title;
        EXPECT_EQ(sink.shown[0].prefix, c.named) << c.title;
        sink.shown.clear();

        EXPECT_EQ(files.CreateProjectFile(project, c.title), -1) << c.title;
        ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_LINK_REFUSED}) << c.title;
        EXPECT_EQ(sink.shown[0].captionId, IDS_PROJECT_FILE_CAPTION);
        EXPECT_EQ(sink.shown[0].prefix, c.named) << c.title;
        sink.shown.clear();
        struct stat st {};
        EXPECT_TRUE(::lstat((project + c.link).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << c.title;
        EXPECT_EQ(Read(project + c.title + ".apx"), c.apx) << c.title;
        EXPECT_EQ(ListTree(project).find(".save-"), std::string::npos) << c.title;
        EXPECT_EQ(Contents(outside), outsideBefore) << c.title;
    }
    EXPECT_EQ(ListTree(program.Path()).find(".open-"), std::string::npos);
}

// A link in the work area (a folder of it, or the work area itself) would carry an open's
// moves into another place: the open refuses it, names the link by its full path, and
// nothing is copied, cleared or written there.
TEST_F(ProjectFilesTest, ALinkInTheWorkAreaRefusesAnOpen)
{
    OpenPreviousProject();
    const std::string outside = place.Path() + "outside/";
    Put(outside + "kept", "someone's file");
    const std::map<std::string, std::string> outsideBefore = Contents(outside);
    for (const std::string link : {"project/image", "project/image/REC00000001", "project"}) {
        SCOPED_TRACE(link);
        const std::string path = program.Path() + link, aside = program.Path() + "aside";
        const std::map<std::string, std::string> real = Contents(path + "/");
        ASSERT_EQ(::rename(path.c_str(), aside.c_str()), 0);
        ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);

        EXPECT_EQ(files.OpenProjectFile(place.Path() + "prev/prev.apx"), -1);
        ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_LINK_REFUSED});
        EXPECT_EQ(sink.shown[0].prefix, "\"" + path + "\" ");
        sink.shown.clear();
        EXPECT_EQ(name, "prev");
        EXPECT_EQ(Contents(outside), outsideBefore);
        EXPECT_EQ(Contents(aside + "/"), real);
        struct stat st {};
        EXPECT_TRUE(::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode));

        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::rename(aside.c_str(), path.c_str()), 0);
    }
    // With the work area whole again, the same project opens.
    EXPECT_EQ(files.OpenProjectFile(place.Path() + "prev/prev.apx"), 0);
    EXPECT_EQ(Contents(outside), outsideBefore);
    EXPECT_EQ(ListTree(program.Path()).find(".open-"), std::string::npos);
}

// A project folder that also holds other files, as a home folder would: a save replaces
// only the project's own files.
TEST_F(ProjectFilesTest, ForeignFilesInTheProjectFolderSurviveSaves)
{
    const std::string home = place.Path() + "home/";
    Put(home + ".bashrc", "alias x=y");
    Put(home + "notes.txt", "mine");
    Put(home + "param/mine.txt", "mine too");
    Put(home + "image/holiday.jpg", "photo");
    Put(home + "image/REC00000009/kept", "a folder like a group, not listed");
    StageWorkArea();
    Put(Work() + "image/REC00000002/000001", Bytes(7, 100));
    ASSERT_EQ(files.CreateProjectFile(home, "home"), 0);

    // The second save into the same folder, after group 2 left the work area.
    ASSERT_TRUE(RemoveFile(Work() + "image/REC00000002/000001"));
    ASSERT_EQ(::rmdir((Work() + "image/REC00000002").c_str()), 0);
    ASSERT_EQ(files.CreateProjectFile(home, "home"), 0);
    EXPECT_EQ(ListTree(home),
              ".bashrc\nhome.apx\nimage\nimage/REC00000001\nimage/REC00000001/000001\n"
              "image/REC00000001/image.inf\nimage/REC00000009\nimage/REC00000009/kept\n"
              "image/holiday.jpg\nimage/snapshot\nimage/snapshot/sn101530.bmp\nnotes.txt\nparam\n"
              "param/0001.typ\nparam/mine.txt\nparam/system.sys\n");
    EXPECT_EQ(Read(home + "notes.txt"), "mine");
    EXPECT_EQ(Read(home + "param/mine.txt"), "mine too");
}

// A save over a project keeps what each replaced file was: a private project file stays
// private, a team's data file keeps its owner, group and mode.
TEST_F(ProjectFilesTest, ASaveOverAProjectKeepsEachFilesModeOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner and group are made with chown, which needs root";
    const struct {
        const char* relative;
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } kept[] = {
        {"team.apx", ::geteuid(), ::getegid(), 0600},
        {"param/system.sys", 4321, 5432, 0660},
        {"image/REC00000001/000001", ::geteuid(), 5432, 0640},
    };
    const std::string project = place.Path() + "team/";
    StageWorkArea();
    ASSERT_EQ(files.CreateProjectFile(project, "team"), 0);
    for (const auto& file : kept) {
        ASSERT_EQ(::chown((project + file.relative).c_str(), file.uid, file.gid), 0) << file.relative;
        ASSERT_EQ(::chmod((project + file.relative).c_str(), file.mode), 0) << file.relative;
    }
    Put(Work() + "param/system.sys", Bytes(9, 300));

    ASSERT_EQ(files.CreateProjectFile(project, "team"), 0);
    EXPECT_EQ(Read(project + "param/system.sys"), Bytes(9, 300));
    for (const auto& file : kept) {
        SCOPED_TRACE(file.relative);
        struct stat st {};
        ASSERT_EQ(::stat((project + file.relative).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, file.uid);
        EXPECT_EQ(st.st_gid, file.gid);
        EXPECT_EQ(st.st_mode & 07777, file.mode);
    }
}

TEST_F(ProjectFilesTest, AProjectFolderInTheWorkAreaOrTempIsRefused)
{
    StageWorkArea();
    ASSERT_TRUE(CreateFolders(Temp() + "image"));
    ASSERT_EQ(::symlink(Work().c_str(), (place.Path() + "to-work").c_str()), 0);
    const std::map<std::string, std::string> work = Contents(Work());
    const std::string refused[] = {
        Work(),
        Work() + "param/",
        Work() + "new/deeper/",
        Temp(),
        Temp() + "image/",
        program.Path() + "elsewhere/../temp/",
        place.Path() + "to-work/",
    };
    for (const std::string& target : refused) {
        EXPECT_EQ(files.CreateProjectFile(target, "p"), -1) << target;
        EXPECT_FALSE(FileExists(target + "p.apx")) << target;
        EXPECT_EQ(files.OpenProjectFile(target + "p.apx"), -1) << target;
        EXPECT_EQ(Shown(), (std::vector<uint32_t>{IDS_PROJECT_FOLDER_REFUSED, IDS_PROJECT_FOLDER_REFUSED}))
            << target;
        sink.shown.clear();
    }
    EXPECT_EQ(Contents(Work()), work);
    EXPECT_FALSE(FolderExists(Work() + "new"));
    EXPECT_TRUE(name.empty());
}

// A save that runs out of room (a file-size limit, which binds root too, in a child so the
// limit stays there) reports the failure, naming the data file that did not fit where the
// project keeps it and why, and leaves the old project as it was.
TEST_F(ProjectFilesTest, ASaveThatRunsOutOfRoomLeavesTheOldProjectWhole)
{
    const std::string project = place.Path() + "full/";
    Put(project + "foreign", "stays");
    StageWorkArea();
    ASSERT_EQ(files.CreateProjectFile(project, "full"), 0);
    const std::map<std::string, std::string> old = Contents(project);

    Put(Work() + "param/0002.typ", Bytes(8, 200000));
    ASSERT_TRUE(RemoveFile(Work() + "param/0001.typ"));
    EXPECT_EQ(RunWithFileSizeLimit(65536,
                                   [&] {
                                       const int result = files.CreateProjectFile(project, "full");
                                       const bool reported = ToldOnly(IDS_PROJECT_DATA_FILE_FAILED, IDS_FILE_WRITE,
                                                                      project + "param/0002.typ", EFBIG);
                                       return result == -1 && reported ? 0 : 1;
                                   }),
              0)
        << "the save must fail and say which file and why";
    EXPECT_EQ(Contents(project), old); // no scratch folder left either
}

// A project file too large for the disk, its data files small: the failure names the project
// file itself.
TEST_F(ProjectFilesTest, ASaveWhoseProjectFileDoesNotFitNamesTheProjectFile)
{
    for (int i = 0; i < 100; ++i)
        Put(Work() + "param/" + std::string(60, 'a') + std::to_string(i) + ".typ", "1");
    const std::string project = place.Path() + "long/";
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       const int result = files.CreateProjectFile(project, "long");
                                       const bool reported =
                                           ToldOnly(IDS_PROJECT_FILE_WRITE, IDS_FILE_WRITE, project + "long.apx", EFBIG);
                                       return result == -1 && reported ? 0 : 1;
                                   }),
              0)
        << "the save must fail and name the project file";
    EXPECT_EQ(ListTree(project), "");
}

// The new copy cannot be put in place (a foreign file named like the param folder): the
// files already moved go back and the old project is as it was.
TEST_F(ProjectFilesTest, ASaveThatCannotReplaceTheOldFilesPutsThemBack)
{
    const std::string project = place.Path() + "blocked/";
    Put(Work() + "image/snapshot/sn000001.bmp", Bytes(13, 50));
    ASSERT_EQ(files.CreateProjectFile(project, "blocked"), 0);
    Put(project + "param", "a foreign file, no folder");
    const std::map<std::string, std::string> old = Contents(project);

    Put(Work() + "image/snapshot/sn000001.bmp", Bytes(14, 50));
    Put(Work() + "param/0001.typ", "new");
    EXPECT_EQ(files.CreateProjectFile(project, "blocked"), -1);
    EXPECT_TRUE(ToldOnly(IDS_PROJECT_FILE_CREATE, IDS_FILE_MOVE, project + "param/0001.typ", ENOTDIR))
        << "the file that could not be put in place, and why";
    EXPECT_EQ(Contents(project), old);
}

// A project folder that cannot be made names the folder and the cause, and nothing is written.
TEST_F(ProjectFilesTest, AProjectFolderThatCannotBeMadeIsNamedWithItsCause)
{
    Put(Work() + "param/0001.typ", "1");
    Put(place.Path() + "plain", "a file where a folder would be made");
    EXPECT_EQ(files.CreateProjectFile(place.Path() + "plain/p1/", "p1"), -1);
    EXPECT_TRUE(ToldOnly(IDS_PROJECT_FILE_CREATE, IDS_FILE_CREATE_FOLDER, place.Path() + "plain", ENOTDIR));
    EXPECT_EQ(ListTree(place.Path()), "plain\n");
}

TEST_F(ProjectFilesTest, AProjectWithAJapaneseNameGoesEndToEnd)
{
    const std::string japanese = "\x95\x5c\x8e\xa6"; // 表示: the first character ends in 0x5C
    const std::string image = "\x89\xe6\x91\x9c.bmp"; // 画像.bmp
    Put(Work() + "param/" + japanese + ".typ", Bytes(9, 77));
    Put(Work() + "image/REC00000003/" + image, Bytes(10, 99));
    const std::map<std::string, std::string> work = Contents(Work());
    const std::string project = place.Path() + japanese + "/";
    ASSERT_EQ(files.CreateProjectFile(project, japanese), 0);
    EXPECT_EQ(Read(project + japanese + ".apx"),
              "param\\" + japanese + ".typ\nimage\\REC00000003\\" + image + "\n");

    ASSERT_EQ(files.ClearWorkArea(), 0);
    ASSERT_EQ(files.OpenProjectFile(project + japanese + ".apx"), 0);
    EXPECT_EQ(name, japanese);
    EXPECT_EQ(folder, project);
    EXPECT_EQ(Contents(Work()), work);
}

// A project whose name makes its file a hidden one is saved and saved over like any other.
TEST_F(ProjectFilesTest, AProjectNamedWithALeadingDotLeavesNoScratchBehind)
{
    Put(Work() + "param/0001.typ", "1");
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "dot/", ".dot"), 0);
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "dot/", ".dot"), 0);
    EXPECT_EQ(ListTree(place.Path() + "dot/"), ".dot.apx\nparam\nparam/0001.typ\n");
    ASSERT_EQ(files.OpenProjectFile(place.Path() + "dot/.dot.apx"), 0);
    EXPECT_EQ(name, ".dot");
}

// A name no project-file line can hold fails the save before anything is written: the
// message names the file and why, and the project file is as it was.
TEST_F(ProjectFilesTest, ANameThatCannotBeAProjectFileLineFailsTheSave)
{
    const struct {
        std::string name;
        int cause;
    } cases[] = {
        {std::string(250, 'n'), ENAMETOOLONG},
        {"line\nbreak", EINVAL},
        {"back\\slash", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.shown.clear();
        ASSERT_EQ(files.ClearWorkArea(), 0);
        Put(Work() + "param/0001.typ", "kept");
        Put(Work() + "param/" + c.name, "x");
        Put(place.Path() + "p/p.apx", "param\\0001.typ\n");
        EXPECT_EQ(files.CreateProjectFile(place.Path() + "p/", "p"), -1);
        EXPECT_TRUE(ToldOnly(IDS_PROJECT_FILE_WRITE, IDS_FILE_NOT_LISTED, Work() + "param/" + c.name, c.cause));
        EXPECT_EQ(ListTree(place.Path() + "p/"), "p.apx\n");
        EXPECT_EQ(Read(place.Path() + "p/p.apx"), "param\\0001.typ\n");
    }
}

// Every awkward name character of the shared table (code page 932 characters whose second
// byte is ASCII, UTF-8 names, a name of neither) in each kind of folder, as a whole name and
// in front of an extension, and named by a group's image filter: saved, the project file
// byte for byte, opened again into the same work area.
TEST_F(ProjectFilesTest, AwkwardNamesGoThroughTheProjectFileByteForByte)
{
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        SCOPED_TRACE(awkward.what);
        sink.shown.clear();
        ASSERT_EQ(files.ClearWorkArea(), 0);
        const std::string& n = awkward.text;
        Put(Work() + "param/" + n, Bytes(1, 10));
        Put(Work() + "param/" + n + ".typ", Bytes(2, 20));
        Put(Work() + "image/REC00000001/" + n + ".bmp", Bytes(3, 30));
        Put(Work() + "image/REC00000002/image.inf", "image=" + n + ".BMP\r\n");
        Put(Work() + "image/REC00000002/" + n + ".bmp", Bytes(4, 40));
        Put(Work() + "image/REC00000002/unlisted.bmp", Bytes(5, 50));
        Put(Work() + "image/snapshot/" + n, Bytes(6, 60));
        std::map<std::string, std::string> work = Contents(Work());
        work.erase("image/REC00000002/unlisted.bmp"); // the group's filter leaves it out
        const std::string project = place.Path() + "awkward/";
        ASSERT_EQ(files.CreateProjectFile(project, "awkward"), 0);
        EXPECT_TRUE(sink.shown.empty());
        const std::string apx = Read(project + "awkward.apx");
        for (const std::string& line : {"param\\" + n + "\n", "param\\" + n + ".typ\n",
                                       "image\\REC00000001\\" + n + ".bmp\n",
                                       "image\\REC00000002\\" + n + ".bmp\n", "image\\snapshot\\" + n + "\n"})
            EXPECT_NE(apx.find(line), std::string::npos) << line;
        EXPECT_EQ(apx.find("unlisted"), std::string::npos);
        ASSERT_EQ(files.ClearWorkArea(), 0);
        ASSERT_EQ(files.OpenProjectFile(project + "awkward.apx"), 0);
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_EQ(Contents(Work()), work);
        // Saved again from what was opened: the same project file.
        ASSERT_EQ(files.CreateProjectFile(project, "awkward"), 0);
        EXPECT_EQ(Read(project + "awkward.apx"), apx);
    }
}

// ---- open: what the work area cannot take ----

// A pipe (or a device or a folder) chosen as the project file is refused at once, naming it,
// and nothing waits on it.
TEST_F(ProjectFilesTest, APipeChosenAsTheProjectFileIsNoProjectFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenPreviousProject());
    const std::map<std::string, std::string> work = Contents(Work());
    const std::string pipe = place.Path() + "pipe.apx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folderApx = place.Path() + "folder.apx/";
    ASSERT_TRUE(CreateFolders(folderApx));
    for (const std::string& path : {pipe, WithoutTrailingSlash(folderApx)}) {
        SCOPED_TRACE(path);
        sink.shown.clear();
        EXPECT_EQ(files.OpenProjectFile(path), -1);
        ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_NOT_REGULAR});
        EXPECT_EQ(sink.shown[0].prefix, "\"" + path + "\" ");
        EXPECT_EQ(name, "prev");
        EXPECT_EQ(Contents(Work()), work);
    }
}

// The work area cannot take the project (the disk takes no more: a file-size limit, which binds
// root too, in a child): the message names the file where the work area would keep it and
// why, and the project that was open stays as it was, name and work area.
TEST_F(ProjectFilesTest, AnOpenThatRunsOutOfRoomNamesTheFileAndKeepsTheOpenProject)
{
    Put(Work() + "param/system.sys", Bytes(20, 300));
    Put(Work() + "param/0009.typ", Bytes(21, 200000));
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "big/", "big"), 0);
    ASSERT_NO_FATAL_FAILURE(OpenPreviousProject());
    const std::map<std::string, std::string> before = Contents(program.Path());
    EXPECT_EQ(RunWithFileSizeLimit(65536,
                                   [&] {
                                       const int result = files.OpenProjectFile(place.Path() + "big/big.apx");
                                       const bool told = ToldOnly(IDS_PROJECT_OPEN_FAILED, IDS_FILE_WRITE,
                                                                  Work() + "param/0009.typ", EFBIG);
                                       return result == -1 && told && name == "prev" ? 0 : 1;
                                   }),
              0)
        << "the open must fail and say which file and why";
    EXPECT_EQ(Contents(program.Path()), before);
}

// A program folder that cannot be written: the message names it and why, and the open
// project stays.
TEST_F(ProjectFilesTest, AnOpenIntoAReadOnlyProgramFolderNamesItAndKeepsTheOpenProject)
{
    ASSERT_NO_FATAL_FAILURE(OpenPreviousProject());
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "other/", "other"), 0);
    const std::map<std::string, std::string> before = Contents(program.Path());
    ReadOnlyFolder readOnly(program.Path());
    if (!readOnly.RefusesNewFile())
        GTEST_SKIP() << "the folder takes new files here";
    EXPECT_EQ(files.OpenProjectFile(place.Path() + "other/other.apx"), -1);
    EXPECT_TRUE(ToldOnly(IDS_PROJECT_OPEN_FAILED, IDS_FILE_CREATE_IN_FOLDER, WithoutTrailingSlash(program.Path()),
                         EACCES));
    EXPECT_EQ(name, "prev");
    EXPECT_EQ(Contents(program.Path()), before);
}

// The new files cannot be put in place after the old ones were moved aside (a foreign file
// where the image folder belongs): every move is undone, and the open project stays whole.
TEST_F(ProjectFilesTest, AnOpenThatCannotPutTheFilesInPlacePutsTheOpenProjectBack)
{
    Put(Work() + "image/snapshot/sn000001.bmp", Bytes(22, 50));
    ASSERT_EQ(files.CreateProjectFile(place.Path() + "snap/", "snap"), 0);
    ASSERT_EQ(files.ClearWorkArea(), 0);
    Put(Work() + "param/system.sys", Bytes(23, 300));
    Put(Work() + "image", "a foreign file, no folder");
    name = "open";
    folder = place.Path() + "open/";
    const std::map<std::string, std::string> before = Contents(program.Path());
    EXPECT_EQ(files.OpenProjectFile(place.Path() + "snap/snap.apx"), -1);
    ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_OPEN_FAILED});
    EXPECT_EQ(sink.shown[0].failure.actionId, IDS_FILE_MOVE);
    EXPECT_EQ(sink.shown[0].failure.path, Work() + "image/snapshot/sn000001.bmp");
    EXPECT_EQ(name, "open");
    EXPECT_EQ(Contents(program.Path()), before);
}

// ---- stage and store ----

TEST_F(ProjectFilesTest, StagingCopiesTheSettingDataAndTheChosenGroupAsRec00000)
{
    StageWorkArea();
    Put(Temp() + "image/REC00000004/old", "from the last transfer");
    ASSERT_TRUE(files.StageProjectToTemp(Work() + "image/REC00000001/"));
    EXPECT_EQ(ListTree(Temp()),
              "image\nimage/REC00000\nimage/REC00000/000001\nimage/REC00000/image.inf\nparam\n"
              "param/0001.typ\nparam/system.sys\n");
    EXPECT_EQ(Read(Temp() + "image/REC00000/000001"), Bytes(3, 4096));
    ASSERT_TRUE(files.StageProjectToTemp(""));
    EXPECT_EQ(ListTree(Temp()), "param\nparam/0001.typ\nparam/system.sys\n");
}

// A staging that cannot copy a file (the disk takes no more) leaves nothing in temp/ that a
// write could send as if it were the whole project, and says which file and why; the setting
// data or the group's files alike.
TEST_F(ProjectFilesTest, AStagingThatRunsOutOfRoomLeavesTempEmptyAndNamesTheFile)
{
    struct Case {
        const char* label;
        const char* big; // the work-area file that does not fit
        bool withGroup;
        const char* staged; // its copy in temp/
    };
    const Case cases[] = {
        {"setting data", "param/0012.typ", false, "param/0012.typ"},
        {"group", "image/REC00000001/000002", true, "image/REC00000/000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StageWorkArea();
        Put(Work() + c.big, Bytes(17, 200000));
        const std::string group = c.withGroup ? Work() + "image/REC00000001/" : std::string();
        EXPECT_EQ(RunWithFileSizeLimit(65536,
                                       [&] {
                                           const bool staged = files.StageProjectToTemp(group);
                                           const bool told = ToldOnly(IDS_WRITE_STAGING_FAILED, IDS_FILE_WRITE,
                                                                      Temp() + c.staged, EFBIG);
                                           return !staged && told && ListTree(Temp()).empty() ? 0 : 1;
                                       }),
                  0)
            << "the staging must fail, empty temp/ and name the file and the cause";
        // With room the same staging goes through.
        EXPECT_TRUE(files.StageProjectToTemp(group));
        EXPECT_EQ(Read(Temp() + (c.withGroup ? "image/REC00000/000002" : "param/0012.typ")), Bytes(17, 200000));
        ASSERT_EQ(files.ClearWorkArea(), 0);
        files.ClearTempFolder();
    }
}

// A file in the place of temp/: the staging names the folder that could not be made, not a file.
TEST_F(ProjectFilesTest, AStagingWhoseTempFolderIsAFileNamesThatFolder)
{
    StageWorkArea();
    Put(program.Path() + "temp", "a file, no folder");
    EXPECT_FALSE(files.StageProjectToTemp(""));
    EXPECT_TRUE(ToldOnly(IDS_WRITE_STAGING_FAILED, IDS_FILE_CREATE_FOLDER, program.Path() + "temp", ENOTDIR));
    EXPECT_EQ(Read(program.Path() + "temp"), "a file, no folder");
}

TEST_F(ProjectFilesTest, ReceivedGroupsAreNumberedAfterTheHighest)
{
    Put(Work() + "image/REC00000001/a", "1");
    Put(Work() + "image/REC00000005/a", "5");
    Put(Work() + "param/old.typ", "replaced by what came");
    Put(Temp() + "param/0001.typ", "new");
    Put(Temp() + "image/REC0001/image.inf", "first");
    Put(Temp() + "image/REC0001/000001", Bytes(11, 500));
    Put(Temp() + "image/REC0002/000001", Bytes(12, 500));
    Put(Temp() + "image/other/000001", "not a group");
    ASSERT_TRUE(files.StoreTempToProject());
    EXPECT_EQ(ListTree(Work()),
              "image\nimage/REC00000001\nimage/REC00000001/a\nimage/REC00000005\nimage/REC00000005/a\n"
              "image/REC00000006\nimage/REC00000006/000001\nimage/REC00000006/image.inf\n"
              "image/REC00000007\nimage/REC00000007/000001\nparam\nparam/0001.typ\n");
    EXPECT_EQ(Read(Work() + "image/REC00000007/000001"), Bytes(12, 500));

    // A read of images only keeps the setting data.
    ASSERT_TRUE(RemoveFile(Temp() + "param/0001.typ"));
    ASSERT_TRUE(files.StoreTempToProject());
    EXPECT_EQ(Read(Work() + "param/0001.typ"), "new");
    EXPECT_TRUE(FolderExists(Work() + "image/REC00000009"));
}

// Groups that would be numbered past 65535 are not stored, none of the read's; what else the
// read brought is.
TEST_F(ProjectFilesTest, AStorePastGroup65535KeepsTheSettingDataAndSnapshotButNoGroup)
{
    Put(Work() + "image/REC00065534/a", "a");
    Put(Work() + "param/old.typ", "replaced");
    Put(Temp() + "param/0001.typ", "new");
    Put(Temp() + "image/snapshot/image_snapshot.bmp", Bytes(30, 64));
    Put(Temp() + "image/REC0001/a", "a");
    Put(Temp() + "image/REC0002/a", "a");
    SystemTime at;
    at.hour = 10;
    at.minute = 15;
    at.second = 30;
    files.SetClock([&] { return at; });
    EXPECT_FALSE(files.StoreTempToProject());
    ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_PROJECT_GROUPS_FULL});
    EXPECT_EQ(sink.shown[0].englishText, "The picture groups are numbered up to 65535: the picture groups read were "
                                         "not stored. The other data read were stored.");
    EXPECT_EQ(ListTree(Work()), "image\nimage/REC00065534\nimage/REC00065534/a\nimage/snapshot\n"
                                "image/snapshot/sn101530.bmp\nparam\nparam/0001.typ\n");
    EXPECT_EQ(Read(Work() + "image/snapshot/sn101530.bmp"), Bytes(30, 64));

    // One group still fits.
    sink.shown.clear();
    ASSERT_TRUE(RemoveFile(Temp() + "image/REC0002/a"));
    ASSERT_EQ(::rmdir((Temp() + "image/REC0002").c_str()), 0);
    EXPECT_TRUE(files.StoreTempToProject());
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(Read(Work() + "image/REC00065535/a"), "a");
}

// A store that runs out of room half-way (a file-size limit, which binds root too, in a child
// so the limit stays there) says so and leaves the program folder as it was: the old setting
// data, groups and snapshots whole, none of the new ones, no scratch folder behind. Each of
// the three kinds can be the one that no longer fits.
TEST_F(ProjectFilesTest, AStoreThatRunsOutOfRoomLeavesTheWorkAreaAsItWas)
{
    struct Case {
        const char* label;
        const char* big;    // the received file that does not fit
        const char* stored; // where the work area would keep it
    };
    const Case cases[] = {
        {"setting data", "param/0012.typ", "param/0012.typ"},
        {"snapshot", "image/snapshot/image_snapshot.bmp", "image/snapshot/sn101531.bmp"}, // 101530 is taken
        {"group", "image/REC0002/000002", "image/REC00000003/000002"},
    };
    SystemTime at;
    at.hour = 10;
    at.minute = 15;
    at.second = 30;
    files.SetClock([&] { return at; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StageWorkArea();
        Put(Temp() + "param/system.sys", Bytes(11, 300));
        Put(Temp() + "param/0001.typ", Bytes(12, 5000));
        Put(Temp() + "param/0012.typ", Bytes(13, 4000));
        Put(Temp() + "image/snapshot/image_snapshot.bmp", Bytes(14, 2000));
        Put(Temp() + "image/REC0001/000001", Bytes(15, 3000));
        Put(Temp() + "image/REC0002/000002", Bytes(16, 3000));
        Put(Temp() + c.big, Bytes(17, 200000));
        const std::map<std::string, std::string> before = Contents(program.Path());
        EXPECT_EQ(RunWithFileSizeLimit(65536,
                                       [&] {
                                           bool changed = true;
                                           const bool stored = files.StoreTempToProject(&changed);
                                           const bool told = ToldOnly(IDS_READ_STORE_FAILED, IDS_FILE_WRITE,
                                                                      Work() + c.stored, EFBIG);
                                           return !stored && !changed && told ? 0 : 1;
                                       }),
                  0)
            << "the store must fail and say which file and why";
        EXPECT_EQ(Contents(program.Path()), before);
        // Without the limit the same store goes through.
        bool changed = false;
        EXPECT_TRUE(files.StoreTempToProject(&changed));
        EXPECT_TRUE(changed);
        EXPECT_EQ(Read(Work() + "param/0012.typ").size(), std::string(c.big) == "param/0012.typ" ? 200000u : 4000u);
        EXPECT_EQ(ListTree(Work() + "param/"), "0001.typ\n0012.typ\nsystem.sys\n");
        ASSERT_EQ(files.ClearWorkArea(), 0);
        files.ClearTempFolder();
    }
}

// Snapshots are named by the local time; one within the same second takes the next free
// second's name rather than replace the earlier one.
TEST_F(ProjectFilesTest, SnapshotsWithinTheSameSecondKeepEachOther)
{
    SystemTime at;
    at.hour = 23;
    at.minute = 59;
    at.second = 58;
    files.SetClock([&] { return at; });
    for (int i = 0; i < 3; ++i) {
        Put(Temp() + "image/snapshot/image_snapshot.bmp", Bytes(20 + i, 64));
        ASSERT_TRUE(files.StoreTempToProject());
    }
    EXPECT_EQ(ListTree(Work() + "image/snapshot/"), "sn000000.bmp\nsn235958.bmp\nsn235959.bmp\n");
    EXPECT_EQ(Read(Work() + "image/snapshot/sn235958.bmp"), Bytes(20, 64));
    EXPECT_EQ(Read(Work() + "image/snapshot/sn235959.bmp"), Bytes(21, 64));
    EXPECT_EQ(Read(Work() + "image/snapshot/sn000000.bmp"), Bytes(22, 64));
}

// ---- clear ----

TEST_F(ProjectFilesTest, ClearingEmptiesTheWorkAreaButLeavesWhatItCannotOwn)
{
    StageWorkArea();
    Put(Work() + "image/rawimg/raw", "a");
    Put(Work() + "image/loose", "a");
    Put(Work() + "image/RECx/a", "not a group: stays, and image/ with it");
    ASSERT_EQ(files.ClearWorkArea(), 0);
    EXPECT_EQ(ListTree(Work()), "image\nimage/RECx\nimage/RECx/a\n");
}

// A folder tree goes whole, hidden entries at every depth too; what cannot be deleted stays
// and is named with its cause, the rest goes all the same.
TEST_F(ProjectFilesTest, AFolderTreeGoesWholeOrNamesWhatStays)
{
    const std::string group = Work() + "image/REC00000007/";
    Put(group + ".hidden", "a");
    Put(group + "sub/.hidden", "b");
    Put(group + "sub/deeper/000001.bmp", "c");
    FileFailure failure;
    bool removed = false;
    EXPECT_TRUE(files.ClearFolderTree(group, true, &failure, &removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(failure.actionId, 0u);
    EXPECT_FALSE(FolderExists(group));

    removed = false;
    EXPECT_TRUE(files.ClearFolderTree(group, true, &failure, &removed)); // gone already
    EXPECT_FALSE(removed);

    Put(group + "000001.bmp", "a");
    Put(group + "kept/000002.bmp", "b");
    {
        const ReadOnlyFolder refusing(group + "kept");
        ASSERT_TRUE(refusing.RefusesNewFile());
        EXPECT_TRUE(files.DeleteImageGroup(group));
    }
    ASSERT_EQ(Shown(), std::vector<uint32_t>{IDS_GROUP_DELETE_FAILED});
    EXPECT_EQ(sink.shown[0].failure.actionId, uint32_t{IDS_FILE_DELETE});
    EXPECT_EQ(sink.shown[0].failure.path, group + "kept/000002.bmp");
    EXPECT_EQ(sink.shown[0].failure.error, EACCES);
    EXPECT_EQ(ListTree(group), "kept\nkept/000002.bmp\n");
}

// What cannot be deleted from temp/ is named with its cause; staging for a write then sends
// nothing rather than stale files with the project.
TEST_F(ProjectFilesTest, ATempFolderThatCannotBeEmptiedIsToldAndRefusesTheStaging)
{
    StageWorkArea();
    Put(Temp() + "image/REC00000/000001.bmp", "stale");
    const ReadOnlyFolder refusing(Temp() + "image/REC00000");
    ASSERT_TRUE(refusing.RefusesNewFile());
    EXPECT_FALSE(files.ClearTempFolder(IDS_READ_TEMP_NOT_EMPTIED));
    EXPECT_TRUE(ToldOnly(IDS_READ_TEMP_NOT_EMPTIED, IDS_FILE_DELETE, Temp() + "image/REC00000/000001.bmp", EACCES));
    sink.shown.clear();
    EXPECT_FALSE(files.StageProjectToTemp(""));
    EXPECT_TRUE(ToldOnly(IDS_WRITE_STAGING_FAILED, IDS_FILE_DELETE, Temp() + "image/REC00000/000001.bmp", EACCES));
    EXPECT_FALSE(FolderExists(Temp() + "param"));
}

TEST_F(ProjectFilesTest, ClearingNeverFollowsASymbolicLink)
{
    const std::string outside = place.Path() + "outside/";
    Put(outside + "precious", "keep");
    Put(Work() + "param/0001.typ", "a");
    ASSERT_EQ(::symlink((outside + "precious").c_str(), (Work() + "param/link").c_str()), 0);
    ASSERT_TRUE(CreateFolders(Work() + "image"));
    ASSERT_EQ(::symlink(outside.c_str(), (Work() + "image/snapshot").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (Work() + "image/REC00000001").c_str()), 0);
    EXPECT_EQ(files.ClearWorkArea(), -1);
    EXPECT_EQ(Read(outside + "precious"), "keep");
    EXPECT_FALSE(FolderExists(Work() + "param"));

    Put(Temp() + "image/REC00000/a", "a");
    ASSERT_EQ(::symlink(outside.c_str(), (Temp() + "image/REC00001").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (Temp() + "out").c_str()), 0);
    files.ClearTempFolder();
    EXPECT_EQ(ListTree(Temp()), "");
    EXPECT_EQ(ListTree(outside), "precious\n");
}

} // namespace
