#pragma once
// The PC's side of the tool port as the sim tests play it: request frames built and reply
// frames taken apart here, from the frame and field tables, never with the simulator's codec
// or the link library.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/unique_fd.h"

class SimProcess;

// Deterministic bytes of every value (commas, CRs and colons among them) from the seed.
std::string TestBytes(size_t count, unsigned seed);
// Writes a file below the folder, creating the folders on its way; fails the test otherwise.
void PutFile(const std::string& folder, const std::string& relative, const std::string& bytes);

// The frame of a request: ':' length station command data checksum CR.
std::string RequestFrame(int station, const std::string& command, const std::string& data);
// The data of a request: each field behind a comma and a comma after the last; none without fields.
std::string FieldData(const std::vector<std::string>& fields);
// Two upper-case hex digits of the byte sum.
std::string Checksum(std::string_view bytes);

struct SensorReply {
    bool ok = false;     // a whole frame with a right checksum and CR came
    int station = -1;    // from the header
    std::string command;
    std::string status;
    std::string data;    // everything between the status and the checksum
};

// Takes reply data apart: `before` fields, then the bytes that the last of them counts, then
// one comma and the end. False when the data does not hold exactly that.
bool SplitFileData(const std::string& data, size_t before, std::vector<std::string>& fields, std::string& bytes);
// Takes list or version data apart: fields behind commas, a comma at the end.
bool SplitFieldData(const std::string& data, std::vector<std::string>& fields);

class SensorClient {
public:
    SensorClient() = default;
    // A connection the test accepted.
    explicit SensorClient(int socket) : socket_(socket) {}

    // Connects to the address (loopback) and port; false when that fails.
    bool Connect(const std::string& address, int port);
    bool Send(const std::string& bytes);
    // Sends a request with the data as given and reads the reply: its status, which carries no
    // data; "no reply" when none comes whole.
    std::string StatusOf(const std::string& command, const std::string& data);
    // Sends one request and reads one reply.
    SensorReply Ask(int station, const std::string& command, const std::vector<std::string>& fields = {});
    // Reads one reply frame; not ok when the connection ends first or the frame is broken.
    SensorReply ReadReply();
    // Reads one frame of either shape, at least `smallest` bytes long, whole with a right
    // checksum and CR; empty otherwise.
    std::string ReadFrame(size_t smallest);
    // Everything until the simulator closes the connection.
    std::string ReadToEnd();
    // True while nothing has come and the connection stays open.
    bool Quiet();
    // The port of this end of the connection.
    int LocalPort() const;

    // A file served whole (status 00, one length field): its bytes; `ok` false otherwise.
    std::string WholeFile(const std::string& command, const std::vector<std::string>& fields, bool& ok);
    // A file served in parts from part 0 until the part number passes total - 1: the bytes
    // joined. Every part must carry `partSize` bytes but the last; `parts` counts them.
    std::string PartedFile(const std::string& command, const std::vector<std::string>& fields, size_t partSize,
                           bool& ok, long& parts);

private:
    // Reads exactly `count` bytes; false when the connection ends or nothing comes for long.
    bool Receive(std::string& into, size_t count);

    UniqueFd socket_;
};

// A file's bytes, or "(missing)" when it cannot be read.
std::string FileOnDisk(const std::string& path);

// Starts the simulator with the arguments and connects the client to its tool port on
// 127.0.0.1.
::testing::AssertionResult StartAndConnect(SimProcess& sim, SensorClient& client,
                                           const std::vector<std::string>& arguments = {});
