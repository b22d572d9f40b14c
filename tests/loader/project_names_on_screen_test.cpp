// File names in the loader's project messages and checks, as the user meets them: the names
// in front of a message (a link's path, the missing files) are shown as the file system holds
// them, also below a program folder of a Japanese name; a pipe chosen as the project file is
// refused as no project file; the project dialog takes every awkward name character.
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>
#include <QLineEdit>

#include "loader/dlg_paramup.h"
#include "loader/dlg_project.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/awkward_names.h"
#include "tests/support/temp_folder.h"
#include "ui/screen_text.h"

namespace {

class ProjectNamesOnScreenTest : public LoaderTest {
protected:
    // The program folder is named プログラム (UTF-8, as the disk holds it).
    ProjectNamesOnScreenTest() : LoaderTest("\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\xA0") {}
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    std::string WorkArea() const { return program_.Path() + "project/"; }
    static void Put(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    // Opens the project file through the File menu as the user chooses it.
    void OpenFromMenu(const std::string& apx)
    {
        host_.ClearMessages();
        host_.QueueFile(apx);
        TriggerMenuItem(ID_PROJECT_OPEN);
    }
    QString OnlyMessage() const
    {
        EXPECT_EQ(host_.Messages().size(), 1u);
        return host_.Messages().empty() ? QString() : host_.Messages()[0].text;
    }

    TempFolder projects_;
};

TEST_F(ProjectNamesOnScreenTest, ALinkInTheWorkAreaIsNamedByItsPathAsTheDiskHoldsIt)
{
    Put(projects_.Path() + "p/p.apx", "param\\system.sys\n");
    Put(projects_.Path() + "p/param/system.sys", "sys");
    Put(projects_.Path() + "elsewhere/keep", "x");
    ASSERT_TRUE(CreateFolders(WorkArea()));
    ASSERT_EQ(::symlink((projects_.Path() + "elsewhere").c_str(), (WorkArea() + "param").c_str()), 0);
    OpenFromMenu(projects_.Path() + "p/p.apx");
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_LINK_REFUSED});
    const QString expected =
        QStringLiteral("\"") + QString::fromUtf8((WorkArea() + "param").c_str()) + QStringLiteral("\" is a symbolic link.");
    EXPECT_TRUE(OnlyMessage().startsWith(expected)) << OnlyMessage().toStdString();
}

TEST_F(ProjectNamesOnScreenTest, MissingFilesOfUtf8NamesAreListedAsTheyAreNamed)
{
    // あ.typ and テスト are listed; only system.sys is there.
    Put(projects_.Path() + "p/p.apx",
        "param\\system.sys\nparam\\\xE3\x81\x82.typ\nimage\\snapshot\\\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\n");
    Put(projects_.Path() + "p/param/system.sys", "sys");
    OpenFromMenu(projects_.Path() + "p/p.apx");
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_FILES_MISSING});
    EXPECT_EQ(OnlyMessage(), QStringLiteral("param\\\u3042.typ\nimage\\snapshot\\\u30C6\u30B9\u30C8\n"
                                            "The files above, listed in the project, are missing or cannot be read; "
                                            "the project was opened without them."));
    EXPECT_EQ(app_->ProjectName(), "p");
}

// A named pipe chosen under a project file's name: no project file, said so and named, at
// once (nothing waits on the pipe); the project that was open stays.
TEST_F(ProjectNamesOnScreenTest, APipeChosenAsTheProjectFileIsRefusedAsNoProjectFile)
{
    const std::string pipe = projects_.Path() + "\xE3\x81\x82.apx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    OpenFromMenu(pipe);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_NOT_REGULAR});
    EXPECT_EQ(OnlyMessage(), QStringLiteral("\"") + QString::fromUtf8(pipe.c_str()) +
                                 QStringLiteral("\" is not a project file: it is not a regular file (a folder, a "
                                                "pipe or a device). Nothing was opened."));
    EXPECT_TRUE(app_->ProjectName().empty());
}

// Every awkward name character makes a project name the dialog takes: a '\' or '|' that is
// the second byte of a code page 932 character belongs to it.
TEST_F(ProjectNamesOnScreenTest, TheProjectDialogTakesEveryAwkwardNameCharacter)
{
    CDlgProject dialog(*app_);
    dialog.InitDialog();
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        dialog.SetDlgItemText(IDC_PROJECT_NAME, FileNameToScreen("p" + awkward.text));
        dialog.SetDlgItemText(IDC_PROJECT_PLACE, FileNameToScreen(projects_.Path()));
        // Bytes that are well-formed UTF-8 as well read as UTF-8 on disk, where they end in a
        // '\\' or '|' of their own: that name is refused as any name with one.
        EXPECT_EQ(dialog.GetDlgItem(IDOK)->isEnabled(), !awkward.cp932AlsoUtf8) << awkward.what;
    }
    // A '\' or '|' of its own is still refused.
    for (const char* refused : {"p\\q", "p|q"}) {
        dialog.SetDlgItemText(IDC_PROJECT_NAME, QString::fromUtf8(refused));
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->isEnabled()) << refused;
    }
}

