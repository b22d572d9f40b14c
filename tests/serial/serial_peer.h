#pragma once
// The simulated sensor's serial peer as the tests meet it: rda410sim --serial, publishing
// its tty as COM1 in the port folder the test gives it, and its report of every frame it
// received with the line settings the tty held then.
#include <string>
#include <vector>

#include "tests/common/scoped_environment.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

// One line of the peer's report.
struct PeerFrame {
    std::string frame; // as the report writes it: C escapes for CR and bytes outside ASCII
    std::string check;
    std::string checksum;
    int baud = 0;
    int dataBits = 0;
    std::string parity;
    int stopBits = 0;
};

class SerialPeer {
public:
    // The peer publishes in the port folder; the variable stays set while the peer lives.
    explicit SerialPeer(const std::string& portFolder) : portVariable_("RDA410_PORT_DIR", portFolder.c_str()) {}

    // Starts rda410sim with --serial, its report and the arguments; COM1 is published when
    // this returns true.
    bool Start(const std::vector<std::string>& arguments = {});
    // Writes the bytes into a file of the peer's folder and starts the peer with them as the
    // reply to every frame, sent in pieces of `chunk` bytes with `gapMs` between them.
    bool StartWithReply(const std::string& reply, size_t chunk, int gapMs, std::vector<std::string> arguments = {});
    int Stop() { return process_.Stop(); }

    // The frames received so far; a line that is not a frame report ("hangup") is kept as
    // its text in `frame` with an empty `check`.
    std::vector<PeerFrame> Frames() const;

    // The tty the peer publishes, as the port folder's link shows it.
    std::string TtyPath() const;

private:
    ScopedVariable portVariable_;
    TempFolder folder_;
    SimProcess process_;
};

// Bytes 0, 1, 2 ... 255, 0 ... of the given count.
std::string EveryByteValue(size_t count);
