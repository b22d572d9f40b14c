// Pulsewick's start-up and main dialog against the scripted line, with the real library.
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest/QTest>

#include "Pulsewick/pulsewick_strings.h"
#include "common/version_reader.h"
#include "tests/pulsewick/pulsewick_fixture.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/menu_walk.h"
#include "tests/support/program_icon_check.h"
#include "ui/menu.h"

namespace {

using MainDialog = PulsewickTest;

TEST_F(MainDialog, StartsWithTheNewestLibraryAndTheStoredSettings)
{
    PlaceLibrary("rda410sp_003.so");
    StoreText("[ComSettingData]\r\nm_Comport=COM4\r\nm_Bitlength=264\r\nm_Parity=9\r\n");
    bool ran = false;
    EXPECT_TRUE(RunProgram([&](CPulsewickDlg& dialog) {
        ran = true;
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PARTNER), QStringLiteral("RS232C / RS422     COM4"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), QStringLiteral("The transmission is standing by."));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_CHECKSUM_AUTO));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_CHECKSUM_MANUAL));
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_PULSEWICK_DIALOG});
    EXPECT_EQ(app_->Binder().LibraryNumber(), 3u);
    EXPECT_EQ(app_->LibraryNumberText(), "003");
    // A stored value that does not fit its byte takes its default, without a word.
    const ComSettingData& setting = app_->SignalManager().GetSerialLink().GetSetting();
    EXPECT_EQ(setting.m_Bitlength, 7);
    EXPECT_EQ(setting.m_Parity, 9);
    EXPECT_TRUE(host_.Messages().empty());
}

