// The loader's project commands and dialogs: new, open, save, save as, close and the save
// question, driven through the scripted dialog host; the project and properties dialogs;
// the start of the collector; the model name.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <unistd.h>

#include "link/rda410sp_ini.h"
#include "loader/dlg_file_view.h"
#include "loader/dlg_project.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "ui/menu.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "ui/screen_text.h"

namespace {

// Returns the marker "<missing>" when the file cannot be read, so a file that is there but empty
// ("") and one that is not there stay distinct. Tests use the marker to assert absence as well as
// content.
std::string Read(const std::string& path)
{
    std::string text;
    return ReadWholeFile(path, text) ? text : std::string("<missing>");
}

// A system.sys whose model field (offset 8, 9 bytes) holds the text.
std::string SystemFile(std::string_view model, size_t size = 27940)
{
    // The filler is \x01 rather than zero, so a model given without a closing NUL is followed by a
    // set byte where the field's ninth byte lies.
    std::string bytes(size, '\x01');
    bytes.replace(0, 8, "5000717\0", 8);
    // Replaces as many bytes as the model has, so the file keeps its size as long as size is at
    // least 8 + model.size(). A 9-byte model with size 17 ends exactly at the last byte.
    bytes.replace(8, model.size(), model);
    return bytes;
}

// Base fixture of the command tests. The program runs in its own folder program_, where the work
// area lies, while projects are made in projects_. English is fixed because captions and message
// texts are compared literally.
class ProjectCommandsTest : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    // The path ends with a slash, which callers rely on when they append "param/..." or
    // "image/...".
    std::string WorkArea() const { return program_.Path() + "project/"; }
    void Put(const std::string& path, const std::string& bytes) const
    {
        // The parent folders are made first, so a test may name a file in a folder that does not
        // exist yet. A failed ASSERT here leaves only Put: the test goes on with the failure
        // recorded.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    // A work area with setting data, a captured group and a snapshot.
    void FillWorkArea() const
    {
        // The explicit length 9 keeps the NUL in the view: "RDA410K2" takes offsets 8 to 15 and
        // the NUL offset 16. Without the length the view would stop at eight characters and the
        // filler byte would stand at offset 16.
        Put(WorkArea() + "param/system.sys", SystemFile(std::string_view("RDA410K2\0", 9)));
        Put(WorkArea() + "param/0001.typ", std::string(300, '\xA5'));
        Put(WorkArea() + "image/REC00000001/image.inf", "capture = 1\r\njudgement = OK\r\nimage = 000001\r\n");
        Put(WorkArea() + "image/REC00000001/000001.bmp", std::string(70, '\x10'));
        // An empty file is part of the data on purpose: saving has to list and copy it like the
        // others, which the expected project files below check.
        Put(WorkArea() + "image/REC00000001/newdata.flg", "");
        Put(WorkArea() + "image/snapshot/sn101530.bmp", std::string(90, '\x20'));
    }
    // The project dialog answered with that name and place, then OK.
    void AnswerProjectDialog(const std::string& name, const std::string& place)
    {
        // Only queues the answer, so it has to be called before the command that opens the dialog.
        // Name and place are captured by value because the script runs after this method has
        // returned.
        host_.QueueModal([name, place](CDialog& dialog) {
            dialog.SetDlgItemText(IDC_PROJECT_NAME, QString::fromUtf8(name.c_str()));
            dialog.SetDlgItemText(IDC_PROJECT_PLACE, QString::fromUtf8(place.c_str()));
            dialog.OnCommand(IDOK);
        });
    }
    // A new project of that name in the projects folder, with the work area filled and saved.
    std::string SavedProject(const std::string& name)
    {
        // The order matters: New empties the work area, so the area is filled only after it, then
        // marked modified and saved. The save clears the modified flag, so a following command
        // asks no save question unless the test sets the flag again.
        AnswerProjectDialog(name, projects_.Path());
        app_->OnProjectNew();
        FillWorkArea();
        app_->SetModified(true);
        app_->OnProjectSave();
        return projects_.Path() + name + "/";
    }

    // Lies apart from the program folder, so a test can make the program folder read-only while
    // projects can still be written here.
    TempFolder projects_;
};

TEST_F(ProjectCommandsTest, AProjectWithAJapaneseNameIsCreatedSavedClosedAndReopened)
{
    const std::string name = "検査プロジェクト";
    const std::string folder = SavedProject(name);
    EXPECT_EQ(app_->ProjectName(), name);
    EXPECT_EQ(app_->ProjectFolder(), folder);
    EXPECT_FALSE(app_->IsModified());
    // The project file lists files but not folders, with backslashes between the parts and a bare
    // newline at each end. The param files come before the image files, sorted within each part,
    // so the text can be compared as a whole.
    EXPECT_EQ(Read(folder + name + ".apx"),
              "param\\0001.typ\nparam\\system.sys\nimage\\REC00000001\\000001.bmp\nimage\\REC00000001\\image.inf\n"
              "image\\REC00000001\\newdata.flg\nimage\\snapshot\\sn101530.bmp\n");
    // ListTree gives names, not bytes. It proves that the same files come back, and the bytes of
    // 0001.typ are compared separately after the reopening.
    const std::string before = ListTree(WorkArea());

    app_->OnProjectClose();
    EXPECT_TRUE(app_->ProjectName().empty());
    EXPECT_TRUE(app_->ProjectFolder().empty());
    EXPECT_FALSE(app_->IsWorkAreaLoaded());
    EXPECT_EQ(ListTree(WorkArea()), "");

    // Answers the file chooser that the next command opens, so it must be queued before
    // OnProjectOpen.
    host_.QueueFile(folder + name + ".apx");
    app_->OnProjectOpen();
    EXPECT_EQ(app_->ProjectName(), name);
    EXPECT_EQ(app_->ProjectFolder(), folder);
    EXPECT_TRUE(app_->IsWorkAreaLoaded());
    EXPECT_EQ(ListTree(WorkArea()), before);
    EXPECT_EQ(Read(WorkArea() + "param/0001.typ"), std::string(300, '\xA5'));
    // The box shows the eight characters of the model field without the NUL that ends it, read
    // from the system.sys that the opening brought back into the work area.
    EXPECT_EQ(app_->MainFrame()->ToolBar()->ModelBox()->text().toStdString(), "RDA410K2");
    // The browser shows the reopened group.
    EXPECT_EQ(app_->MainFrame()->ImageBrowser()->CapturedGroups().size(), 1u);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ProjectCommandsTest, ANewProjectWritesAnEmptyProjectFileAndEmptiesTheWorkArea)
{
    // The work area is filled without setting the modified flag, so New goes straight to the
    // project dialog with no save question before it.
    FillWorkArea();
    AnswerProjectDialog("p1", projects_.Path());
    app_->OnProjectNew();
    // An empty result here means that the file was made: a file that is not there would read as
    // "<missing>".
    EXPECT_EQ(Read(projects_.Path() + "p1/p1.apx"), "");
    EXPECT_EQ(ListTree(WorkArea()), "");
    // A new project counts as a loaded work area although the area holds no file.
    EXPECT_TRUE(app_->IsWorkAreaLoaded());
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_PROJECT});
}

