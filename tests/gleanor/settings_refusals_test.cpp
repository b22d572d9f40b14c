// What gleanor's settings dialogs refuse before anything is written: an emptied port field,
// a folder that harvmon.ini could not give back whole, and a save that the settings file
// refuses part of, which leaves the file byte for byte as it was.
#include <string>

#include <QPushButton>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/dlg_opt_connect.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_strings.h"
#include "tests/gleanor/option_dialogs_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// "/data/" and 98 three-byte characters: 300 bytes of UTF-8, as the file system names it.
std::string LongJapanesePath()
{
    std::string path = "/data/";
    for (int i = 0; i < 98; ++i)
        path += "結";
    return path;
}

// "/d" and as many 'x' as make a path of `bytes` bytes.
std::string PathOfBytes(size_t bytes)
{
    return "/d" + std::string(bytes - 2, 'x');
}

class SettingsRefusals : public OptionDialogs {
protected:
    static void Click(CDialog& d, int id) { d.Item<QPushButton>(id)->click(); }
};

TEST_F(SettingsRefusals, AnEmptiedPortIsRefusedWithItsMessageAndNothingIsSaved)
{
    struct Port {
        int control;
        uint32_t message;
    };
    const Port ports[] = {{IDC_CONNECT_RECEIVE_PORT, IDS_OPT_RECEIVE_PORT_RANGE},
                          {IDC_CONNECT_TOOL_PORT, IDS_OPT_TOOL_PORT_RANGE},
                          {IDC_CONNECT_HARVMON_PORT, IDS_OPT_HARVMON_PORT_RANGE},
                          {IDC_CONNECT_BROADCAST_PORT, IDS_OPT_BROADCAST_PORT_RANGE}};
    ASSERT_TRUE(WriteWholeFile(program_.Path() + RDA410SP_INI_NAME,
                               "[Rda410sp]\r\nrda_opt_rdaport=3000\r\nrda_opt_harvmon=0\r\nrda_opt_common_term=4\r\n"));
    const std::string before = File(RDA410SP_INI_NAME);
    for (const Port& port : ports) {
        for (const int button : {int{IDOK}, int{IDC_CONNECT_APPLY}}) {
            SCOPED_TRACE(port.control);
            SCOPED_TRACE(button);
            host_.ClearMessages();
            CDlgOptConnect dialog(*app_);
            Run(dialog, [&](CDialog& d) {
                for (const Port& other : ports)
                    Set(d, other.control, "4000");
                Set(d, port.control, "");
                Click(d, button);
                EXPECT_FALSE(d.IsEnded());
                ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{port.message});
                EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Communication setting"));
                const std::pair<int, const char*> defaults[] = {{IDC_CONNECT_RECEIVE_PORT, "2000"},
                                                                {IDC_CONNECT_TOOL_PORT, "2001"},
                                                                {IDC_CONNECT_HARVMON_PORT, "2002"},
                                                                {IDC_CONNECT_BROADCAST_PORT, "2010"}};
                for (const auto& [control, text] : defaults)
                    EXPECT_EQ(Text(d, control), text);
            });
            EXPECT_EQ(File(RDA410SP_INI_NAME), before) << "nothing saved";
        }
    }
}

