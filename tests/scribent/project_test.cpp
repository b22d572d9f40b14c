// Opening and closing a project: the project file read, the listed files checked and copied into
// the work folder, and every copy gone again.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

#include <QWidget>

#include "common/running_program_checker.h"
#include "platform/find_files.h"
#include "tests/scribent/scribent_fixture.h"
#include "tests/support/awkward_names.h"
#include "tests/support/chooser_driving.h"
#include "tests/support/read_only_folder.h"
#include "ui/screen_text.h"

namespace {

using ScribentProject = ScribentTest;

TEST_F(ScribentProject, StartsWithoutAProjectAndTheOutputGrayed)
{
    EXPECT_TRUE(RunProgram([&](CScribentDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Docuscribe"));
        EXPECT_FALSE(OutputEnabled(dialog));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_RADIO_NO_OUTPUT));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_RADIO_ALL_OUTPUT));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_RADIO_SELECT));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_CHECK_SYSTEM));
        EXPECT_TRUE(dialog.TypeCopies().empty());
        EXPECT_EQ(dialog.LibraryNumberText(), "001");
        EXPECT_TRUE(dialog.Binder().IsLoaded());
    }));
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_SCRIBENT_DIALOG});
    EXPECT_TRUE(host_.Messages().empty());
}

struct SilentSink : MessageSink {
    void ShowMessage(const MessageRequest&) override { ADD_FAILURE() << "a message"; }
};

TEST_F(ScribentProject, StartsWhileTheLoaderRunsAndBesideAnotherScribent)
{
    SilentSink sink;
    CRunningProgramChecker loader;
    ASSERT_TRUE(loader.Check(sink, ProgramSlot::Loader));
    CRunningProgramChecker scribent;
    ASSERT_TRUE(scribent.Check(sink, ProgramSlot::Scribent));
    CScribentApp second(host_, LanguageId::English);
    EXPECT_TRUE(RunProgram([&](CScribentDlg&) { EXPECT_TRUE(RunProgram(second, [](CScribentDlg&) {})); }));
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_SCRIBENT_DIALOG, IDD_SCRIBENT_DIALOG}));
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ScribentProject, BindsTheHighestEditionAndStartsWithoutAny)
{
    PlaceLibrary(RDA410SP_LIBRARY_PATH, "rda410sp_1000.so");
    RunProgram([](CScribentDlg& dialog) {
        EXPECT_EQ(dialog.Binder().LibraryNumber(), 1000u);
        EXPECT_EQ(dialog.LibraryNumberText(), "1000");
    });
    ASSERT_TRUE(RemoveFile(program_.Path() + "rda410sp_1000.so"));
    ASSERT_TRUE(RemoveFile(program_.Path() + "rda410sp_001.so"));
    EXPECT_TRUE(RunProgram([](CScribentDlg& dialog) {
        EXPECT_FALSE(dialog.Binder().IsLoaded());
        EXPECT_EQ(dialog.LibraryNumberText(), "000");
    }));
    EXPECT_TRUE(host_.Messages().empty());
}

// scribent runs without a library, but a newest edition that is there and does not load is told
// at the start by its file and the loader's cause; the older edition is not taken instead.
TEST_F(ScribentProject, ANewestEditionThatDoesNotLoadIsToldAtTheStart)
{
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_004.so", ""));
    EXPECT_TRUE(RunProgram([](CScribentDlg& dialog) {
        EXPECT_FALSE(dialog.Binder().IsLoaded());
        EXPECT_EQ(dialog.LibraryNumberText(), "004");
    }));
    ASSERT_EQ(host_.Messages().size(), 1u);
    const QString named = QStringLiteral("The conversion library %1 cannot be loaded: ")
                              .arg(QString::fromStdString(program_.Path() + "rda410sp_004.so"));
    EXPECT_TRUE(host_.Messages()[0].text.startsWith(named)) << host_.Messages()[0].text.toStdString();
    EXPECT_GT(host_.Messages()[0].text.size(), named.size()) << "the loader's words on the cause";
}

