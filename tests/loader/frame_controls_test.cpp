// The frame controls: the left bar's width limits, floating and docking it by double click,
// the combo box's add-or-insert, and the tab control's pages.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/main_frame.h"
#include "tests/loader/loader_fixture.h"
#include "ui/dialog.h"
#include "ui/menu.h"

namespace {

constexpr int kWait = 5000;

TEST(SizingBar, TheDraggedEdgeStaysBetweenTheMinimumAndTheOldSizePlusTheFrame)
{
    struct Case {
        int oldSize, moved, frameSize, expected;
    };
    const Case cases[] = {
        {200, 300, 1000, 500}, // 300 pixels to the right widen it by 300
        {200, 1500, 1000, 1200}, // never beyond the old size plus the frame's size
        {200, -100, 1000, 100},
        {200, -500, 1000, 32}, // dragged past its left side: 32 pixels
        {40, -8, 1000, 32},
        {32, 0, 1000, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSizingBar::TrackedSize(c.oldSize, c.moved, c.frameSize), c.expected)
            << c.oldSize << " " << c.moved;
}

TEST_F(LoaderTest, TheLeftBarIsDraggedFloatedAndDockedAgain)
{
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    CMainFrame& frame = *app_->MainFrame();
    frame.resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, kWait));
    CSizingBar* bar = frame.ImageBrowserBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Id(), ID_IMAGE_BROWSER_BAR);
    EXPECT_EQ(frame.dockWidgetArea(bar), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(bar->isAreaAllowed(Qt::RightDockWidgetArea));
    EXPECT_GE(bar->minimumWidth(), CSizingBar::kMinimumSize);

    const int before = bar->width();
    const int widened = bar->DragEdge(100);
    EXPECT_EQ(widened, before + 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->width() == widened; }, kWait)) << before << " " << bar->width();
    bar->DragEdge(-5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->width() == CSizingBar::kMinimumSize; }, kWait));

    // A double click in the bar's content floats it; another docks it on the left again.
    QTest::mouseDClick(bar->Content(), Qt::LeftButton);
    EXPECT_TRUE(bar->isFloating());
    QTest::mouseDClick(bar->Content(), Qt::LeftButton);
    EXPECT_FALSE(bar->isFloating());
    EXPECT_EQ(frame.dockWidgetArea(bar), Qt::LeftDockWidgetArea);
}

// A point of the bar's content that no control covers: its client area.
QPoint ClientPoint(const CSizingBar& bar)
{
    const QWidget* content = bar.Content();
    for (int y = 0; y < content->height(); ++y)
        for (int x = 2; x < content->width() - 2; x += 4)
            if (!content->childAt(x, y))
                return content->mapTo(&bar, QPoint(x, y));
    return {};
}

