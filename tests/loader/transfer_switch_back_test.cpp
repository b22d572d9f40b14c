// A multisend row switches its sensor to the transfer's object type and back to its own at the
// row's end; the switch back (six C50, a pause, then C01 with the sensor's own type) takes a
// while. A Cancel during it lets it end and stops the run after it; a second Cancel cuts it
// short, and the run's end names the sensor left on the transfer's type; a switch back the
// sensor refuses is named the same way; the end of the session during it still lets it end.
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/session_end.h"
#include "tests/loader/transfer_fixture.h"
#include "ui/menu.h"
#include "ui/screen_dialog_host.h"

namespace {

using namespace std::chrono_literals;

// What a journaling simulator printed so far, taken as it comes.
class Journal {
public:
    explicit Journal(SimProcess& sim) : sim_(sim) {}

    void Poll()
    {
        for (std::string line; !(line = sim_.ReadLine(1ms)).empty();)
            lines_.push_back(line);
    }
    // Reads until the simulator prints nothing for a while.
    void Drain()
    {
        for (std::string line; !(line = sim_.ReadLine(300ms)).empty();)
            lines_.push_back(line);
    }
    // The requests of a command word from the line `from` on, as {status, fields}.
    std::vector<std::pair<std::string, std::string>> Requests(const std::string& command, size_t from = 0) const
    {
        std::vector<std::pair<std::string, std::string>> found;
        for (size_t i = from; i < lines_.size(); ++i) {
            // "request C SS CMD STATUS BYTES FIELDS"
            std::vector<std::string> words;
            const std::string& line = lines_[i];
            size_t start = 0;
            while (words.size() < 6 && start <= line.size()) {
                const size_t end = line.find(' ', start);
                words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
                start = end == std::string::npos ? line.size() + 1 : end + 1;
            }
            if (words.size() == 6 && words[0] == "request" && words[3] == command)
                found.emplace_back(words[4], start <= line.size() ? line.substr(start) : std::string());
        }
        return found;
    }
    // The sensor's object type now: the last C01 it accepted, else the one it started with.
    std::string ObjectType(const std::string& initial) const
    {
        std::string type = initial;
        for (const auto& [status, fields] : Requests("C01"))
            if (status == "00")
                type = fields.substr(1, fields.size() - 2); // ",7," is 7
        return type;
    }
    // The C01 data the sensor received from the line `from` on.
    std::vector<std::string> Switches(size_t from = 0) const
    {
        std::vector<std::string> switches;
        for (const auto& request : Requests("C01", from))
            switches.push_back(request.second);
        return switches;
    }
    size_t Size() const { return lines_.size(); }

private:
    SimProcess& sim_;
    std::vector<std::string> lines_;
};

// Calls `changed` whenever the button is turned on or off, as the change happens.
class ButtonWatch : public QObject {
public:
    ButtonWatch(QPushButton& button, std::function<void()> changed) : button_(button), changed_(std::move(changed))
    {
        button_.installEventFilter(this);
    }
    ~ButtonWatch() override { button_.removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &button_ && event->type() == QEvent::EnabledChange)
            changed_();
        return false;
    }

private:
    QPushButton& button_;
    std::function<void()> changed_;
};

class SwitchBackTest : public TransferTest {
protected:
    // The mode change paced slowly enough for a Cancel between its steps.
    static constexpr auto kModeStep = 150ms;
    static constexpr auto kModeSettle = 1200ms;

    static CLoaderApp::ThreadTable PacedThreads()
    {
        CLoaderApp::ThreadTable table = CLoaderApp::WorkerThreadTable();
        ClientWorkerOptions options;
        options.replyWait = 5000ms;
        options.pauses = {1ms, kModeStep, kModeSettle};
        table[QUEUE_WORKER] = [options](LinkContext& context) { return ClientWorkerThread(context, options); };
        return table;
    }

