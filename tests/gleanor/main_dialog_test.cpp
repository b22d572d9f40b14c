// The main dialog as the program runs it: its start, the keys and the close box, the about
// box, the modes, the notices it keeps, and the notice dispatcher fed through the queue as
// the link threads feed it.
#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/harvmon_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/saving_copy.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "ui/menu.h"
#include "ui/tab_control.h"
#include "ui/window_timers.h"

namespace {

// Runs the main dialog under a scripted host and checks it from a callback to which RunProgram
// hands the running dialog. The callback acts through commands, clicks and key presses, or feeds
// the notice dispatcher, then reads captions, menu states, timers and the host's recorded
// messages. Notices mostly go in through the program's queue, so a test posts to QUEUE_GUI and
// waits until the notice is taken before it checks the result. Station folders and harvmon.ini are
// written before RunProgram, so that they are there when the dialog starts. The callback has to
// end the dialog itself, mostly with EndDialog as its last step.
bool CopyFileTo(const std::string& from, const std::string& to)
{
    std::string bytes;
    return ReadWholeFile(from, bytes) && WriteWholeFile(to, bytes);
}

// Builds a notice by hand so that its text can be malformed, which the integer arguments of
// PostInt2 and PostInt3 do not allow. snprintf cuts a text that is too long and still ends it with
// a null.
QueueMessage Message(int32_t code, const char* text)
{
    QueueMessage message;
    message.sender = QUEUE_WORKER;
    message.code = code;
    std::snprintf(message.text, sizeof(message.text), "%s", text);
    return message;
}

// The display mode and the marked mode are two values: the program starts in replay while the menu
// already marks graph. The mark is what a later setup switches to, so the two may differ for as
// long as no setup or start has run.
TEST_F(GleanorTest, StartsInReplayWithGraphPriorityMarked)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        EXPECT_EQ(dialog.MarkedMode(), COLLECT_GRAPH);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MODE_TEXT), "Give Priority\nto Graph");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), "Under suspension ");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_RESULT_COUNT), "0");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATION_LABEL), "Station No.");

        const auto* tab = dialog.Item<CTabControl>(IDC_GRAPH_TAB);
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->count(), 3);
        EXPECT_EQ(tab->tabText(0), "Histgram");
        EXPECT_EQ(tab->tabText(1), "TrendGraph");
        EXPECT_EQ(tab->tabText(2), "Picture");

        CMenu& menu = *dialog.Menu();
        EXPECT_EQ(menu.Popup(0)->text(), "&File");
        EXPECT_EQ(menu.Popup(3)->text(), "&Mode");
        EXPECT_FALSE(menu.Item(ID_FILE_SAVE_IMAGE)->isVisible());
        EXPECT_FALSE(menu.Item(ID_OPERATION_DISPLAY_RESET)->isEnabled());
        EXPECT_TRUE(menu.Item(ID_MODE_GRAPH)->isChecked());
        EXPECT_FALSE(menu.Item(ID_MODE_OUTPUT)->isChecked());

        // These two timers are the resting state of the dialog. Later tests compare with the same
        // list, so a timer that a notice left behind shows up as an extra id.
        EXPECT_EQ(dialog.Timers().RunningIds(), (std::vector<int>{TIMER_AUTO_REFRESH, TIMER_RECEIVE_BLINK}));
        EXPECT_FALSE(dialog.GetDlgItem(IDC_TREND_SCROLL)->isEnabled());
        EXPECT_NE(dialog.Item<QScrollBar>(IDC_TREND_SCROLL), nullptr);
        const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 8);
        EXPECT_EQ(list->headerItem()->text(0), "No.");
        EXPECT_EQ(list->headerItem()->text(6), "Color");
        // Column 7 is the eighth and last one. It counts in columnCount but is hidden, so code
        // that adds columns has to keep the indexes apart from what the user sees.
        EXPECT_TRUE(list->isColumnHidden(7));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_RENEWAL_AUTO));
        dialog.EndDialog(IDOK);
    }));
}

