// The message queue: the post family and its texts, receiving per channel, argument
// splitting, timers (directly and through the main window's stand-in), the notify callback,
// and posters and receivers on many threads.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/msg_queue.h"
#include "link/worker_code.h"
#include "platform/tick_count.h"
#include "tests/link/loopback.h"
#include "tests/support/main_window_stand_in.h"

namespace {

using namespace std::chrono_literals;

// Bounds the condition variable waits of the thread tests. A passing test goes on as soon as its
// predicate holds, so the full time is spent only when a wake-up is lost or a post hangs.
constexpr auto kLongWait = 10s;

// Takes the oldest message of a channel that holds one; fails instead of blocking on an empty one.
QueueMessage Take(CMsgQueue& queue, int channel)
{
    // After a failed check this is returned as constructed, so the caller's own expectations fail
    // too instead of the test hanging.
    QueueMessage message;
    EXPECT_GT(queue.CountMessages(channel), 0) << "nothing queued for channel " << channel;
    // EXPECT_GT does not leave the function, so the count is asked again before Receive, which
    // would wait on an empty channel. Counting and then receiving works only while no other thread
    // takes from the same channel.
    if (queue.CountMessages(channel) > 0) {
        EXPECT_EQ(queue.Receive(channel, message), 0);
    }
    return message;
}

// The three valid channels together make up the whole queue, so 0 here means that no message was
// left behind or went to a wrong channel.
int QueuedInAll(CMsgQueue& queue)
{
    return queue.CountMessages(QUEUE_GUI) + queue.CountMessages(QUEUE_WORKER) + queue.CountMessages(QUEUE_SERVER);
}

// --- The post family --------------------------------------------------------------------

struct PostCase {
    // Becomes part of the GoogleTest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<int(CMsgQueue&)> post; // from 2 to 1 with code 77
    const char* text;
};

class MsgQueuePost : public testing::TestWithParam<PostCase> {};

// Each case posts through one member of the family, and the message is then taken from channel 1.
// Text, sender, target and code must all come through unchanged by the choice of member.
TEST_P(MsgQueuePost, FormatsItsText)
{
    CMsgQueue queue;
    const uint32_t before = TickCount();
    ASSERT_EQ(GetParam().post(queue), 0);
    const uint32_t after = TickCount();
    const QueueMessage message = Take(queue, QUEUE_WORKER);
    EXPECT_STREQ(message.text, GetParam().text);
    EXPECT_EQ(message.sender, 2u);
    EXPECT_EQ(message.target, 1u);
    EXPECT_EQ(message.code, 77);
    // Comparing differences instead of the ticks themselves stays right when the 32-bit counter
    // wraps during the post: with before 0xFFFFFFFE, tick 1 and after 2, it compares 3 with 4.
    EXPECT_LE(message.tick - before, after - before) << "the tick of the post";
    EXPECT_EQ(QueuedInAll(queue), 0);
}

// The numbers are joined by single blanks and the text follows after one more blank, even when it
// is empty: 3 with "" gives "3 ", with the blank kept at the end. The text itself goes in
// verbatim, so the trailing blank of "RDA410K " and the quotes around a folder survive. Those
// quotes are what lets SplitArgs return a path with a blank as one argument.
const PostCase kPostCases[] = {
    {"Post", [](CMsgQueue& q) { return q.Post(2, 1, 77); }, ""},
    {"PostInt", [](CMsgQueue& q) { return q.PostInt(2, 1, 77, -5); }, "-5"},
    {"PostInt2", [](CMsgQueue& q) { return q.PostInt2(2, 1, 77, 10, 1000); }, "10 1000"},
    {"PostIntStr", [](CMsgQueue& q) { return q.PostIntStr(2, 1, 77, 3, "param/0001.typ"); }, "3 param/0001.typ"},
    {"PostIntStrEmptyText", [](CMsgQueue& q) { return q.PostIntStr(2, 1, 77, 3, ""); }, "3 "},
    {"PostInt3", [](CMsgQueue& q) { return q.PostInt3(2, 1, 77, 4, 1, 0); }, "4 1 0"},
    {"PostInt2Str", [](CMsgQueue& q) { return q.PostInt2Str(2, 1, 77, 8, 2, ""); }, "8 2 "},
    {"PostInt4", [](CMsgQueue& q) { return q.PostInt4(2, 1, 77, 5, 1, 100, 3); }, "5 1 100 3"},
    {"PostInt3Str", [](CMsgQueue& q) { return q.PostInt3Str(2, 1, 77, 4, 1, 0, "harvmon.exe"); },
     "4 1 0 harvmon.exe"},
    {"PostInt5", [](CMsgQueue& q) { return q.PostInt5(2, 1, 77, 192, 168, 1, 20, 31); }, "192 168 1 20 31"},
    {"PostInt4Str", [](CMsgQueue& q) { return q.PostInt4Str(2, 1, 77, 31, 12, 1, 0, ""); }, "31 12 1 0 "},
    {"PostInt5Str", [](CMsgQueue& q) { return q.PostInt5Str(2, 1, 77, 192, 168, 1, 20, 31, "RDA410K "); },
     "192 168 1 20 31 RDA410K "},
    {"QuotedFolder", [](CMsgQueue& q) { return q.PostInt5Str(2, 1, 77, 3, 0, 1, 1000, 3, "\"/tmp/on line\""); },
     "3 0 1 1000 3 \"/tmp/on line\""},
};

// The generator replaces the default numeric suffixes, so a failure names the post function
// concerned.
INSTANTIATE_TEST_SUITE_P(Family, MsgQueuePost, testing::ValuesIn(kPostCases),
                         [](const testing::TestParamInfo<PostCase>& info) { return info.param.name; });

// A text is refused whole when it would not fit; the queue stays as it was.
TEST(MsgQueue, TextLimit)
{
    // With 253 characters the number in front decides: "7 " makes 255 in all and fits, "17 " makes
    // 256 and is refused. A text of 255 characters would fit by itself, but "1 2 " in front brings
    // it to 259.
    const std::string name253(253, 'x');
    const struct {
        const char* name;
        std::function<int(CMsgQueue&)> post;
        int result;
    } cases[] = {
        {"255 characters", [&](CMsgQueue& q) { return q.PostIntStr(2, 1, 77, 7, name253); }, 0},
        {"256 characters", [&](CMsgQueue& q) { return q.PostIntStr(2, 1, 77, 17, name253); }, -1},
        {"text alone 255", [](CMsgQueue& q) { return q.PostInt2Str(2, 1, 77, 1, 2, std::string(255, 'y')); }, -1},
        {"a megabyte", [](CMsgQueue& q) { return q.PostIntStr(2, 1, 77, 1, std::string(1 << 20, 'z')); }, -1},
        {"numbers push it over",
         [](CMsgQueue& q) {
             // INT_MIN prints as 11 characters, so five of them with a blank after each take 60.
             // With 196 more the text has 256, one too many.
             return q.PostInt5Str(2, 1, 77, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, std::string(196, 'w'));
         },
         -1},
        {"numbers just fit",
         [](CMsgQueue& q) {
             // The same 60 characters and 195 more make 255, the longest text that is accepted.
             return q.PostInt5Str(2, 1, 77, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, std::string(195, 'w'));
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMsgQueue queue;
        EXPECT_EQ(c.post(queue), c.result);
        // A refused text must not be queued in a shortened form either, so the count has to stay
        // 0.
        ASSERT_EQ(queue.CountMessages(QUEUE_WORKER), c.result == 0 ? 1 : 0);
        if (c.result == 0) {
            // The length shows that an accepted text was stored to its last character, not cut at
            // the limit.
            EXPECT_EQ(std::strlen(Take(queue, QUEUE_WORKER).text), 255u);
        }
    }
}

TEST(MsgQueue, ChannelsOutsideZeroToTwoAreRefused)
{
    CMsgQueue queue;
    QueueMessage message;
    // -1 and 3 lie directly beside the valid range, 1000 far outside it. Receive has to refuse
    // such a channel at once, since no message could ever arrive to end its wait.
    for (const int channel : {-1, 3, 1000}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(queue.Post(0, channel, WC_QUIT), -1);
        EXPECT_EQ(queue.PostInt5Str(0, channel, WC_SEARCH_REPLY, 1, 2, 3, 4, 5, "x"), -1);
        EXPECT_EQ(queue.Receive(channel, message), -1);
        EXPECT_EQ(queue.CountMessages(channel), -1);
        EXPECT_EQ(queue.HasMessage(channel, WC_QUIT), -1);
        EXPECT_EQ(queue.RequestTimer(channel, WC_SEARCH_TIMEOUT, 1000), -1);
    }
    // An accepted request posts WN_TIMER_REQUEST to channel 0, so an empty queue shows that the
    // channel was checked before anything was posted.
    EXPECT_EQ(QueuedInAll(queue), 0) << "a refused timer asks the GUI for nothing";
}

// What a waiter polls beside its socket: readable for every message of its own channel,
// including one queued before it first asked for the descriptor, and for no other channel's.
TEST(MsgQueue, TheArrivalDescriptorTellsEveryMessageOfItsChannel)
{
    CMsgQueue queue;
    // A timeout of 0 makes poll report the present state without waiting. Testing POLLIN as well
    // keeps an error state from passing as readable.
    const auto readable = [](int descriptor) {
        pollfd entry{descriptor, POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
    };
    // Posted before any descriptor has been asked for, so the first call of ArrivalDescriptor has
    // to signal what is already waiting.
    ASSERT_EQ(queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT), 0);
    const int worker = queue.ArrivalDescriptor(QUEUE_WORKER);
    ASSERT_GE(worker, 0);
    EXPECT_TRUE(readable(worker)) << "a message queued before the descriptor was asked for";
    // Only the signal is cleared; the quit itself stays queued. Readable therefore means that
    // something arrived since the last clearing, not that the channel holds a message, so a waiter
    // must look into the queue after clearing.
    CMsgQueue::ClearArrival(worker);
    EXPECT_FALSE(readable(worker));
    EXPECT_EQ(queue.ArrivalDescriptor(QUEUE_WORKER), worker) << "asked again: the same descriptor, no new signal";
    EXPECT_FALSE(readable(worker));

    // Neither of these posts may touch the worker's descriptor. The second one also serves below,
    // as the message that waits before the server asks for its own.
    ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_FRAME_RECEIVED), 0);
    ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_SERVER, WC_QUIT), 0);
    EXPECT_FALSE(readable(worker)) << "messages for the other channels";
    // The channel still holds the first quit, so this shows that a post signals on a channel that
    // is not empty as well.
    ASSERT_EQ(queue.PostInt(QUEUE_GUI, QUEUE_WORKER, WC_QUIT, 1), 0);
    EXPECT_TRUE(readable(worker));

    const int server = queue.ArrivalDescriptor(QUEUE_SERVER);
    ASSERT_GE(server, 0);
    // Each channel needs a descriptor of its own; with a shared one, clearing the worker's signal
    // would also swallow the server's.
    EXPECT_NE(server, worker);
    EXPECT_TRUE(readable(server)) << "the server's quit was queued before it asked";
    EXPECT_EQ(queue.ArrivalDescriptor(7), -1);
}