TEST_F(ScribentProject, OpensAProjectAndCopiesItsSettingFiles)
{
    const std::string path = MakeProject("line A", {1, 2});
    // The loader writes backslashes and no line end after the last line.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    ASSERT_NE(text.find("param\\0001.typ\n"), std::string::npos);
    ASSERT_EQ(text.back(), 's') << "the last line is param\\system.sys without a line end";
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, path);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("line A"));
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.ProjectPath(), path);
        EXPECT_EQ(dialog.TypeCopies(), (CStringList{WorkFolder() + "0001.typ", WorkFolder() + "0002.typ"}));
        EXPECT_EQ(dialog.SystemCopies(), CStringList{WorkFolder() + "system.sys"});
    });
    EXPECT_EQ(ListTree(WorkFolder()), "0001.inf\n0001.typ\n0002.inf\n0002.typ\nsystem.sys\n");
    std::string original, copy;
    ASSERT_TRUE(ReadWholeFile(projects_.Path() + "line A/param/0002.inf", original));
    ASSERT_TRUE(ReadWholeFile(WorkFolder() + "0002.inf", copy));
    EXPECT_EQ(copy, original);
    ASSERT_EQ(host_.FileRequests().size(), 1u);
    const FileDialogRequest& request = host_.FileRequests()[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.defaultExtension, QStringLiteral("apx"));
    EXPECT_EQ(request.filter, QStringLiteral("Project Files (*.apx)|*.apx|All Files (*.*)|*.*||"));
    EXPECT_TRUE(host_.Messages().empty());
}

// A link standing in the work folder under a copy's name is replaced by the copy: the file it
// names elsewhere is never written, and the copy is removed again at Close.
TEST_F(ScribentProject, ALinkInTheWorkFolderIsReplacedNotWrittenThrough)
{
    const std::string path = MakeProject("line A", {1});
    const std::string outside = projects_.Path() + "outside.txt";
    ASSERT_TRUE(WriteWholeFile(outside, "not setting data"));
    ASSERT_TRUE(CreateFolders(WorkFolder()));
    ASSERT_EQ(::symlink(outside.c_str(), (WorkFolder() + "0001.typ").c_str()), 0);
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, path);
        EXPECT_TRUE(OutputEnabled(dialog));
        struct stat st {};
        ASSERT_EQ(::lstat((WorkFolder() + "0001.typ").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
    });
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(outside, kept));
    EXPECT_EQ(kept, "not setting data");
    EXPECT_TRUE(host_.Messages().empty());
}

// A project copied from another system, in a folder and under a name in code page 932, chosen in
// the screen's own open chooser as the user clicks through it: it opens from the bytes on disk.
// Project lines name their files with backslashes; a folder whose code page 932 name holds a
// character whose second byte is a backslash (or any other awkward character) keeps it: only
// the separators become '/', and every listed file is found and copied.
TEST_F(ScribentProject, LinesThroughFoldersOfAwkwardNamesAreFound)
{
    std::vector<std::pair<std::string, std::string>> projects; // the project, its folder's name
    int number = 0;
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        const std::string project = MakeProject("awkward" + std::to_string(++number), {1});
        const std::string folder = FolderOf(project);
        const std::string name = "p" + awkward.text + ".";
        ASSERT_EQ(::rename((folder + "param").c_str(), (folder + name).c_str()), 0) << awkward.what;
        ASSERT_TRUE(WriteWholeFile(project, name + "\\0001.typ\n" + name + "\\0001.inf\n" + name + "\\system.sys\n"));
        projects.emplace_back(project, awkward.what);
    }
    RunProgram([&](CScribentDlg& dialog) {
        for (const auto& [project, what] : projects) {
            host_.ClearMessages();
            Open(dialog, project);
            EXPECT_TRUE(host_.Messages().empty()) << what;
            EXPECT_EQ(dialog.ProjectPath(), project) << what;
            EXPECT_EQ(dialog.TypeCopies(), CStringList{WorkFolder() + "0001.typ"}) << what;
            EXPECT_EQ(dialog.SystemCopies(), CStringList{WorkFolder() + "system.sys"}) << what;
        }
    });
}

