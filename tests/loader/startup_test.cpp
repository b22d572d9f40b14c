// Start-up and shut-down of the loader: the library it binds or the silent end without one,
// a second instance, the running-program check, the menus, accelerators and title in both
// languages, the about box, and the link threads stopped at the end (a thread that does not
// end is let go, and the context stays for it).
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest/QTest>

#include "common/version_reader.h"
#include "link/worker_code.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "platform/files.h"
#include "platform/named_lock.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/picture_ink.h"
#include "ui/dialog.h"
#include "ui/menu.h"

namespace {

// Starts the loader under different conditions and checks what it shows, what it says and how it
// ends. Tests that expect a refusal, or need the application before it runs, build it with
// MakeApp; the others go through Start. Dialogs and messages reach a scripted host, which records
// them and plays the user's part. Tests of the window alone pass NoThreads; the thread tests run
// the real link threads, the server by itself, or a function that blocks on purpose. The
// LinkContext, with its queue and busy counter, is what the application and those threads share,
// and the order of quit, socket shutdown and waiting matters there.
constexpr int kWait = 10000; // ms; a wait that ends as soon as its condition holds

TEST_F(LoaderTest, TheHighestEditionIsBoundAndShownWithThreeDigits)
{
    struct Case {
        std::vector<std::string> editions;
        bool starts;
        std::string shown;
    };
    // A lone 000 counts as no edition at all. Of 007 and 012 the higher number wins, and 1234
    // keeps its fourth digit: three digits are the least shown, not a limit.
    const Case cases[] = {
        {{}, false, ""},
        {{"000.so"}, false, ""},
        {{"007.so", "012.so"}, true, "012"},
        {{"1234.so"}, true, "1234"},
    };
    for (const Case& c : cases) {
        // A new folder for every case, so that the editions of an earlier case are not found
        // again.
        ScopedProgramFolder folder;
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp.ini", "[Rda410sp]\r\nrda_opt_harvmon=0\r\n"));
        for (const std::string& edition : c.editions) {
            std::string bytes;
            // The same library is copied under every edition's name, so the number shown can come
            // only from the file name.
            ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
            ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp_" + edition, bytes));
        }
        CLoaderApp& app = MakeApp();
        EXPECT_EQ(app.InitInstance(), c.starts) << c.shown;
        EXPECT_EQ(app.DllNumberText(), c.shown);
        EXPECT_TRUE(host_.Messages().empty()) << "the loader ends without a word";
        Stop();
    }
}

// An empty newest edition beside a good older one: the loader tells which file did not load and
// why, and ends rather than run with nothing to convert the setting data it writes.
TEST_F(LoaderTest, ANewestEditionThatDoesNotLoadIsToldBeforeTheEnd)
{
    ScopedProgramFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp.ini", "[Rda410sp]\r\nrda_opt_harvmon=0\r\n"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp_003.so", bytes));
    // The empty file has the highest number but is no shared object, so loading it fails. The good
    // 003 beside it shows that the loader does not fall back to an older edition.
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp_004.so", ""));
    CLoaderApp& app = MakeApp();
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(host_.Messages().size(), 1u);
    const QString named = QStringLiteral("The conversion library %1 cannot be loaded: ")
                              .arg(QString::fromStdString(folder.Path() + "rda410sp_004.so"));
    EXPECT_TRUE(host_.Messages()[0].text.startsWith(named)) << host_.Messages()[0].text.toStdString();
    // The cause is worded by the system, so the test asks only that some text follows the fixed
    // part.
    EXPECT_GT(host_.Messages()[0].text.size(), named.size()) << "the loader's words on the cause";
    EXPECT_EQ(app.DllNumberText(), "");
    Stop();
}

TEST_F(LoaderTest, TheAboutBoxShowsTheLibraryNumber)
{
    ASSERT_TRUE(Start());
    std::string shown;
    std::optional<std::string> version;
    QImage icon;
    // Queued before the menu item is triggered, because the trigger returns only after the modal
    // dialog has ended. The controls are read while the dialog is up, and the click on OK ends it.
    host_.QueueModal([&](CDialog& about) {
        shown = about.GetDlgItemText(IDC_ABOUT_LIBRARY).toStdString();
        version = about.GetDlgItemCp932(IDC_ABOUT_VERSION);
        // If the label is not found or is hidden, the icon stays a null image, whose size of 0 x 0
        // fails the check below.
        if (auto* label = about.Item<QLabel>(IDC_ABOUT_ICON); label && label->isVisible())
            icon = label->pixmap().toImage();
        ClickButton(about, IDOK);
    });
    TriggerMenuItem(ID_APP_ABOUT);
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_ABOUTBOX});
    // The program's icon: a picture of its own, not an empty place.
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_GE(InkOf(icon).colours, 4);
    EXPECT_EQ(shown, "001");
    EXPECT_EQ(version, GetOwnProductVersion());
    // Two empty versions would pass the comparison above, so the version must also hold some text.
    EXPECT_FALSE(version.value_or("").empty());
}

