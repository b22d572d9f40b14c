#pragma once
// The display text of a raw sensor reply: the binary data of the replies that carry some
// shown as hexadecimal digits, every other reply as its text.
#include <string>

#include "dll/exports/exports.h"

// The bytes as two upper-case hexadecimal digits each, without separators; "" for a count
// of 0 or less.
std::string FormatHexBytes(const BYTE* data, int count);

// The display text of the first length bytes of frame. Reads nothing outside them: a
// frame that does not follow its command's layout (too short for a command word, a first
// field other than the 16-character reply header, a byte count that is negative or runs
// past the end) is shown as its text; a missing frame or a length of 0 or less gives "".
std::string ReplyDisplayText(const BYTE* frame, int length);