TEST_F(ScribentProject, OpensAProjectOfACodePage932NameChosenInTheChooser)
{
    const std::string folderName = "\x83\x76\x83\x8d\x83\x57\x83\x46\x83\x4e\x83\x67"; // "プロジェクト"
    const std::string projectName = "\x90\xdd\x92\xe8";                                   // "設定"
    const std::string path = WriteDemoProject(projects_.Path() + folderName + "/", projectName, {1, 2});
    ASSERT_EQ(path, projects_.Path() + folderName + "/" + projectName + ".apx");
    ScreenChoosersHost host;
    CScribentApp app(host, LanguageId::English);
    host.QueueModal([&](CDialog& window) {
        auto& dialog = static_cast<CScribentDlg&>(window);
        DriveChooser(
            [&](CFileChooser& chooser) {
                TypeFolder(chooser, projects_.Path());
                ASSERT_TRUE(ClickRow(chooser, folderName));
                PressEnterIn(chooser.Entries());
                ASSERT_TRUE(ClickRow(chooser, projectName + ".apx"));
                EXPECT_EQ(chooser.NameField()->text(), FileNameToScreen(projectName + ".apx"));
                PressEnterIn(chooser.Entries());
            },
            [&] { dialog.Menu()->Item(ID_FILE_OPEN)->trigger(); });
        EXPECT_EQ(dialog.ProjectPath(), path);
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), FileNameToScreen(projectName));
        EXPECT_EQ(dialog.TypeCopies(), (CStringList{WorkFolder() + "0001.typ", WorkFolder() + "0002.typ"}));
    });
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_EQ(host.FileRequests().size(), 1u);
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().text.toStdString();
    EXPECT_EQ(ListTree(WorkFolder()), "0001.inf\n0001.typ\n0002.inf\n0002.typ\nsystem.sys\n");
}

TEST_F(ScribentProject, FindsListedFilesWithoutRegardToCaseAndMatchesOnlyTheExtension)
{
    const std::string folder = projects_.Path() + "case/";
    ASSERT_FALSE(WriteDemoProject(folder, "case", {1, 3}).empty());
    ASSERT_TRUE(WriteWholeFile(folder + "param/0001.typ.bak", "old"));
    ASSERT_TRUE(WriteWholeFile(folder + "param/0003.sys.txt", "note"));
    ASSERT_EQ(::rename((folder + "param/0003.inf").c_str(), (folder + "param/0003.INF").c_str()), 0);
    ASSERT_TRUE(RemoveFile(folder + "case.apx"));
    ASSERT_TRUE(WriteWholeFile(folder + "case.APX", "PARAM\\0001.TYP\r\nparam\\0001.typ.bak\nparam\\0003.typ\n"
                                                    "param\\0003.sys.txt\nParam\\System.Sys"));
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, folder + "case.APX");
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.TypeCopies(), (CStringList{WorkFolder() + "0001.typ", WorkFolder() + "0003.typ"}));
        EXPECT_EQ(dialog.SystemCopies(), CStringList{WorkFolder() + "system.sys"});
    });
    EXPECT_EQ(ListTree(WorkFolder()), "0001.inf\n0001.typ\n0003.inf\n0003.typ\nsystem.sys\n");
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ScribentProject, RefusesWhatCannotBeOpenedAndLeavesTheOpenProjectAlone)
{
    const std::string path = MakeProject("first", {1});
    MakeProject("second", {2});
    const std::string other = projects_.Path() + "other/";
    ASSERT_FALSE(WriteDemoProject(other, "other", {2}).empty());
    const auto project = [&](const std::string& name, const std::string& lines) {
        EXPECT_TRUE(WriteWholeFile(other + name, lines));
        return other + name;
    };
    const struct {
        std::string chosen;
        uint32_t message;
    } cases[] = {
        {other + "other.txt", IDS_ILLEGAL_FILE},
        {other + "missing.apx", IDS_FILE_OPEN_FAILED},
        {project("gone type.apx", "param\\0002.typ\nparam\\0009.typ\nparam\\system.sys\n"), IDS_NO_TYPE_FILE},
        {project("gone system.apx", "param\\0002.typ\nparam\\other.sys\n"), IDS_NO_SYSTEM_FILE},
        {project("absolute.apx", "param\\0002.typ\n" + projects_.Path() + "first/param/system.sys\n"),
         IDS_NO_SYSTEM_FILE},
        {project("drive.apx", "C:\\param\\0002.typ\n"), IDS_NO_TYPE_FILE},
        {project("up to nothing.apx", "param\\0002.typ\n..\\first\\param\\0009.typ\n"), IDS_NO_TYPE_FILE},
        {project("same name.apx", "param\\0002.typ\n..\\second\\param\\0002.typ\nparam\\system.sys\n"),
         IDS_COPY_NAME_TWICE},
        {project("same system.apx", "param\\system.sys\n..\\first\\param\\system.sys\n"), IDS_COPY_NAME_TWICE},
        // One file under two spellings, or under one spelling twice, would be documented twice.
        {project("two spellings.apx", "param\\0002.typ\nparam\\.\\0002.typ\nparam\\system.sys\n"),
         IDS_FILE_LISTED_TWICE},
        {project("two cases.apx", "param\\0002.typ\nPARAM\\0002.TYP\nparam\\system.sys\n"), IDS_FILE_LISTED_TWICE},
        {project("climbing back.apx", "param\\0002.typ\n..\\other\\param\\0002.typ\nparam\\system.sys\n"),
         IDS_FILE_LISTED_TWICE},
        {project("system twice.apx", "param\\0002.typ\nparam\\system.sys\nparam\\system.sys"),
         IDS_FILE_LISTED_TWICE},
    };
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, path);
        ASSERT_TRUE(OutputEnabled(dialog));
        const std::string before = ListTree(WorkFolder());
        for (const auto& c : cases) {
            host_.ClearMessages();
            Open(dialog, c.chosen);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << c.chosen;
            EXPECT_TRUE(OutputEnabled(dialog)) << c.chosen;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("first")) << c.chosen;
            EXPECT_EQ(dialog.ProjectPath(), path);
            EXPECT_EQ(ListTree(WorkFolder()), before) << c.chosen;
        }
    });
    ASSERT_FALSE(host_.Messages().empty());
}

