// Key 9, the day history file the next Data Read opens on, kept by one rule however the file is
// reached: a result tree copied to a folder whose day history paths harvmon.ini cannot give
// back whole (a deep folder, a name ending in a blank) is taken by Reference and History
// Create and replayed, key 9 keeping the empty text for such a path; History Create's list
// brings the history status back; and a key 9 that harvmon.ini refuses at the sampling end is
// told as every refused save of the file is.
#include <algorithm>
#include <filesystem>
#include <string>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/replay_time.h"
#include "link/ini_file.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/saving_copy.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kColumnsHeading = ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n";
constexpr const char* kEarlierHistory = "/data/result/20240301.dsh";

std::string StoredKey(int option)
{
    CHarvMonIni ini;
    EXPECT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
    std::string text = "not read";
    ini.GetString(option, text);
    return text;
}

std::string Repeated(const char* piece, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

class HistoryKeyDialog : public GleanorTest {
protected:
    HistoryKeyDialog() { EXPECT_TRUE(app_->BindNewestLibrary()); }

    // A result tree of one run (2024-03-05, 10:00) in the folder: its settings copy and one data
    // file, without a day history file.
    static void WriteTree(const std::string& folder)
    {
        const std::string hour = folder + "/20240305/1000/";
        ASSERT_TRUE(CreateFolders(hour + "fileformat_100000/sta001"));
        ASSERT_TRUE(WriteWholeFile(hour + "fileformat_100000/sta001/0005.inf", kColumnsHeading));
        ASSERT_TRUE(WriteWholeFile(hour + "001_0005_100500.dat", std::string(24, '\1')));
    }

    static QStringList Rows(const CDialog& d)
    {
        QStringList rows;
        const auto* list = d.Item<QTreeWidget>(IDC_DATA_READ_LIST);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + "_" + list->topLevelItem(i)->text(1);
        return rows;
    }

    static void Click(CDialog& d, int id) { d.Item<QPushButton>(id)->click(); }

    QString Text(uint32_t id) const { return app_->Strings().Text(id); }

    // The dialog run with the script; what it returned, and the files it handed over.
    int Run(const std::function<void(CDialog&)>& script, std::vector<std::string>* files = nullptr)
    {
        CDataReadDlg dialog(*app_);
        host_.QueueModal(script);
        const int result = dialog.DoModal();
        if (files)
            *files = dialog.FileList();
        return result;
    }
};

struct CopiedTree {
    const char* what;
    // The folder below the test's own.
    std::string below;
};

// A folder that harvmon.ini keeps whole but not the day history files in it (243 to 255 bytes);
// one of some 80 Japanese characters, longer than the file keeps at all; one ending in a blank.
std::vector<CopiedTree> CopiedTrees(size_t base)
{
    const size_t room = 248 - base - std::string("/result").size();
    return {{"kept, its day history files not", std::string(room, 'k') + "/result"},
            {"80 Japanese characters", Repeated("結", 80) + "/result"},
            {"a name ending in a blank", "result "}};
}

TEST_F(HistoryKeyDialog, ATreeCopiedWhereItsDayHistoryPathCannotBeKeptIsReplayedAndRebuilt)
{
    TempFolder trees;
    for (const CopiedTree& tree : CopiedTrees(trees.Path().size())) {
        SCOPED_TRACE(tree.what);
        const std::string folder = trees.Path() + tree.below;
        const std::string history = folder + "/20240305.dsh";
        ASSERT_NO_FATAL_FAILURE(WriteTree(folder));
        ASSERT_FALSE(CIniFile::HoldsWhole(folder) && CIniFile::HoldsWhole(history)) << "a path of the fault";
        const std::string kept = CIniFile::HoldsWhole(history) ? history : std::string();
        const std::vector<std::string> dat{folder + "/20240305/1000/001_0005_100500.dat"};

        // History Create on the copied tree, after an OK that found nothing in the range shown.
        WriteHarvMonIni(std::string("harvmon_opt_result_roadpath=") + kEarlierHistory + "\r\n");
        host_.ClearMessages();
        host_.QueueFolder(folder);
        std::vector<std::string> files;
        EXPECT_EQ(Run(
                      [&](CDialog& d) {
                          auto& read = static_cast<CDataReadDlg&>(d);
                          read.SetRange(DateTime(2023, 1, 1), DateTime(2023, 1, 1, 23, 59, 59));
                          Click(d, IDOK);
                          ASSERT_FALSE(read.IsEnded());
                          ASSERT_EQ(d.GetDlgItemText(IDC_DATA_READ_STATUS), Text(IDS_DATA_READ_NO_SETTINGS));

                          Click(d, IDC_DATA_READ_HISTORY_CREATE);
                          EXPECT_EQ(d.GetDlgItemPath(IDC_DATA_READ_PATH), history);
                          EXPECT_EQ(Rows(d), QStringList{"2024/03/05 10:00:00_2024/03/05 11:00:00"});
                          EXPECT_TRUE(d.GetDlgItem(IDC_DATA_READ_LIST)->isEnabled());
                          EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_STATUS), Text(IDS_DATA_READ_HISTORY))
                              << "the filled list's status, not the earlier OK's";
                          Click(d, IDOK);
                      },
                      &files),
                  IDOK);
        EXPECT_EQ(files, dat);
        EXPECT_TRUE(host_.Messages().empty());
        EXPECT_EQ(StoredKey(HARVMON_RESULT_ROADPATH), kept);
        std::string rebuilt;
        ASSERT_TRUE(ReadWholeFile(history, rebuilt));
        EXPECT_EQ(rebuilt, "2024/03/05 10:00:00_2024/03/05 11:00:00\r\n");

        // Reference to the day history file, from the earlier one.
        WriteHarvMonIni(std::string("harvmon_opt_result_roadpath=") + kEarlierHistory + "\r\n");
        host_.QueueFile(history);
        EXPECT_EQ(Run(
                      [&](CDialog& d) {
                          Click(d, IDC_DATA_READ_REFERENCE);
                          EXPECT_EQ(d.GetDlgItemPath(IDC_DATA_READ_PATH), history);
                          EXPECT_EQ(Rows(d), QStringList{"2024/03/05 10:00:00_2024/03/05 11:00:00"});
                          Click(d, IDOK);
                      },
                      &files),
                  IDOK);
        EXPECT_EQ(files, dat);
        EXPECT_TRUE(host_.Messages().empty());
        EXPECT_EQ(StoredKey(HARVMON_RESULT_ROADPATH), kept)
            << "a path the file would give back otherwise is not kept, nor the earlier one";
    }
}

