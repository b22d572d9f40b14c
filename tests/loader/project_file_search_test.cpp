// The loader's search for a project file in the folder a project is saved to: Save As asks
// before it writes beside one, whatever the name of that file, also one named in Japanese
// (UTF-8, as the file system gives it).
#include <string>

#include <QLineEdit>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/dialog.h"

namespace {

class ProjectFileSearch : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    // The next project dialog gets the name and the place typed in and its OK button clicked.
    void NextProjectPlace(const std::string& name, const std::string& place)
    {
        host_.QueueModal([name, place](CDialog& dialog) {
            dialog.SetDlgItemText(IDC_PROJECT_NAME, QString::fromStdString(name));
            dialog.SetDlgItemText(IDC_PROJECT_PLACE, QString::fromStdString(place));
            ClickButton(dialog, IDOK);
        });
    }

    TempFolder projects_;
};

TEST_F(ProjectFileSearch, SaveAsAsksBeforeWritingBesideAProjectFileOfAnyName)
{
    NextProjectPlace("first", projects_.Path());
    TriggerMenuItem(ID_FILE_NEW);
    ASSERT_EQ(app_->ProjectName(), "first");

    const struct {
        const char* beside; // the file already in the folder saved to
        bool asks;
    } cases[] = {
        {"older.apx", true},   {"あ.apx", true},       {"画像.apx", true},         {"テスト.APX", true},
        {"検査プロジェクト.apx", true}, {"画像.apx.bak", false}, {"画像.txt", false}, {"画像", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside);
        host_.ClearMessages();
        const std::string place = projects_.Path() + "place" + std::to_string(++n) + "/";
        const std::string folder = place + "target/";
        ASSERT_TRUE(CreateFolders(folder));
        ASSERT_TRUE(WriteWholeFile(folder + c.beside, "beside"));
        NextProjectPlace("target", place);
        if (c.asks)
            host_.QueueMessageAnswer(IDNO);
        TriggerMenuItem(ID_PROJECT_SAVE_AS);
        if (c.asks) {
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_OVERWRITE_QUESTION});
            EXPECT_FALSE(FileExists(folder + "target.apx"));
        } else {
            EXPECT_TRUE(host_.MessageIds().empty());
            EXPECT_TRUE(FileExists(folder + "target.apx"));
        }
        std::string beside;
        EXPECT_TRUE(ReadWholeFile(folder + c.beside, beside));
        EXPECT_EQ(beside, "beside");
    }
}

} // namespace
