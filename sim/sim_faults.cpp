#include "sim/sim_faults.h"

#include <cctype>

namespace {

struct FaultName {
    SimFault fault;
    const char* name;
};

constexpr FaultName kFaultNames[] = {
    {SimFault::badsum, "badsum"},     {SimFault::lowersum, "lowersum"}, {SimFault::nocr, "nocr"},
    {SimFault::hugelen, "hugelen"},   {SimFault::shortlen, "shortlen"}, {SimFault::trickle, "trickle"},
    {SimFault::dropmid, "dropmid"},   {SimFault::fullsize, "fullsize"}, {SimFault::silent, "silent"},
    {SimFault::pushdrop, "pushdrop"}, {SimFault::pushstall, "pushstall"}, {SimFault::badindex, "badindex"},
    {SimFault::hugeparts, "hugeparts"}, {SimFault::longlen, "longlen"}, {SimFault::badname, "badname"},
    {SimFault::n10, "n10"},
};

} // namespace

std::optional<SimFault> SimFaultFromName(std::string_view name)
{
    for (const FaultName& f : kFaultNames)
        if (name == f.name)
            return f.fault;
    return std::nullopt;
}

std::string SimFaultNames()
{
    std::string names;
    for (const FaultName& f : kFaultNames)
        names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names;
}

void SpoilFrame(SimFault fault, std::string& frame)
{
    // A frame: ':' 8 length digits ... 2 checksum digits, CR.
    const size_t sumAt = frame.size() - 3;
    switch (fault) {
    case SimFault::badsum:
        frame[sumAt + 1] = frame[sumAt + 1] == '0' ? '1' : '0';
        break;
    case SimFault::lowersum:
        for (size_t i = sumAt; i < sumAt + 2; ++i)
            frame[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(frame[i])));
        break;
    case SimFault::nocr:
        frame.back() = '\n';
        break;
    case SimFault::hugelen:
        frame.replace(1, 8, "ffffffff");
        break;
    case SimFault::shortlen:
        frame.replace(1, 8, "00000005");
        break;
    default:
        break;
    }
}
