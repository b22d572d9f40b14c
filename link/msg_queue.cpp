#include "link/msg_queue.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/eventfd.h>

#include "link/worker_code.h"
#include "platform/tick_count.h"

CMsgQueue::CMsgQueue()
{
    for (UniqueFd& arrival : arrivals_)
        arrival.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
}

int CMsgQueue::ArrivalDescriptor(int channel)
{
    if (!IsChannel(channel))
        return -1;
    const UniqueFd& arrival = arrivals_[static_cast<size_t>(channel)];
    std::lock_guard lock(mutex_);
    bool& watched = arrivalsWatched_[static_cast<size_t>(channel)];
    if (arrival && !watched) {
        watched = true;
        if (FindMessage(channel) >= 0)
            eventfd_write(arrival.Get(), 1);
    }
    return arrival.Get();
}

void CMsgQueue::ClearArrival(int descriptor)
{
    eventfd_t count = 0;
    if (descriptor >= 0)
        eventfd_read(descriptor, &count);
}

void CMsgQueue::SetNotifyWindow(Notify notify)
{
    // Kept behind a shared pointer, so that a post takes its copy under the mutex without
    // copying the callable.
    auto shared = notify ? std::make_shared<const Notify>(std::move(notify)) : nullptr;
    std::lock_guard lock(mutex_);
    if (shared)
        windowChannelClosed_ = false;
    notify_ = std::move(shared);
    // Threads waiting for the main window wait on their channel's wake-up.
    for (std::condition_variable& arrived : arrived_)
        arrived.notify_all();
}

void CMsgQueue::CloseWindowChannel()
{
    std::lock_guard lock(mutex_);
    windowChannelClosed_ = true;
    notify_ = nullptr;
    const auto end = std::remove_if(messages_.begin(), messages_.begin() + messageCount_, [](const QueueMessage& m) {
        return m.target == static_cast<uint32_t>(QUEUE_GUI);
    });
    messageCount_ = static_cast<int>(end - messages_.begin());
    // Posters waiting for room find it, or find their channel closed.
    roomFreed_.notify_all();
}

int CMsgQueue::PostText(int from, int to, int32_t code, const char* format, ...)
{
    if (!IsChannel(to))
        return -1;
    // Formatted before the lock is taken; a text that does not fit is refused whole.
    char text[sizeof QueueMessage::text];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0 || length > kMaxText)
        return -1;

    std::shared_ptr<const Notify> notify;
    {
        std::unique_lock lock(mutex_);
        // Tested under the mutex, so posters that find the 64th slot free together never
        // write a 65th.
        const bool toWindow = to == QUEUE_GUI;
        if (!roomFreed_.wait_for(lock, kFullWait,
                                 [&] { return messageCount_ < kMaxMessages || (toWindow && windowChannelClosed_); })
            || (toWindow && windowChannelClosed_))
            return -1;
        QueueMessage& message = messages_[static_cast<size_t>(messageCount_)];
        message.tick = TickCount();
        message.sender = static_cast<uint32_t>(from);
        message.target = static_cast<uint32_t>(to);
        message.code = code;
        std::memcpy(message.text, text, static_cast<size_t>(length) + 1);
        ++messageCount_;
        arrived_[static_cast<size_t>(to)].notify_all();
        // Written after the message is in place: a waiter that wakes finds it.
        if (arrivalsWatched_[static_cast<size_t>(to)])
            eventfd_write(arrivals_[static_cast<size_t>(to)].Get(), 1);
        if (to == QUEUE_GUI)
            notify = notify_;
    }
    // Outside the mutex, so the GUI's handler never waits for a thread that is posting.
    if (notify)
        (*notify)();
    return 0;
}

namespace {

// The precision that prints a whole text with "%.*s"; a text too long for the queue keeps
// one character more than fits, so that the post refuses it.
int Precision(std::string_view text)
{
    return static_cast<int>(std::min(text.size(), static_cast<size_t>(CMsgQueue::kMaxText) + 1));
}

} // namespace

int CMsgQueue::Post(int from, int to, int32_t code)
{
    return PostText(from, to, code, "%s", "");
}

int CMsgQueue::PostInt(int from, int to, int32_t code, int a)
{
    return PostText(from, to, code, "%d", a);
}

int CMsgQueue::PostInt2(int from, int to, int32_t code, int a, int b)
{
    return PostText(from, to, code, "%d %d", a, b);
}

int CMsgQueue::PostIntStr(int from, int to, int32_t code, int a, std::string_view text)
{
    return PostText(from, to, code, "%d %.*s", a, Precision(text), text.data());
}

int CMsgQueue::PostInt3(int from, int to, int32_t code, int a, int b, int c)
{
    return PostText(from, to, code, "%d %d %d", a, b, c);
}

int CMsgQueue::PostInt2Str(int from, int to, int32_t code, int a, int b, std::string_view text)
{
    return PostText(from, to, code, "%d %d %.*s", a, b, Precision(text), text.data());
}

int CMsgQueue::PostInt4(int from, int to, int32_t code, int a, int b, int c, int d)
{
    return PostText(from, to, code, "%d %d %d %d", a, b, c, d);
}

int CMsgQueue::PostInt3Str(int from, int to, int32_t code, int a, int b, int c, std::string_view text)
{
    return PostText(from, to, code, "%d %d %d %.*s", a, b, c, Precision(text), text.data());
}

int CMsgQueue::PostInt5(int from, int to, int32_t code, int a, int b, int c, int d, int e)
{
    return PostText(from, to, code, "%d %d %d %d %d", a, b, c, d, e);
}

