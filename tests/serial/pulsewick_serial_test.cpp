// Pulsewick as it starts for real, on the machine's serial line (the program's own line
// and window clock), with the real library through the binder, talking to the simulated
// sensor's serial peer: frames, a long answer in pieces, the settings page's choice on the
// line, hostile port names from the settings store, a window that stays alive while an
// exchange waits or a write stalls, and the commands that are greyed while a command is
// exchanged.
#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "Pulsewick/pulsewick_strings.h"
#include "Pulsewick/signal_frame.h"
#include "Pulsewick/tty_serial_line.h"
#include "platform/format.h"
#include "tests/pulsewick/pulsewick_fixture.h"
#include "tests/serial/pseudo_terminal.h"
#include "tests/serial/serial_peer.h"
#include "tests/support/read_only_folder.h"

namespace {

// A reply frame of the given length that carries binary data: "I31" with its byte count
// in the second field, every byte value in the data, then a separator, the checksum and CR.
std::string BinaryReplyFrame(size_t length)
{
    const size_t dataBytes = length - 26;
    std::string frame = Format(":%08zX01I3100,%04zu,", length - 2, dataBytes) + EveryByteValue(dataBytes) + ",";
    unsigned sum = 0;
    for (size_t i = 1; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    return frame + Format("%02X\r", sum & 0xFFu);
}

// How a run that was closed during an exchange went: whether the command was sent and the
// window closed at the status waited for, and how long the program took to end after the close.
struct ClosedRun {
    bool sent = false;
    bool closed = false;
    std::chrono::steady_clock::duration endedAfter{};
};

class PulsewickOnASerialLine : public PulsewickTest {
protected:
    PulsewickOnASerialLine() { app_ = MakeLineApp(LanguageId::English); }

    // The program as main makes it: no line or clock of the test's.
    std::unique_ptr<CPulsewickApp> MakeLineApp(LanguageId language)
    {
        auto app = std::make_unique<CPulsewickApp>(host_, nullptr, nullptr, language);
        app->PortSources() = Sources();
        return app;
    }

    std::string Status(CPulsewickDlg& dialog) const { return dialog.GetDlgItemText(IDC_STATUS).toStdString(); }

    // Runs the program as main runs it, sends the command once the window is up and closes the
    // window (its close box, or Close) once the status shows; then checks that nothing was said
    // and that the next program opens the port.
    ClosedRun CloseDuringExchange(const QString& command, const std::string& status, bool closeBox);

    SerialPeer peer_{ports_.Path()};
};

TEST_F(PulsewickOnASerialLine, EachChecksumModeReachesThePeerExactly)
{
    ASSERT_TRUE(peer_.Start());
    RunProgram([&](CPulsewickDlg& dialog) {
        for (const int radio : {IDC_CHECKSUM_AUTO, IDC_CHECKSUM_MANUAL, IDC_CHECKSUM_FIX})
            Send(dialog, QStringLiteral("abc"), radio);
        EXPECT_EQ(Status(dialog), "The transmission is standing by.");
    });
    const auto frames = peer_.Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].frame, ":0000000DabcBA\\r");
    EXPECT_EQ(frames[1].frame, ":0000000Babc\\r");
    EXPECT_EQ(frames[2].frame, ":0000000Dabc@@\\r");
    for (const PeerFrame& f : frames)
        EXPECT_EQ(f.check, "ok") << f.frame;
    EXPECT_EQ(frames[0].checksum, "auto");
    EXPECT_EQ(frames[1].checksum, "none");
    EXPECT_EQ(frames[2].checksum, "fix");
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(PulsewickOnASerialLine, ALongReplyInPiecesIsShownWhole)
{
    const std::string reply = BinaryReplyFrame(3000);
    ASSERT_EQ(reply.size(), 3000u);
    ASSERT_TRUE(peer_.StartWithReply(reply, 256, 30));
    RunProgram([&](CPulsewickDlg& dialog) {
        Send(dialog, QStringLiteral("abc"));
        const std::string expected =
            app_->Binder().ChangeHexToString(reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()));
        // The data shown as hexadecimal digits, up to the last byte.
        ASSERT_EQ(expected.size(), 16 + 6 + 2974 * 2 + 4u);
        EXPECT_EQ(expected.substr(0, 30), ":00000BB601I3100,2974,00010203");
        EXPECT_EQ(dialog.GetDlgItemCp932(IDC_ANSWER), expected);
        EXPECT_EQ(Status(dialog), "The transmission is standing by.");
    });
    EXPECT_TRUE(host_.Messages().empty());
}

