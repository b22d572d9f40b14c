// The replay-source dialog over result trees built in code: where it starts, the rows of a
// day history file and the pickers they fill, OK with one setting, several settings or none,
// Reference and History Create.
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <string>

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/replay_time.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"

namespace {

class DataReadDialog : public GleanorTest {
protected:
    DataReadDialog() { EXPECT_TRUE(app_->BindNewestLibrary()); }

    std::string Root() const { return settings_.Path() + "result"; }

    int Run(CDialog& dialog, const std::function<void(CDataReadDlg&)>& script)
    {
        host_.QueueModal([script](CDialog& d) { script(static_cast<CDataReadDlg&>(d)); });
        return dialog.DoModal();
    }

    void Settings(const std::string& hourPath, const std::string& name, const std::string& text) const
    {
        const std::string folder = Root() + "/" + hourPath + "/" + name + "/sta001";
        ASSERT_TRUE(CreateFolders(folder));
        ASSERT_TRUE(WriteWholeFile(folder + "/0005.inf", text));
    }

    void Data(const std::string& hourPath, const std::string& name) const
    {
        ASSERT_TRUE(CreateFolders(Root() + "/" + hourPath));
        ASSERT_TRUE(WriteWholeFile(Root() + "/" + hourPath + "/" + name, std::string(24, '\1')));
    }

    void History(const std::string& text) const
    {
        ASSERT_TRUE(CreateFolders(Root()));
        ASSERT_TRUE(WriteWholeFile(Root() + "/20240305.dsh", text));
        WriteHarvMonIni("harvmon_opt_result_roadpath=" + Root() + "/20240305.dsh\r\n");
    }

    static QString Pickers(const CDataReadDlg& d)
    {
        return d.Item<QDateEdit>(IDC_DATA_READ_START_DATE)->date().toString(Qt::ISODate) + " " +
               d.Item<QTimeEdit>(IDC_DATA_READ_START_TIME)->time().toString(Qt::ISODate) + " - " +
               d.Item<QDateEdit>(IDC_DATA_READ_END_DATE)->date().toString(Qt::ISODate) + " " +
               d.Item<QTimeEdit>(IDC_DATA_READ_END_TIME)->time().toString(Qt::ISODate);
    }

    static QStringList Rows(const CDataReadDlg& d)
    {
        QStringList rows;
        const QTreeWidget* list = d.Item<QTreeWidget>(IDC_DATA_READ_LIST);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + "_" + list->topLevelItem(i)->text(1);
        return rows;
    }

    QString Text(uint32_t id) const { return app_->Strings().Text(id); }
};

TEST_F(DataReadDialog, OpensOnTheLastHistoryFileWithItsLastRowSelected)
{
    History("2024/03/05 09:00:00_2024/03/05 09:30:00\r\n2024/03/05 10:15:00_2024/03/05 11:02:30\r\n");
    CDataReadDlg dialog(*app_);
    EXPECT_EQ(Run(dialog,
                  [&](CDataReadDlg& d) {
                      EXPECT_EQ(d.windowTitle(), Text(IDS_DATA_READ_TITLE));
                      EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_PATH).toStdString(), Root() + "/20240305.dsh");
                      EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_STATUS), Text(IDS_DATA_READ_HISTORY));
                      EXPECT_EQ(Rows(d), (QStringList {"2024/03/05 09:00:00_2024/03/05 09:30:00",
                                                       "2024/03/05 10:15:00_2024/03/05 11:02:30"}));
                      EXPECT_TRUE(d.GetDlgItem(IDC_DATA_READ_LIST)->isEnabled());
                      EXPECT_EQ(Pickers(d), "2024-03-05 10:15:00 - 2024-03-05 11:02:30");
                      auto* list = d.Item<QTreeWidget>(IDC_DATA_READ_LIST);
                      list->setCurrentItem(list->topLevelItem(0));
                      EXPECT_EQ(Pickers(d), "2024-03-05 09:00:00 - 2024-03-05 09:30:00");
                  }),
              IDCANCEL);
}

TEST_F(DataReadDialog, WithoutAHistoryFileTheResultFolderGivesAnEmptyDisabledList)
{
    WriteHarvMonIni("harvmon_opt_result_savepath=" + Root() + "\r\n");
    CDataReadDlg dialog(*app_);
    Run(dialog, [&](CDataReadDlg& d) {
        EXPECT_EQ(d.HistoryFilePath(), Root());
        EXPECT_EQ(Rows(d), QStringList {});
        EXPECT_FALSE(d.GetDlgItem(IDC_DATA_READ_LIST)->isEnabled());
    });
}

