#pragma once
// One result as the simulated sensor pushes it: the information text, the images and the
// result data, all made from the seed, the station and the result number, so that two runs
// with the same switches push the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/push_options.h"

// Every result carries this type (object) number.
inline constexpr int kSimResultType = 1;

struct SimImage {
    std::string name;
    std::string bytes;
};

struct SimResult {
    std::string information; // "key = value" lines, each ended by CR LF
    std::vector<SimImage> images;
    std::string data;
};

// Result `number` (from 0) of the station; `badNames` names the images with the names a
// receiver must refuse, in turn.
SimResult MakeSimResult(const SimPushOptions& options, int station, long number, bool badNames);

// The 64-bit FNV-1a hash, continued over more bytes.
inline constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
uint64_t Fnv1a64(uint64_t hash, std::string_view bytes);