    // Two sensors at 127.0.0.21 (object type 7) and .22 (type 8) on one tool port, a list
    // naming both, and the write options of a multisend write of setting data. `faults` go
    // to the first sensor.
    void StartSensors(const std::vector<std::string>& faults = {})
    {
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        SetWrite(WRITE_MULTISEND, 1);
        int port = 0;
        for (int i = 0; i < 2; ++i) {
            folders_[i].emplace();
            Put(folders_[i]->Path(), "system.sys", SystemFile("5000717", "RDA410K ", 40 + i));
            std::vector<std::string> arguments = {"--tool-addr", "127.0.0." + std::to_string(21 + i), "--station",
                                                  std::to_string(21 + i), "--objtype", std::to_string(7 + i),
                                                  "--journal", "-"};
            if (i == 0)
                arguments.insert(arguments.end(), faults.begin(), faults.end());
            if (port != 0)
                arguments.insert(arguments.end(), {"--tool-port", std::to_string(port)});
            ASSERT_TRUE(StartSim(sims_[i], folders_[i]->Path(), arguments));
            port = sims_[i].ToolPort();
        }
        SetEther(ETHER_TOOLPORT, port);
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "21,127.0.0.21\r\n22,127.0.0.22\r\n"));
    }

    // The project's setting data in the work area (what the write sends).
    void FillWorkArea(CLoaderApp& app)
    {
        Put(WorkArea(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
        app.SetWorkAreaLoaded(true);
    }

    bool StartPacedLoader()
    {
        PlaceLibrary("001.so");
        MakeApp(LanguageId::English, PacedThreads());
        if (!app_->InitInstance())
            return false;
        FillWorkArea(*app_);
        return true;
    }

    // The event loop, the journal taken as it comes, until done() holds; false when it did
    // not within the wait.
    template <class Done>
    static bool PollUntil(Journal& journal, Done&& done)
    {
        return QTest::qWaitFor(
            [&] {
                journal.Poll();
                return done();
            },
            kWait);
    }

    // Start, then the event loop until the first sensor's switch back has received `step`
    // C50 requests (from the journal line `from` on), then Cancel; true when it came to that.
    static bool CancelAtStep(CDlgParamup& dialog, Journal& journal, size_t from, size_t step)
    {
        return PollUntil(journal, [&] {
            if (!dialog.SwitchingBack() || journal.Requests("C50", from).size() < step)
                return false;
            ClickButton(dialog, IDCANCEL);
            return true;
        });
    }

    // The second sensor of the list received no C00: its row never started.
    void ExpectSecondSensorNeverStarted()
    {
        Journal second(sims_[1]);
        second.Drain();
        EXPECT_EQ(second.Requests("C00").size(), 0u) << "the second sensor was never started";
    }

    std::optional<TempFolder> folders_[2];
    SimProcess sims_[2];
};

const QString kLeftOnTransferType =
    QStringLiteral("The switch back to their own objtype was cut short or failed for these sensors:\n"
                   "Station number(21) 127.0.0.21: objtype 31 (its own objtype: 7)\n"
                   "Check the objtype of each on the sensor.");

// A Cancel at each step of the first sensor's switch back (after each of its six C50, the
// last one while the sensor is given its time before C01): the dialog says that the switch
// back goes on and the run stops after it; the sensor ends on its own type and its row shows
// it written, the second sensor is never started, and the user is told the run was
// cancelled and nothing else.
TEST_F(SwitchBackTest, ACancelAtEachStepOfTheSwitchBackLetsItEndAndStopsTheRunAfterIt)
{
    StartSensors();
    ASSERT_TRUE(StartPacedLoader());
    Journal first(sims_[0]);
    struct Seen {
        QString info;
        QString infoAfter;
        bool cancelEnabled = false;
        std::vector<QString> states;
        std::vector<uint32_t> messages;
        QString text;
        std::vector<std::string> switches;
        std::string type;
    };
    std::vector<Seen> seen;
    host_.QueueModal([&](CDialog& modal) {
        auto& dialog = dynamic_cast<CDlgParamup&>(modal);
        for (size_t step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            host_.ClearMessages();
            first.Poll();
            const size_t from = first.Size();
            ClickButton(dialog, IDOK);
            Seen now;
            if (!CancelAtStep(dialog, first, from, step))
                break;
            now.info = dialog.GetDlgItemText(IDC_TRANSFER_INFO);
            now.cancelEnabled = dialog.GetDlgItem(IDCANCEL)->isEnabled();
            EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_TRANSFER_CANCELLED) == 1; }, kWait));
            now.states = States(dialog);
            now.infoAfter = dialog.GetDlgItemText(IDC_TRANSFER_INFO);
            now.messages = host_.MessageIds();
            if (!host_.Messages().empty())
                now.text = host_.Messages()[0].text;
            first.Drain();
            now.switches = first.Switches(from);
            now.type = first.ObjectType("7");
            seen.push_back(now);
        }
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(seen[i].info, QStringLiteral("Station number(21) is being switched back to its objtype 7...\n"
                                               "The transmission is canceled after that.\n"
                                               "Press \"Cancel\" again to leave it on objtype 31."));
        EXPECT_TRUE(seen[i].cancelEnabled);
        // The run over, the dialog shows its hint again.
        EXPECT_TRUE(seen[i].infoAfter.startsWith(QStringLiteral("When the transmisson starts"))) << seen[i].infoAfter.toStdString();
        EXPECT_EQ(seen[i].messages, std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
        // The box names the sensor its count of setting files is about: the write was closed.
        EXPECT_EQ(seen[i].text, QStringLiteral("Station number(21) 127.0.0.21: 1 of the 1 setting files had been sent "
                                               "before the cancel: they stay on the sensor beside the files it held "
                                               "before.\nTransmission and reception are canceled."));
        // The first row's data were all written and its sensor is back on its own type: it is
        // finished; the second row never started.
        EXPECT_EQ(seen[i].states, (std::vector<QString>{QStringLiteral("Finish"), QString()}));
        EXPECT_EQ(seen[i].switches, (std::vector<std::string>{",31,", ",7,"}));
        EXPECT_EQ(seen[i].type, "7");
    }
    ExpectSecondSensorNeverStarted();
}

