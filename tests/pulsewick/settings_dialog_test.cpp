// The communication settings dialog with its COM and Ethernet pages, the settings text
// file and the settings store.
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>


#include "Pulsewick/pulsewick_strings.h"
#include "Pulsewick/setting_file.h"
#include "platform/numbers.h"
#include "tests/pulsewick/pulsewick_fixture.h"
#include "tests/support/chooser_driving.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/keyboard_typing.h"
#include "tests/support/read_only_folder.h"
#include "ui/list_controls.h"
#include "ui/menu.h"
#include "ui/spin_button.h"

namespace {

// Fixture for the tests that open CSignalSetDlg. A test prepares ports, a store or files, hands
// RunSettings a script that plays the user inside the modal dialog, and afterwards checks what is
// left: the settings in force in app_, the store on disk and the messages that host_ recorded.
class SettingsDialog : public PulsewickTest {
protected:
    SettingsDialog()
    {
        // The key goes first, because it names the folder of the store that the load on the next
        // line reads. A test that writes the store later has to load again, since this load has
        // already run by then.
        app_->SetRegistryKey(kPulsewickRegistryKey);
        app_->SignalManager().LoadFromRegistry(app_->Profile());
    }

    // Runs the settings dialog modally with the script; how it ended.
    int RunSettings(const std::function<void(CSignalSetDlg&)>& script)
    {
        // The script is queued before DoModal, which does not return until the dialog has ended.
        // Capturing the script by reference is sound because it runs inside this very call. The
        // cast holds as long as the first modal dialog to open is the one made here. A script may
        // return without pressing OK or Cancel; tests that do so leave the result unread.
        CSignalSetDlg dialog(*app_);
        host_.QueueModal([&script](CDialog& d) { script(static_cast<CSignalSetDlg&>(d)); });
        return dialog.DoModal();
    }

    // The program started anew in that language, with the settings of its store.
    void RestartIn(LanguageId language)
    {
        // The assignment gives up the former application, so a reference obtained through it, such
        // as one from GetSetting(), must not be kept across this call. Only what stands in the
        // store carries over.
        app_ = MakeApp(language);
        app_->SetRegistryKey(kPulsewickRegistryKey);
        app_->SignalManager().LoadFromRegistry(app_->Profile());
    }

    // The lookup goes through the COM page and not the dialog, because a control belongs to its
    // page. An id of the Ethernet page or of the dialog itself is not for this helper.
    static QComboBox* Combo(CSignalSetDlg& d, int id) { return d.ComPage()->Item<QComboBox>(id); }

    // What the pages show, as one text.
    static std::string Pages(CSignalSetDlg& d)
    {
        // Builds eleven fields joined by '|': serial radio, page shown, port radio, selected port,
        // state of the list, baud rate, bit length, parity, stop bit, COM time-out, Ethernet
        // time-out. The expected texts in the tests follow this order, so a field added or moved
        // here means changing each of them.
        CComSettingDlg& com = *d.ComPage();
        const auto* list = com.Item<QListWidget>(IDC_PORT_LIST);
        // Negative when no row is selected. That has to be tested before the row is used, because
        // QListWidget::item() gives a null pointer for such an index.
        const int selected = ListCurSel(list);
        QStringList parts{
            d.IsDlgButtonChecked(IDC_SELECT_SERIAL) ? QStringLiteral("serial") : QStringLiteral("-"),
            d.ShownPage() == d.ComPage() ? QStringLiteral("com page") : QStringLiteral("ethernet page"),
            com.IsDlgButtonChecked(IDC_PORT_COM1) ? QStringLiteral("COM1") : QStringLiteral("another"),
            selected < 0 ? QStringLiteral("none") : list->item(selected)->text(),
            list->isEnabled() ? QStringLiteral("list on") : QStringLiteral("list off"),
        };
        // An index below 0 is written as "none", so a value that the list does not offer can be
        // told from one it does. A loaded parity of 9 shows up this way.
        for (const int id : {IDC_BAUDRATE, IDC_BITLENGTH, IDC_PARITY, IDC_STOPBIT})
            parts << (Combo(d, id)->currentIndex() < 0 ? QStringLiteral("none") : Combo(d, id)->currentText());
        // Both pages use the id IDC_TIMEOUT for their own edit, so each text has to be fetched
        // through its page. The COM one comes first.
        parts << com.GetDlgItemText(IDC_TIMEOUT) << d.EthernetPage()->GetDlgItemText(IDC_TIMEOUT);
        return parts.join(QLatin1Char('|')).toStdString();
    }

    // The pages set to other values than the defaults.
    static void ChangePages(CSignalSetDlg& d)
    {
        // Needs a published port besides COM1. Without one this radio is disabled and the click
        // has no effect, so the result would differ from kChangedPages. The callers publish COM3,
        // which the click then selects as the first entry.
        d.ComPage()->Item<QRadioButton>(IDC_PORT_ANOTHER)->click();
        // Looked up by its text, so the line does not depend on where 19200 stands in the list.
        // The three lists below are short and are set by position.
        Combo(d, IDC_BAUDRATE)->setCurrentIndex(Combo(d, IDC_BAUDRATE)->findText(QStringLiteral("19200")));
        Combo(d, IDC_BITLENGTH)->setCurrentIndex(1);
        // Position 2 is "Odd", whose stored value is 1. Position and value differ for parity, so
        // the tests that read the store or a file after this expect 1 and not 2.
        Combo(d, IDC_PARITY)->setCurrentIndex(2);
        Combo(d, IDC_STOPBIT)->setCurrentIndex(2);
        // The two time-outs get different values, so a mix-up of the pages would show in the text
        // of Pages().
        d.ComPage()->SetDlgItemText(IDC_TIMEOUT, QStringLiteral("3000"));
        d.EthernetPage()->SetDlgItemText(IDC_TIMEOUT, QStringLiteral("4500"));
    }

    // The name is appended as it stands, so Path() has to end with a slash. A name may lead into a
    // subfolder or end with a slash itself, as "no-such-folder/x.ini" and "saved/" do below.
    std::string SettingsFile(const char* name) const { return settings_.Path() + name; }
};

// What Pages() gives for untouched settings. With COM1 checked the port list has no selection and
// is disabled, hence "none|list off".
constexpr const char* kDefaultPages = "serial|com page|COM1|none|list off|9600|7|No Parity|1|2000|2000";
// What Pages() gives after ChangePages() with COM3 as the first listed port. Each field that
// ChangePages() sets differs from kDefaultPages, so a step that quietly restored a default would
// be noticed.
constexpr const char* kChangedPages = "serial|com page|another|COM3|list on|19200|8|Odd|2|3000|4500";

// Compares the captions and the pages of a dialog opened with neither a stored setting nor a
// published port. The ids streamed after the comparisons tell which control failed, as the loops
// share one line of code.
TEST_F(SettingsDialog, OpensOnTheApplicationsSettings)
{
    RunSettings([](CSignalSetDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Communication Setting..."));
        const std::pair<int, const char*> captions[] = {
            {IDC_FORMAT_GROUP, "Communication Format"}, {IDC_SELECT_SERIAL, "RS-232C/RS-422"},
            {IDC_SELECT_ETHERNET, "Ethernet"},          {IDC_SAVE_SETTING, "Setting Save"},
            {IDC_LOAD_SETTING, "Setting Load"},         {IDOK, "OK"},
            {IDCANCEL, "CANCEL"},
        };
        for (const auto& [id, caption] : captions)
            EXPECT_EQ(d.GetDlgItemText(id), QString::fromUtf8(caption)) << id;
        const std::pair<int, const char*> pageCaptions[] = {
            {IDC_PORT_COM1, "COM1"},      {IDC_PORT_ANOTHER, "Another COM"}, {IDC_BAUDRATE_LABEL, "Baudrate"},
            {IDC_BITLENGTH_LABEL, "Bit Length"}, {IDC_PARITY_LABEL, "Parity"}, {IDC_STOPBIT_LABEL, "Stop Bit"},
            {IDC_TIMEOUT_LABEL, "TimeOut"},
        };
        for (const auto& [id, caption] : pageCaptions)
            EXPECT_EQ(d.ComPage()->GetDlgItemText(id), QString::fromUtf8(caption)) << id;
        EXPECT_EQ(d.EthernetPage()->GetDlgItemText(IDC_TIMEOUT_LABEL), QStringLiteral("TimeOut"));

        EXPECT_EQ(Pages(d), kDefaultPages);
        // isVisibleTo(&d) asks whether the page would be seen once the dialog is, so the answer
        // does not depend on the dialog being on the screen at this moment.
        EXPECT_TRUE(d.ComPage()->isVisibleTo(&d));
        EXPECT_FALSE(d.EthernetPage()->isVisibleTo(&d));
        // The page has to be a child widget placed in the dialog. As a window of its own it would
        // float apart, and its position would not be relative to the dialog.
        EXPECT_FALSE(d.ComPage()->isWindow());
        // Both pages at the top-left corner of the frame's area, 2 pixels out.
        const QPoint corner = d.ItemRect(IDC_PAGE_FRAME).topLeft() - QPoint(2, 2);
        EXPECT_EQ(d.ComPage()->pos(), corner);
        // The two pages lie on the same spot, so which one the user sees depends on their
        // visibility alone.
        EXPECT_EQ(d.EthernetPage()->pos(), corner);
    });
}

// Takes the expected sizes from the dialog's template and not from fixed numbers. A group 200 wide
// with a radio 60 wide would have to end up 140 wide at the same height.
TEST_F(SettingsDialog, TheEthernetRadioIsHiddenAndItsGroupNarrowed)
{
    RunSettings([](CSignalSetDlg& d) {
        // The radio is hidden but still exists, so its checked state can be set and read. A stored
        // Ethernet choice relies on that.
        EXPECT_FALSE(d.GetDlgItem(IDC_SELECT_ETHERNET)->isVisibleTo(&d));
        const QRect group = d.ItemRect(IDC_FORMAT_GROUP);
        const ControlTemplate* groupTemplate = nullptr;
        const ControlTemplate* radioTemplate = nullptr;
        for (const ControlTemplate& c : SignalSetDialogTemplate().controls) {
            if (c.id == IDC_FORMAT_GROUP)
                groupTemplate = &c;
            if (c.id == IDC_SELECT_ETHERNET)
                radioTemplate = &c;
        }
        // Guards the pointers used below. An ASSERT inside a script leaves only the script's
        // lambda: the dialog still ends, and the lines after RunSettings still run.
        ASSERT_TRUE(groupTemplate && radioTemplate);
        EXPECT_EQ(group.width(), groupTemplate->width - radioTemplate->width);
        EXPECT_EQ(group.height(), groupTemplate->height);
    });
}

// Checks for each entry both the text that is shown and the number kept as item data. It is the
// number that goes into the store and the settings file.
TEST_F(SettingsDialog, TheDropDownListsInTheirOrderWithTheirValues)
{
    RunSettings([](CSignalSetDlg& d) {
        // The order on screen is not the order of the values: parity lists "Even" (2) before "Odd"
        // (1). For stop bits the text and the value part as well, "1" being 0 and "1.5" being 1.
        const struct {
            int id;
            std::vector<std::pair<QString, int>> entries;
        } lists[] = {
            {IDC_BITLENGTH, {{"7", 7}, {"8", 8}}},
            {IDC_PARITY, {{"No Parity", 0}, {"Even", 2}, {"Odd", 1}}},
            {IDC_STOPBIT, {{"1", 0}, {"1.5", 1}, {"2", 2}}},
        };
        for (const auto& list : lists) {
            QComboBox* combo = Combo(d, list.id);
            // Has to stop the script on a mismatch, because the loop below indexes the expected
            // entries with the rows of the combo box and would run past their end if the box held
            // more.
            ASSERT_EQ(combo->count(), static_cast<int>(list.entries.size())) << list.id;
            for (int i = 0; i < combo->count(); ++i) {
                EXPECT_EQ(combo->itemText(i), list.entries[i].first) << list.id;
                EXPECT_EQ(combo->itemData(i).toInt(), list.entries[i].second) << list.id;
            }
        }
        const int rates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 230400, 256000};
        QComboBox* baud = Combo(d, IDC_BAUDRATE);
        ASSERT_EQ(baud->count(), static_cast<int>(std::size(rates)));
        for (int i = 0; i < baud->count(); ++i) {
            EXPECT_EQ(baud->itemText(i), QString::number(rates[i]));
            EXPECT_EQ(baud->itemData(i).toInt(), rates[i]);
        }
        // Five digits allow 99999 at most, which is also the upper end of the COM spin button. A
        // longer time-out from a file or the store therefore cannot be shown as it stands.
        EXPECT_EQ(d.ComPage()->Item<QLineEdit>(IDC_TIMEOUT)->maxLength(), 5);
    });
}

