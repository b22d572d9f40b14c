#pragma once
// A file that a read could not create or write (or a folder it could not make, its path ending
// in '/'), as its failure notice names it: the system's
// error number and the file's path relative to the program folder. WN_READ_FAILED and
// WN_IMAGE_FAILED carry it in place of the read name, as one double-quoted argument
// "ERRNO PATH" (a read name never holds a blank, so the two are never mistaken).
#include <optional>
#include <string>
#include <string_view>

struct ReceivedFileFailure {
    int error = 0;    // errno of the failed create or write
    std::string path; // relative to the program folder, '/' between folders
    bool operator==(const ReceivedFileFailure&) const = default;
};

// The notice argument, quotes included; empty when the failure cannot travel as one argument
// (no error, no path, or a path holding a double quote, a tab or a line end).
std::string FormatReceivedFileFailure(const ReceivedFileFailure& failure);
// The failure an argument carries once CMsgQueue::SplitArgs has taken its quotes away; none
// for a read name or anything else.
std::optional<ReceivedFileFailure> ReadReceivedFileFailure(std::string_view argument);
