// The main dialog's histogram and trend CSV export after a data read: the output notice while
// the export runs, its result box, the question before a file is overwritten, Cancel from
// the notice with the progress that still comes after it, a type without items, and a folder
// where the file should be. The files' bytes are the harvmon tests' concern.
#include <unistd.h>

#include <cstdlib>
#include <map>

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "link/received_text_logger.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/named_sync.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/picture_ink.h"

namespace {

// Result data of station 1's type 2: module 2's 4-byte Area, module 3's Width and Count.
std::string TypeTwoData(uint32_t area)
{
    std::string data(8, '\0');
    for (int shift = 0; shift < 32; shift += 8)
        data += static_cast<char>((area >> shift) & 0xFF);
    data += std::string(8, '\0') + std::string("\x05\x00\x03", 3);
    return data;
}

// A .dat record: the arrival time's eight words, the length, the data.
std::string DatRecord(int minute, int second, const std::string& data)
{
    std::string bytes;
    for (const int word : {2024, 3, 2, 5, 10, minute, second, 0})
        bytes += std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((data.size() >> shift) & 0xFF);
    return bytes + data;
}

// Holds the trend data's list mutexes, so that a trend export waits at its first record.
class TrendListsHeld {
public:
    TrendListsHeld() : lists_{NamedMutex::Open(kDataListMutexNames[0]), NamedMutex::Open(kDataListMutexNames[1])}
    {
        for (auto& list : lists_)
            list->lock();
    }
    ~TrendListsHeld() { Release(); }
    void Release()
    {
        if (held_)
            for (auto& list : lists_)
                list->unlock();
        held_ = false;
    }

private:
    std::shared_ptr<NamedMutex> lists_[2];
    bool held_ = true;
};

// A day of one hour (2024-03-05 10:00) whose day history holds that hour, two .dat files of
// station 1's type 2 (2,500 records, then 10), and the settings copy of the run; replayed by
// Data Read with station 1 and type 2 shown.
class CsvExportDialogTest : public GleanorTest {
protected:
    void Prepare(bool typeWithItems = true)
    {
        WriteSettings(program_.Path() + "fileformat/", true);
        WriteSettings(Hour() + "fileformat_100000/", typeWithItems);
        ASSERT_TRUE(WriteWholeFile(Root() + "20240305.dsh", "2024/03/05 10:00:00_2024/03/05 10:59:59\r\n"));
        WriteHarvMonIni(Format("harvmon_opt_set_displaynum=0\r\nharvmon_opt_result_roadpath=%s20240305.dsh\r\n",
                               Root().c_str()));
        std::string first, second;
        for (int n = 0; n < 2500; ++n)
            first += DatRecord(1, 0, TypeTwoData(static_cast<uint32_t>(n)));
        for (int n = 0; n < 10; ++n)
            second += DatRecord(2, 0, TypeTwoData(static_cast<uint32_t>(n)));
        ASSERT_TRUE(WriteWholeFile(Hour() + "001_0002_100100.dat", first));
        ASSERT_TRUE(WriteWholeFile(Hour() + "001_0002_100200.dat", second));
        ASSERT_TRUE(CreateFolders(Out()));
    }

    static void WriteSettings(const std::string& folder, bool typeWithItems)
    {
        WriteDisplaySettingsFolder(folder);
        if (!typeWithItems) {
            ASSERT_TRUE(WriteWholeFile(folder + "sta001/0002.inf", ""));
        }
    }

    std::string Root() const { return settings_.Path() + "result/"; }
    std::string Hour() const { return Root() + "20240305/1000/"; }
    std::string Out() const { return settings_.Path() + "out/"; }

    void Replay(CGleanorDlg& dialog)
    {
        Choose(dialog, IDC_STATION, "001");
        Choose(dialog, IDC_TYPE, "0002");
        host_.QueueModal([](CDialog& d) { d.OnCommand(IDOK); });
        dialog.OnCommand(ID_FILE_DATA_READ);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading(); }, kWaitMs));
        ASSERT_EQ(dialog.Replay().files.size(), 1u) << "the first page leaves the second file unread";
        host_.ClearMessages();
    }

    // The command with the output folder chosen.
    void Save(CGleanorDlg& dialog, int command)
    {
        host_.QueueFolder(Out());
        dialog.OnCommand(command);
    }

    static void WaitEnded(CGleanorDlg& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.CsvExportRunning(); }, kWaitMs));
    }
};

