#include "sim/sim_sensor.h"

namespace {

constexpr size_t kReplyOverhead = 19;

// Data that fills a reply to the largest frame: every byte value, CR and ':' included,
// since a frame's data may hold anything.
std::string FullSizeData()
{
    std::string data(kSimMaxFrame - kReplyOverhead, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i % 251);
    return data;
}

} // namespace

SimReply SimSensor::Answer(const SimRequest& request) const
{
    if (options_.faults.count(SimFault::fullsize))
        return {"00", FullSizeData()};
    if (request.command == "D00")
        return {"00", "," + options_.model + "," + std::to_string(options_.version) + ","};
    return {"20", ""};
}