// --- Splitting a text into arguments ------------------------------------------------------

struct SplitCase {
    // Copied into a writable buffer before splitting, because SplitArgs takes a char pointer that
    // is not const.
    const char* text;
    std::vector<std::string> args;
};

TEST(MsgQueue, SplitArgs)
{
    // Blanks and tabs separate arguments, and runs of them count as one. A quote at the start of
    // an argument opens a group that keeps its blanks and loses its quotes; what follows the
    // closing quote up to the next blank is dropped, so "a b"c yields a b. Inside an argument a
    // quoted part also keeps its blanks, but the quotes stay. An unclosed group runs to the end of
    // the text, and an empty pair of quotes gives an empty argument.
    const SplitCase cases[] = {
        {"", {}},
        {" \t  \t", {}},
        {"2040", {"2040"}},
        {"1 6 *.typ", {"1", "6", "*.typ"}},
        {"  12\t34   56 ", {"12", "34", "56"}},
        {"8 3 ", {"8", "3"}},
        {"3 0 1 1000 3 \"/tmp/on line/out\" 9", {"3", "0", "1", "1000", "3", "/tmp/on line/out", "9"}},
        {"5 \"tab\there\"", {"5", "tab\there"}},
        {"1 \"unclosed group runs\tto the end", {"1", "unclosed group runs\tto the end"}},
        {"a\"b c\"d e", {"a\"b c\"d", "e"}},
        {"\"a b\"c d", {"a b", "d"}},
        {"\"\" x", {"", "x"}},
        // Code page 932 text: no byte of it is taken for a blank or a tab.
        {"7 \x83\x65\x83\x58\x83\x67 \"\xFF\xFE x\"", {"7", "\x83\x65\x83\x58\x83\x67", "\xFF\xFE x"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Zero-filled and copied with one byte to spare, since strncpy writes no terminator when
        // the source fills the given length.
        char buffer[CMsgQueue::kArgBufferSize] = {};
        std::strncpy(buffer, c.text, sizeof buffer - 1);
        char* args[CMsgQueue::kMaxArgs] = {};
        const int count = CMsgQueue::SplitArgs(buffer, args);
        // A wrong count has to end the test here, because the loop below indexes the expected
        // arguments by `count`.
        ASSERT_EQ(count, static_cast<int>(c.args.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(args[i], c.args[static_cast<size_t>(i)]) << "argument " << i;
    }
    char* args[CMsgQueue::kMaxArgs] = {};
    // A null text counts as one without arguments.
    EXPECT_EQ(CMsgQueue::SplitArgs(nullptr, args), 0);
}

TEST(MsgQueue, SplitArgsFillsNoMoreThanItIsGiven)
{
    char text[] = "0 1 2 3 4 5 6 7 8 9 10 11";
    // Two slots more than SplitArgs is told about, so a write past the limit lands in memory the
    // test owns and can be seen.
    std::array<char*, CMsgQueue::kMaxArgs + 2> args{};
    char sentinel[] = "untouched";
    args[CMsgQueue::kMaxArgs] = sentinel;
    // The text holds twelve numbers, but the span covers only the first kMaxArgs slots. The result
    // is the number of slots filled, not the number of arguments in the text.
    EXPECT_EQ(CMsgQueue::SplitArgs(text, std::span(args).first(CMsgQueue::kMaxArgs)), CMsgQueue::kMaxArgs);
    EXPECT_STREQ(args[9], "9");
    // Compares the pointer, so even an overwrite with an equal text would be noticed.
    EXPECT_EQ(args[CMsgQueue::kMaxArgs], sentinel);
}

// --- The edge cases of receiving, notifying and timers ------------------------------------

struct QueueCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever a case needs
    // must come through `queue`.
    void (*run)(CMsgQueue& queue);
};

class MsgQueueEdge : public testing::TestWithParam<QueueCase> {};

TEST_P(MsgQueueEdge, Holds)
{
    // Each case gets a fresh queue. The timer cases rely on it: they expect the first registration
    // to get id 10.
    CMsgQueue queue;
    GetParam().run(queue);
}

// The cases write channels as plain numbers: 0 for the GUI, 1 for the worker and 2 for the server.
// Timer requests show up as messages on channel 0 whose text is the id and the interval, and that
// is how the cases learn which id was given.
const QueueCase kEdgeCases[] = {
    {"InterleavedChannelsEachKeepTheirOrder",
     [](CMsgQueue& queue) {
         // The posts alternate between the channels, while the takes below follow another pattern.
         // Order is promised only within a channel, so a take from one must pass over older
         // messages of the other.
         ASSERT_EQ(queue.PostInt(0, 1, WC_READ_START, 1), 0);
         ASSERT_EQ(queue.PostInt(0, 2, WC_QUIT, 1), 0);
         ASSERT_EQ(queue.PostInt(0, 1, WC_READ_START, 2), 0);
         ASSERT_EQ(queue.PostInt(0, 2, WC_QUIT, 2), 0);
         ASSERT_EQ(queue.PostInt(0, 1, WC_READ_START, 3), 0);
         EXPECT_EQ(queue.CountMessages(1), 3);
         EXPECT_EQ(queue.CountMessages(2), 2);
         EXPECT_STREQ(Take(queue, 1).text, "1");
         EXPECT_STREQ(Take(queue, 2).text, "1");
         EXPECT_STREQ(Take(queue, 2).text, "2");
         EXPECT_STREQ(Take(queue, 1).text, "2");
         EXPECT_STREQ(Take(queue, 1).text, "3");
         EXPECT_EQ(QueuedInAll(queue), 0);
     }},
    {"HasMessageLooksAtChannelAndCode",
     [](CMsgQueue& queue) {
         // The answer is 1 or 0 for a valid channel. The checks below change the channel and the
         // code one at a time, so a match on only one of them would be noticed.
         EXPECT_EQ(queue.HasMessage(1, WC_READ_CANCEL), 0);
         ASSERT_EQ(queue.Post(0, 1, WC_READ_CANCEL), 0);
         EXPECT_EQ(queue.HasMessage(1, WC_READ_CANCEL), 1);
         EXPECT_EQ(queue.HasMessage(2, WC_READ_CANCEL), 0);
         EXPECT_EQ(queue.HasMessage(1, WC_WRITE_CANCEL), 0);
         EXPECT_EQ(Take(queue, 1).code, WC_READ_CANCEL);
         EXPECT_EQ(queue.HasMessage(1, WC_READ_CANCEL), 0);
     }},
    {"FiveGuiMessagesWakeTheWindowFiveTimes",
     [](CMsgQueue& queue) {
         // The window has to exist before the first post, as the test counts one notification for
         // each message to channel 0.
         MainWindowStandIn window(queue);
         for (int i = 0; i < 5; ++i)
             ASSERT_EQ(queue.PostInt(1, 0, WN_READ_FILE_DONE, i * 5), 0);
         ASSERT_EQ(queue.Post(0, 1, WC_READ_CONNECTED), 0);
         ASSERT_EQ(queue.Post(0, 2, WC_QUIT), 0);
         // Waits for all five messages before the count and the texts are read, since the window
         // takes them on its own.
         ASSERT_TRUE(window.WaitForCode(WN_READ_FILE_DONE, 5));
         EXPECT_EQ(window.Notifies(), 5) << "posts to channels 1 and 2 wake nobody";
         const std::vector<QueueMessage> taken = window.Messages();
         ASSERT_EQ(taken.size(), 5u);
         for (size_t i = 0; i < taken.size(); ++i)
             EXPECT_EQ(taken[i].text, std::to_string(i * 5));
         EXPECT_EQ(queue.CountMessages(0), 0);
         EXPECT_EQ(queue.CountMessages(1), 1);
     }},
    {"SameChannelAndCodeShareAnIdAndAskTwice",
     [](CMsgQueue& queue) {
         ASSERT_EQ(queue.RequestTimer(1, WC_SEARCH_TIMEOUT, 1000), 0);
         // Channel and code together identify a registration, so this request gets id 10 again. It
         // is still posted, because the new interval has to reach the window.
         ASSERT_EQ(queue.RequestTimer(1, WC_SEARCH_TIMEOUT, 500), 0);
         const QueueMessage first = Take(queue, 0);
         const QueueMessage second = Take(queue, 0);
         EXPECT_EQ(first.code, WN_TIMER_REQUEST);
         EXPECT_EQ(first.sender, 1u);
         EXPECT_STREQ(first.text, "10 1000");
         EXPECT_EQ(second.code, WN_TIMER_REQUEST);
         EXPECT_STREQ(second.text, "10 500");
     }},
    {"NewRegistrationsTakeTheSmallestFreeId",
     [](CMsgQueue& queue) {
         ASSERT_EQ(queue.RequestTimer(1, WC_SEARCH_TIMEOUT, 1000), 0);
         ASSERT_EQ(queue.RequestTimer(0, WN_PROGRESS_TIMER, 500), 0);
         // Shares its channel with the first registration but not its code, so it needs an id of
         // its own. Ids are given upwards from 10: 10, 11, 12.
         ASSERT_EQ(queue.RequestTimer(1, WC_READ_CONNECTED, 10), 0);
         EXPECT_STREQ(Take(queue, 0).text, "10 1000");
         EXPECT_STREQ(Take(queue, 0).text, "11 500");
         EXPECT_STREQ(Take(queue, 0).text, "12 10");
         // Leaves a gap between 10 and 12. The next new registration must fill it with 11 instead
         // of going on to 13.
         EXPECT_EQ(queue.RemoveTimer(11), 0);
         ASSERT_EQ(queue.RequestTimer(2, WC_QUIT, 20), 0);
         EXPECT_STREQ(Take(queue, 0).text, "11 20");
         // This pair still holds id 12 from above, so it keeps that id and only the interval
         // changes, from 10 to 30.
         ASSERT_EQ(queue.RequestTimer(1, WC_READ_CONNECTED, 30), 0);
         EXPECT_STREQ(Take(queue, 0).text, "12 30") << "still registered";
     }},
    {"OnTimerPostsTheRegisteredCodeFromChannelZero",
     [](CMsgQueue& queue) {
         ASSERT_EQ(queue.RequestTimer(1, WC_SEARCH_TIMEOUT, 1000), 0);
         // Removes the request, so that only what OnTimer posts is left to look at.
         Take(queue, 0);
         EXPECT_EQ(queue.OnTimer(10), 0);
         const QueueMessage fired = Take(queue, 1);
         EXPECT_EQ(fired.code, WC_SEARCH_TIMEOUT);
         // The message carries sender 0 although the worker asked for the timer: a firing counts
         // as sent by the GUI channel.
         EXPECT_EQ(fired.sender, 0u);
         EXPECT_STREQ(fired.text, "");
     }},
    {"OnTimerOfARemovedIdPostsNothing",
     [](CMsgQueue& queue) {
         ASSERT_EQ(queue.RequestTimer(1, WC_SEARCH_TIMEOUT, 1000), 0);
         Take(queue, 0);
         EXPECT_EQ(queue.RemoveTimer(10), 0);
         // A timer can fire just after its registration went. That counts as success, not as an
         // error, and posts nothing; the same holds for 4711, an id that was never given.
         EXPECT_EQ(queue.OnTimer(10), 0);
         EXPECT_EQ(queue.OnTimer(4711), 0);
         EXPECT_EQ(QueuedInAll(queue), 0);
         EXPECT_EQ(queue.RemoveTimer(10), 0) << "removing twice changes nothing";
     }},
    {"The33rdRegistrationIsRefusedWithoutARequest",
     [](CMsgQueue& queue) {
         // The codes differ, so each request takes a registration of its own. The requests also
         // stay queued on channel 0, which works because the queue has room for more messages than
         // there are timers.
         for (int i = 0; i < CMsgQueue::kMaxTimers; ++i)
             ASSERT_EQ(queue.RequestTimer(1, 5000 + i, 100), 0) << i;
         // The full table refuses the request before anything is posted, which the unchanged count
         // on the next line shows.
         EXPECT_EQ(queue.RequestTimer(1, 6000, 100), -1);
         EXPECT_EQ(queue.CountMessages(0), CMsgQueue::kMaxTimers);
         for (int i = 0; i < CMsgQueue::kMaxTimers; ++i)
             EXPECT_EQ(Take(queue, 0).text, std::to_string(10 + i) + " 100");
         // One id from the middle becomes free, and the request refused before now succeeds with
         // exactly that id.
         EXPECT_EQ(queue.RemoveTimer(25), 0);
         ASSERT_EQ(queue.RequestTimer(1, 6000, 100), 0);
         EXPECT_STREQ(Take(queue, 0).text, "25 100");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, MsgQueueEdge, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

// --- Threads ------------------------------------------------------------------------------

TEST(MsgQueueThreads, ReceiveWaitsForItsOwnChannel)
{
    CMsgQueue queue;
    std::mutex mutex;
    std::condition_variable changed;
    bool received = false;
    QueueMessage message;
    // Hands the receiver's kernel id to this thread, which needs it to look up the receiver's
    // state; 0 means it has not started yet.
    std::atomic<pid_t> receiverId{0};
    std::thread receiver([&] {
        receiverId = CurrentThreadId();
        QueueMessage taken;
        // Received into a local message and copied under the mutex afterwards, so the mutex is not
        // held while the thread waits for the queue.
        queue.Receive(QUEUE_WORKER, taken);
        std::lock_guard lock(mutex);
        message = taken;
        received = true;
        changed.notify_all();
    });
    while (receiverId == 0)
        std::this_thread::yield();
    // A waiting thread sleeps in the futex call. Posting only after that ensures that the posts
    // have to wake the receiver, and that it does not simply find the message there.
    ASSERT_TRUE(WaitUntilBlockedIn(receiverId, {SYS_futex}));
    // Posted first and for the other channel: it may wake the receiver but must not end its
    // Receive. The texts 2 and 1 tell the two messages apart afterwards.
    ASSERT_EQ(queue.PostInt(0, QUEUE_SERVER, WC_QUIT, 2), 0);
    ASSERT_EQ(queue.PostInt(0, QUEUE_WORKER, WC_QUIT, 1), 0);
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, kLongWait, [&] { return received; }));
    }
    if (!received)
        queue.Post(0, QUEUE_WORKER, WC_QUIT); // a lost wake-up: a second one lets the thread end
    receiver.join();
    EXPECT_EQ(message.target, 1u);
    EXPECT_STREQ(message.text, "1");
    // The server's message is still there, so the receiver neither took nor dropped it.
    EXPECT_EQ(queue.CountMessages(QUEUE_SERVER), 1);
}

// Posters that find the 64th slot free together: one takes it, the others wait out the full
// queue and give up; the queue holds 64 whole messages.
TEST(MsgQueueThreads, PostersRacingForTheLastSlotNeverWriteA65th)
{
    CMsgQueue queue;
    // Fills 63 of the 64 slots, on a channel that the racing posters do not use, so that their one
    // message can be counted separately.
    for (int i = 0; i < CMsgQueue::kMaxMessages - 1; ++i)
        ASSERT_EQ(queue.PostInt(0, QUEUE_WORKER, WC_READ_CONNECTED, i), 0);

    // The posters spin until all of them run, so that they post at the same moment.
    constexpr int kPosters = 8;
    std::atomic<int> ready{0};
    // Each poster writes only its own element and the array is read after the joins, so it needs
    // no lock.
    std::array<int, kPosters> results{};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            ++ready;
            while (ready < kPosters)
                ;
            // Code and text both carry the poster's number, twice in the text, so a message mixed
            // from two posters would not match the winner below.
            results[static_cast<size_t>(p)] = queue.PostInt2(QUEUE_SERVER, QUEUE_SERVER, 100 + p, p, p);
        });
    for (std::thread& poster : posters)
        poster.join();

    // Nobody receives during the race, so no second slot comes free: one post returns 0 and the
    // other seven return -1.
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), -1), kPosters - 1);
    EXPECT_EQ(queue.CountMessages(QUEUE_WORKER), CMsgQueue::kMaxMessages - 1);
    ASSERT_EQ(queue.CountMessages(QUEUE_SERVER), 1);
    // The index of the only 0 is the number of the poster whose message must be in the queue.
    const int winner = static_cast<int>(std::find(results.begin(), results.end(), 0) - results.begin());
    const QueueMessage won = Take(queue, QUEUE_SERVER);
    EXPECT_EQ(won.code, 100 + winner);
    EXPECT_EQ(won.text, std::to_string(winner) + " " + std::to_string(winner));
    // The older messages have to be complete and in order, which shows that the race overwrote
    // none of them.
    for (int i = 0; i < CMsgQueue::kMaxMessages - 1; ++i) {
        const QueueMessage message = Take(queue, QUEUE_WORKER);
        EXPECT_EQ(message.code, WC_READ_CONNECTED);
        EXPECT_EQ(message.text, std::to_string(i));
    }
    EXPECT_EQ(QueuedInAll(queue), 0);
}