TEST_F(CsvExportDialogTest, EachExportEndsWithItsBox)
{
    struct Case {
        int command;
        const char* file;
        bool folderInPlace; // a folder where the file should be
        uint32_t box;
    };
    const Case cases[] = {
        {ID_FILE_SAVE_HISTOGRAM, "001_0002_histgram.csv", false, IDS_HISTOGRAM_SAVED},
        {ID_FILE_SAVE_TREND, "001_0002_Trendgraph.csv", false, IDS_TREND_SAVED},
        {ID_FILE_SAVE_HISTOGRAM, "001_0002_histgram.csv", true, IDS_HISTOGRAM_SAVE_FAILED},
        {ID_FILE_SAVE_TREND, "001_0002_Trendgraph.csv", true, IDS_TREND_SAVE_FAILED},
    };
    Prepare();
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        Replay(dialog);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file + std::string(c.folderInPlace ? " with a folder in its place" : ""));
            const std::string path = Out() + c.file;
            RemoveFile(path);
            if (c.folderInPlace) {
                ASSERT_TRUE(CreateFolder(path));
            }
            host_.ClearMessages();
            Save(dialog, c.command);
            // The dialog is disabled while its notice, and the notice's Cancel, are not.
            ASSERT_NE(dialog.OutputMsg(), nullptr);
            EXPECT_FALSE(dialog.isEnabled());
            EXPECT_TRUE(dialog.OutputMsg()->isEnabled());
            EXPECT_TRUE(dialog.OutputMsg()->GetDlgItem(IDCANCEL)->isEnabled());
            WaitEnded(dialog);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.box});
            EXPECT_EQ(dialog.OutputMsg(), nullptr);
            EXPECT_TRUE(dialog.isEnabled());
            if (c.folderInPlace) {
                EXPECT_TRUE(FolderExists(path));
                ASSERT_EQ(::rmdir(path.c_str()), 0);
            } else {
                std::string text;
                ASSERT_TRUE(ReadWholeFile(path, text));
                EXPECT_FALSE(text.empty());
            }
            // Every record of the range was read; the first page is shown still.
            EXPECT_TRUE(dialog.Replay().files.empty());
            EXPECT_EQ(dialog.Replay().pageStart, 0);
            EXPECT_EQ(app_->ReplayStore().GetRecordCount(1, 2), 2510);
            EXPECT_EQ(dialog.GetDlgItemText(IDC_REPLAY_FIRST), "1");
        }
        dialog.EndDialog(IDOK);
    }));
}

// A box as it came: its text, and whether an export still ran and its notice stood.
struct AtBox {
    uint32_t textId;
    bool exporting;
    bool notice;
    bool operator==(const AtBox&) const = default;
};

void PrintTo(const AtBox& box, std::ostream* out)
{
    *out << box.textId << (box.exporting ? " while exporting" : "") << (box.notice ? " over the notice" : "");
}