// The refusal of files whose copies would collide names the files the project lists, never an
// object info file the user did not list: two object types of one number in two cases share the
// name of their info copy; one file listed twice is named once.
TEST_F(ScribentProject, ACollisionNamesTheListedFiles)
{
    const std::string path = MakeProject("first", {1});
    const std::string other = projects_.Path() + "other/";
    ASSERT_FALSE(WriteDemoProject(other, "other", {1}).empty());
    std::string type;
    ASSERT_TRUE(ReadWholeFile(other + "param/0001.typ", type));
    ASSERT_TRUE(WriteWholeFile(other + "param/0001.TYP", type));
    const auto project = [&](const std::string& name, const std::string& lines) {
        EXPECT_TRUE(WriteWholeFile(other + name, lines));
        return other + name;
    };
    const QString work = QString::fromStdString(WorkFolder());
    const QString lower = QString::fromStdString(other + "param/0001.typ");
    const QString upper = QString::fromStdString(other + "param/0001.TYP");
    const struct {
        std::string chosen;
        QString text;
    } cases[] = {
        {project("two files.apx", "param\\0001.typ\nparam\\0001.TYP\nparam\\system.sys\n"),
         QStringLiteral("The project's files %1 and %2 have one name: their copies in the work folder %3 would "
                        "replace each other. Rename one of them.")
             .arg(lower, upper, work)},
        {project("one file twice.apx", "param\\0001.typ\nparam\\.\\0001.typ\nparam\\system.sys\n"),
         QStringLiteral("The project lists the file %1 more than once, so it would be documented more than "
                        "once. Leave only one line for it in the project.")
             .arg(lower)},
    };
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, path);
        const std::string before = ListTree(WorkFolder());
        for (const auto& c : cases) {
            host_.ClearMessages();
            Open(dialog, c.chosen);
            ASSERT_EQ(host_.Messages().size(), 1u) << c.chosen;
            EXPECT_EQ(host_.Messages()[0].text.toStdString(), c.text.toStdString());
            EXPECT_EQ(dialog.ProjectPath(), path);
            EXPECT_EQ(ListTree(WorkFolder()), before) << c.chosen;
        }
    });
}

