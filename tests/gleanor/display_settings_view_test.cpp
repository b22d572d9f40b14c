// What the main dialog shows of a settings folder: the station and type combo boxes, the
// items of the shown type, the item list's rows from the key's settings file, and the files
// written back from them.
#include <array>
#include <cerrno>
#include <cstring>

#include <QComboBox>
#include <QTreeWidget>

#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "tests/support/temp_folder.h"

namespace {

class DisplaySettingsView : public GleanorTest {
protected:
    DisplaySettingsView()
    {
        EXPECT_TRUE(app_->BindNewestLibrary());
        EXPECT_TRUE(dialog_.Create());
        dialog_.Item<QTreeWidget>(IDC_ITEM_LIST)->setColumnCount(8);
        view_.onItemRowsLoaded = [this] { ++layouts_; };
    }

    void Write(const std::string& name, const std::string& contents) const
    {
        ASSERT_TRUE(CreateFolders(FolderOf(folder_.Path() + name)));
        ASSERT_TRUE(WriteWholeFile(folder_.Path() + name, contents));
    }
    // Station 1 with types 2 (three items) and 5 (none), station 3 with type 1.
    void WriteFolder() const
    {
        WriteDisplaySettingsFolder(folder_.Path());
        Write("001_0002_itemsettng.ini", kItemFile);
    }
    QStringList ComboTexts(int id) const
    {
        QStringList texts;
        const auto* combo = dialog_.Item<QComboBox>(id);
        for (int index = 0; index < combo->count(); ++index)
            texts << combo->itemText(index);
        return texts;
    }
    QTreeWidget* List() const { return dialog_.Item<QTreeWidget>(IDC_ITEM_LIST); }

    // Rows of items the type has, one it has not (module 9), in the order saved.
    static constexpr const char* kItemFile = "2_Area_-1_255_NoData_NoData_FALSE\r\r\n"
                                             "9_Ghost_-1_0_NoData_NoData_TRUE\r\r\n"
                                             "3_Width_W_65280_1.5_20_TRUE\r\r\n";

    TempFolder folder_;
    CDialog dialog_{*app_, GleanorDialogTemplate()};
    std::array<StationListEntry, 3> stations_{};
    CDisplaySettingsView view_{*app_, dialog_, stations_};
    int layouts_ = 0;
};

TEST_F(DisplaySettingsView, AFolderShowsItsLastStationTypeAndItemRows)
{
    WriteFolder();
    stations_[0] = {21, 9};
    view_.LoadDisplaySettings(folder_.Path());

    EXPECT_EQ(ComboTexts(IDC_STATION), (QStringList{"001", "003"}));
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_STATION), QStringLiteral("001"));
    EXPECT_EQ(stations_[0].station, 1);
    EXPECT_EQ(stations_[0].lastIpByte, 21) << "only the station number is replaced";
    EXPECT_EQ(stations_[1].station, 3);
    EXPECT_EQ(ComboTexts(IDC_TYPE), (QStringList{"0002", "0005"}));
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
    EXPECT_EQ(view_.ShownStation(), 1);
    EXPECT_EQ(view_.ShownType(), 2);
    EXPECT_EQ(view_.GetLastType(3), 1);
    EXPECT_EQ(view_.Types(), (std::vector<int>{2, 5}));
    EXPECT_EQ(view_.FirstItemIndex(2), 0);
    EXPECT_EQ(view_.FirstItemIndex(5), -1);
    EXPECT_EQ(view_.CurrentItem().type, 2);
    EXPECT_STREQ(view_.CurrentItem().name, "Area");

    ASSERT_EQ(List()->topLevelItemCount(), 2) << "the row of an item the type lacks is left out";
    const QTreeWidgetItem* area = List()->topLevelItem(0);
    EXPECT_EQ(area->text(0), QStringLiteral("1"));
    EXPECT_EQ(area->text(1), QStringLiteral("002 (Area)")) << "the module as Item Set offers it";
    EXPECT_EQ(area->text(2), QStringLiteral("Area"));
    EXPECT_EQ(area->text(3), QString());
    EXPECT_EQ(area->text(4), QString());
    EXPECT_EQ(area->text(7), QStringLiteral("255"));
    // The cell before the colour number is painted by the main dialog's colour list.
    EXPECT_EQ(area->checkState(0), Qt::Unchecked);
    const QTreeWidgetItem* width = List()->topLevelItem(1);
    EXPECT_EQ(width->text(0), QStringLiteral("2"));
    EXPECT_EQ(width->text(3), QStringLiteral("W"));
    EXPECT_EQ(width->text(5), QStringLiteral("20"));
    EXPECT_EQ(width->text(7), QString::number(65280));
    EXPECT_EQ(width->checkState(0), Qt::Checked);
    EXPECT_EQ(List()->currentItem(), area);
    EXPECT_EQ(layouts_, 1);
    EXPECT_FALSE(view_.Loading());

    EXPECT_TRUE(view_.HasItem(2, "3", "Count", ""));
    EXPECT_FALSE(view_.HasItem(2, "3", "Count", "W"));
    EXPECT_FALSE(view_.HasItem(5, "2", "Area", ""));

    // A type without items shows no rows and no current item.
    view_.LoadDisplaySettings(folder_.Path(), 1, -1);
    view_.SelectTypeItem(folder_.Path(), 1, 5);
    EXPECT_EQ(view_.CurrentItem().type, -1);
}