// A second Cancel cuts the switch back short (here while the worker waits for the sensor's
// answer to the second C50, which comes late): the sensor stays on the transfer's type, and
// after the cancel box the run's end names it with the type it may be on and its own.
TEST_F(SwitchBackTest, ASecondCancelCutsTheSwitchBackShortAndTheEndNamesTheSensorLeft)
{
    StartSensors({"--fault", "late:C50:2", "--late-ms", "3000"});
    ASSERT_TRUE(StartPacedLoader());
    Journal first(sims_[0]);
    bool cutShort = false;
    host_.QueueModal([&](CDialog& modal) {
        auto& dialog = dynamic_cast<CDlgParamup&>(modal);
        ClickButton(dialog, IDOK);
        if (!CancelAtStep(dialog, first, 0, 1))
            return;
        ClickButton(dialog, IDCANCEL);
        cutShort = !dialog.GetDlgItem(IDCANCEL)->isEnabled();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_MULTISEND_LEFT_SWITCHED) == 1; }, kWait));
        EXPECT_EQ(States(dialog), (std::vector<QString>{QString(), QString()}));
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_TRUE(cutShort);
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_TRANSFER_CANCELLED, IDS_MULTISEND_LEFT_SWITCHED}));
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_EQ(host_.Messages()[1].text, kLeftOnTransferType);
    EXPECT_EQ(host_.Messages()[1].caption, QStringLiteral("The notice of objtype"));
    first.Drain();
    EXPECT_EQ(first.Switches(), std::vector<std::string>{",31,"});
    EXPECT_EQ(first.ObjectType("7"), "31");
}

