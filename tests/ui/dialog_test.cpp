// Dialogs built from their templates: controls by id, commands, Enter and Esc, the close
// box, pages inside a window, spin buttons and menus.
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "tests/ui/test_dialogs.h"
#include "ui/digits_edit.h"
#include "ui/list_controls.h"
#include "ui/scripted_dialog_host.h"
#include "ui/screen_dialog_host.h"
#include "ui/spin_button.h"
#include "ui/tab_control.h"
#include "ui/window_message_sink.h"

namespace {

using namespace test_dialogs;

// Each test gets a new host and program, so queued answers and recorded requests do not carry
// over. The host is declared first because the program is constructed with it.
class Dialog : public ::testing::Test {
protected:
    CScriptedDialogHost host_;
    CWinApp app_{"Test", kStrings, host_, LanguageId::English};
};

TEST_F(Dialog, BuildsEveryControlOfItsTemplateAtItsPlace)
{
    RecordingDialog dialog(app_, kPlain);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.initialised, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Plain"));
    // The positions are held against the template itself, so a control added to kControls is
    // checked here too. This template has no menu, hence no shift downwards.
    for (const ControlTemplate& c : kControls) {
        ASSERT_NE(dialog.GetDlgItem(c.id), nullptr) << c.id;
        EXPECT_EQ(dialog.ItemRect(c.id), QRect(c.x, c.y, c.width, c.height)) << c.id;
    }
    EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
    EXPECT_NE(dialog.Item<QLineEdit>(kEdit), nullptr);
    EXPECT_NE(dialog.Item<QPlainTextEdit>(kLines), nullptr);
    EXPECT_NE(dialog.Item<QListWidget>(kList), nullptr);
    EXPECT_NE(dialog.Item<QComboBox>(kDropDown), nullptr);
    // Asking for a control under the wrong type gives null, not a pointer of that type.
    EXPECT_EQ(dialog.Item<QComboBox>(kEdit), nullptr);
    // The spin button must be tied to the number edit, since a step changes that edit's text.
    EXPECT_TRUE(dialog.Item<CSpinButton>(kSpin)->Buddy() == dialog.Item<QLineEdit>(kNumber));
    ASSERT_NE(dialog.Item<QProgressBar>(kProgress), nullptr);
    EXPECT_EQ(dialog.Item<QProgressBar>(kProgress)->minimum(), 0);
    EXPECT_EQ(dialog.Item<QProgressBar>(kProgress)->maximum(), 100);
    EXPECT_EQ(dialog.Item<QProgressBar>(kProgress)->value(), 0);
    EXPECT_NE(dialog.Item<QCheckBox>(kCheck), nullptr);
    ASSERT_NE(dialog.Item<QComboBox>(kCombo), nullptr);
    EXPECT_TRUE(dialog.Item<QComboBox>(kCombo)->isEditable());
    EXPECT_FALSE(dialog.Item<QComboBox>(kDropDown)->isEditable());
    EXPECT_NE(dialog.Item<QTreeWidget>(kReport), nullptr);
    EXPECT_NE(dialog.Item<CTabControl>(kTabs), nullptr);
}

TEST_F(Dialog, CheckBoxesAndComboBoxes)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    dialog.show();
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kCheck));
    // click() acts as the user's click and so gives a command, unlike the CheckDlgButton calls
    // below.
    dialog.Item<QCheckBox>(kCheck)->click();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kCheck));
    EXPECT_EQ(dialog.commands, std::vector<int>{kCheck});
    dialog.CheckDlgButton(kCheck, false);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kCheck));
    EXPECT_EQ(dialog.commands, std::vector<int>{kCheck}) << "a check by the program gives no command";

    // A combo box's text is its typed text, which need not be one of its entries.
    dialog.Item<QComboBox>(kCombo)->addItems({QStringLiteral("one"), QStringLiteral("two")});
    // "typed" is neither "one" nor "two": the text is taken, and the count of 2 shows it was not
    // added as an entry.
    dialog.SetDlgItemText(kCombo, QStringLiteral("typed"));
    EXPECT_EQ(dialog.GetDlgItemText(kCombo), QStringLiteral("typed"));
    EXPECT_EQ(dialog.Item<QComboBox>(kCombo)->count(), 2);
    dialog.Item<QComboBox>(kDropDown)->addItems({QStringLiteral("a"), QStringLiteral("b")});
    // A drop-down without an edit field gives the text of its current entry.
    dialog.Item<QComboBox>(kDropDown)->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetDlgItemText(kDropDown), QStringLiteral("b"));
}