TEST_F(DisplaySettingsView, RowsAreSavedBackAsTheFileHeldThem)
{
    WriteFolder();
    view_.LoadDisplaySettings(folder_.Path());
    ASSERT_TRUE(view_.SaveDisplaySettings(folder_.Path()));
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(folder_.Path() + "001_0002_itemsettng.ini", saved));
    EXPECT_EQ(saved, "2_Area_-1_255_NoData_NoData_FALSE\r\r\n3_Width_W_65280_1.5_20_TRUE\r\r\n");

    // Naming both writes the station and the station's type too.
    List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(view_.SaveDisplaySettings(folder_.Path(), 5, 3));
    ASSERT_TRUE(ReadWholeFile(folder_.Path() + kTermSettingName, saved));
    EXPECT_EQ(saved, "003\r\n");
    ASSERT_TRUE(ReadWholeFile(folder_.Path() + kTypeSettingName, saved));
    EXPECT_EQ(saved, "001_0002\r\n003_0005\r\n");
    ASSERT_TRUE(ReadWholeFile(folder_.Path() + "003_0005_itemsettng.ini", saved));
    EXPECT_EQ(saved, "2_Area_-1_255_NoData_NoData_TRUE\r\r\n3_Width_W_65280_1.5_20_TRUE\r\r\n");
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(DisplaySettingsView, AModuleShowsInOneFormWhateverFormTheFileGaveItAndIsSavedByItsNumber)
{
    WriteDisplaySettingsFolder(folder_.Path());
    // By number, by number with zeros, as an earlier Item Set wrote it, and under a module
    // name the column definitions no longer give.
    for (const char* module : {"3", "003", "003 (Blob)", "3 (Former name)"}) {
        SCOPED_TRACE(module);
        Write("001_0002_itemsettng.ini", std::string(module) + "_Width_W_65280_NoData_NoData_TRUE\r\r\n");
        view_.LoadDisplaySettings(folder_.Path());
        ASSERT_EQ(List()->topLevelItemCount(), 1);
        EXPECT_EQ(List()->topLevelItem(0)->text(1), QStringLiteral("003 (Blob)"));
        ASSERT_TRUE(view_.SaveDisplaySettings(folder_.Path()));
        std::string saved;
        ASSERT_TRUE(ReadWholeFile(folder_.Path() + "001_0002_itemsettng.ini", saved));
        EXPECT_EQ(saved, "3_Width_W_65280_NoData_NoData_TRUE\r\r\n");
    }

    // The same item in two forms, as a file could be left with before: listed once, the first
    // row standing, so that no value of it is counted twice.
    Write("001_0002_itemsettng.ini", "3_Width_W_255_NoData_NoData_TRUE\r\r\n"
                                     "2_Area_-1_0_NoData_NoData_TRUE\r\r\n"
                                     "003 (Blob)_Width_W_65280_NoData_NoData_FALSE\r\r\n");
    view_.LoadDisplaySettings(folder_.Path());
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    EXPECT_EQ(List()->topLevelItem(0)->text(2), QStringLiteral("Width"));
    EXPECT_EQ(List()->topLevelItem(0)->text(7), QStringLiteral("255"));
    EXPECT_EQ(List()->topLevelItem(1)->text(2), QStringLiteral("Area"));
}