// A project file that cannot be opened is named, as the file system holds it, with the cause in
// a sentence of its own above the text, in either language; so is one that lists no object type
// and no system file (binary bytes, an empty file, lines of other files alone), so that no empty
// document is later told as written. Nothing of the open project changes.
TEST_F(ScribentProject, AProjectThatCannotBeOpenedIsNamedWithItsCause)
{
    const std::string path = MakeProject("first", {1});
    const std::string other = projects_.Path() + "other/";
    ASSERT_TRUE(CreateFolders(other + "folder.apx"));
    ASSERT_TRUE(WriteWholeFile(other + "plain", "a file where a folder would be"));
    ASSERT_EQ(::mkfifo((other + "pipe.apx").c_str(), 0644), 0);
    std::string binary;
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 37 + 11) & 0xFF);
    ASSERT_EQ(binary.find(".typ"), std::string::npos);
    ASSERT_EQ(binary.find(".sys"), std::string::npos);
    ASSERT_TRUE(WriteWholeFile(other + "bin.apx", binary));
    ASSERT_TRUE(WriteWholeFile(other + "empty.apx", ""));
    ASSERT_TRUE(WriteWholeFile(other + "images.apx", "image\\snapshot\\0001.bmp\nparam\\0001.inf\n"));
    const char* const notRead[] = {"The project file %1 cannot be read: %2.", "プロジェクトファイル %1 を読み込めません: %2。"};
    const char* const listsNone[] = {
        "The project file %1 lists no object type condition file (.typ) and no system condition file (.sys).",
        "プロジェクトファイル %1 には品種条件ファイル (.typ) もシステム条件ファイル (.sys) も記載されていません。"};
    const struct {
        std::string chosen;
        const char* const* first; // the sentence above the text, in English and Japanese
        const char* english;
        const char* japanese;
    } cases[] = {
        {other + "missing.apx", notRead, "No such file or directory", "ファイルまたはフォルダがありません"},
        {other + "folder.apx", notRead, "Is a directory", "フォルダです"},
        {other + "plain/p.apx", notRead, "Not a directory", "フォルダではありません"},
        {other + "pipe.apx", notRead, "Not a regular file (a named pipe, a device or a socket)",
         "通常のファイルではありません(名前付きパイプ、デバイスまたはソケットです)"},
        {other + "bin.apx", listsNone, "", ""},
        {other + "empty.apx", listsNone, "", ""},
        {other + "images.apx", listsNone, "", ""},
    };
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        const bool japanese = language == LanguageId::Japanese;
        CScribentApp app(host_, language);
        RunProgram(app, [&](CScribentDlg& dialog) {
            Open(dialog, path);
            ASSERT_TRUE(OutputEnabled(dialog));
            const std::string before = ListTree(WorkFolder());
            for (const auto& c : cases) {
                host_.ClearMessages();
                Open(dialog, c.chosen);
                EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_FILE_OPEN_FAILED}) << c.chosen;
                ASSERT_EQ(host_.Messages().size(), 1u);
                const QString expected =
                    QString::fromUtf8(c.first[japanese ? 1 : 0]) +
                    (japanese ? QStringLiteral("\nファイルのオープンに失敗しました。") : QStringLiteral("\nFile opening went wrong."));
                const QString cause = QString::fromUtf8(japanese ? c.japanese : c.english);
                const QString filled = QString(expected).replace(QStringLiteral("%2"), cause);
                EXPECT_EQ(host_.Messages()[0].text.toStdString(), filled.arg(FileNameToScreen(c.chosen)).toStdString());
                EXPECT_EQ(dialog.ProjectPath(), path);
                EXPECT_TRUE(OutputEnabled(dialog));
                EXPECT_EQ(ListTree(WorkFolder()), before) << c.chosen;
            }
        });
    }
}

