// The main window's end of the queue: one message per wake-up, dispatched by code to the
// transfer dialog (some only while a transfer runs), the station list, the busy counter and
// the timer service. Notices without the numbers they need, with numbers that are none, and
// unknown codes change nothing; a notice whose trailing text is missing carries the empty text.
#include <cstring>

#include <QtTest/QTest>

#include "link/worker_code.h"
#include "loader/main_frame.h"
#include "tests/loader/loader_fixture.h"

namespace {

constexpr int kWait = 10000;

QueueMessage Notice(int32_t code, const char* text)
{
    QueueMessage message;
    message.target = QUEUE_GUI;
    message.code = code;
    std::strncpy(message.text, text, sizeof message.text - 1);
    return message;
}

class NoticeDispatch : public LoaderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
        frame_ = app_->MainFrame();
        frame_->onTransferReply = [this](const TransferReply& reply) { replies_.push_back(reply); };
    }

    CMainFrame* frame_ = nullptr;
    std::vector<TransferReply> replies_;
};

TEST_F(NoticeDispatch, TransferNoticesReachTheTransferDialog)
{
    struct Case {
        int32_t code;
        const char* text;
        int transferState;
        bool reaches;
        TransferReply reply;
    };
    const Case cases[] = {
        {WN_READ_FILE, "3 0001.typ", 0, true, {5, 0, 3, "0001.typ"}},
        {WN_PART_FILE, "4 A001.bmp", 0, true, {5, 0, 4, "A001.bmp"}},
        {WN_READ_FILE_DONE, "40", 0, true, {9, 40, 0, ""}},
        // The text is the read name (or the file failure), after the station.
        {WN_READ_FAILED, "41 38 5 name", 0, true, {10, 41, 38, "name"}},
        {WN_IMAGE_FAILED, "41 5 name", 0, true, {10, 41, 5, "name"}},
        {WN_READ_DONE, "0 name", 0, true, {7, 0, 0, "name"}},
        {WN_READ_CANCELLED, "", 0, true, {6, 0, 0, ""}},
        {WN_VERSION, "3 5000717", 0, true, {12, 3, 5000717, ""}},
        {WN_WRITE_FILE, "3 system.sys", 0, true, {2, 0, 3, "system.sys"}},
        {2080, "3 system.sys", 0, true, {2, 0, 3, "system.sys"}},
        {WN_WRITE_PROGRESS, "81", 0, true, {9, 81, 0, ""}},
        {WN_MODE_CHANGE_START, "3 name", 0, true, {13, 0, 3, "name"}},
        {WN_VALUE_READ_START, "3 name", 0, true, {14, 0, 3, "name"}},
        {WN_VALUE, "-5", 0, true, {15, -5, 0, ""}},
        // Only while a transfer runs.
        {WN_BUSY, "", 0, false, {}},
        {WN_BUSY, "", 2, true, {11, 0, 0, ""}},
        {WN_SEARCH_DONE, "2", 0, false, {}},
        {WN_SEARCH_DONE, "2", 1, true, {1, 2, 0, ""}},
        {WN_OP_FAILED, "22 3 name", 0, false, {}},
        {WN_OP_FAILED, "22 3 name", 2, true, {10, 22, 3, "name"}},
        {2082, "22 3 name", 2, true, {10, 22, 3, "name"}},
        {WN_WRITE_DONE, "", 0, false, {}},
        {2083, "", 2, true, {4, 0, 0, ""}},
        {WN_WRITE_CANCELLED, "", 0, false, {}},
        {2088, "", 1, true, {3, 0, 0, ""}},
        // A cancelled switch back tells how far it came.
        {WN_WRITE_CANCELLED, "6 1", 2, true, {3, 6, 1, ""}},
        {WN_WRITE_CANCELLED, "7 0", 2, true, {3, 7, 0, ""}},
        // An empty name as the worker posts it ("%d %d %s" with ""): the text is empty.
        {WN_OP_FAILED, "9 5 ", 2, true, {10, 9, 5, ""}},
        {WN_OP_FAILED, "8 2 ", 2, true, {10, 8, 2, ""}},
        {WN_OP_FAILED, "5 0 ", 1, true, {10, 5, 0, ""}},
        {WN_READ_FAILED, "41 38", 0, true, {10, 41, 38, ""}},
        {WN_READ_DONE, "0 ", 0, true, {7, 0, 0, ""}},
        {WN_READ_FILE, "3", 0, true, {5, 0, 3, ""}},
        // Numbers missing, or that are none.
        {WN_OP_FAILED, "9 ", 2, false, {}},
        {WN_OP_FAILED, "", 2, false, {}},
        {WN_READ_FILE, "", 0, false, {}},
        {WN_READ_FILE_DONE, "", 0, false, {}},
        {WN_READ_FILE_DONE, "4x", 0, false, {}},
        {WN_VERSION, "3", 0, false, {}},
        {WN_VERSION, "3 99999999999", 0, false, {}},
        {WN_OP_FAILED, "x 3 name", 2, false, {}},
        {WN_OP_FAILED, "9 x ", 2, false, {}},
        // Not for the transfer dialog.
        {WN_HOST_ERROR, "1 -1", 2, false, {}},
        {WN_RESULT_STORED, "1 2 0 0 x", 2, false, {}},
        {WN_FRAME_RECEIVED, "", 2, false, {}},
        {4242, "1 2 3", 2, false, {}},
    };
    for (const Case& c : cases) {
        replies_.clear();
        app_->SetTransferState(c.transferState);
        frame_->DispatchQueueMessage(Notice(c.code, c.text));
        ASSERT_EQ(replies_.size(), c.reaches ? 1u : 0u) << c.code << " '" << c.text << "'";
        if (!c.reaches)
            continue;
        EXPECT_EQ(replies_[0].operation, c.reply.operation) << c.code;
        EXPECT_EQ(replies_[0].number1, c.reply.number1) << c.code;
        EXPECT_EQ(replies_[0].number2, c.reply.number2) << c.code;
        EXPECT_EQ(replies_[0].text, c.reply.text) << c.code;
    }
}