// A Cancel while a row reads the sensor's system file (its answer comes late), after the
// sensor was switched to the transfer's type: the read is given up, the sensor is switched back
// to its own type, and only then is the user told, once, that the run was cancelled; the row
// is emptied, no sensor is named as left on another type and no row as failed.
TEST_F(SwitchBackTest, ACancelDuringTheSystemFileReadSwitchesBackBeforeItSaysSoOnce)
{
    StartSensors({"--fault", "late:P00:1", "--late-ms", "4000"});
    ASSERT_TRUE(StartPacedLoader());
    Journal first(sims_[0]);
    std::vector<std::string> switchesAtBox;
    bool switchingAtBox = true;
    std::vector<QString> states;
    host_.OnMessage([&](const MessageBoxRequest& box) {
        if (box.textId != IDS_TRANSFER_CANCELLED)
            return;
        first.Poll();
        switchesAtBox = first.Switches();
        switchingAtBox = app_->TransferDialog().SwitchingBack();
    });
    host_.QueueModal([&](CDialog& modal) {
        auto& dialog = dynamic_cast<CDlgParamup&>(modal);
        ClickButton(dialog, IDOK);
        // The system file is asked for: Cancel while its answer is awaited.
        ASSERT_TRUE(PollUntil(first, [&] {
            return !first.Requests("P00").empty() && dialog.GetDlgItem(IDCANCEL)->isEnabled();
        }));
        ClickButton(dialog, IDCANCEL);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_TRANSFER_CANCELLED) == 1 && dialog.Running() == 0; }, kWait));
        // Whatever the worker still reports of the given-up read comes and goes.
        QTest::qWait(500);
        states = States(dialog);
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
    EXPECT_EQ(switchesAtBox, (std::vector<std::string>{",31,", ",7,"})) << "told before the switch back ended";
    EXPECT_FALSE(switchingAtBox);
    EXPECT_EQ(states, (std::vector<QString>{QString(), QString()}));
    first.Drain();
    EXPECT_EQ(first.ObjectType("7"), "7");
    EXPECT_EQ(first.Requests("P01").size(), 0u) << "no setting data went after the cancel";
    ExpectSecondSensorNeverStarted();
}

// The same with a sensor that answers at once: Cancel is pressed the moment it comes on for
// the row's read of the system file, so the cancel meets the read wherever the worker has got
// to (its answer awaited, or already in). The run ends by itself with the buttons back, the
// sensor switched back to its own type before the user is told, once, of the cancel; no
// setting data go to it, and the second sensor is never started.
TEST_F(SwitchBackTest, ACancelDuringTheSystemFileReadOfASensorThatAnswersAtOnceEndsTheRunAndTellsIt)
{
    StartSensors();
    ASSERT_TRUE(StartPacedLoader());
    Journal first(sims_[0]);
    std::optional<TransferRun> clickedIn;
    std::vector<std::string> switchesAtBox;
    host_.OnMessage([&](const MessageBoxRequest& box) {
        if (box.textId != IDS_TRANSFER_CANCELLED)
            return;
        first.Poll();
        switchesAtBox = first.Switches();
    });
    struct End {
        bool start = false, cancel = false, option = false;
        std::vector<QString> states;
        QString info;
    } end;
    host_.QueueModal([&](CDialog& modal) {
        auto& dialog = dynamic_cast<CDlgParamup&>(modal);
        auto* cancel = dynamic_cast<QPushButton*>(dialog.GetDlgItem(IDCANCEL));
        ASSERT_NE(cancel, nullptr);
        // The user's click, as soon as Cancel comes on during the read.
        ButtonWatch watch(*cancel, [&] {
            if (!clickedIn && dialog.Run() == TransferRun::ReadingSystemFile && cancel->isEnabled()) {
                clickedIn = dialog.Run();
                cancel->click();
            }
        });
        ClickButton(dialog, IDOK);
        EXPECT_TRUE(PollUntil(first, [&] {
            return clickedIn && Count(IDS_TRANSFER_CANCELLED) == 1 && dialog.Running() == 0;
        }));
        end = {dialog.GetDlgItem(IDOK)->isEnabled(), cancel->isEnabled(),
               dialog.GetDlgItem(IDC_TRANSFER_OPTION)->isEnabled(), States(dialog),
               dialog.GetDlgItemText(IDC_TRANSFER_INFO)};
        // Whatever the worker still reports of the cut read comes and goes.
        QTest::qWait(500);
        EXPECT_EQ(States(dialog), end.states);
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    ASSERT_TRUE(clickedIn.has_value()) << "Cancel never came on during the read";
    EXPECT_TRUE(end.start && end.cancel && end.option);
    EXPECT_EQ(end.states, (std::vector<QString>{QString(), QString()}));
    EXPECT_TRUE(end.info.startsWith(QStringLiteral("When the transmisson starts"))) << end.info.toStdString();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
    EXPECT_EQ(switchesAtBox, (std::vector<std::string>{",31,", ",7,"})) << "told before the switch back ended";
    first.Drain();
    EXPECT_EQ(first.ObjectType("7"), "7");
    EXPECT_EQ(first.Requests("P01").size(), 0u) << "no setting data went after the cancel";
    ExpectSecondSensorNeverStarted();
}

// A second Cancel while the sensor's answer to the switch back's C01 (its own type) is awaited:
// the sensor may have taken it or not, and the run's end says that it is on one of the two.
TEST_F(SwitchBackTest, ASecondCancelWhileTheOwnTypeIsUnansweredNamesBothTypes)
{
    StartSensors({"--fault", "late:C01:2", "--late-ms", "3000"});
    ASSERT_TRUE(StartPacedLoader());
    Journal first(sims_[0]);
    std::vector<QString> states;
    host_.QueueModal([&](CDialog& modal) {
        auto& dialog = dynamic_cast<CDlgParamup&>(modal);
        ClickButton(dialog, IDOK);
        // The switch back's C01 has gone out.
        ASSERT_TRUE(PollUntil(first, [&] { return dialog.SwitchingBack() && first.Switches().size() == 2; }));
        ClickButton(dialog, IDCANCEL);
        ClickButton(dialog, IDCANCEL);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_MULTISEND_LEFT_SWITCHED) == 1; }, kWait));
        states = States(dialog);
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_TRANSFER_CANCELLED, IDS_MULTISEND_LEFT_SWITCHED}));
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_EQ(host_.Messages()[1].text,
              QStringLiteral("The switch back to their own objtype was cut short or failed for these sensors:\n"
                             "Station number(21) 127.0.0.21: objtype 31 or its own objtype 7 (it did not answer the "
                             "last request of the switch back)\n"
                             "Check the objtype of each on the sensor."));
    EXPECT_EQ(states, (std::vector<QString>{QString(), QString()}));
}