// The saved port is COM5 while the machine offers COM3. The dialog does not pick the port that
// exists; it goes back to COM1, tells the user once, and OK then makes COM1 the setting in force
// and the stored one.
TEST_F(SettingsDialog, ASavedPortTheMachineLacksFallsBackToCom1)
{
    Publish("COM3");
    // Written straight into the settings in force, so the dialog meets the unknown port when it
    // opens without a store having been prepared.
    app_->SignalManager().GetSerialLink().GetSetting().m_Comport = "COM5";
    EXPECT_EQ(RunSettings([](CSignalSetDlg& d) {
                  EXPECT_EQ(Pages(d), "serial|com page|COM1|none|list off|9600|7|No Parity|1|2000|2000");
                  d.OnCommand(IDOK);
              }),
              IDOK);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PORT_NOT_FOUND});
    EXPECT_EQ(host_.Messages()[0].text,
              QStringLiteral("Because the set COM port is not found, the setting is changed to the simulator."));
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Comport, "COM1");
    // The fallback reaches the store as well, so the next start no longer begins with the port
    // that is not there.
    EXPECT_EQ(Store().ReadString("ComSettingData", "m_Comport"), "COM1");
}

// Three published names and a device link make up the machine's ports. COM1 has a radio button of
// its own, which is why it is absent from the list.
TEST_F(SettingsDialog, ThePortListHoldsTheMachinesPortsButCom1)
{
    Publish("COM1");
    Publish("COM3");
    Publish("COM10");
    // The link to /dev/null gives the devices folder an entry that leads to a character device, as
    // a serial adapter's would. A port found there is listed by its full path and not by its bare
    // name.
    ASSERT_EQ(::symlink("/dev/null", (devices_.Path() + "ttyUSB0").c_str()), 0);
    // The full path is the setting to look for, so the dialog should open with "Another COM"
    // checked and this entry selected.
    app_->SignalManager().GetSerialLink().GetSetting().m_Comport = devices_.Path() + "ttyUSB0";
    RunSettings([&](CSignalSetDlg& d) {
        const auto* list = d.ComPage()->Item<QListWidget>(IDC_PORT_LIST);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        // COM10 stands before COM3 because names are ordered by their characters and not by their
        // numbers: '1' comes before '3'.
        EXPECT_EQ(entries, (QStringList{"COM10", "COM3", QString::fromStdString(devices_.Path() + "ttyUSB0")}));
        EXPECT_TRUE(d.ComPage()->IsDlgButtonChecked(IDC_PORT_ANOTHER));
        EXPECT_FALSE(d.ComPage()->IsDlgButtonChecked(IDC_PORT_COM1));
        EXPECT_EQ(ListCurSel(list), 2);
    });
    // The saved port was found in the list, so the message about a missing port must not appear.
    EXPECT_TRUE(host_.Messages().empty());
}

// The list leaves out only the port that the COM1 button reaches: a namesake of other case is a
// port of its own and is listed; alone, it is the one COM1 reaches.
TEST_F(SettingsDialog, ThePortListLeavesOutOnlyThePortCom1Reaches)
{
    Publish("com1");
    Publish("COM3");
    // Opens a new dialog on each call, so the list is read again after a further port has been
    // published.
    const auto entries = [&] {
        QStringList texts;
        RunSettings([&](CSignalSetDlg& d) {
            const auto* list = d.ComPage()->Item<QListWidget>(IDC_PORT_LIST);
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        });
        return texts;
    };
    // No exact "COM1" exists yet, so the COM1 button reaches com1, and that name is left out of
    // the list.
    EXPECT_EQ(entries(), QStringList{"COM3"});
    Publish("COM1");
    // Now "COM1" itself is there and com1 becomes a port of its own. It stands before COM3,
    // although a plain byte comparison would put the capital 'C' first.
    EXPECT_EQ(entries(), (QStringList{"com1", "COM3"}));
}

// The list and the open find the port of "COM1" the same way: a "COM1" that is a pipe or a
// link whose device is gone reaches no listed port, so its namesake com1 stays listed.
TEST_F(SettingsDialog, ACom1ThatReachesNoPortLeavesItsNamesakeListed)
{
    Publish("com1");
    Publish("COM3");
    // The variable has a lower-case name but holds the path of the upper-case entry "COM1". Both
    // entries stand side by side, which takes a file system that tells case apart.
    const std::string com1 = ports_.Path() + "COM1";
    // Three ways for the name "COM1" to exist without leading to a port. Each maker is a lambda
    // without a result because ASSERT_EQ can only be used in a function that returns void.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(com1.c_str(), 0600), 0); }},
        {"a link to a pipe", [&] {
             ASSERT_EQ(::mkfifo((ports_.Path() + ".pipe").c_str(), 0600), 0);
             // The target is relative, so it is resolved against the folder of the link and leads
             // to the pipe made on the line before.
             ASSERT_EQ(::symlink(".pipe", com1.c_str()), 0);
         }},
        {"a link whose device is gone", [&] { ASSERT_EQ(::symlink("/nonexistent/pts/9", com1.c_str()), 0); }},
    };
    // Each round first removes what the round before it left, since mkfifo and symlink fail with
    // EEXIST on a name that is taken. In the first round there is nothing to remove, and the
    // result of unlink is ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(com1.c_str());
        ::unlink((ports_.Path() + ".pipe").c_str());
        c.make();
        QStringList texts;
        RunSettings([&](CSignalSetDlg& d) {
            const auto* list = d.ComPage()->Item<QListWidget>(IDC_PORT_LIST);
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        });
        // The same list for the three cases: com1 stays in it, and neither the entry "COM1" nor
        // the hidden ".pipe" appears.
        EXPECT_EQ(texts, (QStringList{"com1", "COM3"}));
    }
}

