#pragma once
// The frame every TCP exchange with a sensor travels in:
//   ':'  length "%08x"  station "%02x"  command (3)  [status (2), replies only]  data  checksum "%02X"  CR
// The length field counts every byte after the ':' up to the checksum's second digit; the
// checksum is the byte sum, modulo 256, of everything between the ':' and the checksum.
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

// The size of every frame buffer and of the socket send and receive buffers.
inline constexpr int LINK_BUFFER_SIZE = 248064;
// File bytes in one block frame; with its block header it stays inside LINK_BUFFER_SIZE.
inline constexpr int LINK_BLOCK_SIZE = 247808;

inline constexpr int LINK_HEADER_SIZE = 9;        // ':' and the eight length digits
inline constexpr int LINK_STATION_OFFSET = 9;
inline constexpr int LINK_COMMAND_OFFSET = 11;
inline constexpr int LINK_STATUS_OFFSET = 14;     // replies
inline constexpr int LINK_REQUEST_DATA_OFFSET = 14;
inline constexpr int LINK_REPLY_DATA_OFFSET = 16;
inline constexpr int LINK_REQUEST_OVERHEAD = 17;  // frame bytes besides the data
inline constexpr int LINK_REPLY_OVERHEAD = 19;
inline constexpr int LINK_MAX_REQUEST_DATA = LINK_BUFFER_SIZE - LINK_REQUEST_OVERHEAD; // 248,047
inline constexpr int LINK_MAX_REPLY_DATA = LINK_BUFFER_SIZE - LINK_REPLY_OVERHEAD;     // 248,045
// The smallest length field a frame can have: a request without data.
inline constexpr unsigned LINK_MIN_LENGTH_FIELD = LINK_REQUEST_OVERHEAD - 2;

// A frame buffer with one byte more than the largest frame, so that a received frame of
// full size can still be followed by the zero byte that makes it a text.
using LinkBuffer = std::array<char, LINK_BUFFER_SIZE + 1>;

// The three characters of a frame's command ("D00", "N10"); a reply repeats the request's.
using CommandWord = std::string_view;
// A reply's two status characters: the PC's server writes them "%02d" (0 accepted, 20
// refused), the client reads a sensor's as hexadecimal.
using LinkStatus = int;

// The time-out of each single wait for a socket; nullopt waits without limit.
using LinkWait = std::optional<std::chrono::microseconds>;
