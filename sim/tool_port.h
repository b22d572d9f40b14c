#pragma once
// The simulated sensor's tool port: one listening socket per station (all on one port),
// each connection served in its own thread, any number of requests per connection, until
// Stop. The faults act on the replies; the journal records connections and requests.
#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/unique_fd.h"
#include "sim/sim_control.h"
#include "sim/sim_journal.h"
#include "sim/sim_sensor.h"
#include "sim/sim_store.h"
#include "sim/sim_upgrade.h"

class SimToolPort {
public:
    SimToolPort(const SimOptions& options, const SimSensor& sensor, SimControl& control, SimJournal& journal)
        : options_(options), sensor_(sensor), control_(control), journal_(journal), faults_(options.faults)
    {
    }
    ~SimToolPort() { Stop(); }
    SimToolPort(const SimToolPort&) = delete;
    SimToolPort& operator=(const SimToolPort&) = delete;

    // Binds and listens at every station's address; false with a message.
    bool Listen(std::string& error);
    int Port() const { return port_; }
    // Accepts and serves until Stop; then ends every connection and waits for its thread.
    void Run();
    // Safe from another thread: wakes Run and every wait of a connection.
    void Stop();
    // Safe from another thread: every reply the fault hold keeps waiting goes out.
    void Release();

private:
    struct Endpoint {
        int station = 0;
        UniqueFd socket;
    };
    struct Connection {
        explicit Connection(const SimOptions& options) : store(options), upgrade(options) {}
        UniqueFd socket;
        int station = 0;
        long number = 0;
        std::string peer; // the PC's IPv4 address
        std::thread thread;
        std::atomic<bool> done{false};
        SimStore store;     // what the PC writes on this connection
        SimUpgrade upgrade; // the firmware it sends
        // The reply being built; their room is kept from one reply to the next, so a file's
        // parts are not each read into freshly allocated memory.
        SimAnswer answer;
        std::string frame;
    };

    // Binds every station's address at the port (0: a free one for the first, the same for
    // the others); false with errno set.
    bool BindAll(int port);
    void Accept(const Endpoint& endpoint);
    void Serve(Connection& connection);
    // Until the connection's first request: the online text once it has been silent for
    // --online-idle-ms. The reason the connection ends, or nullptr when a request is waiting.
    const char* Online(const Connection& connection);
    // Answers one request as the faults say: the reason the connection ends, or nullptr.
    const char* Reply(Connection& connection, const SimRequest& request);
    // What the sensor answers into the connection's answer, the request acted on.
    void Answer(Connection& connection, const SimRequest& request);
    // The journal's view of a request: its fields, and for one that carries a file's bytes
    // only the text fields in front of them, with the number of those bytes.
    void Journal(const Connection& connection, const SimRequest& request, std::string_view status, size_t replyBytes);
    bool Send(int socket, const std::string& frame, bool trickle);
    // A pause that Stop ends early; false when stopped.
    bool Pause(int ms);
    // Waits until Release is called after the release count was `seen`, or Stop; false when stopped.
    bool Hold(unsigned long seen);
    // Joins and closes the connections whose threads have ended (all of them with `all`,
    // after waking them).
    void Reap(bool all);

    const SimOptions& options_;
    const SimSensor& sensor_;
    SimControl& control_;
    SimJournal& journal_;
    SimFaultCounter faults_;
    std::vector<Endpoint> endpoints_;
    UniqueFd stopEvent_; // readable once Stop was called
    int port_ = 0;
    long accepted_ = 0;
    std::atomic<bool> stopping_{false};
    // The gone fault has struck: every connection accepted from then on closes at once.
    std::atomic<bool> gone_{false};
    std::mutex mutex_;
    // The releases of held replies so far.
    std::mutex holdMutex_;
    std::condition_variable released_;
    unsigned long releases_ = 0;
    std::list<std::unique_ptr<Connection>> connections_;
};
