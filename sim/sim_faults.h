#pragma once
// The ways the simulated sensor can misbehave on purpose, so that tests see every error
// path of the PC's side. A fault is named on the command line as NAME[:CMD[:N]]: CMD limits
// it to the requests with that command word, N to the Nth of them (from 1, counted over the
// simulator's life and every station), or for busy the number of busy answers.
#include <bitset>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SimFault {
    // Faults of the tool port's replies:
    badsum,      // the checksum is wrong
    lowersum,    // the checksum digits are in lower case
    nocr,        // the frame ends in LF instead of CR
    hugelen,     // the length field says ffffffff
    shortlen,    // the length field is below the smallest frame
    frameshort,  // the length field says one byte less than the frame has (its CR is left over)
    trickle,     // one byte per send, with a pause between
    drop,        // half the reply, then the connection closes ("dropmid" names it too)
    fullsize,    // the reply is 248,064 bytes long
    silent,      // the request is read but never answered
    busy,        // status 61 for the first N requests (1 without N)
    busyforever, // status 61 for every request
    refuse,      // status 41
    refuse50,    // status 50 (how a sensor refuses an upgrade file)
    refuse60,    // status 60 (the other refusal of an upgrade file)
    late,        // the reply goes out after --late-ms
    hold,        // the reply (its journal line written) waits until the simulator gets SIGUSR1
    lenlong,     // the length field says one byte more than the reply carries
    lenshort,    // the length field says one byte less than the reply carries
    zerototal,   // the total parts field says 0
    shortlist,   // a list's count says one more than the names that follow it
    hostile,     // groups "..", "a\\b" and 300 x's; image.inf ends in "image = ../../x" and "image = "
    noclose,     // the data ends without its closing comma
    gone,        // the sensor is lost: no reply, the connection closes, and every later one too
    // Faults of the search answers:
    dupsearch,   // every station answers twice
    searchdelay, // the answers go out after --late-ms
    // Faults of the result push:
    pushdrop,  // the connection closes inside the first frame of the second result
    pushstall, // sending stops inside the first frame of the second result; the connection stays
    badindex,  // the part before the last of a result's data is sent twice
    hugeparts, // every image and data part says 1,000,000 parts
    longlen,   // every data part's length field says one byte more than the part carries
    badname,   // the images are named "..", "a/b", "a\\b", "C:x", ".x" and 300 characters, in turn
    n10,       // each station sends one search answer instead of results
    count_     // not a fault: the number of them
};

// The faults that act on one reply (or on the whole run).
class SimFaultSet {
public:
    bool Has(SimFault fault) const { return bits_.test(static_cast<size_t>(fault)); }
    void Add(SimFault fault) { bits_.set(static_cast<size_t>(fault)); }

private:
    std::bitset<static_cast<size_t>(SimFault::count_)> bits_;
};

struct SimFaultRule {
    SimFault fault = SimFault::badsum;
    std::string command; // empty: every command
    long n = 0;          // 0: every request of the command
};

// Reads "NAME[:CMD[:N]]"; nullopt with a message for an unknown name, a CMD that is not
// three characters, a bad N, or a CMD or N on a fault that is not one of a reply.
std::optional<SimFaultRule> SimFaultRuleFromText(std::string_view text, std::string& error);
// The names for the usage text: lines of at most `width` characters, each after the first
// behind `indent` blanks.
std::string SimFaultNames(size_t indent, size_t width);

// The --fault switches of one run.
class SimFaults {
public:
    void Add(const SimFaultRule& rule);
    // The fault is named, whatever its command and N.
    bool Has(SimFault fault) const { return any_.Has(fault); }
    // Every fault named, for a peer that has no command words to tell them apart.
    const SimFaultSet& Any() const { return any_; }
    const std::vector<SimFaultRule>& Rules() const { return rules_; }

private:
    std::vector<SimFaultRule> rules_;
    SimFaultSet any_;
};

// Counts the requests each rule matches and says which faults act on a request. Safe from
// the threads of every connection at once.
class SimFaultCounter {
public:
    explicit SimFaultCounter(const SimFaults& faults) : faults_(faults), hits_(faults.Rules().size(), 0) {}
    SimFaultSet Take(std::string_view command);

private:
    const SimFaults& faults_;
    std::mutex mutex_;
    std::vector<long> hits_;
};

// Spoils an encoded reply frame as the frame faults of the set say.
void SpoilFrame(const SimFaultSet& faults, std::string& frame);
