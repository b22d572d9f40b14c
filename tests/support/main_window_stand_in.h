#pragma once
// Channel 0 of a message queue served as the programs' main window serves it: one message is
// taken for each wake-up, WN_TIMER_REQUEST starts a one-shot timer (a repeated id restarts
// it) whose expiry calls OnTimer and then RemoveTimer, WN_TIMER_CANCEL stops the timer and
// removes it. It runs on a thread of its own, like a GUI thread; tests wait for the notices
// it has taken. Nothing else may receive on channel 0 while it serves the queue.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "link/msg_queue.h"

class MainWindowStandIn {
public:
    // How long a wait for a notice lasts before the test is told it did not come.
    static constexpr std::chrono::seconds kNoticeWait{10};

    explicit MainWindowStandIn(CMsgQueue& queue);
    // Stops serving; messages still queued for channel 0 stay there.
    ~MainWindowStandIn();
    MainWindowStandIn(const MainWindowStandIn&) = delete;
    MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;

    // The messages taken so far, in the order taken (each after it was handled).
    std::vector<QueueMessage> Messages() const;
    // How many wake-ups the queue has given.
    int Notifies() const;
    // The ids of the queue timers that fired, after their OnTimer and RemoveTimer.
    std::vector<int32_t> FiredTimers() const;
    // The timers running now.
    size_t RunningTimers() const;

    // Waits until `count` messages with the code have been taken; false when they do not
    // come within the wait.
    bool WaitForCode(int32_t code, size_t count = 1, std::chrono::milliseconds wait = kNoticeWait);
    // Waits until `count` queue timers have fired; false when they do not within the wait.
    bool WaitForFired(size_t count, std::chrono::milliseconds wait = kNoticeWait);

private:
    struct State;

    void Serve();
    void Handle(const QueueMessage& message);
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds wait);

    CMsgQueue& queue_;
    // Shared with the queue's notify callback, which a poster may still be running when this
    // object goes.
    std::shared_ptr<State> state_;
    std::thread thread_;
};
