#pragma once
// The screen's file and folder choosers driven as a user drives them: the chooser that a
// command brings up is found on the screen, its rows are clicked, names are typed and keys
// pressed into it; the warning or question it asks is answered the same way. A chooser that
// the test leaves open is cancelled, so no test waits on it.
#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/file_chooser.h"
#include "ui/screen_dialog_host.h"
#include "ui/screen_text.h"
#include "ui/scripted_dialog_host.h"

// The chooser that is up and active on the screen; null when none comes up.
inline CFileChooser* ActiveChooser()
{
    CFileChooser* chooser = nullptr;
    const bool up = QTest::qWaitFor(
        [&] {
            chooser = dynamic_cast<CFileChooser*>(QApplication::activeModalWidget());
            return chooser && chooser->isActiveWindow();
        },
        5000);
    return up ? chooser : nullptr;
}

// Runs `open`, which brings a chooser up, and `drive` on that chooser while it waits for the user.
inline void DriveChooser(const std::function<void(CFileChooser&)>& drive, const std::function<void()>& open)
{
    bool driven = false;
    QObject guard; // no drive once open has returned
    QTimer::singleShot(0, &guard, [&] {
        CFileChooser* chooser = ActiveChooser();
        if (!chooser) {
            ADD_FAILURE() << "no chooser came up";
            // Whatever came up in its place does not hold the test.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        driven = true;
        drive(*chooser);
        if (chooser->isVisible())
            chooser->reject();
    });
    open();
    EXPECT_TRUE(driven) << "the command brought no chooser up";
}

// Runs `raise`, which makes the chooser ask with a message box, answers the box with that
// button and gives the box's text; empty when no box came up.
inline QString AnswerBox(QMessageBox::StandardButton answer, const std::function<void()>& raise)
{
    QString text;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        QMessageBox* box = nullptr;
        const bool up = QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box != nullptr;
            },
            5000);
        if (!up || !box->button(answer))
            return;
        text = box->text();
        box->button(answer)->click();
    });
    raise();
    return text;
}

// A click on the row of that entry (its name's bytes); false when the chooser shows no such row.
inline bool ClickRow(CFileChooser& chooser, const std::string& name)
{
    QListWidgetItem* row = chooser.Row(name);
    if (!row)
        return false;
    QListWidget* entries = chooser.Entries();
    entries->scrollToItem(row);
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(row).center());
    return entries->currentItem() == row && row->isSelected();
}

// A double click on the row: a first click, then the second that the screen reports as the
// double click.
inline bool DoubleClickRow(CFileChooser& chooser, const std::string& name)
{
    if (!ClickRow(chooser, name))
        return false;
    QListWidget* entries = chooser.Entries();
    const QListWidgetItem* row = chooser.Row(name);
    QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(row).center());
    return true;
}

inline void PressEnterIn(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

// Types into a line field over its text, as a user clicks into it and selects all first. Text
// beyond ASCII arrives as an input method commits it (Japanese as the user's input method
// turns the keys into characters).
inline void TypeOver(QLineEdit* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(field, text);
        return;
    }
    QInputMethodEvent committed;
    committed.setCommitString(text);
    QApplication::sendEvent(field, &committed);
}

// Types the folder into the chooser's folder field and presses Enter, which lists it.
inline void TypeFolder(CFileChooser& chooser, const std::string& folder)
{
    TypeOver(chooser.FolderField(), FileNameToScreen(folder));
    PressEnterIn(chooser.FolderField());
}

// A scripted host whose file and folder choosers are the screen's own, so that a test drives
// them; what was asked is kept as the scripted host keeps it.
class ScreenChoosersHost : public CScriptedDialogHost {
public:
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override
    {
        CScriptedDialogHost::ChooseFile(request);
        return screen_.ChooseFile(request);
    }
    std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) override
    {
        CScriptedDialogHost::ChooseFolder(request);
        return screen_.ChooseFolder(request);
    }

private:
    CScreenDialogHost screen_;
};
