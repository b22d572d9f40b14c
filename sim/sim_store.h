#pragma once
// What the PC writes into the sensor's setting data (--data-dir), on one connection:
//   P01 system.sys; P12 NNNN.typ, P14 .inf, P22 .bmp, P24 .bif, P26 .jp2, P32 .dcd, P34 .dci;
//   I32 image/<folder>/image.inf, I34 image/<folder>/<image>.
// A file replaces the old one only once it has come whole; a block file only with its last
// block, the blocks in order. On a sensor of system-first mode everything after D10 is held
// back and stored at D41; it is dropped when the connection ends before. A request that
// cannot be stored is refused with status 41 and stores nothing.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sim/sim_blocks.h"
#include "sim/sim_frame.h"
#include "sim/sim_options.h"

// The data versions of system-first mode: above the first, below the second.
inline constexpr long kSimSystemFirstAbove = 3000515;
inline constexpr long kSimSystemFirstBelow = 9000000;

// A name from the wire that the sensor takes for a file or folder of its own: 1 to 255 bytes,
// no control character, none of / \ : * ? " < > |, not beginning with a point or a blank and
// not ending in one.
bool SimNameOk(std::string_view name);

class SimStore {
public:
    explicit SimStore(const SimOptions& options) : options_(options) {}

    // The commands this class answers: the writes above, D10 and D41.
    static bool Handles(std::string_view command);
    // How many text fields stand in front of the file bytes of the command's frame, for the
    // sensor's data version; nullopt for a command that carries no file.
    static std::optional<size_t> FileFields(std::string_view command, long version);

    // The status of the reply: "00" stored (or held back), "41" refused, nothing stored; D10
    // and D41 with data "20".
    std::string Answer(const SimRequest& request);

private:
    std::string Write(const SimRequest& request);
    // Stores the file (relative to --data-dir) or holds it back; false when it cannot be stored.
    bool Put(const std::string& relative, std::string bytes);
    bool Commit();
    // The path below --data-dir of a file of an image folder: the name as found in the
    // folder without regard to case, else as given.
    std::string GroupPath(std::string_view folder, std::string_view name) const;

    const SimOptions& options_;
    SimBlockJoin blocks_;
    bool holding_ = false; // between D10 and D41 in system-first mode
    std::map<std::string, std::string> held_; // relative path: bytes
};

// Writes the file below the root, creating its folders; false when it cannot.
bool SimStoreFile(const std::string& root, const std::string& relative, std::string_view bytes);
