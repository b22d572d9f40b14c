// The main dialog with its display settings and option dialogs: the boxes and item rows a
// settings folder gives at start-up and when the station or type changes, the items handed
// to the statistics, the two settings commands and the search notices an open connection
// dialog lists.
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/dlg_opt_connect.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/display_settings.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/gleanor/gleanor_fixture.h"

namespace {

// Runs the whole main dialog against a settings folder written beforehand and compares two sides
// of the result: what the boxes and item rows show, and what the statistics have registered. A
// test first writes its files, then passes RunProgram a body that works on the live dialog and
// closes it with EndDialog. Files have to be in place before RunProgram, since the dialog takes
// them in at start-up. What closing the program writes can only be read once RunProgram has
// returned.
class DisplayWiring : public GleanorTest {
protected:
    DisplayWiring()
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(app_->BindNewestLibrary());
        WriteLinkSettings();
    }

    // The name is relative to the program's fileformat folder. An ASSERT that fails here leaves
    // only this helper; the calling test goes on.
    void Write(const std::string& name, const std::string& contents) const
    {
        const std::string path = program_.Path() + "fileformat/" + name;
        ASSERT_TRUE(CreateFolders(FolderOf(path)));
        ASSERT_TRUE(WriteWholeFile(path, contents));
    }
    void WriteSettingsFolder() const
    {
        WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
        // Fields are parted by underscores: module, item, a third field, colour, two values and
        // the check mark. Count stands before Width on purpose, the reverse of their order in the
        // column definitions, so the tests can tell row order from the order of the values in a
        // record.
        Write("001_0002_itemsettng.ini", "2_Area_-1_255_NoData_NoData_FALSE\r\r\n"
                                         "3_Count_-1_0_NoData_NoData_TRUE\r\r\n"
                                         "3_Width_W_65280_1.5_20_TRUE\r\r\n");
        Write("003_0001_itemsettng.ini", "1_X_-1_16711680_NoData_NoData_TRUE\r\r\n");
    }

    static QStringList ComboTexts(const CDialog& dialog, int id)
    {
        QStringList texts;
        const auto* combo = dialog.Item<QComboBox>(id);
        for (int index = 0; index < combo->count(); ++index)
            texts << combo->itemText(index);
        return texts;
    }
    // Column 2 holds the item's name; the items come back in the order of the rows.
    static QStringList RowItems(const CDialog& dialog)
    {
        QStringList items;
        const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        for (int index = 0; index < list->topLevelItemCount(); ++index)
            items << list->topLevelItem(index)->text(2);
        return items;
    }
    // Reads the statistics, not the list, so a row that is shown but was not registered makes a
    // test fail.
    std::vector<std::string> RegisteredNames() const
    {
        std::vector<std::string> names;
        for (const StatItemDef& item : app_->Statistics().ItemDefs())
            names.push_back(item.name);
        return names;
    }
    // Where a registered item's value lies: {block offset, position}; {-1, -1} without one.
    std::pair<int, int> Position(const char* key) const
    {
        const ItemPosition* at = app_->Statistics().FindItemPosition(key);
        return at ? std::pair{at->blockOffset, at->position} : std::pair{-1, -1};
    }
    // Posts the notice as the worker would and waits until the program has taken it, so the caller
    // can check the effect at once. If the post fails, the ASSERT returns before the wait.
    void PostSearchHit(int station, int lastIpByte)
    {
        ASSERT_EQ(app_->Queue().PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, station, lastIpByte), 0);
        WaitTaken(*app_);
    }
};