// The key shown is kept at Exit; where harvmon.ini cannot be saved, the user is told and the
// file stays as it was.
TEST_F(GleanorTest, AShownKeyThatCannotBeKeptAtExitIsTold)
{
    // The text holds a comment line, CRLF line ends and a section without keys. The comparison at
    // the end is byte for byte, so even a harmless rewrite of the file would fail it.
    const std::string old = "; the user's note\r\n[HarvMon]\r\n";
    ASSERT_TRUE(WriteWholeFile(program_.Path() + HARVMON_INI_NAME, old));
    // A folder is put where the saving copy would be written, so opening that path as a file fails
    // with "Is a directory". The inner folder keeps it from being empty, so a plain remove of the
    // folder fails as well.
    ASSERT_TRUE(CreateFolders(SavingCopyPath(program_.Path() + HARVMON_INI_NAME) + "/in the way"));
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Messages from the start are dropped here, so the ones read after the run come from Exit
        // and the shutdown. No EndDialog follows: the Exit command itself has to end the dialog,
        // or RunProgram would not return.
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_FILE_EXIT));
    }));
    const std::vector<uint32_t> ids = host_.MessageIds();
    // The id is searched for, not compared with the whole list, so other messages may stand beside
    // it. Its position then indexes Messages(), which works because both lists hold one entry per
    // message in the same order.
    const auto told = std::find(ids.begin(), ids.end(), uint32_t{IDS_OPT_SETTINGS_NOT_WRITTEN});
    ASSERT_NE(told, ids.end());
    // The box names the settings file that could not be written, and why.
    const QString text = host_.Messages()[static_cast<size_t>(told - ids.begin())].text;
    EXPECT_TRUE(text.endsWith(QString::fromStdString(
        "\ncannot write " + program_.Path() + HARVMON_INI_NAME + ": Is a directory")))
        << text.toStdString();
    std::string now;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + HARVMON_INI_NAME, now));
    EXPECT_EQ(now, old);
}

TEST_F(GleanorTest, JapaneseCaptionsComeFromTheJapaneseTable)
{
    // The language is fixed when the app is built, so the test makes its own app and passes it to
    // RunProgram in place of the fixture's. Both share the one scripted host.
    CGleanorApp app(host_, LanguageId::Japanese);
    ASSERT_TRUE(RunProgram(app, [](CGleanorDlg& dialog) {
        EXPECT_EQ(dialog.Menu()->Popup(0)->text(), QString::fromUtf8("ファイル(&F)"));
        EXPECT_EQ(dialog.Menu()->Item(ID_OPERATION_SETUP)->text(), QString::fromUtf8("セットアップ(&U)"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), QString::fromUtf8("停止中 "));
        EXPECT_EQ(dialog.Item<CTabControl>(IDC_GRAPH_TAB)->tabText(0), QString::fromUtf8("ヒストグラム"));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, TheDataReadDialogsTextsComeFromTheStringTableOfTheLanguage)
{
    struct Case {
        LanguageId language;
        const char* title;
        const char* ok;
        const char* cancel;
    };
    const Case cases[] = {
        {LanguageId::English, "SelectSaveData", "OK", "Cancel"},
        {LanguageId::Japanese, "保存データ選択", "OK", "キャンセル"},
    };
    for (const Case& c : cases) {
        CGleanorApp app(host_, c.language);
        ASSERT_TRUE(RunProgram(app, [&](CGleanorDlg& dialog) {
            // The checks on the read dialog sit in a callback that runs when the host is asked for
            // a modal box. Were the box not opened, they would be skipped without a failure, so
            // the flag is checked after the command.
            bool opened = false;
            host_.QueueModal([&](CDialog& read) {
                opened = true;
                // The window title is compared with the string table here, and the table with the
                // literal after the run. Together they show that the title is right and that it
                // comes from the table of the app's language.
                EXPECT_EQ(read.windowTitle(), app.Strings().Text(IDS_DATA_READ_TITLE));
                EXPECT_EQ(read.GetDlgItemText(IDOK), QString::fromUtf8(c.ok));
                EXPECT_EQ(read.GetDlgItemText(IDCANCEL), QString::fromUtf8(c.cancel));
                // The box is left through its own Cancel button, so the way out runs the dialog's
                // real handler. The display reset item must then still be disabled, as no data was
                // read.
                read.Item<QPushButton>(IDCANCEL)->click();
            });
            Trigger(dialog, ID_FILE_DATA_READ);
            EXPECT_TRUE(opened);
            EXPECT_FALSE(dialog.Menu()->Item(ID_OPERATION_DISPLAY_RESET)->isEnabled()) << "Cancel reads nothing";
            dialog.EndDialog(IDOK);
        }));
        EXPECT_EQ(app.Strings().Text(IDS_DATA_READ_TITLE), QString::fromUtf8(c.title));
    }
}

TEST_F(GleanorTest, EnterAndEscLeaveTheDialogOpenAndTheCloseBoxEndsIt)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // A Qt dialog closes on Esc and takes Enter as its default button unless it overrides
        // this. Both keys are sent before the checks, so neither may end the main dialog.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.IsEnded());

        // While collecting, the close box is refused.
        app_->displayMode = COLLECT_GRAPH;
        // The state is written straight into the link, without a notice, so the menu does not know
        // of it yet. UpdateMenuState has to be called after each such change before the menu items
        // are checked.
        app_->Link().samplingState = SAMPLING_RESULTS;
        dialog.UpdateMenuState();
        EXPECT_FALSE(dialog.CloseAllowed());
        EXPECT_FALSE(dialog.Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
        EXPECT_FALSE(dialog.Menu()->Popup(0)->isEnabled());
        // close() returns false when the window refuses the close event, so the return value and
        // IsEnded have to agree. CloseAllowed gives the same answer beforehand without sending an
        // event.
        EXPECT_FALSE(dialog.close());
        EXPECT_FALSE(dialog.IsEnded());

        app_->Link().samplingState = SAMPLING_STOPPED;
        dialog.UpdateMenuState();
        EXPECT_TRUE(dialog.Menu()->Popup(0)->isEnabled());
        EXPECT_TRUE(dialog.close());
        EXPECT_TRUE(dialog.IsEnded());
        // The close box ends the dialog with IDCANCEL, while the other tests here end it with
        // IDOK.
        EXPECT_EQ(dialog.Result(), IDCANCEL);
    }));
}

