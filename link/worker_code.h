#pragma once
// Every code that travels on the message queue: WC_ codes go to the client worker (channel 1,
// a few to the result server's channel 2), WN_ notices go to the GUI (channel 0). The comment
// of each gives its text as the post operation formats it; texts are split with
// CMsgQueue::SplitArgs.
#include <cstdint>

enum WorkerCode : int32_t {
    // To the client worker (and WC_QUIT also to the result server).
    WC_QUIT = 3,                 // "": the thread ends
    WC_SEARCH = 5,               // "%d %d %d": mode, duplicate rule, station; gleanor adds " %s", its program file name
    WC_SET_STATION_IP = 6,       // "%d %d %d %d %d": the four address bytes, most significant first, station
    WC_SEND_START = 20,          // "%d %d %d %d": station, send-interval switch, interval, step
    WC_SEND_STOP = 22,           // "%d": station
    WC_ONLINE_START = 24,        // "%d %d %d %d %d %s": station, file mode, rotation unit, line limit, step, "folder"
    WC_ONLINE_STOP = 25,         // ""
    WC_SEARCH_TIMEOUT = 2001,    // "": the search's queue timer fired
    WC_INITIALIZE = 2011,        // "%d %d": station, 0
    WC_READ_VERSION = 2013,      // "%d %d": station, 0
    WC_READ_START = 2040,        // "%d %d %s": station, kind, read name
    WC_READ_FINISHED = 2041,     // ""
    WC_READ_CONNECTED = 2042,    // ""
    WC_READ_CANCEL = 2043,       // ""
    WC_READ_STOP = 2044,         // ""
    WC_READ_ERROR = 2045,        // "%d": TransferError
    WC_IMAGE_START = 2050,       // "%d %d %s": station, kind, read name
    WC_IMAGE_FINISHED = 2051,    // ""
    WC_IMAGE_CONNECTED = 2052,   // ""
    WC_IMAGE_ERROR = 2055,       // "%d": TransferError
    WC_WRITE_START = 2090,       // "%d %d %s": station, kind, write name
    WC_WRITE_FINISHED = 2091,    // ""
    WC_WRITE_CONNECTED = 2092,   // ""
    WC_WRITE_CANCEL = 2093,      // ""
    WC_WRITE_STOP = 2094,        // ""
    WC_WRITE_ERROR = 2095,       // "%d": TransferError
    WC_SEND_D10 = 2200,          // "%d": station
    WC_SEND_D11 = 2202,          // "%d": station
    WC_SEARCH_REPLY = 3001,      // "%d %d %d %d %d %s": four address bytes, station, model name (from the result server)

    // Notices to the GUI.
    WN_RESULT_STORED = 23,       // "%d %d %d %d %s": station, type, part kind, 0, empty text (result server)
    WN_ONLINE_STARTED = 26,      // ""
    WN_ONLINE_STOPPED = 27,      // ""
    WN_FRAME_RECEIVED = 28,      // "": a frame arrived (online reception or result server)
    WN_LOG_ERROR = 29,           // "%d %d %s" (LogFailure) or "": the received texts could not be written
    WN_BUSY = 2002,              // "": a sensor answered busy; the worker retries
    WN_PROGRESS_TIMER = 2003,    // "": the loader's progress dialog's queue timer
    WN_READ_FILE = 2020,         // "%d %s": station, file name
    WN_READ_FILE_DONE = 2021,    // "%d": percent
    WN_READ_FAILED = 2022,       // "%d %d %d %s": TransferError, 38, station, read name
    WN_READ_DONE = 2023,         // "%d %s": kind, read name
    WN_SETUP_STEP = 2024,        // "%d": step (gleanor's dialog to itself)
    WN_SEND_RESULT = 2027,       // "%d %d %d": result (0 or -1), step, station
    WN_READ_CANCELLED = 2028,    // ""
    WN_PART_FILE = 2030,         // "%d %s": station, name
    WN_PART_PROGRESS = 2031,     // "%d": percent
    WN_IMAGE_FAILED = 2032,      // "%d %d %s": TransferError, station, read name
    WN_IMAGE_DONE = 2033,        // "%d %s": kind, read name
    WN_IMAGE_CANCELLED = 2038,   // "": handled by the loader, never posted
    WN_SEARCH_STARTED = 2060,    // ""
    WN_SEARCH_DONE = 2063,       // "%d": stations found
    WN_SEARCH_DONE_OPTION = 2066,// "%d": stations found
    WN_SEARCH_HIT = 2067,        // "%d %d": station, last byte of its address
    WN_VERSION = 2068,           // "%d %d": station, data version
    WN_WRITE_FILE = 2070,        // "%d %s": station, file name
    WN_WRITE_PROGRESS = 2071,    // "%d": percent
    WN_OP_FAILED = 2072,         // "%d %d %s": TransferError, station, write name
    WN_WRITE_DONE = 2073,        // ""
    WN_MODE_CHANGE_START = 2074, // "%d %s": station, write name
    WN_VALUE_READ_START = 2075,  // "%d %s": station, write name
    WN_VALUE = 2076,             // "%d": value
    // "", or after a mode change "%d %d": the requests in order (six C50, then C01) that the
    // sensor accepted, and 1 when the request after them went out unanswered, else 0
    WN_WRITE_CANCELLED = 2078,
    WN_SEARCH_DUPLICATE = 2130,  // "%d %d %s": 8, duplicates, empty text
    WN_D10_RESULT = 2201,        // "%d": 0 or 48
    WN_D11_RESULT = 2203,        // "%d": 0 or 49
    WN_SERVER_LISTENING = 3000,  // "%d": the result server's listening socket
    WN_HOST_ERROR = 10000,       // "%d %d": TransferError 1 to 4, -1
    WN_TIMER_REQUEST = 10001,    // "%d %d": timer id, period in ms (CMsgQueue::RequestTimer)
    WN_TIMER_CANCEL = 10002,     // "%d": timer id
};