// A timer request that cannot be posted into a full queue leaves no registration behind.
TEST(MsgQueueThreads, ATimerRequestLostToAFullQueueFreesItsId)
{
    CMsgQueue queue;
    // All slots go to the server channel. The limit is shared by the channels, so this leaves no
    // room for a request to channel 0 either.
    for (int i = 0; i < CMsgQueue::kMaxMessages; ++i)
        ASSERT_EQ(queue.Post(0, QUEUE_SERVER, WC_QUIT), 0);
    EXPECT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_SEARCH_TIMEOUT, 1000), -1);
    EXPECT_EQ(queue.CountMessages(QUEUE_GUI), 0);
    Take(queue, QUEUE_SERVER);
    // Asks with a different code on purpose. The same pair would get id 10 even if its old
    // registration had stayed; a new pair gets 10 only when the failed request gave the id back.
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_READ_CONNECTED, 1000), 0);
    EXPECT_STREQ(Take(queue, QUEUE_GUI).text, "10 1000");
}

// Many posters and one receiver per channel: every message arrives once, whole, and in the
// order its poster sent it.
TEST(MsgQueueThreads, PostersAndReceiversOnManyThreads)
{
    CMsgQueue queue;
    constexpr int kPosters = 4;
    // Four posters with 600 messages each send 1200 to each of the two channels, far more than the
    // queue holds, so posters and receivers keep having to wait for each other.
    constexpr int kPerPoster = 600;
    std::vector<std::thread> threads;
    std::array<int, kPosters> failedPosts{};
    for (int p = 0; p < kPosters; ++p)
        threads.emplace_back([&, p] {
            // Posters 0 and 2 write to the worker channel, 1 and 3 to the server channel.
            const int channel = p % 2 == 0 ? QUEUE_WORKER : QUEUE_SERVER;
            for (int i = 0; i < kPerPoster; ++i)
                if (queue.PostInt2Str(0, channel, 1000 + p, p, i, "step") != 0)
                    ++failedPosts[static_cast<size_t>(p)];
        });
    // A poster sends to one channel and a channel has one receiver, so each of these vectors is
    // filled by a single thread and needs no lock.
    std::array<std::vector<int>, kPosters> seen;
    for (const int channel : {QUEUE_WORKER, QUEUE_SERVER})
        threads.emplace_back([&, channel] {
            // Each channel is posted to by half of the posters.
            for (int n = 0; n < kPerPoster * kPosters / 2; ++n) {
                QueueMessage message;
                if (queue.Receive(channel, message) != 0)
                    return;
                // The code names the poster. A message with a foreign code or a wrong target is
                // counted but not recorded, so the comparison at the end finds its number missing.
                const int p = message.code - 1000;
                if (p < 0 || p >= kPosters || message.target != static_cast<uint32_t>(channel))
                    continue;
                char* args[CMsgQueue::kMaxArgs];
                // The text "p i step" must split into exactly three arguments and agree with the
                // code, or the message was not delivered whole.
                if (CMsgQueue::SplitArgs(message.text, args) == 3 && std::atoi(args[0]) == p
                    && std::string(args[2]) == "step")
                    seen[static_cast<size_t>(p)].push_back(std::atoi(args[1]));
            }
        });
    // The receivers end by count, so these joins need every post to have been accepted and
    // received.
    for (std::thread& thread : threads)
        thread.join();

    for (int p = 0; p < kPosters; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(failedPosts[static_cast<size_t>(p)], 0);
        std::vector<int> expected(kPerPoster);
        for (int i = 0; i < kPerPoster; ++i)
            expected[static_cast<size_t>(i)] = i;
        // Comparing with 0 to 599 in order finds lost, repeated and reordered messages alike.
        EXPECT_EQ(seen[static_cast<size_t>(p)], expected);
    }
    EXPECT_EQ(QueuedInAll(queue), 0);
}

