#pragma once
// What the simulated sensor answers on its tool port.
#include <string>

#include "sim/sim_frame.h"
#include "sim/sim_options.h"

struct SimReply {
    std::string status;
    std::string data;
};

class SimSensor {
public:
    explicit SimSensor(const SimOptions& options) : options_(options) {}

    int Station() const { return options_.station; }
    // The reply to one request: "D00" gives the model and the data version; a command the
    // sensor does not know is refused with status "20".
    SimReply Answer(const SimRequest& request) const;

private:
    const SimOptions& options_;
};