int CMsgQueue::PostInt4Str(int from, int to, int32_t code, int a, int b, int c, int d, std::string_view text)
{
    return PostText(from, to, code, "%d %d %d %d %.*s", a, b, c, d, Precision(text), text.data());
}

int CMsgQueue::PostInt5Str(int from, int to, int32_t code, int a, int b, int c, int d, int e, std::string_view text)
{
    return PostText(from, to, code, "%d %d %d %d %d %.*s", a, b, c, d, e, Precision(text), text.data());
}

int CMsgQueue::FindMessage(int channel) const
{
    for (int i = 0; i < messageCount_; ++i)
        if (messages_[static_cast<size_t>(i)].target == static_cast<uint32_t>(channel))
            return i;
    return -1;
}

int CMsgQueue::Receive(int channel, QueueMessage& message)
{
    if (!IsChannel(channel))
        return -1;
    std::unique_lock lock(mutex_);
    int at = -1;
    arrived_[static_cast<size_t>(channel)].wait(lock, [&] { return (at = FindMessage(channel)) >= 0; });
    message = messages_[static_cast<size_t>(at)];
    // Later messages move down one slot, so every channel keeps its posting order.
    std::copy(messages_.begin() + at + 1, messages_.begin() + messageCount_, messages_.begin() + at);
    if (messageCount_-- == kMaxMessages)
        roomFreed_.notify_all();
    return 0;
}

bool CMsgQueue::WaitForMessage(int channel, std::chrono::milliseconds wait)
{
    if (!IsChannel(channel))
        return false;
    std::unique_lock lock(mutex_);
    return arrived_[static_cast<size_t>(channel)].wait_for(lock, wait, [&] { return FindMessage(channel) >= 0; });
}

bool CMsgQueue::WaitForNotifyWindow(int channel)
{
    if (!IsChannel(channel))
        return false;
    std::unique_lock lock(mutex_);
    arrived_[static_cast<size_t>(channel)].wait(lock, [&] { return notify_ || FindMessage(channel) >= 0; });
    return notify_ != nullptr;
}

int CMsgQueue::SplitArgs(char* text, std::span<char*> args)
{
    if (text == nullptr)
        return 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // The quotes pair up across the whole text; blanks and tabs inside a pair do not split.
    // No byte is set aside as a marker, so every byte of a code page 932 text survives.
    size_t count = 0;
    bool quoted = false;
    char* p = text;
    while (*p != '\0') {
        while (isBlank(*p))
            ++p;
        if (*p == '\0')
            break;
        char* start = p;
        while (*p != '\0' && (quoted || !isBlank(*p))) {
            if (*p == '"')
                quoted = !quoted;
            ++p;
        }
        if (*p != '\0')
            *p++ = '\0';
        if (*start == '"') {
            ++start;
            if (char* close = std::strchr(start, '"'))
                *close = '\0';
        }
        if (count == args.size())
            break;
        args[count++] = start;
    }
    return static_cast<int>(count);
}

int CMsgQueue::CountMessages(int channel)
{
    if (!IsChannel(channel))
        return -1;
    std::lock_guard lock(mutex_);
    int count = 0;
    for (int i = 0; i < messageCount_; ++i)
        if (messages_[static_cast<size_t>(i)].target == static_cast<uint32_t>(channel))
            ++count;
    return count;
}

int CMsgQueue::HasMessage(int channel, int32_t code)
{
    if (!IsChannel(channel))
        return -1;
    std::lock_guard lock(mutex_);
    for (int i = 0; i < messageCount_; ++i) {
        const QueueMessage& message = messages_[static_cast<size_t>(i)];
        if (message.target == static_cast<uint32_t>(channel) && message.code == code)
            return 1;
    }
    return 0;
}

int CMsgQueue::FindTimer(int32_t id) const
{
    for (int j = 0; j < timerCount_; ++j)
        if (timers_[static_cast<size_t>(j)].id == id)
            return j;
    return -1;
}

int CMsgQueue::RequestTimer(int channel, int32_t code, int periodMs)
{
    if (!IsChannel(channel))
        return -1;
    int32_t id = 0;
    bool added = false;
    {
        std::lock_guard lock(mutex_);
        if (timerCount_ >= kMaxTimers)
            return -1;
        for (int j = 0; j < timerCount_ && id == 0; ++j) {
            const QueueTimer& timer = timers_[static_cast<size_t>(j)];
            if (timer.channel == channel && timer.code == code)
                id = timer.id;
        }
        if (id == 0) {
            // The smallest free id; with at most 32 registrations it is never beyond 41.
            id = kFirstTimerId;
            while (FindTimer(id) >= 0)
                ++id;
            timers_[static_cast<size_t>(timerCount_++)] = {channel, code, id};
            added = true;
        }
    }
    if (PostInt2(channel, QUEUE_GUI, WN_TIMER_REQUEST, id, periodMs) == 0)
        return 0;
    // Nobody will start this timer, so nobody would ever remove it: a lost request must not
    // use up a registration for good.
    if (added)
        RemoveTimer(id);
    return -1;
}

int CMsgQueue::OnTimer(int32_t id)
{
    QueueTimer timer;
    {
        std::lock_guard lock(mutex_);
        const int at = FindTimer(id);
        if (at < 0)
            return 0;
        timer = timers_[static_cast<size_t>(at)];
    }
    return Post(QUEUE_GUI, timer.channel, timer.code);
}

int CMsgQueue::RemoveTimer(int32_t id)
{
    std::lock_guard lock(mutex_);
    const int at = FindTimer(id);
    if (at >= 0) {
        std::copy(timers_.begin() + at + 1, timers_.begin() + timerCount_, timers_.begin() + at);
        --timerCount_;
    }
    return 0;
}
