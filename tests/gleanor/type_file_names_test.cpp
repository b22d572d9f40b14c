// Type files named in another case or without leading zeros ("0012.INF", "7.inf"), as a
// settings folder copied from elsewhere may hold them: the type is listed, its items read from
// the file as listed and shown, in the program's own settings and in a replay.
#include <cstring>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/display_settings.h"
#include "harvmon/replay_time.h"
#include "harvmon/result_statistics.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/result_tree.h"

namespace {

constexpr const char* kDefinitionHeader = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n";

// Result data whose module 2 Area value (behind the block's two words) is n.
std::string NumberedData(int n)
{
    std::string data(24, '\0');
    const uint32_t value = static_cast<uint32_t>(n);
    std::memcpy(data.data() + 8, &value, sizeof(value));
    return data;
}

QStringList ComboTexts(CGleanorDlg& dialog, int id)
{
    QStringList texts;
    if (const auto* combo = dialog.Item<QComboBox>(id))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

// The item names of the rows of the item list, in row order.
QStringList RowItems(CGleanorDlg& dialog)
{
    QStringList items;
    if (const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST))
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            items << list->topLevelItem(i)->text(2);
    return items;
}

// Besides the folder of two stations, station 1's types 12 and 7 in files spelt otherwise than
// the worker spells them, each with its item rows; station 1 and type 12 shown last.
class TypeFileNameTest : public GleanorTest {
protected:
    static void WriteSettings(const std::string& folder)
    {
        WriteDisplaySettingsFolder(folder);
        const auto write = [&folder](const std::string& name, const std::string& contents) {
            ASSERT_TRUE(WriteWholeFile(folder + name, contents));
        };
        write("sta001/0012.INF", std::string(kDefinitionHeader) + "12,2,Area,-1,Area,4,8:3\r\n"
                                                                   "12,3,Blob,W,Width,2,5:0\r\n");
        write("sta001/7.inf", std::string(kDefinitionHeader) + "7,4,Edge,-1,Pos,8,9:2\r\n");
        write(kTypeSettingName, "001_0012\r\n003_0001\r\n");
        write("001_0012_itemsettng.ini", "2_Area_-1_255_NoData_NoData_TRUE\r\r\n3_Width_W_65280_NoData_NoData_TRUE\r\r\n");
        write("001_0007_itemsettng.ini", "4_Pos_-1_255_NoData_NoData_TRUE\r\r\n");
    }

    std::string Root() const { return settings_.Path() + "result/"; }
    std::string Hour() const { return Root() + "20240305/1000/"; }

    static void WaitLoaded(CGleanorDlg& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading(); }, 30000));
        EXPECT_EQ(WaitAnimation(), nullptr);
    }
};

TEST_F(TypeFileNameTest, TheProgramsOwnSettingsShowTheItemsOfEachTypeListed)
{
    WriteSettings(program_.Path() + "fileformat/");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(ComboTexts(dialog, IDC_TYPE), (QStringList{"0002", "0005", "0012", "0007"}));
        EXPECT_EQ(dialog.ShownType(), 12);
        EXPECT_EQ(RowItems(dialog), (QStringList{"Area", "Width"}));
        EXPECT_EQ(dialog.View().CurrentItem().type, 12);

        host_.ClearMessages();
        Choose(dialog, IDC_TYPE, "0007");
        EXPECT_EQ(dialog.ShownType(), 7);
        EXPECT_EQ(RowItems(dialog), QStringList{"Pos"});
        EXPECT_STREQ(dialog.View().CurrentItem().name, "Pos");
        Choose(dialog, IDC_TYPE, "0012");
        EXPECT_EQ(RowItems(dialog), (QStringList{"Area", "Width"}));
        EXPECT_TRUE(host_.MessageIds().empty()) << "no type is told to be without items";
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(TypeFileNameTest, AReplayOfAnUpperCaseTypeFileShowsItsItemsAndValues)
{
    WriteSettings(program_.Path() + "fileformat/");
    WriteSettings(Hour() + "fileformat_100000/");
    std::string bytes;
    for (int n = 0; n < 30; ++n)
        bytes += DatRecord(DateTime(2024, 3, 5, 10, 1, 0), NumberedData(n));
    ASSERT_TRUE(WriteWholeFile(Hour() + "001_0012_100100.dat", bytes));
    ASSERT_TRUE(WriteWholeFile(Root() + "20240305.dsh", "2024/03/05 10:00:00_2024/03/05 10:59:59\r\n"));
    WriteHarvMonIni(Format("harvmon_opt_result_roadpath=%s20240305.dsh\r\n", Root().c_str()));

    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        host_.ClearMessages();
        host_.QueueModal([](CDialog& d) { d.OnCommand(IDOK); });
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_FILE_DATA_READ));
        ASSERT_NO_FATAL_FAILURE(WaitLoaded(dialog));

        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{}) << "the type has its items";
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TYPE), QStringLiteral("0012"));
        EXPECT_EQ(RowItems(dialog), (QStringList{"Area", "Width"}));
        const ItemValueSet* values = app_->Statistics().FindValues(0, "002_Area_-1");
        ASSERT_NE(values, nullptr);
        ASSERT_EQ(values->values.size(), 30u);
        EXPECT_EQ(values->values.back().value, 29.0);
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