// A project whose listed files are missing names each of them and why in a list beneath the
// text of 2119 or 2120, in either language, in the project's order: a file that is not there, a
// folder on its way that is not there, and a line that names its file by a drive. What the
// project writes is its code page 932 text, shown as such also where its bytes read as UTF-8
// as well; the folders found on disk show as the disk names them. Nothing of the open project
// changes.
TEST_F(ScribentProject, AProjectWithAMissingFileListsEachFileBeneathTheText)
{
    const std::string path = MakeProject("first", {1});
    const std::string other = projects_.Path() + "other/";
    ASSERT_FALSE(WriteDemoProject(other, "other", {2}).empty());
    // E8 A0 83 5C: "陟ソ" in code page 932, and as UTF-8 "蠃\" as well.
    const std::string both = "\xE8\xA0\x83\x5C";
    ASSERT_TRUE(WriteWholeFile(other + "types.apx", "param\\0002.typ\nC:\\param\\0004.typ\nparam\\0009.typ\n"
                                                    "param\\" + both + ".typ\ngone\\0003.typ\nC:\\" + both +
                                                        "\\0005.typ\nparam\\system.sys\n"));
    ASSERT_TRUE(WriteWholeFile(other + "system.apx", "param\\0002.typ\nparam\\other.sys\n"));
    const struct {
        LanguageId language;
        const char* line;
        const char* notThere;
        const char* notFromProject;
        const char* types;
        const char* systems;
    } languages[] = {
        {LanguageId::English, "The file %1 that the project lists cannot be found: %2.", "No such file or directory",
         "its line names it by a drive or a full path, not from the project's folder",
         "The object type condition file does not exist.", "The System condition file does not exist."},
        {LanguageId::Japanese, "プロジェクトに記載されたファイル %1 が見つかりません: %2。",
         "ファイルまたはフォルダがありません",
         "行がドライブまたは完全なパスで指定されており、プロジェクトのフォルダからの相対パスではありません",
         "品種条件ファイルが存在しません。", "システム条件ファイルが存在しません。"},
    };
    for (const auto& l : languages) {
        const auto line = [&](const QString& file, const char* cause) {
            return QString::fromUtf8(l.line).arg(file, QString::fromUtf8(cause));
        };
        const QString shownOther = FileNameToScreen(other);
        CScribentApp app(host_, l.language);
        RunProgram(app, [&](CScribentDlg& dialog) {
            Open(dialog, path);
            ASSERT_TRUE(OutputEnabled(dialog));
            const std::string before = ListTree(WorkFolder());

            host_.ClearMessages();
            Open(dialog, other + "types.apx");
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_TYPE_FILE});
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8(l.types));
            EXPECT_EQ(host_.Messages()[0].list.split(QLatin1Char('\n')),
                      QStringList({line(QStringLiteral("C:\\param\\0004.typ"), l.notFromProject),
                                   line(shownOther + QStringLiteral("param/0009.typ"), l.notThere),
                                   line(shownOther + QString::fromUtf8("param/陟ソ.typ"), l.notThere),
                                   line(shownOther + QStringLiteral("gone/0003.typ"), l.notThere),
                                   line(QString::fromUtf8("C:\\陟ソ\\0005.typ"), l.notFromProject)}));

            host_.ClearMessages();
            Open(dialog, other + "system.apx");
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_SYSTEM_FILE});
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8(l.systems));
            EXPECT_EQ(host_.Messages()[0].list, line(shownOther + QStringLiteral("param/other.sys"), l.notThere));

            EXPECT_EQ(dialog.ProjectPath(), path);
            EXPECT_TRUE(OutputEnabled(dialog));
            EXPECT_EQ(ListTree(WorkFolder()), before);
        });
    }
}

// Lines that climb with "..": each names the file that the project folder followed by the line
// names, and its copy lands in the work folder under the file's name alone.
TEST_F(ScribentProject, ReadsLinesThatClimbWithTwoDotsAndCopiesByFileNameAlone)
{
    MakeProject("first", {1});
    const std::string other = projects_.Path() + "other/";
    ASSERT_FALSE(WriteDemoProject(other, "other", {2}).empty());
    ASSERT_TRUE(WriteWholeFile(projects_.Path() + "0005.typ", "a type beside the projects"));
    ASSERT_TRUE(WriteWholeFile(projects_.Path() + "0005.inf", "its object info"));
    const std::string path = other + "climbing.apx";
    ASSERT_TRUE(WriteWholeFile(path, "..\\first\\param\\0001.typ\r\n"
                                     "param\\..\\param\\system.sys\r\n"
                                     "nothing\\..\\param\\0002.typ\r\n"
                                     "param\\..\\..\\0005.typ"));
    const std::string projectsBefore = ListTree(projects_.Path());
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, path);
        EXPECT_TRUE(OutputEnabled(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("climbing"));
        EXPECT_EQ(dialog.TypeCopies(),
                  (CStringList{WorkFolder() + "0001.typ", WorkFolder() + "0002.typ", WorkFolder() + "0005.typ"}));
        EXPECT_EQ(dialog.SystemCopies(), CStringList{WorkFolder() + "system.sys"});
    });
    EXPECT_TRUE(host_.Messages().empty());
    // Every copy holds its source's bytes, and nothing was written beside the sources.
    const struct {
        std::string copy, source;
    } copies[] = {
        {"0001.typ", projects_.Path() + "first/param/0001.typ"},
        {"0001.inf", projects_.Path() + "first/param/0001.inf"},
        {"0002.typ", other + "param/0002.typ"},
        {"0002.inf", other + "param/0002.inf"},
        {"0005.typ", projects_.Path() + "0005.typ"},
        {"0005.inf", projects_.Path() + "0005.inf"},
        {"system.sys", other + "param/system.sys"},
    };
    for (const auto& c : copies) {
        std::string copy, source;
        EXPECT_TRUE(ReadWholeFile(WorkFolder() + c.copy, copy)) << c.copy;
        EXPECT_TRUE(ReadWholeFile(c.source, source)) << c.source;
        EXPECT_EQ(copy, source) << c.copy;
    }
    EXPECT_EQ(ListTree(WorkFolder()), "0001.inf\n0001.typ\n0002.inf\n0002.typ\n0005.inf\n0005.typ\nsystem.sys\n");
    EXPECT_EQ(ListTree(projects_.Path()), projectsBefore);
}

