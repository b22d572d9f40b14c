#pragma once
// The result push's part of the simulated sensor's command line.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/option_read.h"

// The most payload bytes one image or data part carries, and the default part size.
inline constexpr size_t kSimBlockSize = 247808;

struct SimPushOptions {
    std::string host = "127.0.0.1"; // --result-host: where the result server listens
    bool hostGiven = false;         // --result-host was named (else C71 pushes to the PC that sent it)
    int port = 2002;                // --result-port
    long results = 0;               // --push: results per station; 0 pushes nothing
    int images = 1;                 // --images: images per result
    size_t imageSize = 65536;       // --image-size: bytes per image
    size_t dataSize = 256;          // --data-size: bytes of result data
    size_t partSize = kSimBlockSize; // --part-size: payload bytes per part
    double rate = 0;                // --rate: results per second per station; 0: as fast as replies come
    int firstStation = -1;          // --stations A-B; -1: the one station of --station
    int lastStation = -1;
    uint64_t seed = 1;              // --seed: with station and result number, what a result holds
    std::vector<std::string> imageNames; // --image-name, once per image: the names of a result's first images
};

// Reads the push option at argv[i], if it is one; its value moves i on.
SimOptionRead ReadPushOption(int argc, char** argv, int& i, SimPushOptions& options, std::string& error);

// The lines --help prints for them, the push faults and the end lines.
std::string SimPushUsage();
