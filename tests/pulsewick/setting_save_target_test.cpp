// Setting Save from the settings dialog, opened from the main dialog's menu, onto a path where
// a symbolic link or a named pipe stands: the link's file gets the settings and the link stays;
// the pipe is refused as no file and stays a pipe. A writable file in a folder that takes no new
// file is refused with that folder named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>

#include "Pulsewick/pulsewick_strings.h"
#include "tests/pulsewick/pulsewick_fixture.h"
#include "tests/support/file_type.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "ui/menu.h"

namespace {

class SettingSaveTarget : public PulsewickTest {
protected:
    // Opens the settings from the menu, saves into `path` with Setting Save and cancels.
    void SaveFromTheMenu(CPulsewickDlg& dialog, const std::string& path)
    {
        host_.QueueModal([this, path](CDialog& settings) {
            host_.QueueFile(path);
            settings.Item<QPushButton>(IDC_SAVE_SETTING)->click();
            settings.OnCommand(IDCANCEL);
        });
        dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
    }

    TempFolder files_;
};

TEST_F(SettingSaveTarget, ALinkIsFollowedToItsFileAndStays)
{
    const std::string target = files_.Path() + "kept/Pulsewick.ini";
    const std::string link = files_.Path() + "Pulsewick.ini";
    ASSERT_TRUE(CreateFolders(files_.Path() + "kept"));
    ASSERT_TRUE(WriteWholeFile(target, "the old settings\r\n"));
    ASSERT_EQ(::symlink("kept/Pulsewick.ini", link.c_str()), 0);
    RunProgram([&](CPulsewickDlg& dialog) { SaveFromTheMenu(dialog, link); });
    EXPECT_TRUE(host_.MessageIds().empty());
    EXPECT_TRUE(Is(link, S_IFLNK));
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(target, saved));
    EXPECT_EQ(saved.rfind("***** Signal Type Setting Data start *****\r\n", 0), 0u) << saved;
    EXPECT_EQ(ListTree(files_.Path() + "kept"), "Pulsewick.ini\n");
}

// A settings file kept private, or of another owner and group, stays so when it is saved over.
TEST_F(SettingSaveTarget, AFileSavedOverKeepsItsModeOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner and group is made with chown, which needs root";
    const std::string path = files_.Path() + "Pulsewick.ini";
    const struct {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } owners[] = {{0, 0, 0600}, {4321, 5432, 0640}};
    RunProgram([&](CPulsewickDlg& dialog) {
        for (const auto& owner : owners) {
            ASSERT_TRUE(WriteWholeFile(path, "the old settings\r\n"));
            ASSERT_EQ(::chown(path.c_str(), owner.uid, owner.gid), 0);
            ASSERT_EQ(::chmod(path.c_str(), owner.mode), 0);
            SaveFromTheMenu(dialog, path);
            std::string saved;
            ASSERT_TRUE(ReadWholeFile(path, saved));
            EXPECT_EQ(saved.rfind("***** Signal Type Setting Data start *****\r\n", 0), 0u) << saved;
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, owner.uid);
            EXPECT_EQ(st.st_gid, owner.gid);
            EXPECT_EQ(st.st_mode & 07777, owner.mode);
        }
    });
    EXPECT_TRUE(host_.MessageIds().empty());
}

TEST_F(SettingSaveTarget, ANamedPipeIsRefusedAndStays)
{
    const std::string pipe = files_.Path() + "Pulsewick.ini";
    const std::string link = files_.Path() + "link.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("Pulsewick.ini", link.c_str()), 0);
    RunProgram([&](CPulsewickDlg& dialog) {
        SaveFromTheMenu(dialog, pipe);
        SaveFromTheMenu(dialog, link);
    });
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SAVE_FAILED, IDS_SAVE_FAILED}));
    EXPECT_TRUE(Is(pipe, S_IFIFO));
    EXPECT_TRUE(Is(link, S_IFLNK));
}

// The settings file is written beside its place and renamed over it: in a read-only folder a
// file that could itself be written cannot be replaced, and the message says it is the folder
// (the one of the file a link names, through a link, whether that file stands there yet or not)
// that refuses, not the file. The files stay as they were and no file is made.
TEST_F(SettingSaveTarget, AReadOnlyFolderOfAWritableFileIsNamed)
{
    const std::string folder = files_.Path() + "read-only/";
    const std::string file = folder + "Pulsewick.ini";
    const std::string link = files_.Path() + "link.ini";
    ASSERT_TRUE(CreateFolders(folder));
    ASSERT_TRUE(WriteWholeFile(file, "the old settings\r\n"));
    ASSERT_EQ(::symlink("read-only/Pulsewick.ini", link.c_str()), 0);
    const std::string dangling = files_.Path() + "new.ini";
    ASSERT_EQ(::symlink("read-only/new.ini", dangling.c_str()), 0);
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        host_.ClearMessages();
        app_ = MakeApp(language);
        RunProgram([&](CPulsewickDlg& dialog) {
            ReadOnlyFolder readOnly(folder);
            ASSERT_TRUE(readOnly.RefusesNewFile());
            ASSERT_EQ(::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS), 0) << "the file itself can be written";
            SaveFromTheMenu(dialog, file);
            SaveFromTheMenu(dialog, link);
            SaveFromTheMenu(dialog, dangling);
        });
        const bool japanese = language == LanguageId::Japanese;
        const auto told = [&](const std::string& chosen) {
            return (japanese ? QStringLiteral("設定の保存に失敗しました。\n%1: フォルダ %2 に新しいファイルを作成できません (%3)。")
                             : QStringLiteral("It failed in the preservation of the setting.\n%1: Its folder %2 does not "
                                              "take new files (%3)."))
                .arg(QString::fromStdString(chosen), QString::fromStdString(folder),
                     japanese ? QStringLiteral("アクセスが拒否されました") : QStringLiteral("Permission denied"));
        };
        const std::string chosen[] = {file, link, dangling};
        ASSERT_EQ(host_.Messages().size(), std::size(chosen));
        for (size_t i = 0; i < std::size(chosen); ++i) {
            EXPECT_EQ(host_.Messages()[i].textId, IDS_SAVE_FAILED);
            EXPECT_EQ(host_.Messages()[i].text, told(chosen[i]));
        }
    }
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(file, kept));
    EXPECT_EQ(kept, "the old settings\r\n");
    EXPECT_TRUE(Is(link, S_IFLNK));
    EXPECT_EQ(ListTree(folder), "Pulsewick.ini\n");
}

} // namespace
