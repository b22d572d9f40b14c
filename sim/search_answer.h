#pragma once
// The simulated sensor's answer to the PC's search: a UDP socket on 0.0.0.0 at
// --search-port; on the datagram "rda410req" each station of the run connects to the
// datagram's source address at --result-port, sends N10 with its station, its tool-port
// address and the model, waits for the answer (or the end of the connection) and closes.
// The stations answer one after the other, in station order.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/unique_fd.h"
#include "sim/sim_options.h"

// The data of an N10 frame: the station in hex, the IPv4 address (host order) as eight hex
// digits, the model, each behind a comma, and a comma at the end.
std::string SearchAnswerData(int station, uint32_t address, const std::string& model);

class SimSearch {
public:
    explicit SimSearch(const SimOptions& options) : options_(options) {}
    ~SimSearch() { Stop(); }
    SimSearch(const SimSearch&) = delete;
    SimSearch& operator=(const SimSearch&) = delete;

    // Without --search-port, nothing. Otherwise binds the port and starts answering; false
    // with a message.
    bool Start(std::string& error);
    int Port() const { return port_; }
    // Safe from another thread: ends the waits of every answer and waits for their threads.
    void Stop();

private:
    struct Answering {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Run();
    // Every station's answers to one request from `asker` (IPv4, network order).
    void AnswerAll(uint32_t asker);
    // One N10 of the station; a failure is told on standard error and the others go on.
    void AnswerOnce(int station, uint32_t asker);
    bool Stopped() const;
    // Waits until the socket shows one of the events; 0 when stopped, failed or past `ms`.
    short Wait(int socket, short events, int ms);
    // Joins the answering threads that have ended (every one with `all`).
    void Reap(bool all);

    const SimOptions& options_;
    UniqueFd socket_;
    UniqueFd stopEvent_; // readable once Stop was called
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Answering>> answering_;
};
