#pragma once
// The simulated sensor's setting data: a folder (--data-dir) that holds
//   system.sys, snapshot.bmp,
//   NNNN.typ .inf .bif .bmp .jp2 .dcd .dci per type (NNNN: the type in four digits),
//   fileformat/NNNN.inf per type,
//   image/<group>/image.inf and the group's images.
// A file is opened by its name, so a read does not list the folder. Names from the wire are
// checked first: a group is one plain name (no '/', not "." or ".."), an image is matched
// against the entries of its group's folder, so nothing outside the folder is ever reached.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SimFolder {
public:
    // An empty root is a sensor without files.
    explicit SimFolder(std::string root) : root_(std::move(root)) {}

    // The types that have a file NNNN + extension, in number order.
    std::vector<int> Types(std::string_view extension) const;
    // The folders below image/, in name order.
    std::vector<std::string> Groups() const;

    // The path of a file, or nullopt when the sensor cannot have one of that name (whether it
    // has one, the read that opens it finds out).
    std::optional<std::string> RootFile(std::string_view name) const;             // system.sys, snapshot.bmp
    std::optional<std::string> TypeFile(int type, std::string_view extension) const; // NNNN.typ ...
    std::optional<std::string> FormatFile(int type) const;                        // fileformat/NNNN.inf
    // A file of a group, its name compared without regard to case: of several that match,
    // the first in name order that is no folder.
    std::optional<std::string> GroupFile(std::string_view group, std::string_view name) const;

private:

    std::string root_;
};

// Reads at most `count` bytes from `offset` of a regular file into `bytes` and its size into
// `size`; false when the file cannot be opened or read.
bool ReadFileSlice(const std::string& path, uint64_t offset, size_t count, uint64_t& size, std::string& bytes);
