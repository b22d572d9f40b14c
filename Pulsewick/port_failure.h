#pragma once
// Why a port could not be opened for an exchange, kept for the message that tells the user.
#include <string>

enum class PortCause {
    none,               // nothing is known (no line under the link)
    system,             // a call of the system failed: `error` holds its errno value
    notASerialLine,     // the port leads to a device that is no serial line
    notAListedPort,     // the port names a path that exists but is none of the machine's ports
    oneAndHalfStopBits, // a serial line of this machine has no 1.5 stop bits
    settingsNotTaken,   // the line did not take the baud rate, bit length, parity or stop bits
};

struct PortOpenFailure {
    PortCause cause = PortCause::none;
    int error = 0;    // for PortCause::system
    std::string port; // the port as the settings name it
};