// A time-out in the settings store that the settings pages cannot show is told once, as the
// program starts and before its window, in its language, with the link it is of (the Ethernet
// page cannot be chosen, so its time-out is not seen), and taken as the pages would store it:
// one below 0 no longer fails every send at once with 106, and the settings dialog then shows
// the time-out in force without a word more. The store keeps what it held until OK; after OK
// the next start tells nothing.
TEST_F(MainDialog, AStoredTimeOutOutOfRangeIsToldOnceAtTheStartAndTakenAsThePagesWouldStoreIt)
{
    const struct {
        LanguageId language;
        const char* stored; // the store's text
        int com;            // the time-outs in force
        int ethernet;
        std::vector<std::pair<uint32_t, std::string>> told;
    } cases[] = {
        {LanguageId::English, "[ComSettingData]\r\nm_Timeout=-5\r\n", 0, 2000,
         {{IDS_STORED_COM_TIMEOUT_OUT_OF_RANGE, "The RS-232C/RS-422 time-out of -5 ms in the settings is outside the "
                                                "range of 0 to 99999 ms: 0 ms is used in its place."}}},
        {LanguageId::English, "[ComSettingData]\r\nm_Timeout=100000\r\n[EthernetSettingData]\r\nm_Timeout=-1\r\n",
         99999, 0,
         {{IDS_STORED_COM_TIMEOUT_OUT_OF_RANGE, "The RS-232C/RS-422 time-out of 100000 ms in the settings is outside "
                                                "the range of 0 to 99999 ms: 99999 ms is used in its place."},
          {IDS_STORED_ETHERNET_TIMEOUT_OUT_OF_RANGE, "The Ethernet time-out of -1 ms in the settings is outside the "
                                                     "range of 0 to 2147483647 ms: 0 ms is used in its place."}}},
        {LanguageId::English, "[EthernetSettingData]\r\nm_Timeout=-7\r\n", 2000, 0,
         {{IDS_STORED_ETHERNET_TIMEOUT_OUT_OF_RANGE, "The Ethernet time-out of -7 ms in the settings is outside the "
                                                     "range of 0 to 2147483647 ms: 0 ms is used in its place."}}},
        {LanguageId::Japanese, "[ComSettingData]\r\nm_Timeout=-1\r\n[EthernetSettingData]\r\nm_Timeout=-2\r\n", 0,
         0,
         {{IDS_STORED_COM_TIMEOUT_OUT_OF_RANGE,
           "設定の RS-232C/RS-422 のタイムアウト -1 ms は 0～99999 ms の範囲外のため、代わりに 0 ms を使用します。"},
          {IDS_STORED_ETHERNET_TIMEOUT_OUT_OF_RANGE,
           "設定の Ethernet のタイムアウト -2 ms は 0～2147483647 ms の範囲外のため、代わりに 0 ms を使用します。"}}},
        {LanguageId::English, "[ComSettingData]\r\nm_Timeout=0\r\n", 0, 2000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreText(c.stored);
        host_.ClearMessages();
        app_ = MakeApp(c.language);
        // The answer is there at the first read, and reading takes no time.
        line_.msPerRead = 0;
        line_.QueueAnswer("ok", 2);
        std::vector<std::pair<uint32_t, std::string>> toldAtStart;
        EXPECT_TRUE(RunProgram([&](CPulsewickDlg& dialog) {
            for (const MessageBoxRequest& m : host_.Messages()) {
                toldAtStart.emplace_back(m.textId, m.text.toStdString());
                EXPECT_EQ(m.owner, nullptr);
            }
            host_.ClearMessages();
            Send(dialog, QStringLiteral("abc"));
            // The answer is taken: no time-out, no failure told.
            QString standingBy;
            ASSERT_TRUE(app_->Strings().Load(kStatusStandingBy, standingBy));
            EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), standingBy);
            EXPECT_FALSE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
            EXPECT_TRUE(host_.Messages().empty());
            host_.QueueModal([&](CDialog& settings) {
                auto& set = static_cast<CSignalSetDlg&>(settings);
                EXPECT_EQ(set.ComPage()->GetDlgItemText(IDC_TIMEOUT), QString::number(c.com));
                EXPECT_EQ(set.EthernetPage()->GetDlgItemText(IDC_TIMEOUT), QString::number(c.ethernet));
                set.Item<QPushButton>(IDCANCEL)->click();
            });
            dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
            EXPECT_TRUE(host_.Messages().empty()) << "told once only";
        }));
        EXPECT_EQ(toldAtStart, c.told);
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Timeout, c.com);
        EXPECT_EQ(app_->SignalManager().GetEthernetLink().GetSetting().m_Timeout, c.ethernet);
        std::string store;
        ASSERT_TRUE(ReadWholeFile(Store().Path(), store));
        EXPECT_EQ(store, c.stored);

        // OK stores the time-outs in force, and the next start has nothing to tell.
        host_.ClearMessages();
        app_ = MakeApp(c.language);
        EXPECT_TRUE(RunProgram([&](CPulsewickDlg& dialog) {
            host_.ClearMessages();
            host_.QueueModal([](CDialog& settings) { settings.Item<QPushButton>(IDOK)->click(); });
            dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
        }));
        host_.ClearMessages();
        app_ = MakeApp(c.language);
        EXPECT_TRUE(RunProgram([&](CPulsewickDlg&) { EXPECT_TRUE(host_.Messages().empty()); }));
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Timeout, c.com);
        EXPECT_EQ(app_->SignalManager().GetEthernetLink().GetSetting().m_Timeout, c.ethernet);
    }
}

// The user starts typing a command at once: the keys land in the command field, and Send
// takes them.
TEST_F(MainDialog, KeysTypedAtTheStartLandInTheCommandField)
{
    line_.QueueAnswer(":0000000Dabc9B\r", 64);
    EXPECT_TRUE(RunProgram([](CPulsewickDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialog.GetDlgItem(IDC_COMMAND)));
        TypeKeys(QStringLiteral("abc"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMAND), QStringLiteral("abc"));
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_PARTNER).startsWith(QStringLiteral("RS232C / RS422")));
        dialog.Item<QPushButton>(IDC_SEND)->click();
    }));
    EXPECT_EQ(line_.written, ":0000000DabcBA\r");
}

TEST_F(MainDialog, CarriesTheProgramsIcon)
{
    EXPECT_TRUE(RunProgram([](CPulsewickDlg& dialog) { ExpectProgramIcon(dialog.windowIcon()); }));
}

