#include "Pulsewick/tty_serial_line.h"

#include "Pulsewick/setting_data.h"

bool CTtySerialLine::Open(const std::string& port, const ComSettingData& settings)
{
    error_.clear();
    const auto path = ResolveComPort(port, sources_);
    if (!path) {
        error_ = port + ": no such serial port";
        return false;
    }
    const SerialSettings wanted{settings.m_Baudrate, settings.m_Bitlength, settings.m_Parity, settings.m_Stopbit};
    if (!device_.Open(*path, &error_) || !device_.Apply(wanted, &error_)) {
        device_.Close();
        return false;
    }
    // A line that takes nothing for as long as an answer may take has stalled.
    stallMs_ = settings.m_Timeout;
    return true;
}

bool CTtySerialLine::Write(std::string_view bytes)
{
    return device_.WriteAll(bytes, stallMs_);
}

LineInput CTtySerialLine::WaitForInput(int milliseconds)
{
    switch (device_.WaitForInput(milliseconds)) {
    case SerialWait::input:
        return LineInput::arrived;
    case SerialWait::quiet:
        return LineInput::quiet;
    case SerialWait::failed:
        break;
    }
    return LineInput::hungUp;
}
