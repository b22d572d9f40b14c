#pragma once
// The simulated sensor rda410sim as a child process of a test: started on a tool port the
// system picks, known by the "tool-port N" line it prints, stopped by its process id. A
// simulator never outlives its test program: it gets SIGKILL when the thread that started it
// ends, however that ends (so start it from the test's own thread, not a short-lived one).
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/unique_fd.h"

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // How long Stop waits for the simulator to end on SIGTERM before it kills it.
    static constexpr std::chrono::seconds kStopWait{10};
    // How long ReadLine waits for a line (a sanitizer build is slow).
    static constexpr std::chrono::seconds kLineWait{30};

    // Starts rda410sim from beside the test executable with "--tool-port 0" and the given
    // arguments, and waits for its tool-port line. False (with a test failure added) when
    // the program does not start or ends before it listens.
    bool Start(const std::vector<std::string>& arguments = {});

    int ToolPort() const { return toolPort_; }
    // The next line the simulator prints (as its result push's end lines), without its line
    // end; empty when it ends or prints nothing for a long wait.
    std::string ReadLine(std::chrono::milliseconds wait = kLineWait);
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }

    // SIGTERM; when the simulator has not ended within `wait`, SIGKILL. Either way it is
    // reaped. The exit code, 128 + the signal when a signal ended it, or -1 when it was not
    // running.
    int Stop(std::chrono::milliseconds wait = kStopWait);

private:
    pid_t pid_ = -1;
    UniqueFd exited_; // the simulator's pidfd: readable once it has ended
    UniqueFd output_; // its standard output
    std::string pending_; // output read beyond the last line taken
    int toolPort_ = 0;
};

// Where the tests find rda410sim: the folder of the running test executable.
std::string SimExecutablePath();

// The command words of the requests a simulator started with "--journal -" lists, in order,
// read until it prints nothing for `quiet` ("request C SS CMD ..." lines; others are passed).
std::vector<std::string> JournalRequests(SimProcess& sim, std::chrono::milliseconds quiet);

// The line a pushing station prints once its push ends:
// "push SS results R images I refused M hash H", the station and the hash in hexadecimal.
struct SimPushLine {
    bool valid = false; // the line had that form
    std::string station; // as printed
    long results = -1;   // results the result server answered 00
    long images = -1;
    long refused = -1;
    std::string hash;    // as printed: 64-bit FNV-1a over the data answered 00
    int StationNumber() const;
    uint64_t HashValue() const;
};
SimPushLine ParseSimPushLine(const std::string& line);

// A raw TCP connection on loopback, for exchanges whose every byte a test states: with the
// simulator, or as the peer of the link classes. Reads give up after a long wait, so a
// missing answer fails a test instead of hanging it.
class RawConnection {
public:
    RawConnection() = default;
    explicit RawConnection(int socket) : socket_(socket) {}
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Connects to 127.0.0.1 at the port.
    bool Connect(int port);
    int Socket() const { return socket_.Get(); }
    bool Send(std::string_view bytes);
    // Reads until `count` bytes are in or the connection ends.
    std::string Receive(size_t count);
    // Reads until the peer closes the connection.
    std::string ReceiveToEnd() { return Receive(std::string::npos); }
    void ShutdownWrite();
    void Close();

private:
    UniqueFd socket_;
};