TEST_F(Dialog, TextsOfControls)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    for (const int id : {kLabel, kEdit, kGo, kRadioA, kGroup}) {
        dialog.SetDlgItemText(id, QString::fromUtf8("テキスト"));
        EXPECT_EQ(dialog.GetDlgItemText(id), QString::fromUtf8("テキスト")) << id;
    }
    // The first four bytes are the two kanji in code page 932. The lone carriage return at the end
    // must survive both directions in a single-line edit.
    dialog.SetDlgItemCp932(kEdit, "\x93\xfa\x96\x7b:abc\r");
    EXPECT_EQ(dialog.GetDlgItemText(kEdit), QString::fromUtf8("日本:abc\r"));
    EXPECT_EQ(dialog.GetDlgItemCp932(kEdit), std::string("\x93\xfa\x96\x7b:abc\r"));
    // Code page 932 has no euro sign, so the whole text gives nullopt rather than "a" with a
    // substitute.
    dialog.SetDlgItemText(kEdit, QString::fromUtf8("a€"));
    EXPECT_EQ(dialog.GetDlgItemCp932(kEdit), std::nullopt);

    // A multi-line edit shows lines and gives back the CR LF it was given.
    dialog.SetDlgItemCp932(kLines, "line 1\r\nline 2\r\n");
    // The Qt edit holds its lines apart with a bare LF, so the CR has to be put back when the text
    // is read.
    EXPECT_EQ(dialog.Item<QPlainTextEdit>(kLines)->toPlainText(), QStringLiteral("line 1\nline 2\n"));
    EXPECT_EQ(dialog.GetDlgItemCp932(kLines), std::string("line 1\r\nline 2\r\n"));
}

TEST_F(Dialog, NumberEditTakesTypedDigitsOnly)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    auto* number = dialog.Item<CDigitsEdit>(kNumber);
    ASSERT_NE(number, nullptr);
    number->clear();
    // Typed key by key: 'a' and '-' are dropped one at a time, and the digits around them still go
    // in.
    QTest::keyClicks(number, QStringLiteral("1a2-3"));
    EXPECT_EQ(number->text(), QStringLiteral("123"));
    dialog.SetDlgItemText(kNumber, QStringLiteral("-5")); // what the program sets stands
    EXPECT_EQ(number->text(), QStringLiteral("-5"));
}

