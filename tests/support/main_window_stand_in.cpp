/*
 * Serves a queue's GUI channel on one thread, which sleeps until a wake-up, a timer change, the
 * next expiry or the end. The queue's notify callback counts wake-ups in a shared state; the
 * thread receives one message for each, keeps the timers those messages ask for and records what
 * it took or fired. One mutex guards that state and is released around calls into the queue. Tests
 * read copies of the records or wait on a condition that is signalled after each step.
 */
#include "tests/support/main_window_stand_in.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "link/worker_code.h"

using Clock = std::chrono::steady_clock;

struct MainWindowStandIn::State {
    mutable std::mutex mutex;
    std::condition_variable wake;    // a wake-up, a timer change or the end
    std::condition_variable changed; // something was taken or fired
    int pendingWakeUps = 0;
    int notifies = 0;
    bool stop = false;
    std::map<int32_t, Clock::time_point> timers; // id: expiry
    std::vector<QueueMessage> messages;
    std::vector<int32_t> fired;
};

MainWindowStandIn::MainWindowStandIn(CMsgQueue& queue) : queue_(queue), state_(std::make_shared<State>())
{
    queue_.SetNotifyWindow([state = state_] {
        std::lock_guard lock(state->mutex);
        ++state->pendingWakeUps;
        ++state->notifies;
        state->wake.notify_all();
    });
    thread_ = std::thread([this] { Serve(); });
}

MainWindowStandIn::~MainWindowStandIn()
{
    // The callback goes first, so the queue gives no new wake-ups to a thread about to end.
    queue_.SetNotifyWindow({});
    {
        // Set under the mutex, so Serve cannot miss it between testing stop and starting to wait.
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        state_->wake.notify_all();
    }
    thread_.join();
}

void MainWindowStandIn::Serve()
{
    std::unique_lock lock(state_->mutex);
    while (!state_->stop) {
        if (state_->pendingWakeUps > 0) {
            // Wake-ups are counted, not flagged: two posts before the thread runs lead to two
            // receives.
            --state_->pendingWakeUps;
            // The queue is used without this object's mutex held: a post to channel 0 from
            // here comes back through the notify callback, which takes it.
            lock.unlock();
            QueueMessage message;
            const bool taken = queue_.Receive(QUEUE_GUI, message) == 0;
            if (taken)
                Handle(message);
            lock.lock();
            // Recorded only after Handle, so a test that sees a timer request here knows its timer
            // was already entered.
            if (taken)
                state_->messages.push_back(message);
            state_->changed.notify_all();
            continue;
        }
        // Reached only with no wake-up pending, so a cancel already announced is handled before an
        // expired timer can fire.
        const auto next = std::min_element(state_->timers.begin(), state_->timers.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        if (next == state_->timers.end()) {
            state_->wake.wait(lock);
            continue;
        }
        if (Clock::now() < next->second) {
            // A wake-up or an earlier timer can end this wait too; the loop then looks at
            // everything afresh.
            state_->wake.wait_until(lock, next->second);
            continue;
        }
        // Queue timers fire once: stopped, then the code posted and the registration removed.
        const int32_t id = next->first;
        state_->timers.erase(next);
        lock.unlock();
        queue_.OnTimer(id);
        queue_.RemoveTimer(id);
        lock.lock();
        // Added last, so a test that waits for the id finds OnTimer and RemoveTimer already done.
        state_->fired.push_back(id);
        state_->changed.notify_all();
    }
}

void MainWindowStandIn::Handle(const QueueMessage& message)
{
    if (message.code != WN_TIMER_REQUEST && message.code != WN_TIMER_CANCEL)
        return;
    // SplitArgs gets a writable copy, as the message is const and is recorded afterwards. strncpy
    // leaves no terminator when the text fills the buffer, hence the last byte set by hand.
    char text[CMsgQueue::kArgBufferSize];
    std::strncpy(text, message.text, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    char* args[CMsgQueue::kMaxArgs];
    const int count = CMsgQueue::SplitArgs(text, args);
    // The arguments are the id and the delay in milliseconds: "7" and "250" make timer 7 expire
    // 250 ms from now.
    if (message.code == WN_TIMER_REQUEST && count >= 2) {
        const int32_t id = std::atoi(args[0]);
        const auto expiry = Clock::now() + std::chrono::milliseconds(std::atoi(args[1]));
        std::lock_guard lock(state_->mutex);
        state_->timers[id] = expiry;
        state_->wake.notify_all();
    } else if (message.code == WN_TIMER_CANCEL && count >= 1) {
        const int32_t id = std::atoi(args[0]);
        {
            std::lock_guard lock(state_->mutex);
            state_->timers.erase(id);
        }
        queue_.RemoveTimer(id);
    }
}

std::vector<QueueMessage> MainWindowStandIn::Messages() const
{
    std::lock_guard lock(state_->mutex);
    return state_->messages;
}

int MainWindowStandIn::Notifies() const
{
    std::lock_guard lock(state_->mutex);
    return state_->notifies;
}

std::vector<int32_t> MainWindowStandIn::FiredTimers() const
{
    std::lock_guard lock(state_->mutex);
    return state_->fired;
}

size_t MainWindowStandIn::RunningTimers() const
{
    std::lock_guard lock(state_->mutex);
    return state_->timers.size();
}

// The condition runs with the mutex held, so it must read state_ directly; calling Messages() or
// another locking getter from it would lock the same mutex twice.
bool MainWindowStandIn::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds wait)
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, wait, done);
}

// Counts from the start of serving, not from this call: a message taken earlier satisfies a count
// of 1 at once, and waiting for a second one needs a count of 2.
bool MainWindowStandIn::WaitForCode(int32_t code, size_t count, std::chrono::milliseconds wait)
{
    return WaitFor(
        [&] {
            return static_cast<size_t>(std::count_if(state_->messages.begin(), state_->messages.end(),
                                                     [code](const QueueMessage& m) { return m.code == code; }))
                   >= count;
        },
        wait);
}

// Cancelled timers do not count, as only an expiry adds to the fired list.
bool MainWindowStandIn::WaitForFired(size_t count, std::chrono::milliseconds wait)
{
    return WaitFor([&] { return state_->fired.size() >= count; }, wait);
}