// A device that sends its answer in pieces with pauses longer than the quiet gap: the answer
// is shown whole once its frame is as long as its counter says; one whose promised bytes
// never come is told as a time-out, not shown cut off as a success.
TEST_F(PulsewickOnASerialLine, AnAnswerThatPausesIsShownWholeOrToldAsATimeOut)
{
    const std::string version = ":0000002301D0000,RDA410K ,5000717,A9\r";
    const std::string cut = version.substr(0, 20);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        bool whole;
    } cases[] = {
        {"pieces of 3, 150 ms apart", {"--serial-chunk", "3", "--serial-gap", "150"}, true},
        {"pieces of 4, 120 ms apart", {"--serial-chunk", "4", "--serial-gap", "120"}, true},
        {"short of its counter", {"--serial-chunk", "4", "--serial-gap", "120"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SerialPeer peer(ports_.Path());
        if (c.whole)
            ASSERT_TRUE(peer.Start(c.arguments));
        else
            ASSERT_TRUE(peer.StartWithReply(cut, 4, 120));
        host_.ClearMessages();
        auto app = MakeLineApp(LanguageId::English);
        RunProgram(*app, [&](CPulsewickDlg& dialog) {
            dialog.SetDlgItemText(IDC_ANSWER, QStringLiteral("an earlier answer"));
            Send(dialog, QStringLiteral("01D00"));
            if (c.whole) {
                EXPECT_EQ(dialog.GetDlgItemCp932(IDC_ANSWER),
                          app->Binder().ChangeHexToString(reinterpret_cast<const BYTE*>(version.data()),
                                                          static_cast<int>(version.size())));
                EXPECT_EQ(Status(dialog), "The transmission is standing by.");
            } else {
                EXPECT_TRUE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
                EXPECT_EQ(Status(dialog), "The time-out was generated while receiving the response.");
            }
        });
        const auto frames = peer.Frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].check, "ok");
        EXPECT_EQ(host_.MessageIds(), c.whole ? std::vector<uint32_t>{} : std::vector<uint32_t>{IDS_EXCHANGE_FAILED});
        peer.Stop();
    }
}

TEST_F(PulsewickOnASerialLine, TheSettingsPagesChoiceIsWhatThePeerReadsBack)
{
    ASSERT_TRUE(peer_.Start());
    const struct {
        const char* baud;
        int bits;   // list index: 7, 8
        int parity; // list index: none, odd, even
        int stop;   // list index: 1, 1.5, 2
        int peerStopBits;
    } cases[] = {
        {"9600", 0, 0, 0, 1}, {"14400", 1, 2, 2, 2}, {"256000", 0, 1, 0, 1}, {"115200", 1, 0, 2, 2},
    };
    RunProgram([&](CPulsewickDlg& dialog) {
        for (const auto& c : cases) {
            host_.QueueModal([&](CDialog& d) {
                auto& settings = static_cast<CSignalSetDlg&>(d);
                auto combo = [&](int id) { return settings.ComPage()->Item<QComboBox>(id); };
                combo(IDC_BAUDRATE)->setCurrentIndex(combo(IDC_BAUDRATE)->findText(QString::fromUtf8(c.baud)));
                combo(IDC_BITLENGTH)->setCurrentIndex(c.bits);
                combo(IDC_PARITY)->setCurrentIndex(c.parity);
                combo(IDC_STOPBIT)->setCurrentIndex(c.stop);
                settings.OnCommand(IDOK);
            });
            dialog.OnCommand(ID_COMMUNICATION_SETTING);
            const ComSettingData& chosen = app_->SignalManager().GetSerialLink().GetSetting();
            EXPECT_EQ(chosen.m_Baudrate, std::atoi(c.baud));
            EXPECT_EQ(chosen.m_Bitlength, c.bits == 0 ? 7 : 8);
            Send(dialog, QStringLiteral("abc"));
            EXPECT_EQ(Status(dialog), "The transmission is standing by.") << c.baud;
            const PeerFrame last = peer_.Frames().back();
            EXPECT_EQ(last.baud, std::atoi(c.baud));
            EXPECT_EQ(last.stopBits, c.peerStopBits) << c.baud;
        }
    });
    EXPECT_EQ(peer_.Frames().size(), std::size(cases));
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(PulsewickOnASerialLine, OneAndAHalfStopBitsAreRefusedAtTheOpenWithTheCauseInTheUsersLanguage)
{
    ASSERT_TRUE(peer_.Start());
    StoreText("[ComSettingData]\r\nm_Stopbit=1\r\n");
    const struct {
        LanguageId language;
        const char* status;
        const char* message;
    } cases[] = {
        {LanguageId::English, "The error occurred when the port opened. ",
         "It failed in the command sending and receiving.\n"
         "COM1: A serial line of this machine cannot be set to 1.5 stop bits."},
        {LanguageId::Japanese, "ポートのオープン時にエラーが発生しました。 ",
         "コマンドの送受信に失敗しました。\nCOM1: このマシンのシリアル回線は 1.5 ストップビットに設定できません。"},
    };
    for (const auto& c : cases) {
        host_.ClearMessages();
        app_ = MakeLineApp(c.language);
        RunProgram([&](CPulsewickDlg& dialog) {
            host_.OnMessage([&](const MessageBoxRequest&) { EXPECT_EQ(Status(dialog), c.status); });
            Send(dialog, QStringLiteral("abc"));
        });
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_EXCHANGE_FAILED});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text.toStdString(), c.message);
    }
    EXPECT_TRUE(peer_.Frames().empty());
}