TEST_F(ProjectCommandsTest, ANewProjectOverAnExistingFileAsksAndAnswerNoChangesNothing)
{
    const std::string folder = SavedProject("p1");
    const std::string apx = Read(folder + "p1.apx");
    AnswerProjectDialog("p2", projects_.Path());
    app_->OnProjectNew(); // another project, to be the current one
    // Name and place of p1 again, so its project file is found there. The message answer No
    // belongs to the box that comes after the dialog is closed with OK.
    AnswerProjectDialog("p1", projects_.Path());
    host_.QueueMessageAnswer(IDNO);
    app_->OnProjectNew();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_FILE_EXISTS});
    // The current project stays p2: a later save never lands on the refused p1.
    EXPECT_EQ(app_->ProjectName(), "p2");
    EXPECT_EQ(app_->ProjectFolder(), projects_.Path() + "p2/");
    EXPECT_EQ(Read(folder + "p1.apx"), apx);
}

// A new project that cannot be made is told with its cause, and the project that was open
// stays open with its work area, as if the command had not been given.
TEST_F(ProjectCommandsTest, ANewProjectThatCannotBeMadeLeavesTheOpenProjectAsItWas)
{
    const std::string folder = SavedProject("p1");
    const std::string tree = ListTree(WorkArea());
    // The temp folder has to exist, because the project dialog takes a place that is not there as
    // invalid input. Only then is it the refusal of temp/ itself that is tested.
    std::filesystem::create_directories(program_.Path() + "temp");
    // A plain file under the very name the project's folder would get, so creating the folder
    // fails with "Not a directory".
    Put(projects_.Path() + "taken", "a file where the project's folder would go");
    struct Case {
        const char* label;
        std::string place;
        std::string name;
        uint32_t told;
        std::string cause; // a line the box shows
    };
    // The first case has an empty cause, which find() meets at position 0 in any text, so that
    // case checks the message id alone. The second also checks that the box shows the failed
    // action, the path and the system's reason.
    const Case cases[] = {
        {"inside temp/", program_.Path() + "temp/", "p2", IDS_PROJECT_FOLDER_REFUSED, ""},
        {"a file in the way", projects_.Path(), "taken", IDS_PROJECT_FILE_CREATE,
         "cannot create the folder " + projects_.Path() + "taken: Not a directory"},
    };
    for (const Case& c : cases) {
        host_.ClearMessages();
        AnswerProjectDialog(c.name, c.place);
        TriggerMenuItem(ID_FILE_NEW);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.told}) << c.label;
        EXPECT_NE(host_.Messages().back().text.toStdString().find(c.cause), std::string::npos)
            << c.label << ": " << host_.Messages().back().text.toStdString();
        EXPECT_EQ(app_->ProjectName(), "p1") << c.label;
        EXPECT_EQ(app_->ProjectFolder(), folder) << c.label;
        EXPECT_EQ(ListTree(WorkArea()), tree) << c.label;
        EXPECT_TRUE(app_->IsWorkAreaLoaded()) << c.label;
    }
    // The project saved again lands where it was, whole.
    app_->SetModified(true);
    // The saved file lists the complete work area again, which shows that the two failed attempts
    // changed neither the project's folder nor the area's files.
    TriggerMenuItem(ID_PROJECT_SAVE);
    EXPECT_EQ(Read(folder + "p1.apx"),
              "param\\0001.typ\nparam\\system.sys\nimage\\REC00000001\\000001.bmp\nimage\\REC00000001\\image.inf\n"
              "image\\REC00000001\\newdata.flg\nimage\\snapshot\\sn101530.bmp\n");
}

