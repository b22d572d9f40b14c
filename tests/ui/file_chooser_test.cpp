// The screen's file and folder choosers, driven as a user drives them: names that are not UTF-8
// (written in code page 932 on another system) are listed and chosen as the bytes on disk, a
// Japanese name typed in UTF-8 is the file made, and Enter, Esc and Cancel end the chooser as
// they should.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <type_traits>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/name_chars.h"
#include "tests/support/awkward_names.h"
#include "tests/support/chooser_driving.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "ui/file_chooser.h"
#include "ui/screen_dialog_host.h"
#include "ui/screen_text.h"

namespace {

// "プロジェクト" and "設定.ini" as code page 932 bytes: neither is UTF-8.
const std::string kCp932Folder = "\x83\x76\x83\x8d\x83\x57\x83\x46\x83\x4e\x83\x67";
const std::string kCp932File = "\x90\xdd\x92\xe8.ini";
// "設定ファイル" in UTF-8.
const QString kJapaneseTitle = QString::fromUtf8("設定ファイル");

FileDialogRequest SettingsFileRequest(bool save)
{
    FileDialogRequest request;
    request.save = save;
    request.defaultExtension = QStringLiteral("ini");
    request.defaultFileName = QStringLiteral("Pulsewick.ini");
    request.filter = QStringLiteral("Initial File (*.ini)|*.ini|All Files (*.*)|*.*||");
    request.flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    return request;
}

class FileChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateFolder(folder_.Path() + kCp932Folder));
        ASSERT_TRUE(WriteWholeFile(folder_.Path() + kCp932Folder + "/" + kCp932File, "[Com]\r\nPort=3\r\n"));
        ASSERT_TRUE(WriteWholeFile(folder_.Path() + kCp932Folder + "/notes.txt", "not a settings file"));
        ASSERT_TRUE(CreateFolder(folder_.Path() + kCp932Folder + "/" + kCp932Folder));
    }

    std::string Cp932Folder() const { return folder_.Path() + kCp932Folder + "/"; }

    // Into the folder of the code page 932 name, which no keyboard types: the folder above it
    // typed, then its row clicked and Enter.
    void EnterCp932Folder(CFileChooser& chooser) const
    {
        TypeFolder(chooser, folder_.Path());
        ASSERT_EQ(chooser.Folder(), folder_.Path());
        ASSERT_TRUE(ClickRow(chooser, kCp932Folder));
        PressEnterIn(chooser.Entries());
        ASSERT_EQ(chooser.Folder(), Cp932Folder());
    }

    TempFolder folder_;
    CScreenDialogHost screen_;
};

// The rows of the listed folder as the screen shows them, in order.
QStringList Rows(const CFileChooser& chooser)
{
    QStringList rows;
    for (int i = 0; i < chooser.Entries()->count(); ++i)
        rows << chooser.Entries()->item(i)->text();
    return rows;
}

TEST_F(FileChooser, ACodePage932NameIsListedAndChosenAsItsBytes)
{
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Open"));
            EXPECT_EQ(chooser.NameField()->text(), QStringLiteral("Pulsewick.ini"));
            EnterCp932Folder(chooser);
            EXPECT_EQ(chooser.FolderField()->text(), FileNameToScreen(Cp932Folder()));
            // Folders first; the settings type shows the .ini file only.
            EXPECT_EQ(Rows(chooser), (QStringList{FileNameToScreen(kCp932Folder), FileNameToScreen(kCp932File)}));
            ASSERT_TRUE(ClickRow(chooser, kCp932File));
            EXPECT_EQ(chooser.NameField()->text(), FileNameToScreen(kCp932File));
            QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(false)); });
    ASSERT_EQ(chosen, Cp932Folder() + kCp932File);
    std::string contents;
    EXPECT_TRUE(ReadWholeFile(*chosen, contents));
    EXPECT_EQ(contents, "[Com]\r\nPort=3\r\n");
}

TEST_F(FileChooser, TheFileTypeChosenDecidesWhichFilesAreListed)
{
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            EXPECT_EQ(Rows(chooser), (QStringList{FileNameToScreen(kCp932Folder), FileNameToScreen(kCp932File)}));
            ASSERT_EQ(chooser.TypeBox()->count(), 2);
            EXPECT_EQ(chooser.TypeBox()->itemText(0), QStringLiteral("Initial File (*.ini)"));
            EXPECT_EQ(chooser.TypeBox()->itemText(1), QStringLiteral("All Files (*.*)"));
            chooser.TypeBox()->setFocus();
            QTest::keyClick(chooser.TypeBox(), Qt::Key_Down);
            EXPECT_EQ(Rows(chooser), (QStringList{FileNameToScreen(kCp932Folder), QStringLiteral("notes.txt"),
                                                  FileNameToScreen(kCp932File)}));
        },
        [&] { EXPECT_EQ(screen_.ChooseFile(SettingsFileRequest(false)), std::nullopt); });
}