TEST_F(DisplaySettingsView, ASaveThatFailsIsReportedForTheProgramsOwnFolderOnly)
{
    WriteFolder();
    view_.LoadDisplaySettings(folder_.Path());
    const std::string gone = folder_.Path() + "gone/";
    // The program's own folder, then a copy that belongs to replayed data (a day folder that
    // was deleted): only the user's own settings stop the user.
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own folder" : "copy");
        host_.ClearMessages();
        view_.SetOwnSettingsFolder(own ? gone : folder_.Path());
        EXPECT_FALSE(view_.SaveDisplaySettings(gone, 2, 1));
        EXPECT_NE(view_.LastError().find(gone + kTermSettingName), std::string::npos) << view_.LastError();
        EXPECT_NE(view_.LastError().find(gone + "001_0002_itemsettng.ini"), std::string::npos) << view_.LastError();
        if (own) {
            ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DISPLAY_SETTINGS_NOT_SAVED});
            EXPECT_TRUE(host_.Messages()[0].text.contains(QString::fromStdString(gone)));
        } else {
            EXPECT_TRUE(host_.Messages().empty());
        }
        EXPECT_FALSE(FolderExists(gone));
    }
}

// The notice of a failed save tells each file and its cause in the user's language, the
// system's own English words nowhere.
TEST_F(DisplaySettingsView, ASaveThatFailsIsToldInTheUsersLanguage)
{
    WriteFolder();
    CGleanorApp japanese(host_, LanguageId::Japanese);
    ASSERT_TRUE(japanese.BindNewestLibrary());
    CDialog dialog(japanese, GleanorDialogTemplate());
    ASSERT_TRUE(dialog.Create());
    dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->setColumnCount(8);
    CDisplaySettingsView view(japanese, dialog, stations_);
    view.LoadDisplaySettings(folder_.Path());
    const std::string gone = folder_.Path() + "gone/";
    view.SetOwnSettingsFolder(gone);
    host_.ClearMessages();
    EXPECT_FALSE(view.SaveDisplaySettings(gone, 2, 1));
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DISPLAY_SETTINGS_NOT_SAVED});
    const QString text = host_.Messages()[0].text;
    const QString cause = FailureCause(ENOENT, LanguageId::Japanese);
    for (const std::string& name : {std::string(kTermSettingName), std::string("001_0002_itemsettng.ini")})
        EXPECT_TRUE(text.contains(FileNameToScreen(gone + name) + QString::fromUtf8(" に書き込めません: ") + cause))
            << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromLatin1(std::strerror(ENOENT)))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("cannot"))) << text.toStdString();
}

// One rule for the key a folder shows: the station or type wanted when the box lists it, else
// the box's first entry, the box showing what is shown; none only when the box lists none.
TEST_F(DisplaySettingsView, AStationOrTypeThatIsNotListedGivesWayToTheFirstListed)
{
    WriteFolder();
    view_.LoadDisplaySettings(folder_.Path());
    ASSERT_EQ(List()->topLevelItemCount(), 2);

    // The station shown last has no folder any more; the first station's type shown last.
    Write(kTermSettingName, "007\r\n");
    view_.LoadDisplaySettings(folder_.Path());
    EXPECT_EQ(view_.ShownStation(), 1);
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_STATION), QStringLiteral("001"));
    EXPECT_EQ(view_.ShownType(), 2);
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
    EXPECT_EQ(List()->topLevelItemCount(), 2);

    // The station's type shown last is not one of its types: its first.
    Write(kTermSettingName, "001\r\n");
    Write(kTypeSettingName, "001_0009\r\n");
    view_.LoadDisplaySettings(folder_.Path());
    EXPECT_EQ(view_.ShownStation(), 1);
    EXPECT_EQ(view_.ShownType(), 2);
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
    EXPECT_EQ(List()->topLevelItemCount(), 2);

    // A station chosen in the box without a type shown last shows its first as well.
    Write(kTypeSettingName, "");
    view_.LoadTypeSettings(folder_.Path());
    view_.LoadDisplaySettings(folder_.Path(), 3);
    EXPECT_EQ(view_.ShownType(), 1);
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_TYPE), QStringLiteral("0001"));
    EXPECT_EQ(layouts_, 4) << "the panes follow each change of rows";

    // A folder without stations shows none, and no rows of the key shown before stay.
    TempFolder empty;
    view_.LoadDisplaySettings(empty.Path());
    EXPECT_EQ(view_.ShownStation(), -1);
    EXPECT_EQ(view_.ShownType(), -1);
    EXPECT_EQ(dialog_.Item<QComboBox>(IDC_STATION)->currentIndex(), -1);
    EXPECT_EQ(dialog_.Item<QComboBox>(IDC_TYPE)->count(), 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
}