// The export reads the range's last file, which is damaged: the box that lists it waits for the
// export's end and comes after the export's own box, so that no box stands between the user and
// the notice's Cancel while the export runs.
TEST_F(CsvExportDialogTest, ADamagedFileTheExportReadsIsToldAfterItsEnd)
{
    struct Case {
        int command;
        uint32_t box;
    };
    const Case cases[] = {{ID_FILE_SAVE_HISTOGRAM, IDS_HISTOGRAM_SAVED}, {ID_FILE_SAVE_TREND, IDS_TREND_SAVED}};
    Prepare();
    const std::string damaged = Hour() + "001_0002_100200.dat";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(damaged, bytes));
    ASSERT_TRUE(WriteWholeFile(damaged, bytes + std::string(41, '\xA5')));
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            Replay(dialog);
            std::vector<AtBox> boxes;
            host_.OnMessage([&](const MessageBoxRequest& box) {
                boxes.push_back({box.textId, dialog.CsvExportRunning(), dialog.OutputMsg() != nullptr});
            });
            Save(dialog, c.command);
            WaitEnded(dialog);
            host_.OnMessage({});
            EXPECT_EQ(boxes, (std::vector<AtBox>{{c.box, false, false}, {IDS_REPLAY_FILES_NOT_READ, false, false}}));
            ASSERT_EQ(host_.Messages().size(), 2u);
            EXPECT_EQ(host_.Messages()[1].list.toStdString(), damaged + ": damaged");
            EXPECT_TRUE(dialog.isEnabled());
        }
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(CsvExportDialogTest, OverwritingAsksFirstAndCancelLeavesTheFile)
{
    Prepare();
    const std::string path = Out() + "001_0002_histgram.csv";
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        Replay(dialog);
        ASSERT_TRUE(WriteWholeFile(path, "old"));
        host_.QueueMessageAnswer(IDCANCEL);
        Save(dialog, ID_FILE_SAVE_HISTOGRAM);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_CSV_OVERWRITE});
        EXPECT_EQ(host_.Messages().back().type & MB_OKCANCEL, static_cast<unsigned>(MB_OKCANCEL));
        EXPECT_FALSE(dialog.CsvExportRunning());
        EXPECT_EQ(dialog.OutputMsg(), nullptr);
        EXPECT_TRUE(dialog.isEnabled());
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(text, "old");

        host_.ClearMessages();
        host_.QueueMessageAnswer(IDOK);
        Save(dialog, ID_FILE_SAVE_HISTOGRAM);
        WaitEnded(dialog);
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_CSV_OVERWRITE, IDS_HISTOGRAM_SAVED}));
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(text.rfind("Sampling Period:2024/03/05 10:01:00 - 2024/03/05 10:02:00\r\n", 0), 0u);
        dialog.EndDialog(IDOK);
    }));
}

// Cancel from the notice while the trend export waits at its first record: the notice goes
// at once, progress that comes after it reaches no notice, the export ends cancelled and
// leaves no file; a cancelled export over an older file leaves that file as it was.
TEST_F(CsvExportDialogTest, CancelFromTheNoticeLeavesTheFileAsItWas)
{
    Prepare();
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        Replay(dialog);
        TrendListsHeld held;
        Save(dialog, ID_FILE_SAVE_TREND);
        ASSERT_NE(dialog.OutputMsg(), nullptr);
        dialog.OutputMsg()->OnCancel();
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.OutputMsg() == nullptr; }, kWaitMs));
        EXPECT_EQ(dialog.CsvCancel(), 1);
        EXPECT_TRUE(dialog.CsvExportRunning());
        // Progress as the export thread posts it, with the notice gone.
        for (const int message : {WM_OUTPUT_STEP_TOTAL, WM_OUTPUT_PROGRESS})
            dialog.PostMessage(message, 0, 5);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.OutputMsg(), nullptr);
        held.Release();
        WaitEnded(dialog);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TREND_SAVE_CANCELLED});
        EXPECT_EQ(dialog.LastCsvExportResult(), 7);
        EXPECT_FALSE(FileExists(Out() + "001_0002_Trendgraph.csv"));
        EXPECT_TRUE(dialog.isEnabled());

        // A histogram cancelled before its first step: the older file it was to replace is
        // the user's own still, byte for byte.
        const std::string path = Out() + "001_0002_histgram.csv";
        ASSERT_TRUE(WriteWholeFile(path, "old"));
        host_.ClearMessages();
        host_.OnMessage([&dialog](const MessageBoxRequest& request) {
            if (request.textId == IDS_CSV_OVERWRITE)
                dialog.OnMessage(WM_OUTPUT_CANCEL, 0, 0);
        });
        host_.QueueMessageAnswer(IDOK);
        Save(dialog, ID_FILE_SAVE_HISTOGRAM);
        WaitEnded(dialog);
        host_.OnMessage({});
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_CSV_OVERWRITE, IDS_HISTOGRAM_SAVE_CANCELLED}));
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(text, "old");
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(CsvExportDialogTest, ATypeWithoutItemsFails)
{
    Prepare(false);
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        Replay(dialog);
        for (const auto& [command, box] : {std::pair{ID_FILE_SAVE_HISTOGRAM, IDS_HISTOGRAM_SAVE_FAILED},
                                           std::pair{ID_FILE_SAVE_TREND, IDS_TREND_SAVE_FAILED}}) {
            host_.ClearMessages();
            Save(dialog, command);
            WaitEnded(dialog);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{static_cast<uint32_t>(box)});
        }
        EXPECT_EQ(ListTree(Out()), "");
        dialog.EndDialog(IDOK);
    }));
}