// A row double-clicked: a folder opens, a file is chosen.
TEST_F(FileChooser, ADoubleClickOpensAFolderAndChoosesAFile)
{
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            TypeFolder(chooser, folder_.Path());
            ASSERT_TRUE(DoubleClickRow(chooser, kCp932Folder));
            ASSERT_EQ(chooser.Folder(), Cp932Folder());
            ASSERT_TRUE(DoubleClickRow(chooser, kCp932File));
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(false)); });
    EXPECT_EQ(chosen, Cp932Folder() + kCp932File);
}

// A Japanese name typed in a save chooser: the file made has that name in UTF-8, with the
// default extension; saving over it again asks first, and No keeps the chooser open.
TEST_F(FileChooser, AJapaneseNameTypedIsSavedAndOpenedAgain)
{
    const std::string made = Cp932Folder() + kJapaneseTitle.toStdString() + ".ini";
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Save As"));
            EnterCp932Folder(chooser);
            TypeOver(chooser.NameField(), kJapaneseTitle);
            PressEnterIn(chooser.NameField());
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(true)); });
    ASSERT_EQ(chosen, made);
    ASSERT_TRUE(WriteWholeFile(*chosen, "[Com]\r\nPort=4\r\n"));

    chosen.reset();
    QString asked;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            ASSERT_TRUE(ClickRow(chooser, kJapaneseTitle.toStdString() + ".ini"));
            asked = AnswerBox(QMessageBox::No, [&] { QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton); });
            EXPECT_TRUE(chooser.isVisible()) << "No keeps the chooser open";
            AnswerBox(QMessageBox::Yes, [&] { PressEnterIn(chooser.NameField()); });
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(true)); });
    // The question names the file with its folder.
    EXPECT_TRUE(asked.startsWith(FileNameToScreen(made) + QStringLiteral(" already exists."))) << asked.toStdString();
    EXPECT_EQ(chosen, made);

    // The open chooser finds it again by the name typed, without the extension.
    chosen.reset();
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            TypeOver(chooser.NameField(), kJapaneseTitle);
            PressEnterIn(chooser.NameField());
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(false)); });
    ASSERT_EQ(chosen, made);
    std::string contents;
    EXPECT_TRUE(ReadWholeFile(*chosen, contents));
    EXPECT_EQ(contents, "[Com]\r\nPort=4\r\n");
}

// A missing file in a chooser that needs an existing one is refused with the name and the
// chooser stays; Esc, Cancel and the close box each end it with nothing chosen.
TEST_F(FileChooser, AMissingFileIsRefusedAndEveryWayOutCancels)
{
    QString warned;
    bool stillOpen = false;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            TypeOver(chooser.NameField(), QStringLiteral("missing"));
            warned = AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.NameField()); });
            stillOpen = chooser.isVisible();
            QTest::keyClick(chooser.Entries(), Qt::Key_Escape);
        },
        [&] { EXPECT_EQ(screen_.ChooseFile(SettingsFileRequest(false)), std::nullopt); });
    EXPECT_TRUE(warned.startsWith(QStringLiteral("missing.ini\nFile not found."))) << warned.toStdString();
    EXPECT_TRUE(stillOpen);

    DriveChooser([](CFileChooser& chooser) { QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton); },
                 [&] { EXPECT_EQ(screen_.ChooseFile(SettingsFileRequest(true)), std::nullopt); });
    DriveChooser([](CFileChooser& chooser) { chooser.close(); },
                 [&] { EXPECT_EQ(screen_.ChooseFolder(FolderDialogRequest{}), std::nullopt); });
}

// The folder chooser opens at a folder of a code page 932 name, chooses a folder of such a name
// by its row, and with nothing selected chooses the folder it lists.
TEST_F(FileChooser, TheFolderChooserOpensAtAndChoosesCodePage932Folders)
{
    FolderDialogRequest request;
    request.title = QStringLiteral("Select a folder");
    request.initialFolder = folder_.Path() + kCp932Folder;
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select a folder"));
            EXPECT_EQ(chooser.Folder(), Cp932Folder());
            EXPECT_EQ(chooser.NameField(), nullptr);
            EXPECT_EQ(Rows(chooser), QStringList{FileNameToScreen(kCp932Folder)}) << "folders only";
            ASSERT_TRUE(ClickRow(chooser, kCp932Folder));
            QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
        },
        [&] { chosen = screen_.ChooseFolder(request); });
    EXPECT_EQ(chosen, Cp932Folder() + kCp932Folder);

    // With files listed too, a file's row cannot be chosen; Enter chooses the folder listed.
    request.includeFiles = true;
    chosen.reset();
    DriveChooser(
        [&](CFileChooser& chooser) {
            EXPECT_EQ(Rows(chooser), (QStringList{FileNameToScreen(kCp932Folder), QStringLiteral("notes.txt"),
                                                  FileNameToScreen(kCp932File)}));
            EXPECT_FALSE(ClickRow(chooser, kCp932File));
            PressEnterIn(chooser.Entries());
        },
        [&] { chosen = screen_.ChooseFolder(request); });
    EXPECT_EQ(chosen, folder_.Path() + kCp932Folder);
}