TEST_F(LoaderTest, ASecondInstanceEndsWithoutAWord)
{
    ASSERT_TRUE(Start());
    // A host of its own keeps anything the second instance says apart from the first one's
    // messages. The first is still running here, started by the test's own Start.
    CScriptedDialogHost secondHost;
    CLoaderApp second(secondHost, LanguageId::English, NoThreads());
    EXPECT_FALSE(second.InitInstance());
    second.ExitInstance();
    EXPECT_TRUE(secondHost.Messages().empty());
    EXPECT_EQ(second.MainFrame(), nullptr);
}

TEST_F(LoaderTest, TheLoaderRefusesToRunBesideGleanor)
{
    NamedLock gleanor;
    // Holding the lock of this name is what makes the loader believe the other program runs. The
    // result must be Created: otherwise somebody else already holds the name. The lock lasts until
    // the test ends.
    ASSERT_EQ(gleanor.Create("gleanor"), NamedLock::CreateResult::Created);
    EXPECT_FALSE(Start());
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_EXECUTING});
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("gleanor.exe is executing"));
    EXPECT_EQ(app_->MainFrame(), nullptr);
}

TEST_F(LoaderTest, MenusTakeTheirCaptionsFromTheStringTable)
{
    struct Case {
        LanguageId language;
        QString file, newProject, toolbars, transfer, about;
    };
    const Case cases[] = {
        {LanguageId::English, "&File", "Project &new creation...\tCtrl+N", "&Toolbars", "data &Transfer...",
         "&About ..."},
        {LanguageId::Japanese, QString::fromUtf8("ファイル(&F)"),
         QString::fromUtf8("プロジェクトの新規作成(&N)...\tCtrl+N"), QString::fromUtf8("ツールバー(&T)"),
         QString::fromUtf8("データ転送(&T)..."), QString::fromUtf8("バージョン情報(&A)...")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.language, NoThreads()));
        CMenu* menu = app_->MainFrame()->Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Popup(0)->text(), c.file);
        EXPECT_EQ(menu->Item(ID_FILE_NEW)->text(), c.newProject);
        // Popups and their items are counted from 0, so this is the first item of the third popup.
        EXPECT_EQ(menu->PopupItem(2, 0)->text(), c.toolbars);
        EXPECT_NE(menu->PopupItem(2, 0)->menu(), nullptr) << "the popup keeps its submenu";
        EXPECT_EQ(menu->PopupItem(3, 0)->text(), c.transfer);
        EXPECT_EQ(menu->Item(ID_APP_ABOUT)->text(), c.about);
        EXPECT_TRUE(menu->Item(ID_VIEW_PARAMETER_LIST)->isChecked());
        EXPECT_TRUE(menu->Item(ID_VIEW_STANDARD_TOOLBAR)->isChecked());
        // Item gives null for a command that the menu does not contain.
        EXPECT_EQ(menu->Item(ID_PROJECT_PROPERTIES), nullptr);
        EXPECT_EQ(app_->MainFrame()->windowTitle(), QStringLiteral("Tolvane"));
        Stop();
    }
}