TEST_F(NoticeDispatch, StationsSearchAndTheListeningSocket)
{
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_HIT, "3 20"));
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_HIT, "4"));    // too few: ignored
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_HIT, "a 21")); // not a number: ignored
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_HIT, "5 21"));
    ASSERT_EQ(app_->StationCount(), 2);
    EXPECT_EQ(app_->Station(0).station, 3u);
    EXPECT_EQ(app_->Station(0).lastAddressByte, 20u);
    EXPECT_EQ(app_->Station(1).station, 5u);
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_STARTED, ""));
    EXPECT_EQ(app_->StationCount(), 0);

    int found = -1;
    std::pair<int, int> duplicate{-1, -1};
    frame_->onSearchEnd = [&](int count) { found = count; };
    frame_->onSearchError = [&](int error, int count) { duplicate = {error, count}; };
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_DONE_OPTION, "2"));
    frame_->DispatchQueueMessage(Notice(WN_SEARCH_DUPLICATE, "8 2 ")); // as the worker posts it
    EXPECT_EQ(found, 2);
    EXPECT_EQ(duplicate, std::make_pair(8, 2));

    CBusyCounter& busy = app_->Link().busyCounter;
    frame_->DispatchQueueMessage(Notice(WN_SERVER_LISTENING, ""));
    frame_->DispatchQueueMessage(Notice(WN_SERVER_LISTENING, "sock"));
    EXPECT_EQ(busy.ListenSocket(), -1);
    frame_->DispatchQueueMessage(Notice(WN_SERVER_LISTENING, "1234"));
    EXPECT_EQ(busy.ListenSocket(), 1234);
    busy.SetListenSocket(-1); // not a socket of this test's to shut down
}

TEST_F(NoticeDispatch, AQueueTimerPostsItsCodeOnceAndIsGone)
{
    CMsgQueue& queue = app_->Link().queue;
    // Registrations take the smallest free ids: the third is 12.
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, 4001, 60000), 0);
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, 4002, 60000), 0);
    ASSERT_EQ(queue.RequestTimer(QUEUE_WORKER, 4003, 1000), 0);
    CWindowTimers& timers = frame_->Timers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return timers.IsRunning(12); }, kWait)) << "WN_TIMER_REQUEST 12 1000";
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.HasMessage(QUEUE_WORKER, 4003) == 1; }, kWait));
    EXPECT_FALSE(timers.IsRunning(12));
    EXPECT_EQ(queue.CountMessages(QUEUE_WORKER), 1);
    // Its registration is gone: the id fires nothing any more.
    EXPECT_EQ(queue.OnTimer(12), 0);
    EXPECT_EQ(queue.CountMessages(QUEUE_WORKER), 1);

    // A cancel before the timer fires leaves nothing to post.
    ASSERT_TRUE(timers.IsRunning(10));
    frame_->DispatchQueueMessage(Notice(WN_TIMER_CANCEL, "10"));
    EXPECT_FALSE(timers.IsRunning(10));
    queue.OnTimer(10);
    EXPECT_EQ(queue.HasMessage(QUEUE_WORKER, 4001), 0);
    EXPECT_TRUE(timers.IsRunning(11));
}

TEST_F(NoticeDispatch, TimerNoticesOutsideTheQueuesIdsOrWithoutArgumentsChangeNothing)
{
    CWindowTimers& timers = frame_->Timers();
    const std::vector<int> before = timers.RunningIds();
    for (const char* text : {"", "12", "x 100", "12 x", "20000 1", "9 100", "10001 100", "12 -1"})
        frame_->DispatchQueueMessage(Notice(WN_TIMER_REQUEST, text));
    for (const char* text : {"", "x", "20000"})
        frame_->DispatchQueueMessage(Notice(WN_TIMER_CANCEL, text));
    EXPECT_EQ(timers.RunningIds(), before);
    EXPECT_TRUE(timers.IsRunning(CMainFrame::kClockTimer)) << "the clock runs on";
}

TEST_F(NoticeDispatch, EachWakeupTakesOneMessage)
{
    CMsgQueue& queue = app_->Link().queue;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, i, 100 + i), 0);
    EXPECT_EQ(queue.CountMessages(QUEUE_GUI), 5) << "nothing is taken before the event loop turns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->StationCount() == 5; }, kWait));
    EXPECT_EQ(queue.CountMessages(QUEUE_GUI), 0);
    EXPECT_EQ(app_->Station(4).lastAddressByte, 104u);
}

} // namespace