TEST_F(ProjectCommandsTest, ADamagedProjectFileKeepsThePreviousProjectAndWorkArea)
{
    const std::string folder = SavedProject("good");
    const std::string workArea = ListTree(WorkArea());
    // The first text needs an explicit length because it holds a NUL: 17 bytes for the first line,
    // 4 raw bytes, 4 letters and the literal's own closing NUL make 26. The others are a path that
    // climbs out with "..", an absolute path, a drive path and a line of 400 letters.
    const std::string damaged[] = {
        std::string("param\\system.sys\n\x01\x02\xff\x00junk", 26),
        "param\\system.sys\r\nparam\\..\\..\\etc\\passwd\n",
        "/etc/passwd\n",
        "C:\\x\n",
        std::string(400, 'a') + "\n",
    };
    // The project "good" is unmodified in each round, so the damage message is the only box. A
    // file whose first line is valid is still refused as a whole: nothing of it reaches the work
    // area.
    for (const std::string& text : damaged) {
        Put(projects_.Path() + "bad/bad.apx", text);
        host_.ClearMessages();
        host_.QueueFile(projects_.Path() + "bad/bad.apx");
        app_->OnProjectOpen();
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_FILE_DAMAGED}) << text;
        EXPECT_EQ(app_->ProjectName(), "good");
        EXPECT_EQ(app_->ProjectFolder(), folder);
        EXPECT_EQ(ListTree(WorkArea()), workArea);
        // The tree comparison sees only names, so the bytes are compared too. The damaged lists
        // name param\system.sys as well, and a partial load could have replaced that file.
        EXPECT_EQ(Read(WorkArea() + "param/system.sys"), SystemFile(std::string_view("RDA410K2\0", 9)));
    }
}

// A project edited by hand, opened from the File menu: a blank line and a deleted file do not
// stop it; the user is told once which files are gone. A linked param folder refuses it.
TEST_F(ProjectCommandsTest, AHandEditedProjectOpensFromTheMenuAndALinkedParamIsRefused)
{
    const std::string folder = SavedProject("edited");
    const std::string apx = folder + "edited.apx";
    // The list no longer names the REC00000001 files though they are still in the project's
    // folder. Opening follows the list and not the folder, so the work area afterwards holds the
    // snapshot but no captured group.
    Put(apx, "param\\system.sys\n\nparam\\0001.typ\nimage\\snapshot\\sn101530.bmp\n");
    ASSERT_EQ(::unlink((folder + "param/0001.typ").c_str()), 0);
    app_->OnProjectClose();
    host_.ClearMessages();

    host_.QueueFile(apx);
    app_->MainFrame()->Menu()->Item(ID_PROJECT_OPEN)->trigger();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_FILES_MISSING});
    ASSERT_EQ(host_.Messages().size(), 1u);
    // The missing file is named as the project file spells it, with a backslash, on a line in
    // front of the fixed text.
    EXPECT_EQ(host_.Messages()[0].text,
              QStringLiteral("param\\0001.typ\nThe files above, listed in the project, are missing or cannot be "
                             "read; the project was opened without them."));
    EXPECT_EQ(app_->ProjectName(), "edited");
    EXPECT_TRUE(app_->IsWorkAreaLoaded());
    EXPECT_EQ(ListTree(WorkArea()), "image\nimage/snapshot\nimage/snapshot/sn101530.bmp\nparam\nparam/system.sys\n");
    EXPECT_EQ(app_->MainFrame()->ToolBar()->ModelBox()->text(), QStringLiteral("RDA410K2"));

    // param as a link to somewhere else: refused, with the place named; nothing changes.
    const std::string elsewhere = projects_.Path() + "elsewhere/";
    // The real folder is moved out of the project and a link put in its place, so the files are
    // still reachable under param/ and only the link itself can be the reason for the refusal.
    ASSERT_EQ(std::rename((folder + "param").c_str(), elsewhere.substr(0, elsewhere.size() - 1).c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (folder + "param").c_str()), 0);
    const std::string workArea = ListTree(WorkArea());
    host_.ClearMessages();
    host_.QueueFile(apx);
    app_->MainFrame()->Menu()->Item(ID_PROJECT_OPEN)->trigger();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_LINK_REFUSED});
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_TRUE(host_.Messages()[0].text.startsWith(QStringLiteral("\"param\" is a symbolic link.")))
        << host_.Messages()[0].text.toStdString();
    EXPECT_EQ(ListTree(WorkArea()), workArea);

    // Nor does the save go through the link: the files there stay.
    host_.ClearMessages();
    app_->MainFrame()->Menu()->Item(ID_PROJECT_SAVE)->trigger();
    // The cause comes first and the failed save second, the order in which a failed save is told
    // in the other tests too.
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_PROJECT_LINK_REFUSED, IDS_PROJECT_SAVE_FAILED}));
    // Only system.sys is left here because 0001.typ was deleted before the folder was moved. A
    // save through the link would have changed this list or the file.
    EXPECT_EQ(ListTree(elsewhere), "system.sys\n");
}

TEST_F(ProjectCommandsTest, AChosenFileOfAnotherExtensionIsRefusedBeforeAnythingChanges)
{
    SavedProject("good");
    const std::string workArea = ListTree(WorkArea());
    // The content is a valid project list, so the extension alone is the reason for the refusal.
    Put(projects_.Path() + "x.txt", "param\\system.sys\n");
    host_.QueueFile(projects_.Path() + "x.txt");
    app_->OnProjectOpen();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_ILLEGAL_FILE});
    // A box without a caption of its own carries the program's.
    EXPECT_EQ(host_.Messages().at(0).caption, app_->Strings().Text(IDS_LOADER_TITLE));
    EXPECT_EQ(host_.Messages().at(0).caption, QStringLiteral("Tolvane"));
    EXPECT_EQ(app_->ProjectName(), "good");
    EXPECT_EQ(ListTree(WorkArea()), workArea);
    // The extension is compared without case.
    host_.ClearMessages();
    // The folder is "upper" and the file "UPPER.APX", so the name checked below shows that the
    // project is called after the file, not after its folder. An empty list is a valid project and
    // opens without a message.
    Put(projects_.Path() + "upper/UPPER.APX", "");
    host_.QueueFile(projects_.Path() + "upper/UPPER.APX");
    app_->OnProjectOpen();
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_EQ(app_->ProjectName(), "UPPER");
}