TEST_F(MainDialog, TheLibraryNumberHasThreeDigitsUpTo999)
{
    PlaceLibrary("rda410sp_1000.so");
    RunProgram([](CPulsewickDlg&) {});
    EXPECT_EQ(app_->LibraryNumberText(), "1000");
}

TEST_F(MainDialog, WithoutALibraryTheProgramEndsWithoutAMessage)
{
    ASSERT_TRUE(RemoveFile(program_.Path() + "rda410sp_001.so"));
    EXPECT_FALSE(RunProgram([](CPulsewickDlg&) { ADD_FAILURE() << "the dialog ran"; }));
    // Only the edition 000 counts as none.
    PlaceLibrary("rda410sp_000.so");
    EXPECT_FALSE(RunProgram([](CPulsewickDlg&) { ADD_FAILURE() << "the dialog ran"; }));
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_TRUE(host_.ModalDialogs().empty());
}

// A newest edition that does not load ends the program too, but not without a word: the box
// names the file and the loader's cause, and the older edition beside it is not taken instead.
TEST_F(MainDialog, ANewestEditionThatDoesNotLoadIsToldBeforeTheEnd)
{
    PlaceLibrary("rda410sp_003.so");
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_004.so", ""));
    EXPECT_FALSE(RunProgram([](CPulsewickDlg&) { ADD_FAILURE() << "the dialog ran"; }));
    EXPECT_TRUE(host_.ModalDialogs().empty());
    ASSERT_EQ(host_.Messages().size(), 1u);
    const QString named = QStringLiteral("The conversion library %1 cannot be loaded: ")
                              .arg(QString::fromStdString(program_.Path() + "rda410sp_004.so"));
    EXPECT_TRUE(host_.Messages()[0].text.startsWith(named)) << host_.Messages()[0].text.toStdString();
    EXPECT_GT(host_.Messages()[0].text.size(), named.size()) << "the loader's words on the cause";
    EXPECT_FALSE(app_->Binder().IsLoaded());
}

TEST_F(MainDialog, SeveralCopiesRunAtOnce)
{
    auto second = MakeApp(LanguageId::English);
    RunProgram([&](CPulsewickDlg&) { EXPECT_TRUE(RunProgram(*second, [](CPulsewickDlg&) {})); });
    EXPECT_EQ(host_.ModalDialogs().size(), 2u);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainDialog, SendsTheFrameOfEachChecksumMode)
{
    const struct {
        int radio;
        const char* frame;
    } cases[] = {
        {IDC_CHECKSUM_AUTO, ":0000000DabcBA\r"},
        {IDC_CHECKSUM_MANUAL, ":0000000Babc\r"},
        {IDC_CHECKSUM_FIX, ":0000000Dabc@@\r"},
    };
    RunProgram([&](CPulsewickDlg& dialog) {
        for (const auto& c : cases) {
            line_.written.clear();
            line_.QueueAnswer("ok", 2);
            Send(dialog, QStringLiteral("abc"), c.radio);
            EXPECT_EQ(line_.written, c.frame);
            EXPECT_EQ(dialog.GetDlgItemCp932(IDC_FRAME), std::string(c.frame));
        }
    });
    EXPECT_EQ(line_.openedPorts, (std::vector<std::string>{"COM1", "COM1", "COM1"}));
    EXPECT_TRUE(host_.Messages().empty());
}