// Whatever text the program put in, the user's typing, pasting and undoing never bring a
// character other than a digit in: a change that does is refused, one that only takes
// characters away is taken, and a bound refuses numbers above it.
TEST_F(Dialog, NumberEditHoldsTheUserToDigitsWhateverTheProgramPutIn)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    dialog.show();
    auto* number = dialog.Item<CDigitsEdit>(kNumber);
    ASSERT_NE(number, nullptr);
    // Focus and a visible dialog let the keys below reach the edit as they would from a user.
    number->setFocus();
    const struct {
        const char* set;   // by the program
        const char* typed; // then by the user, at the end
        const char* shown;
    } cases[] = {
        {"-5x", "abc", "-5x"}, {"-5x", "9", "-5x"}, {"12 3", ".", "12 3"}, {"", "4a5", "45"}, {"07", "x8", "078"},
    };
    // The text that would result is what counts, not the key: "9" after "-5x" is refused because
    // "-5x9" still holds other characters, while "07" with "x8" loses only the 'x' and becomes
    // "078".
    for (const auto& c : cases) {
        dialog.SetDlgItemText(kNumber, QString::fromLatin1(c.set));
        // Puts the cursor behind the text without selecting it, so typing appends instead of
        // replacing.
        number->end(false);
        QTest::keyClicks(number, QString::fromLatin1(c.typed));
        EXPECT_EQ(number->text(), QString::fromLatin1(c.shown)) << c.set << " + " << c.typed;
    }

    // Taking characters away is taken; what stays is held to digits as before.
    dialog.SetDlgItemText(kNumber, QStringLiteral("-5x"));
    number->end(false);
    // "-5" is no plain number either, but it only lost a character, so it is accepted.
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), QStringLiteral("-5"));
    // An undo that would bring the 'x' back is refused as typing it would be.
    QTest::keyClick(number, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("-5"));
    QTest::keyClicks(number, QStringLiteral("q"));
    EXPECT_EQ(number->text(), QStringLiteral("-5"));
    // With everything selected, the '4' replaces "-5" whole and the result is digits only; the '2'
    // then follows it.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("42"));
    EXPECT_EQ(number->text(), QStringLiteral("42"));

    // A pasted text is held to the same rule.
    for (const char* pasted : {"7b", "-1", "3"}) {
        // A paste is taken or refused as a whole: "42" with "7b" stays "42" and does not become
        // "427", "-1" is refused as well, and "3" gives "423".
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        number->end(false);
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(number->text(), QStringLiteral("423"));

    // With a bound, a number above it is refused too.
    number->SetUpper(500);
    dialog.SetDlgItemText(kNumber, QString());
    // 4, 49 and 499 are within 500; the last 9 would make 4999 and is refused.
    QTest::keyClicks(number, QStringLiteral("4999"));
    EXPECT_EQ(number->text(), QStringLiteral("499"));
    dialog.SetDlgItemText(kNumber, QStringLiteral("9000")); // the program's number stands
    EXPECT_EQ(number->text(), QStringLiteral("9000"));
    // 90001 would lie above the bound as well, so the number set by the program stays as it was.
    QTest::keyClicks(number, QStringLiteral("1"));
    EXPECT_EQ(number->text(), QStringLiteral("9000"));
    dialog.hide();
}

TEST_F(Dialog, RadioButtonsFormOneGroupAndCanBeUnchecked)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    // No button is checked at first; the first click gives the command and the check together.
    dialog.Item<QRadioButton>(kRadioA)->click();
    EXPECT_EQ(dialog.commands, std::vector<int>{kRadioA});
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioA));
    dialog.Item<QRadioButton>(kRadioB)->click();
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kRadioA));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioB));

    // A click on a checked button keeps it checked.
    dialog.Item<QRadioButton>(kRadioB)->click();
    // A click on a button that is on already does not toggle it off, yet it still gives a command,
    // as the count at the end shows.
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioB));

    // The program's checks touch one button alone; a click then clears the others.
    dialog.CheckDlgButton(kRadioA, true);
    // Two buttons of one group are on at once here, which only the program can bring about; it
    // shows that CheckDlgButton does not clear the neighbours.
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioA));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioB));
    // B is on already, so this click changes nothing on B itself and still has to switch A off.
    dialog.Item<QRadioButton>(kRadioB)->click();
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kRadioA));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioB));
    // Leaves the group with no button on, a state that the user's clicks cannot reach.
    dialog.CheckDlgButton(kRadioB, false);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kRadioB));
    // The arguments are the first and last button of the range and then the one to check; the
    // others in the range are cleared.
    dialog.CheckRadioButton(kRadioA, kRadioC, kRadioC);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kRadioA));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kRadioB));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioC));

    // A disabled radio button takes no click.
    dialog.EnableDlgItem(kRadioA, false);
    dialog.Item<QRadioButton>(kRadioA)->click();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioC));
    // One click on A and three on B make four. The program's checks and the click on the disabled
    // button add none.
    EXPECT_EQ(dialog.commands.size(), 4u);
}

TEST_F(Dialog, ButtonsGiveTheirCommandsAndOkEndsTheDialog)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    // A button other than OK and Cancel only reports its command; the dialog stays open for the
    // next click.
    dialog.Item<QPushButton>(kGo)->click();
    EXPECT_FALSE(dialog.IsEnded());
    dialog.Item<QPushButton>(IDOK)->click();
    EXPECT_EQ(dialog.commands, (std::vector<int>{kGo, IDOK}));
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.Result(), IDOK);
}

