// What a main window gets from the window layer besides its dialogs: timers by id, the
// link library's wake-up from other threads, tabs with pages that can be disabled, and
// coming forward at a later start's request.
#include <atomic>
#include <thread>
#include <vector>

#include <QLabel>
#include <QTabBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "platform/single_instance.h"
#include "tests/common/scoped_environment.h"
#include "ui/come_forward.h"
#include "ui/queue_wakeup.h"
#include "ui/tab_control.h"
#include "ui/window_timers.h"

namespace {

constexpr int kWait = 5000; // ms; a wait that ends early when its condition holds

TEST(WindowTimers, PeriodicUntilKilledOneShotOnceRestartedBySettingAgain)
{
    QWidget window;
    std::vector<int> fired;
    CWindowTimers timers(&window, [&](int id) {
        fired.push_back(id);
        if (id == 1 && std::count(fired.begin(), fired.end(), 1) == 3)
            timers.KillTimer(1); // a handler kills its own timer
    });
    timers.SetTimer(1, 1);
    timers.SetTimer(2, 1, CWindowTimers::Kind::OneShot);
    EXPECT_EQ(timers.RunningIds(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return timers.RunningIds().empty(); }, kWait));
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 1), 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 2), 1);
    EXPECT_FALSE(timers.KillTimer(2)) << "a one-shot timer that fired runs no more";
    EXPECT_FALSE(timers.KillTimer(99));

    // Setting an id again restarts it; a kill before it fires leaves nothing.
    timers.SetTimer(2, 60000);
    timers.SetTimer(2, 1, CWindowTimers::Kind::OneShot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::count(fired.begin(), fired.end(), 2) == 2; }, kWait));
    timers.SetTimer(3, 0, CWindowTimers::Kind::OneShot);
    EXPECT_TRUE(timers.KillTimer(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 3), 0);
}

TEST(QueueWakeup, EveryCallFromAnyThreadIsOneCallOnTheWindowsThread)
{
    QWidget window;
    int wakeups = 0;
    const auto guiThread = std::this_thread::get_id();
    bool otherThread = false;
    CQueueWakeup wakeup(&window, [&] {
        ++wakeups;
        otherThread = otherThread || std::this_thread::get_id() != guiThread;
    });
    const auto notify = wakeup.Notifier();
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([notify] {
            for (int i = 0; i < 250; ++i)
                notify();
        });
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(wakeups, 0) << "nothing runs before the event loop turns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakeups == 1000; }, kWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(wakeups, 1000);
    EXPECT_FALSE(otherThread);
}

