/*
 * Runs the simulated sensor as a child process and turns the report it writes into records that
 * tests can compare. The start methods pass the process a report path in the peer's own folder,
 * and Frames reads that same path again on each call, so a later call also sees frames reported
 * since. ValueOf does the parsing of single report lines.
 */
#include "tests/serial/serial_peer.h"

#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/serial_ports.h"

namespace {

// The value behind key= in a report line: up to the next blank, or the quoted text with its
// escapes left as they are.
std::string ValueOf(const std::string& line, const std::string& key)
{
    const std::string lead = key + "=";
    // The frame comes first; the keys behind it are found from the end, past anything the
    // frame's text may hold.
    size_t at = 0;
    if (line.compare(0, lead.size(), lead) != 0) {
        at = line.rfind(" " + lead);
        if (at == std::string::npos)
            return {};
        // Steps over the blank, so that both branches leave the position on the key's first
        // letter.
        ++at;
    }
    at += lead.size();
    // For the last key on a line find gives npos, and substr then stops at the line's end.
    if (line[at] != '"')
        return line.substr(at, line.find(' ', at) - at);
    std::string value;
    for (size_t i = at + 1; i < line.size() && line[i] != '"'; ++i) {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // value.
        if (line[i] == '\\' && i + 1 < line.size())
            value += line[i++];
        value += line[i];
    }
    return value;
}

} // namespace

std::string EveryByteValue(size_t count)
{
    std::string bytes(count, '\0');
    // The mask wraps the count: index 256 gives 0 again, and 3000 bytes end with 183 (2999 - 11 *
    // 256).
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

bool SerialPeer::Start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{"--serial", "--serial-report", folder_.Path() + "report"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return process_.Start(all);
}

bool SerialPeer::StartWithReply(const std::string& reply, size_t chunk, int gapMs, std::vector<std::string> arguments)
{
    const std::string path = folder_.Path() + "reply";
    // The file has to be complete before the process is started with its path.
    EXPECT_TRUE(WriteWholeFile(path, reply));
    arguments.insert(arguments.end(), {"--serial-reply", path, "--serial-chunk", std::to_string(chunk),
                                       "--serial-gap", std::to_string(gapMs)});
    return Start(arguments);
}

std::vector<PeerFrame> SerialPeer::Frames() const
{
    std::string text;
    ReadWholeFile(folder_.Path() + "report", text);
    std::vector<PeerFrame> frames;
    size_t start = 0;
    // Only lines closed by a newline count; a last line still being written is left for a later
    // call.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        PeerFrame f;
        f.check = ValueOf(line, "check");
        // Without a check value the line is kept whole, and its numbers stay 0.
        if (f.check.empty()) {
            f.frame = line;
            frames.push_back(f);
            continue;
        }
        f.frame = ValueOf(line, "frame");
        f.checksum = ValueOf(line, "checksum");
        f.baud = std::atoi(ValueOf(line, "baud").c_str());
        f.dataBits = std::atoi(ValueOf(line, "databits").c_str());
        f.parity = ValueOf(line, "parity");
        f.stopBits = std::atoi(ValueOf(line, "stopbits").c_str());
        frames.push_back(f);
    }
    return frames;
}

std::string SerialPeer::TtyPath() const
{
    char target[4096];
    const ssize_t n = ::readlink((PortFolder() + "COM1").c_str(), target, sizeof target);
    // readlink adds no terminating null, so the length comes from its result; a failure (-1) gives
    // an empty string.
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}