TEST(FileTypeFilters, AreReadFromTheProgramsFilterText)
{
    const std::vector<FileTypeFilter> types =
        ParseFileFilter(QStringLiteral("Initial File (*.ini)|*.ini|All Files (*.*)|*.*||"));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].text, QStringLiteral("Initial File (*.ini)"));
    EXPECT_EQ(types[0].patterns, std::vector<std::string>{"*.ini"});
    EXPECT_EQ(types[1].patterns, std::vector<std::string>{"*.*"});
    const std::vector<FileTypeFilter> images = ParseFileFilter(QStringLiteral("Images|*.bmp;*.jpg||"));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].patterns, (std::vector<std::string>{"*.bmp", "*.jpg"}));
}

} // namespace

namespace {

// A folder that cannot be listed is told with its name and the cause, whether its row is
// opened or its name typed; the chooser stays where it was.
TEST_F(FileChooser, AFolderThatCannotBeOpenedIsTold)
{
    const std::string locked = folder_.Path() + kCp932Folder + "/" + kCp932Folder;
    const QString told = QStringLiteral("The folder %1 cannot be opened: Permission denied");
    UnreadableFolder unreadable(locked);
    ASSERT_TRUE(unreadable.RefusesListing());
    // A folder typed after the folder shown: typed names are UTF-8, so this one is ASCII.
    const std::string lockedTyped = Cp932Folder() + "locked";
    ASSERT_TRUE(CreateFolder(lockedTyped));
    UnreadableFolder unreadableTyped(lockedTyped);
    ASSERT_TRUE(unreadableTyped.RefusesListing());
    QStringList warned;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            ASSERT_TRUE(ClickRow(chooser, kCp932Folder));
            warned << AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.Entries()); });
            EXPECT_EQ(chooser.Folder(), Cp932Folder());
            warned << AnswerBox(QMessageBox::Ok, [&] { DoubleClickRow(chooser, kCp932Folder); });
            EXPECT_EQ(chooser.Folder(), Cp932Folder());
            warned << AnswerBox(QMessageBox::Ok, [&] {
                chooser.FolderField()->setFocus();
                chooser.FolderField()->end(false);
                QTest::keyClicks(chooser.FolderField(), QStringLiteral("locked"));
                PressEnterIn(chooser.FolderField());
            });
            EXPECT_EQ(chooser.Folder(), Cp932Folder());
            EXPECT_EQ(chooser.FolderField()->text(), FileNameToScreen(Cp932Folder()));
        },
        [&] { screen_.ChooseFile(SettingsFileRequest(false)); });
    EXPECT_EQ(warned, (QStringList{told.arg(FileNameToScreen(locked)), told.arg(FileNameToScreen(locked)),
                                   told.arg(FileNameToScreen(lockedTyped))}));

    // A folder that is not there is still told as before.
    QString missing;
    DriveChooser(
        [&](CFileChooser& chooser) {
            missing = AnswerBox(QMessageBox::Ok, [&] { TypeFolder(chooser, folder_.Path() + "gone"); });
        },
        [&] { screen_.ChooseFile(SettingsFileRequest(false)); });
    EXPECT_TRUE(missing.contains(QStringLiteral("Directory not found."))) << missing.toStdString();
}

// The cause is told in the interface's language, the name as it is on disk.
TEST_F(FileChooser, AFolderThatCannotBeOpenedIsToldInJapanese)
{
    const std::string locked = folder_.Path() + kCp932Folder + "/" + kCp932Folder;
    UnreadableFolder unreadable(locked);
    CScreenDialogHost japanese(LanguageId::Japanese);
    QString warned;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            ASSERT_TRUE(ClickRow(chooser, kCp932Folder));
            warned = AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.Entries()); });
        },
        [&] { japanese.ChooseFile(SettingsFileRequest(false)); });
    EXPECT_EQ(warned, QString::fromUtf8("フォルダ %1 を開けません: アクセスが拒否されました").arg(FileNameToScreen(locked)));
}

// Each chooser of a program starts in the folder where it was last accepted; a chooser of
// another kind, or one that was cancelled, leaves that alone.
TEST_F(FileChooser, AChooserStartsInTheFolderItWasLastAcceptedIn)
{
    std::string startedIn;
    const auto startsIn = [&](const auto& request, bool accept) {
        startedIn.clear();
        DriveChooser(
            [&](CFileChooser& chooser) {
                startedIn = chooser.Folder();
                if (!accept)
                    return;
                if (chooser.NameField()) {
                    EnterCp932Folder(chooser);
                    ASSERT_TRUE(ClickRow(chooser, kCp932File));
                } else { // opened and chosen as the folder listed
                    TypeFolder(chooser, folder_.Path());
                    ASSERT_TRUE(DoubleClickRow(chooser, kCp932Folder));
                    ASSERT_EQ(chooser.Folder(), Cp932Folder());
                }
                QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
            },
            [&] {
                if constexpr (std::is_same_v<std::decay_t<decltype(request)>, FileDialogRequest>)
                    screen_.ChooseFile(request);
                else
                    screen_.ChooseFolder(request);
            });
        return startedIn;
    };
    const std::string working = std::filesystem::current_path().string() + "/";
    FolderDialogRequest folderRequest;
    folderRequest.title = QStringLiteral("Output folder");
    EXPECT_EQ(startsIn(SettingsFileRequest(false), true), working);
    EXPECT_EQ(startsIn(SettingsFileRequest(false), false), Cp932Folder());
    EXPECT_EQ(startsIn(SettingsFileRequest(false), false), Cp932Folder()) << "a cancel keeps the last folder";
    EXPECT_EQ(startsIn(SettingsFileRequest(true), false), Cp932Folder()) << "the save chooser of those files is one";
    FileDialogRequest projects = SettingsFileRequest(false);
    projects.filter = QStringLiteral("Project Files (*.apx)|*.apx||");
    EXPECT_EQ(startsIn(projects, false), working) << "a chooser of other files is another";
    EXPECT_EQ(startsIn(folderRequest, true), working);
    EXPECT_EQ(startsIn(folderRequest, false), Cp932Folder());
}

