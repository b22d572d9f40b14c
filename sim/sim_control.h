#pragma once
// The sensor's control commands, shared by every connection and station:
//   C00: the object type (--objtype); C01 sets it; C50 "MD" or "ST" (journalled, nothing more);
//   C71 "1" starts the station's result push, "0" stops it; C72 sets the interval of pushes
//   started after it; D11 is answered.
// Fields the sensor does not expect are refused with status 20, a push that cannot start with 41.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "sim/result_push.h"
#include "sim/sim_frame.h"
#include "sim/sim_options.h"
#include "sim/sim_sensor.h"

class SimControl {
public:
    explicit SimControl(const SimOptions& options) : options_(options), objectType_(options.objectType) {}
    // Stops every push (each prints its end line).
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    static bool Handles(std::string_view command);
    // Answers the request that came for `station` from the PC at `peer` (its IPv4 address).
    SimAnswer Answer(const SimRequest& request, int station, const std::string& peer);

private:
    // One push started by C71 and the options it runs with.
    struct Push {
        SimOptions options;
        SimPusher pusher{options};
    };
    struct Sending {
        bool interval = false; // C72's switch
        long intervalMs = 0;   // C72's interval
        std::unique_ptr<Push> push;
    };

    std::string Send(bool on, int station, const std::string& peer);

    const SimOptions& options_;
    std::mutex mutex_;
    long objectType_;
    std::map<int, Sending> sending_; // by station
};
