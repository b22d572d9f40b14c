#pragma once
// What a serial exchange needs of a port and of time. The port is opened anew for every
// command; tests put a scripted line and clock under the link.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Pulsewick/port_failure.h"

struct ComSettingData;

// What a wait for input found.
enum class LineInput {
    arrived,   // bytes are there to read
    quiet,     // nothing came within the time
    hungUp,    // the line hung up or failed
    unchecked, // the line does not wait: read and see
};

class ISerialLine {
public:
    virtual ~ISerialLine() = default;
    // Opens the port for reading and writing, without sharing, and changes only its baud
    // rate, data bits, parity and stop bits; false with the cause when any of it fails.
    virtual bool Open(const std::string& port, const ComSettingData& settings, PortOpenFailure& why) = 0;
    // Writes every byte of the text and waits until they have left, within the time the
    // bytes take at the line's speed and a margin; false when any of it fails or the time
    // runs out. `goOn` runs after each short wait, so that a window stays alive meanwhile;
    // when it answers false the write is given up at once (false), whatever is left unsent.
    virtual bool Write(std::string_view bytes, const std::function<bool()>& goOn) = 0;
    // Makes every read return at once with what has arrived.
    virtual bool SetReadReturnsAtOnce() = 0;
    // Waits up to the time for input. A line that cannot wait answers `unchecked` at once,
    // and its next read tells.
    virtual LineInput WaitForInput(int milliseconds)
    {
        (void)milliseconds;
        return LineInput::unchecked;
    }
    // The number of bytes read (0: nothing has arrived), -1 on failure or a hang-up.
    virtual int Read(uint8_t* buffer, int capacity) = 0;
    virtual void Close() = 0;
};

class ILinkClock {
public:
    virtual ~ILinkClock() = default;
    // Milliseconds from a fixed point, never going back.
    virtual uint64_t TickCount() = 0;
    virtual void Wait(int milliseconds) = 0;
    // Called between the short waits of an exchange; a program's clock lets its window
    // events through here.
    virtual void Breathe() {}
};

// The machine's monotonic clock.
class CSteadyLinkClock : public ILinkClock {
public:
    uint64_t TickCount() override;
    void Wait(int milliseconds) override;
};