// The ASCII characters of a shown name, and of a name on disk walked by its characters.
int AsciiCharacters(const QString& shown)
{
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x80; }));
}

int AsciiCharactersOf(std::string_view name)
{
    const bool utf8 = IsUtf8(name);
    int ascii = 0;
    for (size_t pos = 0; pos < name.size(); pos += NameCharLength(name, pos, utf8))
        ascii += NameCharLength(name, pos, utf8) == 1 && static_cast<unsigned char>(name[pos]) < 0x80;
    return ascii;
}

// Every awkward name character is listed whole: the row shows its name with no byte of a
// character taken for a character of its own, and choosing the row gives the bytes on disk.
TEST_F(FileChooser, AwkwardNamesAreListedAndChosenWhole)
{
    const std::string folder = folder_.Path() + "awkward/";
    ASSERT_TRUE(CreateFolder(folder));
    const std::vector<AwkwardName> names = AwkwardNameCharacters();
    for (const AwkwardName& name : names)
        ASSERT_TRUE(WriteWholeFile(folder + "a" + name.text + ".ini", name.what)) << name.what;
    ASSERT_TRUE(WriteWholeFile(folder + ".hidden.ini", "hidden"));
    for (const AwkwardName& name : names) {
        const std::string file = "a" + name.text + ".ini";
        std::optional<std::string> chosen;
        int rows = 0;
        QString shown;
        DriveChooser(
            [&](CFileChooser& chooser) {
                TypeFolder(chooser, folder);
                rows = chooser.Entries()->count();
                if (QListWidgetItem* row = chooser.Row(file))
                    shown = row->text();
                ASSERT_TRUE(ClickRow(chooser, file));
                QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
            },
            [&] { chosen = screen_.ChooseFile(SettingsFileRequest(false)); });
        EXPECT_EQ(rows, static_cast<int>(names.size())) << name.what;
        EXPECT_EQ(chosen, folder + file) << name.what;
        EXPECT_EQ(AsciiCharacters(shown), AsciiCharactersOf(file)) << name.what;
        EXPECT_EQ(shown, FileNameToScreen(file)) << name.what;
    }
}

