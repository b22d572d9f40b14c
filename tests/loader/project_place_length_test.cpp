// A project place whose path rda410sp.ini would not give back whole is refused where it is
// entered, typed or chosen: one longer than 255 bytes would come back cut in the middle of a
// character, one with a blank at its end trimmed, one with a line end not at all; each would
// come back as another folder.
#include <filesystem>
#include <string>

#include <QLineEdit>
#include <QTest>

#include "link/rda410sp_ini.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/dialog.h"

namespace {

class ProjectPlaceLengthTest : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    // An existing folder whose path, with its '/', is `bytes` long (at least the projects
    // folder and one character more), its last part Japanese: three bytes a character, the
    // rest made up with 'x'.
    std::string FolderOfLength(size_t bytes) const
    {
        const std::string base = projects_.Path();
        const size_t part = bytes - base.size() - 1;
        std::string name(part % 3, 'x');
        for (size_t i = 0; i < part / 3; ++i)
            name += "\xE5\xA0\xB4"; // 場
        const std::string folder = base + name + "/";
        std::filesystem::create_directories(folder);
        return folder;
    }
    static std::string Place(CDialog& dialog) { return dialog.GetDlgItemText(IDC_PROJECT_PLACE).toStdString(); }
    static std::string StoredPlace()
    {
        CRda410spIni ini;
        EXPECT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        return ini.GetCommonString(COMMON_PROJECTPATH);
    }

    TempFolder projects_;
};

TEST_F(ProjectPlaceLengthTest, APlaceTooLongToBeKeptIsRefusedWhereItIsTypedOrChosen)
{
    // 256 bytes: one too many, and the 255-byte limit falls inside its last character.
    const std::string tooLong = FolderOfLength(256);
    ASSERT_FALSE(CIniFile::HoldsWhole(tooLong));
    bool endedByOk = true;
    std::string placeAfterBrowse;
    host_.QueueModal([&](CDialog& dialog) {
        TypeInto(dialog, IDC_PROJECT_NAME, "p1");
        TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(tooLong));
        // Everything else about the input is fine: OK can be pressed.
        ClickButton(dialog, IDOK);
        endedByOk = dialog.IsEnded();
        // Chosen with the folder chooser (which gives it without its '/'): refused too, and
        // the place stays as it was.
        TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(projects_.Path()));
        host_.QueueFolder(tooLong.substr(0, tooLong.size() - 1));
        ClickButton(dialog, IDC_PROJECT_BROWSE);
        placeAfterBrowse = Place(dialog);
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_FILE_NEW);
    ASSERT_EQ(host_.ModalDialogs().back(), IDD_PROJECT);
    EXPECT_FALSE(endedByOk);
    EXPECT_EQ(placeAfterBrowse, projects_.Path());
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_PROJECT_PLACE_TOO_LONG, IDS_PROJECT_PLACE_TOO_LONG}));
    ASSERT_FALSE(host_.Messages().empty());
    EXPECT_EQ(host_.Messages()[0].text.toStdString(),
              "The path of this place is too long to be kept in the settings. Choose a place with a shorter path.");
    EXPECT_EQ(StoredPlace(), "");
    EXPECT_TRUE(app_->ProjectName().empty());
}

// 255 bytes are kept whole: such a place is taken, and the next project dialog offers it again.
TEST_F(ProjectPlaceLengthTest, APlaceOf255BytesIsTakenAndOfferedAgain)
{
    const std::string longest = FolderOfLength(255);
    ASSERT_TRUE(CIniFile::HoldsWhole(longest));
    host_.QueueModal([&](CDialog& dialog) {
        TypeInto(dialog, IDC_PROJECT_NAME, "p1");
        TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(longest));
        ClickButton(dialog, IDOK);
    });
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_EQ(app_->ProjectFolder(), longest + "p1/");
    EXPECT_EQ(StoredPlace(), longest);
    std::string offered;
    host_.QueueModal([&](CDialog& dialog) {
        offered = Place(dialog);
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_EQ(offered, longest);
}

// A folder whose name ends with a blank: typed as it is, rda410sp.ini would give the place
// back without the blank, so it is refused with its own message and nothing is kept. With
// its '/' behind it, as the chooser gives it, it comes back whole and is taken.
TEST_F(ProjectPlaceLengthTest, APlaceTheSettingsWouldTrimIsRefusedWhereItIsTypedOrChosen)
{
    const std::string blank = projects_.Path() + "proj ";
    const std::string lineEnd = projects_.Path() + "a\nb";
    ASSERT_TRUE(std::filesystem::create_directory(blank));
    ASSERT_TRUE(std::filesystem::create_directory(lineEnd));
    bool endedByOk = true;
    std::string placeAfterLineEnd;
    std::string placeAfterBlank;
    host_.QueueModal([&](CDialog& dialog) {
        TypeInto(dialog, IDC_PROJECT_NAME, "p1");
        TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(blank));
        // The folder exists and the name is fine: OK can be pressed.
        ClickButton(dialog, IDOK);
        endedByOk = dialog.IsEnded();
        TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(projects_.Path()));
        host_.QueueFolder(lineEnd);
        ClickButton(dialog, IDC_PROJECT_BROWSE);
        placeAfterLineEnd = Place(dialog);
        host_.QueueFolder(blank);
        ClickButton(dialog, IDC_PROJECT_BROWSE);
        placeAfterBlank = Place(dialog);
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_FILE_NEW);
    ASSERT_EQ(host_.ModalDialogs().back(), IDD_PROJECT);
    EXPECT_FALSE(endedByOk);
    EXPECT_EQ(placeAfterLineEnd, projects_.Path());
    EXPECT_EQ(placeAfterBlank, blank + "/");
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_PROJECT_PLACE_NOT_KEPT, IDS_PROJECT_PLACE_NOT_KEPT}));
    ASSERT_FALSE(host_.Messages().empty());
    EXPECT_EQ(host_.Messages()[0].text.toStdString(),
              "The path of this place begins or ends with a blank, or holds a line break, and cannot be kept in the "
              "settings as it is. Choose another place.");
    EXPECT_EQ(StoredPlace(), "");
    EXPECT_TRUE(app_->ProjectName().empty());
}

} // namespace
