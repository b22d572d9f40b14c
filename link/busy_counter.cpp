#include "link/busy_counter.h"

#include <chrono>

int CBusyCounter::Enter()
{
    std::lock_guard lock(mutex_);
    ++count_;
    return 0;
}

int CBusyCounter::Leave()
{
    std::lock_guard lock(mutex_);
    // Told under the mutex: the waiter may destroy the counter as soon as it returns.
    if (--count_ <= 0)
        idle_.notify_all();
    return 0;
}

int CBusyCounter::Wait(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // The count itself is the condition: a thread that enters between another's Leave and
    // this wait keeps the wait going, which a separately set flag could miss.
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return count_ <= 0; })
               ? 0
               : kWaitTimeout;
}