TEST_F(ScribentProject, ASecondProjectLeavesNoCopyOfTheFirstAndCloseEmptiesTheWorkFolder)
{
    const std::string first = MakeProject("first", {1, 2, 3});
    const std::string second = MakeProject("second", {4});
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, first);
        Open(dialog, second);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("second"));
        EXPECT_EQ(ListTree(WorkFolder()), "0004.inf\n0004.typ\nsystem.sys\n");
        EXPECT_EQ(dialog.TypeCopies(), CStringList{WorkFolder() + "0004.typ"});
        dialog.OnCommand(ID_FILE_CLOSE);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Docuscribe"));
        EXPECT_FALSE(OutputEnabled(dialog));
        EXPECT_TRUE(dialog.TypeCopies().empty());
        EXPECT_TRUE(dialog.SystemCopies().empty());
        EXPECT_FALSE(FolderExists(WorkFolder()));
        // A file of the user's own in the work folder stays, and with it the folder.
        Open(dialog, first);
        ASSERT_TRUE(WriteWholeFile(WorkFolder() + "notes.txt", "mine"));
        dialog.OnCommand(ID_FILE_CLOSE);
        EXPECT_EQ(ListTree(WorkFolder()), "notes.txt\n");
    });
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ScribentProject, AFailedCopyLeavesNoPartialSetAndNamesTheFile)
{
    const std::string path = MakeProject("locked", {1, 2});
    // A folder in the place of the second type's copy: that copy cannot be written.
    ASSERT_TRUE(CreateFolders(WorkFolder() + "0002.typ/"));
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, path);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COPY_FAILED});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("The file %1 could not be copied to %2: %3")
                      .arg(QString::fromStdString(projects_.Path() + "locked/param/0002.typ"),
                           QString::fromStdString(WorkFolder() + "0002.typ"), QStringLiteral("Is a directory")));
        EXPECT_FALSE(OutputEnabled(dialog));
        EXPECT_TRUE(dialog.TypeCopies().empty());
        EXPECT_TRUE(dialog.SystemCopies().empty());
    });
    EXPECT_EQ(ListTree(WorkFolder()), "0002.typ\n");
}

// A program folder whose param/ cannot be made (a file in its place) or written (read-only):
// the message names that folder and the cause, not a missing setting file, and no project opens.
TEST_F(ScribentProject, AWorkFolderThatCannotBeMadeOrWrittenIsNamed)
{
    const std::string path = MakeProject("blocked", {1});
    const struct {
        const char* name;
        std::function<void()> block, unblock;
        bool readOnly; // param/ is read-only while the project opens
        const char* cause;
    } cases[] = {
        {"a file in place of param/", [&] { ASSERT_TRUE(WriteWholeFile(program_.Path() + "param", "a file")); },
         [&] { ASSERT_TRUE(RemoveFile(program_.Path() + "param")); }, false, "Not a directory"},
        {"a read-only param/", [&] { ASSERT_TRUE(CreateFolders(WorkFolder())); }, [] {}, true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.ClearMessages();
        c.block();
        RunProgram([&](CScribentDlg& dialog) {
            {
                std::optional<ReadOnlyFolder> readOnly;
                if (c.readOnly) {
                    readOnly.emplace(WorkFolder());
                    ASSERT_TRUE(readOnly->RefusesNewFile());
                }
                Open(dialog, path);
            }
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WORK_FOLDER_FAILED});
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].text,
                      QStringLiteral("The folder %1 for the copies of the project cannot be created or written: %2")
                          .arg(FileNameToScreen(WorkFolder()), QString::fromUtf8(c.cause)));
            EXPECT_FALSE(OutputEnabled(dialog));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Docuscribe"));
            EXPECT_TRUE(dialog.TypeCopies().empty());
        });
        c.unblock();
    }
}

} // namespace
