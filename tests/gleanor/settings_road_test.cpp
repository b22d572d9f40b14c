// What the user chooses stays chosen: the type picked before Item Set in replay, the rows Item
// Set leaves (also when the settings folder refuses them), the modules of rows read from an
// item settings file as Item Set knows them, the sampling settings applied before Cancel, and
// a result folder with a Japanese name, chosen, shown again and written into.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/graph_setting_dlg.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/display_settings.h"
#include "harvmon/harvmon_ini.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/sim_process.h"

namespace {

using G = CGraphSettingDlg;

class SettingsRoadTest : public GleanorTest {
protected:
    SettingsRoadTest()
    {
        EXPECT_TRUE(app_->BindNewestLibrary());
        WriteLinkSettings();
        // Station 1 with types 2 (Area in module 2, Width and Count in module 3), 4 (X in
        // module 1) and 5 (no item); station 3 with type 1. Station 1 and its type 2 shown
        // last, with two rows whose modules the file gives by number.
        WriteDisplaySettingsFolder(Settings());
        Write("sta001/0004.inf", ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n4,1,Pos,-1,X,8,9:2\r\n");
        Write("001_0002_itemsettng.ini", kType2Rows);
    }

    std::string Settings() const { return program_.Path() + "fileformat/"; }
    void Write(const std::string& name, const std::string& contents) const
    {
        ASSERT_TRUE(CreateFolders(FolderOf(Settings() + name)));
        ASSERT_TRUE(WriteWholeFile(Settings() + name, contents));
    }
    std::string Read(const std::string& name) const
    {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(Settings() + name, text)) << name;
        return text;
    }
    // A column of every row of the main dialog's item list.
    static QStringList Column(const CDialog& dialog, int column)
    {
        QStringList texts;
        const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(column);
        return texts;
    }
    std::vector<std::string> Registered() const
    {
        std::vector<std::string> names;
        for (const StatItemDef& item : app_->Statistics().ItemDefs())
            names.push_back(item.name);
        return names;
    }
    // Item Set clicked; the script runs in the graph setting dialog.
    void ItemSet(CDialog& dialog, const std::function<void(CDialog&)>& script)
    {
        host_.QueueModal(script);
        ASSERT_TRUE(dialog.GetDlgItem(IDC_ITEM_SET)->isEnabled());
        dialog.Item<QPushButton>(IDC_ITEM_SET)->click();
        ASSERT_EQ(host_.ModalDialogs().back(), G::IDD);
    }
    static void Click(CDialog& dialog, int id)
    {
        ASSERT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
        dialog.Item<QPushButton>(id)->click();
    }

    static constexpr const char* kType2Rows = "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"
                                              "3_Count_-1_65280_NoData_NoData_TRUE\r\r\n";
};

TEST_F(SettingsRoadTest, ItemSetAfterATypeChangeInReplayKeepsTheTypeShowsTheNewRowsAndKeepsThemForTheNextStart)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_EQ(app_->displayMode, COLLECT_REPLAY);
        ASSERT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
        Choose(dialog, IDC_TYPE, "0004");
        EXPECT_TRUE(Column(dialog, 2).isEmpty()) << "type 4 has no rows yet";
        EXPECT_EQ(Read(kTypeSettingName), "001_0004\r\n003_0001\r\n") << "the type chosen is the station's last";

        ItemSet(dialog, [](CDialog& d) {
            Choose(d, G::IDC_MODULE, "001 (Pos)");
            Choose(d, G::IDC_ITEM, "X");
            Click(d, G::IDC_ADD);
            Click(d, IDOK);
        });
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATION), QStringLiteral("001"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0004"));
        EXPECT_EQ(dialog.ShownType(), 4);
        EXPECT_EQ(Column(dialog, 2), QStringList{"X"});
        EXPECT_EQ(Registered(), std::vector<std::string>{"X"});
        EXPECT_EQ(Read("001_0004_itemsettng.ini"), "1_X_-1_65280_NoData_NoData_TRUE\r\r\n");
        EXPECT_EQ(Read("001_0002_itemsettng.ini"), kType2Rows) << "the former type's rows are kept";
        EXPECT_TRUE(host_.Messages().empty());
        dialog.EndDialog(IDOK);
    }));

    app_ = std::make_unique<CGleanorApp>(host_, LanguageId::English);
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0004"));
        EXPECT_EQ(Column(dialog, 2), QStringList{"X"});
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SettingsRoadTest, ItemSetIntoASettingsFolderThatRefusesFilesSaysSoAndKeepsShowingTheChosenRows)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_EQ(Column(dialog, 2), (QStringList{"Area", "Count"}));
        {
            // The settings folder as a user without write access meets it (the dialog
            // writes on this thread).
            ReadOnlyFolder readOnly(Settings());
            ASSERT_TRUE(readOnly.RefusesNewFile());
            ItemSet(dialog, [](CDialog& d) {
                auto* rows = d.Item<QTreeWidget>(G::IDC_LIST);
                rows->setCurrentItem(rows->topLevelItem(0));
                Click(d, G::IDC_DELETE);
                Choose(d, G::IDC_MODULE, "003 (Blob)");
                Choose(d, G::IDC_ITEM, "Width");
                Choose(d, G::IDC_MODEL, "W");
                Click(d, G::IDC_ADD);
                Click(d, IDOK);
            });
        }
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DISPLAY_SETTINGS_NOT_SAVED});
        // The folder is what refuses (the file there could be written): it is named, once.
        const QString text = host_.Messages()[0].text;
        const QString refused = QString::fromStdString("cannot make a file in folder " + Settings());
        EXPECT_EQ(text.count(refused), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("itemsettng.ini"))) << text.toStdString();
        EXPECT_EQ(Read("001_0002_itemsettng.ini"), kType2Rows) << "the file is left as it was";
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0002"));
        EXPECT_EQ(Column(dialog, 2), (QStringList{"Count", "Width"}));
        EXPECT_EQ(Registered(), (std::vector<std::string>{"Count", "Width"}));

        // With the folder writable again, the rows shown are those the next save keeps.
        dialog.EndDialog(IDOK);
    }));
    EXPECT_EQ(Read("001_0002_itemsettng.ini"),
              "3_Count_-1_65280_NoData_NoData_TRUE\r\r\n3_Width_W_255_NoData_NoData_TRUE\r\r\n")
        << "the added row takes the colour of the row selected before (255)";
}

