#pragma once
// The serial line of the machine's ports: a port text from the settings is looked up in
// the port list (a published name such as "COM1", or a tty device the list shows) and
// nothing else is ever opened; the tty is then held by this program for the exchange.
#include "Pulsewick/serial_line.h"
#include "platform/serial_device.h"
#include "platform/serial_ports.h"

class CTtySerialLine : public ISerialLine {
public:
    // Ports are looked up where the sources say; they stay the caller's.
    explicit CTtySerialLine(const SerialPortSources& sources) : sources_(sources) {}

    bool Open(const std::string& port, const ComSettingData& settings, PortOpenFailure& why) override;
    // The write is bounded by the bytes' time on the line, never by the answer's time-out.
    bool Write(std::string_view bytes, const std::function<bool()>& goOn) override;
    bool SetReadReturnsAtOnce() override { return device_.IsOpen(); }
    LineInput WaitForInput(int milliseconds) override;
    int Read(uint8_t* buffer, int capacity) override { return device_.Read(buffer, capacity); }
    void Close() override { device_.Close(); }

    // Why the last open failed, in the words of a log; the user is told the cause that Open
    // gives.
    const std::string& LastError() const { return error_; }

    // The longest a write of that many bytes may take: their time at the line's speed (a
    // start bit, the data bits, the parity bit and the stop bits each) and a margin for the
    // machine and the port's own buffers.
    static int WriteLimitMs(const SerialSettings& settings, size_t bytes);
    static constexpr int kWriteMarginMs = 500;

private:
    const SerialPortSources& sources_;
    CSerialDevice device_;
    SerialSettings settings_;
    std::string error_;
};