TEST_F(LoaderTest, TheFrameHasItsToolbarPanesAcceleratorsAndLeftBar)
{
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    CMainFrame& frame = *app_->MainFrame();
    EXPECT_EQ(frame.AcceleratorCommand(Qt::CTRL | Qt::Key_N), ID_FILE_NEW);
    EXPECT_EQ(frame.AcceleratorCommand(Qt::CTRL | Qt::Key_O), ID_PROJECT_OPEN);
    EXPECT_EQ(frame.AcceleratorCommand(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY);
    // A key combination without a command gives 0.
    EXPECT_EQ(frame.AcceleratorCommand(Qt::CTRL | Qt::Key_Q), 0);

    ASSERT_NE(frame.ToolButton(ID_TOOLBAR_UNHANDLED), nullptr);
    EXPECT_FALSE(frame.ToolButton(ID_TOOLBAR_UNHANDLED)->isEnabled());
    EXPECT_TRUE(frame.ToolButton(ID_FILE_NEW)->isEnabled());
    QLineEdit* model = frame.ToolBar()->ModelBox();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isReadOnly());
    EXPECT_EQ(model->width(), CToolBarSub::kModelBoxWidth);
    EXPECT_TRUE(model->text().isEmpty());
    // Read-only stops the user's typing, not the program: the model text set here must still
    // appear.
    frame.ToolBar()->SetModelText(QStringLiteral("RDA410K"));
    EXPECT_EQ(model->text(), QStringLiteral("RDA410K"));

    for (const int pane : {ID_INDICATOR_POSITION, ID_INDICATOR_DATE, ID_INDICATOR_TIME}) {
        EXPECT_GE(frame.Pane(pane)->width(), 100);
        // Qt calls a child visible only when its parents are shown too, so this also checks that
        // Start has shown the main window.
        EXPECT_TRUE(frame.Pane(pane)->isVisible()) << pane;
    }
    // The position pane shows its own string until the cursor moves over an image; the clock
    // has written the date and time panes at once.
    EXPECT_EQ(frame.PaneText(ID_INDICATOR_POSITION), QStringLiteral("current coordinates"));
    EXPECT_FALSE(frame.PaneText(ID_INDICATOR_DATE).isEmpty());
    EXPECT_FALSE(frame.PaneText(ID_INDICATOR_TIME).isEmpty());
    EXPECT_EQ(frame.dockWidgetArea(frame.ImageBrowserBar()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(frame.Timers().IsRunning(CMainFrame::kClockTimer));
}

TEST_F(LoaderTest, ThePanesShowTheirWholeTextsInEitherLanguage)
{
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        ASSERT_TRUE(Start(language, NoThreads()));
        CMainFrame& frame = *app_->MainFrame();
        frame.show();
        // The panes get their final widths from the layout when the window is shown; measured
        // earlier, they could be wrong.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        for (const int id : {ID_INDICATOR_POSITION, ID_INDICATOR_DATE, ID_INDICATOR_TIME}) {
            const QLabel* pane = frame.Pane(id);
            EXPECT_GE(pane->width(), 100) << id;
            // Measures the text in the pane's own font against the room inside its frame and
            // margins. The label's full width would count space where no text is drawn.
            EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text()))
                << id << " " << pane->text().toStdString();
        }
        EXPECT_EQ(frame.PaneText(ID_INDICATOR_POSITION), app_->Strings().Text(IDS_INDICATOR_POSITION));
        Stop();
    }
}

TEST_F(LoaderTest, AProjectPathNeedsBothNameAndFolder)
{
    // The application is built but not initialised, so these are the values it starts with. The
    // steps below then take away the folder and the name in turn.
    CLoaderApp& app = MakeApp(LanguageId::English, NoThreads());
    EXPECT_FALSE(app.HasProjectPath());
    EXPECT_FALSE(app.IsListResetting());
    EXPECT_FALSE(app.IsWorkAreaLoaded());
    app.ProjectName() = "p1";
    EXPECT_FALSE(app.HasProjectPath());
    app.ProjectFolder() = "/work/p1/";
    EXPECT_TRUE(app.HasProjectPath());
    app.ProjectName().clear();
    EXPECT_FALSE(app.HasProjectPath());
}

TEST_F(LoaderTest, TheClockPanesShowLocalDateAndTime)
{
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    struct tm local {};
    // struct tm counts years from 1900 and months from 0, so 124 and 0 stand for January 2024. The
    // one-digit values show that the panes pad with zeros.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 3;
    local.tm_sec = 7;
    // The time is handed in directly and the panes are read straight afterwards, without running
    // the event loop, so a tick of the clock timer cannot overwrite it.
    app_->MainFrame()->ShowClock(local);
    EXPECT_EQ(app_->MainFrame()->PaneText(ID_INDICATOR_DATE), QStringLiteral("2024/01/05"));
    EXPECT_EQ(app_->MainFrame()->PaneText(ID_INDICATOR_TIME), QStringLiteral("09:03:07"));
}