TEST_F(DisplayWiring, TheSettingsFolderFillsTheBoxesAndRegistersTheShownItems)
{
    WriteSettingsFolder();
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(ComboTexts(dialog, IDC_STATION), (QStringList{"001", "003"}));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATION), QStringLiteral("001"));
        EXPECT_EQ(ComboTexts(dialog, IDC_TYPE), (QStringList{"0002", "0005"}));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
        EXPECT_EQ(dialog.ShownStation(), 1);
        EXPECT_EQ(dialog.ShownType(), 2);
        EXPECT_EQ(RowItems(dialog), (QStringList{"Area", "Count", "Width"}));

        EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"Area", "Count", "Width"}));
        // The first row was saved as FALSE, and it is registered all the same: an unchecked item
        // is kept with checked at 0, not left out.
        EXPECT_EQ(app_->Statistics().ItemDefs()[0].checked, 0);
        EXPECT_EQ(app_->Statistics().ItemDefs()[2].colour, 65280);
        // Each module's values follow 8 bytes of their own: Area (4 bytes) in module 2, then
        // Width and Count in module 3 in the column definitions' order.
        EXPECT_EQ(Position("002_Area_-1"), (std::pair{8, 0}));
        // Module 2 takes 8 + 4 = 12 bytes, so module 3 starts at 12 and its values at 12 + 8 = 20.
        // Width has 2 bytes, which puts Count at position 2 of the same block, although its row
        // comes first.
        EXPECT_EQ(Position("003_Width_W"), (std::pair{20, 0}));
        EXPECT_EQ(Position("003_Count_-1"), (std::pair{20, 2}));
        const ItemPosition* width = app_->Statistics().FindItemPosition("003_Width_W");
        ASSERT_NE(width, nullptr);
        // The module name, size, width and decimals are not in the settings row, so these checks
        // show that registering an item also draws on the column definitions.
        EXPECT_EQ(width->moduleName, "Blob");
        EXPECT_EQ(width->size, 2);
        EXPECT_EQ(width->width, 5);
        EXPECT_EQ(width->decimals, 0);
        EXPECT_TRUE(host_.Messages().empty());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayWiring, AStationOrTypeChangeShowsTheKeysRowsAndKeepsTheFormerOnes)
{
    WriteSettingsFolder();
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // The former key's rows are written back when another station is shown.
        dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Choose(dialog, IDC_STATION, "003");
        EXPECT_EQ(dialog.ShownStation(), 3);
        EXPECT_EQ(dialog.ShownType(), 1) << "the station's type shown last";
        EXPECT_EQ(ComboTexts(dialog, IDC_TYPE), (QStringList{"0001"}));
        EXPECT_EQ(RowItems(dialog), (QStringList{"X"}));
        EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"X"}));
        // The only module of this key starts at 0, so its first value lies right behind its 8
        // bytes.
        EXPECT_EQ(Position("001_X_-1"), (std::pair{8, 0}));
        EXPECT_EQ(Position("002_Area_-1"), (std::pair{-1, -1})) << "the former key's items are gone";
        std::string saved;
        ASSERT_TRUE(ReadWholeFile(program_.Path() + "fileformat/001_0002_itemsettng.ini", saved));
        // Only the first row was changed. The text is cut at the first carriage return because
        // rows end in two of them and a line feed.
        EXPECT_EQ(saved.substr(0, saved.find('\r')), "2_Area_-1_255_NoData_NoData_TRUE");

        Choose(dialog, IDC_STATION, "001");
        EXPECT_EQ(RowItems(dialog), (QStringList{"Area", "Count", "Width"}));
        EXPECT_EQ(app_->Statistics().ItemDefs()[0].checked, 1) << "the rows as they were written";
        EXPECT_TRUE(host_.Messages().empty());

        // A type without items: no rows, nothing registered, and the user is told.
        Choose(dialog, IDC_TYPE, "0005");
        EXPECT_EQ(dialog.ShownType(), 5);
        EXPECT_TRUE(RowItems(dialog).isEmpty());
        EXPECT_TRUE(RegisteredNames().empty());
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});

        Choose(dialog, IDC_TYPE, "0002");
        EXPECT_EQ(RowItems(dialog), (QStringList{"Area", "Count", "Width"}));
        EXPECT_EQ(RegisteredNames().size(), 3u);
        // The host keeps its messages until they are cleared, so a count still at 1 means that
        // going back to a type with items raised no further notice.
        EXPECT_EQ(host_.MessageIds().size(), 1u);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayWiring, TheEndOfTheProgramKeepsTheShownRows)
{
    WriteSettingsFolder();
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) {
        // One row is checked and another unchecked, with Count left alone, so the file shows that
        // each row is saved with its own state. Nothing here asks for a save; closing the dialog
        // has to do it.
        dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        dialog.EndDialog(IDOK);
    }));
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + "fileformat/001_0002_itemsettng.ini", saved));
    EXPECT_EQ(saved, "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"
                     "3_Count_-1_0_NoData_NoData_TRUE\r\r\n"
                     "3_Width_W_65280_1.5_20_FALSE\r\r\n");
}