// The notify callback runs after the queue's mutex is released: a main window that answers at
// once, using the queue from inside the callback, does not deadlock.
TEST(MsgQueueThreads, TheNotifyCallbackMayUseTheQueue)
{
    // Shared with the posting thread, which is left behind should it hang.
    struct Shared {
        CMsgQueue queue;
        // The callback runs on the posting thread, so this vector and the next are filled there
        // and read only after that thread has been joined.
        std::vector<int> countsSeen;
        std::vector<std::string> textsTaken;
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    Shared* s = shared.get();
    // Captures the plain pointer. A shared_ptr held by a callback inside the queue it owns would
    // keep the object alive for good.
    s->queue.SetNotifyWindow([s] {
        // The message is queued before the callback runs, so the count is already 1 here.
        s->countsSeen.push_back(s->queue.CountMessages(QUEUE_GUI));
        QueueMessage message;
        if (s->queue.Receive(QUEUE_GUI, message) == 0) {
            s->textsTaken.emplace_back(message.text);
            // A post from inside the callback goes through the same lock once more. Its target is
            // the worker channel, so it does not call the callback again.
            s->queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_READ_CANCEL);
        }
    });
    // The thread holds its own shared_ptr, so the queue and the mutex outlive this test function
    // if the thread is left behind.
    std::thread poster([shared] {
        for (int i = 0; i < 3; ++i)
            shared->queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_READ_FILE_DONE, i * 5);
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->ended.notify_all();
    });
    bool ended = false;
    {
        std::unique_lock lock(s->mutex);
        ended = s->ended.wait_for(lock, kLongWait, [s] { return s->done; });
    }
    if (!ended) {
        // Joining a thread that hangs would hang the test as well, and destroying a joinable
        // std::thread ends the process. Detaching it lets the failure be reported.
        poster.detach();
        FAIL() << "a post hung in its notify callback";
    }
    poster.join();
    // Three times 1, not 1, 2, 3, because each callback takes its message before the next post.
    EXPECT_EQ(s->countsSeen, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(s->textsTaken, (std::vector<std::string>{"0", "5", "10"}));
    EXPECT_EQ(s->queue.CountMessages(QUEUE_WORKER), 3);
    s->queue.SetNotifyWindow({});
}