// A code page 932 folder and file show as their characters, in the rows and in the folder
// field. A row chosen gives its own entry's bytes, whichever other entry shows the same (a
// UTF-8 name of the same characters, or the other code of a character that code page 932
// holds twice); the folder field gives the listed folder's bytes with what was typed after
// them; a name typed is new and UTF-8, though a code page 932 entry shows the same text.
TEST_F(FileChooser, ACodePage932NameShowsItsCharactersAndGivesItsBytes)
{
    const QString project = QString::fromUtf8("プロジェクト");
    const QString settings = QString::fromUtf8("設定.ini");
    ASSERT_TRUE(CreateFolder(Cp932Folder() + "sub"));
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            EXPECT_EQ(chooser.FolderField()->text(), FileNameToScreen(folder_.Path()) + project + QStringLiteral("/"));
            // "sub" typed after the folder shown: the code page 932 folder's subfolder.
            chooser.FolderField()->setFocus();
            chooser.FolderField()->end(false);
            QTest::keyClicks(chooser.FolderField(), QStringLiteral("sub"));
            PressEnterIn(chooser.FolderField());
            EXPECT_EQ(chooser.Folder(), Cp932Folder() + "sub/");
            QTest::mouseClick(chooser.UpButton(), Qt::LeftButton);
            ASSERT_EQ(chooser.Folder(), Cp932Folder());
            // Folders, then files, each in the order of their bytes on disk.
            EXPECT_EQ(Rows(chooser), (QStringList{QStringLiteral("sub"), project, settings}));
            // The code page 932 file's name typed as it shows: a new file, in UTF-8.
            TypeOver(chooser.NameField(), QString::fromUtf8("設定"));
            PressEnterIn(chooser.NameField());
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(true)); });
    const std::string utf8Settings = settings.toStdString();
    EXPECT_EQ(chosen, Cp932Folder() + utf8Settings);

    // Beside a UTF-8 "設定.ini", and ￢ as FA 54 beside ￢ as 81 CA: each row gives its own.
    ASSERT_TRUE(WriteWholeFile(Cp932Folder() + utf8Settings, "[Com]\r\nPort=5\r\n"));
    ASSERT_TRUE(WriteWholeFile(Cp932Folder() + "\xFA\x54.ini", "FA 54"));
    ASSERT_TRUE(WriteWholeFile(Cp932Folder() + "\x81\xCA.ini", "81 CA"));
    const QString fullWidthNot = QString::fromUtf8("￢.ini");
    for (const std::string& row : {kCp932File, utf8Settings, std::string("\xFA\x54.ini"), std::string("\x81\xCA.ini")}) {
        chosen.reset();
        DriveChooser(
            [&](CFileChooser& chooser) {
                EnterCp932Folder(chooser);
                const QStringList rows = Rows(chooser);
                EXPECT_EQ(rows.count(settings), 2);
                EXPECT_EQ(rows.count(fullWidthNot), 2);
                ASSERT_TRUE(ClickRow(chooser, row));
                EXPECT_EQ(chooser.NameField()->text(), FileNameToScreen(row));
                PressEnterIn(chooser.NameField());
            },
            [&] { chosen = screen_.ChooseFile(SettingsFileRequest(false)); });
        EXPECT_EQ(chosen, Cp932Folder() + row);
    }

    // The folder chooser: a code page 932 folder beside a UTF-8 folder of the same look.
    const std::string utf8Project = project.toStdString();
    ASSERT_TRUE(CreateFolder(folder_.Path() + utf8Project));
    FolderDialogRequest request;
    request.initialFolder = folder_.Path();
    for (const std::string& row : {kCp932Folder, utf8Project}) {
        chosen.reset();
        DriveChooser(
            [&](CFileChooser& chooser) {
                EXPECT_EQ(Rows(chooser), (QStringList{project, project}));
                ASSERT_TRUE(ClickRow(chooser, row));
                QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
            },
            [&] { chosen = screen_.ChooseFolder(request); });
        EXPECT_EQ(chosen, folder_.Path() + row);
    }
}

// A folder typed into the name field that cannot be listed is told as the folder field tells
// it, with its name and the cause; the chooser stays where it was, the name as typed.
TEST_F(FileChooser, AFolderTypedIntoTheNameFieldThatCannotBeListedIsTold)
{
    const std::string locked = Cp932Folder() + "locked";
    ASSERT_TRUE(CreateFolder(locked));
    UnreadableFolder unreadable(locked);
    ASSERT_TRUE(unreadable.RefusesListing());
    const QString typed = QStringLiteral("locked");
    QString warned;
    QString fieldAfter;
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            TypeOver(chooser.NameField(), typed);
            warned = AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.NameField()); });
            EXPECT_EQ(chooser.Folder(), Cp932Folder());
            EXPECT_EQ(chooser.FolderField()->text(), FileNameToScreen(Cp932Folder()));
            fieldAfter = chooser.NameField()->text();
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(true)); });
    EXPECT_EQ(warned, QStringLiteral("The folder %1 cannot be opened: Permission denied").arg(FileNameToScreen(locked)));
    EXPECT_EQ(fieldAfter, typed);
    EXPECT_EQ(chosen, std::nullopt);
}

// Clicks the chooser's accept button where no box should come up: a box that does all the same
// is read and closed, so that the test goes on to fail instead of waiting; its text is given,
// empty when none came up.
QString ClickAcceptTellingAnyBox(CFileChooser& chooser)
{
    QString told;
    QObject guard; // no look for a box once the click has returned
    QTimer::singleShot(0, &guard, [&] {
        QMessageBox* box = nullptr;
        if (QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 5000)) {
            told = box->text();
            box->reject();
        }
    });
    QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
    return told;
}

// A folder typed into "Look in:" and not entered is the folder each button acts on: Choose
// chooses it, Save saves into it, Open opens from it, though the chooser lists another folder
// (the one where it was last accepted) until the button is clicked; the field then shows the
// folder taken and its listing is shown.
struct TypedFolderCase {
    const char* button;
    bool folderChooser;
    bool save;
};

void PrintTo(const TypedFolderCase& c, std::ostream* out)
{
    *out << c.button;
}

class FolderTypedAndClicked : public FileChooser, public ::testing::WithParamInterface<TypedFolderCase> {
protected:
    // The folder listed before and the folder typed.
    std::string Listed() const { return folder_.Path() + "old/"; }
    std::string Typed() const { return folder_.Path() + "new"; }

    // Runs the chooser of the case from the folder listed before and drives it.
    std::optional<std::string> Run(const std::function<void(CFileChooser&)>& drive)
    {
        if (!GetParam().folderChooser)
            AcceptOnceInListed();
        std::optional<std::string> chosen;
        DriveChooser(
            [&](CFileChooser& chooser) {
                ASSERT_EQ(chooser.Folder(), Listed());
                EXPECT_EQ(chooser.AcceptButton()->text().remove(QLatin1Char('&')), QString::fromUtf8(GetParam().button));
                drive(chooser);
            },
            [&] {
                if (GetParam().folderChooser) {
                    FolderDialogRequest request;
                    request.initialFolder = Listed();
                    chosen = screen_.ChooseFolder(request);
                } else {
                    chosen = screen_.ChooseFile(SettingsFileRequest(GetParam().save));
                }
            });
        return chosen;
    }