// A port whose name is not UTF-8 (code page 932 bytes, as a name copied from another
// machine may be) is listed as the file system holds it, and chosen as a user chooses it it
// comes back as its very bytes: the partner shown, the port the exchange opens, the stored
// setting, and the entry selected when the settings open again.
TEST_F(SettingsDialog, APortNameThatIsNotUtf8IsListedChosenAndUsedAsItsBytes)
{
    // The literal is split before the 5 because a hex escape takes in as many hex digits as follow
    // it. Written together, \x675 would be a single escape too large for a char.
    const std::string port = "\x83\x7c\x81\x5b\x83\x67" "5"; // "ポート5" in code page 932
    Publish(port.c_str());
    const QString partner = QStringLiteral("RS232C / RS422     ") + FileNameToScreen(port);
    // The first run chooses the port, the second one touches nothing but OK. Since the second
    // starts with a new application, its selection can only come from what the first one stored.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "chosen" : "opened again");
        app_ = MakeApp(LanguageId::English);
        RunProgram([&](CPulsewickDlg& dialog) {
            // Queued before the menu action is triggered below, because the trigger does not
            // return until the settings dialog has ended.
            host_.QueueModal([&](CDialog& d) {
                auto& settings = static_cast<CSignalSetDlg&>(d);
                CComSettingDlg& com = *settings.ComPage();
                const auto* list = com.Item<QListWidget>(IDC_PORT_LIST);
                // Stops the script if the list is empty, as item(0) would then be a null pointer.
                ASSERT_EQ(list->count(), 1);
                EXPECT_EQ(list->item(0)->text(), FileNameToScreen(port));
                // Clicked in the first run only. In the second the radio must already be checked
                // when the dialog opens, which the following lines verify for both runs.
                if (run == 0)
                    com.Item<QRadioButton>(IDC_PORT_ANOTHER)->click();
                EXPECT_TRUE(com.IsDlgButtonChecked(IDC_PORT_ANOTHER));
                EXPECT_EQ(ListCurSel(list), 0);
                settings.Item<QPushButton>(IDOK)->click();
            });
            dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
            EXPECT_EQ(dialog.GetDlgItemText(IDC_PARTNER), partner);
            // The answer is queued before the text is sent, so it is ready when the exchange opens
            // the line and asks for it.
            line_.QueueAnswer("ok", 2);
            Send(dialog, QStringLiteral("abc"));
        });
        // back() on an empty vector is undefined, so this has to end the test first. The last
        // entry is the one to compare because line_ serves both runs and may still hold the port
        // opened in the first.
        ASSERT_FALSE(line_.openedPorts.empty());
        EXPECT_EQ(line_.openedPorts.back(), port);
        // The store is compared with the raw bytes and not with the text on screen. Storing the
        // converted text would leave a name that no longer opens the port.
        EXPECT_EQ(Store().ReadString("ComSettingData", "m_Comport"), port);
        EXPECT_TRUE(host_.Messages().empty());
    }
}

// COM1 alone leaves the list empty, so "Another COM" has nothing to offer and is disabled.
TEST_F(SettingsDialog, WithNoPortButCom1AnotherComIsDisabled)
{
    Publish("COM1");
    RunSettings([](CSignalSetDlg& d) {
        EXPECT_FALSE(d.ComPage()->GetDlgItem(IDC_PORT_ANOTHER)->isEnabled());
        EXPECT_EQ(d.ComPage()->Item<QListWidget>(IDC_PORT_LIST)->count(), 0);
        // click() on a disabled Qt button does nothing. The check on COM1 therefore has to survive
        // it.
        d.ComPage()->Item<QRadioButton>(IDC_PORT_ANOTHER)->click();
        EXPECT_TRUE(d.ComPage()->IsDlgButtonChecked(IDC_PORT_COM1));
    });
}

// Follows the selection through both radios. Entry 0 is selected when "Another COM" is checked
// with nothing selected; a selection made before stays, even while COM1 has the list disabled.
TEST_F(SettingsDialog, AnotherComSelectsTheFirstPortAndCom1DisablesTheList)
{
    Publish("COM3");
    Publish("COM4");
    RunSettings([](CSignalSetDlg& d) {
        CComSettingDlg& page = *d.ComPage();
        auto* list = page.Item<QListWidget>(IDC_PORT_LIST);
        EXPECT_FALSE(list->isEnabled());
        page.Item<QRadioButton>(IDC_PORT_ANOTHER)->click();
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(ListCurSel(list), 0);
        // Moves away from the entry that was chosen automatically. Only with entry 1 can the later
        // check tell a kept selection from a fresh choice of the first port.
        ListSetCurSel(list, 1);
        page.Item<QRadioButton>(IDC_PORT_COM1)->click();
        EXPECT_FALSE(list->isEnabled());
        page.Item<QRadioButton>(IDC_PORT_ANOTHER)->click();
        EXPECT_EQ(ListCurSel(list), 1); // a selection stands
        d.OnCommand(IDOK);
    });
    // Entry 1 of the list is COM4, so OK has taken the selected row and not the first one.
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Comport, "COM4");
}

// The port and the time-out chosen from the keyboard: Down on the COM1 radio checks "Another
// COM", which enables the list and selects its first port as a click does, Up goes back; Up and
// Down in the time-out edit step it as the arrows beside it do.
TEST_F(SettingsDialog, ThePortRadiosAndTheTimeOutTakeTheArrowKeys)
{
    Publish("COM3");
    RunSettings([](CSignalSetDlg& d) {
        // Key presses go to the widget with the focus, and a widget gets it only in an active
        // window. The dialog is therefore really shown and waited for, which the tests that call
        // click() do not need.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        CComSettingDlg& page = *d.ComPage();
        auto* list = page.Item<QListWidget>(IDC_PORT_LIST);
        // COM1 is checked already. The click is there to give the radio the focus, from which the
        // arrow keys then move.
        QTest::mouseClick(page.GetDlgItem(IDC_PORT_COM1), Qt::LeftButton);
        PressKey(Qt::Key_Down);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_PORT_ANOTHER));
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_PORT_COM1));
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(ListCurSel(list), 0);
        PressKey(Qt::Key_Up);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_PORT_COM1));
        EXPECT_FALSE(list->isEnabled());
        // Up on the first radio goes round to the last. With two radios that is "Another COM"
        // again, which also leaves a port other than COM1 chosen for the check after OK.
        PressKey(Qt::Key_Up);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_PORT_ANOTHER)) << "round the group";
        StartTyping(page.GetDlgItem(IDC_TIMEOUT));
        // The edit starts at 2000 and steps by one: 2001, 2002, then back to 2001.
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down})
            PressKey(key);
        EXPECT_EQ(page.GetDlgItemText(IDC_TIMEOUT), QStringLiteral("2001"));
        d.Item<QPushButton>(IDOK)->click();
    });
    // Read after the dialog has ended with OK, so it shows that values set from the keyboard reach
    // the settings in force just as clicked ones do.
    const ComSettingData& stored = app_->SignalManager().GetSerialLink().GetSetting();
    EXPECT_EQ(stored.m_Comport, "COM3");
    EXPECT_EQ(stored.m_Timeout, 2001);
}

// A step first drops the part below a whole hundred and then adds or takes 100. From 2050 the
// hundreds are 20, so up gives 21, or 2100, and down gives 19, or 1900. From 50 they are 0, and
// down stops at 0. From 99999 they are 999, and up gives 100000, past the limit of the COM page.
TEST_F(SettingsDialog, TheEthernetSpinStepsByWhole100Ms)
{
    RunSettings([](CSignalSetDlg& d) {
        CEthernetSettingDlg& page = *d.EthernetPage();
        auto* spin = page.Item<CSpinButton>(IDC_TIMEOUT_SPIN);
        const struct {
            const char* before;
            int delta;
            const char* after;
        } cases[] = {{"2050", 1, "2100"}, {"2050", -1, "1900"}, {"50", -1, "0"}, {"0", -1, "0"}, {"99999", 1, "100000"}};
        for (const auto& c : cases) {
            // Each case sets its own starting text, so the steps do not build on one another.
            page.SetDlgItemText(IDC_TIMEOUT, QString::fromLatin1(c.before));
            spin->Step(c.delta);
            EXPECT_EQ(page.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.after)) << c.before << " " << c.delta;
        }
    });
}

// Unlike the Ethernet spin button, this one moves by single milliseconds and stops at both ends:
// up from 99999 stays there, and so does down from 0.
TEST_F(SettingsDialog, TheComSpinStepsByOneWithinItsRange)
{
    RunSettings([](CSignalSetDlg& d) {
        CComSettingDlg& page = *d.ComPage();
        auto* spin = page.Item<CSpinButton>(IDC_TIMEOUT_SPIN);
        EXPECT_EQ(spin->Lower(), 0);
        EXPECT_EQ(spin->Upper(), 99999);
        const struct {
            const char* before;
            int delta;
            const char* after;
        } cases[] = {{"2000", 1, "2001"}, {"2000", -1, "1999"}, {"99999", 1, "99999"}, {"0", -1, "0"}};
        for (const auto& c : cases) {
            page.SetDlgItemText(IDC_TIMEOUT, QString::fromLatin1(c.before));
            spin->Step(c.delta);
            EXPECT_EQ(page.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.after)) << c.before << " " << c.delta;
        }
    });
}

