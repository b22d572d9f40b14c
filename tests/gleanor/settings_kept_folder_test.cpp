// A folder that harvmon.ini would not give back as it was entered is refused where it is
// entered, typed or chosen, with a message of its own, and nothing is saved: the file trims
// blanks and tabs at both ends of a value (the result folder "/data/other " would come back
// as "/data/other", and the results would go there without a word) and cannot hold a line end.
// The day history file Data Read opens on is no folder entered: key 9 keeps the empty text for
// one the file would not give back.
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/settings_paths.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/replay_time.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/temp_folder.h"

namespace {

using Script = std::function<void(CDialog& dialog)>;

const char* const kHarvMonIni = "harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=/data/result\r\n"
                                "harvmon_opt_output_savepath=/data/output\r\n"
                                "harvmon_opt_result_roadpath=/data/result/20240305.dsh\r\n";

std::string Stored(int option)
{
    CHarvMonIni ini;
    EXPECT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
    std::string text;
    ini.GetString(option, text);
    return text;
}

class SettingsKeptFolder : public GleanorTest {
protected:
    SettingsKeptFolder() { WriteHarvMonIni(kHarvMonIni); }

    // The program's command from its menu, the dialog it opens shown and active for the script.
    void RunCommand(int command, const Script& script)
    {
        EXPECT_TRUE(RunProgram([&](CGleanorDlg& main) {
            host_.QueueModal([&](CDialog& dialog) {
                dialog.show();
                dialog.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                script(dialog);
                if (!dialog.IsEnded())
                    dialog.EndDialog(IDCANCEL);
                dialog.hide();
            });
            Trigger(main, command);
            main.EndDialog(IDOK);
        }));
    }
    static void Click(CDialog& dialog, int id)
    {
        ASSERT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
        dialog.Item<QPushButton>(id)->click();
    }
    // The edit's text replaced by what the user types.
    static void TypeInto(CDialog& dialog, int id, const QString& text)
    {
        StartTyping(dialog.Item<QLineEdit>(id));
        TypeKeys(text);
        ASSERT_EQ(dialog.GetDlgItemText(id), text);
    }
    // The folders harvmon.ini keeps, as its readers get them (the program writes its shown
    // station and type into the file when it ends).
    static std::vector<std::string> KeptFolders()
    {
        CHarvMonIni ini;
        EXPECT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        std::vector<std::string> folders;
        for (const int option : {HARVMON_RESULT_SAVEPATH, HARVMON_OUTPUT_SAVEPATH, HARVMON_RESULT_ROADPATH}) {
            std::string text;
            ini.GetString(option, text);
            folders.push_back(text);
        }
        return folders;
    }
    const std::vector<std::string> kKept = {"/data/result", "/data/output", "/data/result/20240305.dsh"};
};

TEST_F(SettingsKeptFolder, AResultOrOutputFolderWithABlankAtAnEndIsRefusedWhereItIsTyped)
{
    struct Typed {
        int control;
        QString text;
    };
    const Typed typed[] = {{IDC_SAMPLING_RESULT_PATH, QStringLiteral("/data/other ")},
                           {IDC_SAMPLING_OUTPUT_PATH, QStringLiteral("/data/other ")},
                           {IDC_SAMPLING_RESULT_PATH, QStringLiteral(" /data/other")}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text.toStdString());
        host_.ClearMessages();
        RunCommand(ID_SETTING_SAMPLING, [&](CDialog& dialog) {
            TypeInto(dialog, t.control, t.text);
            Click(dialog, IDC_SAMPLING_APPLY);
            Click(dialog, IDOK);
            EXPECT_FALSE(dialog.IsEnded());
        });
        ASSERT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OPT_PATH_NOT_KEPT, IDS_OPT_PATH_NOT_KEPT}));
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("This path begins or ends with a blank, or holds a line break, and cannot be kept in "
                                 "the settings file as it is. Please choose another path."));
        EXPECT_EQ(KeptFolders(), kKept) << "nothing saved";
    }

    // A blank inside the name is kept: the folder comes back as typed.
    host_.ClearMessages();
    RunCommand(ID_SETTING_SAMPLING, [&](CDialog& dialog) {
        TypeInto(dialog, IDC_SAMPLING_RESULT_PATH, QStringLiteral("/data/my result"));
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog.IsEnded());
    });
    EXPECT_TRUE(host_.MessageIds().empty());
    EXPECT_EQ(KeptFolders()[0], "/data/my result");
}