TEST_F(Dialog, EnterAndEscapeBecomeOkAndCancel)
{
    const struct {
        Qt::Key key;
        int command;
    } cases[] = {{Qt::Key_Escape, IDCANCEL}, {Qt::Key_Return, IDOK}, {Qt::Key_Enter, IDOK}};
    // A new dialog for each key, since the one before has ended and its list already holds a
    // command.
    for (const auto& c : cases) {
        RecordingDialog dialog(app_, kPlain);
        dialog.Create();
        // The key goes to an edit inside the dialog, not to the dialog itself, so the edit has to
        // let it through.
        QTest::keyClick(dialog.Item<QLineEdit>(kEdit), c.key);
        EXPECT_EQ(dialog.commands, std::vector<int>{c.command}) << c.key;
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(dialog.Result(), c.command);
    }
}

TEST_F(Dialog, EnterAndEscapeDoNothingWhereOkAndCancelDoNothing)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.keysDoNothing = true;
    dialog.Create();
    dialog.show();
    // Each key is sent once to a control and once to the dialog itself, so neither way may end it.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(dialog.Item<QLineEdit>(kEdit), key);
        QTest::keyClick(&dialog, key);
    }
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Dialog, EnterOnAFocusedButtonPressesIt)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    dialog.show();
    dialog.Item<QPushButton>(kGo)->setFocus();
    // The command is kGo alone: the focused button takes Enter before the OK button gets it.
    QTest::keyClick(dialog.Item<QPushButton>(kGo), Qt::Key_Return);
    EXPECT_EQ(dialog.commands, std::vector<int>{kGo});
    EXPECT_FALSE(dialog.IsEnded());
}

TEST_F(Dialog, EnterPressesTheOkButtonOnlyWhileItIsEnabledAndShown)
{
    const struct {
        const char* label;
        bool enabled;
        bool shown;
        bool ends;
    } cases[] = {
        {"enabled", true, true, true},
        {"disabled", false, true, false},
        {"hidden", true, false, false},
    };
    for (const auto& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            RecordingDialog dialog(app_, kPlain);
            dialog.Create();
            dialog.show();
            // Both states are set after the dialog is shown, as a running program would change
            // them, so they must be looked at when the key arrives.
            dialog.EnableDlgItem(IDOK, c.enabled);
            dialog.ShowDlgItem(IDOK, c.shown);
            QLineEdit* edit = dialog.Item<QLineEdit>(kEdit);
            edit->setFocus();
            QTest::keyClick(edit, key);
            EXPECT_EQ(dialog.IsEnded(), c.ends) << c.label;
            // For a disabled or hidden OK button not even the command may arrive; an open dialog
            // alone would not prove that.
            EXPECT_EQ(dialog.commands, c.ends ? std::vector<int>{IDOK} : std::vector<int>{}) << c.label;
        }
    }

    // A dialog without an OK button still gets the command, which it may take as it likes.
    static constexpr ControlTemplate kNoOk[] = {{kEdit, ControlKind::Edit, 10, 10, 120, 24}};
    // The template refers to the control array above; both are static, so they outlive the dialog
    // built from them.
    static constexpr DialogTemplate kWithoutOk{4, 200, 60, "Without OK", kNoOk};
    RecordingDialog bare(app_, kWithoutOk);
    bare.Create();
    QTest::keyClick(bare.Item<QLineEdit>(kEdit), Qt::Key_Return);
    // Nothing stands for IDOK here, so the key itself has to produce the command.
    EXPECT_EQ(bare.commands, std::vector<int>{IDOK});
}

