#pragma once
// The serial signal frame: ':' + byte counter + command + checksum + CR, in 8-bit text.
#include <string>
#include <string_view>

enum class ChecksumMode : int {
    Auto = 0,   // two hexadecimal digits of the sum
    Manual = 1, // none: the user types it
    Fix = 2,    // the two characters "@@"
};

// "%08X" of the characters from the first counter digit to the end of the checksum,
// followed by the command.
std::string PrependByteCounter(std::string_view command, ChecksumMode mode);
// Auto: "%02X" of the low 8 bits of the sum of the character codes; Fix: "@@"; Manual: nothing.
std::string AppendChecksum(std::string_view counted, ChecksumMode mode);
// The header ':' in front, the terminator CR behind.
std::string AddFrameMarks(std::string_view body);

// The three steps in order.
std::string BuildSignalFrame(std::string_view command, ChecksumMode mode);

// Whether the bytes received so far are the beginning of a frame that is not complete yet:
// ':' and hexadecimal digits only, short of the counter's eight, or a counter that promises
// more characters than have come (the frame is the counted characters, ':' and CR). Bytes
// that are not framed so, or a frame already as long as its counter says, owe nothing.
bool FrameAwaitsBytes(std::string_view received);