// The folder choosers give a folder's name as the file system has it: one ending with a
// blank, or holding a line end, is refused, and the edit keeps its folder.
TEST_F(SettingsKeptFolder, AChosenFolderTheFileWouldNotKeepIsRefusedAndTheEditKeepsItsFolder)
{
    host_.QueueFolder(std::string("/data/other "));
    host_.QueueFolder(std::string("/data/oth\ner"));
    RunCommand(ID_SETTING_SAMPLING, [&](CDialog& dialog) {
        Click(dialog, IDC_SAMPLING_RESULT_REFERENCE);
        Click(dialog, IDC_SAMPLING_OUTPUT_REFERENCE);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SAMPLING_RESULT_PATH), QStringLiteral("/data/result"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SAMPLING_OUTPUT_PATH), QStringLiteral("/data/output"));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OPT_PATH_NOT_KEPT, IDS_OPT_PATH_NOT_KEPT}));
    EXPECT_EQ(KeptFolders(), kKept);
}

// The replay source takes a day history file, or a result folder to rebuild the history of,
// that harvmon.ini would not give back: what the file keeps of it is key 9's own rule, at OK;
// a Cancel keeps nothing.
TEST_F(SettingsKeptFolder, TheReplaySourceTakesAHistoryTheFileWouldNotKeepAndACancelKeepsNothing)
{
    host_.QueueFile(std::string("/data/other/20240305.dsh "));
    host_.QueueFolder(std::string("/data/other "));
    RunCommand(ID_FILE_DATA_READ, [&](CDialog& dialog) {
        Click(dialog, IDC_DATA_READ_REFERENCE);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_DATA_READ_PATH), QStringLiteral("/data/other/20240305.dsh "));
        // Nothing to rebuild there: the file chosen stays.
        Click(dialog, IDC_DATA_READ_HISTORY_CREATE);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_DATA_READ_PATH), QStringLiteral("/data/other/20240305.dsh "));
        Click(dialog, IDCANCEL);
    });
    EXPECT_TRUE(host_.MessageIds().empty());
    EXPECT_EQ(KeptFolders(), kKept);
}

