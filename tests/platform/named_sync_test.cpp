// The process's named mutexes and events: one object per name while it is held, and the
// auto-reset event's one pass per Set.
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/named_sync.h"

namespace {

TEST(NamedSync, OneObjectPerName)
{
    const auto a = NamedMutex::Open("test-mutex-a");
    const auto again = NamedMutex::Open("test-mutex-a");
    const auto b = NamedMutex::Open("test-mutex-b");
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "test-mutex-a");
    const auto event = NamedEvent::Open("test-mutex-a");
    EXPECT_EQ(event->Name(), "test-mutex-a") << "events have names of their own";
    EXPECT_EQ(NamedEvent::Open("test-mutex-a"), event);
}

TEST(NamedSync, MutexHeldByOneThreadAtATime)
{
    const auto mutex = NamedMutex::Open("test-held");
    std::unique_lock<NamedMutex> lock(*mutex);
    // Another opener in another thread meets the same, held mutex.
    std::async(std::launch::async, [] {
        const auto other = NamedMutex::Open("test-held");
        EXPECT_FALSE(other->try_lock());
    }).get();
    lock.unlock();
    std::async(std::launch::async, [] {
        const auto other = NamedMutex::Open("test-held");
        ASSERT_TRUE(other->try_lock());
        other->unlock();
    }).get();
}

TEST(NamedSync, NameLetGoGivesAFreshObject)
{
    std::weak_ptr<NamedMutex> first;
    {
        const auto mutex = NamedMutex::Open("test-fresh");
        first = mutex;
        mutex->lock(); // let go while held: like a handle closed by its owner
        mutex->unlock();
    }
    EXPECT_TRUE(first.expired());
    const auto second = NamedMutex::Open("test-fresh");
    EXPECT_TRUE(second->try_lock());
    second->unlock();
}

TEST(NamedSync, AutoResetEventLetsOneWaitThroughPerSet)
{
    const auto event = NamedEvent::Open("test-event");
    EXPECT_FALSE(event->WaitFor(std::chrono::milliseconds(0)));
    event->Set();
    event->Set(); // a second Set before any wait changes nothing
    EXPECT_TRUE(event->WaitFor(std::chrono::milliseconds(0)));
    EXPECT_FALSE(event->WaitFor(std::chrono::milliseconds(0))) << "the wait reset it";

    event->Set();
    event->Reset();
    EXPECT_FALSE(event->WaitFor(std::chrono::milliseconds(0)));

    // A waiter blocked in Wait passes once another thread sets the event.
    std::future<void> waiter = std::async(std::launch::async, [] { NamedEvent::Open("test-event")->Wait(); });
    event->Set();
    waiter.get();
    EXPECT_FALSE(event->WaitFor(std::chrono::milliseconds(0)));
}

} // namespace
