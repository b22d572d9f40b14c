// The work folder with more than the one project of one window in it: a project whose files lie
// in the work folder itself, two windows started from one program folder, and object types
// whose object info file is missing. Commands go through the menu as a click sends them.
#include <sys/stat.h>

#include <algorithm>

#include <QAction>

#include "tests/scribent/scribent_fixture.h"
#include "tests/support/read_only_folder.h"

namespace {

class ScribentWorkFolder : public ScribentTest {
protected:
    static void Trigger(CScribentDlg& dialog, int command) { dialog.Menu()->Item(command)->trigger(); }

    void OpenByMenu(CScribentDlg& dialog, const std::string& path)
    {
        host_.QueueFile(path);
        Trigger(dialog, ID_FILE_OPEN);
    }

    // The Default preset and the output command, the document saved at path.
    void OutputByMenu(CScribentDlg& dialog, const std::string& path)
    {
        dialog.Item<QPushButton>(IDC_BUTTON_DEFAULT)->click();
        host_.QueueFile(path);
        Trigger(dialog, ID_OUTPUT);
    }

    // Every file of a folder with its bytes, as one text.
    static std::string Contents(const std::string& folder)
    {
        std::vector<FolderEntry> entries;
        EXPECT_TRUE(ListFolder(folder, entries)) << folder;
        std::string all;
        for (const FolderEntry& entry : entries) {
            std::string bytes;
            EXPECT_TRUE(ReadWholeFile(folder + entry.name, bytes)) << entry.name;
            all += entry.name + "=" + bytes + "\n";
        }
        return all;
    }

    QString Text(const std::string& path) const { return QString::fromStdString(path); }
};

// The loader saves a project into the program folder: its files are the work folder's files.
// Neither Close right after start-up nor opening that project may delete or rewrite them.
TEST_F(ScribentWorkFolder, AProjectInTheWorkFolderItselfKeepsItsFilesAndIsRefusedWithTheReason)
{
    const std::string path = WriteDemoProject(program_.Path(), "in place", {1, 2});
    ASSERT_FALSE(path.empty());
    const std::string before = Contents(WorkFolder());
    RunProgram([&](CScribentDlg& dialog) {
        Trigger(dialog, ID_FILE_CLOSE);
        EXPECT_EQ(Contents(WorkFolder()), before) << "Close right after start-up";
        OpenByMenu(dialog, path);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COPY_ONTO_SOURCE});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("The project's line for %1 points into the work folder %2, where the project's "
                                 "files are copied to: a file cannot be copied onto itself. The project's lines must "
                                 "name files outside the work folder.")
                      .arg(Text(WorkFolder() + "0001.typ"), Text(WorkFolder())));
        EXPECT_FALSE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Docuscribe"));
        Trigger(dialog, ID_FILE_CLOSE);
    });
    EXPECT_EQ(Contents(WorkFolder()), before);
}

// An open project stays open when a project in the work folder is refused, and a project whose
// folder is the work folder itself (its file listing bare names) is refused the same way.
TEST_F(ScribentWorkFolder, ARefusedProjectInTheWorkFolderLeavesTheOpenProjectAlone)
{
    const std::string first = MakeProject("first", {1});
    RunProgram([&](CScribentDlg& dialog) {
        OpenByMenu(dialog, first);
        ASSERT_TRUE(OutputEnabled(dialog));
        const std::string copies = Contents(WorkFolder());
        // A project file placed in the work folder, naming the copies as its own files.
        ASSERT_TRUE(WriteWholeFile(WorkFolder() + "bare.apx", "0001.typ\nsystem.sys"));
        OpenByMenu(dialog, WorkFolder() + "bare.apx");
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COPY_ONTO_SOURCE});
        ASSERT_TRUE(RemoveFile(WorkFolder() + "bare.apx"));
        EXPECT_EQ(Contents(WorkFolder()), copies);
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("first"));
        EXPECT_EQ(dialog.TypeCopies(), CStringList{WorkFolder() + "0001.typ"});
    });
}

// A project elsewhere whose line climbs into the work folder is refused for that line, in the
// user's language, and the open project stays.
TEST_F(ScribentWorkFolder, ALineIntoTheWorkFolderIsNamedAsWhatIsWrong)
{
    const std::string first = MakeProject("first", {1});
    const std::string elsewhere = projects_.Path() + "elsewhere.apx";
    // From the projects folder up to the program folder and into its param/.
    std::string climb = "..";
    for (size_t at = projects_.Path().find('/', 1); at != std::string::npos && at + 1 < projects_.Path().size();
         at = projects_.Path().find('/', at + 1))
        climb += "\\..";
    climb += program_.Path() + "param\\0001.typ";
    std::replace(climb.begin(), climb.end(), '/', '\\');
    ASSERT_TRUE(WriteWholeFile(elsewhere, climb));
    CScribentApp japanese(host_, LanguageId::Japanese);
    RunProgram(japanese, [&](CScribentDlg& dialog) {
        OpenByMenu(dialog, first);
        ASSERT_TRUE(OutputEnabled(dialog));
        const std::string copies = Contents(WorkFolder());
        OpenByMenu(dialog, elsewhere);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COPY_ONTO_SOURCE});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text,
                  QString::fromUtf8("プロジェクトの行が指すファイル %1 は、プロジェクトのファイルのコピー先である作業フォルダ "
                                    "%2 の中にあります。ファイルをそれ自身にコピーすることはできません。プロジェクトの行は"
                                    "作業フォルダの外のファイルを指す必要があります。")
                      .arg(Text(WorkFolder() + "0001.typ"), Text(WorkFolder())));
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("first"));
        EXPECT_EQ(Contents(WorkFolder()), copies);
    });
}