// The folders the program makes from the current folder, where the user entered none: the
// result, CSV and output folders the sampling settings show and keep (harvmon.ini keys 8, 10
// and 11), and the day history path the sampling end and Data Read keep (key 9). In a current
// folder longer than the file gives back, none is kept cut (which would name another folder):
// each key stays empty, which stands for the folder made, and the next Data Read opens on it.
TEST_F(SettingsKeptFolder, FoldersMadeFromALongCurrentFolderComeBackAsTheSameFolder)
{
    TempFolder deep;
    const std::string current = deep.Path() + std::string(100, 'd') + "/" + std::string(100, 'e') + "/" +
                                std::string(80, 'f');
    ASSERT_GT(current.size(), CIniFile::kMaxText);
    ASSERT_TRUE(CreateFolders(current + "/result/20240305/1000/fileformat_100000/sta001"));
    ASSERT_TRUE(WriteWholeFile(current + "/result/20240305/1000/fileformat_100000/sta001/0005.inf", "a=1"));
    ASSERT_TRUE(WriteWholeFile(current + "/result/20240305/1000/001_0005_100500.dat", std::string(24, '\1')));
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_output_savepath=\r\n"
                    "harvmon_opt_result_savepath=\r\n");
    ASSERT_TRUE(app_->BindNewestLibrary());
    const ScopedCurrentFolder inFolder(current);
    const MadeFolder result = FolderUnderCurrent(MadeFolderKind::result);
    EXPECT_EQ(result.path, current + "/result");
    EXPECT_EQ(result.keyText, "");

    // The sampling settings show none of the three, and OK keeps them empty without a word.
    CDlgOptSampling sampling(*app_);
    host_.QueueModal([](CDialog& d) {
        for (const int id : {IDC_SAMPLING_RESULT_PATH, IDC_SAMPLING_CSV_PATH, IDC_SAMPLING_OUTPUT_PATH})
            EXPECT_EQ(d.GetDlgItemText(id), QString()) << id;
        d.OnCommand(IDC_SAMPLING_DEFAULT);
        for (const int id : {IDC_SAMPLING_RESULT_PATH, IDC_SAMPLING_CSV_PATH, IDC_SAMPLING_OUTPUT_PATH})
            EXPECT_EQ(d.GetDlgItemText(id), QString()) << id;
        d.OnCommand(IDOK);
    });
    EXPECT_EQ(sampling.DoModal(), IDOK);
    EXPECT_TRUE(host_.Messages().empty());
    for (const int option : {HARVMON_RESULT_SAVEPATH, HARVMON_CSV_SAVEPATH, HARVMON_OUTPUT_SAVEPATH})
        EXPECT_EQ(Stored(option), "") << option;

    // Data Read from the result folder under the current folder, and opened again.
    WriteHarvMonIni("");
    CDataReadDlg read(*app_);
    host_.QueueModal([&](CDialog& d) {
        EXPECT_EQ(static_cast<CDataReadDlg&>(d).HistoryFilePath(), current + "/result");
        static_cast<CDataReadDlg&>(d).SetRange(DateTime(2024, 3, 5, 10), DateTime(2024, 3, 5, 10, 59, 59));
        d.OnCommand(IDOK);
    });
    EXPECT_EQ(read.DoModal(), IDOK);
    EXPECT_EQ(read.FileList(), std::vector<std::string>{current + "/result/20240305/1000/001_0005_100500.dat"});
    EXPECT_EQ(Stored(HARVMON_RESULT_ROADPATH), "");
    CDataReadDlg again(*app_);
    host_.QueueModal([&](CDialog& d) {
        EXPECT_EQ(static_cast<CDataReadDlg&>(d).HistoryFilePath(), current + "/result");
        d.OnCommand(IDCANCEL);
    });
    again.DoModal();
    EXPECT_TRUE(host_.Messages().empty());
}

// The current folder removed under the program, which cannot name it any more: no folder is
// made from it (a relative path would name another folder from wherever the program is started
// next). The sampling settings show and keep the empty keys, and a sampling start with no result
// folder named is refused as a result folder that cannot be made is, so that no day history path
// is kept for the run.
TEST_F(SettingsKeptFolder, WithoutACurrentFolderNoFolderIsMadeFromIt)
{
    TempFolder parent;
    const std::string current = parent.Path() + "removed";
    ASSERT_TRUE(CreateFolders(current));
    const ScopedCurrentFolder inFolder(current);
    ASSERT_EQ(::rmdir(current.c_str()), 0);
    char probe[PATH_MAX] = {};
    ASSERT_EQ(::getcwd(probe, sizeof probe), nullptr);
    for (const MadeFolderKind kind : {MadeFolderKind::result, MadeFolderKind::csv, MadeFolderKind::output}) {
        EXPECT_EQ(FolderUnderCurrent(kind).path, "");
        EXPECT_EQ(FolderUnderCurrent(kind).keyText, "");
    }

    CDlgOptSampling sampling(*app_);
    host_.QueueModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SAMPLING_CSV_PATH), QString());
        d.OnCommand(IDOK);
    });
    EXPECT_EQ(sampling.DoModal(), IDOK);
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_EQ(Stored(HARVMON_CSV_SAVEPATH), "");
    EXPECT_EQ(Stored(HARVMON_RESULT_SAVEPATH), "/data/result");

    // The sampling start from the menu, with no result folder named.
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=\r\n"
                    "harvmon_opt_result_roadpath=/data/result/20240305.dsh\r\n");
    host_.ClearMessages();
    EXPECT_TRUE(RunProgram([&](CGleanorDlg& main) {
        Trigger(main, ID_MODE_DATA);
        Trigger(main, ID_OPERATION_SAMPLING_START);
        main.EndDialog(IDOK);
    }));
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_RESULT_FOLDER_FAILED});
    // With its cause: the current folder is gone.
    EXPECT_NE(host_.Messages()[0].text, app_->Strings().Text(IDS_RESULT_FOLDER_FAILED));
    EXPECT_EQ(Stored(HARVMON_RESULT_ROADPATH), "/data/result/20240305.dsh");
}

} // namespace