TEST_F(DataReadDialog, AResultFolderKeptFromAnEarlierReadIsSearchedItself)
{
    Settings("20240305/1000", "fileformat_100000", "a=1");
    Data("20240305/1000", "001_0005_100500.dat");
    // What an earlier OK keeps when no day history file was chosen.
    WriteHarvMonIni("harvmon_opt_result_roadpath=" + Root() + "\r\n");
    CDataReadDlg dialog(*app_);
    ASSERT_EQ(Run(dialog,
                  [](CDataReadDlg& d) {
                      d.SetRange(DateTime(2024, 3, 5, 10), DateTime(2024, 3, 5, 10, 59, 59));
                      d.OnCommand(IDOK);
                  }),
              IDOK);
    EXPECT_EQ(dialog.FileList(), std::vector<std::string> {Root() + "/20240305/1000/001_0005_100500.dat"});
}

TEST_F(DataReadDialog, OkHandsOverTheFilesOfTheRangeWithTheirSetting)
{
    History("2024/03/05 10:00:00_2024/03/05 10:20:00\r\n");
    Settings("20240305/1000", "fileformat_100000", "a=1");
    Data("20240305/1000", "001_0005_100500.dat");
    Data("20240305/1000", "001_0005_102000.dat"); // the range end includes it
    Data("20240305/1000", "001_0005_102001.dat");
    CDataReadDlg dialog(*app_);
    ASSERT_EQ(Run(dialog, [](CDataReadDlg& d) { d.OnCommand(IDOK); }), IDOK);
    EXPECT_EQ(dialog.FileList(), (std::vector<std::string> {Root() + "/20240305/1000/001_0005_100500.dat",
                                                            Root() + "/20240305/1000/001_0005_102000.dat"}));
    EXPECT_EQ(dialog.SettingsFolder(), Root() + "/20240305/1000/fileformat_100000");
    CHarvMonIni ini;
    ini.SetFileName(HARVMON_INI_NAME);
    std::string road;
    ini.GetString(HARVMON_RESULT_ROADPATH, road);
    EXPECT_EQ(road, Root() + "/20240305.dsh");
}

TEST_F(DataReadDialog, SeveralSettingsListTheirStretchesAndNoneReloadsTheHistory)
{
    History("2024/03/05 10:30:00_2024/03/05 10:59:59\r\n");
    Settings("20240305/1000", "fileformat_100000", "a=1");
    Settings("20240305/1000", "fileformat_104500", "a=2");
    Data("20240305/1000", "001_0005_103500.dat");
    CDataReadDlg dialog(*app_);
    EXPECT_EQ(Run(dialog,
                  [&](CDataReadDlg& d) {
                      d.OnCommand(IDOK);
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_STATUS), Text(IDS_DATA_READ_PLURAL_SETTINGS));
                      EXPECT_EQ(Rows(d), (QStringList {"2024/03/05 10:00:00_2024/03/05 10:45:00",
                                                       "2024/03/05 10:45:00_2024/03/05 10:59:59"}));
                      auto* list = d.Item<QTreeWidget>(IDC_DATA_READ_LIST);
                      EXPECT_TRUE(list->isEnabled());
                      list->setCurrentItem(list->topLevelItem(1));
                      EXPECT_EQ(Pickers(d), "2024-03-05 10:45:00 - 2024-03-05 10:59:59");

                      d.SetRange(DateTime(2024, 3, 6, 10), DateTime(2024, 3, 6, 11));
                      d.OnCommand(IDOK);
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_STATUS), Text(IDS_DATA_READ_NO_SETTINGS));
                      EXPECT_EQ(Rows(d), QStringList {"2024/03/05 10:30:00_2024/03/05 10:59:59"});
                      EXPECT_TRUE(list->isEnabled());
                      ASSERT_NE(list->currentItem(), nullptr);
                      EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 0);
                      // The range stays as the user typed it, not the row's.
                      EXPECT_EQ(Pickers(d), "2024-03-06 10:00:00 - 2024-03-06 11:00:00");
                  }),
              IDCANCEL);
    EXPECT_TRUE(dialog.FileList().empty());
    EXPECT_TRUE(dialog.SettingsFolder().empty());
}