// Saves changed pages, alters each field, loads the file and expects the changed pages back.
// Afterwards it compares the bytes of the file and the two requests made to the file chooser.
TEST_F(SettingsDialog, SaveThenLoadGivesTheSamePages)
{
    Publish("COM3");
    const std::string path = SettingsFile("saved.ini");
    RunSettings([&](CSignalSetDlg& d) {
        ChangePages(d);
        EXPECT_EQ(Pages(d), kChangedPages);
        // The name has to be queued before the button is clicked, as the click opens the chooser,
        // which takes the next queued name as its answer. One entry serves one chooser, so the
        // path is queued a second time for the load.
        host_.QueueFile(path);
        d.Item<QPushButton>(IDC_SAVE_SETTING)->click();

        // Back to other values, then the file again.
        d.ComPage()->Item<QRadioButton>(IDC_PORT_COM1)->click();
        // Entry 0 differs from the saved choice in each of the four lists, so the load has to
        // bring each of them back.
        for (const int id : {IDC_BAUDRATE, IDC_BITLENGTH, IDC_PARITY, IDC_STOPBIT})
            Combo(d, id)->setCurrentIndex(0);
        d.ComPage()->SetDlgItemText(IDC_TIMEOUT, QStringLiteral("1"));
        d.EthernetPage()->SetDlgItemText(IDC_TIMEOUT, QStringLiteral("1"));
        host_.QueueFile(path);
        d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
        // The same settings; the list follows the "Another COM" that the file checked.
        EXPECT_EQ(Pages(d), kChangedPages);
        // Ends the dialog with Cancel, so that the check at the end can tell the dialog's own
        // settings from those in force.
        d.OnCommand(IDCANCEL);
    });
    EXPECT_TRUE(host_.Messages().empty());

    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    // The file holds the item data and not the texts on screen: "Odd" stands as Parity = 1. The
    // serial choice is SignalType = 0, the lines end in CR LF, and each page's time-out stands in
    // its own block.
    EXPECT_EQ(file, "***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
                    "***** Signal Type Setting Data end *****\r\n"
                    "***** Com Setting Data start *****\r\nComport = COM3\r\nBaudrate = 19200\r\nBitlength = 8\r\n"
                    "Parity = 1\r\nStopbit = 2\r\nTimeout = 3000\r\n***** Com Setting Data end *****\r\n"
                    "***** Ethernet Setting Data start *****\r\nTimeout = 4500\r\n"
                    "***** Ethernet Setting Data end *****\r\n");

    // Guards the two index accesses below. The requests are in the order of the clicks, the save
    // first.
    ASSERT_EQ(host_.FileRequests().size(), 2u);
    const FileDialogRequest& save = host_.FileRequests()[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, QStringLiteral("RS-232C, RS-422 Set data saving"));
    EXPECT_EQ(save.defaultExtension, QStringLiteral("ini"));
    EXPECT_EQ(save.defaultFileName, QStringLiteral("Pulsewick.ini"));
    EXPECT_EQ(save.filter, QStringLiteral("Initial File (*.ini)|*.ini|All Files (*.*)|*.*||"));
    // A save asks before it overwrites an existing file; that flag is absent from the request of
    // the load below.
    EXPECT_EQ(save.flags, unsigned{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT});
    const FileDialogRequest& load = host_.FileRequests()[1];
    EXPECT_FALSE(load.save);
    EXPECT_EQ(load.title, QStringLiteral("RS-232C, RS-422 Set data reading"));
    EXPECT_EQ(load.defaultFileName, QStringLiteral("Pulsewick.ini"));
    // A name that leads nowhere is the chooser's to refuse; whatever else it leads to, the reading's.
    EXPECT_EQ(load.flags, unsigned{OFN_FILEMUSTEXIST});

    // Cancel left the application's settings as they were.
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Baudrate, 9600);
}

// Three saves in one dialog: one that breaks off while writing, one into a folder that does not
// exist, and one with the chooser cancelled. The first two give a message each, the third none.
TEST_F(SettingsDialog, AFailedSaveShows15AndLeavesTheOldFileWhole)
{
    const std::string path = SettingsFile("kept.ini");
    ASSERT_TRUE(WriteWholeFile(path, "the old settings\r\n"));
    RunSettings([&](CSignalSetDlg& d) {
        host_.QueueFile(path);
        {
            // The settings cannot be written whole: files of this process stop at 64 bytes
            // while the first save runs (a limit that holds for root too).
            const ScopedFileSizeLimit limit(64);
            // The click runs the whole save while the limit is in force. The inner block then
            // lifts the limit, so the second save fails for its own reason. The first three lines
            // of a settings file already pass 64 bytes.
            d.Item<QPushButton>(IDC_SAVE_SETTING)->click();
        }
        host_.QueueFile(SettingsFile("no-such-folder/x.ini"));
        d.Item<QPushButton>(IDC_SAVE_SETTING)->click();
        d.Item<QPushButton>(IDC_SAVE_SETTING)->click(); // the chooser cancelled: nothing
    });
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SAVE_FAILED, IDS_SAVE_FAILED}));
    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    // The old text is still there in full, so a save must not empty or overwrite the chosen file
    // before the new text is completely written.
    EXPECT_EQ(file, "the old settings\r\n");
}

// Each refusal names the file and why it was refused.
TEST_F(SettingsDialog, FilesThatCannotBeReadAreRefusedWith18WithTheirCauseAndChangeNothing)
{
    // A valid signal type block. Files that begin with it get past that check, so their refusal
    // comes from what follows.
    const std::string block1 = "***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
                               "***** Signal Type Setting Data end *****\r\n";
    // A whole settings file that has grown past the bound with blank lines.
    const std::string pastTheBound = block1 + "***** Com Setting Data start *****\r\nBaudrate = 1200\r\n"
                                     + std::string(kSettingFileLimit, '\n');
    // Each entry gives a file's name, its text and the cause expected in the message. 264 is 256 +
    // 8, so a value cut to one byte would pass as a bit length of 8. For missing.ini the text is
    // unused, and huge.ini gets its size further down.
    const struct {
        const char* name;
        std::string text;
        const char* cause;
    } files[] = {
        {"no-signal-type.ini", "***** Com Setting Data start *****\r\nBaudrate = 1200\r\n***** Com Setting Data end *****\r\n",
         "The file holds no signal type block."},
        {"bitlength-264.ini", block1 + "***** Com Setting Data start *****\r\nBaudrate = 1200\r\nBitlength = 264\r\n",
         "A value in the file is outside its range."},
        {"parity-minus-1.ini", block1 + "***** Com Setting Data start *****\r\nParity = -1\r\n",
         "A value in the file is outside its range."},
        {"empty.ini", "", "The file holds no signal type block."},
        {"past-the-bound.ini", pastTheBound, "It is larger than a settings file can be (65536 bytes)."},
        {"huge.ini", "", "It is larger than a settings file can be (65536 bytes)."},
        {"missing.ini", "", "No such file or directory"},
    };
    for (const auto& f : files) {
        // missing.ini must not exist, so it alone is skipped. huge.ini is written empty here
        // because truncate, which enlarges it below, needs an existing file.
        if (std::string_view(f.name) != "missing.ini") {
            ASSERT_TRUE(WriteWholeFile(SettingsFile(f.name), f.text));
        }
    }
    // Sixteen gigabytes that take no room on the disk.
    ASSERT_EQ(::truncate(SettingsFile("huge.ini").c_str(), off_t{16} << 30), 0);
    Publish("COM3");
    RunSettings([&](CSignalSetDlg& d) {
        // Moves the pages away from the defaults first. Otherwise a refused file that reset them
        // could not be told from one that changed nothing.
        ChangePages(d);
        d.Item<QPushButton>(IDC_SAVE_SETTING)->click(); // the chooser cancelled: nothing
        for (const auto& f : files) {
            host_.QueueFile(SettingsFile(f.name));
            d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
            // Some of the refused files hold a valid Baudrate = 1200 before the part that is
            // refused. Still seeing 19200 here shows that nothing is taken over from a file that
            // is refused later on.
            EXPECT_EQ(Pages(d), kChangedPages) << f.name;
            // The dialog's settings still hold 9600 while its page shows 19200. A refused load
            // must leave both alone, and neither is brought in line with the other.
            EXPECT_EQ(d.Settings().GetSerialLink().GetSetting().m_Baudrate, 9600) << f.name;
        }
    });
    // The parentheses matter: they build a vector of as many equal ids as there are files, where
    // braces would make one of two elements. The cancelled save adds no message.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>(std::size(files), IDS_READ_FAILED));
    ASSERT_EQ(host_.Messages().size(), std::size(files));
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(host_.Messages()[i].text.toStdString(),
                  "It failed in reading the setting.\n" + SettingsFile(files[i].name) + ": " + files[i].cause);
}

