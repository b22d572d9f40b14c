#pragma once
// The simulated sensor's result push: one connection and one sender thread per station to
// a result server, each pushing its results and taking the server's replies; one line per
// station on standard output once all are done or the push is stopped.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/sim_options.h"

struct SimPushCount {
    long results = 0; // results whose last N00 part was answered 00
    long images = 0;  // images whose last N01 part was answered 00
    long refused = 0; // messages answered 20
    // 64-bit FNV-1a (offset basis cbf29ce484222325, prime 100000001b3) over, for every result
    // whose last N00 part was answered 00, in the order sent: its information text when its
    // N02 was answered 00, the bytes of each of its images whose last N01 part was answered
    // 00 (in image order), then its result data. No names, fields or frame bytes, so a server
    // can compute it from what it stored; the offset basis when no result was answered 00.
    uint64_t hash = 0;
};

// The end line of one station: "push SS results R images I refused M hash H".
std::string PushEndLine(int station, const SimPushCount& count);

// The places of the stations that have connected, or are connecting, and have had no reply
// yet: a server's listen backlog is short (64 for the programs'), and a burst of stations
// connecting at once overflows it; the system then drops their connection requests, and each
// such station tries again only a second later.
class SimConnectPlaces {
public:
    static constexpr int kPlaces = 32;

    // Waits for a free place and takes it; false once the push is stopped.
    bool Enter()
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return stopped_ || free_ > 0; });
        if (stopped_)
            return false;
        --free_;
        return true;
    }
    void Leave()
    {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        freed_.notify_one();
    }
    // Every wait for a place ends, and none is taken any more.
    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_ = kPlaces;
    bool stopped_ = false;
};

class SimPusher {
public:
    explicit SimPusher(const SimOptions& options) : options_(options) {}
    ~SimPusher() { Stop(); }
    SimPusher(const SimPusher&) = delete;
    SimPusher& operator=(const SimPusher&) = delete;

    // Finds the result server's address and starts the senders; false with a message.
    bool Start(std::string& error);
    // Safe from another thread: wakes every wait of the senders, lets them end and waits for
    // the end lines.
    void Stop();
    // Every sender has ended and the end lines are printed.
    bool Done() const { return done_; }

private:
    void ReportWhenDone();

    const SimOptions& options_;
    uint32_t address_ = 0; // the server's IPv4 address, network order
    int stopEvent_ = -1;   // readable once Stop was called; every wait of a sender watches it
    SimConnectPlaces connecting_;
    std::vector<int> stations_;
    std::vector<SimPushCount> counts_;
    std::vector<std::thread> senders_;
    std::thread reporter_;
    std::atomic<bool> done_{false};
};