TEST_F(LoaderTest, TheLinkThreadsRunFromStartUpToShutDown)
{
    ASSERT_TRUE(Start());
    // The GUI has a queue but no thread in the table: it runs on the main thread.
    EXPECT_FALSE(app_->HasThread(QUEUE_GUI));
    EXPECT_TRUE(app_->HasThread(QUEUE_WORKER));
    EXPECT_TRUE(app_->HasThread(QUEUE_SERVER));
    // The server's notice 3000 reaches the busy counter through the main window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->Link().busyCounter.ListenSocket() >= 0; }, kWait));
    // Zero means that the threads ended within the stop's wait; a thread that had to be let go
    // gives -1.
    EXPECT_EQ(app_->StopWorkerThreads(), 0);
    EXPECT_FALSE(app_->HasThread(QUEUE_WORKER));
    EXPECT_FALSE(app_->HasThread(QUEUE_SERVER));
    EXPECT_FALSE(app_->ThreadsStillRunning());
}

TEST_F(LoaderTest, AServerBlockedInAcceptWakesOnTheShutdownOfItsListeningSocket)
{
    // Entries left empty start no thread, so only the server runs and the busy counter speaks for
    // it alone.
    CLoaderApp::ThreadTable serverOnly;
    serverOnly[QUEUE_SERVER] = CLoaderApp::WorkerThreadTable()[QUEUE_SERVER];
    ASSERT_TRUE(Start(LanguageId::English, serverOnly));
    LinkContext& link = app_->Link();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.busyCounter.ListenSocket() >= 0; }, kWait));
    // The quit alone stays queued while accept blocks; the shutdown of the socket wakes it.
    link.queue.Post(QUEUE_GUI, QUEUE_SERVER, WC_QUIT);
    // The quit is posted first, so it is already in the queue when accept returns. The other way
    // round, the server could wake and find no reason to end.
    ASSERT_EQ(::shutdown(link.busyCounter.ListenSocket(), SHUT_RDWR), 0);
    // Wait gives 0 once no thread is counted as busy, here when the server has left.
    EXPECT_EQ(link.busyCounter.Wait(kWait), 0);
}

TEST_F(LoaderTest, TheStopShutsTheNoticedListeningSocketDownAndLeavesClosingToItsOwner)
{
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    int pair[2];
    // One end plays the server's listening socket, and the other shows from outside what the stop
    // does to it. No thread is running, so nothing else touches them.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    QueueMessage notice;
    notice.code = WN_SERVER_LISTENING;
    // The notice carries the socket number as decimal text.
    std::snprintf(notice.text, sizeof notice.text, "%d", pair[0]);
    app_->MainFrame()->DispatchQueueMessage(notice);
    EXPECT_EQ(app_->StopWorkerThreads(), 0);
    char byte = 0;
    EXPECT_EQ(::recv(pair[1], &byte, 1, 0), 0) << "shut down: the peer sees the end";
    // Still open: the server closes its own socket, so no number is closed twice.
    EXPECT_NE(::fcntl(pair[0], F_GETFD), -1);
    // A forgotten number cannot be shut down by a later stop, when the system may have given it to
    // another file.
    EXPECT_EQ(app_->Link().busyCounter.ListenSocket(), -1) << "forgotten once shut down";
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST_F(LoaderTest, AThreadThatDoesNotEndIsLetGoWithItsContext)
{
    std::promise<void> release;
    // A shared_future can be copied, which the function stored in the thread table needs; a plain
    // future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    CLoaderApp::ThreadTable hanging;
    // The thread counts as busy from Enter until the test sets the promise, and it ignores the
    // quit in its queue, so no stop can end it in time.
    hanging[QUEUE_WORKER] = [released](LinkContext& context) {
        context.busyCounter.Enter();
        released.wait();
        context.busyCounter.Leave();
        return 0;
    };
    ASSERT_TRUE(Start(LanguageId::English, hanging));
    // Wait(0) only looks, without blocking: nonzero means the thread has entered. Stopping before
    // that would not test a thread that hangs at work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->Link().busyCounter.Wait(0) != 0; }, kWait));
    app_->SetStopWait(std::chrono::milliseconds(50));
    EXPECT_EQ(app_->StopWorkerThreads(), -1);
    EXPECT_TRUE(app_->ThreadsStillRunning());
    EXPECT_FALSE(app_->HasThread(QUEUE_WORKER)) << "no handle is held any more";
    // Taken before Stop, because app_ can no longer be asked for the context afterwards.
    LinkContext* context = &app_->Link();
    Stop(); // the context outlives the application for the thread that still runs
    // Released only now, so the thread calls Leave on the context after the application has gone.
    release.set_value();
    // Also holds the test until the thread has called Leave.
    EXPECT_EQ(context->busyCounter.Wait(kWait), 0);
}

} // namespace