// The export reads the replay to its end: it does not start while a page is read, nor while
// another export runs.
TEST_F(CsvExportDialogTest, NoExportStartsWhileTheReplayOrAnotherExportRuns)
{
    Prepare();
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        Choose(dialog, IDC_STATION, "001");
        Choose(dialog, IDC_TYPE, "0002");
        host_.QueueModal([](CDialog& d) { d.OnCommand(IDOK); });
        dialog.OnCommand(ID_FILE_DATA_READ);
        // The page read's end is queued: it runs on until events are handled.
        ASSERT_TRUE(dialog.ReplayLoading());
        host_.ClearMessages();
        dialog.StartHistogramCsvSave(Out());
        EXPECT_FALSE(dialog.CsvExportRunning());
        EXPECT_EQ(dialog.OutputMsg(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.ReplayLoading(); }, kWaitMs));

        TrendListsHeld held;
        dialog.StartTrendCsvSave(Out());
        ASSERT_TRUE(dialog.CsvExportRunning());
        dialog.StartHistogramCsvSave(Out());
        held.Release();
        WaitEnded(dialog);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TREND_SAVED});
        EXPECT_EQ(ListTree(Out()), "001_0002_Trendgraph.csv\n");
        dialog.EndDialog(IDOK);
    }));
}

// The dialog closed while a cancelled export still runs waits for it: no file, and no box
// of the export after the dialog's end.
TEST_F(CsvExportDialogTest, ClosingTheDialogWaitsForTheExport)
{
    Prepare();
    TrendListsHeld held;
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        Replay(dialog);
        Save(dialog, ID_FILE_SAVE_TREND);
        ASSERT_TRUE(dialog.CsvExportRunning());
        // The export thread waits for the lists until the dialog has asked it to stop.
        dialog.PostMessage(WM_OUTPUT_CANCEL);
        QCoreApplication::processEvents();
        held.Release();
        dialog.EndDialog(IDOK);
    }));
    EXPECT_FALSE(FileExists(Out() + "001_0002_Trendgraph.csv"));
    EXPECT_TRUE(host_.MessageIds().empty());
}

class CsvExportScreenshots : public CsvExportDialogTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }
};

// The notice while a trend export counts its records, in English and Japanese.
TEST_F(CsvExportScreenshots, TheExportProgressInEnglishAndJapaneseIsNotBlank)
{
    const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
    TempFolder pictures;
    const std::string folder = keep && *keep ? std::string(keep) + "/" : pictures.Path();
    Prepare();
    std::map<LanguageId, QImage> taken;
    for (const auto& [language, name] : {std::pair{LanguageId::English, "english"}, {LanguageId::Japanese, "japanese"}}) {
        CGleanorApp app(host_, language);
        RunProgram(app, [&, language = language, name = name](CGleanorDlg& dialog) {
            dialog.show();
            Replay(dialog);
            TrendListsHeld held;
            Save(dialog, ID_FILE_SAVE_TREND);
            CDialogOutputMsg* notice = dialog.OutputMsg();
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(notice));
            // The record step's label is the one enabled once the export waits at its first record.
            ASSERT_TRUE(QTest::qWaitFor([notice] { return notice->GetDlgItem(IDC_OUTPUT_STEP_TOTAL)->isEnabled(); },
                                        kWaitMs));
            QCoreApplication::processEvents();
            const QImage picture = notice->grab().toImage();
            const Ink ink = InkOf(picture);
            EXPECT_GE(ink.share, 0.01) << name;
            EXPECT_GE(ink.colours, 8) << name;
            EXPECT_TRUE(picture.save(QString::fromStdString(folder + "gleanor-" + name + "-csv-export.png")));
            taken[language] = picture;
            held.Release();
            WaitEnded(dialog);
            dialog.EndDialog(IDOK);
        });
    }
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_NE(taken[LanguageId::English], taken[LanguageId::Japanese]);
}

} // namespace