    // A file chooser starts where its kind was last accepted: there, the folder listed before.
    void AcceptOnceInListed()
    {
        DriveChooser(
            [&](CFileChooser& chooser) {
                TypeFolder(chooser, Listed());
                ASSERT_TRUE(ClickRow(chooser, "other.ini"));
                QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton);
            },
            [&] { screen_.ChooseFile(SettingsFileRequest(false)); });
    }

    void SetUp() override
    {
        FileChooser::SetUp();
        ASSERT_TRUE(CreateFolder(Listed()));
        ASSERT_TRUE(CreateFolder(Typed()));
        ASSERT_TRUE(WriteWholeFile(Listed() + "other.ini", "other"));
        // Saving finds no file to replace in either folder; opening finds one in each.
        if (!GetParam().save) {
            ASSERT_TRUE(WriteWholeFile(Listed() + "Pulsewick.ini", "old"));
            ASSERT_TRUE(WriteWholeFile(Typed() + "/Pulsewick.ini", "new"));
        }
    }
};

TEST_P(FolderTypedAndClicked, IsTheFolderActedOn)
{
    QString fieldAfter;
    bool listsTyped = false;
    const std::optional<std::string> chosen = Run([&](CFileChooser& chooser) {
        TypeOver(chooser.FolderField(), FileNameToScreen(Typed()));
        EXPECT_EQ(ClickAcceptTellingAnyBox(chooser), QString());
        fieldAfter = chooser.FolderField()->text();
        listsTyped = chooser.Folder() == Typed() + "/";
    });
    const std::string expected = GetParam().folderChooser ? Typed() : Typed() + "/Pulsewick.ini";
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(listsTyped);
    EXPECT_EQ(fieldAfter, FileNameToScreen(Typed() + "/"));
}

// A folder typed that cannot be listed is told as Enter in the field tells it, and the chooser
// stays open on the folder listed before, which the field shows again; a folder that is not
// there is told as not found.
TEST_P(FolderTypedAndClicked, ThatCannotBeListedIsToldAndTheChooserStays)
{
    UnreadableFolder unreadable(Typed());
    ASSERT_TRUE(unreadable.RefusesListing());
    QStringList warned;
    bool stillOpen = false;
    QString fieldAfter;
    std::string listedAfter;
    const std::optional<std::string> chosen = Run([&](CFileChooser& chooser) {
        TypeOver(chooser.FolderField(), FileNameToScreen(Typed()));
        warned << AnswerBox(QMessageBox::Ok, [&] { QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton); });
        stillOpen = chooser.isVisible();
        fieldAfter = chooser.FolderField()->text();
        listedAfter = chooser.Folder();
        TypeOver(chooser.FolderField(), FileNameToScreen(folder_.Path() + "gone"));
        warned << AnswerBox(QMessageBox::Ok, [&] { QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton); });
        stillOpen = stillOpen && chooser.isVisible();
        // Enter in the field tells the same.
        TypeOver(chooser.FolderField(), FileNameToScreen(Typed()));
        warned << AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.FolderField()); });
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(fieldAfter, FileNameToScreen(Listed()));
    EXPECT_EQ(listedAfter, Listed());
    ASSERT_EQ(warned.size(), 3);
    EXPECT_EQ(warned[0], QStringLiteral("The folder %1 cannot be opened: Permission denied").arg(FileNameToScreen(Typed())));
    EXPECT_TRUE(warned[1].startsWith(FileNameToScreen(folder_.Path() + "gone") + QStringLiteral("\nDirectory not found.")))
        << warned[1].toStdString();
    EXPECT_EQ(warned[2], warned[0]);
}

INSTANTIATE_TEST_SUITE_P(EachButton, FolderTypedAndClicked,
                         ::testing::Values(TypedFolderCase{"Choose", true, false},
                                           TypedFolderCase{"Save", false, true},
                                           TypedFolderCase{"Open", false, false}),
                         [](const auto& info) { return std::string(info.param.button); });

// A file's row double-clicked is the listed folder's file, though another folder was typed into
// "Look in:" since: the field shows the listed folder again, and that file is opened.
TEST_F(FileChooser, AFileRowDoubleClickedIsTheListedFoldersWhateverWasTyped)
{
    const std::string typed = folder_.Path() + "new";
    ASSERT_TRUE(CreateFolder(typed));
    ASSERT_TRUE(WriteWholeFile(typed + "/" + kCp932File, "new"));
    std::optional<std::string> chosen;
    QString fieldAfter;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            TypeOver(chooser.FolderField(), FileNameToScreen(typed));
            ASSERT_TRUE(DoubleClickRow(chooser, kCp932File));
            fieldAfter = chooser.FolderField()->text();
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(false)); });
    EXPECT_EQ(chosen, Cp932Folder() + kCp932File);
    EXPECT_EQ(fieldAfter, FileNameToScreen(Cp932Folder()));
}

