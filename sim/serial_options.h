#pragma once
// The serial peer's part of the simulated sensor's command line.
#include <string>

#include "sim/option_read.h"

struct SimSerialOptions {
    bool enabled = false;   // --serial: serve a pseudo terminal published as "COM1"
    bool scripted = false;  // --serial-reply was given
    std::string reply;      // the bytes of --serial-reply, sent for every frame
    size_t chunk = 0;       // --serial-chunk: bytes per write; 0 sends a reply at once
    int gapMs = 0;          // --serial-gap: pause between two chunks
    std::string reportPath; // --serial-report: one line per frame received
    bool hold = false;      // --serial-hold: the peer holds the port's lock itself
};

// Reads the serial option at argv[i], if it is one; a value it takes moves i on.
SimOptionRead ReadSerialOption(int argc, char** argv, int& i, SimSerialOptions& options, std::string& error);

// The lines --help prints for them.
std::string SimSerialUsage();