// The type asked for with a station that is not listed belongs to that station: the first
// listed station stands in with its own type shown last, though it lists the type asked for.
TEST_F(DisplaySettingsView, AStationStandingInShowsItsOwnLastType)
{
    WriteFolder();
    view_.LoadDisplaySettings(folder_.Path());
    view_.ShowListedKey(folder_.Path(), 7, 5);
    EXPECT_EQ(view_.ShownStation(), 1);
    EXPECT_EQ(view_.ShownType(), 2);
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
    EXPECT_EQ(List()->topLevelItemCount(), 2);
    // The station asked for is listed: its type asked for is shown.
    view_.ShowListedKey(folder_.Path(), 1, 5);
    EXPECT_EQ(view_.ShownType(), 5);
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_TYPE), QStringLiteral("0005"));
}

TEST_F(DisplaySettingsView, TheSettingCopiesOfARunTakeTheDisplaySettingsAndTheShownStation)
{
    WriteFolder();
    view_.LoadDisplaySettings(folder_.Path());
    TempFolder run;
    const std::vector<std::string> copies{run.Path() + "1000/fileformat_100000/", run.Path() + "1100/fileformat_110000/"};
    for (const std::string& copy : copies)
        ASSERT_TRUE(CreateFolders(copy));
    ASSERT_TRUE(view_.CopyIntoSettingCopies(copies, folder_.Path()));
    for (const std::string& copy : copies) {
        std::string text;
        ASSERT_TRUE(ReadWholeFile(copy + kTermSettingName, text));
        EXPECT_EQ(text, "001\r\n");
        ASSERT_TRUE(ReadWholeFile(copy + kTypeSettingName, text));
        EXPECT_EQ(text, "001_0002\r\n003_0001\r\n");
        ASSERT_TRUE(ReadWholeFile(copy + "001_0002_itemsettng.ini", text));
        EXPECT_EQ(text, kItemFile);
    }
    EXPECT_TRUE(host_.Messages().empty());

    // A copy that has gone stops nobody (the user never chose it), and the others are still
    // written.
    const std::vector<std::string> gone{run.Path() + "gone/", copies[0]};
    ASSERT_TRUE(WriteWholeFile(copies[0] + kTermSettingName, "003\r\n"));
    EXPECT_FALSE(view_.CopyIntoSettingCopies(gone, folder_.Path()));
    EXPECT_NE(view_.LastError().find(run.Path() + "gone/"), std::string::npos) << view_.LastError();
    EXPECT_TRUE(host_.Messages().empty());
    std::string text;
    ASSERT_TRUE(ReadWholeFile(copies[0] + kTermSettingName, text));
    EXPECT_EQ(text, "001\r\n");
}

TEST_F(DisplaySettingsView, TheStationListIsNeverWrittenPastItsEnd)
{
    for (const char* station : {"sta001", "sta002", "sta003", "sta004", "sta005"})
        ASSERT_TRUE(CreateFolders(folder_.Path() + station));
    stations_[2] = {7, 99};
    EXPECT_EQ(view_.LoadStationFolders(folder_.Path()), 5);
    EXPECT_EQ(ComboTexts(IDC_STATION).size(), 5);
    EXPECT_EQ(stations_[2].station, 3);
    EXPECT_TRUE(dialog_.GetDlgItem(IDC_STATION)->isEnabled());
    TempFolder empty;
    EXPECT_EQ(view_.LoadStationFolders(empty.Path()), 0);
    EXPECT_FALSE(dialog_.GetDlgItem(IDC_STATION)->isEnabled());
}

TEST_F(DisplaySettingsView, StationAddressesLeaveOutLinesThatNameNoSensor)
{
    app_->StationAddresses()["99"] = "stale";
    EXPECT_TRUE(view_.LoadStationAddresses().empty());
    EXPECT_TRUE(app_->StationAddresses().empty()) << "no setfile.ini: an empty table";
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini", "1,10.0.0.1\r\n5,300.1.2.3\r\n1x,10.0.0.2\r\n7,10.0.0.7\r\n"));
    EXPECT_EQ(view_.LoadStationAddresses(), (std::vector<int>{2, 3}));
    EXPECT_EQ(app_->StationAddresses(), (std::map<std::string, std::string>{{"1", "10.0.0.1"}, {"7", "10.0.0.7"}}));
}

} // namespace