// A project file spelt "proj.APX" is the project's file: Save writes that file again rather
// than a second "proj.apx" beside it, so the next open of "proj.APX" shows what was saved;
// New with the same name and place asks before it overwrites it.
TEST_F(ProjectCommandsTest, AProjectOpenedAsUpperCaseApxIsSavedToTheFileThatWasOpened)
{
    const std::string folder = projects_.Path() + "proj/";
    // The project is laid out by hand, because the program names the files it creates itself
    // ".apx" in lower case.
    Put(folder + "param/system.sys", SystemFile(std::string_view("RDA410K2\0", 9)));
    Put(folder + "proj.APX", "param\\system.sys\n");
    host_.QueueFile(folder + "proj.APX");
    TriggerMenuItem(ID_PROJECT_OPEN);
    ASSERT_EQ(app_->ProjectName(), "proj");
    ASSERT_EQ(Read(WorkArea() + "param/system.sys"), Read(folder + "param/system.sys"));

    // A file added after the opening makes the saved list differ from the one that was opened, so
    // it shows which file the save wrote.
    Put(WorkArea() + "param/0002.typ", std::string(40, '\x33'));
    app_->SetModified(true);
    TriggerMenuItem(ID_PROJECT_SAVE);
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_FALSE(app_->IsModified());
    EXPECT_EQ(ListTree(folder), "param\nparam/0002.typ\nparam/system.sys\nproj.APX\n");
    EXPECT_EQ(Read(folder + "proj.APX"), "param\\0002.typ\nparam\\system.sys\n");

    TriggerMenuItem(ID_PROJECT_CLOSE);
    // Closing has to empty the work area first. Otherwise the file read after the reopening could
    // be the old one rather than the one brought back from the project.
    ASSERT_EQ(Read(WorkArea() + "param/0002.typ"), "<missing>");
    host_.QueueFile(folder + "proj.APX");
    TriggerMenuItem(ID_PROJECT_OPEN);
    EXPECT_EQ(Read(WorkArea() + "param/0002.typ"), std::string(40, '\x33'));

    AnswerProjectDialog("proj", projects_.Path());
    host_.QueueMessageAnswer(IDNO);
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_FILE_EXISTS});
    EXPECT_EQ(Read(folder + "proj.APX"), "param\\0002.typ\nparam\\system.sys\n");
}

// The place a new project is given is kept in rda410sp.ini for the next one: a program folder
// the user may not write is told by its full path and the cause, and the project is made all
// the same.
TEST_F(ProjectCommandsTest, APlaceThatCannotBeKeptNamesTheSettingsFileAndTheCause)
{
    host_.QueueModal([&](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PROJECT_NAME, QStringLiteral("p1"));
        dialog.SetDlgItemText(IDC_PROJECT_PLACE, QString::fromUtf8(projects_.Path().c_str()));
        // The guard lives only until the script ends, so the folder refuses files just while OK
        // writes the settings. Once the dialog has closed, New can work in the program folder
        // again.
        const ReadOnlyFolder readOnly(program_.Path());
        // Folder permissions do not bind a user such as root. The script stops here in that case,
        // since the message expected below could not come about.
        ASSERT_TRUE(readOnly.RefusesNewFile());
        ClickButton(dialog, IDOK);
    });
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_SAVE_FAILED});
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("cannot create a file in the folder ") +
                                            FileNameToScreen(program_.Path().substr(0, program_.Path().size() - 1)) +
                                            QStringLiteral(": Permission denied\nThe settings could not be written "
                                                           "to rda410sp.ini."));
    EXPECT_EQ(app_->ProjectName(), "p1");
}

TEST_F(ProjectCommandsTest, AFailedSaveIsReportedAndKeepsTheModifiedFlag)
{
    SavedProject("p1");
    // A project folder inside temp/ is refused by the project files.
    app_->ProjectFolder() = program_.Path() + "temp/p1/";
    // The flag is set again because SavedProject has just cleared it, and a kept flag could not be
    // told from one never set.
    app_->SetModified(true);
    app_->OnProjectSave();
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_PROJECT_FOLDER_REFUSED, IDS_PROJECT_SAVE_FAILED}));
    EXPECT_EQ(host_.Messages().back().caption.toStdString(), "Overwrite preservation of the project is carried out.");
    // A flag dropped after a failed save would let the next close discard the work without asking.
    EXPECT_TRUE(app_->IsModified());
}