// The checksum mode chosen from the keyboard: Shift+Tab from the command enters the group at
// its checked radio, and each Right checks the next mode, round to the first, as a click does.
TEST_F(MainDialog, TheChecksumModeIsChosenWithTheArrowKeys)
{
    const struct {
        int radio;
        const char* frame;
    } steps[] = {
        {IDC_CHECKSUM_MANUAL, ":0000000Babc\r"},
        {IDC_CHECKSUM_FIX, ":0000000Dabc@@\r"},
        {IDC_CHECKSUM_AUTO, ":0000000DabcBA\r"},
    };
    RunProgram([&](CPulsewickDlg& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        StartTyping(dialog.GetDlgItem(IDC_COMMAND));
        TypeKeys(QStringLiteral("abc"));
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(IDC_CHECKSUM_AUTO));
        for (const auto& step : steps) {
            PressKey(Qt::Key_Right);
            EXPECT_TRUE(dialog.IsDlgButtonChecked(step.radio)) << step.frame;
            EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(step.radio));
            line_.written.clear();
            line_.QueueAnswer("ok", 2);
            dialog.Item<QPushButton>(IDC_SEND)->click();
            EXPECT_EQ(line_.written, step.frame);
        }
    });
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainDialog, AnEmptyCommandIsRefusedWith102AndTheFocusBack)
{
    RunProgram([&](CPulsewickDlg& dialog) {
        dialog.GetDlgItem(IDC_SEND)->setFocus();
        Send(dialog, QString());
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_COMMAND));
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_FRAME).isEmpty());
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_COMMAND});
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("The command is not set. "));
    EXPECT_TRUE(line_.openedPorts.empty());
}

TEST_F(MainDialog, AOneBlankCommandIsSentAsItIs)
{
    line_.QueueAnswer("ok", 2);
    RunProgram([&](CPulsewickDlg& dialog) { Send(dialog, QStringLiteral(" ")); });
    EXPECT_EQ(line_.written, ":0000000B B2\r");
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainDialog, ACommandWithACharacterOutsideCodePage932IsNotSent)
{
    line_.QueueAnswer("ok", 2);
    RunProgram([&](CPulsewickDlg& dialog) {
        Send(dialog, QString::fromUtf8("abc€"));
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_COMMAND));
        // Japanese text that code page 932 holds goes out as its bytes.
        Send(dialog, QString::fromUtf8("日本"));
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COMMAND_NOT_SENDABLE});
    // 14 counted characters; '0' x 7 + 'E' + 0x93 + 0xFA + 0x96 + 0x7B = 1075, low byte 0x33.
    EXPECT_EQ(line_.written, ":0000000E\x93\xfa\x96\x7b"
                             "33\r");
}

TEST_F(MainDialog, TheAnswerIsShownAsTheLibraryShowsIt)
{
    // A 3,000-byte "P00" reply: its 2,974 binary bytes (zeros and commas among them) are shown in hex.
    // Its counter counts all but ':' and CR.
    const int binary = 2974;
    std::string answer = ":00000BB601P0000,2974,";
    for (int i = 0; i < binary; ++i)
        answer += static_cast<char>((i * 7) & 0xFF);
    answer += ",A5\r";
    ASSERT_EQ(answer.size(), 3000U);
    line_.QueueAnswer(answer, 700);
    RunProgram([&](CPulsewickDlg& dialog) {
        dialog.SetDlgItemText(IDC_ANSWER, QStringLiteral("an earlier answer"));
        Send(dialog, QStringLiteral("abc"));
        const std::string expected =
            app_->Binder().ChangeHexToString(reinterpret_cast<const BYTE*>(answer.data()), static_cast<int>(answer.size()));
        ASSERT_EQ(expected.size(), 22U + 2 * binary + 4);
        EXPECT_EQ(expected.substr(0, 30), ":00000BB601P0000,2974,00070E15");
        EXPECT_EQ(dialog.GetDlgItemCp932(IDC_ANSWER), expected);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), QStringLiteral("The transmission is standing by."));
    });
    EXPECT_TRUE(line_.pieces.empty());
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainDialog, AFailedExchangeGives110AndAnEmptyAnswer)
{
    line_.opens = false;
    RunProgram([&](CPulsewickDlg& dialog) {
        dialog.SetDlgItemText(IDC_ANSWER, QStringLiteral("an earlier answer"));
        host_.OnMessage([&dialog](const MessageBoxRequest&) {
            // The status names the failing step before the message shows.
            EXPECT_EQ(dialog.GetDlgItemText(IDC_STATUS), QStringLiteral("The error occurred when the port opened. "));
        });
        Send(dialog, QStringLiteral("abc"));
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
        EXPECT_TRUE(dialog.GetDlgItem(IDC_SEND)->isEnabled());
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_EXCHANGE_FAILED});
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("It failed in the command sending and receiving."));
}

