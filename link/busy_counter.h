#pragma once
// Counts the running link threads, so that the GUI can wait for them at shut-down. Also
// keeps the result server's listening socket, which the GUI learns from WN_SERVER_LISTENING
// and closes at shut-down to end the server's accept wait.
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CBusyCounter {
public:
    // What Wait gives when the count did not fall to 0 in time.
    static constexpr int kWaitTimeout = 258;

    CBusyCounter() = default;
    CBusyCounter(const CBusyCounter&) = delete;
    CBusyCounter& operator=(const CBusyCounter&) = delete;

    // A thread starts and ends its work. Both return 0.
    int Enter();
    int Leave();
    // 0 as soon as the count is 0 or below, kWaitTimeout when it is not within the time.
    int Wait(int timeoutMs);

    // -1 until the GUI stores the socket (0 is a descriptor like any other).
    int ListenSocket() const { return listenSocket_; }
    void SetListenSocket(int socket) { listenSocket_ = socket; }

private:
    int listenSocket_ = -1;
    std::mutex mutex_;
    std::condition_variable idle_;
    int32_t count_ = 0;
};