// The save question before close: Cancel stops; a failed save stops; No goes on unsaved.
TEST_F(ProjectCommandsTest, TheSaveQuestionStopsTheCloseOnCancelAndOnAFailedSave)
{
    SavedProject("p1");
    const std::string workArea = ListTree(WorkArea());
    app_->SetModified(true);

    host_.QueueMessageAnswer(IDCANCEL);
    app_->OnProjectClose();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_OVERWRITE_QUESTION});
    // The low four bits of the type hold the set of buttons, and the icon and default button lie
    // above them. The mask leaves the buttons alone to be compared.
    EXPECT_EQ(host_.Messages()[0].type & 0x0F, static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(ListTree(WorkArea()), workArea);
    EXPECT_EQ(app_->ProjectName(), "p1");

    host_.ClearMessages();
    // The folder is switched to one inside temp/, which saving refuses, so that answering Yes
    // leads to a failed save.
    app_->ProjectFolder() = program_.Path() + "temp/p1/";
    host_.QueueMessageAnswer(IDYES);
    app_->OnProjectClose();
    // Question, cause and failed save come in this order, and the close ends there: name, work
    // area and modified flag stay as they were.
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_PROJECT_OVERWRITE_QUESTION, IDS_PROJECT_FOLDER_REFUSED,
                                                         IDS_PROJECT_SAVE_FAILED}));
    EXPECT_EQ(ListTree(WorkArea()), workArea);
    EXPECT_TRUE(app_->IsModified());
    EXPECT_EQ(app_->ProjectName(), "p1");

    // The project's folder is still the refused one, but No does not save, so the close goes
    // through and drops the changes.
    host_.QueueMessageAnswer(IDNO);
    app_->OnProjectClose();
    EXPECT_EQ(ListTree(WorkArea()), "");
    EXPECT_FALSE(app_->IsModified());
    EXPECT_TRUE(app_->ProjectName().empty());
}

// File > Exit and the close box end the program only past the save question: Yes saves the
// changes into the project, No leaves the project as it was saved, Cancel keeps the program
// running with the changes.
TEST_F(ProjectCommandsTest, ExitAndTheCloseBoxAskTheSaveQuestionFirst)
{
    struct Case {
        const char* label;
        bool byExit; // else the close box
        int answer;
        bool closes;
        bool saved;
    };
    // For both ways out, only Cancel keeps the window open and only Yes changes the project on
    // disk.
    const Case cases[] = {
        {"Exit, Yes", true, IDYES, true, true},           {"Exit, No", true, IDNO, true, false},
        {"Exit, Cancel", true, IDCANCEL, false, false},    {"close box, Yes", false, IDYES, true, true},
        {"close box, No", false, IDNO, true, false},       {"close box, Cancel", false, IDCANCEL, false, false},
    };
    // The same 300 bytes that FillWorkArea writes to 0001.typ. The changed text has the same
    // length, so the content and not the size tells whether a save took place.
    const std::string before(300, '\xA5');
    const std::string changed(300, '\x5A');
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first round uses the program that SetUp started. Later rounds start it anew, because
        // the round before may have closed the main window or left modified work behind.
        if (round++ > 0) {
            Stop();
            ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
        }
        // round is already counted up here, so the projects are p1 to p6. The projects folder
        // outlives the restarts, and a name used twice would bring up the question about an
        // existing project file.
        const std::string project = SavedProject("p" + std::to_string(round));
        ASSERT_EQ(Read(project + "param/0001.typ"), before);
        Put(WorkArea() + "param/0001.typ", changed);
        app_->SetModified(true);
        host_.ClearMessages();
        host_.QueueMessageAnswer(c.answer);
        CMainFrame& frame = *app_->MainFrame();
        ASSERT_TRUE(frame.isVisible());
        if (c.byExit)
            TriggerMenuItem(ID_APP_EXIT);
        else
            frame.close();
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_OVERWRITE_QUESTION});
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("A project is newly created."));
        EXPECT_EQ(host_.Messages()[0].type & 0x0F, static_cast<unsigned>(MB_YESNOCANCEL));
        EXPECT_EQ(frame.isVisible(), !c.closes);
        // Compares the project's copy, not the work area's: it holds the changed bytes after Yes
        // and the saved ones after No or Cancel.
        EXPECT_EQ(Read(project + "param/0001.typ"), c.saved ? changed : before);
        if (!c.closes) {
            EXPECT_TRUE(app_->IsModified());
            EXPECT_EQ(Read(WorkArea() + "param/0001.typ"), changed);
        }
    }
}

TEST_F(ProjectCommandsTest, TheSaveQuestionWithoutAProjectAsksForItsPlaceAndACancelStops)
{
    FillWorkArea();
    app_->SetModified(true);
    host_.QueueMessageAnswer(IDYES);
    // Without a project the Yes needs a place, so the project dialog follows. Cancelling it counts
    // as a save that did not happen, and the close stops with the work kept.
    host_.QueueModal([](CDialog& dialog) { dialog.OnCommand(IDCANCEL); });
    app_->OnProjectClose();
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_PROJECT});
    EXPECT_NE(ListTree(WorkArea()), "");
    EXPECT_TRUE(app_->IsModified());

    host_.QueueMessageAnswer(IDYES);
    AnswerProjectDialog("kept", projects_.Path());
    app_->OnProjectClose();
    EXPECT_EQ(ListTree(WorkArea()), "");
    // The first entry is 15 characters long: 5 for param, 1 for the backslash, 8 for 0001.typ and
    // 1 for the newline. It is enough to show that the work area was saved before it was emptied.
    EXPECT_EQ(Read(projects_.Path() + "kept/kept.apx").substr(0, 15), "param\\0001.typ\n");
}

// Every file below the folder with its bytes, by relative path.
std::map<std::string, std::string> Contents(const std::string& folder)
{
    // Two such maps are equal only if the same files hold the same bytes. Folders are not entered,
    // so an empty folder that comes or goes is not noticed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = Read(entry.path().string());
    return files;
}