TEST_F(SettingsRoadTest, RowsReadFromTheFileShowTheirModulesAsItemSetDoesSoADuplicateIsRefusedAndTheyCanBeChanged)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(Column(dialog, 1), (QStringList{"002 (Area)", "003 (Blob)"}));
        ItemSet(dialog, [this](CDialog& d) {
            auto* rows = d.Item<QTreeWidget>(G::IDC_LIST);
            // The item of the file's second row once more: refused, nothing added.
            Choose(d, G::IDC_MODULE, "003 (Blob)");
            Choose(d, G::IDC_ITEM, "Count");
            Click(d, G::IDC_ADD);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_GRAPH_ITEM_EXISTS});
            EXPECT_EQ(rows->topLevelItemCount(), 2);

            // Each row of the file, selected, shows its module, item and model for a change.
            rows->setCurrentItem(rows->topLevelItem(0));
            EXPECT_EQ(d.Item<QComboBox>(G::IDC_MODULE)->currentText(), QStringLiteral("002 (Area)"));
            EXPECT_EQ(d.Item<QComboBox>(G::IDC_ITEM)->currentText(), QStringLiteral("Area"));
            EXPECT_TRUE(d.GetDlgItem(G::IDC_CHANGE)->isEnabled());
            rows->setCurrentItem(rows->topLevelItem(1));
            EXPECT_EQ(d.Item<QComboBox>(G::IDC_MODULE)->currentText(), QStringLiteral("003 (Blob)"));
            EXPECT_EQ(d.Item<QComboBox>(G::IDC_ITEM)->currentText(), QStringLiteral("Count"));
            Choose(d, G::IDC_ITEM, "Width");
            Choose(d, G::IDC_MODEL, "W");
            Click(d, G::IDC_CHANGE);
            EXPECT_EQ(rows->topLevelItem(1)->text(G::COL_ITEM), QStringLiteral("Width"));
            // The first row's item, changed into the second row, is refused as well.
            Choose(d, G::IDC_MODULE, "002 (Area)");
            Choose(d, G::IDC_ITEM, "Area");
            Click(d, G::IDC_CHANGE);
            EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_GRAPH_ITEM_EXISTS, IDS_GRAPH_ITEM_EXISTS}));
            Click(d, IDOK);
        });
        EXPECT_EQ(Column(dialog, 1), (QStringList{"002 (Area)", "003 (Blob)"}));
        EXPECT_EQ(Column(dialog, 2), (QStringList{"Area", "Width"}));
        EXPECT_EQ(Registered(), (std::vector<std::string>{"Area", "Width"}));
        // The file keeps the module by its number, whatever the list shows.
        EXPECT_EQ(Read("001_0002_itemsettng.ini"),
                  "2_Area_-1_255_NoData_NoData_TRUE\r\r\n3_Width_W_65280_NoData_NoData_TRUE\r\r\n");
        dialog.EndDialog(IDOK);
    }));
}

// The sampling settings in force after the dialog closes, however it was left.
struct SamplingClose {
    const char* what;
    std::vector<int> buttons; // pressed in order after the entries
    bool taken;               // the entries are in force afterwards
};

void PrintTo(const SamplingClose& c, std::ostream* out)
{
    *out << c.what;
}

class SamplingApplyTest : public SettingsRoadTest, public ::testing::WithParamInterface<SamplingClose> {};

