#pragma once
// The ways the simulated sensor can misbehave on purpose, so that tests see every error
// path of the PC's side.
#include <optional>
#include <string>
#include <string_view>

enum class SimFault {
    badsum,   // the checksum is wrong
    lowersum, // the checksum digits are in lower case
    nocr,     // the frame ends in LF instead of CR
    hugelen,  // the length field says ffffffff
    shortlen, // the length field is below the smallest frame
    trickle,  // one byte per send, with a pause between
    dropmid,  // half the reply, then the connection closes
    fullsize, // every reply is 248,064 bytes long
    silent,   // requests are read but never answered
};

std::optional<SimFault> SimFaultFromName(std::string_view name);
std::string SimFaultNames(); // for the usage text

// Spoils an encoded reply frame as the fault says; faults that act on the sending leave it.
void SpoilFrame(SimFault fault, std::string& frame);
