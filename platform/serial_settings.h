#pragma once
// The four settings a program chooses for a serial line, with the values its settings
// store keeps: the rest of the line is raw and stays as the port had it.
#include <string>

enum SerialParity : int {
    kParityNone = 0,
    kParityOdd = 1,
    kParityEven = 2,
};

enum SerialStopBits : int {
    kStopBitsOne = 0,
    kStopBitsOneAndHalf = 1, // a Linux tty has no such setting
    kStopBitsTwo = 2,
};

struct SerialSettings {
    int baudRate = 9600; // any positive rate; rates without a constant of their own too
    int dataBits = 8;    // 7 or 8
    int parity = kParityNone;
    int stopBits = kStopBitsOne;

    bool operator==(const SerialSettings&) const = default;
};

// Whether a tty can be set so; false with the reason otherwise.
bool SerialSettingsExpressible(const SerialSettings& settings, std::string* error = nullptr);

// The settings the tty open at the descriptor holds now (for the master side of a pseudo
// terminal: those of its slave side, which the two share). False when it is no tty.
bool ReadSerialSettings(int fd, SerialSettings& settings);
