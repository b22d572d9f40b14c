#pragma once
// The simulated sensor on a serial line: a pseudo terminal whose tty is published in the
// port folder as "COM1", where a PC program opens it as it opens a COM port. Frames are
// checked, reported and answered on a thread of the peer's own.
#include <string>
#include <string_view>
#include <thread>

#include "sim/sim_options.h"
#include "sim/sim_sensor.h"

class SimSerialPeer {
public:
    SimSerialPeer(const SimOptions& options, const SimSensor& sensor) : options_(options), sensor_(sensor) {}
    ~SimSerialPeer();
    SimSerialPeer(const SimSerialPeer&) = delete;
    SimSerialPeer& operator=(const SimSerialPeer&) = delete;

    // Without --serial, nothing. Otherwise opens the pseudo terminal, publishes it and
    // starts serving it; false with a message. Start it after the stop signals are blocked,
    // so its thread never takes them.
    bool Start(std::string& error);
    // The tty a program opens ("/dev/pts/N"); empty when not started.
    const std::string& TtyPath() const { return ttyPath_; }
    // Ends the thread, hangs up and withdraws the published name.
    void Stop();

    static constexpr const char* kPortName = "COM1";

private:
    bool Publish(std::string& error);
    void Run();
    // Checks, reports and answers one frame; false when the peer has hung up.
    bool Serve(const std::string& frame);
    void Report(const std::string& line) const;
    // Writes the reply in its pieces with their gaps; false when Stop came first or the
    // line took nothing for a long while.
    bool SendReply(std::string_view reply);
    bool WriteAll(std::string_view bytes);
    // True when Stop came within the time.
    bool Stopped(int milliseconds) const;
    void HangUp();

    const SimOptions& options_;
    const SimSensor& sensor_;
    int master_ = -1;
    int tty_ = -1; // held open, so the master never sees the line end between two programs
    int report_ = -1;
    int lock_ = -1; // held while the name is published by this peer
    int wake_[2] = {-1, -1};
    std::string ttyPath_;
    std::string linkPath_;
    std::thread thread_;
};