TEST_P(SamplingApplyTest, TheSettingsSavedAreInForceHoweverTheDialogCloses)
{
    const SamplingClose& c = GetParam();
    const std::string before = program_.Path() + "before";
    const std::string after = program_.Path() + "after";
    WriteHarvMonIni("harvmon_opt_chk_result=0\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_smp_numonoff=0\r\n"
                    "harvmon_opt_smp_num=100\r\nharvmon_opt_result_savepath=" + before + "\r\n");
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ASSERT_EQ(dialog.Sampling().resultFolder, before);
        host_.QueueModal([&](CDialog& options) {
            ASSERT_EQ(options.TemplateId(), IDD_OPT_SAMPLING);
            options.Item<QAbstractButton>(IDC_SAMPLING_RESULT)->click();
            options.Item<QAbstractButton>(IDC_SAMPLING_WITH_LIMIT)->click();
            options.SetDlgItemText(IDC_SAMPLING_COUNT, QStringLiteral("250"));
            options.SetDlgItemText(IDC_SAMPLING_RESULT_PATH, QString::fromStdString(after));
            for (const int button : c.buttons)
                Click(options, button);
        });
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_SETTING_SAMPLING));
        const CGleanorDlg::SamplingSettings& in = dialog.Sampling();
        EXPECT_EQ(in.collectResults, c.taken ? 1 : 0);
        EXPECT_EQ(in.countLimitOn, c.taken ? 1 : 0);
        EXPECT_EQ(in.countLimit, c.taken ? 250 : 100);
        EXPECT_EQ(in.resultFolder, c.taken ? after : before);
        EXPECT_EQ(FolderExists(after), c.taken) << "the folder in force is made";
        dialog.EndDialog(IDOK);
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Closes, SamplingApplyTest,
    ::testing::Values(SamplingClose{"ApplyThenCancel", {IDC_SAMPLING_APPLY, IDCANCEL}, true},
                      SamplingClose{"Ok", {IDOK}, true}, SamplingClose{"Cancel", {IDCANCEL}, false}),
    [](const ::testing::TestParamInfo<SamplingClose>& info) { return std::string(info.param.what); });

// Every file below the folder, links not followed.
std::vector<std::string> FilePathsBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path().string());
    return files;
}

TEST_F(SettingsRoadTest, AJapaneseResultFolderChosenWithReferenceIsShownAgainAndTheResultsAreWrittenIntoIt)
{
    TempFolder data;
    TempFolder result;
    ASSERT_TRUE(WriteWholeFile(data.Path() + "0001.typ", "type"));
    ASSERT_TRUE(CreateFolders(data.Path() + "fileformat"));
    ASSERT_TRUE(WriteWholeFile(data.Path() + "fileformat/0001.inf",
                               ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n1,1,Blob,-1,Area,4,10:0\r\n"));
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                    result.Path() + "start\r\n");
    // The name as the file system holds it: UTF-8 bytes.
    const std::string japanese = result.Path() + "\xE5\x87\xBA\xE5\x8A\x9B";
    const QString shown = QString::fromStdString(result.Path()) + QString::fromUtf8("\xE5\x87\xBA\xE5\x8A\x9B");
    SimProcess sim;
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim, dialog, 1, data.Path(), {"--images", "1", "--image-size", "1024", "--data-size", "64"}));
        host_.QueueFolder(japanese);
        host_.QueueModal([&](CDialog& options) {
            Click(options, IDC_SAMPLING_RESULT_REFERENCE);
            EXPECT_EQ(options.GetDlgItemText(IDC_SAMPLING_RESULT_PATH), shown);
            Click(options, IDC_SAMPLING_APPLY);
            Click(options, IDCANCEL);
        });
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_SETTING_SAMPLING));
        EXPECT_EQ(dialog.Sampling().resultFolder, japanese);
        CHarvMonIni ini;
        ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        std::string stored;
        ini.GetString(HARVMON_RESULT_SAVEPATH, stored);
        EXPECT_EQ(stored, japanese);

        // Opened again, the dialog shows the folder as it was chosen.
        host_.QueueModal([&](CDialog& options) {
            EXPECT_EQ(options.GetDlgItemText(IDC_SAMPLING_RESULT_PATH), shown);
            Click(options, IDCANCEL);
        });
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_SETTING_SAMPLING));

        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        const CResultWriter& writer = dialog.WriterTimer().Writer();
        ASSERT_TRUE(QTest::qWaitFor([&writer] { return writer.Counts().processedResults >= 3; }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));
        dialog.EndDialog(IDOK);
    }));
    ASSERT_EQ(sim.Stop(), 0);
    const std::vector<std::string> written = FilePathsBelow(japanese);
    EXPECT_TRUE(std::any_of(written.begin(), written.end(),
                            [](const std::string& file) { return file.ends_with(".dat"); }))
        << written.size() << " files";
    EXPECT_EQ(FilePathsBelow(result.Path() + "start").size(), 0u) << "nothing went to the former folder";
    // No other folder beside the chosen one (a name written in another encoding).
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(result.Path()))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"start", "\xE5\x87\xBA\xE5\x8A\x9B"}));
}

} // namespace