// A place of a code page 932 name, chosen with Browse, shows as its characters in the place
// field, and the field read back is the folder's bytes: OK makes the project there and keeps
// the place, which the next opening shows the same way. A project name is typed, so it is new
// and UTF-8, though a folder of code page 932 bytes in the place shows the same text; a folder
// typed after the place shown lies in the place, and the place typed over as it shows is that
// place still.
TEST_F(ProjectNamesOnScreenTest, APlaceOfACodePage932NameShowsItsCharactersAndKeepsItsBytes)
{
    const std::string place = projects_.Path() + "\x83\x76\x83\x8d\x83\x57\x83\x46\x83\x4e\x83\x67/"; // プロジェクト
    ASSERT_TRUE(CreateFolder(place));
    ASSERT_TRUE(CreateFolder(place + "\x8c\x9f\x8d\xb8")); // 検査 in code page 932
    const QString shown = FileNameToScreen(projects_.Path()) + QString::fromUtf8("プロジェクト/");
    EXPECT_EQ(FileNameToScreen(place + "\x8c\x9f\x8d\xb8"), shown + QString::fromUtf8("検査"));
    {
        CDlgProject dialog(*app_);
        dialog.InitDialog();
        host_.QueueFolder(place);
        dialog.Item<QPushButton>(IDC_PROJECT_BROWSE)->click();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PROJECT_PLACE), shown);
        dialog.SetDlgItemText(IDC_PROJECT_NAME, QString::fromUtf8("検査"));
        ASSERT_TRUE(dialog.GetDlgItem(IDOK)->isEnabled());
        dialog.Item<QPushButton>(IDOK)->click();
        EXPECT_EQ(dialog.Result(), IDOK);
    }
    EXPECT_EQ(app_->ProjectFolder(), place + "\xE6\xA4\x9C\xE6\x9F\xBB/");
    {
        CDlgProject again(*app_);
        again.InitDialog();
        EXPECT_EQ(again.GetDlgItemText(IDC_PROJECT_PLACE), shown);
        // A subfolder typed after the place shown: below the code page 932 folder.
        ASSERT_TRUE(CreateFolder(place + "sub"));
        auto* placeField = again.Item<QLineEdit>(IDC_PROJECT_PLACE);
        placeField->end(false);
        placeField->insert(QStringLiteral("sub/"));
        again.SetDlgItemText(IDC_PROJECT_NAME, QStringLiteral("a"));
        ASSERT_TRUE(again.GetDlgItem(IDOK)->isEnabled());
        again.Item<QPushButton>(IDOK)->click();
    }
    EXPECT_EQ(app_->ProjectFolder(), place + "sub/a/");
    // The place typed over as it shows, every name where it stood: the folder it shows, whose
    // bytes the field still holds. A name typed in its place that differs becomes UTF-8, a
    // folder which is not there.
    {
        CDlgProject typed(*app_);
        typed.InitDialog();
        typed.Item<QLineEdit>(IDC_PROJECT_PLACE)->setText(shown);
        typed.SetDlgItemText(IDC_PROJECT_NAME, QStringLiteral("b"));
        ASSERT_TRUE(typed.GetDlgItem(IDOK)->isEnabled());
        typed.Item<QPushButton>(IDOK)->click();
    }
    EXPECT_EQ(app_->ProjectFolder(), place + "b/");
    CDlgProject other(*app_);
    other.InitDialog();
    other.Item<QLineEdit>(IDC_PROJECT_PLACE)->setText(FileNameToScreen(projects_.Path()) + QString::fromUtf8("プロジェクタ/"));
    other.SetDlgItemText(IDC_PROJECT_NAME, QStringLiteral("a"));
    EXPECT_FALSE(other.GetDlgItem(IDOK)->isEnabled());
}

// Every message of the loader has an English text of its own and a Japanese one: no id is in
// one language only, and no English text is Japanese.
TEST(LoaderStringTable, EveryMessageHasAnEnglishAndAJapaneseText)
{
    std::set<uint32_t> ids;
    for (const StringEntry& entry : LoaderStrings()) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(ids.insert(entry.id).second) << "the id stands twice";
        ASSERT_NE(entry.english, nullptr);
        ASSERT_NE(entry.japanese, nullptr);
        EXPECT_NE(std::string(entry.english), "");
        EXPECT_NE(std::string(entry.japanese), "");
        for (const char c : std::string(entry.english))
            EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "not English: " << entry.english;
    }
    // Every text a transfer error shows, the data version's two included, is in the table.
    for (int code = 1; code <= 48; ++code)
        EXPECT_EQ(ids.count(CDlgParamup::TransferErrorText(code)), 1u) << code;
    for (const ProjectMessageText& text : ProjectFilesTexts())
        EXPECT_EQ(ids.count(text.id), 1u) << text.id;
}

} // namespace
