#pragma once
// A file that a read could not create or write (or a folder it could not make, its path ending
// in '/'), as its failure notice names it: the system's
// error number and the file's path relative to the program folder. WN_READ_FAILED and
// WN_IMAGE_FAILED carry it in place of the read name, as one double-quoted argument
// "ERRNO PATH" (a read name never holds a blank, so the two are never mistaken).
// A sensor that could not be reached is told the same way, by its address and tool port:
// "ERRNO @ADDRESS:PORT" (a path below the program folder never begins with '@'); the failure
// notices of the writes and of the version read (WN_OP_FAILED) carry it in place of their name.
#include <optional>
#include <string>
#include <string_view>

struct ReceivedFileFailure {
    int error = 0;    // errno of the failed create or write, or of the failed connection
    std::string path; // relative to the program folder, '/' between folders; or ADDRESS:PORT
    bool sensor = false; // the sensor at `path` could not be reached
    bool operator==(const ReceivedFileFailure&) const = default;
};

// The notice argument, quotes included; empty when the failure cannot travel as one argument
// (no error, no path, or a path holding a double quote, a tab or a line end).
std::string FormatReceivedFileFailure(const ReceivedFileFailure& failure);
// The failure an argument carries once CMsgQueue::SplitArgs has taken its quotes away; none
// for a read name or anything else.
std::optional<ReceivedFileFailure> ReadReceivedFileFailure(std::string_view argument);
