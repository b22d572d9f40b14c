// What waits for the user goes through the dialog host: a test answers it and reads what
// was asked. Message boxes by string id, the shared classes' messages, file choosers,
// modal dialogs, and the profile in the per-user settings store.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/user_settings.h"
#include "tests/common/scoped_environment.h"
#include "tests/ui/test_dialogs.h"
#include "ui/scripted_dialog_host.h"
#include "ui/window_message_sink.h"

namespace {

using namespace test_dialogs;

class DialogHost : public ::testing::Test {
protected:
    CScriptedDialogHost host_;
    CWinApp english_{"Test", kStrings, host_, LanguageId::English};
    CWinApp japanese_{"Test", kStrings, host_, LanguageId::Japanese};
};

TEST_F(DialogHost, MessageBoxesByStringIdAreAnsweredAndKept)
{
    QWidget owner;
    host_.QueueMessageAnswer(IDCANCEL);
    EXPECT_EQ(english_.MessageBoxById(&owner, 1, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(japanese_.MessageBoxById(nullptr, 1), IDOK); // nothing queued: OK
    EXPECT_EQ(english_.MessageBoxById(&owner, 99), 0);      // no such string: no box

    ASSERT_EQ(host_.Messages().size(), 2u);
    const MessageBoxRequest& first = host_.Messages()[0];
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.text, QStringLiteral("First"));
    EXPECT_EQ(first.caption, QStringLiteral("Test"));
    EXPECT_EQ(first.type, unsigned{MB_OKCANCEL});
    EXPECT_EQ(first.textId, 1u);
    EXPECT_EQ(host_.Messages()[1].text, QString::fromUtf8("最初"));
    EXPECT_EQ(host_.Messages()[1].owner, nullptr);
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{1, 1}));
}

TEST_F(DialogHost, TheSharedClassesMessagesLandInTheStringTable)
{
    QWidget window;
    CWindowMessageSink sink(japanese_, &window);
    sink.ShowMessage({2, 0, MessageOwner::Caller, "loader", ".exe is executing", {}});
    sink.ShowMessage({1, 1, MessageOwner::None, {}, "First", {}});
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8("loader.exe が実行中です"));
    EXPECT_EQ(host_.Messages()[0].owner, &window);
    // Without a caption of its own, the box carries the program's.
    EXPECT_EQ(host_.Messages()[0].caption, japanese_.Caption());
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Test"));
    EXPECT_EQ(host_.Messages()[0].textId, 2u);
    EXPECT_EQ(host_.Messages()[1].owner, nullptr);
    EXPECT_EQ(host_.Messages()[1].caption, QString::fromUtf8("最初"));
}

// A file that a shared class could not handle is told on a line of its own between the prefix
// and the text: what could not be done, the name as it is on disk, and the cause in the
// interface's language.
TEST_F(DialogHost, AFileFailureOfTheSharedClassesIsToldInTheInterfacesLanguage)
{
    MessageRequest request;
    request.textId = 1;
    request.failure = {3, "/tmp/\xe3\x83\xad\xe3\x83\xbc/a.typ", EFBIG};
    CWindowMessageSink(english_, nullptr).ShowMessage(request);
    CWindowMessageSink(japanese_, nullptr).ShowMessage(request);
    request.prefix = "\xe8\xa1\xa8:"; // a name, as the disk holds it
    request.failure.error = ENOSPC;
    CWindowMessageSink(japanese_, nullptr).ShowMessage(request);
    ASSERT_EQ(host_.Messages().size(), 3u);
    EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8("cannot write /tmp/ロー/a.typ: File too large\nFirst"));
    EXPECT_EQ(host_.Messages()[1].text,
              QString::fromUtf8("/tmp/ロー/a.typ に書き込めません: ファイルが大きすぎます\n最初"));
    EXPECT_EQ(host_.Messages()[2].text,
              QString::fromUtf8("表:/tmp/ロー/a.typ に書き込めません: デバイスに空き領域がありません\n最初"));
}

