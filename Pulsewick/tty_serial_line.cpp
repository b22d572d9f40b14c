#include "Pulsewick/tty_serial_line.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>

#include "Pulsewick/setting_data.h"

// The device tells its causes in English for a log; the cause for the user is the one the
// device gives back, which is 0 for a refusal of its own (settings it cannot express or did
// not keep).
bool CTtySerialLine::Open(const std::string& port, const ComSettingData& settings, PortOpenFailure& why)
{
    error_.clear();
    why = {PortCause::none, 0, port};
    int missing = 0;
    const auto path = ResolveComPort(port, sources_, &missing);
    if (!path && missing == ENOTTY) {
        // A published name that leads to a named pipe or a plain file.
        error_ = port + ": leads to no serial line";
        why.cause = PortCause::notASerialLine;
        return false;
    }
    if (!path) {
        // A path that is there but none of the machine's ports is told so; any other name
        // leads nowhere (a relative path is never looked up).
        struct stat st {};
        const bool exists = port.starts_with('/') && ::stat(port.c_str(), &st) == 0;
        error_ = port + (exists ? ": not a serial port of this machine" : ": no such serial port");
        if (exists)
            why.cause = PortCause::notAListedPort;
        else
            why = {PortCause::system, ENOENT, port};
        return false;
    }
    settings_ = {settings.m_Baudrate, settings.m_Bitlength, settings.m_Parity, settings.m_Stopbit};
    int error = 0;
    if (!device_.Open(*path, &error_, &error)) {
        if (error == ENOTTY)
            why.cause = PortCause::notASerialLine;
        else // a line held by another program is busy, whether it holds a lock or the tty's flag
            why = {PortCause::system, error == EWOULDBLOCK ? EBUSY : error, port};
        return false;
    }
    if (!device_.Apply(settings_, &error_, &error)) {
        device_.Close();
        if (settings_.stopBits == kStopBitsOneAndHalf)
            why.cause = PortCause::oneAndHalfStopBits;
        else if (error == 0)
            why.cause = PortCause::settingsNotTaken;
        else
            why = {PortCause::system, error, port};
        return false;
    }
    return true;
}

int CTtySerialLine::WriteLimitMs(const SerialSettings& settings, size_t bytes)
{
    // One and a half stop bits count as two.
    const int64_t stopBits = settings.stopBits == kStopBitsOne ? 1 : 2;
    const int64_t bitsPerCharacter = 1 + settings.dataBits + (settings.parity == kParityNone ? 0 : 1) + stopBits;
    const int64_t baud = std::max(settings.baudRate, 1);
    const int64_t limit = (static_cast<int64_t>(bytes) * bitsPerCharacter * 1000 + baud - 1) / baud + kWriteMarginMs;
    return static_cast<int>(std::min<int64_t>(limit, std::numeric_limits<int>::max()));
}

bool CTtySerialLine::Write(std::string_view bytes, const std::function<bool()>& goOn)
{
    return device_.WriteAll(bytes, WriteLimitMs(settings_, bytes.size()), goOn);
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