TEST_F(DataReadDialog, ReferenceAndHistoryCreateChooseTheHistoryFile)
{
    Settings("20240305/1000", "fileformat_100005", "a=1");
    Settings("20240306/2300", "fileformat_231005", "a=1");
    ASSERT_TRUE(CreateFolders(Root() + "/20240307/1000/fileformat_100000"));
    ASSERT_TRUE(CreateFolders(Root() + "/20240307.dsh")); // cannot be replaced
    ASSERT_TRUE(WriteWholeFile(settings_.Path() + "other.dsh", "2024/01/02 03:04:05_2024/01/02 04:00:00\n"));
    host_.QueueFile(settings_.Path() + "other.dsh");
    host_.QueueFolder(Root());
    CDataReadDlg dialog(*app_);
    Run(dialog, [&](CDataReadDlg& d) {
        d.OnCommand(IDC_DATA_READ_REFERENCE);
        EXPECT_EQ(d.HistoryFilePath(), settings_.Path() + "other.dsh");
        EXPECT_EQ(Pickers(d), "2024-01-02 03:04:05 - 2024-01-02 04:00:00");
        ASSERT_EQ(host_.FileRequests().size(), 1u);
        EXPECT_EQ(host_.FileRequests()[0].filter, "History Files (*.dsh)|*.dsh|All Files (*.*)|*.*||");

        d.OnCommand(IDC_DATA_READ_HISTORY_CREATE);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t> {IDS_HISTORY_CREATE_FAILED});
        EXPECT_EQ(d.HistoryFilePath(), Root() + "/20240306.dsh");
        EXPECT_EQ(Rows(d), QStringList {"2024/03/06 23:10:05_2024/03/07 00:00:00"});
        EXPECT_TRUE(FolderExists(Root() + "/20240307.dsh"));
    });
}

// Reference given a file too large to be a day history (a data file or picture chosen under
// "All Files"): it is refused unread with a box naming it, once for each time it is chosen, the
// list empty and disabled; a file at the bound is read.
TEST_F(DataReadDialog, ReferenceRefusesAFileTooLargeToBeADayHistory)
{
    const std::string line = "2024/01/02 03:04:05_2024/01/02 04:00:00\r\n";
    const size_t bound = 1024 * 1024;
    std::string history;
    while (history.size() + line.size() <= bound)
        history += line;
    const size_t lines = history.size() / line.size();
    history.resize(bound, '\n');
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    };
    const Case cases[] = {
        {"at the bound", history, true},
        {"a byte past it", history + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = settings_.Path() + "chosen.dat";
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        host_.ClearMessages();
        host_.QueueFile(path);
        CDataReadDlg dialog(*app_);
        Run(dialog, [&](CDataReadDlg& d) {
            d.Item<QPushButton>(IDC_DATA_READ_REFERENCE)->click();
            EXPECT_EQ(d.HistoryFilePath(), path);
            const QTreeWidget* list = d.Item<QTreeWidget>(IDC_DATA_READ_LIST);
            if (c.read) {
                EXPECT_TRUE(host_.Messages().empty());
                EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(lines));
                EXPECT_TRUE(list->isEnabled());
                return;
            }
            ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t> {IDS_DATA_READ_HISTORY_TOO_LARGE});
            EXPECT_TRUE(host_.Messages()[0].text.contains(FileNameToScreen(path)));
            EXPECT_EQ(list->topLevelItemCount(), 0);
            EXPECT_FALSE(list->isEnabled());
            // OK refused for want of a setting loads the list again: the file is not told again.
            for (int ok = 0; ok < 2; ++ok) {
                d.Item<QPushButton>(IDOK)->click();
                EXPECT_FALSE(d.IsEnded());
                EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_STATUS), app_->Strings().Text(IDS_DATA_READ_NO_SETTINGS));
            }
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t> {IDS_DATA_READ_HISTORY_TOO_LARGE});
            // Chosen once more, it is told once more.
            host_.QueueFile(path);
            d.Item<QPushButton>(IDC_DATA_READ_REFERENCE)->click();
            EXPECT_EQ(host_.MessageIds(),
                      (std::vector<uint32_t> {IDS_DATA_READ_HISTORY_TOO_LARGE, IDS_DATA_READ_HISTORY_TOO_LARGE}));
        });
    }
}

// History Create in Japanese over a result folder named in code page 932 whose day file cannot
// be rebuilt (a folder stands in its place): the list names the file as the disk holds it and
// words the failure in Japanese through the table of causes, the system's English nowhere.
TEST_F(DataReadDialog, HistoryCreatesFailuresAreListedInTheUsersLanguage)
{
    const std::string root = settings_.Path() + "\x8c\x8b\x89\xca"; // "結果" in code page 932
    ASSERT_TRUE(CreateFolders(root + "/20240307/1000/fileformat_100000/sta001"));
    ASSERT_TRUE(CreateFolders(root + "/20240307.dsh"));
    CGleanorApp japanese(host_, LanguageId::Japanese);
    ASSERT_TRUE(japanese.BindNewestLibrary());
    host_.QueueFolder(root);
    CDataReadDlg dialog(japanese);
    host_.QueueModal([&](CDialog& d) {
        host_.ClearMessages();
        d.Item<QPushButton>(IDC_DATA_READ_HISTORY_CREATE)->click();
        d.OnCommand(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_HISTORY_CREATE_FAILED});
    EXPECT_EQ(host_.Messages()[0].text, japanese.Strings().Text(IDS_HISTORY_CREATE_FAILED));
    const QString text = host_.Messages()[0].list;
    EXPECT_TRUE(text.contains(FileNameToScreen(root + "/20240307.dsh") + QString::fromUtf8(" を開けません: ") +
                              FailureCause(EISDIR, LanguageId::Japanese)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromLatin1(std::strerror(EISDIR)))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("cannot"))) << text.toStdString();
}