// All editions are copies of one library file, so the number can come only from the file name. Of
// 005 and 012 the higher is shown with its leading zero, as "012"; "1234" shows that the number
// may be longer than three digits.
TEST_F(GleanorTest, AboutShowsTheNumberOfTheNewestLibrary)
{
    struct Case {
        std::vector<std::string> editions;
        const char* shown;
    };
    const Case cases[] = {
        {{"rda410sp_005.so", "rda410sp_012.so"}, "012"},
        {{"rda410sp_1234.so"}, "1234"},
    };
    for (const Case& c : cases) {
        // Each case gets a new folder, so the libraries of the case before cannot influence the
        // choice. It is filled before the app is built and outlives it, since locals are destroyed
        // in reverse order.
        ScopedProgramFolder folder;
        for (const std::string& name : c.editions)
            ASSERT_TRUE(CopyFileTo(RDA410SP_LIBRARY_PATH, folder.Path() + name));
        CGleanorApp app(host_, LanguageId::English);
        QString shown;
        // Queued modal callbacks are used in the order they were queued. The first gets the main
        // dialog and opens the about box from inside it; the second gets that about box and reads
        // the number while it still exists.
        host_.QueueModal([](CDialog& dialog) {
            dialog.OnCommand(ID_APP_ABOUT);
            dialog.EndDialog(IDOK);
        });
        host_.QueueModal([&shown](CDialog& about) { shown = about.GetDlgItemText(IDC_LIBRARY_NUMBER); });
        // InitInstance runs the main dialog to its end before it returns. By the usual convention
        // false means that no message loop is to follow, so it is the expected result here and not
        // a failed start.
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(GleanorTest, SetupInOutputModeIsRefused)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Choosing the output mode moves the mark and leaves the display in replay. The setup
        // command then looks at the mark, shows its one message and gives up before the display
        // mode changes.
        dialog.OnCommand(ID_MODE_OUTPUT);
        dialog.OnCommand(ID_OPERATION_SETUP);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_IN_OUTPUT_MODE});
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, StationFoldersFillTheStationList)
{
    // "other" lacks the prefix and is left out. "sta7" gives 7, which is shown with three digits
    // as "007". The expected order is that of the folder names as text, where "sta0..." sorts
    // before "sta7", so 007 comes after 012.
    for (const char* name : {"sta001", "sta012", "other", "sta7"})
        ASSERT_TRUE(CreateFolders(program_.Path() + "fileformat/" + name));
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) {
        const auto* combo = dialog.Item<QComboBox>(IDC_STATION);
        ASSERT_NE(combo, nullptr);
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        EXPECT_EQ(entries, (QStringList{"001", "012", "007"}));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, NoticesOpenOnceAndCloseByTheirOwnMessage)
{
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) {
        CSaveErrDlg* save = dialog.ShowSaveErr();
        ASSERT_NE(save, nullptr);
        // Asking for a notice that is already open returns the same window. Callers may therefore
        // show it on each error without piling up boxes.
        EXPECT_EQ(dialog.ShowSaveErr(), save);
        QTest::keyClick(save, Qt::Key_Escape);
        // Pending events are run first, so that a close message posted by Esc would have been
        // handled by now. Without this the next check would pass even if Esc did close the notice.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.SaveErr(), save);
        save->Item<QPushButton>(IDOK)->click();
        // A button does not remove its notice directly: it posts a close message, and the main
        // dialog removes the notice when that message arrives. The pointer therefore goes null
        // only after events have run, which is why the test waits.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.SaveErr() == nullptr; }, kWaitMs));

        CDiscSpaceErrDlg* disc = dialog.ShowDiscSpaceErr();
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(dialog.ShowDiscSpaceErr(), disc);
        QTest::keyClick(disc, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.DiscSpaceErr() == nullptr; }, kWaitMs));

        CDialogOutputMsg* output = dialog.ShowOutputMsg();
        ASSERT_NE(output, nullptr);
        output->Item<QPushButton>(IDCANCEL)->click();
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.OutputMsg() == nullptr; }, kWaitMs));
        // The Cancel button posts the cancel message before the close message. Once the notice is
        // gone the cancel flag must therefore be set already, and no further wait is needed.
        EXPECT_EQ(dialog.CsvCancel(), 1);

        // A close message with nothing shown does nothing.
        dialog.OnMessage(WM_STARTERR_CLOSE, 0, 0);
        EXPECT_EQ(dialog.StartErr(), nullptr);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, ShutDownLeavesTheShownStationAndType)
{
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) { dialog.EndDialog(IDOK); }));
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + "harvmon.ini", ini));
    // No station folder was made, so nothing is selected and -1 is written for both station and
    // type. The file is read after RunProgram has returned, because these keys are written on the
    // way out.
    EXPECT_NE(ini.find("harvmon_opt_set_term=-1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("harvmon_opt_set_type=-1"), std::string::npos) << ini;
    EXPECT_FALSE(app_->LinkThreadsLeftRunning());
}

TEST_F(GleanorTest, TabChangeTakesTheGraphTab)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        auto* tab = dialog.Item<CTabControl>(IDC_GRAPH_TAB);
        // The pages run from 2 down to 0 because Qt reports no change when the index stays the
        // same. The first tab is current at the start, so beginning with 0 would test nothing;
        // coming last, it is a real change from 1.
        for (const int page : {2, 1, 0}) {
            // The scroll bar is enabled again before each change. Otherwise it would still be
            // disabled from the page before, and the check below could not tell that this change
            // did it.
            dialog.EnableDlgItem(IDC_TREND_SCROLL, true);
            tab->setCurrentIndex(page);
            EXPECT_EQ(app_->graphTab, page);
            EXPECT_FALSE(dialog.GetDlgItem(IDC_TREND_SCROLL)->isEnabled());
            // The wait animation must be over when setCurrentIndex returns, because the page
            // change does its work within that call.
            EXPECT_EQ(WaitAnimation(), nullptr);
        }
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, SetupAsksBeforeOverwritingSettingsAndSwitchesToTheMarkedMode)
{
    ASSERT_TRUE(CreateFolders(program_.Path() + "fileformat/sta003"));
    // The settings file has to exist for setup to ask about overwriting. Its content holds no
    // item, which leads to the message about a type without items as soon as the station is shown.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "fileformat/sta003/0001.inf", "x"));
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Station 3 is shown from the start; its one type has no items.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS});
        host_.ClearMessages();
        // The queued answer serves one question. The first setup is thus cancelled and must leave
        // the mode alone; the second finds no queued answer, and the host's default lets it go on.
        host_.QueueMessageAnswer(IDCANCEL);
        dialog.OnCommand(ID_OPERATION_SETUP);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_OVERWRITES});
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);

        host_.ClearMessages();
        // A count other than zero is set so that the reset can be seen: the setup that goes
        // through has to bring it from 4 back to 0.
        app_->Link().receivedResultCount = 4;
        dialog.OnCommand(ID_OPERATION_SETUP);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_OVERWRITES});
        EXPECT_EQ(app_->displayMode, COLLECT_GRAPH);
        EXPECT_EQ(app_->Link().receivedResultCount.load(), 0);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, DisplayResetEmptiesTheDisplayAndReturnsToGraphPriority)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ImageList images;
        ResultRecord record{};
        record.images = &images;
        ASSERT_EQ(app_->ReplayStore().AddRecord(1, 1, record), RESULT_STORE_OK);
        app_->Link().receivedResultCount = 5;
        // The mark is moved to the data mode first. With graph still marked from the start, the
        // check that the reset returns to graph would prove nothing.
        dialog.OnCommand(ID_MODE_DATA);
        dialog.OnCommand(ID_OPERATION_DISPLAY_RESET);
        EXPECT_FALSE(app_->ReplayStore().HasRecords(-1, -1));
        EXPECT_EQ(app_->Link().receivedResultCount.load(), 0);
        EXPECT_EQ(app_->displayMode, COLLECT_GRAPH);
        EXPECT_EQ(dialog.MarkedMode(), COLLECT_GRAPH);
        EXPECT_FALSE(dialog.Menu()->Item(ID_OPERATION_DISPLAY_RESET)->isEnabled());
        const QList<QWidget*> windows = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The notice shown while data is removed must be gone when the command returns. It would
        // be a direct child of the dialog, so those children are searched, and dynamic_cast picks
        // it out by its type.
        EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                                [](QWidget* window) { return dynamic_cast<CDialogDeleteDataMsg*>(window) != nullptr; }),
                  0);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, RenewalWithoutAStationAsksForOne)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        dialog.Item<QPushButton>(IDC_RENEWAL)->click();
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_STATION_SELECTED});
        dialog.EndDialog(IDOK);
    }));
}