// The causes of Pulsewick's own are told in Japanese as well.
TEST_F(SettingsDialog, AFileWithoutTheSignalTypeBlockIsToldInJapanese)
{
    const std::string path = SettingsFile("no-signal-type.ini");
    ASSERT_TRUE(WriteWholeFile(path, "***** Com Setting Data start *****\r\nBaudrate = 1200\r\n"));
    // This test has its own host, application and dialog because it needs Japanese texts. It
    // therefore reads its messages from the local host and not from host_.
    CScriptedDialogHost host;
    CPulsewickApp app(host, &line_, &line_, LanguageId::Japanese);
    app.PortSources() = Sources();
    app.SetRegistryKey(kPulsewickRegistryKey);
    CSignalSetDlg dialog(app);
    // The script leaves its parameter unused and works on the local dialog, which is the one that
    // DoModal opens. It ends the dialog itself with Cancel, so the result is known.
    host.QueueModal([&](CDialog&) {
        host.QueueFile(path);
        dialog.Item<QPushButton>(IDC_LOAD_SETTING)->click();
        dialog.Item<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(host.Messages().size(), 1u);
    // The first line is taken from the application's own string table and the cause is written
    // out, so the comparison fails if the cause stays in English.
    EXPECT_EQ(host.Messages()[0].text.toStdString(),
              app.Strings().Text(IDS_READ_FAILED).toStdString() + "\n" + path + ": ファイルに信号種別のブロックがありません。");
}

// Parity 9 and baud rate 123 are accepted by the load although neither list offers them, unlike
// the parity of -1 that is refused above. Keys that the file leaves out keep their values, here 7
// data bits, stop bit "1" and a time-out of 2000.
TEST_F(SettingsDialog, AParityOfNineIsKeptThoughTheListSelectsNothing)
{
    const std::string path = SettingsFile("parity-9.ini");
    ASSERT_TRUE(WriteWholeFile(path, "***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
                                     "***** Signal Type Setting Data end *****\r\n"
                                     "***** Com Setting Data start *****\r\nParity = 9\r\nBaudrate = 123\r\n"));
    RunSettings([&](CSignalSetDlg& d) {
        host_.QueueFile(path);
        d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
        // Both lists show no selection, since no entry has the loaded value as its data.
        EXPECT_EQ(Pages(d), "serial|com page|COM1|none|list off|none|7|none|1|2000|2000");
        // OK reads the pages back. A list without a selection must leave the loaded value alone;
        // replacing it by a default or by -1 would lose the 9 and the 123.
        d.OnCommand(IDOK);
    });
    const ComSettingData& setting = app_->SignalManager().GetSerialLink().GetSetting();
    EXPECT_EQ(setting.m_Parity, 9);
    EXPECT_EQ(setting.m_Baudrate, 123);
    EXPECT_EQ(Store().ReadInt("ComSettingData", "m_Parity"), 9);
}

// Checks the whole way of a setting: pages, OK, store, new application, pages again. The store is
// read directly as well, so an error can be placed before or after the restart.
TEST_F(SettingsDialog, OkStoresTheSettingsAndARestartedPulsewickReadsThemBack)
{
    Publish("COM3");
    EXPECT_EQ(RunSettings([](CSignalSetDlg& d) {
                  ChangePages(d);
                  d.Item<QPushButton>(IDOK)->click();
              }),
              IDOK);
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_EQ(Store().ReadString("ComSettingData", "m_Comport"), "COM3");
    EXPECT_EQ(Store().ReadInt("ComSettingData", "m_Baudrate"), 19200);
    EXPECT_EQ(Store().ReadInt("EthernetSettingData", "m_Timeout"), 4500);
    EXPECT_EQ(Store().ReadInt("SignalTypeSettingData", "m_SelectType"), 0);

    // Removes the first application before the second is made, so nothing held in memory can stand
    // in for the store. app_ is empty from here on, and the rest of the test has to use the
    // restarted one.
    app_.reset();
    auto restarted = MakeApp(LanguageId::English);
    RunProgram(*restarted, [&](CPulsewickDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PARTNER), QStringLiteral("RS232C / RS422     COM3"));
        // Queued before the menu action that opens the dialog. The script only looks and does not
        // change or confirm anything.
        host_.QueueModal([](CDialog& settings) {
            EXPECT_EQ(Pages(static_cast<CSignalSetDlg&>(settings)), kChangedPages);
        });
        dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
    });
    const ComSettingData& setting = restarted->SignalManager().GetSerialLink().GetSetting();
    // These are the stored numbers and not the texts of the lists: "Odd" comes back as 1.
    EXPECT_EQ(setting.m_Bitlength, 8);
    EXPECT_EQ(setting.m_Parity, 1);
    EXPECT_EQ(setting.m_Stopbit, 2);
    EXPECT_EQ(setting.m_Timeout, 3000);
}

// A load changes the dialog only. The pages show the file's values, yet after Cancel the
// application still has COM1 and 9600.
TEST_F(SettingsDialog, CancelAfterALoadLeavesTheApplicationAndTheStoreUnchanged)
{
    Publish("COM3");
    const std::string path = SettingsFile("other.ini");
    ASSERT_TRUE(WriteWholeFile(path, "***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
                                     "***** Signal Type Setting Data end *****\r\n"
                                     "***** Com Setting Data start *****\r\nComport = COM3\r\nBaudrate = 1200\r\n"));
    EXPECT_EQ(RunSettings([&](CSignalSetDlg& d) {
                  host_.QueueFile(path);
                  d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
                  EXPECT_EQ(Pages(d), "serial|com page|another|COM3|list on|1200|7|No Parity|1|2000|2000");
                  d.Item<QPushButton>(IDCANCEL)->click();
              }),
              IDCANCEL);
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Comport, "COM1");
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Baudrate, 9600);
    // Nothing was stored before in this test, so a store file existing now would mean that the
    // load or Cancel had written one.
    EXPECT_FALSE(FileExists(Store().Path()));
}

// OK first puts the settings in force and ends the dialog with IDOK; a store that cannot be
// written costs a message and nothing else.
TEST_F(SettingsDialog, AStoreThatCannotBeWrittenShows15WithItsCauseAndStillEndsWithOk)
{
    // A plain file takes the name of the store's folder. Making that folder then fails even for
    // root, which a test based on permissions could not count on.
    ASSERT_TRUE(WriteWholeFile(settings_.Path() + kPulsewickRegistryKey, "a file where the key's folder goes"));
    EXPECT_EQ(RunSettings([](CSignalSetDlg& d) {
                  // Entry 0 is 1200, which differs from the 9600 in force, so the last check shows
                  // that the choice was taken over despite the failed write.
                  Combo(d, IDC_BAUDRATE)->setCurrentIndex(0);
                  d.Item<QPushButton>(IDOK)->click();
              }),
              IDOK);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SAVE_FAILED});
    ASSERT_EQ(host_.Messages().size(), 1u);
    // The folder of the store cannot be made where a file stands.
    EXPECT_EQ(host_.Messages()[0].text.toStdString(), "It failed in the preservation of the setting.\n" +
                                                           settings_.Path() + kPulsewickRegistryKey +
                                                           ": Not a directory");
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Baudrate, 1200);
}

// With no settings folder at all, the message names the store it would hold and says so.
TEST_F(SettingsDialog, WithNoSettingsFolderOkShows15NamingTheStoreAndWhy)
{
    // With these three variables gone no settings folder can be worked out. They come back when
    // the test ends, as each object restores its own.
    ScopedVariable moved(kUserSettingsFolderVariable, nullptr);
    ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    // Set once more because the fixture's constructor did it while the variables still led to a
    // folder.
    app_->SetRegistryKey(kPulsewickRegistryKey);
    // Nothing is changed in the dialog. OK writes the store all the same, so the message appears
    // even for untouched settings.
    EXPECT_EQ(RunSettings([](CSignalSetDlg& d) { d.Item<QPushButton>(IDOK)->click(); }), IDOK);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SAVE_FAILED});
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text.toStdString(),
              std::string("It failed in the preservation of the setting.\n") + kPulsewickRegistryKey
                  + "/Pulsewick.ini: This user has no settings folder (HOME is not set).");
}

// OK writes every value of the store in one rewrite: a disk that takes no more half-way
// through leaves the old values whole, and the message names the file and the cause.
TEST_F(SettingsDialog, OkWritesTheStoreWholeOrNotAtAll)
{
    Publish("COM3");
    // A complete store with each key that OK writes, so the length of the new text can be worked
    // out from the length of this one.
    const std::string old = "[SignalTypeSettingData]\r\nm_SelectType=0\r\n"
                            "[ComSettingData]\r\nm_Comport=COM1\r\nm_Baudrate=9600\r\nm_Bitlength=7\r\n"
                            "m_Parity=0\r\nm_Stopbit=0\r\nm_Timeout=2000\r\n"
                            "[EthernetSettingData]\r\nm_Timeout=2000\r\n";
    StoreText(old);
    // %1 stands for the store's path, which differs from run to run and is filled in when the
    // messages are compared.
    const struct {
        LanguageId language;
        const char* message;
    } cases[] = {
        {LanguageId::English, "It failed in the preservation of the setting.\n%1: File too large"},
        {LanguageId::Japanese, "設定の保存に失敗しました。\n%1: ファイルが大きすぎます"},
    };
    for (const auto& c : cases) {
        host_.ClearMessages();
        // Starts again from the store, which still holds the old text. Without this the second
        // round would begin with the settings that the first one put in force.
        RestartIn(c.language);
        EXPECT_EQ(RunSettings([&](CSignalSetDlg& d) {
                      // The port, the rate and the time-out change; the rate makes the file one
                      // byte longer, the time-out one more.
                      ChangePages(d);
                      d.ComPage()->SetDlgItemText(IDC_TIMEOUT, QStringLiteral("30000"));
                      // 19200 is one character longer than 9600 and 30000 one longer than 2000,
                      // while the other values keep their length. The new text is therefore
                      // old.size() + 2 bytes, and the limit cuts it off at the very last one. The
                      // limit lasts to the end of the script, so it covers the click on OK.
                      const ScopedFileSizeLimit limit(old.size() + 1);
                      d.Item<QPushButton>(IDOK)->click();
                  }),
                  IDOK);
        std::string file;
        ASSERT_TRUE(ReadWholeFile(Store().Path(), file));
        EXPECT_EQ(file, old);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SAVE_FAILED});
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text.toStdString(),
                  QString::fromUtf8(c.message).arg(FileNameToScreen(Store().Path())).toStdString());
        // The settings are in force all the same, and no copy is left beside the store.
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Comport, "COM3");
        std::vector<FolderEntry> entries;
        ASSERT_TRUE(ListFolder(settings_.Path() + kPulsewickRegistryKey, entries));
        // One entry means that the failed rewrite has also cleared away whatever it wrote under
        // another name.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "Pulsewick.ini");
    }

    // With room on the disk, the one rewrite holds every new value.
    EXPECT_EQ(RunSettings([&](CSignalSetDlg& d) {
                  ChangePages(d);
                  d.Item<QPushButton>(IDOK)->click();
              }),
              IDOK);
    std::string file;
    ASSERT_TRUE(ReadWholeFile(Store().Path(), file));
    EXPECT_EQ(file, "[SignalTypeSettingData]\r\nm_SelectType=0\r\n"
                    "[ComSettingData]\r\nm_Comport=COM3\r\nm_Baudrate=19200\r\nm_Bitlength=8\r\n"
                    "m_Parity=1\r\nm_Stopbit=2\r\nm_Timeout=3000\r\n"
                    "[EthernetSettingData]\r\nm_Timeout=4500\r\n");
}

