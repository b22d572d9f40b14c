#pragma once
// Every code that travels on the message queue: WC_ codes go to the client worker (channel 1,
// a few to the result server's channel 2), WN_ notices go to the GUI (channel 0). The comment
// of each gives its text as the post operation formats it; texts are split with
// CMsgQueue::SplitArgs.
//
// The worker's promise to the GUIs
// ---------------------------------
// 1. A request ends with exactly one end notice. The requests, the notices that may come
//    before the end, and the end notices:
//
//    request                       may come before the end          ends with exactly one of
//    WC_READ_START (single read)   WN_READ_FILE, WN_READ_FILE_DONE,  WN_READ_DONE, WN_READ_FAILED,
//                                  WN_BUSY                          WN_READ_CANCELLED
//    WC_IMAGE_START (list read)    WN_PART_FILE, WN_PART_PROGRESS,   WN_IMAGE_DONE, WN_IMAGE_FAILED,
//                                  WN_BUSY                          WN_READ_CANCELLED; an unknown
//                                                                   station: WN_READ_FAILED
//    WC_WRITE_START, every kind    WN_WRITE_FILE (kinds 0, 2, 7),    WN_WRITE_DONE, WN_OP_FAILED,
//    (parameters 0, images 2,      WN_MODE_CHANGE_START (9),         WN_WRITE_CANCELLED
//    upgrade 7, mode change 9,     WN_VALUE_READ_START (10),
//    value read 10)                WN_WRITE_PROGRESS, WN_VALUE, WN_BUSY
//    WC_READ_VERSION               WN_BUSY                          WN_VERSION, WN_OP_FAILED (9), or
//                                                                   the notice of a cancel (3.)
//    WC_SEARCH                     WN_SEARCH_STARTED, WN_SEARCH_HIT  modes 0 to 3 and 7: WN_SEARCH_DONE
//                                                                   or WN_OP_FAILED (8); mode 4:
//                                                                   WN_SEARCH_DONE_OPTION or
//                                                                   WN_SEARCH_DUPLICATE
//    WC_SEND_START, WC_ONLINE_START                                 WN_SEND_RESULT
//    WC_SEND_D10, WC_SEND_D11                                       WN_D10_RESULT, WN_D11_RESULT
//
//    A set-up that fails, a kind the worker refuses and an unknown station end the same way,
//    with the one failure notice (never a second one for the same request). WC_SEARCH may
//    also post WN_HOST_ERROR and still ends with its end notice; WC_INITIALIZE has no handler
//    and gets no answer, and WC_SEND_STOP and WC_ONLINE_STOP none either.
//
// 2. No end notice is dropped: whatever comes in between (a cancel, a stop, a new start, a
//    reply that arrives as the cancel does), the request's end notice is
//    posted. A new start while a transfer is outstanding ends that one first with its failure
//    notice with 15 (stopped); WC_READ_STOP and WC_WRITE_STOP do the same. Nothing of a
//    transfer comes after its end notice. The one exception is the shut-down: WC_QUIT ends
//    every wait at once and then the thread, and a request it cuts short gets no end notice
//    (the program that posts it takes no more notices).
//
// 3. A cancel (WC_READ_CANCEL or WC_WRITE_CANCEL) is answered by exactly one notice of its own,
//    WN_READ_CANCELLED or WN_WRITE_CANCELLED, also when nothing is outstanding, and that
//    notice is the last notice of the request that was outstanding when the cancel came:
//    - a transfer of the cancel's own machine (a single or list read for WC_READ_CANCEL, a
//      write of any kind for WC_WRITE_CANCEL) that has not ended, and a version read for
//      either cancel, ends with the cancel's notice: one notice is the request's end and the
//      cancel's answer;
//    - a transfer of the other machine (the Write mode's read of the sensor's system file,
//      cancelled with WC_WRITE_CANCEL) stops at once and ends with its own end notice first:
//      done when all it read had arrived whole before the cancel, else failed with 15
//      (stopped) or with the failure it had met; the cancel's notice follows;
//    - a request that had ended already has posted its end notice; the cancel's notice
//      follows it. So has one whose work went whole before the cancel was taken (a firmware
//      upgrade's started file, finished as it must be; a reply that came as the cancel did):
//      its done notice comes first.
//    So a GUI that has posted a cancel waits for the cancel's notice: an end notice that comes
//    before it is the outstanding request's end, and after it nothing of that request comes.
//    A search is not cut short by a cancel (the GUIs do not cancel one): it ends at its time.
//    Every wait of the worker (a connect, a send, a reply, a pause, a busy repetition) looks
//    up from a cancel as soon as it is posted; a firmware upgrade lets its started file finish.
//
// 4. A read whose received file could not be created (39) or written (40) names the file and
//    the cause: WN_READ_FAILED and WN_IMAGE_FAILED then carry, in place of the read name, one
//    double-quoted argument "ERRNO PATH" (ReceivedFileFailure, link/received_file_failure.h),
//    the path relative to the program folder. A working folder of temp/ that could not be made
//    travels the same way under the read's own failure (41, or 34 for a group's folder), its
//    path ending in '/'. A list read of images or type files stops asking once a file could
//    not be written.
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
    WC_READ_FINISHED = 2041,     // "%d": the set-up's number (the worker to itself)
    WC_READ_CONNECTED = 2042,    // "%d": the set-up's number
    WC_READ_CANCEL = 2043,       // ""
    WC_READ_STOP = 2044,         // ""
    WC_READ_ERROR = 2045,        // "%d %d": TransferError, the set-up's number (the worker to itself)
    WC_IMAGE_START = 2050,       // "%d %d %s": station, kind, read name
    WC_IMAGE_FINISHED = 2051,    // "%d": the set-up's number
    WC_IMAGE_CONNECTED = 2052,   // "%d": the set-up's number
    WC_IMAGE_ERROR = 2055,       // "%d %d": TransferError, the set-up's number
    WC_WRITE_START = 2090,       // "%d %d %s": station, kind, write name
    WC_WRITE_FINISHED = 2091,    // "%d": the set-up's number
    WC_WRITE_CONNECTED = 2092,   // "%d": the set-up's number
    WC_WRITE_CANCEL = 2093,      // ""
    WC_WRITE_STOP = 2094,        // ""
    WC_WRITE_ERROR = 2095,       // "%d %d": TransferError, the set-up's number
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
    WN_READ_FAILED = 2022,       // "%d %d %d %s": TransferError, 38, station, read name (or the file failure, 4.)
    WN_READ_DONE = 2023,         // "%d %s": kind, read name
    WN_SETUP_STEP = 2024,        // "%d": step (gleanor's dialog to itself)
    WN_SEND_RESULT = 2027,       // "%d %d %d": result (0 or -1), step, station
    WN_READ_CANCELLED = 2028,    // ""
    WN_PART_FILE = 2030,         // "%d %s": station, name
    WN_PART_PROGRESS = 2031,     // "%d": percent
    WN_IMAGE_FAILED = 2032,      // "%d %d %s": TransferError, station, read name (or the file failure, 4.)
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
    // sensor accepted, and 1 when the request after them went out unanswered, else 0; after a
    // setting-data write "0 1" when its closing D41 was not answered with success
    WN_WRITE_CANCELLED = 2078,
    WN_SEARCH_DUPLICATE = 2130,  // "%d %d %s": 8, duplicates, empty text
    WN_D10_RESULT = 2201,        // "%d": 0 or 48
    WN_D11_RESULT = 2203,        // "%d": 0 or 49
    WN_SERVER_LISTENING = 3000,  // "%d": the result server's listening socket
    WN_HOST_ERROR = 10000,       // "%d %d": TransferError 1 to 4, -1
    WN_TIMER_REQUEST = 10001,    // "%d %d": timer id, period in ms (CMsgQueue::RequestTimer)
    WN_TIMER_CANCEL = 10002,     // "%d": timer id
};
