#pragma once
// The simulated sensor's command line.
#include <set>
#include <string>

#include "sim/push_options.h"
#include "sim/serial_options.h"
#include "sim/sim_faults.h"

struct SimOptions {
    std::string toolAddress = "127.0.0.1";
    int toolPort = 2001;          // 0: the system picks a free port
    int station = 1;
    std::string model = "RDA410K "; // 8 characters, blanks filling it up
    long version = 5000717;
    std::set<SimFault> faults;
    SimSerialOptions serial;
    SimPushOptions push;
};

// Reads the arguments into `options`; false with a message in `error` for an unknown
// option, a missing or bad value. `help` is set by --help.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, bool& help, std::string& error);

// The text --help prints.
std::string SimUsage();