TEST_F(MainDialog, WithEthernetSelectedEverySendFails)
{
    StoreText("[SignalTypeSettingData]\r\nm_SelectType=1\r\n");
    line_.QueueAnswer("ok", 2);
    RunProgram([&](CPulsewickDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PARTNER), QStringLiteral("Ethernet"));
        Send(dialog, QStringLiteral("abc"));
        Send(dialog, QStringLiteral("abc"));
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
    });
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_EXCHANGE_FAILED, IDS_EXCHANGE_FAILED}));
    EXPECT_TRUE(line_.openedPorts.empty());
}

TEST_F(MainDialog, SendIsDisabledWhileAnExchangeRuns)
{
    line_.QueueAnswer("ok", 2);
    RunProgram([&](CPulsewickDlg& dialog) {
        int checks = 0;
        line_.onRead = [&] {
            if (checks++ > 0)
                return;
            EXPECT_TRUE(dialog.IsExchanging());
            EXPECT_FALSE(dialog.GetDlgItem(IDC_SEND)->isEnabled());
            // A click that the status callback lets through starts nothing.
            dialog.Item<QPushButton>(IDC_SEND)->click();
            dialog.OnCommand(IDC_SEND);
        };
        dialog.GetDlgItem(IDC_SEND)->setFocus();
        Send(dialog, QStringLiteral("abc"));
        EXPECT_FALSE(dialog.IsExchanging());
        EXPECT_TRUE(dialog.GetDlgItem(IDC_SEND)->isEnabled());
        // The focus that the disabled button gave away comes back to it.
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_SEND));
    });
    EXPECT_EQ(line_.openedPorts.size(), 1u);
    EXPECT_EQ(line_.writeCalls, 1);
    EXPECT_TRUE(host_.Messages().empty());
}

// Closing during an exchange, with the close box or Close, gives it up at its next wait: the
// line is read no more and closed, the answer's time-out is not waited for, no answer is
// shown and nothing is said.
TEST_F(MainDialog, ClosingDuringAnExchangeGivesItUpAtOnce)
{
    constexpr uint64_t kTimeoutMs = 99999;
    StoreText("[ComSettingData]\r\nm_Timeout=99999\r\n");
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "the close box" : "the Close button");
        app_ = MakeApp(LanguageId::English);
        host_.ClearMessages();
        const int readsBefore = line_.reads;
        const int closesBefore = line_.closes;
        const uint64_t start = line_.now;
        int readsAtClose = -1;
        RunProgram([&](CPulsewickDlg& dialog) {
            // The line stays silent; the dialog is closed at its third read.
            line_.onRead = [&] {
                if (line_.reads - readsBefore < 3 || dialog.IsEnded())
                    return;
                readsAtClose = line_.reads;
                if (closeBox)
                    dialog.close();
                else
                    dialog.Item<QPushButton>(IDC_CLOSE)->click();
            };
            Send(dialog, QStringLiteral("abc"));
            EXPECT_TRUE(dialog.IsEnded());
            EXPECT_EQ(dialog.Result(), IDCANCEL);
            EXPECT_TRUE(dialog.GetDlgItemText(IDC_ANSWER).isEmpty());
        });
        line_.onRead = nullptr;
        EXPECT_EQ(line_.reads, readsAtClose);
        EXPECT_EQ(line_.closes - closesBefore, 1);
        EXPECT_LT(line_.now - start, kTimeoutMs);
        EXPECT_TRUE(host_.Messages().empty());
    }
}

