/*
 * Answers the control commands and runs one result push per station. Answer splits the fields,
 * takes the mutex and picks the branch by command and field count; what fits no branch falls
 * through to the refusing default answer. The mutex covers the object type and the map of
 * stations, since connections share both, and Send relies on Answer holding it.
 */
#include "sim/sim_control.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "sim/sim_blocks.h"

namespace {

constexpr size_t kTypeDigits = 4;
// An interval of more digits is no interval a sensor takes.
constexpr size_t kIntervalDigits = 8;

// Each name here needs a branch in Answer, or Handles claims a command that is then refused.
const char* const kControlCommands[] = {"C00", "C01", "C50", "C71", "C72", "D11"};

SimAnswer WithStatus(const std::string& status)
{
    SimAnswer answer;
    answer.status = status;
    return answer;
}

} // namespace

SimControl::~SimControl()
{
    const std::lock_guard lock(mutex_);
    for (auto& [station, sending] : sending_)
        sending.push.reset();
}

bool SimControl::Handles(std::string_view command)
{
    for (const char* c : kControlCommands)
        if (command == c)
            return true;
    return false;
}

SimAnswer SimControl::Answer(const SimRequest& request, int station, const std::string& peer)
{
    const std::optional<std::vector<std::string>> fields = SimSplitFields(request.data);
    const std::string_view command = request.command;
    if (!fields)
        return {};
    const std::vector<std::string>& f = *fields;
    const std::lock_guard lock(mutex_);
    if (command == "C00" && f.empty()) {
        SimAnswer answer = WithStatus("00");
        answer.fields = {std::to_string(objectType_)};
        return answer;
    }
    if (command == "C01" && f.size() == 1) {
        const std::optional<long> type = SimDecimal(f[0], kTypeDigits);
        if (!type)
            return {};
        objectType_ = *type;
        return WithStatus("00");
    }
    if (command == "C50" && f.size() == 1 && (f[0] == "MD" || f[0] == "ST"))
        return WithStatus("00");
    if (command == "C71" && f.size() == 1 && (f[0] == "1" || f[0] == "0"))
        return WithStatus(Send(f[0] == "1", station, peer));
    if (command == "C72" && f.size() == 2 && (f[0] == "0" || f[0] == "1")) {
        const std::optional<long> interval = SimDecimal(f[1], kIntervalDigits);
        if (!interval)
            return {};
        // A station's first C72 creates its entry. The values are read when a push starts, so a
        // push already running keeps its rate.
        Sending& sending = sending_[station];
        sending.interval = f[0] == "1";
        sending.intervalMs = *interval;
        return WithStatus("00");
    }
    if (command == "D11" && f.empty())
        return WithStatus("00");
    return {};
}

std::string SimControl::Send(bool on, int station, const std::string& peer)
{
    Sending& sending = sending_[station];
    if (!on) {
        sending.push.reset();
        return "00";
    }
    // A repeated start leaves a running push as it is; one that has finished is replaced below.
    if (sending.push && !sending.push->pusher.Done())
        return "00";
    sending.push.reset();
    auto push = std::make_unique<Push>();
    push->options = options_;
    SimOptions& o = push->options;
    o.station = station;
    o.push.firstStation = -1;
    o.push.lastStation = -1;
    // A running sensor pushes until it is told to stop.
    o.push.results = std::numeric_limits<long>::max();
    // An interval of 250 ms gives a rate of 4. With the switch off or an interval of 0 the rate is
    // 0, which also avoids a division by zero.
    o.push.rate = sending.interval && sending.intervalMs > 0 ? 1000.0 / static_cast<double>(sending.intervalMs) : 0;
    // Without a host from the command line, results go to the PC that sent C71.
    if (!options_.push.hostGiven)
        o.push.host = peer;
    std::string error;
    // On failure the new push is freed on return and the station has none, so a later C71 can try
    // again.
    if (!push->pusher.Start(error)) {
        std::fprintf(stderr, "rda410sim: station %02x: %s\n", station, error.c_str());
        return "41";
    }
    sending.push = std::move(push);
    return "00";
}