// A sensor that refuses its switch back: its row fails, the next sensor is written, and the
// run's end says how many rows failed (under a caption of its own, not the completion's) and
// names the sensor left on the transfer's type; in Japanese as well.
TEST_F(SwitchBackTest, ARefusedSwitchBackFailsTheRowAndTheEndNamesTheSensorLeft)
{
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        SCOPED_TRACE(language == LanguageId::English ? "English" : "Japanese");
        // The second C01 the first sensor receives (its switch back) is refused.
        StartSensors({"--fault", "refuse:C01:2"});
        PlaceLibrary("001.so");
        MakeApp(language, PacedThreads());
        ASSERT_TRUE(app_->InitInstance());
        FillWorkArea(*app_);
        host_.ClearMessages();
        std::vector<QString> states;
        Script({}, [&](CDlgParamup&) { return Count(IDS_MULTISEND_LEFT_SWITCHED) == 1; },
               [&](CDlgParamup& dialog) {
                   states = States(dialog);
                   ClickButton(dialog, IDCANCEL);
               });
        TriggerMenuItem(ID_TRANSFER_WRITE);
        ASSERT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_MULTISEND_ROWS_FAILED, IDS_MULTISEND_LEFT_SWITCHED}));
        if (language == LanguageId::English) {
            EXPECT_EQ(states, (std::vector<QString>{QStringLiteral("Failure"), QStringLiteral("Finish")}));
            EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("The notice of write-in failure"));
            EXPECT_EQ(host_.Messages()[1].text, kLeftOnTransferType);
        } else {
            EXPECT_EQ(states, (std::vector<QString>{QStringLiteral("失敗"), QStringLiteral("完了")}));
            EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("書き込み失敗の通知"));
            EXPECT_EQ(host_.Messages()[1].text,
                      QStringLiteral("次のセンサは元の品種に戻す途中で中止されたか失敗しました:\n"
                                     "局番(21) 127.0.0.21: 品種31(元の品種: 7)\n"
                                     "センサで品種を確認してください。"));
            EXPECT_EQ(host_.Messages()[1].caption, QStringLiteral("品種の通知"));
        }
        Stop();
        Journal first(sims_[0]);
        first.Drain();
        EXPECT_EQ(first.Requests("C01"), (std::vector<std::pair<std::string, std::string>>{{"00", ",31,"}, {"41", ",7,"}}));
        EXPECT_EQ(first.ObjectType("7"), "31");
        Journal second(sims_[1]);
        second.Drain();
        EXPECT_EQ(second.ObjectType("8"), "8");
        for (SimProcess& sim : sims_)
            sim.Stop();
    }
}