// The save question's Yes without a project asks for the place; when the place chosen holds a
// project already, it asks, as Save As does, before that project is written over. No keeps
// that project byte for byte and stops the command with the unsaved work kept.
TEST_F(ProjectCommandsTest, TheSaveQuestionAsksBeforeWritingOverAProjectAtThePlaceChosen)
{
    struct Case {
        const char* label;
        int command;
    };
    // Four commands that end or replace the current work, and so ask the save question first. Open
    // is given no file to choose, because it has to stop before its chooser.
    const Case cases[] = {
        {"Exit", ID_APP_EXIT},
        {"Close", ID_PROJECT_CLOSE},
        {"New", ID_FILE_NEW},
        {"Open", ID_PROJECT_OPEN},
    };
    const std::string folder = SavedProject("p1");
    const std::map<std::string, std::string> saved = Contents(folder);
    // Makes sure that the map really holds the project. Two empty maps would also be equal and
    // prove nothing.
    ASSERT_EQ(saved.count("p1.apx"), 1u);
    app_->OnProjectClose();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // These bytes differ from the \xA5 ones saved in p1, so a write over the project would
        // show in its contents even if the file names stayed the same.
        Put(WorkArea() + "param/0001.typ", std::string(300, '\x5A'));
        app_->SetModified(true);
        const std::string workArea = ListTree(WorkArea());
        host_.ClearMessages();
        // The two message answers are used in turn: Yes for the save question, then, after the
        // project dialog, No for the question about writing over p1.
        host_.QueueMessageAnswer(IDYES);
        AnswerProjectDialog("p1", projects_.Path());
        host_.QueueMessageAnswer(IDNO);
        TriggerMenuItem(c.command);
        // Both boxes carry the same message id. The caption and the buttons of the second, checked
        // next, tell that it is the one about the place chosen.
        ASSERT_EQ(host_.MessageIds(),
                  (std::vector<uint32_t>{IDS_PROJECT_OVERWRITE_QUESTION, IDS_PROJECT_OVERWRITE_QUESTION}));
        EXPECT_EQ(host_.Messages()[1].caption, QStringLiteral("A project is newly saved."));
        EXPECT_EQ(host_.Messages()[1].type & 0x0F, static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(Contents(folder), saved);
        // The command stopped: the unsaved work is still there, and no project was set.
        EXPECT_TRUE(app_->MainFrame()->isVisible());
        EXPECT_EQ(ListTree(WorkArea()), workArea);
        EXPECT_TRUE(app_->IsModified());
        EXPECT_TRUE(app_->ProjectName().empty());
    }
    // Yes writes the work over it.
    host_.ClearMessages();
    // The last round left its work unsaved in the area, so this close has something to save and
    // asks both questions again.
    host_.QueueMessageAnswer(IDYES);
    AnswerProjectDialog("p1", projects_.Path());
    host_.QueueMessageAnswer(IDYES);
    TriggerMenuItem(ID_PROJECT_CLOSE);
    EXPECT_EQ(Read(folder + "param/0001.typ"), std::string(300, '\x5A'));
    EXPECT_FALSE(app_->IsModified());
}

TEST_F(ProjectCommandsTest, SaveAsIntoAFolderHoldingAnotherProjectFileAsks)
{
    SavedProject("p1");
    // The folder holds a project file of another name. That is enough for the question, though
    // other.apx itself does not exist.
    Put(projects_.Path() + "other/older.apx", "");
    AnswerProjectDialog("other", projects_.Path());
    host_.QueueMessageAnswer(IDNO);
    app_->OnProjectSaveAs();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_OVERWRITE_QUESTION});
    EXPECT_EQ(host_.Messages()[0].caption.toStdString(), "A project is newly saved.");
    EXPECT_EQ(app_->ProjectName(), "p1");
    // After No nothing has been written to the folder, and the current project is still p1.
    EXPECT_FALSE(FileExists(projects_.Path() + "other/other.apx"));

    AnswerProjectDialog("other", projects_.Path());
    host_.QueueMessageAnswer(IDYES);
    app_->SetModified(true);
    app_->OnProjectSaveAs();
    EXPECT_EQ(app_->ProjectName(), "other");
    EXPECT_TRUE(FileExists(projects_.Path() + "other/other.apx"));
    // Other files of the folder survive a save.
    EXPECT_TRUE(FileExists(projects_.Path() + "other/older.apx"));
    EXPECT_FALSE(app_->IsModified());
}

TEST_F(ProjectCommandsTest, ThePropertiesShowTheProjectNameOrNoProject)
{
    // Filled by the scripts while the dialog is open. If the second dialog did not open, the text
    // of the first would remain and the last comparison would fail.
    std::string shown;
    host_.QueueModal([&shown](CDialog& dialog) {
        shown = dialog.GetDlgItemText(IDC_PROPERTIES_NAME).toStdString();
        dialog.OnCommand(IDOK);
    });
    app_->OnProjectProperties();
    EXPECT_EQ(shown, "no project");
    SavedProject("p1");
    host_.QueueModal([&shown](CDialog& dialog) {
        shown = dialog.GetDlgItemText(IDC_PROPERTIES_NAME).toStdString();
        dialog.OnCommand(IDOK);
    });
    app_->OnProjectProperties();
    EXPECT_EQ(shown, "p1");
}