// Simulated sensors set up and sampled through the link threads.
class HistoryKeyRun : public GleanorTest {
protected:
    HistoryKeyRun()
    {
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "0001.typ", "type"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   std::string(kColumnsHeading) + "1,1,Blob,-1,Area,4,10:0\r\n"));
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + Results() +
                        "\r\nharvmon_opt_result_roadpath=" + kEarlierHistory + "\r\n");
    }

    std::string Results() const { return result_.Path() + "tree"; }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(HistoryKeyRun, AKeyNineThatHarvmonIniRefusesAtTheSamplingEndIsToldInABox)
{
    const std::string ini = program_.Path() + HARVMON_INI_NAME;
    const std::string blocker = SavingCopyPath(ini) + "/in the way";
    std::string before;
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(StartAndSetUp(sim_, dialog, 1, data_.Path(), {"--data-size", "16"}));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FindFiles(Results() + "/*").empty(); }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WriterTimer().Writer().Counts().written > 0; }, kWaitMs));

        // harvmon.ini cannot be saved: the copy every save is written through is in the way.
        ASSERT_TRUE(ReadWholeFile(ini, before));
        ASSERT_TRUE(CreateFolders(blocker));
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_END));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading() && dialog.isEnabled(); }, kWaitMs));

        const std::vector<uint32_t> ids = host_.MessageIds();
        ASSERT_EQ(std::count(ids.begin(), ids.end(), uint32_t{IDS_OPT_SETTINGS_NOT_WRITTEN}), 1);
        const MessageBoxRequest& box =
            host_.Messages()[static_cast<size_t>(std::find(ids.begin(), ids.end(), uint32_t{IDS_OPT_SETTINGS_NOT_WRITTEN}) -
                                                 ids.begin())];
        EXPECT_EQ(box.caption, app_->Strings().Text(IDS_SAVE_ERROR_TITLE));
        EXPECT_TRUE(box.text.endsWith(QString::fromStdString("\ncannot write " + ini + ": Is a directory")))
            << box.text.toStdString();
        EXPECT_EQ(box.owner, &dialog);

        // The line is written all the same; the file is left as it was.
        const std::vector<FolderEntry> histories = FindFiles(Results() + "/*.dsh");
        ASSERT_EQ(histories.size(), 1u);
        std::string line;
        ASSERT_TRUE(ReadWholeFile(Results() + "/" + histories[0].name, line));
        EXPECT_EQ(line.size(), std::string("2024/03/05 10:00:00_2024/03/05 10:05:00\r\n").size()) << line;
        std::string now;
        ASSERT_TRUE(ReadWholeFile(ini, now));
        EXPECT_EQ(now, before);
        EXPECT_EQ(StoredKey(HARVMON_RESULT_ROADPATH), kEarlierHistory);

        std::filesystem::remove_all(SavingCopyPath(ini));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
