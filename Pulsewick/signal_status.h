#pragma once
// The status numbers that an exchange reports as it goes; each is the id of the string
// shown to the user.
#include <functional>

enum SignalStatusId : int {
    kStatusStandingBy = 10,       // "The transmission is standing by."
    kStatusTransmitting = 11,     // "The command is being transmitted. "
    kStatusAwaitingResponse = 12, // "The reception of the response is standing by. "
    kStatusReceiveFailed = 105,   // "It failed in the response reception. "
    kStatusTimedOut = 106,        // "The time-out was generated while receiving the response."
    kStatusOutOfMemory = 107,     // "The memory is insufficient. "
    kStatusPortOpenFailed = 108,  // "The error occurred when the port opened. "
    kStatusSendFailed = 109,      // "The error occurred when the command was transmitted. "
};

// Receives each status as the exchange reaches it; may be empty.
using StatusCallback = std::function<void(int status)>;

// Asked between the short waits of an exchange; true gives the exchange up there, with the
// port closed and no status reported. May be empty.
using GiveUpCheck = std::function<bool()>;