TEST_F(Dialog, EachModalOpeningStartsWithTheFocusOnTheFirstControlSoEnterIsOkAgain)
{
    // The same object is opened twice, so the focus left on Cancel by the first run could carry
    // over into the second.
    RecordingDialog dialog(app_, kPlain);
    // The first opening: the user moves to Cancel, where Enter presses Cancel.
    host_.QueueModal([](CDialog& opened) {
        EXPECT_EQ(opened.focusWidget(), opened.GetDlgItem(kEdit));
        opened.GetDlgItem(IDCANCEL)->setFocus();
        QTest::keyClick(opened.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The next opening starts at the first control again, and Enter is OK.
    host_.QueueModal([](CDialog& opened) {
        EXPECT_EQ(opened.focusWidget(), opened.GetDlgItem(kEdit));
        QTest::keyClick(opened.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The commands of both openings are kept in one list: Cancel from the first, OK from the
    // second.
    EXPECT_EQ(dialog.commands, (std::vector<int>{IDCANCEL, IDOK}));
}

TEST_F(Dialog, ADialogOpenedFromAModalDialogStandsAboveItForThatRun)
{
    RecordingDialog outer(app_, kPlain);
    QWidget window;
    RecordingDialog inner(app_, kWithMenu, &window);
    QWidget* innerParent = nullptr;
    bool innerActive = false;
    // Scripts are taken in the order queued: this one serves the outer dialog, and the next one
    // the inner dialog when DoModal is called in here.
    host_.QueueModal([&](CDialog& opened) {
        EXPECT_EQ(CDialog::InnermostModal(), &opened);
        EXPECT_EQ(inner.DoModal(), IDOK);
        EXPECT_EQ(CDialog::InnermostModal(), &opened);
        // The keyboard comes back to the dialog the closed one stood above.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opened; }, 5000));
        opened.OnCommand(IDOK);
    });
    host_.QueueModal([&](CDialog& opened) {
        innerParent = opened.parentWidget();
        // The window system activates a window some time after it is shown, so the test waits up
        // to 5 seconds instead of checking at once.
        innerActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == &opened; }, 5000);
        opened.OnCommand(IDOK);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    // The inner dialog was made with another parent, and for the run the outer dialog takes that
    // place.
    EXPECT_EQ(innerParent, &outer);
    EXPECT_TRUE(innerActive);
    // Afterwards it belongs to its own parent again, and no dialog runs.
    EXPECT_EQ(inner.parentWidget(), &window);
    // Setting a parent in Qt can turn a window into an embedded child, so the dialog must still be
    // a window of its own after the change back.
    EXPECT_TRUE(inner.isWindow());
    EXPECT_EQ(CDialog::InnermostModal(), nullptr);
}

TEST_F(Dialog, OnTheScreenADialogOrABoxOpenedFromAModalDialogStandsAboveIt)
{
    CScreenDialogHost screen;
    CWinApp app{"Screen", kStrings, screen, LanguageId::English};
    RecordingDialog outer(app, kPlain);
    RecordingDialog inner(app, kWithMenu);
    QWidget* innerParent = nullptr;
    bool innerActive = false;
    QWidget* boxParent = nullptr;
    // A modal run blocks its caller, so what is to happen inside must be set up before it. The
    // timer fires once the outer dialog's event loop runs, and the one nested in it serves the
    // inner dialog the same way.
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] {
            innerParent = inner.parentWidget();
            innerActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == &inner; }, 5000);
            // A box asked without an owner stands above the dialog that runs.
            QTimer::singleShot(0, &inner, [&] {
                // The box blocks MessageBoxById until it is closed here. It is reached as the
                // active modal widget, because the host makes it and the test holds no pointer to
                // it.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxParent = box->parentWidget();
                    box->done(QMessageBox::Ok);
                }
            });
            app.MessageBoxById(nullptr, 1);
            // Ends the inner run; DoModal below then returns and the outer dialog is ended in the
            // same way.
            inner.Item<QPushButton>(IDOK)->click();
        });
        inner.DoModal();
        outer.Item<QPushButton>(IDOK)->click();
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerParent, &outer);
    EXPECT_TRUE(innerActive);
    EXPECT_EQ(boxParent, &inner);
    // It was made without a parent, so after the run it must have none again.
    EXPECT_EQ(inner.parentWidget(), nullptr);
    EXPECT_FALSE(inner.isVisible());
}

