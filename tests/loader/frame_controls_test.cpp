// The frame controls: the left bar's width limits, floating and docking it by double click,
// the combo box's add-or-insert, and the tab control's pages.
#include <QLabel>
#include <QMainWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/main_frame.h"
#include "tests/loader/loader_fixture.h"
#include "ui/dialog.h"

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
