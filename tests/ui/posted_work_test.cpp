// Posted work held while a long piece of work lets the window system paint: the link queue's
// wake-ups and the windows' queued calls wait for the hold's end, then run in the order they
// were posted; work whose receiver has gone by then is dropped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "ui/posted_work.h"
#include "ui/queue_wakeup.h"

namespace {

// A queued call as the programs post one to a window.
void Post(QObject* receiver, std::function<void()> work)
{
    QMetaObject::invokeMethod(
        receiver, [receiver, work = std::move(work)]() mutable { RunPostedWork(receiver, std::move(work)); },
        Qt::QueuedConnection);
}

// The window system's events handled as a long piece of work does between its slices.
void PumpHeld()
{
    const CPostedWorkHold hold;
    EXPECT_TRUE(PostedWorkHeld());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

TEST(PostedWork, WakeupsAndQueuedCallsWaitForTheHoldAndThenRunInPostedOrder)
{
    QWidget window;
    std::vector<std::string> ran;
    CQueueWakeup wakeup(&window, [&] { ran.push_back("wakeup"); });
    const auto notify = wakeup.Notifier();

    // Work that came before the hold runs as usual.
    Post(&window, [&] { ran.push_back("before"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"before"});
    ran.clear();

    {
        const CPostedWorkHold hold;
        Post(&window, [&] { ran.push_back("first"); });
        notify();
        Post(&window, [&] { ran.push_back("second"); });
        for (int i = 0; i < 3; ++i)
            PumpHeld();
        EXPECT_TRUE(ran.empty()) << "nothing runs inside the long work";
        // Posted while the held work waits, even after the hold: it queues behind.
    }
    EXPECT_FALSE(PostedWorkHeld());
    EXPECT_TRUE(ran.empty()) << "the hold's end runs nothing itself";
    notify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 4; }, 5000));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "wakeup", "second", "wakeup"}));
}

TEST(PostedWork, NestedHoldsReleaseAtTheLastAndGoneReceiversGetNothing)
{
    std::vector<std::string> ran;
    auto* gone = new QWidget;
    QWidget kept;
    {
        const CPostedWorkHold outer;
        Post(gone, [&] { ran.push_back("gone"); });
        Post(&kept, [&] { ran.push_back("kept"); });
        {
            const CPostedWorkHold inner;
            PumpHeld();
        }
        EXPECT_TRUE(PostedWorkHeld()) << "the outer hold still lives";
        PumpHeld();
        EXPECT_TRUE(ran.empty());
        delete gone;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.empty(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});

    // A piece of held work that holds again itself: what follows waits for that hold too.
    ran.clear();
    {
        const CPostedWorkHold hold;
        Post(&kept, [&] {
            ran.push_back("long");
            Post(&kept, [&] { ran.push_back("posted inside"); });
            PumpHeld();
            ran.push_back("long done");
        });
        Post(&kept, [&] { ran.push_back("after"); });
        PumpHeld();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 4; }, 5000));
    EXPECT_EQ(ran, (std::vector<std::string>{"long", "long done", "after", "posted inside"}));
}

} // namespace