// Each refused port is named in the message with why it could not be opened.
TEST_F(PulsewickOnASerialLine, PortNamesFromTheSettingsThatAreNoPortsAreRefusedWithTheirCause)
{
    ASSERT_TRUE(peer_.Start());
    ASSERT_EQ(::symlink("/dev/null", (ports_.Path() + "COM5").c_str()), 0);
    const struct {
        std::string port;
        const char* cause;
    } cases[] = {
        {"../../etc/passwd", "No such file or directory"},
        {ports_.Path() + "missing", "No such file or directory"},
        {"/dev/null", "It is not a serial port of this machine."}, // a device, but not a listed port
        {"COM5", "It is not a serial line."},                      // listed, but no tty behind it
        {peer_.TtyPath(), "It is not a serial port of this machine."},
    };
    for (const auto& c : cases) {
        host_.ClearMessages();
        StoreText("[ComSettingData]\r\nm_Comport=" + c.port + "\r\n");
        app_ = MakeLineApp(LanguageId::English);
        RunProgram([&](CPulsewickDlg& dialog) {
            Send(dialog, QStringLiteral("abc"));
            EXPECT_EQ(Status(dialog), "The error occurred when the port opened. ") << c.port;
        });
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Comport, c.port);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_EXCHANGE_FAILED}) << c.port;
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text.toStdString(),
                  "It failed in the command sending and receiving.\n" + c.port + ": " + c.cause);
    }
    EXPECT_TRUE(peer_.Frames().empty());
}

// A listed port that the user may not open: the system's cause, from the table of causes the
// programs share, in the interface's language.
TEST_F(PulsewickOnASerialLine, APortTheUserMayNotOpenIsToldWithPermissionDenied)
{
    ASSERT_TRUE(peer_.Start());
    const std::string tty = peer_.TtyPath();
    struct stat st {};
    ASSERT_EQ(::stat(tty.c_str(), &st), 0);
    const struct {
        LanguageId language;
        const char* message;
    } cases[] = {
        {LanguageId::English, "It failed in the command sending and receiving.\nCOM1: Permission denied"},
        {LanguageId::Japanese, "コマンドの送受信に失敗しました。\nCOM1: アクセスが拒否されました"},
    };
    ASSERT_EQ(::chmod(tty.c_str(), 0), 0);
    {
        // This thread keeps to the rights of a plain owner, whom the tty's mode now refuses.
        TempFolder scratch;
        const ReadOnlyFolder plainOwner(scratch.Path());
        for (const auto& c : cases) {
            host_.ClearMessages();
            app_ = MakeLineApp(c.language);
            RunProgram([&](CPulsewickDlg& dialog) { Send(dialog, QStringLiteral("abc")); });
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].text.toStdString(), c.message);
        }
    }
    ASSERT_EQ(::chmod(tty.c_str(), st.st_mode & 07777), 0);
    EXPECT_TRUE(peer_.Frames().empty());
}

