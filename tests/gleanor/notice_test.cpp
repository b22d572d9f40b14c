// The notices on their own: texts, the messages their buttons and keys post to the owner,
// the start-error list, the export's steps; and the wait animation.
#include <thread>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/notice_dlgs.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "ui/scripted_dialog_host.h"

namespace {

// Tests each notice window apart from the main dialog, with an owner that merely records the
// messages posted to it. A click or key on a notice therefore shows up as a code in that list,
// while the window itself stays open, since closing it is the owner's part. The export notice also
// takes messages, which move its highlighted step and its progress bar. The wait animation is a
// single window reached through free functions, so a test that begins it has to end it, or the
// next test would find it running.
class RecordingOwner : public INoticeOwner {
public:
    // Keeps the codes in the order of posting and drops both arguments. Some checks depend on that
    // order, so the list must not be sorted or freed of duplicates.
    void PostMessage(int message, intptr_t, intptr_t) override { messages.push_back(message); }
    std::vector<int> messages;
};

// app_ takes a reference to host_, so host_ has to be declared first. The notices are locals of
// the tests and are thus destroyed before the app and the owner they refer to.
class NoticeTest : public ::testing::Test {
protected:
    CScriptedDialogHost host_;
    CGleanorApp app_{host_, LanguageId::English};
    RecordingOwner owner_;
};

void PressKey(QWidget& window, Qt::Key key)
{
    QTest::keyClick(&window, key);
}

TEST_F(NoticeTest, EachNoticeShowsItsTexts)
{
    CDiscSpaceErrDlg disc(app_, owner_, nullptr);
    ASSERT_TRUE(disc.CreateAndShow());
    EXPECT_EQ(disc.windowTitle(), "Error");
    EXPECT_EQ(disc.GetDlgItemText(IDC_DISCSPACE_TEXT), "Disc Free Space Under 5%. Stop Save to Disc.");

    CSaveErrDlg save(app_, owner_, nullptr);
    ASSERT_TRUE(save.CreateAndShow());
    EXPECT_EQ(save.GetDlgItemText(IDC_SAVE_ERR_TEXT), "Don't save sampring data. \nStop Save to Disc.");

    CDialogDeleteDataMsg deleting(app_, owner_, nullptr);
    ASSERT_TRUE(deleting.CreateAndShow());
    EXPECT_EQ(deleting.GetDlgItemText(IDC_DELETE_DATA_TEXT), "Please Wait. Now Data Remove.");

    CDialogOutputMsg output(app_, owner_, nullptr);
    ASSERT_TRUE(output.CreateAndShow());
    EXPECT_EQ(output.windowTitle(), "Under Output");
    EXPECT_EQ(output.GetDlgItemText(IDC_OUTPUT_STEP_SETUP), "Acquire course of setupdata.");
    EXPECT_EQ(output.GetDlgItemText(IDC_OUTPUT_STEP_OUTPUT), "Output course of data.");
    EXPECT_EQ(output.GetDlgItemText(IDCANCEL), "Cancel");
    // Creating and showing a notice posts nothing. A close message sent this early would make the
    // owner remove a window that has just opened.
    EXPECT_TRUE(owner_.messages.empty());
}

TEST_F(NoticeTest, ButtonsAndKeysPostTheirOwnCloseMessages)
{
    CDiscSpaceErrDlg disc(app_, owner_, nullptr);
    ASSERT_TRUE(disc.CreateAndShow());
    disc.Item<QPushButton>(IDOK)->click();
    PressKey(disc, Qt::Key_Escape);
    // The notice stays until its owner removes it.
    EXPECT_TRUE(disc.isVisible());
    // One message for the button and one for Esc: the notice does not remember that it has already
    // asked to be closed, so the owner may get the message twice and has to cope with the second.
    EXPECT_EQ(owner_.messages, (std::vector<int>{WM_DISCSPACEERR_CLOSE, WM_DISCSPACEERR_CLOSE}));

    owner_.messages.clear();
    CSaveErrDlg save(app_, owner_, nullptr);
    ASSERT_TRUE(save.CreateAndShow());
    // Unlike the disc space notice, this one ignores Esc, so the user has to confirm with OK that
    // saving has stopped.
    PressKey(save, Qt::Key_Escape);
    EXPECT_TRUE(owner_.messages.empty());
    save.Item<QPushButton>(IDOK)->click();
    EXPECT_EQ(owner_.messages, std::vector<int>{WM_SAVEERR_CLOSE});

    owner_.messages.clear();
    CStartErrDlg start(app_, owner_, nullptr);
    ASSERT_TRUE(start.CreateAndShow());
    PressKey(start, Qt::Key_Escape);
    EXPECT_EQ(owner_.messages, std::vector<int>{WM_STARTERR_CLOSE});

    owner_.messages.clear();
    CLeftOutDlg leftOut(app_, owner_, nullptr);
    ASSERT_TRUE(leftOut.CreateAndShow());
    PressKey(leftOut, Qt::Key_Escape);
    EXPECT_EQ(owner_.messages, std::vector<int>{WM_LEFTOUT_CLOSE});
    owner_.messages.clear();
    // A second window is used for OK, so that each way of closing is tried on a notice that has
    // not asked to be closed yet.
    CLeftOutDlg again(app_, owner_, nullptr);
    ASSERT_TRUE(again.CreateAndShow());
    again.Item<QPushButton>(IDOK)->click();
    EXPECT_EQ(owner_.messages, std::vector<int>{WM_LEFTOUT_CLOSE});

    owner_.messages.clear();
    CDialogOutputMsg output(app_, owner_, nullptr);
    ASSERT_TRUE(output.CreateAndShow());
    output.Item<QPushButton>(IDCANCEL)->click();
    // Cancel comes before close. In the other order the owner would remove the notice before it
    // knew that the export was to stop.
    EXPECT_EQ(owner_.messages, (std::vector<int>{WM_OUTPUT_CANCEL, WM_OUTPUTMSG_CLOSE}));
    EXPECT_TRUE(output.isVisible());

    owner_.messages.clear();
    CDialogDeleteDataMsg deleting(app_, owner_, nullptr);
    ASSERT_TRUE(deleting.CreateAndShow());
    // The notice has no way out for the user while data is being removed. Neither key may post a
    // message or hide it.
    PressKey(deleting, Qt::Key_Escape);
    PressKey(deleting, Qt::Key_Return);
    EXPECT_TRUE(owner_.messages.empty());
    EXPECT_TRUE(deleting.isVisible());
}

TEST_F(NoticeTest, WhatWasLeftOutIsOneLinePerKindWithItsNumberAndTheKeysWithoutSettings)
{
    CLeftOutDlg notice(app_, owner_, nullptr);
    ASSERT_TRUE(notice.CreateAndShow());
    EXPECT_EQ(notice.windowTitle(), "Saving of the received results");
    WriterCounts counts;
    counts.thinned = 4;
    counts.collidedImages = 1;
    counts.unlistedDropped = 12;
    // The number of written results is set as well, yet no line may appear for it: the text
    // reports what was left out.
    counts.written = 30;
    std::vector<WriterKey> keys;
    // Ten keys are more than the text lists. It names eight and sums up the rest as "and 2 more",
    // which gives 1 heading + 1 + 8 + 1 lines for the unlisted results and 2 for the other kinds,
    // 13 in all.
    for (int station = 1; station <= 10; ++station)
        keys.push_back({station, 7});
    notice.ShowLeftOut(counts, keys);
    const QString text = notice.GetDlgItemText(IDC_LEFT_OUT_TEXT);
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 13) << text.toStdString();
    EXPECT_EQ(lines[0], "Since the sampling start, part of what the sensors sent was not saved as received:");
    EXPECT_TRUE(lines[1].endsWith("(run Setup): 12")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "    Station 001, type 0007");
    EXPECT_EQ(lines[9], "    Station 008, type 0007");
    EXPECT_EQ(lines[10], "    and 2 more");
    EXPECT_EQ(lines[11], "Results skipped by the priority mode to keep up: 4");
    EXPECT_TRUE(lines[12].endsWith("files of their names lie there already: 1")) << lines[12].toStdString();
    // The window holds every line above its OK.
    const auto* label = notice.Item<QLabel>(IDC_LEFT_OUT_TEXT);
    // heightForWidth gives the height the wrapped text needs at the label's width. If it were more
    // than the label's height, the last lines would be cut off without any sign.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    EXPECT_LE(label->geometry().bottom(), notice.GetDlgItem(IDOK)->geometry().top());
    EXPECT_LE(notice.GetDlgItem(IDOK)->geometry().bottom(), notice.height());
}

