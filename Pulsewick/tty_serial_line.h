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

    bool Open(const std::string& port, const ComSettingData& settings) override;
    bool Write(std::string_view bytes) override;
    bool SetReadReturnsAtOnce() override { return device_.IsOpen(); }
    LineInput WaitForInput(int milliseconds) override;
    int Read(uint8_t* buffer, int capacity) override { return device_.Read(buffer, capacity); }
    void Close() override { device_.Close(); }

    // Why the last open failed, for a person reading a log.
    const std::string& LastError() const { return error_; }

private:
    const SerialPortSources& sources_;
    CSerialDevice device_;
    int stallMs_ = 0;
    std::string error_;
};
