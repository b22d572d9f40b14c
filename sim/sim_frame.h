#pragma once
// The simulated sensor's own frame codec, kept apart from the PC's link library so that
// each side is checked against the frame tables and not against itself.
//   request: ':' length(8, hex) station(2, hex) command(3) data checksum(2, upper hex) CR
//   reply:   the same with a two-character status behind the command
#include <string>
#include <string_view>

// The largest frame either side handles.
inline constexpr size_t kSimMaxFrame = 248064;

struct SimRequest {
    int station = 0;
    std::string command;
    std::string data;
};

enum class SimRead { ok, closed, bad };

// Reads one request frame from the socket: closed at the end of the connection (or a read
// error), bad for a frame that breaks the format (after which the stream cannot be trusted).
SimRead ReadRequest(int socket, SimRequest& request);

// One reply frame, ready to send.
std::string EncodeReply(int station, std::string_view command, std::string_view status, std::string_view data);
// The same built in place, so a connection reuses one buffer for all its replies: BeginReply
// replaces `frame` with the head, the caller appends the data, EndFrame completes it.
void BeginReply(std::string& frame, int station, std::string_view command, std::string_view status);
void EndFrame(std::string& frame);
// One request frame, ready to send (what a sensor pushes to the PC has this shape).
std::string EncodeRequest(int station, std::string_view command, std::string_view data);

struct SimReplyFrame {
    int station = 0;
    std::string command;
    std::string status;
    std::string data;
};

enum class SimTake { more, ok, bad };

// Takes the reply frame at the front of `bytes`, received so far, and removes it from them:
// more when the frame is not complete yet, bad for a frame that breaks the format.
SimTake TakeReply(std::string& bytes, SimReplyFrame& reply);