// --- Timers through the main window -------------------------------------------------------

TEST(MsgQueueTimers, AWorkerTimerFiresOnceAndIsRemoved)
{
    CMsgQueue queue;
    // Declared after the queue and therefore destroyed before it, so the window never refers to a
    // queue that is gone.
    MainWindowStandIn window(queue);
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_SEARCH_TIMEOUT, 20), 0);
    ASSERT_TRUE(window.WaitForFired(1));
    // Id 10 is the first one given, and it appears once: a timer fires a single time for each
    // request.
    EXPECT_EQ(window.FiredTimers(), std::vector<int32_t>{10});
    EXPECT_EQ(window.RunningTimers(), 0u);
    ASSERT_EQ(queue.CountMessages(QUEUE_WORKER), 1);
    const QueueMessage fired = Take(queue, QUEUE_WORKER);
    EXPECT_EQ(fired.code, WC_SEARCH_TIMEOUT);
    EXPECT_EQ(fired.sender, 0u);
    EXPECT_STREQ(fired.text, "");

    // The registration went with the firing: the next one gets the id again.
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_READ_CONNECTED, 60000), 0);
    // The count includes the first request, so the wait is for the second one, which is then the
    // last message taken.
    ASSERT_TRUE(window.WaitForCode(WN_TIMER_REQUEST, 2));
    EXPECT_STREQ(window.Messages().back().text, "10 60000");
}