// An open that fails before anything is copied (the work folder turned read-only, or a listed
// "file" that is a folder and cannot be read) leaves the open project, its copies and its output
// command as they were: the next output documents that project.
TEST_F(ScribentWorkFolder, AFailedOpenKeepsTheOpenProjectAndItsOutput)
{
    PlaceLibrary(RECORDING_EDITION_PATH, "rda410sp_002.so");
    const std::string first = MakeProject("first", {1, 3});
    const std::string second = MakeProject("second", {2});
    const std::string unreadable = MakeProject("unreadable", {4});
    ASSERT_TRUE(RemoveFile(projects_.Path() + "unreadable/param/system.sys"));
    ASSERT_TRUE(CreateFolders(projects_.Path() + "unreadable/param/system.sys/"));
    const std::string document = projects_.Path() + "first.csv";
    RunProgram([&](CScribentDlg& dialog) {
        OpenByMenu(dialog, first);
        ASSERT_TRUE(OutputEnabled(dialog));
        const std::string copies = Contents(WorkFolder());
        {
            ReadOnlyFolder readOnly(WorkFolder());
            ASSERT_TRUE(readOnly.RefusesNewFile());
            OpenByMenu(dialog, second);
        }
        OpenByMenu(dialog, unreadable);
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_WORK_FOLDER_FAILED, IDS_COPY_FAILED}));
        ASSERT_EQ(host_.Messages().size(), 2u);
        EXPECT_EQ(host_.Messages()[1].text, QStringLiteral("The file %1 could not be copied to %2: %3")
                                                .arg(Text(projects_.Path() + "unreadable/param/system.sys"),
                                                     Text(WorkFolder() + "system.sys"), QStringLiteral("Is a directory")));
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("first"));
        EXPECT_EQ(dialog.ProjectPath(), first);
        EXPECT_EQ(dialog.TypeCopies(), (CStringList{WorkFolder() + "0001.typ", WorkFolder() + "0003.typ"}));
        EXPECT_EQ(Contents(WorkFolder()), copies);
        host_.ClearMessages();
        OutputByMenu(dialog, document);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_END});
    });
    std::string written;
    ASSERT_TRUE(ReadWholeFile(document, written));
    EXPECT_EQ(written, "sections=0x203\nobjects=0-2048\ntyp=" + WorkFolder() + "0001.typ\ntyp=" + WorkFolder() +
                           "0003.typ\nsys=" + WorkFolder() + "system.sys\n");
}

// One file listed under two spellings is refused by its name; the open project is documented
// with each of its files once.
TEST_F(ScribentWorkFolder, OneFileUnderTwoSpellingsIsRefusedByItsName)
{
    const std::string first = MakeProject("first", {1});
    const std::string twice = projects_.Path() + "first/twice.apx";
    ASSERT_TRUE(WriteWholeFile(twice, "param\\0001.typ\nparam\\.\\0001.typ\nparam\\system.sys"));
    RunProgram([&](CScribentDlg& dialog) {
        OpenByMenu(dialog, twice);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_FILE_LISTED_TWICE});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("The project lists the file %1 more than once, so it would be documented more than "
                                 "once. Leave only one line for it in the project.")
                      .arg(Text(projects_.Path() + "first/param/0001.typ")));
        EXPECT_FALSE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Docuscribe"));
        EXPECT_TRUE(dialog.TypeCopies().empty());
        EXPECT_FALSE(FolderExists(WorkFolder()));
    });
}