TEST_F(Dialog, BoxesWithoutACaptionOfTheirOwnCarryTheProgramsCaption)
{
    // Asked before the caption is changed: this box carries "Test" and the later ones the new
    // text, so the caption is read at each box and not kept from the start.
    app_.MessageBoxById(nullptr, 1);
    app_.SetCaption(QStringLiteral("Program caption"));
    app_.MessageBoxById(nullptr, 1, MB_ICONEXCLAMATION);
    app_.MessageBoxById(nullptr, 1, QStringLiteral("Own caption"));
    CWindowMessageSink sink(app_, nullptr);
    MessageRequest untitled;
    untitled.textId = 2;
    sink.ShowMessage(untitled);
    MessageRequest titled = untitled;
    // String 1 is "First", which takes precedence over the program's caption.
    titled.captionId = 1;
    sink.ShowMessage(titled);

    // Five boxes in the order asked: the old caption, the new one, a caption given in the call,
    // none given by a shared class, and one given by its id.
    std::vector<QString> captions;
    for (const MessageBoxRequest& box : host_.Messages())
        captions.push_back(box.caption);
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Test"), QStringLiteral("Program caption"),
                                              QStringLiteral("Own caption"), QStringLiteral("Program caption"),
                                              QStringLiteral("First")}));
}

TEST_F(Dialog, TheCloseBoxIsTheCancelCommand)
{
    RecordingDialog plain(app_, kPlain);
    plain.Create();
    plain.show();
    // close() returns whether the window did close, which here follows from the Cancel command
    // ending the dialog.
    EXPECT_TRUE(plain.close());
    EXPECT_EQ(plain.commands, std::vector<int>{IDCANCEL});
    EXPECT_EQ(plain.Result(), IDCANCEL);

    // A dialog whose Cancel does nothing stays open.
    RecordingDialog stays(app_, kPlain);
    // Cancel no longer ends the dialog, so the close has to be refused; hiding it anyway would
    // leave an unfinished dialog out of sight.
    stays.keysDoNothing = true;
    stays.Create();
    stays.show();
    EXPECT_FALSE(stays.close());
    EXPECT_TRUE(stays.isVisible());
    EXPECT_FALSE(stays.IsEnded());
}

// Escape pressed on a page (in one of its edits, say) is the Cancel of the dialog that holds
// it, through a page inside a page too; Enter stays the page's own, which may do nothing.
TEST_F(Dialog, EscapeOnAPageIsTheCancelOfTheDialogHoldingIt)
{
    RecordingDialog window(app_, kPlain);
    window.Create();
    window.show();
    RecordingDialog page(app_, kPage, &window);
    // The page swallows OK and Cancel, so an end of the window below cannot come from the page's
    // own handling.
    page.keysDoNothing = true;
    ASSERT_TRUE(page.Create());
    page.show();
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.parentWidget(), &window);

    QTest::keyClick(page.Item<QLineEdit>(kEdit), Qt::Key_Return);
    // Enter stops at the page: its list gets the command, and the window's list stays empty.
    EXPECT_EQ(page.commands, std::vector<int>{IDOK});
    EXPECT_TRUE(window.commands.empty());
    EXPECT_FALSE(window.IsEnded());

    // A page inside the page: Escape pressed in it has to pass two levels to reach the window.
    RecordingDialog inner(app_, kPage, &page);
    inner.keysDoNothing = true;
    ASSERT_TRUE(inner.Create());
    for (RecordingDialog* pressed : {&page, &inner}) {
        window.commands.clear();
        // The first round ended the window, so it is initialised again and its list emptied;
        // otherwise the second key could pass on the first one's result.
        window.InitDialog();
        QTest::keyClick(pressed->Item<QLineEdit>(kEdit), Qt::Key_Escape);
        EXPECT_EQ(window.commands, std::vector<int>{IDCANCEL});
        EXPECT_TRUE(window.IsEnded());
        EXPECT_EQ(window.Result(), IDCANCEL);
    }
    // The single IDOK is the Enter from above; the two Escape keys added nothing to it.
    EXPECT_EQ(page.commands, std::vector<int>{IDOK}) << "the page's own Cancel is not asked";
    EXPECT_TRUE(inner.commands.empty());
}

// A page that no dialog holds (one in a docking bar of a main window) takes Escape without
// effect, and Enter as its own.
TEST_F(Dialog, APageHeldByNoDialogTakesEscapeWithoutEffect)
{
    // A plain widget as parent, so going up from the page finds no dialog to cancel.
    QWidget holder;
    RecordingDialog page(app_, kPage, &holder);
    page.keysDoNothing = true;
    ASSERT_TRUE(page.Create());
    holder.show();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return})
        QTest::keyClick(page.Item<QLineEdit>(kEdit), key);
    // Escape is pressed first and leaves no trace; the one command comes from Enter.
    EXPECT_EQ(page.commands, std::vector<int>{IDOK});
    EXPECT_FALSE(page.IsEnded());
}

