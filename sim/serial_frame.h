#pragma once
// How the serial peer reads a signal command frame, written from the frame table and not
// from the PC's code:
//   ':' counter(8, hex: the characters from its first digit to the end of the checksum)
//   command [checksum: 2 upper-case hex digits of the byte sum of counter and command, or
//   "@@", or none] CR
#include <string>
#include <string_view>

#include "sim/sim_frame.h"

struct SimSerialFrame {
    const char* check = "ok";      // or what breaks the format: no-header, bad-counter, wrong-length
    const char* checksum = "none"; // auto (the sum), fix ("@@") or none
    std::string command;           // the characters between counter and checksum
};

// Checks one frame, CR included.
SimSerialFrame CheckSerialFrame(std::string_view frame);

// The command of a frame as a request: station (2 hex digits; the sensor's own when they
// are not hex), command word (3 characters, blanks filling up), data.
SimRequest SerialRequest(std::string_view command, int ownStation);