// History Create over months of days whose day files cannot be rebuilt: one that opens but
// cannot be read is told as not read (a link to a file whose read fails), the others, folders
// in their place, as not opened; the box holds its text, and the list, a line per file, goes
// into the box's field that scrolls rather than making the box taller than the screen.
TEST_F(DataReadDialog, HistoryCreatesLongFailureListScrollsAndAFailedReadIsToldAsOne)
{
    const std::string unreadable = Root() + "/20240101.dsh";
    ASSERT_TRUE(CreateFolders(Root() + "/20240101/1000/fileformat_100000"));
    // Opens as a regular file; a read at its start fails (nothing is mapped there).
    ASSERT_EQ(::symlink("/proc/self/mem", unreadable.c_str()), 0);
    std::string probe;
    ASSERT_FALSE(ReadWholeFile(unreadable, probe));
    QStringList expected{FileFailureText(app_->Strings(), IDS_READ_STEP, unreadable, EIO)};
    for (int day = 0; day < 90; ++day) {
        const std::string name = Format("2024%02d%02d", 2 + day / 28, 1 + day % 28);
        ASSERT_TRUE(CreateFolders(Root() + "/" + name + "/1000/fileformat_100000"));
        ASSERT_TRUE(CreateFolders(Root() + "/" + name + ".dsh"));
        expected << FileFailureText(app_->Strings(), IDS_WRITE_STEP_OPEN, Root() + "/" + name + ".dsh", EISDIR);
    }
    host_.QueueFolder(Root());
    CDataReadDlg dialog(*app_);
    Run(dialog, [&](CDataReadDlg& d) {
        host_.ClearMessages();
        d.Item<QPushButton>(IDC_DATA_READ_HISTORY_CREATE)->click();
        d.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_HISTORY_CREATE_FAILED});
    EXPECT_EQ(host_.Messages()[0].text, Text(IDS_HISTORY_CREATE_FAILED));
    EXPECT_EQ(host_.Messages()[0].list.split('\n'), expected);
}

// A history file in a folder whose name is not UTF-8 (code page 932 bytes, as a result tree
// copied from another machine may be named), chosen with Reference: the path shows as the
// file system holds it and reads back as its bytes, its rows load, OK keeps those bytes in
// harvmon.ini, and the next opening shows and reads the same file.
TEST_F(DataReadDialog, AHistoryPathThatIsNotUtf8ShowsAndComesBackAsItsBytes)
{
    const std::string root = settings_.Path() + "\x8c\x8b\x89\xca"; // "結果" in code page 932
    const std::string history = root + "/20240305.dsh";
    ASSERT_TRUE(CreateFolders(root + "/20240305/1000/fileformat_100000/sta001"));
    ASSERT_TRUE(WriteWholeFile(root + "/20240305/1000/fileformat_100000/sta001/0005.inf", "a=1"));
    ASSERT_TRUE(WriteWholeFile(root + "/20240305/1000/001_0005_100500.dat", std::string(24, '\1')));
    ASSERT_TRUE(WriteWholeFile(history, "2024/03/05 10:00:00_2024/03/05 10:20:00\r\n"));
    const QStringList rows{"2024/03/05 10:00:00_2024/03/05 10:20:00"};

    host_.QueueFile(history);
    CDataReadDlg chosen(*app_);
    ASSERT_EQ(Run(chosen,
                  [&](CDataReadDlg& d) {
                      d.Item<QPushButton>(IDC_DATA_READ_REFERENCE)->click();
                      EXPECT_EQ(d.GetDlgItemText(IDC_DATA_READ_PATH), FileNameToScreen(history));
                      EXPECT_EQ(d.GetDlgItemPath(IDC_DATA_READ_PATH), history);
                      EXPECT_EQ(Rows(d), rows);
                      d.Item<QPushButton>(IDOK)->click();
                  }),
              IDOK);
    EXPECT_EQ(chosen.FileList(), std::vector<std::string>{root + "/20240305/1000/001_0005_100500.dat"});
    CHarvMonIni ini;
    ini.SetFileName(HARVMON_INI_NAME);
    std::string road;
    ini.GetString(HARVMON_RESULT_ROADPATH, road);
    EXPECT_EQ(road, history);

    CDataReadDlg again(*app_);
    Run(again, [&](CDataReadDlg& d) {
        EXPECT_EQ(d.GetDlgItemPath(IDC_DATA_READ_PATH), history);
        EXPECT_EQ(Rows(d), rows);
    });
    EXPECT_TRUE(host_.Messages().empty());
}

} // namespace
