#pragma once
// A firmware upgrade into --fw-dir, on one connection: D34 protect.enc, D30 fpga.mot, D31
// boot.mot, D32 the model's file (rda410k.mot for "RDA410K ", ...), D33 upgrade.inf, each in
// blocks (count, index, length, bytes). The files take effect together, only once D33 has
// come whole; an upgrade whose connection ends before leaves the old firmware. A block that
// cannot be taken, or an upgrade without --fw-dir, is refused with status 41.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sim/sim_blocks.h"
#include "sim/sim_frame.h"
#include "sim/sim_options.h"

// The file of the model field: the models' own names in lower case, "rda410k" for any other.
std::string SimModelFileName(std::string_view model);

class SimUpgrade {
public:
    explicit SimUpgrade(const SimOptions& options) : options_(options) {}

    static bool Handles(std::string_view command);
    // How many text fields stand in front of a block's bytes: count, index, length.
    static constexpr size_t kFileFields = 3;

    // "00" taken, "41" refused.
    std::string Answer(const SimRequest& request);

private:
    const SimOptions& options_;
    SimBlockJoin blocks_;
    std::map<std::string, std::string> waiting_; // file name: bytes, until D33
};