TEST_F(MainDialog, ADialogDestroyedDuringAnExchangeIsNotTouched)
{
    // The dialog as a window that goes away while its exchange runs.
    auto* dialog = new CPulsewickDlg(*app_);
    ASSERT_TRUE(dialog->Create());
    line_.QueueAnswer("ok", 2);
    line_.onRead = [&dialog] {
        delete dialog;
        dialog = nullptr;
    };
    dialog->SetDlgItemText(IDC_COMMAND, QStringLiteral("abc"));
    dialog->OnCommand(IDC_SEND);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(line_.closes, 1);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainDialog, EnterAndEscDoNotCloseIt)
{
    RunProgram([&](CPulsewickDlg& dialog) {
        dialog.SetDlgItemText(IDC_COMMAND, QStringLiteral("abc"));
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(dialog.GetDlgItem(IDC_COMMAND), key);
            QTest::keyClick(&dialog, key);
        }
        EXPECT_FALSE(dialog.IsEnded());
        EXPECT_TRUE(line_.openedPorts.empty());
    });
}

TEST_F(MainDialog, TheCloseBoxAndTheCloseButtonEndIt)
{
    RunProgram([](CPulsewickDlg& dialog) {
        EXPECT_TRUE(dialog.close());
        EXPECT_EQ(dialog.Result(), IDCANCEL);
    });
    RunProgram([](CPulsewickDlg& dialog) {
        dialog.Item<QPushButton>(IDC_CLOSE)->click();
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(dialog.Result(), IDCANCEL);
    });
}

TEST_F(MainDialog, TheAboutItemShowsTheVersionAndTheLibraryNumber)
{
    RunProgram([&](CPulsewickDlg& dialog) {
        QAction* about = dialog.Menu()->Item(IDM_ABOUTBOX);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->text(), QStringLiteral("&About..."));
        host_.QueueModal([](CDialog& box) {
            EXPECT_EQ(box.GetDlgItemCp932(IDC_PRODUCT_VERSION), GetOwnProductVersion());
            EXPECT_FALSE(box.GetDlgItemText(IDC_PRODUCT_VERSION).isEmpty());
            EXPECT_EQ(box.GetDlgItemText(IDC_LIBRARY_NUMBER), QStringLiteral("001"));
            box.OnCommand(IDOK);
        });
        about->trigger();
    });
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_PULSEWICK_DIALOG, IDD_ABOUTBOX}));
}

TEST_F(MainDialog, TheSettingsTakenWithOkShowAsThePartner)
{
    Publish("COM3");
    // Opens the settings, clicks a port radio and ends with the command; the partner after it.
    const auto choosePort = [this](CPulsewickDlg& dialog, int portRadio, int command) {
        host_.QueueModal([portRadio, command](CDialog& settings) {
            static_cast<CSignalSetDlg&>(settings).ComPage()->Item<QRadioButton>(portRadio)->click();
            settings.OnCommand(command);
        });
        dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
        return dialog.GetDlgItemText(IDC_PARTNER);
    };
    RunProgram([&](CPulsewickDlg& dialog) {
        EXPECT_EQ(choosePort(dialog, IDC_PORT_ANOTHER, IDOK), QStringLiteral("RS232C / RS422     COM3"));
        // Cancel leaves the partner as it is.
        EXPECT_EQ(choosePort(dialog, IDC_PORT_COM1, IDCANCEL), QStringLiteral("RS232C / RS422     COM3"));
    });
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_PULSEWICK_DIALOG, IDD_SIGNAL_SET, IDD_SIGNAL_SET}));
}

// No item of the menu carries a check mark, and choosing each item as a click leaves it so.
TEST_F(MainDialog, NoMenuItemCarriesACheckMark)
{
    RunProgram([&](CPulsewickDlg& dialog) {
        EXPECT_EQ(CheckableCommands(*dialog.Menu()), std::vector<int>{}) << "an item with a mark needs its test";
        std::vector<QAction*> items;
        CollectMenuItems(dialog.Menu()->Bar()->actions(), items);
        EXPECT_EQ(items.size(), 2u);
        for (QAction* item : items) {
            host_.QueueModal([](CDialog& opened) { opened.OnCommand(IDCANCEL); });
            item->trigger();
            EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
            EXPECT_FALSE(item->isCheckable()) << item->text().toStdString();
        }
    });
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_PULSEWICK_DIALOG, IDD_SIGNAL_SET, IDD_ABOUTBOX}));
}

} // namespace
