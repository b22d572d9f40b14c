#pragma once
// The simulated sensor's tool port: accepts connections and serves each in its own thread,
// any number of requests per connection, until Stop.
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sim/sim_sensor.h"

class SimToolPort {
public:
    SimToolPort(const SimOptions& options, const SimSensor& sensor) : options_(options), sensor_(sensor) {}
    ~SimToolPort();
    SimToolPort(const SimToolPort&) = delete;
    SimToolPort& operator=(const SimToolPort&) = delete;

    // Binds and listens; false with a message.
    bool Listen(std::string& error);
    int Port() const { return port_; }
    // Accepts and serves until Stop; then ends every connection and waits for its thread.
    void Run();
    // Safe from another thread: wakes Run's accept.
    void Stop();

private:
    struct Connection {
        int socket = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Serve(Connection& connection);
    bool Send(int socket, const std::string& frame);
    // Joins and closes the connections whose threads have ended (all of them with `all`,
    // after waking them).
    void Reap(bool all);

    const SimOptions& options_;
    const SimSensor& sensor_;
    int listenSocket_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
};