TEST_F(DisplayWiring, StartUpReadsTheStationAddressesOfSetfileIni)
{
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini", "1,10.0.0.1\r\n5,300.1.2.3\r\n7,10.0.0.7\r\n"));
    // Set before start-up to show that the table is replaced, not added to. Station 5 is missing
    // from the result because 300 is no valid address byte.
    app_->StationAddresses()["99"] = "stale";
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(app_->StationAddresses(),
                  (std::map<std::string, std::string>{{"1", "10.0.0.1"}, {"7", "10.0.0.7"}}));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayWiring, TheSamplingCommandReloadsTheSettingsOnlyWhenTheDialogSavedThem)
{
    WriteHarvMonIni("harvmon_opt_chk_result=0\r\nharvmon_opt_chk_ngpic=1\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(dialog.Sampling().collectResults, 0);
        // Cancel without a save: what another hand wrote into the file is not taken over.
        host_.QueueModal([this](CDialog& options) {
            EXPECT_EQ(options.TemplateId(), IDD_OPT_SAMPLING);
            // The file now says 1 while the program still holds 0, so a reload after Cancel would
            // show up as a 1 in the check that follows the command.
            WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\n");
            options.EndDialog(IDCANCEL);
        });
        dialog.OnCommand(ID_SETTING_SAMPLING);
        EXPECT_EQ(dialog.Sampling().collectResults, 0);

        // Puts the file back to 0, so that the 1 expected at the end can only come from the
        // dialog's own save.
        WriteHarvMonIni("harvmon_opt_chk_result=0\r\nharvmon_opt_chk_ngpic=1\r\n");
        // The handler is queued before the command because the command opens the dialog modally
        // and returns only after it has closed.
        host_.QueueModal([](CDialog& options) {
            EXPECT_FALSE(options.IsDlgButtonChecked(IDC_SAMPLING_RESULT));
            options.CheckDlgButton(IDC_SAMPLING_RESULT, true);
            options.OnOK();
        });
        dialog.OnCommand(ID_SETTING_SAMPLING);
        EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_GLEANOR_DIALOG, IDD_OPT_SAMPLING, IDD_OPT_SAMPLING}));
        EXPECT_EQ(dialog.Sampling().collectResults, 1);
        // The NG picture option was not touched in the dialog and has to come through the save and
        // reload unchanged.
        EXPECT_EQ(dialog.Sampling().collectNgImages, 1);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayWiring, AnOpenConnectionDialogListsTheSearchsStations)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        host_.QueueModal([this, &dialog](CDialog& options) {
            EXPECT_EQ(options.TemplateId(), IDD_OPT_CONNECT);
            // The main dialog holds this pointer only while the connection dialog is open; after
            // the command it is expected to be null again.
            EXPECT_EQ(static_cast<CDialog*>(dialog.OptConnect()), &options);
            auto* list = options.Item<QListWidget>(IDC_CONNECT_STATION_LIST);
            ASSERT_NE(list, nullptr);
            // A leftover row makes the clearing visible: without it, a count of 0 after the start
            // notice would prove nothing.
            list->addItem(QStringLiteral("former search"));
            Notify(*app_, WN_SEARCH_STARTED);
            EXPECT_EQ(list->count(), 0);
            PostSearchHit(5, 30);
            PostSearchHit(12, 201);
            // ASSERT, because item() gives null for a row that does not exist and the next lines
            // use its result directly.
            ASSERT_EQ(list->count(), 2);
            // The station is padded to five places and the address byte, behind the comma, to
            // four, so the columns line up.
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("    5,  30"));
            EXPECT_EQ(list->item(1)->text(), QStringLiteral("   12, 201"));
            options.EndDialog(IDCANCEL);
        });
        dialog.OnCommand(ID_SETTING_COMMUNICATION);
        EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_GLEANOR_DIALOG, IDD_OPT_CONNECT}));
        EXPECT_EQ(dialog.OptConnect(), nullptr);
        // The dialog was left with Cancel, yet both hits stay: the station list belongs to the
        // main dialog and does not depend on how the connection dialog ends.
        ASSERT_EQ(dialog.StationCount(), 2);
        EXPECT_EQ(dialog.Stations()[1].station, 12);
        EXPECT_EQ(dialog.Stations()[1].lastIpByte, 201);
        // With the dialog closed the hits still fill the station list.
        PostSearchHit(7, 40);
        // No new search was started, so the hit is added behind the two already there.
        EXPECT_EQ(dialog.StationCount(), 3);
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