TEST_F(DialogHost, FileChoosersAreAnsweredAndKept)
{
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save");
    request.flags = OFN_OVERWRITEPROMPT;
    host_.QueueFile(std::string("/tmp/x.ini"));
    EXPECT_EQ(host_.ChooseFile(request), std::string("/tmp/x.ini"));
    EXPECT_EQ(host_.ChooseFile(request), std::nullopt); // nothing queued: cancelled
    ASSERT_EQ(host_.FileRequests().size(), 2u);
    EXPECT_TRUE(host_.FileRequests()[0].save);
    EXPECT_EQ(host_.FileRequests()[0].title, QStringLiteral("Save"));
}

TEST_F(DialogHost, FolderChoosersAreAnsweredAndKept)
{
    FolderDialogRequest request;
    request.title = QStringLiteral("Select a folder");
    request.initialFolder = "/tmp/start";
    request.includeFiles = true;
    // A chosen path is handed over whole, however long.
    const std::string deep = "/tmp/" + std::string(300, 'x');
    host_.QueueFolder(deep);
    EXPECT_EQ(host_.ChooseFolder(request), deep);
    EXPECT_EQ(host_.ChooseFolder(FolderDialogRequest{}), std::nullopt); // nothing queued: cancelled
    ASSERT_EQ(host_.FolderRequests().size(), 2u);
    EXPECT_EQ(host_.FolderRequests()[0].title, QStringLiteral("Select a folder"));
    EXPECT_EQ(host_.FolderRequests()[0].initialFolder, "/tmp/start");
    EXPECT_TRUE(host_.FolderRequests()[0].includeFiles);
    EXPECT_FALSE(host_.FolderRequests()[1].includeFiles);
    EXPECT_TRUE(host_.FileRequests().empty());
}

TEST_F(DialogHost, ModalDialogsRunTheirScripts)
{
    RecordingDialog answered(english_, kPlain);
    host_.QueueModal([](CDialog& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        dialog.SetDlgItemText(kEdit, QStringLiteral("typed"));
        dialog.OnCommand(IDOK);
    });
    EXPECT_EQ(answered.DoModal(), IDOK);
    EXPECT_EQ(answered.initialised, 1);
    EXPECT_EQ(answered.GetDlgItemText(kEdit), QStringLiteral("typed"));
    EXPECT_FALSE(answered.isVisible());

    // Without a script, or with one that leaves it open, the dialog ends with IDCANCEL.
    RecordingDialog unanswered(english_, kPlain);
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    host_.QueueModal([](CDialog&) {});
    RecordingDialog leftOpen(english_, kWithMenu);
    EXPECT_EQ(leftOpen.DoModal(), IDCANCEL);

    // A dialog that ends in its initialisation does not take a script.
    host_.QueueModal([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    RecordingDialog ended(english_, kPlain);
    ended.endAtOnce = true;
    EXPECT_EQ(ended.DoModal(), IDOK);

    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{1, 1, 2, 1}));
}

TEST(Profile, TheProgramsValuesLieInItsSettingsFile)
{
    TempFolder settings;
    ScopedVariable moved(kUserSettingsFolderVariable, settings.Path().c_str());
    CScriptedDialogHost host;
    CWinApp app("Program", kStrings, host, LanguageId::English);
    app.SetRegistryKey("Company");
    EXPECT_EQ(app.Profile().Path(), settings.Path() + "Company/Program.ini");

    EXPECT_EQ(app.GetProfileInt("Section", "m_Value", 7), 7);
    EXPECT_EQ(app.GetProfileString("Section", "m_Text", "none"), "none");
    ASSERT_TRUE(app.WriteProfileInt("Section", "m_Value", -42));
    ASSERT_TRUE(app.WriteProfileString("Section", "m_Text", "COM3"));
    EXPECT_EQ(app.GetProfileInt("Section", "m_Value", 7), -42);
    EXPECT_EQ(app.GetProfileString("Section", "m_Text", "none"), "COM3");

    std::string file;
    ASSERT_TRUE(ReadWholeFile(app.Profile().Path(), file));
    EXPECT_EQ(file, "[Section]\r\nm_Value=-42\r\nm_Text=COM3\r\n");
}

} // namespace