TEST_F(LoaderTest, APressInTheLeftBarsClientAreaDragsTheBarOffDockedAndOnAgain)
{
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    CMainFrame& frame = *app_->MainFrame();
    frame.resize(1000, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, kWait));
    CSizingBar* bar = frame.ImageBrowserBar();
    const QPoint client = ClientPoint(*bar);
    ASSERT_FALSE(client.isNull());

    // Pressed in the docked bar and moved: the bar comes loose and follows the cursor.
    QWindow* frameWindow = frame.windowHandle();
    const QPoint press = bar->mapTo(&frame, client);
    QTest::mousePress(frameWindow, Qt::LeftButton, {}, press);
    QTest::mouseMove(frameWindow, press + QPoint(150, 40));
    ASSERT_TRUE(bar->isFloating());
    const QPoint floated = bar->pos();
    QTest::mouseMove(frameWindow, press + QPoint(250, 90));
    EXPECT_EQ(bar->pos(), floated + QPoint(100, 50));
    QTest::mouseRelease(frameWindow, Qt::LeftButton, {}, press + QPoint(250, 90));
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->pos(), floated + QPoint(100, 50));

    // Floating, it wears its caption, by which it is dragged as well. The cursor's events
    // reach the floating bar's own window where the cursor stands in it as it moves.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar, kWait));
    QWindow* barWindow = bar->windowHandle();
    const auto dragTo = [&](const QPoint& global) { QTest::mouseMove(barWindow, bar->mapFromGlobal(global)); };
    const auto letGoAt = [&](const QPoint& global) {
        QTest::mouseRelease(barWindow, Qt::LeftButton, {}, bar->mapFromGlobal(global));
    };
    QLabel* caption = bar->Caption();
    EXPECT_EQ(caption->text(), QStringLiteral("tabubu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption->isVisible() && caption->height() > 0; }, kWait));
    const QPoint byCaption = bar->pos();
    const QPoint onCaption = caption->mapToGlobal(caption->rect().center());
    QTest::mousePress(barWindow, Qt::LeftButton, {}, bar->mapFromGlobal(onCaption));
    dragTo(onCaption + QPoint(20, 20));
    letGoAt(onCaption + QPoint(20, 20));
    EXPECT_EQ(bar->pos(), byCaption + QPoint(20, 20));

    // The floating bar moves as it is dragged, and let go at the frame's left edge it docks.
    const QPoint start = bar->pos();
    const QPoint floatingClient = bar->mapToGlobal(ClientPoint(*bar));
    QTest::mousePress(barWindow, Qt::LeftButton, {}, bar->mapFromGlobal(floatingClient));
    dragTo(floatingClient + QPoint(-60, 30));
    EXPECT_EQ(bar->pos(), start + QPoint(-60, 30));
    EXPECT_TRUE(bar->isFloating());
    const QPoint edge = frame.mapToGlobal(QPoint(CSizingBar::kDockingEdge / 2, frame.height() / 2));
    dragTo(edge);
    letGoAt(edge);
    EXPECT_FALSE(bar->isFloating());
    EXPECT_EQ(bar->Caption()->height(), 0);
    EXPECT_EQ(frame.dockWidgetArea(bar), Qt::LeftDockWidgetArea);
}

TEST_F(LoaderTest, ARightClickOnTheToolbarOrTheLeftBarOpensNoMenuAndHidesNothing)
{
    ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
    CMainFrame& frame = *app_->MainFrame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, kWait));
    for (QWidget* bar : std::initializer_list<QWidget*>{frame.ToolBar(), frame.ImageBrowserBar()}) {
        const QPoint point = bar->mapTo(&frame, QPoint(bar->width() - 3, 3));
        QContextMenuEvent click(QContextMenuEvent::Mouse, point, frame.mapToGlobal(point));
        QApplication::sendEvent(frame.childAt(point), &click);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << bar->objectName().toStdString();
    }
    EXPECT_TRUE(frame.ToolBar()->isVisible());
    EXPECT_TRUE(frame.ImageBrowserBar()->isVisible());
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Menu()->Item(ID_VIEW_STANDARD_TOOLBAR)->isChecked());
    EXPECT_TRUE(frame.Menu()->Item(ID_VIEW_PARAMETER_LIST)->isChecked());
}

TEST(ComboList, IndexZeroAppendsAnyOtherInserts)
{
    CComboList combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(combo.AddOrInsertString(QStringLiteral("c"), 0));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("c"));
    EXPECT_TRUE(combo.AddOrInsertString(QStringLiteral("d"), 1));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("d"));
    EXPECT_EQ(combo.count(), 4);
}

TEST(PageTabCtrl, OnlyTheFirstPageShowsUntilAnotherIsSelected)
{
    CPageTabCtrl tabs;
    QLabel first, second, third;
    tabs.AddPage(&first, QStringLiteral("1"));
    tabs.AddPage(&second, QStringLiteral("2"));
    EXPECT_EQ(tabs.AddPage(&third, QStringLiteral("3")), 3);
    tabs.show();
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(third.isVisible());
    EXPECT_TRUE(tabs.SelectPage(2));
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(third.isVisible());
}

} // namespace