// The collector's stand-in: a script that leaves a mark beside itself.
TEST_F(ProjectCommandsTest, TheCollectorCommandStartsTheCollectorOrSaysItIsMissing)
{
    // No collector has been put into the program folder yet, so the command can only report it
    // missing.
    app_->OnToolsDataCollection();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COLLECTOR_MISSING});
    EXPECT_EQ(host_.Messages()[0].caption.toStdString(), "Execution of a data sampling.");

    host_.ClearMessages();
    const std::string collector = program_.Path() + CLoaderApp::kCollectorName;
    // The mark is renamed into place, so it is never seen before its count is in it.
    ASSERT_TRUE(WriteWholeFile(collector, "#!/bin/sh\necho \"$#\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n"));
    // The script needs the right to execute, or it could not be started as a program.
    std::filesystem::permissions(collector, std::filesystem::perms::owner_all);
    app_->OnToolsDataCollection();
    // The script runs as a process of its own, so its mark may come after the command has
    // returned. The wait looks every 10 ms and gives up after 10 s; the steady clock keeps the
    // limit independent of changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!FileExists(collector + ".ran") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(FileExists(collector + ".ran"));
    // The script writes the number of its arguments, and echo adds the newline.
    EXPECT_EQ(Read(collector + ".ran"), "0\n"); // started without arguments
    EXPECT_TRUE(host_.Messages().empty());
}

struct ModelCase {
    const char* label;
    std::string bytes;
    const char* model;
};

TEST(ReadModelName, TheModelFieldOrTheDefault)
{
    TempFolder folder;
    // A model is taken from a field of eight characters closed by a NUL at offset 16, so 17 bytes
    // is the shortest usable file and 16 gives the default. A NUL earlier in the field ends the
    // name, as with "ABC", while trailing blanks are kept. "\x80" stands as a literal of its own
    // because the hex escape would otherwise swallow the digits 430.
    const ModelCase cases[] = {
        {"a model", SystemFile(std::string("RDA430K ") + '\0'), "RDA430K "},
        {"short file", SystemFile("RDA430K ", 16), "RDA410K "},
        {"leading blank", SystemFile(std::string(" DA430K ") + '\0'), "RDA410K "},
        {"ninth byte set", SystemFile("RDA430K X"), "RDA410K "},
        {"third byte ')'", SystemFile(std::string("RD)430K ") + '\0'), "RDA410K "},
        {"high byte", SystemFile(std::string("RD\x80" "430K ") + '\0'), "RDA410K "},
        {"exactly 17 bytes", SystemFile(std::string("ABC") + std::string(5, '\0') + '\0', 17), "ABC"},
    };
    for (const ModelCase& c : cases) {
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "system.sys", c.bytes));
        EXPECT_EQ(CLoaderApp::ReadModelName(folder.Path() + "system.sys"), c.model) << c.label;
    }
    // A file that is not there gives the same default as one whose field is refused.
    EXPECT_EQ(CLoaderApp::ReadModelName(folder.Path() + "missing.sys"), "RDA410K ");
}

// ---- the project dialogs

class ProjectDialogTest : public ProjectCommandsTest {
protected:
    // The dialog is initialised without being shown or run modally, so the tests can change its
    // fields and read its state step by step.
    void SetUp() override
    {
        ProjectCommandsTest::SetUp();
        dialog_ = std::make_unique<CDlgProject>(*app_);
        dialog_->InitDialog();
    }
    // Fills the two fields without pressing OK, so a test sees what the input check alone makes of
    // them.
    void Type(const std::string& name, const std::string& place)
    {
        dialog_->SetDlgItemText(IDC_PROJECT_NAME, QString::fromUtf8(name.c_str()));
        dialog_->SetDlgItemText(IDC_PROJECT_PLACE, QString::fromUtf8(place.c_str()));
    }
    bool OkEnabled() const { return dialog_->GetDlgItem(IDOK)->isEnabled(); }
    std::string Preview() const { return dialog_->GetDlgItemText(IDC_PROJECT_PREVIEW).toStdString(); }

    // Held by pointer because the dialog needs the running program, which exists only after the
    // base SetUp.
    std::unique_ptr<CDlgProject> dialog_;
};

TEST_F(ProjectDialogTest, TheInputCheckEnablesOkAndThePreview)
{
    const std::string place = projects_.Path();
    struct Case {
        std::string name;
        std::string place;
        bool valid;
    };
    // Place and name together may be 260 characters long: with a place of 20, a name of 240 passes
    // and one of 241 does not. "." and ".." would mean the place itself and its parent and are
    // refused, while "..." is an ordinary name.
    const Case cases[] = {
        {"p1", place, true},
        {"", place, false},
        {"p1", "", false},
        {"p:1", place, false},
        {"a|b", place, false},
        {"p1", place + "missing/", false},
        {std::string(260 - place.size(), 'n'), place, true},
        {std::string(261 - place.size(), 'n'), place, false},
        {".", place, false},
        {"..", place, false},
        {"...", place, true},
    };
    for (const Case& c : cases) {
        Type(c.name, c.place);
        EXPECT_EQ(OkEnabled(), c.valid) << c.name << " " << c.place;
        // The preview is empty exactly when the input is invalid, so it follows the same check as
        // the OK button.
        EXPECT_EQ(Preview().empty(), !c.valid) << c.name;
    }
    Type("p1", place);
    EXPECT_EQ(Preview(), "Progect is" + place + "p1created in");
}