TEST_F(NoticeTest, StartErrorListsTheStationsInListOrder)
{
    CStartErrDlg start(app_, owner_, nullptr);
    // The stations are set before the window exists, so they have to be kept and put into the list
    // on creation. They are shown as plain numbers, without the leading zeros used elsewhere.
    start.SetStationList({3, 17});
    ASSERT_TRUE(start.CreateAndShow());
    const auto* list = start.Item<QTreeWidget>(IDC_START_ERR_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "3");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "17");
}

TEST_F(NoticeTest, ExportStepsHighlightOneLabelAndSetTheRange)
{
    CDialogOutputMsg output(app_, owner_, nullptr);
    ASSERT_TRUE(output.CreateAndShow());
    auto* bar = output.Item<QProgressBar>(IDC_OUTPUT_PROGRESS);
    ASSERT_NE(bar, nullptr);
    struct Step {
        int message;
        int label;
    };
    const Step steps[] = {
        {WM_OUTPUT_STEP_SETUP, IDC_OUTPUT_STEP_SETUP},
        {WM_OUTPUT_STEP_ACQUIRE, IDC_OUTPUT_STEP_ACQUIRE},
        {WM_OUTPUT_STEP_TOTAL, IDC_OUTPUT_STEP_TOTAL},
        {WM_OUTPUT_STEP_OUTPUT, IDC_OUTPUT_STEP_OUTPUT},
    };
    for (const Step& step : steps) {
        // A step message carries the range of the progress bar in its two arguments, here 5 to 40.
        // All four labels are checked after each step, so the label of the step before must have
        // been switched off again.
        EXPECT_EQ(output.OnMessage(step.message, 5, 40), 0);
        for (const Step& other : steps)
            EXPECT_EQ(output.GetDlgItem(other.label)->isEnabled(), other.label == step.label) << step.message;
        EXPECT_EQ(bar->minimum(), 5);
        EXPECT_EQ(bar->maximum(), 40);
    }
    // An empty range moves the highlight only.
    output.OnMessage(WM_OUTPUT_STEP_ACQUIRE, 0, 0);
    EXPECT_TRUE(output.GetDlgItem(IDC_OUTPUT_STEP_ACQUIRE)->isEnabled());
    EXPECT_FALSE(output.GetDlgItem(IDC_OUTPUT_STEP_OUTPUT)->isEnabled());
    EXPECT_EQ(bar->maximum(), 40);

    // The export posts from its own thread.
    std::thread exporter([&output] { output.PostMessage(WM_OUTPUT_PROGRESS, 17, 0); });
    exporter.join();
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() == 17; }, 5000));
}