TEST_F(Dialog, SpinButtonStepsItsBuddyWithinItsRange)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    auto* spin = dialog.Item<CSpinButton>(kSpin);
    spin->SetRange(0, 10);
    const struct {
        const char* before;
        int delta;
        const char* after;
    } cases[] = {{"5", 1, "6"}, {"5", -1, "4"}, {"10", 1, "10"}, {"0", -1, "0"}, {"", 1, "1"}, {"99", -1, "10"}};
    // An empty text counts as 0, so one step up gives 1. From 99 a step down would be 98, which is
    // above the range and becomes 10.
    for (const auto& c : cases) {
        dialog.SetDlgItemText(kNumber, QString::fromLatin1(c.before));
        spin->Step(c.delta);
        EXPECT_EQ(dialog.GetDlgItemText(kNumber), QString::fromLatin1(c.after)) << c.before << " " << c.delta;
    }
    // A step that changes nothing at a limit is reported too, so the six cases give six entries.
    EXPECT_EQ(dialog.steps.size(), std::size(cases));
    EXPECT_EQ(dialog.steps.front(), std::make_pair(int{kSpin}, 1));

    // The dialog may refuse a step, in which case the number stays at 5 although 6 is within the
    // range.
    dialog.refuseSteps = true;
    dialog.SetDlgItemText(kNumber, QStringLiteral("5"));
    spin->Step(1);
    EXPECT_EQ(dialog.GetDlgItemText(kNumber), QStringLiteral("5"));
}

TEST_F(Dialog, ListSelection)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    auto* list = dialog.Item<QListWidget>(kList);
    EXPECT_EQ(ListCurSel(list), -1);
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    // Filling the list selects nothing by itself.
    EXPECT_EQ(ListCurSel(list), -1);
    ListSetCurSel(list, 1);
    EXPECT_EQ(ListCurSel(list), 1);
    ListSetCurSel(list, -1);
    EXPECT_EQ(ListCurSel(list), -1);
    // With two entries the last index is 1; index 2 is out of range and leaves no selection.
    ListSetCurSel(list, 2);
    EXPECT_EQ(ListCurSel(list), -1);
}

TEST_F(Dialog, MenuItemsGiveTheirCommands)
{
    RecordingDialog dialog(app_, kWithMenu);
    dialog.Create();
    ASSERT_NE(dialog.Menu(), nullptr);
    // The bar's height depends on the font and style, so it is measured and added to the
    // template's y of 20 instead of being written as a number.
    const int bar = dialog.Menu()->Bar()->height();
    EXPECT_GT(bar, 0);
    // The controls stand below the menu bar.
    EXPECT_EQ(dialog.ItemRect(kEdit), QRect(100, 20 + bar, 120, 24));

    ASSERT_NE(dialog.Menu()->Item(kOtherItem), nullptr);
    // trigger() does what a user's choice of the item does, without opening the menu.
    dialog.Menu()->Item(kOtherItem)->trigger();
    EXPECT_EQ(dialog.commands, std::vector<int>{kOtherItem});
    EXPECT_EQ(dialog.Menu()->Item(999), nullptr);

    EXPECT_TRUE(dialog.Menu()->SetPopupText(0, QStringLiteral("Renamed")));
    EXPECT_EQ(dialog.Menu()->Popup(0)->text(), QStringLiteral("Renamed"));
    // Index 1 names no popup in this template, so the call reports false.
    EXPECT_FALSE(dialog.Menu()->SetPopupText(1, QStringLiteral("none")));
    EXPECT_TRUE(dialog.Menu()->SetItemText(kMenuItem, QStringLiteral("New")));
    EXPECT_EQ(dialog.Menu()->Item(kMenuItem)->text(), QStringLiteral("New"));
}