// Two windows started from one program folder: while the first holds a project, the second is
// told the folder is in use, its Close deletes nothing, and the first documents its own data.
TEST_F(ScribentWorkFolder, TwoWindowsOnOneProgramFolderCannotDocumentEachOthersData)
{
    PlaceLibrary(RECORDING_EDITION_PATH, "rda410sp_002.so");
    const std::string first = MakeProject("first", {1, 2, 3});
    const std::string second = MakeProject("second", {2});
    const std::string document = projects_.Path() + "first.csv";
    CScribentApp secondApp(host_, LanguageId::English);
    RunProgram([&](CScribentDlg& window) {
        OpenByMenu(window, first);
        ASSERT_TRUE(OutputEnabled(window));
        const std::string copies = Contents(WorkFolder());
        EXPECT_TRUE(RunProgram(secondApp, [&](CScribentDlg& other) {
            Trigger(other, ID_FILE_CLOSE);
            OpenByMenu(other, second);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WORK_FOLDER_IN_USE});
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("The work folder %1 is in use by another window of this "
                                                               "program. Close the project there first.")
                                                    .arg(Text(WorkFolder())));
            EXPECT_FALSE(OutputEnabled(other));
            EXPECT_EQ(other.windowTitle(), QStringLiteral("Docuscribe"));
            Trigger(other, ID_FILE_CLOSE);
        }));
        EXPECT_EQ(Contents(WorkFolder()), copies);
        host_.ClearMessages();
        OutputByMenu(window, document);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_END});

        // Once the first window closes its project, the folder is free for another.
        Trigger(window, ID_FILE_CLOSE);
        host_.ClearMessages();
        CScribentApp thirdApp(host_, LanguageId::English);
        EXPECT_TRUE(RunProgram(thirdApp, [&](CScribentDlg& other) {
            OpenByMenu(other, second);
            EXPECT_TRUE(OutputEnabled(other));
            EXPECT_EQ(other.TypeCopies(), CStringList{WorkFolder() + "0002.typ"});
        }));
        EXPECT_TRUE(host_.Messages().empty());
    });
    std::string written;
    ASSERT_TRUE(ReadWholeFile(document, written));
    EXPECT_EQ(written, "sections=0x203\nobjects=0-2048\ntyp=" + WorkFolder() + "0001.typ\ntyp=" + WorkFolder() +
                           "0002.typ\ntyp=" + WorkFolder() + "0003.typ\nsys=" + WorkFolder() + "system.sys\n");
}

// The first window's copies are the first project's bytes while the second window tries to open
// another project with files of the same names.
TEST_F(ScribentWorkFolder, TheSecondWindowLeavesTheFirstWindowsCopiesUntouched)
{
    const std::string first = MakeProject("first", {2});
    const std::string second = MakeProject("second", {2});
    // The two projects' files of one name differ.
    ASSERT_TRUE(WriteWholeFile(projects_.Path() + "second/param/0002.inf", std::string(34, '\x7f')));
    CScribentApp secondApp(host_, LanguageId::English);
    RunProgram([&](CScribentDlg& window) {
        OpenByMenu(window, first);
        RunProgram(secondApp, [&](CScribentDlg& other) { OpenByMenu(other, second); });
        std::string original, copy;
        ASSERT_TRUE(ReadWholeFile(projects_.Path() + "first/param/0002.inf", original));
        ASSERT_TRUE(ReadWholeFile(WorkFolder() + "0002.inf", copy));
        EXPECT_EQ(copy, original);
        EXPECT_EQ(window.TypeCopies(), CStringList{WorkFolder() + "0002.typ"});
    });
}

// Close deletes what this window copied and nothing that took a copy's place since.
TEST_F(ScribentWorkFolder, CloseDeletesOnlyTheFilesThisWindowCopied)
{
    const std::string path = MakeProject("mine", {1, 2});
    RunProgram([&](CScribentDlg& dialog) {
        OpenByMenu(dialog, path);
        // A new file renamed over a copy, as an editor saves one.
        ASSERT_TRUE(WriteWholeFile(WorkFolder() + "0002.inf", "put there by hand"));
        ASSERT_TRUE(WriteWholeFile(WorkFolder() + "0009.typ", "not copied"));
        Trigger(dialog, ID_FILE_CLOSE);
    });
    EXPECT_EQ(ListTree(WorkFolder()), "0002.inf\n0009.typ\n");
}

// Types without an object info file are left out; the project opens, the rest is documented, and
// one message names every missing file.
TEST_F(ScribentWorkFolder, TypesWithoutTheirObjectInfoFileAreLeftOutAndNamedOnce)
{
    PlaceLibrary(RECORDING_EDITION_PATH, "rda410sp_002.so");
    const std::string path = MakeProject("partly", {1, 2, 3});
    const std::string param = projects_.Path() + "partly/param/";
    ASSERT_TRUE(RemoveFile(param + "0002.inf"));
    ASSERT_TRUE(RemoveFile(param + "0003.inf"));
    // A copy of another project's object info in the work folder is never taken for the missing one.
    ASSERT_TRUE(CreateFolders(WorkFolder()));
    ASSERT_TRUE(WriteWholeFile(WorkFolder() + "0002.inf", std::string(34, '\0')));
    const std::string document = projects_.Path() + "partly.csv";
    RunProgram([&](CScribentDlg& dialog) {
        OpenByMenu(dialog, path);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_INFO_FILE});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("These object information files do not exist; their object types are left out of "
                                 "the document:\n%1\n%2")
                      .arg(Text(param + "0002.inf"), Text(param + "0003.inf")));
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("partly"));
        EXPECT_EQ(dialog.TypeCopies(), CStringList{WorkFolder() + "0001.typ"});
        host_.ClearMessages();
        OutputByMenu(dialog, document);
        OutputByMenu(dialog, document);
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OUTPUT_END, IDS_OUTPUT_END})) << "told once";
    });
    std::string written;
    ASSERT_TRUE(ReadWholeFile(document, written));
    EXPECT_EQ(written, "sections=0x203\nobjects=0-2048\ntyp=" + WorkFolder() + "0001.typ\nsys=" + WorkFolder() +
                           "system.sys\n");
}

} // namespace
