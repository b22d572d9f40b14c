// The version-up command copies the chosen upgrade into versionup/ first: a copy that cannot be
// made is told with the file (or folder) it stopped at and the cause, in front of the text.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/screen_text.h"

namespace {

class UpgradeCopyTest : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }
};

TEST_F(UpgradeCopyTest, AnUpgradeThatCannotBeCopiedNamesTheFileAndTheCause)
{
    TempFolder source;
    const std::string up = source.Path();
    const std::string versionUp = program_.Path() + "versionup";
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string told; // the action with the path
        const char* cause;
    };
    const Case cases[] = {
        {"no firmware file", [] {}, "cannot read " + up + "*.mot", "No such file or directory"},
        {"no upgrade.inf", [&] { ASSERT_TRUE(WriteWholeFile(up + "fpga.mot", "S0")); },
         "cannot read " + up + "upgrade.inf", "No such file or directory"},
        {"a firmware file that is a named pipe",
         [&] {
             ASSERT_TRUE(WriteWholeFile(up + "upgrade.inf", "fpga\r\nboot\r\n"));
             ASSERT_EQ(::mkfifo((up + "boot.mot").c_str(), 0644), 0);
         },
         "cannot read " + up + "boot.mot", "Not a regular file (a named pipe, a device or a socket)"},
        {"versionup/ is a file",
         [&] {
             ASSERT_EQ(::unlink((up + "boot.mot").c_str()), 0);
             // The earlier copies left the folder (its files go after each failure).
             std::filesystem::remove_all(versionUp);
             ASSERT_TRUE(WriteWholeFile(versionUp, "a file where the folder would be"));
         },
         "cannot create the folder " + versionUp, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        host_.ClearMessages();
        // A chosen folder comes without its trailing '/'.
        host_.QueueFolder(up.substr(0, up.size() - 1));
        TriggerMenuItem(ID_UPGRADE_VERSION);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_UPGRADE_COPY_FAILED});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, FileNameToScreen(c.told) + QStringLiteral(": ") +
                                                QString::fromUtf8(c.cause) +
                                                QStringLiteral("\nThe upgrade file went wrong at the copy temporarily."));
    }
}

// The program's own versionup/ chosen as the upgrade (by its path or through a link) is no
// source: the copy would land on itself and the end of the run would empty it. It is refused,
// and what the user put there stays.
TEST_F(UpgradeCopyTest, TheProgramsOwnVersionUpFolderIsNoSourceAndKeepsItsFiles)
{
    const std::string versionUp = program_.Path() + "versionup";
    ASSERT_TRUE(CreateFolders(versionUp + "/"));
    ASSERT_TRUE(WriteWholeFile(versionUp + "/fpga.mot", "S0"));
    ASSERT_TRUE(WriteWholeFile(versionUp + "/upgrade.inf", "fpga\r\n"));
    TempFolder elsewhere;
    ASSERT_EQ(::symlink(versionUp.c_str(), (elsewhere.Path() + "link").c_str()), 0);
    for (const std::string& chosen : {versionUp, elsewhere.Path() + "link"}) {
        SCOPED_TRACE(chosen);
        host_.ClearMessages();
        host_.QueueFolder(chosen);
        TriggerMenuItem(ID_UPGRADE_VERSION);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_UPGRADE_FOLDER});
        EXPECT_EQ(ListTree(versionUp), "fpga.mot\nupgrade.inf\n");
    }
}

} // namespace