TEST(QueueWakeup, NothingRunsOnceTheWindowOrTheWakeupIsGone)
{
    int wakeups = 0;
    std::function<void()> notify;
    {
        auto* window = new QWidget;
        CQueueWakeup wakeup(window, [&] { ++wakeups; });
        notify = wakeup.Notifier();
        notify();
        delete window; // the event waits, the window does not
        QCoreApplication::processEvents();
        EXPECT_EQ(wakeups, 0);
        notify();
    }
    // The wake-up is gone with an event pending, and a poster still calls.
    std::thread([notify] { notify(); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(wakeups, 0);
}

TEST(TabControl, PagesShowOneAtATimeAndDisabledPagesCannotBeSelected)
{
    CTabControl tabs;
    QLabel first, second, third;
    EXPECT_EQ(tabs.AddPage(&first, QStringLiteral("1")), 1);
    EXPECT_EQ(tabs.AddPage(&second, QStringLiteral("2")), 2);
    EXPECT_EQ(tabs.AddPage(&third, QStringLiteral("3")), 3);
    tabs.show();
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(third.isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(tabs.IsPageEnabled(i));
    EXPECT_FALSE(tabs.IsPageEnabled(3));

    EXPECT_TRUE(tabs.SelectPage(2));
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(third.isVisible());

    tabs.SetPageEnabled(1, false);
    EXPECT_FALSE(tabs.SelectPage(1));
    EXPECT_FALSE(tabs.SelectPage(7));
    EXPECT_EQ(tabs.currentIndex(), 2);
    // A click on the disabled tab leaves the page shown where it was.
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_TRUE(third.isVisible());
    EXPECT_FALSE(second.isVisible());
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(tabs.currentIndex(), 0);
}

// The enabled flags belong to the tabs: a page deleted takes its tab and its flag with it, so
// the pages added after are enabled as they come and no flag is left without a tab.
TEST(TabControl, TheEnabledFlagsFollowTheTabsAsPagesComeAndGo)
{
    CTabControl tabs;
    for (int round = 0; round < 3; ++round) {
        std::vector<QLabel*> pages;
        for (int i = 0; i < 3; ++i) {
            pages.push_back(new QLabel);
            EXPECT_EQ(tabs.AddPage(pages.back(), QString::number(i)), i + 1);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(tabs.IsPageEnabled(i)) << round << ' ' << i;
        EXPECT_FALSE(tabs.IsPageEnabled(3)) << round;
        EXPECT_FALSE(tabs.SelectPage(3)) << round;

        // The disabled page moves up with its tab when the one before it goes.
        tabs.SetPageEnabled(1, false);
        delete pages[0];
        ASSERT_EQ(tabs.count(), 2);
        EXPECT_FALSE(tabs.IsPageEnabled(0));
        EXPECT_TRUE(tabs.IsPageEnabled(1));
        EXPECT_FALSE(tabs.IsPageEnabled(2));
        delete pages[1];
        delete pages[2];
        EXPECT_EQ(tabs.count(), 0);
        EXPECT_FALSE(tabs.IsPageEnabled(0));
    }
}

TEST(TabControl, TabTextColours)
{
    CTabControl tabs;
    QLabel a, b, c;
    tabs.AddPage(&a, QStringLiteral("a"));
    tabs.AddPage(&b, QStringLiteral("b"));
    tabs.AddPage(&c, QStringLiteral("c"));
    tabs.SetPageEnabled(2, false);
    // Unset colours come from the palette.
    EXPECT_EQ(tabs.TabTextColor(0), tabs.palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(tabs.TabTextColor(2), tabs.palette().color(QPalette::Disabled, QPalette::Text));

    tabs.SetSelectedTextColor(Qt::red);
    tabs.SetNormalTextColor(Qt::blue);
    tabs.SetDisabledTextColor(Qt::gray);
    EXPECT_EQ(tabs.TabTextColor(0), QColor(Qt::red));
    EXPECT_EQ(tabs.TabTextColor(1), QColor(Qt::blue));
    EXPECT_EQ(tabs.TabTextColor(2), QColor(Qt::gray));
    EXPECT_EQ(tabs.tabBar()->tabTextColor(1), QColor(Qt::blue));

    // The tab under the mouse takes the hot colour, unless it is selected or disabled.
    tabs.SetHotTextColor(Qt::green);
    tabs.show();
    QTest::mouseMove(tabs.tabBar(), tabs.tabBar()->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs.HotTab() == 1; }, kWait));
    EXPECT_EQ(tabs.TabTextColor(1), QColor(Qt::green));
    QTest::mouseMove(tabs.tabBar(), tabs.tabBar()->tabRect(2).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs.HotTab() == 2; }, kWait));
    EXPECT_EQ(tabs.TabTextColor(2), QColor(Qt::gray));
    EXPECT_EQ(tabs.TabTextColor(1), QColor(Qt::blue));
}

TEST(ComeForward, ALaterStartRestoresAndRaisesTheMinimisedWindow)
{
    ScopedLockFolder locks;
    CSingleInstance first;
    ASSERT_EQ(first.Acquire("Test-Mutex"), CSingleInstance::Start::First);
    // A start that asks before the window listens is heard once it does.
    CSingleInstance early;
    ASSERT_EQ(early.Acquire("Test-Mutex"), CSingleInstance::Start::Forwarded);

    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }, kWait));
    auto* listener = new CComeForwardListener(first, [&window] { return &window; }, &window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener->Served() == 1; }, kWait));
    EXPECT_FALSE(window.isMinimized());

    window.showMinimized();
    CSingleInstance later;
    ASSERT_EQ(later.Acquire("Test-Mutex"), CSingleInstance::Start::Forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener->Served() == 2; }, kWait));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

} // namespace
