// A project place typed relative names a folder inside the program folder, whatever folder
// the program was started from: the preview line shows that folder's absolute path, the
// project goes there, rda410sp.ini keeps the absolute place and the next start offers it.
#include <filesystem>
#include <string>
#include <system_error>

#include <QLineEdit>
#include <QTest>

#include "link/rda410sp_ini.h"
#include "loader/loader_resources.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/dialog.h"

namespace {

// The working folder of the process moved to another one for the life of the object.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(before_, ignored);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

class ProjectPlaceRelativeTest : public LoaderTest {
protected:
    void SetUp() override
    {
        // A folder of the same name in both: the place typed names the program folder's one.
        std::filesystem::create_directories(program_.Path() + "sub/p");
        std::filesystem::create_directories(started_.Path() + "sub");
        ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    }

    static std::string StoredPlace()
    {
        CRda410spIni ini;
        EXPECT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        return ini.GetCommonString(COMMON_PROJECTPATH);
    }

    // The files below the folder the program was started from.
    std::string StartedFolderTree() const
    {
        std::string names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(started_.Path()))
            names += std::filesystem::relative(entry.path(), started_.Path()).string() + "\n";
        return names;
    }

    TempFolder started_;
    ScopedWorkingFolder working_{started_.Path()};
};

TEST_F(ProjectPlaceRelativeTest, ARelativePlaceIsTakenAsTheAbsolutePlaceInTheProgramFolder)
{
    struct Case {
        const char* label;
        int command;
        std::string name;
        std::string typed;
        std::string place; // the absolute place it names
        std::string projectFolder;
    };
    const std::string program = program_.Path();
    const Case cases[] = {
        {"New, ./", ID_FILE_NEW, "rel", "./", program, program + "rel/"},
        {"Save As, a subfolder", ID_PROJECT_SAVE_AS, "rel2", "sub/", program + "sub/", program + "sub/rel2/"},
        {"New, dots", ID_FILE_NEW, "rel3", "./sub/../sub/./", program + "sub/", program + "sub/rel3/"},
        // The name is joined to a last part without '/', as it is to an absolute one.
        {"Save As, no closing /", ID_PROJECT_SAVE_AS, "rel4", "sub/p", program + "sub/p", program + "sub/prel4/"},
    };
    const std::string before = StartedFolderTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string preview;
        host_.QueueModal([&](CDialog& dialog) {
            TypeInto(dialog, IDC_PROJECT_NAME, QString::fromStdString(c.name));
            TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(c.typed));
            preview = dialog.GetDlgItemText(IDC_PROJECT_PREVIEW).toStdString();
            ClickButton(dialog, IDOK);
        });
        TriggerMenuItem(c.command);
        EXPECT_EQ(preview, "Progect is" + c.place + c.name + "created in");
        EXPECT_EQ(app_->ProjectFolder(), c.projectFolder);
        EXPECT_TRUE(FileExists(c.projectFolder + c.name + ".apx"));
        EXPECT_EQ(StoredPlace(), c.place);
    }
    EXPECT_EQ(StartedFolderTree(), before) << "nothing lands where the program was started";

    // The next start offers the absolute place.
    Stop();
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    std::string offered;
    host_.QueueModal([&](CDialog& dialog) {
        offered = dialog.GetDlgItemText(IDC_PROJECT_PLACE).toStdString();
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_EQ(offered, program + "sub/p");
}

// A relative place that exists only where the program was started names no folder.
TEST_F(ProjectPlaceRelativeTest, APlaceFoundOnlyWhereTheProgramWasStartedIsNoPlace)
{
    std::filesystem::create_directories(started_.Path() + "only-here");
    bool okEnabled = true;
    std::string preview = "?";
    host_.QueueModal([&](CDialog& dialog) {
        TypeInto(dialog, IDC_PROJECT_NAME, "rel");
        TypeInto(dialog, IDC_PROJECT_PLACE, "only-here/");
        okEnabled = dialog.GetDlgItem(IDOK)->isEnabled();
        preview = dialog.GetDlgItemText(IDC_PROJECT_PREVIEW).toStdString();
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(preview, "");
    EXPECT_EQ(StoredPlace(), "");
}

} // namespace
