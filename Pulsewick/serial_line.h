#pragma once
// What a serial exchange needs of a port and of time. The port is opened anew for every
// command; tests put a scripted line and clock under the link.
#include <cstdint>
#include <string>
#include <string_view>

struct ComSettingData;

class ISerialLine {
public:
    virtual ~ISerialLine() = default;
    // Opens the port for reading and writing, without sharing, and changes only its baud
    // rate, data bits, parity and stop bits; false when any of it fails.
    virtual bool Open(const std::string& port, const ComSettingData& settings) = 0;
    // Writes the whole text with one call.
    virtual bool Write(std::string_view bytes) = 0;
    // Makes every read return at once with what has arrived.
    virtual bool SetReadReturnsAtOnce() = 0;
    // The number of bytes read (0: nothing has arrived), -1 on failure.
    virtual int Read(uint8_t* buffer, int capacity) = 0;
    virtual void Close() = 0;
};

class ILinkClock {
public:
    virtual ~ILinkClock() = default;
    // Milliseconds from a fixed point, never going back.
    virtual uint64_t TickCount() = 0;
    virtual void Wait(int milliseconds) = 0;
};

// The machine's monotonic clock.
class CSteadyLinkClock : public ILinkClock {
public:
    uint64_t TickCount() override;
    void Wait(int milliseconds) override;
};
