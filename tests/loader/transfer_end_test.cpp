// A transfer whose sensor fails or keeps silent always ends: the worker's failures, posted as
// the worker posts them (an empty name, so only two arguments), close the dialog with their
// message; a version read-out of a stopped, refusing or silent sensor ends the same way and
// the program goes on and ends when asked; the end of the session ends the program while the
// dialog still waits.
#include <csignal>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "loader/loader_resources.h"
#include "loader/session_end.h"
#include "tests/loader/transfer_fixture.h"
#include "ui/menu.h"
#include "ui/screen_dialog_host.h"

namespace {

const QString kUnknownStation = QStringLiteral("The RDA410 of specified station number don't be found.");

class TransferEndTest : public TransferTest {
protected:
    // The next opening of the transfer dialog: Start clicked, then `during`, then the event
    // loop until the dialog ends.
    void QueueStart(const std::function<void(CDlgParamup&)>& during = {})
    {
        host_.QueueModal([during](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            ClickButton(transfer, IDOK);
            if (during)
                during(transfer);
            EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
        });
    }
};

TEST_F(TransferEndTest, FailuresPostedAsTheWorkerPostsThemEndTheDialogWithTheirMessage)
{
    ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
    SetCommon(COMMON_TERM, kStation);
    CMsgQueue& queue = app_->Link().queue;
    struct Case {
        const char* label;
        int method;
        std::function<void()> post;
        QString message;
    };
    const Case cases[] = {
        {"the sensor's version cannot be read", SELECT_METHOD_MANUAL,
         [&] { queue.PostInt2Str(QUEUE_WORKER, QUEUE_GUI, WN_OP_FAILED, TE_UNKNOWN_STATION, kStation, ""); },
         kUnknownStation},
        {"the search finds a station twice", SELECT_METHOD_SEARCH,
         [&] { queue.PostInt2Str(QUEUE_WORKER, QUEUE_GUI, WN_OP_FAILED, TE_DUPLICATE_STATION, 2, ""); },
         QStringLiteral("RDA410 of same station number is existed on the network.")},
        // The dialog turns an empty search into error 5 through the queue, the same way.
        {"the search finds nothing", SELECT_METHOD_SEARCH,
         [&] { queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_DONE, 0); },
         QStringLiteral("RDA410 doesn't be found on the network.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        SetEther(ETHER_SELECT_METHOD_IP, c.method);
        app_->SetSearchDone(false);
        QString waiting;
        QueueStart([&](CDlgParamup& dialog) {
            waiting = dialog.GetDlgItemText(IDC_TRANSFER_INFO);
            c.post();
        });
        TriggerMenuItem(ID_TRANSFER_VERSION);
        EXPECT_EQ(waiting, c.method == SELECT_METHOD_SEARCH ? QStringLiteral("RD searching...")
                                                            : QStringLiteral("The version information is reading..."));
        CDlgParamup& dialog = app_->TransferDialog();
        EXPECT_EQ(dialog.Result(), -1);
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, c.message);
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("error"));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(app_->TransferState(), 0);
        EXPECT_FALSE(app_->SearchDone()) << "the next transfer searches again";
        TakeWorkerPosts();
    }
    // The program goes on: File > Exit ends it (nothing to save).
    host_.ClearMessages();
    TriggerMenuItem(ID_APP_EXIT);
    EXPECT_FALSE(app_->MainFrame()->isVisible());
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(TransferEndTest, AVersionReadOutOfAFailingSensorEndsWithItsMessageAndTheProgramGoesOn)
{
    PutSensor(sensor_.Path());
    ASSERT_TRUE(StartLoader());
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        bool stopped;
        const char* cause; // the sensor that gave no answer is named, with this cause
    };
    const Case cases[] = {
        {"a stopped sensor", {}, true, "Connection refused"},
        {"a sensor that refuses D00", {"--fault", "refuse:D00"}, false, nullptr},
        {"a sensor that never answers D00", {"--fault", "silent:D00"}, false, "Connection timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimProcess sensor;
        ASSERT_TRUE(StartSim(sensor, sensor_.Path(), c.arguments));
        const int port = sensor.ToolPort();
        if (c.stopped)
            sensor.Stop();
        host_.ClearMessages();
        bool cancelUsable = false;
        QueueStart([&](CDlgParamup& dialog) {
            // While the sensor is asked, Cancel is usable (what it does is the read-out
            // cancel's own test); left alone, the read-out ends with the sensor's failure.
            cancelUsable = !dialog.IsEnded() && dialog.isVisible() && dialog.GetDlgItem(IDCANCEL)->isEnabled();
        });
        TriggerMenuItem(ID_TRANSFER_VERSION);
        EXPECT_TRUE(cancelUsable);
        CDlgParamup& dialog = app_->TransferDialog();
        EXPECT_EQ(dialog.Result(), -1);
        ASSERT_EQ(host_.Messages().size(), 1u);
        const QString named = c.cause ? QStringLiteral("no answer from the sensor at 127.0.0.1:%1: %2\n")
                                            .arg(port)
                                            .arg(QString::fromUtf8(c.cause))
                                      : QString();
        EXPECT_EQ(host_.Messages()[0].text, named + kUnknownStation);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(app_->TransferState(), 0);
    }

    // A sensor that answers is read at once afterwards.
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--version", "5000717"}));
    host_.ClearMessages();
    QueueStart();
    TriggerMenuItem(ID_TRANSFER_VERSION);
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("Version : 5.00.0717"));

    // And the close box ends the program.
    host_.ClearMessages();
    EXPECT_TRUE(app_->MainFrame()->close());
    EXPECT_TRUE(host_.Messages().empty());
}

// On the screen's own host: the dialog's modal loop is a real one, which the end of the
// session has to leave.
TEST_F(TransferEndTest, TheEndOfTheSessionEndsTheProgramWhileTheDialogWaits)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--fault", "silent:D00"}));
    PlaceLibrary("001.so");
    CScreenDialogHost screen;
    CLoaderApp app(screen, LanguageId::English, FastThreads(std::chrono::milliseconds(5000)));
    CSessionEnd sessionEnd;
    ASSERT_TRUE(sessionEnd.Installed());

    bool waited = false;
    bool rescued = false;
    QTimer opener;
    opener.setSingleShot(true);
    QObject::connect(&opener, &QTimer::timeout, [&] {
        app.MainFrame()->UpdateCommandUI();
        app.MainFrame()->Menu()->Item(ID_TRANSFER_VERSION)->trigger();
    });
    // Clicks Start once the dialog is up, and ends the session once it waits for the sensor.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        CDlgParamup& dialog = app.TransferDialog();
        if (!dialog.isVisible() || waited)
            return;
        if (dialog.GetDlgItem(IDOK)->isEnabled()) {
            ClickButton(dialog, IDOK);
        } else if (dialog.GetDlgItemText(IDC_TRANSFER_INFO) == QStringLiteral("The version information is reading...")) {
            waited = true;
            std::raise(SIGTERM);
        }
    });
    // Should the session's end not get through, the test ends the wait itself.
    QTimer rescue;
    ArmRescue(rescue, app, rescued);
    opener.start(0);
    user.start(10);
    rescue.start(kWait);

    app.Run();
    user.stop();
    rescue.stop();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(app.TransferDialog().isVisible());
    EXPECT_EQ(app.TransferState(), 0);
    EXPECT_EQ(app.MainFrame(), nullptr) << "the way out ran";
    EXPECT_FALSE(app.HasThread(QUEUE_WORKER)) << "the link threads are stopped";
}

} // namespace