TEST_F(Dialog, TheSystemMenuItemLandsInTheDialogsMenuBar)
{
    RecordingDialog dialog(app_, kPlain);
    dialog.Create();
    // Taken before the item is added, because this template has no menu and the bar appears only
    // with that call.
    const int heightBefore = dialog.height();
    dialog.AddSystemMenuItem(16, QStringLiteral("&About..."));
    ASSERT_NE(dialog.Menu(), nullptr);
    const int bar = dialog.Menu()->Bar()->height();
    EXPECT_EQ(dialog.ItemRect(kEdit), QRect(100, 20 + bar, 120, 24));
    // The dialog grows by just the height that the controls move down, so the lowest ones are not
    // cut off.
    EXPECT_EQ(dialog.height(), heightBefore + bar);

    QAction* about = dialog.Menu()->Item(16);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("&About..."));
    about->trigger();
    // The item's id arrives as a system command, apart from the ordinary ones, so 16 cannot clash
    // with a control's id.
    EXPECT_EQ(dialog.sysCommands, std::vector<int>{16});
    EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(Dialog, TheScreensModalLoopRunsUntilTheDialogEnds)
{
    CScreenDialogHost screen;
    RecordingDialog dialog(app_, kPlain);
    // Both timers wait for the modal loop and fire in the order they were started: the first click
    // must leave the loop running for the second.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.Item<QPushButton>(kGo)->click(); });
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.Item<QPushButton>(IDOK)->click(); });
    EXPECT_EQ(screen.RunModal(dialog), IDOK);
    EXPECT_EQ(dialog.commands, (std::vector<int>{kGo, IDOK}));
    EXPECT_FALSE(dialog.isVisible());

    // A dialog that ends in its initialisation never shows.
    RecordingDialog ended(app_, kPlain);
    ended.endAtOnce = true;
    // There is no timer to end this run, so the test would hang if the host entered its loop after
    // all.
    EXPECT_EQ(screen.RunModal(ended), IDOK);
}

} // namespace

// A box with a list longer than the screen: its text stands as given, the list stands in the
// box's own field, open, which scrolls through every line, and the box stays within the screen.
TEST(ScreenMessageBox, AListLongerThanTheScreenScrollsInsideTheBox)
{
    CScreenDialogHost screen;
    QStringList lines;
    // 400 lines are taller than a usual screen. The number is padded to four digits, so i = 7
    // gives 20240007.dsh.
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("cannot open /data/result/2024%1.dsh: Is a directory").arg(i, 4, 10, QLatin1Char('0'));
    MessageBoxRequest request;
    request.text = QStringLiteral("These files were left as they were:");
    request.caption = QStringLiteral("Screen");
    request.type = MB_OK | MB_ICONEXCLAMATION;
    request.list = lines.join(QLatin1Char('\n'));
    QString shownText;
    QString shownList;
    bool listScrolls = false;
    int boxHeight = 0;
    // MessageBox below blocks until the box is closed, so the box is inspected from this timer. It
    // writes to locals of the test, which is still waiting in that call.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QMessageBox*>(window); found && found->isVisible())
                    box = found;
            return box != nullptr;
        }, 5000);
        // Inside a lambda ASSERT leaves only the lambda; the test itself goes on, still waiting in
        // MessageBox.
        ASSERT_TRUE(shown);
        shownText = box->text();
        // A message box may hold text fields that are not shown; only the visible one is what the
        // user sees.
        for (QTextEdit* field : box->findChildren<QTextEdit*>()) {
            if (!field->isVisible())
                continue;
            shownList = field->toPlainText();
            // A scroll range above 0 means that the text is taller than the field.
            listScrolls = field->verticalScrollBar()->maximum() > 0;
        }
        // Measured with the window frame, and before done() takes the box off the screen.
        boxHeight = box->frameGeometry().height();
        box->done(QMessageBox::Ok);
    });
    EXPECT_EQ(screen.MessageBox(request), IDOK);
    EXPECT_EQ(shownText, request.text);
    EXPECT_EQ(shownList, request.list);
    EXPECT_TRUE(listScrolls);
    // Guards the next check, which a height left at 0 would pass without any box having been
    // measured.
    EXPECT_GT(boxHeight, 0);
    EXPECT_LE(boxHeight, QApplication::primaryScreen()->availableGeometry().height());
}