TEST_F(NoticeTest, WaitAnimationBeginsAndEndsAtOnce)
{
    EndWaitAnimation(); // none runs: nothing to do
    EXPECT_EQ(WaitAnimation(), nullptr);

    BeginWaitAnimation(app_);
    // A QPointer turns null when its object is deleted. The check after EndWaitAnimation thus
    // shows that the window is destroyed within the call, not just hidden or left for later
    // deletion.
    const QPointer<CWaitProgressDlg> first = WaitAnimation();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->TimerRunning());
    EXPECT_EQ(first->GetDlgItemText(IDC_WAIT_TEXT), "Please wait.");
    BeginWaitAnimation(app_); // runs already
    EXPECT_EQ(WaitAnimation(), first.data());

    // One end is enough after two begins, as the calls are not counted. Nested users must
    // therefore expect that the first end closes the window for all of them.
    EndWaitAnimation();
    EXPECT_FALSE(first);
    EXPECT_EQ(WaitAnimation(), nullptr);

    BeginWaitAnimation(app_);
    EXPECT_NE(WaitAnimation(), nullptr);
    EndWaitAnimation();
}

TEST_F(NoticeTest, TheMarqueeMovesBetweenTheSlicesOfWorkOnTheGuiThread)
{
    BeginWaitAnimation(app_);
    CWaitProgressDlg* marquee = WaitAnimation();
    ASSERT_NE(marquee, nullptr);
    // A timer of the program's own, due at once: the slices' pumps never run it.
    int programTicks = 0;
    QTimer programTimer;
    QObject::connect(&programTimer, &QTimer::timeout, [&programTicks] { ++programTicks; });
    // With an interval of 0 the timer fires on every pass of a normal event loop. A count that
    // stays at 0 shows that PumpWaitAnimation serves the marquee without running the program's
    // other timers in the middle of the work.
    programTimer.start(0);
    // The GUI thread works in slices and lets the marquee move in between; it never returns
    // to its event loop meanwhile.
    QElapsedTimer working;
    working.start();
    // The time limit of 20 ticks ends the loop if the marquee does not move, so that a fault gives
    // a failed check and not a hang.
    while (marquee->Position() < 3 && working.elapsed() < 20 * CWaitProgressDlg::kTickMs) {
        // volatile keeps the compiler from dropping a loop whose result is not used.
        volatile int slice = 0;
        for (int i = 0; i < 100000; ++i)
            slice = slice + i;
        PumpWaitAnimation();
    }
    EXPECT_EQ(marquee->Position(), 3) << "the block walks a cell per tick while the work goes on";
    // Position is the cell after the block. At 3 the block covers the cells 0, 1 and 2, so the
    // first one is still lit.
    EXPECT_TRUE(marquee->LitCells()[0]);
    EXPECT_EQ(programTicks, 0);
    EndWaitAnimation();
    PumpWaitAnimation(); // none runs: nothing to do
}

