#pragma once
// The simulated sensor's command line.
#include <string>
#include <vector>

#include "sim/push_options.h"
#include "sim/serial_options.h"
#include "sim/sim_faults.h"

struct SimOptions {
    std::string toolAddress = "127.0.0.1";
    int toolPort = 2001;          // 0: the system picks a free port
    int station = 1;
    std::string model = "RDA410K "; // 8 characters, blanks filling it up
    long version = 5000717;
    long objectType = 1;  // --objtype: what C00 answers until C01 sets another
    std::string dataDir;  // --data-dir: the setting data the tool port serves; empty: none
    std::string firmwareDir; // --fw-dir: where an upgrade's files go; empty: no upgrade taken
    std::string journal;  // --journal: the journal's file, "-" standard output; empty: none
    int lateMs = 2000;    // --late-ms: the delay of the faults late and searchdelay
    int onlineIdleMs = 500;    // --online-idle-ms: a connection silent this long from its start gets text
    int onlinePeriodMs = 1000; // --online-period-ms: one text frame per period
    int searchPort = -1;  // --search-port: the UDP search port; 0 a free one; -1 no search
    SimFaults faults;
    SimSerialOptions serial;
    SimPushOptions push;
};

// The stations of the run: every station of --stations, or the one of --station.
std::vector<int> SimStations(const SimOptions& options);
// Where a station's tool port listens: 127.0.1.s for each station of --stations, otherwise
// --tool-addr.
std::string SimToolAddress(const SimOptions& options, int station);

// Reads the arguments into `options`; false with a message in `error` for an unknown
// option, a missing or bad value. `help` is set by --help.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, bool& help, std::string& error);

// The text --help prints.
std::string SimUsage();