// OK replaces the store whole, as Setting Save replaces a settings file: where the store's folder
// takes no new file, though the store itself could be written, the message names that folder,
// not the store, in either language, and the store stays as it was.
TEST_F(SettingsDialog, OkWithAReadOnlyStoreFolderNamesTheFolderAsSettingSaveDoes)
{
    // A short store is enough here: the test needs a file that is there and stays byte for byte
    // the same.
    const std::string old = "[SignalTypeSettingData]\r\nm_SelectType=0\r\n";
    StoreText(old);
    // Ends with a slash because the expected message shows the folder that way.
    const std::string folder = settings_.Path() + kPulsewickRegistryKey + "/";
    const struct {
        LanguageId language;
        const char* message;
    } cases[] = {
        {LanguageId::English,
         "It failed in the preservation of the setting.\n%1: Its folder %2 does not take new files (Permission denied)."},
        {LanguageId::Japanese, "設定の保存に失敗しました。\n%1: フォルダ %2 に新しいファイルを作成できません (アクセスが拒否されました)。"},
    };
    for (const auto& c : cases) {
        host_.ClearMessages();
        RestartIn(c.language);
        EXPECT_EQ(RunSettings([&](CSignalSetDlg& d) {
                      Combo(d, IDC_BAUDRATE)->setCurrentIndex(0);
                      // The folder is read-only until the script ends, which covers the click on
                      // OK. After that it takes files again.
                      ReadOnlyFolder readOnly(folder);
                      // Makes sure that the folder really refuses a new file before OK is tried.
                      // If it did not, the store would be written and the test would prove
                      // nothing.
                      ASSERT_TRUE(readOnly.RefusesNewFile());
                      // Checks the other half of the situation: the store file itself may be
                      // written. AT_EACCESS asks with the effective user, the one that counts when
                      // a file is opened, whereas plain access() goes by the real one.
                      ASSERT_EQ(::faccessat(AT_FDCWD, Store().Path().c_str(), W_OK, AT_EACCESS), 0)
                          << "the store itself can be written";
                      d.Item<QPushButton>(IDOK)->click();
                  }),
                  IDOK);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SAVE_FAILED});
        ASSERT_EQ(host_.Messages().size(), 1u);
        // Both paths go into one call of arg(), which fills the two places in a single pass. With
        // two calls in a row, a path that itself contained %1 or %2 could be changed by the
        // second.
        EXPECT_EQ(host_.Messages()[0].text,
                  QString::fromUtf8(c.message).arg(FileNameToScreen(Store().Path()), FileNameToScreen(folder)));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(Store().Path(), file));
        EXPECT_EQ(file, old);
        // The settings are in force all the same.
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Baudrate, 1200);
    }
}

// What a loaded file checks, the controls that depend on it follow as they do for a click:
// the port list opens for "Another COM", so a click in it chooses another port, and closes
// again for COM1.
TEST_F(SettingsDialog, ALoadedPortOpensTheListForAClick)
{
    Publish("COM3");
    Publish("COM4");
    const std::string block1 = "***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
                               "***** Signal Type Setting Data end *****\r\n";
    const std::string com4 = SettingsFile("com4.ini");
    const std::string com1 = SettingsFile("com1.ini");
    // Each file names just a port, so the other fields keep their defaults, and a difference in
    // the pages can only come from the port.
    ASSERT_TRUE(WriteWholeFile(com4, block1 + "***** Com Setting Data start *****\r\nComport = COM4\r\n"));
    ASSERT_TRUE(WriteWholeFile(com1, block1 + "***** Com Setting Data start *****\r\nComport = COM1\r\n"));
    RunSettings([&](CSignalSetDlg& d) {
        CComSettingDlg& page = *d.ComPage();
        auto* list = page.Item<QListWidget>(IDC_PORT_LIST);
        ASSERT_FALSE(list->isEnabled());
        host_.QueueFile(com4);
        d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
        EXPECT_EQ(Pages(d), "serial|com page|another|COM4|list on|9600|7|No Parity|1|2000|2000");

        // The user clicks COM3 in the list.
        const QListWidgetItem* row = list->item(0);
        ASSERT_EQ(row->text(), QStringLiteral("COM3"));
        // The click goes to the viewport, because that is the widget in which a Qt list receives
        // the mouse, and visualItemRect() gives its coordinates. A disabled list would ignore the
        // click, so the selection moving from COM4 to COM3 proves that the load has opened it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        EXPECT_EQ(ListCurSel(list), 0);

        // A file of COM1 closes the list again, as a click on COM1 does.
        host_.QueueFile(com1);
        d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
        // Loading COM1 also clears the selection, which the "none" shows. A click on the COM1
        // radio leaves the selection in place, as an earlier test checks.
        EXPECT_EQ(Pages(d), "serial|com page|COM1|none|list off|9600|7|No Parity|1|2000|2000");
        // With the selection cleared, this selects the first port, COM3. The click on the second
        // row then has to change it to COM4.
        page.Item<QRadioButton>(IDC_PORT_ANOTHER)->click();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        d.Item<QPushButton>(IDOK)->click();
    });
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Comport, "COM4");
}

// A mistyped name keeps the chooser open with its "File not found"; a named pipe that the
// chooser lists under the settings files is loaded as any other name: the reading refuses it
// at once, with message 18 and its cause, and nothing changes.
TEST_F(SettingsDialog, AMistypedNameKeepsTheChooserOpenAndANamedPipeGives18)
{
    const std::string pipe = SettingsFile("pipe.ini");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // This host opens the real file choosers instead of answering with queued names, so the test
    // can type, click and read the chooser's own message boxes.
    ScreenChoosersHost screen;
    CPulsewickApp app(screen, &line_, &line_, LanguageId::English);
    app.PortSources() = Sources();
    app.SetRegistryKey(kPulsewickRegistryKey);
    // A value other than the default of 9600, set before the dialog is made, so that a reset
    // caused by the refused load would be noticed.
    app.SignalManager().GetSerialLink().GetSetting().m_Baudrate = 19200;
    CSignalSetDlg dialog(app);
    QString typo;
    QString warning;
    bool stayedOpen = false;
    screen.QueueModal([&](CDialog&) {
        // Takes two functions: the first works in the chooser, the second clicks the button that
        // opens it. The chooser is modal, so the first has to run while the click of the second is
        // still waiting.
        DriveChooser(
            [&](CFileChooser& chooser) {
                TypeFolder(chooser, settings_.Path());
                TypeOver(chooser.NameField(), QStringLiteral("pipe.in"));
                // Pressing Enter on the incomplete name brings up a message box. AnswerBox presses
                // its OK and returns its text, which is compared once the dialog is over.
                typo = AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.NameField()); });
                stayedOpen = chooser.isVisible();
                ASSERT_TRUE(ClickRow(chooser, "pipe.ini"));
                // The same helper, but here no box is expected from the chooser, so the text has
                // to stay empty. The refusal comes afterwards from the reading, through the host.
                warning = AnswerBox(QMessageBox::Ok, [&] { PressEnterIn(chooser.Entries()); });
            },
            [&] { dialog.Item<QPushButton>(IDC_LOAD_SETTING)->click(); });
        EXPECT_EQ(dialog.Settings().GetSerialLink().GetSetting().m_Baudrate, 19200);
        dialog.Item<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(typo, QStringLiteral("pipe.in\nFile not found.\nPlease verify the correct file name was given."));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    EXPECT_EQ(screen.MessageIds(), std::vector<uint32_t>{IDS_READ_FAILED});
    ASSERT_EQ(screen.Messages().size(), 1u);
    EXPECT_EQ(screen.Messages()[0].text.toStdString(),
              "It failed in reading the setting.\n" + pipe +
                  ": Not a regular file (a named pipe, a device or a socket)");
}

