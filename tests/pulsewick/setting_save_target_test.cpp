// Setting Save from the settings dialog, opened from the main dialog's menu, onto a path where
// a symbolic link or a named pipe stands: the link's file gets the settings and the link stays;
// the pipe is refused as no file and stays a pipe.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>

#include "Pulsewick/pulsewick_strings.h"
#include "tests/pulsewick/pulsewick_fixture.h"
#include "tests/support/file_type.h"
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

} // namespace