// The dialog's hidden CSV folder has a line end in its name, which no line of the settings
// file can hold (the folders a user enters are refused before that, where they are entered):
// the keys before it must not be written either, and no copy is left behind.
TEST_F(SettingsRefusals, AKeyTheFileRefusesLeavesHarvmonIniByteForByte)
{
    const std::string old = "; the user's own note\r\n[HarvMon]\r\nharvmon_opt_chk_result=0\r\n"
                            "harvmon_opt_chk_ngpic=1\r\nharvmon_opt_smp_num=7\r\n[Other]\r\nkept = yes\r\n";
    ASSERT_TRUE(WriteWholeFile(program_.Path() + HARVMON_INI_NAME, old));
    const std::string tree = ListTree(program_.Path());
    CDlgOptSampling dialog(*app_);
    Run(dialog, [&](CDialog& d) {
        d.CheckDlgButton(IDC_SAMPLING_RESULT, true);
        Set(d, IDC_SAMPLING_CSV_PATH, "/data/c\nsv");
        ASSERT_EQ(Text(d, IDC_SAMPLING_CSV_PATH), "/data/c\nsv");
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_SETTINGS_NOT_WRITTEN});
        // No file failed: the box names the settings file and no cause.
        EXPECT_EQ(host_.Messages()[0].text,
                  QString::fromStdString("The settings could not be saved; the file is left as it was:\n" +
                                         program_.Path() + HARVMON_INI_NAME));
        EXPECT_EQ(File(HARVMON_INI_NAME), old);
        EXPECT_EQ(ListTree(program_.Path()), tree) << "no copy left behind";

        // A folder the file can hold: everything is written at once, the rest of the file kept.
        Set(d, IDC_SAMPLING_CSV_PATH, "/data/csv");
        Set(d, IDC_SAMPLING_OUTPUT_PATH, "/data/output");
        host_.ClearMessages();
        Click(d, IDOK);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_TRUE(host_.Messages().empty());
    });
    const std::string saved = File(HARVMON_INI_NAME);
    EXPECT_EQ(saved.rfind("; the user's own note\r\n[HarvMon]\r\nharvmon_opt_chk_result=1\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("\r\n[Other]\r\nkept = yes\r\n"), std::string::npos) << saved;
    EXPECT_EQ(String(HARVMON_OUTPUT_SAVEPATH), "/data/output");
    EXPECT_EQ(ListTree(program_.Path()), tree);
}

TEST_F(SettingsRefusals, AFolderTheSettingsFileCannotGiveBackWholeIsRefusedWhereItIsEntered)
{
    struct Case {
        const char* what;
        int control;
        int option;
        std::string path;
        bool refused;
    };
    const Case cases[] = {
        {"result, 100 Japanese characters", IDC_SAMPLING_RESULT_PATH, HARVMON_RESULT_SAVEPATH, LongJapanesePath(), true},
        {"output, 100 Japanese characters", IDC_SAMPLING_OUTPUT_PATH, HARVMON_OUTPUT_SAVEPATH, LongJapanesePath(), true},
        {"output, 255 bytes", IDC_SAMPLING_OUTPUT_PATH, HARVMON_OUTPUT_SAVEPATH, PathOfBytes(255), false},
        {"output, 256 bytes", IDC_SAMPLING_OUTPUT_PATH, HARVMON_OUTPUT_SAVEPATH, PathOfBytes(256), true},
        // The day history files named in it ("/yyyymmdd.dsh") need no room of their own: key 9
        // keeps the empty text for one the file cannot give back, which opens Data Read on it.
        {"result, room for its day history files", IDC_SAMPLING_RESULT_PATH, HARVMON_RESULT_SAVEPATH,
         PathOfBytes(242), false},
        {"result, no room for them", IDC_SAMPLING_RESULT_PATH, HARVMON_RESULT_SAVEPATH, PathOfBytes(243), false},
        {"result, 255 bytes", IDC_SAMPLING_RESULT_PATH, HARVMON_RESULT_SAVEPATH, PathOfBytes(255), false},
        {"result, 256 bytes", IDC_SAMPLING_RESULT_PATH, HARVMON_RESULT_SAVEPATH, PathOfBytes(256), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\n");
        const std::string before = File(HARVMON_INI_NAME);
        host_.ClearMessages();
        CDlgOptSampling dialog(*app_);
        Run(dialog, [&](CDialog& d) {
            Set(d, c.control, c.path.c_str());
            Click(d, IDOK);
            EXPECT_EQ(d.IsEnded(), !c.refused);
            if (c.refused) {
                ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_PATH_TOO_LONG});
                EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("This path is too long to be kept in the settings "
                                                                   "file. Please choose a shorter path."));
            } else {
                EXPECT_TRUE(host_.Messages().empty());
            }
        });
        if (c.refused)
            EXPECT_EQ(File(HARVMON_INI_NAME), before);
        else
            EXPECT_EQ(String(c.option), c.path) << "read back whole";
    }
}

TEST_F(SettingsRefusals, AChosenFolderTooLongIsRefusedAndTheEditKeepsItsFolder)
{
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=/data/result\r\n"
                    "harvmon_opt_output_savepath=/data/output\r\n");
    const std::string before = File(HARVMON_INI_NAME);
    CGleanorApp japanese(host_, LanguageId::Japanese);
    for (CGleanorApp* app : {app_.get(), &japanese}) {
        host_.ClearMessages();
        host_.QueueFolder(LongJapanesePath());
        host_.QueueFolder(LongJapanesePath());
        CDlgOptSampling dialog(*app);
        Run(dialog, [&](CDialog& d) {
            Click(d, IDC_SAMPLING_RESULT_REFERENCE);
            Click(d, IDC_SAMPLING_OUTPUT_REFERENCE);
            EXPECT_EQ(Text(d, IDC_SAMPLING_RESULT_PATH), "/data/result");
            EXPECT_EQ(Text(d, IDC_SAMPLING_OUTPUT_PATH), "/data/output");
        });
        ASSERT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OPT_PATH_TOO_LONG, IDS_OPT_PATH_TOO_LONG}));
        EXPECT_EQ(host_.Messages()[0].text, app->Strings().Text(IDS_OPT_PATH_TOO_LONG));
        EXPECT_FALSE(host_.Messages()[0].text.isEmpty());
        EXPECT_EQ(File(HARVMON_INI_NAME), before);
    }
}

// The replay source: a day history file harvmon.ini could not give back whole is taken all the
// same (what the file keeps of it is key 9's own rule, at OK); a Cancel writes nothing.
TEST_F(SettingsRefusals, TheReplaySourceTakesAHistoryPathTooLongAndCancelWritesNothing)
{
    WriteHarvMonIni("harvmon_opt_result_roadpath=/data/result/20240305.dsh\r\n");
    const std::string before = File(HARVMON_INI_NAME);
    host_.QueueFile(LongJapanesePath() + "/20240305.dsh");
    CDataReadDlg dialog(*app_);
    Run(dialog, [&](CDialog& d) {
        Click(d, IDC_DATA_READ_REFERENCE);
        EXPECT_EQ(Text(d, IDC_DATA_READ_PATH), LongJapanesePath() + "/20240305.dsh");
    });
    EXPECT_TRUE(host_.MessageIds().empty());
    EXPECT_EQ(File(HARVMON_INI_NAME), before);
}

} // namespace
