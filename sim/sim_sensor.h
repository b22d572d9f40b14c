#pragma once
// The model of the sensor behind the tool port: its setting data (a SimFolder), its model
// name and data version, and what it answers to each request of the PC.
#include <string>
#include <vector>

#include "sim/sim_faults.h"
#include "sim/sim_folder.h"
#include "sim/sim_frame.h"
#include "sim/sim_options.h"

// The first data version whose P11 and P31 come in parts.
inline constexpr long kSimFirstBlockVersion = 1010910;

// What the sensor sends back for one request.
struct SimAnswer {
    enum class Content { none, version, typeList, groupList, file, imageInfo };

    std::string status = "20"; // "00" served; "20" a request the sensor cannot serve
    Content content = Content::none;
    std::vector<std::string> fields; // the fields in front of the bytes; a list's count first
    bool hasBytes = false;
    std::string bytes;
    int totalField = -1;  // which field says the total parts; -1: none
    int lengthField = -1; // which field says the byte count; -1: none
    bool closed = true;   // the comma at the end of the data

    // The reply's data: each field behind a comma, then the bytes behind a comma, and a comma
    // at the end (unless not `closed`); nothing at all without fields.
    std::string Data() const;
    void AppendData(std::string& out) const;
    // Back to a refusal without fields, keeping the room the bytes had for the next answer.
    void Clear();
};

class SimSensor {
public:
    explicit SimSensor(const SimOptions& options) : options_(options), folder_(options.dataDir) {}

    int Station() const { return options_.station; }
    // "D00" gives the model and the data version, the list commands the names of the folder,
    // the file commands a file whole or one part of it. A command the sensor does not know,
    // fields it does not expect, a file it does not have, a part beyond the file's last, and
    // a whole file too large for one frame are refused with status "20".
    SimAnswer Answer(const SimRequest& request) const;
    // The same into `answer`, whose buffers a connection keeps from one reply to the next.
    void Answer(const SimRequest& request, SimAnswer& answer) const;

private:
    void AnswerFile(const SimRequest& request, const std::vector<std::string>& fields, SimAnswer& answer) const;

    const SimOptions& options_;
    const SimFolder folder_;
};

// The data of the reply to send: the answer's, or with fullsize 248,045 bytes that fill the
// largest frame.
std::string ReplyData(const SimAnswer& answer, const SimFaultSet& faults);
void AppendReplyData(const SimAnswer& answer, const SimFaultSet& faults, std::string& out);

// Spoils an answer as the faults of the set say that act on its fields and bytes: hostile,
// shortlist, zerototal, lenlong, lenshort.
void SpoilAnswer(const SimFaultSet& faults, SimAnswer& answer);