// The Save and Load buttons' choosers are a pair: a Load after a Save starts in the folder the
// settings were saved to, and a Save after a Load in the folder loaded from.
TEST_F(SettingsDialog, SaveAndLoadChoosersShareTheirLastFolder)
{
    // Both paths end with a slash, so they can be compared with what the chooser gives as its
    // folder and extended by a file name.
    const std::string savedTo = SettingsFile("saved/");
    const std::string loadedFrom = SettingsFile("loaded/");
    ASSERT_TRUE(CreateFolder(savedTo));
    ASSERT_TRUE(CreateFolder(loadedFrom));
    ScreenChoosersHost screen;
    CPulsewickApp app(screen, &line_, &line_, LanguageId::English);
    app.PortSources() = Sources();
    app.SetRegistryKey(kPulsewickRegistryKey);
    CSignalSetDlg dialog(app);
    // Collects the folder in which each chooser starts, in the order they open: Save, Load, Load,
    // Save. The checks at the end use these positions.
    std::vector<std::string> startedIn;
    // Notes the starting folder before changing it, then goes to the given folder and confirms the
    // name Pulsewick.ini there. Confirming matters, since it is the picked folder that the next
    // chooser should start in.
    const auto startAndPick = [&](int button, const std::string& folder) {
        DriveChooser(
            [&](CFileChooser& chooser) {
                startedIn.push_back(chooser.Folder());
                TypeFolder(chooser, folder);
                TypeOver(chooser.NameField(), QStringLiteral("Pulsewick.ini"));
                PressEnterIn(chooser.NameField());
            },
            [&] { dialog.Item<QPushButton>(button)->click(); });
    };
    screen.QueueModal([&](CDialog&) {
        startAndPick(IDC_SAVE_SETTING, savedTo);
        // Looks at the starting folder and picks nothing. The next Load must still start in
        // savedTo, so a chooser left without a pick does not change the remembered folder.
        DriveChooser([&](CFileChooser& chooser) { startedIn.push_back(chooser.Folder()); },
                     [&] { dialog.Item<QPushButton>(IDC_LOAD_SETTING)->click(); });
        std::string saved;
        // The file from the save is copied into the other folder, so the load there finds a valid
        // settings file and gives no message.
        ASSERT_TRUE(ReadWholeFile(savedTo + "Pulsewick.ini", saved));
        ASSERT_TRUE(WriteWholeFile(loadedFrom + "Pulsewick.ini", saved));
        startAndPick(IDC_LOAD_SETTING, loadedFrom);
        DriveChooser([&](CFileChooser& chooser) { startedIn.push_back(chooser.Folder()); },
                     [&] { dialog.Item<QPushButton>(IDC_SAVE_SETTING)->click(); });
        dialog.Item<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Four entries are indexed below, so a chooser that did not open has to end the test here.
    ASSERT_EQ(startedIn.size(), 4u);
    // The first chooser must not already start in savedTo. If it did, the next comparison would
    // hold even without a remembered folder.
    EXPECT_NE(startedIn[0], savedTo);
    EXPECT_EQ(startedIn[1], savedTo) << "the Load after the Save";
    EXPECT_EQ(startedIn[2], savedTo);
    EXPECT_EQ(startedIn[3], loadedFrom) << "the Save after the Load";
    EXPECT_TRUE(FileExists(savedTo + "Pulsewick.ini"));
    EXPECT_TRUE(screen.Messages().empty());
}

TEST_F(SettingsDialog, AStoredEthernetChoiceShowsTheEthernetPage)
{
    StoreText("[SignalTypeSettingData]\r\nm_SelectType=1\r\n[EthernetSettingData]\r\nm_Timeout=700\r\n");
    // The fixture loaded the store before this text was written, so the load has to be repeated
    // for the Ethernet choice to be in force.
    app_->SignalManager().LoadFromRegistry(app_->Profile());
    RunSettings([](CSignalSetDlg& d) {
        EXPECT_EQ(d.ShownPage(), d.EthernetPage());
        // The Ethernet radio is hidden, yet it carries the check. Its state, not its visibility,
        // tells which link is chosen.
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SELECT_ETHERNET));
        EXPECT_FALSE(d.ComPage()->isVisibleTo(&d));
        EXPECT_EQ(d.EthernetPage()->GetDlgItemText(IDC_TIMEOUT), QStringLiteral("700"));
        // The serial radio brings the COM page back; OK then chooses the serial link.
        d.Item<QRadioButton>(IDC_SELECT_SERIAL)->click();
        EXPECT_EQ(d.ShownPage(), d.ComPage());
        d.OnCommand(IDOK);
    });
    EXPECT_EQ(app_->SignalManager().GetSelectType(), kSignalSerial);
}

// A stored Ethernet choice checks only the Ethernet radio, and OK alone keeps it.
TEST_F(SettingsDialog, AStoredEthernetChoiceStaysAtOk)
{
    // Only the kind of link is stored here. The test touches nothing before OK, so the choice has
    // to come through the dialog by itself.
    StoreText("[SignalTypeSettingData]\r\nm_SelectType=1\r\n");
    app_->SignalManager().LoadFromRegistry(app_->Profile());
    RunSettings([](CSignalSetDlg& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SELECT_ETHERNET));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_SELECT_SERIAL));
        d.Item<QPushButton>(IDOK)->click();
    });
    // OK must read the hidden radio too. If it went by the one radio the user can see, this choice
    // would turn into the serial link.
    EXPECT_EQ(app_->SignalManager().GetSelectType(), kSignalEthernet);
}

// Enter inside a page does nothing (Escape there is the dialog's Cancel: settings_escape_test).
TEST_F(SettingsDialog, EnterInsideAPageDoesNothing)
{
    RunSettings([](CSignalSetDlg& d) {
        // The pages are dialogs themselves, so Enter could end a page on its own and leave a hole
        // in the dialog around it. The casts give the two pointers the common type that the braced
        // list needs.
        for (CDialog* page : {static_cast<CDialog*>(d.ComPage()), static_cast<CDialog*>(d.EthernetPage())}) {
            QTest::keyClick(page->GetDlgItem(IDC_TIMEOUT), Qt::Key_Return);
            // The key is sent to the page as well as to its edit, because either can be the widget
            // that handles it.
            QTest::keyClick(page, Qt::Key_Return);
            EXPECT_FALSE(page->IsEnded());
        }
        EXPECT_FALSE(d.IsEnded());
        d.OnCommand(IDCANCEL);
    });
}

// Clicks the spin's arrow as the mouse does: +1 the upper one, -1 the lower one.
void ClickArrow(CDialog& page, int delta)
{
    // Finds the button by the direction of its arrow and clicks it, so the whole way from the
    // button to the edit is tested. Calling Step() on the spin button would leave the button
    // itself out.
    for (QToolButton* arrow : page.Item<CSpinButton>(IDC_TIMEOUT_SPIN)->findChildren<QToolButton*>())
        if (arrow->arrowType() == (delta > 0 ? Qt::UpArrow : Qt::DownArrow))
            arrow->click();
}

