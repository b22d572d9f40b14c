/*
 * Plays the PC's side of the sensor's protocol for tests. A request is built from its fields,
 * framed with a count and a checksum, and written to a TCP socket; the answer comes back through
 * ReadFrame, which checks the framing, and ReadReply, which cuts it into station, command, status
 * and data. The file helpers build on that exchange and unpack length-prefixed bytes from the
 * data. Connect must succeed before anything is sent or read, and requests go out one at a time,
 * since replies are matched to them only by order.
 */
#include "tests/sim/sensor_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/sim_process.h"

namespace {

// How long a test waits for bytes that should come before it calls them missing.
constexpr int kReceiveWaitMs = 30000;
// ReadFrame refuses a count above this at once, instead of waiting for bytes that a garbled count
// only promises.
constexpr size_t kLargestFrame = 248064;
constexpr int kAnyStation = 1;

// Lowercase and zero-padded: Hex(10, 2) is "0a". The width is a minimum, so a larger value yields
// more digits.
std::string Hex(size_t value, int digits)
{
    char text[20];
    std::snprintf(text, sizeof text, "%0*zx", digits, value);
    return text;
}

} // namespace

// The same count and seed give the same bytes on each run. The 32-bit state wraps by design, and
// its top byte is taken because the low bits of such a generator repeat after short periods.
std::string TestBytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The two paths are joined as they stand, so the slash between them must come from the caller. A
// failed assertion ends only this helper, not the calling test.
void PutFile(const std::string& folder, const std::string& relative, const std::string& bytes)
{
    const std::string path = folder + relative;
    std::string error;
    ASSERT_TRUE(CreateFolders(path.substr(0, path.rfind('/')), &error)) << error;
    // A plain write: a test's folder needs no sync to disk.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

// The low byte of the sum, as two uppercase digits: "0000000f01D00" adds up to 0x2BB and gives
// "BB".
std::string Checksum(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum & 0xFF);
    return digits;
}

std::string RequestFrame(int station, const std::string& command, const std::string& data)
{
    const std::string body = Hex(static_cast<size_t>(station), 2) + command + data;
    // The count covers its own 8 digits, the body and the 2 checksum digits, but not the colon or
    // the carriage return. Station 1 with "D00" and no data has a body of 5, so the count is 15
    // and the frame ":0000000f01D00BB\r".
    const std::string counted = Hex(8 + body.size() + 2, 8) + body;
    return ":" + counted + Checksum(counted) + "\r";
}

std::string FieldData(const std::vector<std::string>& fields)
{
    std::string data;
    for (const std::string& f : fields)
        data += "," + f;
    // No fields give an empty string, while one empty field gives ",,".
    return fields.empty() ? data : data + ",";
}

// Reads fields up to the one that holds the byte length, which must be the last of the leading
// fields. With before = 1, ",5,HELLO," gives the field "5" and the bytes "HELLO". The bytes are
// cut by length, so they may contain commas themselves.
bool SplitFileData(const std::string& data, size_t before, std::vector<std::string>& fields, std::string& bytes)
{
    fields.clear();
    size_t at = 0;
    for (size_t i = 0; i < before; ++i) {
        if (at >= data.size() || data[at] != ',')
            return false;
        const size_t comma = data.find(',', at + 1);
        if (comma == std::string::npos)
            return false;
        fields.push_back(data.substr(at + 1, comma - at - 1));
        // The closing comma of one field is also the opening comma of the next.
        at = comma;
    }
    if (fields.empty() || fields.back().empty() || fields.back().find_first_not_of("0123456789") != std::string::npos)
        return false;
    const size_t length = std::stoul(fields.back());
    // The comma behind the last field, the bytes, one comma, the end.
    if (data.size() != at + 1 + length + 1 || data.back() != ',')
        return false;
    bytes = data.substr(at + 1, length);
    return true;
}

// The reverse of FieldData for a non-empty list: ",a,b," gives "a" and "b", and ",," gives one
// empty field. Empty data is refused.
bool SplitFieldData(const std::string& data, std::vector<std::string>& fields)
{
    fields.clear();
    if (data.size() < 2 || data.front() != ',' || data.back() != ',')
        return false;
    size_t at = 0;
    while (at + 1 < data.size()) {
        const size_t comma = data.find(',', at + 1);
        fields.push_back(data.substr(at + 1, comma - at - 1));
        at = comma;
    }
    return true;
}

bool SensorClient::Connect(const std::string& address, int port)
{
    socket_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    return socket_ && ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) == 1
        && ::connect(socket_.Get(), reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
}