TEST_F(NoticeTest, MarqueeCellsAndTheWalkingBlock)
{
    CWaitProgressDlg marquee(app_);
    ASSERT_TRUE(marquee.Create());
    // The marquee static is 300 x 26: inner 296 x 24 from (2, 1), cells 22 wide, 2 apart.
    const auto& cells = marquee.Cells();
    EXPECT_EQ(cells[0], QRect(QPoint(2, 1), QPoint(24, 24)));
    // Cells repeat every 24 pixels, so the twelfth starts at x = 2 + 264 = 266 and ends at 288.
    // Both corner points given to QRect belong to the rectangle.
    EXPECT_EQ(cells[11], QRect(QPoint(2 + 24 * 11, 1), QPoint(2 + 24 * 11 + 22, 24)));

    // Collects the indexes of the lit cells in rising order, so a block that wraps is listed as 0,
    // 10, 11 and not in the order it walks.
    const auto lit = [&marquee] {
        std::vector<int> cells;
        for (int i = 0; i < CWaitProgressDlg::kCells; ++i)
            if (marquee.LitCells()[static_cast<size_t>(i)])
                cells.push_back(i);
        return cells;
    };
    // The ticks are given by hand, and the event loop does not run meanwhile, so the window's own
    // timer cannot add to them. The block enters from the left: one cell after the first tick,
    // three after the third, and from the fourth on it moves as a whole.
    marquee.OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
    EXPECT_EQ(lit(), std::vector<int>{0});
    marquee.OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
    marquee.OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
    EXPECT_EQ(lit(), (std::vector<int>{0, 1, 2}));
    marquee.OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3}));
    // Eight more ticks make twelve in all. The block then covers the last three cells and the
    // position has gone from 11 back to 0.
    for (int tick = 4; tick < 12; ++tick)
        marquee.OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
    EXPECT_EQ(lit(), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(marquee.Position(), 0);
    // The block wraps: the first cell lights while the last two still show.
    marquee.OnTimer(CWaitProgressDlg::TIMER_WAIT_ANIMATION);
    EXPECT_EQ(lit(), (std::vector<int>{0, 10, 11}));
    EXPECT_TRUE(marquee.TimerRunning());
}

} // namespace