// Runs `raise`; a box that comes up is answered with that button when it has one, else closed,
// so that a box the test does not expect fails the test instead of waiting; its text is given,
// empty when none came up.
QString AnswerAnyBox(QMessageBox::StandardButton answer, const std::function<void()>& raise)
{
    QString told;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        QMessageBox* box = nullptr;
        if (QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 5000)) {
            told = box->text();
            if (box->button(answer))
                box->button(answer)->click();
            else
                box->reject();
        }
    });
    raise();
    return told;
}

// A row acted on, by a double click or by Enter on the list with the row selected, is the
// listed folder's entry though another folder, which holds no such entry, was typed into
// "Look in:" and not entered: Open opens that file, Save asks whether to replace it there, and
// Choose takes the listed folder's folder. The field shows the listed folder again.
struct RowActedOnCase {
    const char* way;
    bool enter; // else a double click
    bool folderChooser;
    bool save;
};

void PrintTo(const RowActedOnCase& c, std::ostream* out)
{
    *out << c.way;
}

class RowActedOn : public FileChooser, public ::testing::WithParamInterface<RowActedOnCase> {};

TEST_P(RowActedOn, IsTheListedFoldersWhateverWasTyped)
{
    const RowActedOnCase& c = GetParam();
    const std::string typed = folder_.Path() + "typed";
    ASSERT_TRUE(CreateFolder(typed));
    // The row: the chosen settings file, or in a folder chooser the folder below.
    const std::string row = c.folderChooser ? kCp932Folder : kCp932File;
    std::optional<std::string> chosen;
    QString asked;
    QString fieldAfter;
    DriveChooser(
        [&](CFileChooser& chooser) {
            if (c.folderChooser) { // where Enter on a folder's row chooses it, a double click opens it
                TypeFolder(chooser, folder_.Path());
                ASSERT_TRUE(DoubleClickRow(chooser, kCp932Folder));
                ASSERT_EQ(chooser.Folder(), Cp932Folder());
            } else {
                EnterCp932Folder(chooser);
            }
            TypeOver(chooser.FolderField(), FileNameToScreen(typed));
            if (c.enter)
                ASSERT_TRUE(ClickRow(chooser, row));
            asked = AnswerAnyBox(QMessageBox::Yes, [&] {
                if (c.enter)
                    PressEnterIn(chooser.Entries());
                else
                    DoubleClickRow(chooser, row);
            });
            fieldAfter = chooser.FolderField()->text();
        },
        [&] {
            if (c.folderChooser)
                chosen = screen_.ChooseFolder(FolderDialogRequest{});
            else
                chosen = screen_.ChooseFile(SettingsFileRequest(c.save));
        });
    EXPECT_EQ(chosen, Cp932Folder() + row);
    EXPECT_EQ(asked, c.save ? QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                  .arg(FileNameToScreen(Cp932Folder() + kCp932File))
                            : QString());
    EXPECT_EQ(fieldAfter, FileNameToScreen(Cp932Folder()));
}

INSTANTIATE_TEST_SUITE_P(EachWay, RowActedOn,
                         ::testing::Values(RowActedOnCase{"OpenDoubleClick", false, false, false},
                                           RowActedOnCase{"OpenEnter", true, false, false},
                                           RowActedOnCase{"SaveDoubleClick", false, false, true},
                                           RowActedOnCase{"SaveEnter", true, false, true},
                                           RowActedOnCase{"ChooseEnter", true, true, false}),
                         [](const auto& info) { return std::string(info.param.way); });

// The name a row put into the name field is that listing's: once another folder is listed, the
// name is the text it shows, so the file of that name there, a UTF-8 "設定.ini", is opened, or
// asked about and saved over, not the code page 932 bytes of the row clicked before.
TEST_F(FileChooser, ARowsNameIsTheTextItShowsOnceAnotherFolderIsListed)
{
    const std::string other = folder_.Path() + "other/";
    const std::string utf8File = "\xE8\xA8\xAD\xE5\xAE\x9A.ini"; // 設定.ini
    ASSERT_TRUE(CreateFolder(other));
    ASSERT_TRUE(WriteWholeFile(other + utf8File, "utf-8"));
    for (const bool save : {false, true}) {
        std::optional<std::string> chosen;
        QString told;
        DriveChooser(
            [&](CFileChooser& chooser) {
                EnterCp932Folder(chooser);
                ASSERT_TRUE(ClickRow(chooser, kCp932File));
                TypeFolder(chooser, other);
                ASSERT_EQ(chooser.Folder(), other);
                ASSERT_EQ(chooser.NameField()->text(), FileNameToScreen(utf8File));
                told = AnswerAnyBox(QMessageBox::Yes,
                                    [&] { QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton); });
            },
            [&] { chosen = screen_.ChooseFile(SettingsFileRequest(save)); });
        EXPECT_EQ(chosen, other + utf8File) << save;
        EXPECT_EQ(told, save ? QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                   .arg(FileNameToScreen(other + utf8File))
                             : QString())
            << save;
    }
}