// The standard error of the process, kept in a file while the object lives.
class CapturedStderr {
public:
    CapturedStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        if (file) {
            ::dup2(::fileno(file), STDERR_FILENO);
            std::fclose(file);
        }
    }
    ~CapturedStderr() { Restore(); }
    std::string Restore()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        std::string text;
        ReadWholeFile(path_, text);
        return text;
    }

private:
    TempFolder folder_;
    std::string path_ = folder_.Path() + "stderr.txt";
    int saved_ = -1;
};

// On the screen's own host, whose modal loops the end of the session leaves: the session
// ends while the first sensor is switched back. The switch back still runs to its end before
// the link threads stop (the sensor ends on its own type); a switch back that the sensor
// refuses is named on the standard error, as no box can be shown on the way out.
TEST_F(SwitchBackTest, TheEndOfTheSessionDuringTheSwitchBackLetsItEndOrNamesTheSensorLeft)
{
    struct Case {
        const char* label;
        std::vector<std::string> faults;
        const char* type;
        bool named;
    };
    const Case cases[] = {
        {"switched back", {}, "7", false},
        {"refused", {"--fault", "refuse:C01:2"}, "31", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartSensors(c.faults);
        PlaceLibrary("001.so");
        CScreenDialogHost screen;
        CLoaderApp app(screen, LanguageId::English, PacedThreads());
        CSessionEnd sessionEnd;
        ASSERT_TRUE(sessionEnd.Installed());
        Journal first(sims_[0]);

        bool ended = false;
        bool rescued = false;
        QTimer opener;
        opener.setSingleShot(true);
        QObject::connect(&opener, &QTimer::timeout, [&] {
            FillWorkArea(app);
            app.MainFrame()->UpdateCommandUI();
            app.MainFrame()->Menu()->Item(ID_TRANSFER_WRITE)->trigger();
        });
        // Clicks Start once the dialog is up, and ends the session after the second C50 of the
        // first sensor's switch back.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            CDlgParamup& dialog = app.TransferDialog();
            if (!dialog.isVisible() || ended)
                return;
            first.Poll();
            if (dialog.Running() == 0 && dialog.GetDlgItem(IDOK)->isEnabled()) {
                ClickButton(dialog, IDOK);
            } else if (dialog.SwitchingBack() && first.Requests("C50").size() >= 2) {
                ended = true;
                std::raise(SIGTERM);
            }
        });
        QTimer rescue;
        ArmRescue(rescue, app, rescued);
        opener.start(0);
        user.start(5);
        rescue.start(kWait);

        CapturedStderr captured;
        app.Run();
        const std::string errors = captured.Restore();
        user.stop();
        rescue.stop();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(rescued);
        EXPECT_EQ(app.MainFrame(), nullptr) << "the way out ran";
        EXPECT_FALSE(app.HasThread(QUEUE_WORKER)) << "the link threads are stopped";
        first.Drain();
        EXPECT_EQ(first.ObjectType("7"), c.type);
        EXPECT_EQ(errors.find(kLeftOnTransferType.toStdString()) != std::string::npos, c.named) << errors;
        ExpectSecondSensorNeverStarted();
        for (SimProcess& sim : sims_)
            sim.Stop();
    }
}

} // namespace
