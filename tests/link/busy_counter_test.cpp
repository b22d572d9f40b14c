// The busy counter: what Wait gives for each count, and a waiter woken by the last Leave.
#include <atomic>
#include <sys/syscall.h>
#include <thread>

#include <gtest/gtest.h>

#include "link/busy_counter.h"
#include "tests/link/loopback.h"

namespace {

TEST(BusyCounter, WaitFollowsTheCount)
{
    CBusyCounter counter;
    EXPECT_EQ(counter.Wait(0), 0) << "nothing running";
    EXPECT_EQ(counter.Wait(10000), 0);

    EXPECT_EQ(counter.Enter(), 0);
    EXPECT_EQ(counter.Wait(0), CBusyCounter::kWaitTimeout);
    EXPECT_EQ(counter.Wait(5), CBusyCounter::kWaitTimeout);
    EXPECT_EQ(counter.Enter(), 0);
    EXPECT_EQ(counter.Leave(), 0);
    EXPECT_EQ(counter.Wait(0), CBusyCounter::kWaitTimeout) << "one thread still running";
    EXPECT_EQ(counter.Leave(), 0);
    EXPECT_EQ(counter.Wait(0), 0);

    // Below 0 counts as idle, and an Enter from there is not enough to be busy.
    EXPECT_EQ(counter.Leave(), 0);
    EXPECT_EQ(counter.Wait(0), 0);
    EXPECT_EQ(counter.Enter(), 0);
    EXPECT_EQ(counter.Wait(0), 0);
}

TEST(BusyCounter, TheLastLeaveEndsAWait)
{
    CBusyCounter counter;
    counter.Enter();
    counter.Enter();
    std::atomic<pid_t> waiterId{0};
    int result = -1;
    std::thread waiter([&] {
        waiterId = CurrentThreadId();
        result = counter.Wait(30000);
    });
    while (waiterId == 0)
        std::this_thread::yield();
    ASSERT_TRUE(WaitUntilBlockedIn(waiterId, {SYS_futex}));
    std::thread leaver([&] { counter.Leave(); });
    leaver.join();
    counter.Leave();
    waiter.join();
    EXPECT_EQ(result, 0);
}

} // namespace