TEST(MsgQueueTimers, AGuiTimerComesBackAsANotice)
{
    CMsgQueue queue;
    MainWindowStandIn window(queue);
    ASSERT_EQ(queue.RequestTimer(QUEUE_GUI, WN_PROGRESS_TIMER, 5), 0);
    ASSERT_TRUE(window.WaitForCode(WN_PROGRESS_TIMER));
    const std::vector<QueueMessage> taken = window.Messages();
    // The request and the firing both pass through channel 0, so the window sees two messages and
    // is notified twice.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].code, WN_TIMER_REQUEST);
    EXPECT_EQ(taken[1].code, WN_PROGRESS_TIMER);
    EXPECT_EQ(taken[1].sender, 0u);
    EXPECT_EQ(window.Notifies(), 2);
}

TEST(MsgQueueTimers, ARepeatedRequestRestartsTheSameTimer)
{
    CMsgQueue queue;
    MainWindowStandIn window(queue);
    // So long that it cannot fire during the test. If the second request started a timer of its
    // own, this one would still be listed as running at the end.
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_SEARCH_TIMEOUT, 600000), 0);
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_SEARCH_TIMEOUT, 5), 0);
    ASSERT_TRUE(window.WaitForFired(1));
    EXPECT_EQ(window.FiredTimers(), std::vector<int32_t>{10});
    EXPECT_EQ(window.RunningTimers(), 0u) << "one timer, restarted, fired once";
    EXPECT_EQ(queue.CountMessages(QUEUE_WORKER), 1);
}