// Time-outs the edits cannot show as they stand (below 0, longer than the COM edit): the
// user is told of each page's, the edits show them brought into their range, typing stays
// digits only, the arrows stay at 0 and above, OK stores exactly what the edits show, and a
// save and load give those again.
TEST_F(SettingsDialog, LoadedTimeOutsOutsideTheEditsAreToldStayDigitsOnlyAndOkStoresWhatIsShown)
{
    const struct {
        // The same text is written into the COM and the Ethernet block of the file, so one case
        // tries both pages with their different ranges.
        const char* loaded;
        // The messages in the order they appear, the COM page's first. 1234567 gives one message
        // only, since the Ethernet page takes values up to 2147483647.
        std::vector<std::string> told;
        const char* comShown;
        // The letters are refused and the 9 is added, so "0" becomes "09". At 99999 the edit
        // already holds its five characters, and the 9 is refused too.
        const char* comTyped; // after "zz9" and "abc" are typed at the end
        // From "09" the step gives 9 + 1 = 10; at 99999 the arrow changes nothing.
        const char* comUp;    // after a click on the upper arrow
        const char* ethernetShown;
        const char* ethernetTyped;
        // Steps by whole hundreds: 12345679 goes to 12345500 and then to 12345400. From "09" the
        // first click already reaches 0, and the second stays there.
        const char* ethernetDown; // after two clicks on the lower arrow
    } cases[] = {
        {"-5",
         {"The time-out of -5 ms that was read is outside the range of 0 to 99999 ms: OK stores 0 ms in its place.",
          "The time-out of -5 ms that was read is outside the range of 0 to 2147483647 ms: OK stores 0 ms in its place."},
         "0", "09", "10", "0", "09", "0"},
        // The text read is shown as it stands, a place marker in it too.
        {"-5 %2",
         {"The time-out of -5 %2 ms that was read is outside the range of 0 to 99999 ms: OK stores 0 ms in its place.",
          "The time-out of -5 %2 ms that was read is outside the range of 0 to 2147483647 ms: OK stores 0 ms in its "
          "place."},
         "0", "09", "10", "0", "09", "0"},
        {"1234567",
         {"The time-out of 1234567 ms that was read is outside the range of 0 to 99999 ms: OK stores 99999 ms in its place."},
         "99999", "99999", "99999", "1234567", "12345679", "12345400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        host_.ClearMessages();
        const std::string path = SettingsFile("loaded.ini");
        // SignalType = 1 brings up the Ethernet page first, so the typing starts there and moves
        // to the COM page after a click on the serial radio.
        ASSERT_TRUE(WriteWholeFile(path, std::string("***** Signal Type Setting Data start *****\r\nSignalType = 1\r\n"
                                                     "***** Signal Type Setting Data end *****\r\n"
                                                     "***** Com Setting Data start *****\r\nTimeout = ") +
                                             c.loaded + "\r\n***** Com Setting Data end *****\r\n"
                                             "***** Ethernet Setting Data start *****\r\nTimeout = " + c.loaded +
                                             "\r\n***** Ethernet Setting Data end *****\r\n"));
        const std::string saved = SettingsFile("saved.ini");
        std::string pages;
        RunSettings([&](CSignalSetDlg& d) {
            host_.QueueFile(path);
            d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
            CEthernetSettingDlg& ethernet = *d.EthernetPage();
            CComSettingDlg& com = *d.ComPage();
            std::vector<std::string> told;
            for (const MessageBoxRequest& m : host_.Messages()) {
                told.push_back(m.text.toStdString());
                EXPECT_EQ(m.textId, IDS_TIMEOUT_OUT_OF_RANGE);
                // Each message belongs to the page that holds the edit, whether or not that page
                // is the one shown.
                EXPECT_TRUE(m.owner == &com || m.owner == &ethernet);
            }
            EXPECT_EQ(told, c.told);
            // Emptied here so that the check after the dialog covers the typing, the save and OK,
            // none of which may bring a further message.
            host_.ClearMessages();
            ASSERT_EQ(d.ShownPage(), &ethernet);
            EXPECT_EQ(ethernet.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.ethernetShown));
            EXPECT_EQ(com.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.comShown));

            for (const char* typed : {"zz9", "abc"})
                QTest::keyClicks(ethernet.GetDlgItem(IDC_TIMEOUT), QString::fromLatin1(typed));
            EXPECT_EQ(ethernet.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.ethernetTyped));
            ClickArrow(ethernet, -1);
            ClickArrow(ethernet, -1);
            EXPECT_EQ(ethernet.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.ethernetDown));

            // Brings the COM page to the front before its edit is typed in and its arrow clicked.
            d.Item<QRadioButton>(IDC_SELECT_SERIAL)->click();
            ASSERT_EQ(d.ShownPage(), &com);
            for (const char* typed : {"zz9", "abc"})
                QTest::keyClicks(com.GetDlgItem(IDC_TIMEOUT), QString::fromLatin1(typed));
            EXPECT_EQ(com.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.comTyped));
            ClickArrow(com, 1);
            EXPECT_EQ(com.GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.comUp));

            host_.QueueFile(saved);
            d.Item<QPushButton>(IDC_SAVE_SETTING)->click();
            // Noted before OK ends the dialog, for the comparison with the pages that the saved
            // file gives later.
            pages = Pages(d);
            d.Item<QPushButton>(IDOK)->click();
        });
        EXPECT_TRUE(host_.Messages().empty());
        // The last text expected in each edit, turned into a number. The settings in force, the
        // store and the saved file are all compared with these two.
        const int32_t com = ParseLong32(c.comUp);
        const int32_t ethernet = ParseLong32(c.ethernetDown);
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Timeout, com);
        EXPECT_EQ(app_->SignalManager().GetEthernetLink().GetSetting().m_Timeout, ethernet);
        EXPECT_EQ(Store().ReadInt("ComSettingData", "m_Timeout"), com);
        EXPECT_EQ(Store().ReadInt("EthernetSettingData", "m_Timeout"), ethernet);
        std::string file;
        ASSERT_TRUE(ReadWholeFile(saved, file));
        // Both blocks have a line that begins with "Timeout =", so the search includes the line
        // after it. That ties the number to its block: for the first case, "Timeout = 10" directly
        // before the end of the COM block.
        EXPECT_NE(file.find("Timeout = " + std::to_string(com) + "\r\n***** Com Setting Data end"), std::string::npos)
            << file;
        EXPECT_NE(file.find("Timeout = " + std::to_string(ethernet) + "\r\n***** Ethernet"), std::string::npos) << file;
        // The saved file loads as the pages were.
        RunSettings([&](CSignalSetDlg& d) {
            host_.QueueFile(saved);
            d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
            EXPECT_EQ(Pages(d), pages);
            d.Item<QPushButton>(IDCANCEL)->click();
        });
    }
}

// A time-out in the settings store that the COM edit cannot show is told once when the
// dialog opens, in the program's language, and shown brought into range; Cancel leaves the
// settings in force as they were.
TEST_F(SettingsDialog, AStoredTimeOutOutsideTheEditIsToldOnceWhenTheDialogOpens)
{
    // One value just above the range and one just below it, each in another language.
    const struct {
        LanguageId language;
        const char* stored;
        const char* shown;
        const char* told;
    } cases[] = {
        {LanguageId::English, "100000", "99999",
         "The time-out of 100000 ms that was read is outside the range of 0 to 99999 ms: OK stores 99999 ms in its place."},
        {LanguageId::Japanese, "-1", "0", "読み込んだタイムアウト -1 ms は 0～99999 ms の範囲外のため、OKで 0 ms を保存します。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        host_.ClearMessages();
        // The store is written before the restart, as the new application reads it while starting.
        StoreText(std::string("[ComSettingData]\r\nm_Timeout=") + c.stored + "\r\n");
        RestartIn(c.language);
        EXPECT_EQ(RunSettings([&](CSignalSetDlg& d) {
                      EXPECT_EQ(d.ComPage()->GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.shown));
                      d.Item<QPushButton>(IDCANCEL)->click();
                  }),
                  IDCANCEL);
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text.toStdString(), c.told);
        // The edit shows 99999 for a stored 100000, but the setting in force stays 100000 until
        // OK. Bringing a value into range is a matter of the page alone.
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Timeout, std::atoi(c.stored));
        // Within the range, nothing is told.
        host_.ClearMessages();
        // 99999 is the largest value that still fits, so it checks that the upper end belongs to
        // the range.
        StoreText("[ComSettingData]\r\nm_Timeout=99999\r\n");
        app_->SignalManager().LoadFromRegistry(app_->Profile());
        RunSettings([](CSignalSetDlg& d) { d.Item<QPushButton>(IDCANCEL)->click(); });
        EXPECT_TRUE(host_.Messages().empty());
    }
}

// A time-out in a loaded settings file that the COM edit cannot show is told with its text as
// the file holds it (a number past the 32-bit range too), together with what OK will store;
// one within the range is taken without a word. Cancel keeps the settings in force.
TEST_F(SettingsDialog, ALoadedTimeOutIsToldAsTheFileHoldsItWithWhatOkStores)
{
    const struct {
        LanguageId language;
        // Kept as text because 99999999999 does not fit in 32 bits. The message has to quote it as
        // written; quoted from a number cut to the 32-bit limit, it would read 2147483647, like
        // the third case.
        const char* file; // the value as the file holds it
        const char* shown;
        // The last three cases are inside the range, the two ends included. "00123" is shown as
        // 123, and that change of spelling is not worth a message.
        const char* told; // nullptr: nothing
    } cases[] = {
        {LanguageId::English, "99999999999", "99999",
         "The time-out of 99999999999 ms that was read is outside the range of 0 to 99999 ms: OK stores 99999 ms in "
         "its place."},
        {LanguageId::English, "-99999999999", "0",
         "The time-out of -99999999999 ms that was read is outside the range of 0 to 99999 ms: OK stores 0 ms in its "
         "place."},
        {LanguageId::English, "2147483647", "99999",
         "The time-out of 2147483647 ms that was read is outside the range of 0 to 99999 ms: OK stores 99999 ms in "
         "its place."},
        {LanguageId::English, "100000", "99999",
         "The time-out of 100000 ms that was read is outside the range of 0 to 99999 ms: OK stores 99999 ms in its "
         "place."},
        {LanguageId::English, "-1", "0",
         "The time-out of -1 ms that was read is outside the range of 0 to 99999 ms: OK stores 0 ms in its place."},
        {LanguageId::Japanese, "99999999999", "99999",
         "読み込んだタイムアウト 99999999999 ms は 0～99999 ms の範囲外のため、OKで 99999 ms を保存します。"},
        {LanguageId::English, "99999", "99999", nullptr},
        {LanguageId::English, "0", "0", nullptr},
        {LanguageId::English, "00123", "123", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host_.ClearMessages();
        // A new application for each case, without loading the store, so the time-out in force
        // starts at 2000 and nothing of the case before remains.
        app_ = MakeApp(c.language);
        const std::string path = SettingsFile("timeout.ini");
        // The file has no Ethernet block, so a message can only come from the COM page.
        ASSERT_TRUE(WriteWholeFile(path, std::string("***** Signal Type Setting Data start *****\r\nSignalType = 0\r\n"
                                                     "***** Signal Type Setting Data end *****\r\n"
                                                     "***** Com Setting Data start *****\r\nTimeout = ") +
                                             c.file + "\r\n***** Com Setting Data end *****\r\n"));
        EXPECT_EQ(RunSettings([&](CSignalSetDlg& d) {
                      host_.QueueFile(path);
                      d.Item<QPushButton>(IDC_LOAD_SETTING)->click();
                      EXPECT_EQ(d.ComPage()->GetDlgItemText(IDC_TIMEOUT), QString::fromLatin1(c.shown));
                      d.Item<QPushButton>(IDCANCEL)->click();
                  }),
                  IDCANCEL);
        std::vector<std::string> told;
        for (const MessageBoxRequest& m : host_.Messages()) {
            told.push_back(m.text.toStdString());
            EXPECT_EQ(m.textId, IDS_TIMEOUT_OUT_OF_RANGE);
        }
        // nullptr has to become an empty list and must not reach the constructor of std::string,
        // for which a null pointer is undefined.
        EXPECT_EQ(told, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Timeout, 2000);
    }
}

} // namespace