TEST_F(ProjectDialogTest, OkSetsTheProjectFromThePlaceAsTypedAndRemembersThePlace)
{
    Type("p1", projects_.Path());
    dialog_->OnCommand(IDOK);
    EXPECT_EQ(dialog_->Result(), IDOK);
    EXPECT_EQ(app_->ProjectName(), "p1");
    EXPECT_EQ(app_->ProjectFolder(), projects_.Path() + "p1/");
    CRda410spIni ini;
    ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    // The place is stored as it was typed, without the project's name, so that the next project
    // can start from it.
    EXPECT_EQ(ini.GetCommonString(COMMON_PROJECTPATH), projects_.Path());

    // Without a trailing '/' the name is joined to the place's last part.
    std::filesystem::create_directories(projects_.Path() + "work");
    Type("p1", projects_.Path() + "work");
    dialog_->OnCommand(IDOK);
    EXPECT_EQ(app_->ProjectFolder(), projects_.Path() + "workp1/");

    // A new run starts at the remembered place.
    CDlgProject again(*app_);
    // A second dialog takes its place from the settings, so this reads back what the last OK
    // stored, again without a slash added.
    again.InitDialog();
    EXPECT_EQ(again.GetDlgItemText(IDC_PROJECT_PLACE).toStdString(), projects_.Path() + "work");
}

TEST_F(ProjectDialogTest, BrowsingTakesTheChosenFolderWithATrailingSlash)
{
    // The chooser returns the folder without a slash. The dialog adds one, because a name is
    // joined to the place as it stands and would otherwise become part of the folder's own name.
    host_.QueueFolder(projects_.Path() + "chosen");
    std::filesystem::create_directories(projects_.Path() + "chosen");
    dialog_->OnCommand(IDC_PROJECT_BROWSE);
    EXPECT_EQ(dialog_->GetDlgItemText(IDC_PROJECT_PLACE).toStdString(), projects_.Path() + "chosen/");
    // Cancelled: unchanged.
    host_.QueueFolder(std::nullopt);
    dialog_->OnCommand(IDC_PROJECT_BROWSE);
    EXPECT_EQ(dialog_->GetDlgItemText(IDC_PROJECT_PLACE).toStdString(), projects_.Path() + "chosen/");
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ProjectDialogTest, ThePlaceDriveTypeComesFromTheFileSystem)
{
    // A local folder, whatever its path looks like; a path that does not exist is unknown.
    EXPECT_EQ(CDlgProject::GetPlaceDriveType(projects_.Path()), kDriveFixed);
    EXPECT_EQ(CDlgProject::GetPlaceDriveType("/"), kDriveFixed);
    EXPECT_EQ(CDlgProject::GetPlaceDriveType(projects_.Path() + "missing/"), kDriveUnknown);
    EXPECT_EQ(CDlgProject::GetPlaceDriveType(""), kDriveUnknown);
}

TEST_F(ProjectCommandsTest, TheUnitTypeIsReadAndWrittenInTheSettings)
{
    // Each access uses a settings object of its own, so nothing is carried over in memory from the
    // one that wrote before.
    const auto setModel = [](int value) {
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        ini.SetCommonValue(COMMON_MODEL, value);
    };
    // This lambda returns a value, so it checks with EXPECT: a failing ASSERT returns without a
    // value, which compiles only in a void function.
    const auto model = [] {
        CRda410spIni ini;
        EXPECT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        return ini.GetCommonValue(COMMON_MODEL);
    };
    // A value that belongs to neither button: none is checked, and OK keeps the 5 instead of
    // replacing it with a default.
    setModel(5);
    {
        CDlgPropertie dialog(*app_);
        dialog.InitDialog();
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_UNIT_RDA410K));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_UNIT_RDA430K));
        dialog.OnCommand(IDOK);
        EXPECT_EQ(model(), 5);
    }
    // In the settings 1 stands for the RDA430K button and 0 for the RDA410K one. The choice made
    // below therefore has to turn the 1 into 0.
    setModel(1);
    {
        CDlgPropertie dialog(*app_);
        dialog.InitDialog();
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_UNIT_RDA430K));
        dialog.CheckRadioButton(IDC_UNIT_RDA410K, IDC_UNIT_RDA430K, IDC_UNIT_RDA410K);
        dialog.OnCommand(IDOK);
        EXPECT_EQ(model(), 0);
        EXPECT_EQ(dialog.Result(), IDOK);
    }
    // A save that cannot be made says so, keeps the dialog open and leaves the file as it was.
    std::string before;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + RDA410SP_INI_NAME, before));
    {
        CDlgPropertie dialog(*app_);
        dialog.InitDialog();
        // The stored value is 0 at this point, so the choice differs from it and a write that got
        // through would show in the file.
        dialog.CheckRadioButton(IDC_UNIT_RDA410K, IDC_UNIT_RDA430K, IDC_UNIT_RDA430K);
        host_.ClearMessages();
        {
            // The inner block ends the read-only state before the file is read again for the
            // comparison.
            const ReadOnlyFolder readOnly(program_.Path());
            ASSERT_TRUE(readOnly.RefusesNewFile());
            dialog.show();
            ClickButton(dialog, IDOK);
        }
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_SAVE_FAILED});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("cannot create a file in the folder ") +
                      FileNameToScreen(program_.Path().substr(0, program_.Path().size() - 1)) +
                      QStringLiteral(": Permission denied\nThe settings could not be written to rda410sp.ini."))
            << "the folder that takes no new file, and the cause";
        // The dialog stays open with the user's choice, so OK can be tried again once the folder
        // can be written.
        EXPECT_FALSE(dialog.IsEnded());
        std::string after;
        ASSERT_TRUE(ReadWholeFile(program_.Path() + RDA410SP_INI_NAME, after));
        EXPECT_EQ(after, before);
        EXPECT_EQ(model(), 0);
    }
}

} // namespace