TEST(MsgQueueTimers, CancelStopsTheTimerAndRemovesIt)
{
    CMsgQueue queue;
    MainWindowStandIn window(queue);
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, WC_SEARCH_TIMEOUT, 600000), 0);
    // The timer runs only after the window has taken the request, so the cancel below must not be
    // sent before that.
    ASSERT_TRUE(window.WaitForCode(WN_TIMER_REQUEST));
    EXPECT_EQ(window.RunningTimers(), 1u);
    // The text names the timer by its id, as the request did.
    ASSERT_EQ(queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_TIMER_CANCEL, 10), 0);
    ASSERT_TRUE(window.WaitForCode(WN_TIMER_CANCEL));
    EXPECT_EQ(window.RunningTimers(), 0u);
    EXPECT_TRUE(window.FiredTimers().empty());
    EXPECT_EQ(queue.CountMessages(QUEUE_WORKER), 0);
    // A different channel and code, so id 10 can come only from a freed registration and not from
    // a repeated one.
    ASSERT_EQ(queue.RequestTimer(QUEUE_SERVER, WC_QUIT, 600000), 0);
    ASSERT_TRUE(window.WaitForCode(WN_TIMER_REQUEST, 2));
    EXPECT_STREQ(window.Messages().back().text, "10 600000") << "the cancelled id is free again";
}