TEST_F(PulsewickOnASerialLine, TheWindowStaysAliveWhileAnExchangeWaits)
{
    ASSERT_TRUE(peer_.Start({"--fault", "silent"}));
    StoreText("[ComSettingData]\r\nm_Timeout=400\r\n");
    RunProgram([&](CPulsewickDlg& dialog) {
        // A window timer samples the exchange each time it runs. The pause runs a nested event
        // loop; the wait for the answer lets the window breathe between its slices, outside
        // any nested loop. Only the order of the samples counts, never when they came: the
        // wait's first slice outlasts the timer's period, so the timer is due again by then.
        struct Sample {
            bool exchanging;
            bool inNestedLoop;
            std::string status;
        };
        std::vector<Sample> samples;
        const int baseLevel = QThread::currentThread()->loopLevel();
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
            samples.push_back({dialog.IsExchanging(), QThread::currentThread()->loopLevel() > baseLevel, Status(dialog)});
        });
        timer.start(CSerialLink::kWaitSliceMs / 5);
        Send(dialog, QStringLiteral("abc"));
        timer.stop();
        EXPECT_EQ(Status(dialog), "The time-out was generated while receiving the response.");

        const std::string awaiting = "The reception of the response is standing by. ";
        const auto inPause = std::find_if(samples.begin(), samples.end(), [&](const Sample& s) {
            return s.exchanging && s.inNestedLoop && s.status == awaiting;
        });
        ASSERT_NE(inPause, samples.end()) << "no timer ran in the pause";
        const auto inWait = std::find_if(inPause, samples.end(), [&](const Sample& s) {
            return s.exchanging && !s.inNestedLoop && s.status == awaiting;
        });
        EXPECT_NE(inWait, samples.end()) << "no timer ran in the wait for the answer";
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_EXCHANGE_FAILED});
}

// The settings and the about box would hold the exchange up with the port open, and its
// answer would be lost: they are greyed with Send while a command is exchanged, and a
// choice of them then opens nothing.
TEST_F(PulsewickOnASerialLine, TheSettingsAndAboutAreGreyedWhileACommandIsExchanged)
{
    ASSERT_TRUE(peer_.Start());
    RunProgram([&](CPulsewickDlg& dialog) {
        QAction* setting = dialog.Menu()->Item(ID_COMMUNICATION_SETTING);
        QAction* about = dialog.Menu()->Item(IDM_ABOUTBOX);
        ASSERT_NE(setting, nullptr);
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(setting->isEnabled());
        EXPECT_TRUE(about->isEnabled());

        struct Sample {
            bool send;
            bool setting;
            bool about;
        };
        std::vector<Sample> during;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
            if (!dialog.IsExchanging())
                return;
            during.push_back({dialog.GetDlgItem(IDC_SEND)->isEnabled(), setting->isEnabled(), about->isEnabled()});
            setting->trigger();
            about->trigger();
        });
        timer.start(CSerialLink::kWaitSliceMs / 5);
        Send(dialog, QStringLiteral("01D00"));
        timer.stop();
        EXPECT_EQ(Status(dialog), "The transmission is standing by.");
        EXPECT_FALSE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
        ASSERT_FALSE(during.empty()) << "no timer ran during the exchange";
        for (const Sample& s : during) {
            EXPECT_FALSE(s.send);
            EXPECT_FALSE(s.setting);
            EXPECT_FALSE(s.about);
        }

        // After the exchange both open their dialogs again.
        EXPECT_TRUE(setting->isEnabled());
        EXPECT_TRUE(about->isEnabled());
        for (QAction* item : {setting, about}) {
            host_.QueueModal([](CDialog& opened) { opened.OnCommand(IDCANCEL); });
            item->trigger();
        }
    });
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_PULSEWICK_DIALOG, IDD_SIGNAL_SET, IDD_ABOUTBOX}));
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_EQ(peer_.Frames().size(), 1u);
}

// The dialog host of the program itself for a modal dialog (its own event loop, which ends
// only when the dialog does), with the script's answers for message boxes.
class CLoopingDialogHost : public CScriptedDialogHost {
public:
    int RunModal(CDialog& dialog) override { return dialog.RunModalLoop(); }
};

ClosedRun PulsewickOnASerialLine::CloseDuringExchange(const QString& command, const std::string& status, bool closeBox)
{
    const SerialPortSources sources = Sources();
    ClosedRun run;
    CLoopingDialogHost host;
    auto app = std::make_unique<CPulsewickApp>(host, nullptr, nullptr, LanguageId::English);
    app->PortSources() = sources;
    const auto shown = [&app] { return dynamic_cast<CPulsewickDlg*>(app->m_pMainWnd); };
    std::chrono::steady_clock::time_point closedAt;
    QTimer starter;
    QObject::connect(&starter, &QTimer::timeout, [&] {
        CPulsewickDlg* dialog = shown();
        if (!dialog || !dialog->isVisible())
            return;
        starter.stop();
        run.sent = true;
        Send(*dialog, command);
    });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        CPulsewickDlg* dialog = shown();
        if (!dialog || !dialog->IsExchanging() || dialog->GetDlgItemText(IDC_STATUS).toStdString() != status)
            return;
        closer.stop();
        run.closed = true;
        closedAt = std::chrono::steady_clock::now();
        if (closeBox)
            dialog->close();
        else
            dialog->Item<QPushButton>(IDC_CLOSE)->click();
    });
    starter.start(10);
    closer.start(10);

    EXPECT_FALSE(app->InitInstance());
    run.endedAfter = std::chrono::steady_clock::now() - closedAt;
    app->ExitInstance();
    starter.stop();
    closer.stop();
    EXPECT_TRUE(host.Messages().empty());
    CTtySerialLine next(sources);
    PortOpenFailure why;
    EXPECT_TRUE(next.Open("COM1", ComSettingData{}, why)) << next.LastError();
    next.Close();
    return run;
}

