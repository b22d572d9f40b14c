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
    // Faults of the result push:
    pushdrop,  // the connection closes inside the first frame of the second result
    pushstall, // sending stops inside the first frame of the second result; the connection stays
    badindex,  // the part before the last of a result's data is sent twice
    hugeparts, // every image and data part says 1,000,000 parts
    longlen,   // every data part's length field says one byte more than the part carries
    badname,   // the images are named "..", "a/b", "a\\b", "C:x", ".x" and 300 characters, in turn
    n10,       // each station sends one search answer instead of results
};

std::optional<SimFault> SimFaultFromName(std::string_view name);
std::string SimFaultNames(); // for the usage text

// Spoils an encoded reply frame as the fault says; faults that act on the sending leave it.
void SpoilFrame(SimFault fault, std::string& frame);