// The waits of a thread that is not yet the queue's reader: for a message of its channel
// (without taking it), and for the main window with an ear on its channel.
TEST(MsgQueueThreads, WaitsForAMessageOrTheMainWindow)
{
    CMsgQueue queue;
    // A wait of 0ms only reports the present state, so the checks that expect false do not slow
    // the test down.
    EXPECT_FALSE(queue.WaitForMessage(QUEUE_SERVER, 0ms));
    ASSERT_EQ(queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT), 0);
    EXPECT_FALSE(queue.WaitForMessage(QUEUE_SERVER, 0ms)) << "another channel's message";
    ASSERT_EQ(queue.Post(QUEUE_GUI, QUEUE_SERVER, WC_QUIT), 0);
    EXPECT_TRUE(queue.WaitForMessage(QUEUE_SERVER, 0ms));
    EXPECT_EQ(queue.CountMessages(QUEUE_SERVER), 1) << "nothing is taken";

    // A message for the channel ends the wait for the window: false.
    EXPECT_FALSE(queue.WaitForNotifyWindow(QUEUE_SERVER));
    // The quit has to go first, or the next wait would end on it instead of on the registration.
    Take(queue, QUEUE_SERVER);
    // The registration, made by another thread while this one waits, ends it: true.
    std::atomic<pid_t> waiterId{0};
    bool registered = false;
    std::thread waiter([&] {
        waiterId = CurrentThreadId();
        registered = queue.WaitForNotifyWindow(QUEUE_SERVER);
    });
    while (waiterId == 0)
        std::this_thread::yield();
    // Makes sure that the registration meets a thread already asleep. EXPECT is used because
    // leaving the test here would destroy a joinable thread and end the process.
    EXPECT_TRUE(WaitUntilBlockedIn(waiterId, {SYS_futex}));
    queue.SetNotifyWindow([] {});
    waiter.join();
    EXPECT_TRUE(registered);
    EXPECT_TRUE(queue.WaitForNotifyWindow(QUEUE_SERVER)) << "already registered";
}

} // namespace

namespace {

// Once the main window is gone, channel 0 takes nothing: what it held goes, the other
// channels keep their messages in order, a poster waiting for room in a queue full of
// notices is let go, and a quit always finds room. A new window opens it again.
TEST(MsgQueueThreads, AClosedWindowChannelLetsTheQuitsIn)
{
    CMsgQueue queue;
    // A plain int is enough: the callback runs on the posting thread, and the second thread's only
    // post is refused without calling it.
    int notified = 0;
    queue.SetNotifyWindow([&notified] { ++notified; });
    ASSERT_EQ(queue.PostInt(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, 1), 0);
    // Starts at 1 because the worker's message above holds one slot already: 1 and 63 notices make
    // the full 64.
    for (int i = 1; i < CMsgQueue::kMaxMessages; ++i)
        ASSERT_EQ(queue.PostInt(QUEUE_SERVER, QUEUE_GUI, WN_FRAME_RECEIVED, i), 0);
    ASSERT_EQ(notified, CMsgQueue::kMaxMessages - 1);

    // A reader's notice waits for room in the full queue.
    int waited = 0;
    std::atomic<pid_t> poster{0};
    std::thread reader([&] {
        poster = CurrentThreadId();
        waited = queue.Post(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED);
    });
    while (poster == 0)
        std::this_thread::yield();
    // The notice must already be waiting for room when the channel closes; otherwise it would only
    // show that a late post is refused.
    EXPECT_TRUE(WaitUntilBlockedIn(poster, {SYS_futex}));
    queue.CloseWindowChannel();
    reader.join();
    // Closing frees 63 slots, yet the waiting post is refused and does not slip into the room that
    // came free.
    EXPECT_EQ(waited, -1);

    EXPECT_EQ(queue.CountMessages(QUEUE_GUI), 0);
    // There is plenty of room now, so the refusal comes from the closed channel and not from a
    // full queue.
    EXPECT_EQ(queue.Post(QUEUE_SERVER, QUEUE_GUI, WN_FRAME_RECEIVED), -1);
    EXPECT_EQ(queue.CountMessages(QUEUE_GUI), 0);
    EXPECT_EQ(notified, CMsgQueue::kMaxMessages - 1);
    EXPECT_EQ(queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT), 0);
    EXPECT_EQ(queue.Post(QUEUE_GUI, QUEUE_SERVER, WC_QUIT), 0);
    // The reply posted before the closing comes first and the quit behind it, so closing channel 0
    // left the worker's order alone.
    EXPECT_EQ(Take(queue, QUEUE_WORKER).code, WC_SEARCH_REPLY);
    EXPECT_EQ(Take(queue, QUEUE_WORKER).code, WC_QUIT);
    EXPECT_EQ(Take(queue, QUEUE_SERVER).code, WC_QUIT);

    // Registering a callback is what opens the channel again. The count then goes from 63 to 64,
    // as the refused posts added nothing.
    queue.SetNotifyWindow([&notified] { ++notified; });
    EXPECT_EQ(queue.Post(QUEUE_SERVER, QUEUE_GUI, WN_FRAME_RECEIVED), 0);
    EXPECT_EQ(notified, CMsgQueue::kMaxMessages);
    EXPECT_EQ(Take(queue, QUEUE_GUI).code, WN_FRAME_RECEIVED);
}

} // namespace
