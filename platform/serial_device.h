#pragma once
// A tty opened as a serial line for one exchange: held by this program alone, raw, with the
// four settings checked as the line took them, written in full and read without waiting
// where nothing has arrived.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/serial_settings.h"
#include "platform/unique_fd.h"

// What a wait for input found.
enum class SerialWait {
    input,  // bytes have arrived (or the line has news that a read will tell)
    quiet,  // nothing within the time
    failed, // the line hung up or failed
};

class CSerialDevice {
public:
    CSerialDevice() = default;
    ~CSerialDevice();
    CSerialDevice(const CSerialDevice&) = delete;
    CSerialDevice& operator=(const CSerialDevice&) = delete;

    // Opens the tty at the path without becoming its controlling terminal and takes it for
    // this program alone: an flock (which also keeps out a second open of this process and
    // root, whom TIOCEXCL lets through), then TIOCEXCL against programs that take no lock.
    // Input left from before is dropped. False with the reason: the path is no tty, or the
    // line is held already. `cause` where given receives the errno value of the call that
    // failed (ENOTTY for a path that is no tty, EWOULDBLOCK for a line held by a lock).
    bool Open(const std::string& path, std::string* error = nullptr, int* cause = nullptr);

    // Raw mode with the settings; false when a tty cannot express one of them or the line
    // reports back a setting it did not take. `cause` where given receives the errno value of
    // the call that failed, 0 for a refusal of the device's own (a setting it cannot express
    // or did not keep).
    bool Apply(const SerialSettings& settings, std::string* error = nullptr, int* cause = nullptr);

    // Writes every byte, then waits until they have left, all within `limitMs`. False when
    // the line fails, hangs up, or the time runs out. No wait is longer than kWriteSliceMs:
    // `goOn` runs after each, so that a program's window stays alive during the write, and
    // when it answers false the write is given up there (false).
    bool WriteAll(std::string_view bytes, int limitMs, const std::function<bool()>& goOn = {});
    static constexpr int kWriteSliceMs = 50;

    // Waits up to the time for input.
    SerialWait WaitForInput(int milliseconds);

    // What has arrived, up to the capacity: the number of bytes, 0 when nothing is there,
    // -1 when the line failed or hung up.
    int Read(uint8_t* buffer, int capacity);

    // Gives the line back to others at once: output not yet sent (of a write given up) is
    // dropped, where a close would wait for it to leave.
    void Close();
    bool IsOpen() const { return fd_.IsOpen(); }

private:
    bool WaitUntilSent(int limitMs, const std::function<bool()>& goOn);

    UniqueFd fd_;
    bool framesCharacters_ = true;
};
