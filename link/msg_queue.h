#pragma once
// The message queue between the GUI thread (channel 0), the client worker (channel 1) and the
// result server (channel 2): short messages of a code and a text, one wake-up per channel,
// and one-shot timers that the GUI runs for the threads that have no window. Everything lives
// in this process; one mutex guards the messages and the timers.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "platform/unique_fd.h"

enum QueueChannel : int {
    QUEUE_GUI = 0,
    QUEUE_WORKER = 1,
    QUEUE_SERVER = 2,
};
inline constexpr int QUEUE_CHANNEL_COUNT = 3;

// One queued message; also what Receive fills for its caller.
struct QueueMessage {
    uint32_t tick = 0;   // TickCount() when it was posted
    uint32_t sender = 0; // channel
    uint32_t target = 0; // channel, 0 to 2
    int32_t code = 0;    // WorkerCode
    char text[256] = {}; // zero-terminated
};
static_assert(sizeof(QueueMessage) == 272);

class CMsgQueue {
public:
    static constexpr int kMaxMessages = 64;  // in all channels together
    static constexpr int kMaxTimers = 32;
    static constexpr int kMaxText = 255;     // characters of a text; a longer one is refused
    static constexpr int kFirstTimerId = 10; // window timer ids 10 to 10,000 belong to the queue
    static constexpr int kLastTimerId = 10000;
    // How long a post waits for room in a full queue before it gives up.
    static constexpr std::chrono::milliseconds kFullWait{1000};
    // What callers split a message's text in: a copy of this size and this many arguments.
    static constexpr int kArgBufferSize = 260;
    static constexpr int kMaxArgs = 10;

    // The main window's wake-up; the window layer turns it into an event on the main window.
    using Notify = std::function<void()>;

    CMsgQueue();
    CMsgQueue(const CMsgQueue&) = delete;
    CMsgQueue& operator=(const CMsgQueue&) = delete;

    // The mutex's name, kept for diagnostics.
    static constexpr const char* MutexName() { return "Msg mutex spm"; }

    // Called once for every message queued for channel 0, after the queue's mutex is
    // released, on the posting thread; so it may itself use the queue. Empty: nobody is told.
    // A callback opens channel 0 again after CloseWindowChannel.
    void SetNotifyWindow(Notify notify);
    // The main window is gone and nothing will take channel 0 any more: what is queued for it
    // is dropped, the callback is cleared, and later posts to it are dropped at once (-1), so
    // that the threads' notices can never fill the queue and keep a WC_QUIT out.
    void CloseWindowChannel();

    // The post family: from, to and code, then what makes up the text (a text ends at its
    // first zero byte). 0, or -1 when the target is not a channel, the text would be longer
    // than kMaxText, the queue stayed full for kFullWait (the message is lost), or the target
    // is channel 0 after CloseWindowChannel.
    int Post(int from, int to, int32_t code);                                             // ""
    int PostInt(int from, int to, int32_t code, int a);                                   // "%d"
    int PostInt2(int from, int to, int32_t code, int a, int b);                           // "%d %d"
    int PostIntStr(int from, int to, int32_t code, int a, std::string_view text);         // "%d %s"
    int PostInt3(int from, int to, int32_t code, int a, int b, int c);                    // "%d %d %d"
    int PostInt2Str(int from, int to, int32_t code, int a, int b, std::string_view text); // "%d %d %s"
    int PostInt4(int from, int to, int32_t code, int a, int b, int c, int d);             // "%d %d %d %d"
    int PostInt3Str(int from, int to, int32_t code, int a, int b, int c, std::string_view text);
    int PostInt5(int from, int to, int32_t code, int a, int b, int c, int d, int e);
    int PostInt4Str(int from, int to, int32_t code, int a, int b, int c, int d, std::string_view text);
    int PostInt5Str(int from, int to, int32_t code, int a, int b, int c, int d, int e, std::string_view text);

    // Blocks until a message for the channel is queued and takes the oldest. 0, or -1 when
    // the channel does not exist.
    int Receive(int channel, QueueMessage& message);

    // A descriptor (an eventfd) that becomes readable when a message is posted for the
    // channel, so that a wait on a socket sees the message at once: the waiter reads it empty
    // (ClearArrival) before it looks at the queue, and polls it beside its socket. -1 when the
    // channel does not exist or the system gave no descriptor. Only the channels whose
    // descriptor was asked for are written to by a post (a system call, under the mutex, that
    // the other channels' posters, hundreds of result connections among them, never pay);
    // a message already queued when it is first asked for makes it readable at once.
    int ArrivalDescriptor(int channel);
    static void ClearArrival(int descriptor);

    // Waits until a message for the channel is queued, at most for the time; true when one
    // is. Takes nothing.
    bool WaitForMessage(int channel, std::chrono::milliseconds wait);
    // Waits until a notify callback is registered (true) or a message for the channel is
    // queued while none is (false): a thread that posts to channel 0 waits here for the main
    // window, and still hears its own channel meanwhile.
    bool WaitForNotifyWindow(int channel);

    // Splits a text in place at blanks and tabs; blanks and tabs between double quotes do not
    // split, and an argument that begins with a double quote loses it and ends at the next
    // one (an unclosed quote runs to the end). Fills at most args.size() entries, which point
    // into the text, and returns how many it filled.
    static int SplitArgs(char* text, std::span<char*> args);

    // The number of messages queued for the channel; -1 when the channel does not exist.
    int CountMessages(int channel);
    // 1 when a message with the code is queued for the channel, 0 when none, -1 when the
    // channel does not exist.
    int HasMessage(int channel, int32_t code);

    // Registers a one-shot timer that will post `code` to `channel` (the same channel and
    // code share one registration and its id) and asks the GUI to start it with
    // WN_TIMER_REQUEST "id period". -1 when 32 timers are registered, the channel does not
    // exist or the request could not be posted.
    int RequestTimer(int channel, int32_t code, int periodMs);
    // The GUI's timer of that id fired: posts the registered code from channel 0 to the
    // registered channel with an empty text. An unknown id posts nothing and gives 0.
    int OnTimer(int32_t id);
    // Forgets the registration of that id (none: nothing to do). Returns 0.
    int RemoveTimer(int32_t id);

private:
    struct QueueTimer {
        int channel = 0;
        int32_t code = 0;
        int32_t id = 0;
    };

    int PostText(int from, int to, int32_t code, const char* format, ...) __attribute__((format(printf, 5, 6)));
    static bool IsChannel(int channel) { return channel >= 0 && channel < QUEUE_CHANNEL_COUNT; }
    // Index of the oldest message for the channel, or -1; the caller holds the mutex.
    int FindMessage(int channel) const;
    // Index of the timer with the id, or -1; the caller holds the mutex.
    int FindTimer(int32_t id) const;

    std::mutex mutex_; // "Msg mutex spm"
    std::array<std::condition_variable, QUEUE_CHANNEL_COUNT> arrived_;
    std::condition_variable roomFreed_;
    int messageCount_ = 0;
    std::array<QueueMessage, kMaxMessages> messages_{};
    int timerCount_ = 0;
    std::array<QueueTimer, kMaxTimers> timers_{};
    std::shared_ptr<const Notify> notify_;
    bool windowChannelClosed_ = false;
    std::array<UniqueFd, QUEUE_CHANNEL_COUNT> arrivals_;
    std::array<bool, QUEUE_CHANNEL_COUNT> arrivalsWatched_{}; // under the mutex
};