// Closing while a command waits for an answer that never comes (the close box, or Close)
// gives the exchange up at once: the program's event loop ends long before the answer's
// time-out, the port is free for the next program, and nothing is said afterwards.
TEST_F(PulsewickOnASerialLine, ClosingDuringAnExchangeFreesThePortAndEndsTheProgramAtOnce)
{
    ASSERT_TRUE(peer_.Start({"--fault", "silent"}));
    constexpr int kTimeoutMs = 30000;
    StoreText(Format("[ComSettingData]\r\nm_Timeout=%d\r\n", kTimeoutMs));
    const std::string awaiting = "The reception of the response is standing by. ";
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "the close box" : "the Close button");
        const ClosedRun run = CloseDuringExchange(QStringLiteral("01D00"), awaiting, closeBox);
        ASSERT_TRUE(run.sent);
        ASSERT_TRUE(run.closed) << "the exchange never waited for its answer";
        // A hang check only: the answer's time-out is far beyond.
        EXPECT_LT(run.endedAfter, std::chrono::milliseconds(kTimeoutMs / 3));
    }
    EXPECT_EQ(peer_.Frames().size(), 2u);
}

// Closing while the longest command the field takes is still being written, at 1200 baud on a
// line that takes nothing (its far end never reads), gives the write up at once, as the pause
// and the read are given up: the port is given back and the program ends long before the
// write's own time (minutes) would have run out, so that the next program opens the port, and
// nothing is said.
TEST_F(PulsewickOnASerialLine, ClosingDuringALongWriteGivesThePortBackAtOnce)
{
    PseudoTerminal unread(ports_.Path(), "COM1");
    ASSERT_TRUE(unread.Published());
    StoreText("[ComSettingData]\r\nm_Baudrate=1200\r\n");
    const QString command(32767, QLatin1Char('x'));
    const SerialSettings lineSettings{1200, 7, 0, 0};
    const int writeMs = CTtySerialLine::WriteLimitMs(lineSettings, BuildSignalFrame(std::string(32767, 'x'),
                                                                                     ChecksumMode::Auto).size());
    ASSERT_GT(writeMs, 200000);
    const std::string transmitting = "The command is being transmitted. ";
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "the close box" : "the Close button");
        // A close gives the line's unsent bytes up, which makes room on it again.
        ASSERT_TRUE(unread.Clog());
        const ClosedRun run = CloseDuringExchange(command, transmitting, closeBox);
        ASSERT_TRUE(run.sent);
        ASSERT_TRUE(run.closed) << "the command was never being written";
        // A hang check only, far below the time the write itself would have taken.
        EXPECT_LT(run.endedAfter, std::chrono::milliseconds(writeMs / 4));
    }
}

// A line that takes nothing fails the send after the bytes' time on the line, however long
// the answer may take, and the window stays alive while the write waits.
TEST_F(PulsewickOnASerialLine, AStalledWriteFailsAfterTheBytesTimeWithTheWindowAlive)
{
    PseudoTerminal unread(ports_.Path(), "COM1");
    ASSERT_TRUE(unread.Published());
    ASSERT_TRUE(unread.Clog());
    StoreText("[ComSettingData]\r\nm_Timeout=99999\r\n");
    RunProgram([&](CPulsewickDlg& dialog) {
        const std::string transmitting = "The command is being transmitted. ";
        int samplesInWrite = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
            if (dialog.IsExchanging() && Status(dialog) == transmitting)
                ++samplesInWrite;
        });
        timer.start(CSerialLink::kWaitSliceMs / 5);
        const auto start = std::chrono::steady_clock::now();
        Send(dialog, QStringLiteral("01D00"));
        const auto took = std::chrono::steady_clock::now() - start;
        timer.stop();
        EXPECT_EQ(Status(dialog), "The error occurred when the command was transmitted. ");
        EXPECT_GT(samplesInWrite, 0) << "no timer ran while the write waited";
        // A hang check only: the answer's time-out is far beyond.
        EXPECT_LT(took, std::chrono::seconds(20));
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_EXCHANGE_FAILED});
}

} // namespace
