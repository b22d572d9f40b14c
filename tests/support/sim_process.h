#pragma once
// The simulated sensor rda410sim as a child process of a test: started on a tool port the
// system picks, known by the "tool-port N" line it prints, stopped by its process id.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts rda410sim from beside the test executable with "--tool-port 0" and the given
    // arguments, and waits for its tool-port line. False (with a test failure added) when
    // the program does not start or ends before it listens.
    bool Start(const std::vector<std::string>& arguments = {});

    int ToolPort() const { return toolPort_; }
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }

    // SIGTERM, then waitpid. The exit code, 128 + the signal when a signal ended it, or -1
    // when it was not running.
    int Stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int toolPort_ = 0;
};

// Where the tests find rda410sim: the folder of the running test executable.
std::string SimExecutablePath();

// A raw TCP connection on loopback, for exchanges whose every byte a test states: with the
// simulator, or as the peer of the link classes. Reads give up after a long wait, so a
// missing answer fails a test instead of hanging it.
class RawConnection {
public:
    RawConnection() = default;
    explicit RawConnection(int socket) : socket_(socket) {}
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Connects to 127.0.0.1 at the port.
    bool Connect(int port);
    int Socket() const { return socket_; }
    bool Send(std::string_view bytes);
    // Reads until `count` bytes are in or the connection ends.
    std::string Receive(size_t count);
    // Reads until the peer closes the connection.
    std::string ReceiveToEnd() { return Receive(std::string::npos); }
    void ShutdownWrite();
    void Close();

private:
    int socket_ = -1;
};