// The up button goes above the folder typed into "Look in:", not above the one listed before.
TEST_F(FileChooser, TheUpButtonGoesAboveTheFolderTyped)
{
    const std::string typed = folder_.Path() + "one/two";
    ASSERT_TRUE(CreateFolders(typed));
    std::string listed;
    QString fieldAfter;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            TypeOver(chooser.FolderField(), FileNameToScreen(typed));
            QTest::mouseClick(chooser.UpButton(), Qt::LeftButton);
            listed = chooser.Folder();
            fieldAfter = chooser.FolderField()->text();
        },
        [&] { screen_.ChooseFile(SettingsFileRequest(false)); });
    EXPECT_EQ(listed, folder_.Path() + "one/");
    EXPECT_EQ(fieldAfter, FileNameToScreen(folder_.Path() + "one/"));
}

// Saving over a file in a folder typed and not entered asks about the file in that folder,
// named with its folder; No keeps the chooser open there.
TEST_F(FileChooser, TheReplaceQuestionNamesTheFolderTyped)
{
    const std::string typed = folder_.Path() + "new";
    ASSERT_TRUE(CreateFolder(typed));
    ASSERT_TRUE(WriteWholeFile(typed + "/Pulsewick.ini", "new"));
    QString asked;
    bool stillOpen = false;
    std::optional<std::string> chosen;
    DriveChooser(
        [&](CFileChooser& chooser) {
            EnterCp932Folder(chooser);
            TypeOver(chooser.FolderField(), FileNameToScreen(typed));
            asked = AnswerBox(QMessageBox::No, [&] { QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton); });
            stillOpen = chooser.isVisible();
            EXPECT_EQ(chooser.Folder(), typed + "/");
            AnswerBox(QMessageBox::Yes, [&] { QTest::mouseClick(chooser.AcceptButton(), Qt::LeftButton); });
        },
        [&] { chosen = screen_.ChooseFile(SettingsFileRequest(true)); });
    EXPECT_EQ(asked, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                         .arg(FileNameToScreen(typed + "/Pulsewick.ini")));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chosen, typed + "/Pulsewick.ini");
}

// A code page 932 folder shown in "Look in:" and edited there, in the middle or at its end, as
// a user edits it, then the button clicked: the names left as they were keep their bytes, so
// the folder is found and acted on.
TEST_F(FileChooser, ACodePage932FolderEditedInTheFieldIsFound)
{
    for (const char* parent : {"one/", "two/"})
        ASSERT_TRUE(CreateFolders(folder_.Path() + parent + kCp932Folder));
    ASSERT_TRUE(WriteWholeFile(folder_.Path() + "two/" + kCp932Folder + "/Pulsewick.ini", "two"));
    const QString shownBase = FileNameToScreen(folder_.Path());
    const QString shownProject = shownBase + QStringLiteral("one/") + QString::fromUtf8("プロジェクト/");
    enum class Kind { folder, save, open };
    struct Case {
        const char* what;
        Kind kind;
        bool middle; // "one" typed over with "two"; else the closing '/' taken out
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"Choose, the middle edited", Kind::folder, true, folder_.Path() + "two/" + kCp932Folder},
        {"Choose, the end edited", Kind::folder, false, folder_.Path() + "one/" + kCp932Folder},
        {"Save, the end edited", Kind::save, false, folder_.Path() + "one/" + kCp932Folder + "/Pulsewick.ini"},
        {"Open, the middle edited", Kind::open, true, folder_.Path() + "two/" + kCp932Folder + "/Pulsewick.ini"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> chosen;
        DriveChooser(
            [&](CFileChooser& chooser) {
                if (c.kind != Kind::folder) { // into the folder by its row, which no keyboard types
                    TypeFolder(chooser, folder_.Path() + "one/");
                    ASSERT_TRUE(DoubleClickRow(chooser, kCp932Folder));
                }
                QLineEdit* field = chooser.FolderField();
                ASSERT_EQ(field->text(), shownProject);
                QTest::mouseClick(field, Qt::LeftButton);
                if (c.middle) {
                    field->setCursorPosition(static_cast<int>(shownBase.size()));
                    for (int i = 0; i < 3; ++i)
                        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
                    ASSERT_EQ(field->selectedText(), QStringLiteral("one"));
                    QTest::keyClicks(field, QStringLiteral("two"));
                } else {
                    field->end(false);
                    QTest::keyClick(field, Qt::Key_Backspace);
                }
                EXPECT_EQ(ClickAcceptTellingAnyBox(chooser), QString()) << c.what;
            },
            [&] {
                if (c.kind == Kind::folder) {
                    FolderDialogRequest request;
                    request.initialFolder = folder_.Path() + "one/" + kCp932Folder;
                    chosen = screen_.ChooseFolder(request);
                } else {
                    chosen = screen_.ChooseFile(SettingsFileRequest(c.kind == Kind::save));
                }
            });
        EXPECT_EQ(chosen, c.chosen) << c.what;
    }
}

} // namespace