int SensorClient::LocalPort() const
{
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

bool SensorClient::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; otherwise
        // SIGPIPE could end the test process.
        const ssize_t n = ::send(socket_.Get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Appends to what the caller already holds, and on failure leaves the bytes that did arrive. The
// wait starts anew for each piece, so it limits silence, not the whole transfer.
bool SensorClient::Receive(std::string& into, size_t count)
{
    char chunk[65536];
    while (count > 0) {
        pollfd entry{socket_.Get(), POLLIN, 0};
        const int ready = ::poll(&entry, 1, kReceiveWaitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // Never asks for more than is still wanted, so the start of a following frame stays in the
        // socket.
        const ssize_t n = ::recv(socket_.Get(), chunk, std::min(sizeof chunk, count), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into.append(chunk, static_cast<size_t>(n));
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Returns an empty string for a timeout, a closed connection or a malformed frame alike. The
// smallest size must be at least 9, because the 9 bytes already read are subtracted from the
// total.
std::string SensorClient::ReadFrame(size_t smallest)
{
    std::string frame;
    if (!Receive(frame, 9) || frame[0] != ':')
        return {};
    const size_t total = std::stoul(frame.substr(1, 8), nullptr, 16) + 2;
    if (total < smallest || total > kLargestFrame || !Receive(frame, total - 9))
        return {};
    // In a 19-byte frame the checksum sits at 16 and 17 and covers the 15 bytes from 1 to 15.
    if (frame.back() != '\r' || frame.substr(total - 3, 2) != Checksum(std::string_view(frame).substr(1, total - 4)))
        return {};
    return frame;
}

SensorReply SensorClient::ReadReply()
{
    SensorReply reply;
    // A connection that asked nothing for a while gets the sensor's online text first (a
    // slow start of a test under load is enough): those frames are no reply.
    std::string frame = ReadFrame(19);
    while (frame.size() > 14 && frame.compare(11, 3, "O00") == 0)
        frame = ReadFrame(19);
    if (frame.empty())
        return reply;
    reply.ok = true;
    reply.station = std::stoi(frame.substr(9, 2), nullptr, 16);
    reply.command = frame.substr(11, 3);
    reply.status = frame.substr(14, 2);
    // 16 bytes stand before the data and 3 behind it, which is why the smallest reply is 19 bytes.
    reply.data = frame.substr(16, frame.size() - 19);
    return reply;
}

SensorReply SensorClient::Ask(int station, const std::string& command, const std::vector<std::string>& fields)
{
    if (!Send(RequestFrame(station, command, FieldData(fields))))
        return {};
    return ReadReply();
}

// Sends the data unchanged, so a test can also pass malformed fields. The texts returned on
// failure cannot equal a two-character status.
std::string SensorClient::StatusOf(const std::string& command, const std::string& data)
{
    if (!Send(RequestFrame(kAnyStation, command, data)))
        return "not sent";
    const SensorReply reply = ReadReply();
    EXPECT_EQ(reply.command, command);
    EXPECT_EQ(reply.data, "") << command;
    return reply.ok ? reply.status : "no reply";
}

std::string FileOnDisk(const std::string& path)
{
    std::string bytes;
    return ReadWholeFile(path, bytes) ? bytes : "(missing)";
}

std::string SensorClient::ReadToEnd()
{
    std::string all;
    // One byte at a time, so nothing received is lost when the connection ends; a silent open
    // connection ends the loop after the receive wait.
    while (Receive(all, 1)) {
    }
    return all;
}

bool SensorClient::Quiet()
{
    char byte = 0;
    // Peeking leaves a waiting byte for the next read. A closed connection makes recv return 0,
    // which does not count as quiet.
    return ::recv(socket_.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

std::string SensorClient::WholeFile(const std::string& command, const std::vector<std::string>& fields, bool& ok)
{
    ok = false;
    const SensorReply reply = Ask(kAnyStation, command, fields);
    std::vector<std::string> head;
    std::string bytes;
    EXPECT_TRUE(reply.ok) << command;
    EXPECT_EQ(reply.status, "00") << command;
    EXPECT_EQ(reply.command, command);
    // An empty file and a failed request both return no bytes; only ok tells them apart.
    ok = reply.ok && reply.status == "00" && SplitFileData(reply.data, 1, head, bytes);
    EXPECT_TRUE(ok) << command << " " << FieldData(fields);
    return bytes;
}

std::string SensorClient::PartedFile(const std::string& command, const std::vector<std::string>& fields,
                                     size_t partSize, bool& ok, long& parts)
{
    ok = false;
    parts = 0;
    std::string joined;
    // The total is unknown until part 0 answers, so it starts at 1 to let that request out. A
    // reported total of 3 then leads to parts 0, 1 and 2.
    for (long part = 0, total = 1; part <= total - 1; ++part) {
        std::vector<std::string> request{std::to_string(part)};
        request.insert(request.end(), fields.begin(), fields.end());
        const SensorReply reply = Ask(kAnyStation, command, request);
        std::vector<std::string> head;
        std::string bytes;
        if (!reply.ok || reply.status != "00" || !SplitFileData(reply.data, 2, head, bytes)) {
            ADD_FAILURE() << command << " part " << part << ": status " << reply.status;
            return joined;
        }
        total = std::stol(head[0]);
        // Each part but the last must be exactly partSize; the last may be shorter.
        if (part < total - 1)
            EXPECT_EQ(bytes.size(), partSize) << command << " part " << part;
        else
            EXPECT_LE(bytes.size(), partSize) << command << " part " << part;
        joined += bytes;
        ++parts;
    }
    ok = true;
    return joined;
}

::testing::AssertionResult StartAndConnect(SimProcess& sim, SensorClient& client, const std::vector<std::string>& arguments)
{
    // The simulator must be started first, as the port to connect to is asked of it afterwards.
    if (!sim.Start(arguments))
        return ::testing::AssertionFailure() << "the simulator did not start";
    if (!client.Connect("127.0.0.1", sim.ToolPort()))
        return ::testing::AssertionFailure() << "no connection to the tool port " << sim.ToolPort();
    return ::testing::AssertionSuccess();
}