// The dispatcher.

TEST_F(GleanorTest, NoticesWithMissingOrNonNumericArgumentsAreIgnored)
{
    // With the limit on and set to 1 while the count is 5, a result notice that was accepted would
    // switch the sampling state at once. An unchanged state therefore shows that the bad notices
    // were dropped.
    WriteHarvMonIni("harvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=1\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        LinkContext& link = app_->Link();
        const int listening = link.busyCounter.ListenSocket();
        link.samplingState = SAMPLING_RESULTS_AND_IMAGES;
        link.receivedResultCount = 5;
        // Each row has too few numbers, trailing text that is no number, or a value that is not
        // allowed. "1 1 0x" matters most: a lenient parser would read the third number as 0, which
        // marks a result and counts toward the limit. "-1 1" lacks the station, so taking it would
        // report a failed start without knowing where.
        const struct {
            int32_t code;
            const char* text;
        } cases[] = {
            {WN_RESULT_STORED, "1 1"},         {WN_RESULT_STORED, "1 1 x"},  {WN_RESULT_STORED, "1 1 0x"},
            {WN_RESULT_STORED, ""},            {WN_SEND_RESULT, "-1 1"},     {WN_SEND_RESULT, "-1 1 abc"},
            {WN_SEARCH_HIT, "5"},              {WN_SEARCH_HIT, "5 z"},       {WN_SERVER_LISTENING, ""},
            {WN_SERVER_LISTENING, "sock"},     {WN_TIMER_REQUEST, "12"},     {WN_TIMER_REQUEST, "12 -"},
            {WN_TIMER_CANCEL, ""},
            // The dialog's own timers are not the queue's to start or stop.
            {WN_TIMER_CANCEL, "5011"},         {WN_TIMER_CANCEL, "5013"},    {WN_TIMER_REQUEST, "5012 5"},
            {WN_TIMER_REQUEST, "20 -5"},
        };
        // Dispatch is called directly, so each notice has been handled when the call returns and
        // there is no queue to wait for.
        for (const auto& c : cases)
            dialog.Dispatch(Message(c.code, c.text));
        EXPECT_EQ(link.samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
        EXPECT_TRUE(dialog.StartFailures().empty());
        EXPECT_EQ(dialog.StartErr(), nullptr);
        EXPECT_EQ(dialog.StationCount(), 0);
        EXPECT_EQ(link.busyCounter.ListenSocket(), listening);
        EXPECT_EQ(dialog.Timers().RunningIds(), (std::vector<int>{TIMER_AUTO_REFRESH, TIMER_RECEIVE_BLINK}));
        EXPECT_TRUE(host_.Messages().empty());
        link.samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, UnknownCodesCloseTheSetupWindowAndEnableTheDialog)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // A range-for over a braced list needs one element type, hence the conversions of the
        // named codes to int32_t. 777 stands for a code the dispatcher does not know, and it must
        // be handled like the three named ones.
        for (const int32_t code : {int32_t{WN_READ_CANCELLED}, int32_t{WN_VERSION}, int32_t{WN_HOST_ERROR}, int32_t{777}}) {
            // The setup window is created and the dialog disabled anew for every code, because the
            // code before has closed the one and enabled the other.
            ASSERT_NE(dialog.CreateSetupState(), nullptr);
            dialog.setEnabled(false);
            Notify(*app_, code);
            EXPECT_EQ(dialog.SetupState(), nullptr) << code;
            EXPECT_TRUE(dialog.isEnabled()) << code;
        }
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, SearchHitsBeyondTheListAreNotKept)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        CMsgQueue& queue = app_->Queue();
        Notify(*app_, WN_SEARCH_STARTED);
        // 300 hits are more than the list holds. Hit 255 gives station 255 with the byte 20 + 55 =
        // 75. Hit 256 gives station 0 again with the byte 20 + 56 = 76, but entry 0 must keep its
        // first value, 20, so hits past the end neither append nor overwrite.
        for (int hit = 0; hit < 300; ++hit) {
            ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, hit % 256, 20 + hit % 200), 0);
            // Letting the dialog catch up whenever more than 32 notices are waiting keeps the
            // backlog short, as every post has to return 0.
            if (queue.CountMessages(QUEUE_GUI) > 32)
                WaitTaken(*app_);
        }
        WaitTaken(*app_);
        ASSERT_EQ(dialog.StationCount(), kStationListSize);
        EXPECT_EQ(dialog.Stations()[255].station, 255);
        EXPECT_EQ(dialog.Stations()[255].lastIpByte, 20 + 255 % 200);
        EXPECT_EQ(dialog.Stations()[0].lastIpByte, 20);

        // A new search starts the list again.
        Notify(*app_, WN_SEARCH_STARTED);
        EXPECT_EQ(dialog.StationCount(), 0);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, SearchNoticesWhileCollectingCountOnlyWithTheSearchMethod)
{
    WriteLinkSettings(2);
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        CMsgQueue& queue = app_->Queue();
        // While sampling is stopped a hit is listed even without a search start before it. This
        // gives the list the one entry that must be the count after the notices below.
        ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, 3, 40), 0);
        WaitTaken(*app_);
        ASSERT_EQ(dialog.StationCount(), 1);
        app_->Link().samplingState = SAMPLING_RESULTS;
        Notify(*app_, WN_SEARCH_STARTED);
        ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, 4, 41), 0);
        WaitTaken(*app_);
        EXPECT_EQ(dialog.StationCount(), 1);
        app_->Link().samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, QueueTimersStartFireAndCancel)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        CMsgQueue& queue = app_->Queue();
        // The notice carries the timer id and then the interval. 3000 ms is long enough for timer
        // 12 to be still running at the check, so it is the cancel notice that stops it and not
        // its own end.
        ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_TIMER_REQUEST, 12, 3000), 0);
        WaitTaken(*app_);
        EXPECT_TRUE(dialog.Timers().IsRunning(12));
        ASSERT_EQ(queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_TIMER_CANCEL, 12), 0);
        WaitTaken(*app_);
        EXPECT_FALSE(dialog.Timers().IsRunning(12));

        // A registered timer posts its code to its channel once, then is forgotten.
        ASSERT_EQ(queue.RequestTimer(QUEUE_SERVER, 4321, 20), 0);
        // The timer needs the event loop to fire, and qWaitFor runs it. The message goes to the
        // server's channel, where the dialog does not take it, so it stays to be counted.
        EXPECT_TRUE(QTest::qWaitFor([&queue] { return queue.HasMessage(QUEUE_SERVER, 4321) == 1; }, kWaitMs));
        EXPECT_EQ(dialog.Timers().RunningIds(), (std::vector<int>{TIMER_AUTO_REFRESH, TIMER_RECEIVE_BLINK}));
        // A timer id that is no longer registered returns 0 and posts nothing. The server's
        // channel thus still holds one message after this late call.
        EXPECT_EQ(queue.OnTimer(CMsgQueue::kFirstTimerId), 0);
        EXPECT_EQ(queue.CountMessages(QUEUE_SERVER), 1);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, StatusAndReceivingFollowTheNotices)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        Notify(*app_, WN_ONLINE_STARTED);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), "Under operation");
        Notify(*app_, WN_ONLINE_STOPPED);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), "Under suspension ");

        // Not collecting: a received frame is not shown.
        Notify(*app_, WN_FRAME_RECEIVED);
        EXPECT_FALSE(dialog.ReceiveFlag());
        app_->Link().samplingState = SAMPLING_RESULTS;
        Notify(*app_, WN_FRAME_RECEIVED);
        EXPECT_TRUE(dialog.ReceiveFlag());
        // The flag is set as soon as the notice is taken, but the text on the dialog follows
        // later. It has to be waited for, both when it appears and when it goes.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.GetDlgItemText(IDC_RECEIVING) == "Receiving"; }, kWaitMs));
        // Without further frames the text goes.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.GetDlgItemText(IDC_RECEIVING).isEmpty(); }, kWaitMs));
        app_->Link().samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, CountLimitSwitchesResultsAndImagesToImagesOnceWithOneMessage)
{
    WriteHarvMonIni("harvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=10\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        LinkContext& link = app_->Link();
        CMsgQueue& queue = app_->Queue();
        link.samplingState = SAMPLING_RESULTS_AND_IMAGES;
        // Image parts never trigger the limit.
        link.receivedResultCount = 10;
        // The third number tells what was stored: 1 and 2 are image parts, 0 is the result itself.
        // The count already stands at the limit of 10, so it is the part number alone that keeps
        // the limit from acting.
        ASSERT_EQ(queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 1, 1, 0, ""), 0);
        ASSERT_EQ(queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 1, 2, 0, ""), 0);
        WaitTaken(*app_);
        EXPECT_EQ(link.samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);

        // One below the limit, a result notice changes nothing. The notice does not carry the
        // count; the dispatcher reads it from the link, so the test sets it before posting.
        link.receivedResultCount = 9;
        ASSERT_EQ(queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 1, 0, 0, ""), 0);
        WaitTaken(*app_);
        EXPECT_EQ(link.samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
        link.receivedResultCount = 10;
        // Three results arrive at the limit, as happens when more are already queued. The first
        // one switches to images and shows the message; the other two find the state changed and
        // must not show it again.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(queue.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 1, 0, 0, ""), 0);
        WaitTaken(*app_);
        EXPECT_EQ(link.samplingState.load(), SAMPLING_IMAGES);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COUNT_LIMIT_REACHED});
        // The mark that guards against a second box is back at 0 once the box has closed, so a
        // later sampling can show the message again.
        EXPECT_EQ(app_->limitNoticeShown, 0);
        link.samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, CountLimitWhileCollectingResultsEndsTheSampling)
{
    WriteHarvMonIni("harvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=10\r\n");
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        LinkContext& link = app_->Link();
        dialog.OnCommand(ID_MODE_DATA);
        link.samplingState = SAMPLING_RESULTS;
        link.receivedResultCount = 10;
        ASSERT_EQ(app_->Queue().PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 1, 0, 0, ""), 0);
        WaitTaken(*app_);
        // With results alone being collected, nothing is left to collect at the limit, so the
        // sampling ends altogether. The stop is not complete when the notice has been taken, hence
        // the wait.
        EXPECT_TRUE(QTest::qWaitFor([&link] { return link.samplingState.load() == SAMPLING_STOPPED; }, kWaitMs));
        EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, NoticesArrivingWhileTheirBoxIsOpenDoNotOpenASecond)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        CMsgQueue& queue = app_->Queue();
        // The box lets further notices run, as a modal box on the screen does.
        int nested = 0;
        host_.OnMessage([&](const MessageBoxRequest& request) {
            // The guard keeps the test itself from running away: if a second box did open, this
            // callback would post yet another notice from within it, and so on without end.
            if (nested++ > 0)
                return;
            // The notice posted from inside the box is the same one that opened it. It is also
            // taken before the callback returns, so it meets the dispatcher while the first box is
            // still open.
            const int32_t code = request.textId == IDS_OUTPUT_SAVE_ERROR ? WN_LOG_ERROR : WN_SEARCH_DUPLICATE;
            queue.Post(QUEUE_WORKER, QUEUE_GUI, code);
            WaitTaken(*app_);
        });
        Notify(*app_, WN_LOG_ERROR);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_SAVE_ERROR});

        host_.ClearMessages();
        // The counter is back at 0 for the second half. Otherwise the callback would return at
        // once and no notice would arrive during the duplicate-station box.
        nested = 0;
        ASSERT_NE(dialog.CreateSetupState(), nullptr);
        auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        // A row is added so that the clearing of the list can be seen. The list owns the item from
        // here on and deletes it when it is cleared.
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{"1"}));
        Notify(*app_, WN_SEARCH_DUPLICATE);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_DUPLICATE_STATION});
        EXPECT_EQ(dialog.SetupState(), nullptr);
        EXPECT_EQ(list->topLevelItemCount(), 0);

        // Without a setup window the duplicate notice does nothing.
        host_.ClearMessages();
        Notify(*app_, WN_SEARCH_DUPLICATE);
        EXPECT_TRUE(host_.Messages().empty());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, StartFailuresShowOneNoticeWithEveryStation)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        CMsgQueue& queue = app_->Queue();
        // The three numbers are the result, the step and the station: step 1 failed for station 3.
        // The answer for station 9 below has the result 0 and must not get into the list.
        ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, -1, 1, 3), 0);
        WaitTaken(*app_);
        ASSERT_NE(dialog.StartErr(), nullptr);
        EXPECT_EQ(dialog.StartErr()->StationList(), std::vector<int>{3});
        ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 1, 9), 0);
        ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, -1, 2, 17), 0);
        WaitTaken(*app_);
        // The later answer replaces the notice with the longer list.
        QCoreApplication::processEvents();
        ASSERT_NE(dialog.StartErr(), nullptr);
        EXPECT_EQ(dialog.StartErr()->StationList(), (std::vector<int>{3, 17}));
        const QList<QWidget*> windows = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                                [](QWidget* window) { return dynamic_cast<CStartErrDlg*>(window) != nullptr; }),
                  1);
        EXPECT_EQ(dialog.LastStartResult(), -1);

        dialog.StartErr()->Item<QPushButton>(IDOK)->click();
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.StartErr() == nullptr; }, kWaitMs));

        // The last step re-enables the station choice and ends the wait.
        dialog.EnableDlgItem(IDC_STATION, false);
        // The test disables the station choice and starts the animation itself, since no real
        // start is under way. The answer for step 5 then has both to undo, and it also empties the
        // list of failures.
        BeginWaitAnimation(*app_);
        ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 4), 0);
        WaitTaken(*app_);
        EXPECT_TRUE(dialog.GetDlgItem(IDC_STATION)->isEnabled());
        EXPECT_EQ(WaitAnimation(), nullptr);
        EXPECT_TRUE(dialog.StartFailures().empty());
        EXPECT_EQ(dialog.StartErr(), nullptr);
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
