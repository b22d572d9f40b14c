// How the serial link reads an answer, over a line that waits as a port does and a clock
// that moves only as the line's script says: the time-out until the first byte, the quiet
// gap that ends an answer, the bound on a line that never goes quiet, hang-ups, and waits
// in short slices without a single busy read.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "Pulsewick/serial_line.h"
#include "Pulsewick/serial_link.h"

namespace {

const std::string kFrame = ":0000000DabcBA\r";

// A line whose input arrives at set times (milliseconds after the pause), and a clock that
// the waits move on.
class TimedLine : public ISerialLine, public ILinkClock {
public:
    struct Arrival {
        uint64_t at;
        std::string bytes; // empty: the line hangs up then
    };

    std::deque<Arrival> arrivals;

    // What the link did.
    std::vector<int> waits;
    int reads = 0;
    int emptyReads = 0;
    int breaths = 0;
    uint64_t now = 0;
    uint64_t afterPause = 0;

    void Queue(uint64_t at, std::string bytes) { arrivals.push_back({at, std::move(bytes)}); }
    // Pieces of the bytes, the first at `first`, then one every `every` ms.
    void QueuePieces(const std::string& bytes, size_t piece, uint64_t first, uint64_t every)
    {
        for (size_t at = 0; at < bytes.size(); at += piece, first += every)
            Queue(first, bytes.substr(at, piece));
    }
    uint64_t Elapsed() const { return now - afterPause; }

    bool Open(const std::string&, const ComSettingData&, PortOpenFailure&) override { return true; }
    bool Write(std::string_view, const std::function<bool()>&) override { return true; }
    bool SetReadReturnsAtOnce() override { return true; }
    LineInput WaitForInput(int milliseconds) override
    {
        waits.push_back(milliseconds);
        const uint64_t until = now + static_cast<uint64_t>(std::max(milliseconds, 0));
        if (!arrivals.empty() && Due(arrivals.front()) <= until) {
            now = std::max(now, Due(arrivals.front()));
            return arrivals.front().bytes.empty() ? LineInput::hungUp : LineInput::arrived;
        }
        now = until;
        return LineInput::quiet;
    }
    int Read(uint8_t* buffer, int capacity) override
    {
        ++reads;
        int n = 0;
        while (!arrivals.empty() && Due(arrivals.front()) <= now && !arrivals.front().bytes.empty() && n < capacity) {
            std::string& bytes = arrivals.front().bytes;
            const size_t take = std::min(bytes.size(), static_cast<size_t>(capacity - n));
            std::copy_n(bytes.begin(), take, buffer + n);
            n += static_cast<int>(take);
            bytes.erase(0, take);
            if (bytes.empty())
                arrivals.pop_front();
        }
        if (n == 0)
            ++emptyReads;
        return n;
    }
    void Close() override {}

    uint64_t TickCount() override { return now; }
    void Wait(int milliseconds) override
    {
        now += static_cast<uint64_t>(milliseconds);
        afterPause = now;
    }
    void Breathe() override { ++breaths; }

private:
    uint64_t Due(const Arrival& a) const { return afterPause + a.at; }
};

class AnswerReader : public ::testing::Test {
protected:
    AnswerReader()
    {
        link_.Attach(&line_, &line_);
        // The arrival times count from the end of the pause.
        line_.afterPause = CSerialLink::kSettleMs;
    }

    bool Transact()
    {
        statuses_.clear();
        return link_.Transact(kFrame, answer_, [this](int status) { statuses_.push_back(status); });
    }
    std::string Answer() const { return {answer_.begin(), answer_.end()}; }

    TimedLine line_;
    CSerialLink link_;
    std::vector<uint8_t> answer_;
    std::vector<int> statuses_;
};

TEST_F(AnswerReader, PiecesWithGapsShorterThanTheQuietGapAreOneAnswer)
{
    const std::string answer = std::string(3000, 'x').replace(0, 5, "first") + "last";
    line_.QueuePieces(answer, 256, 10, CSerialLink::kQuietGapMs - 10);
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), answer);
    EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 10}));
    // It ends one quiet gap after the last piece.
    EXPECT_EQ(line_.Elapsed(), 10 + 11 * (CSerialLink::kQuietGapMs - 10) + CSerialLink::kQuietGapMs);
}

TEST_F(AnswerReader, AGapLongerThanTheQuietGapEndsTheAnswer)
{
    line_.Queue(10, "first");
    line_.Queue(10 + CSerialLink::kQuietGapMs + 1, "late");
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), "first");
}

TEST_F(AnswerReader, TheTimeOutRunsUntilTheFirstByte)
{
    link_.GetSetting().m_Timeout = 2000;
    line_.Queue(1990, "in time");
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), "in time");

    TimedLine late;
    late.afterPause = CSerialLink::kSettleMs;
    late.Queue(2010, "too late");
    link_.Attach(&late, &late);
    answer_ = {1, 2};
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_.back(), 106);
    EXPECT_EQ(answer_, (std::vector<uint8_t>{1, 2}));
    EXPECT_GT(late.Elapsed(), 2000u);
    EXPECT_LE(late.Elapsed(), 2001u);
}

TEST_F(AnswerReader, ALineThatNeverGoesQuietIsBoundedByTheTimeOut)
{
    link_.GetSetting().m_Timeout = 1000;
    for (uint64_t at = 5; at < 60000; at += 20)
        line_.Queue(at, "chatter");
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_.back(), 106);
    EXPECT_LE(line_.Elapsed(), 1000u + 20u);
}

TEST_F(AnswerReader, AHangUpIsAFailedRead)
{
    const struct {
        const char* when;
        std::vector<TimedLine::Arrival> script;
    } cases[] = {
        {"before the first byte", {{100, ""}}},
        {"mid-answer", {{10, "half an ans"}, {20, ""}}},
    };
    for (const auto& c : cases) {
        TimedLine line;
        line.afterPause = CSerialLink::kSettleMs;
        line.arrivals.assign(c.script.begin(), c.script.end());
        link_.Attach(&line, &line);
        answer_.clear();
        EXPECT_FALSE(Transact()) << c.when;
        EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 105})) << c.when;
        EXPECT_TRUE(answer_.empty()) << c.when;
        // Failed at once, not at the time-out.
        EXPECT_LT(line.Elapsed(), 200u) << c.when;
    }
}

TEST_F(AnswerReader, ASilentLineIsWaitedForInShortSlicesWithoutReads)
{
    link_.GetSetting().m_Timeout = 2000;
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_.back(), 106);
    EXPECT_EQ(line_.reads, 0);
    ASSERT_FALSE(line_.waits.empty());
    EXPECT_LE(*std::max_element(line_.waits.begin(), line_.waits.end()), CSerialLink::kWaitSliceMs);
    // 2,000 ms in slices of 50 ms, and the one that passes the time-out.
    EXPECT_EQ(line_.waits.size(), 2000u / CSerialLink::kWaitSliceMs + 1);
    // The window gets its turn after every slice.
    EXPECT_EQ(line_.breaths, static_cast<int>(line_.waits.size()));
}

TEST_F(AnswerReader, ReadsOnlyWhatHasArrived)
{
    // 2,100 bytes at once take three reads of at most 1,024; the 100 after them one more.
    line_.Queue(0, std::string(2100, 'a'));
    line_.Queue(40, std::string(100, 'b'));
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), std::string(2100, 'a') + std::string(100, 'b'));
    EXPECT_EQ(line_.reads, 4);
    EXPECT_EQ(line_.emptyReads, 0);
}

// A framed answer that pauses longer than the quiet gap before its counter is met goes on
// within the time-out; one whose promised bytes do not come by then has timed out; an answer
// that is not framed, or whose counter is met, ends at the quiet gap as before.
TEST_F(AnswerReader, AFramedAnswerShortOfItsCounterIsWaitedForWithinTheTimeOut)
{
    const std::string reply = ":0000002301D0000,RDA410K ,5000717,A9\r";
    const uint64_t pause = CSerialLink::kQuietGapMs + 50;
    const struct {
        const char* what;
        std::vector<TimedLine::Arrival> script;
        bool done;
        std::string answer;
    } cases[] = {
        {"in pieces of three", {}, true, reply},
        {"the counter itself in two pieces", {{0, ":0000"}, {pause, reply.substr(5)}}, true, reply},
        {"its end never comes", {{0, reply.substr(0, 20)}}, false, ""},
        {"its end comes after the time-out", {{0, reply.substr(0, 20)}, {2100, reply.substr(20)}}, false, ""},
        {"not framed", {{0, "0000002301D"}, {pause, "0000"}}, true, "0000002301D"},
        {"its counter met", {{0, ":0000000Dabc9B\r"}, {pause, "late"}}, true, ":0000000Dabc9B\r"},
    };
    for (const auto& c : cases) {
        TimedLine line;
        line.afterPause = CSerialLink::kSettleMs;
        if (c.script.empty())
            line.QueuePieces(reply, 3, 0, pause);
        else
            line.arrivals.assign(c.script.begin(), c.script.end());
        link_.Attach(&line, &line);
        link_.GetSetting().m_Timeout = 2000;
        answer_.clear();
        EXPECT_EQ(Transact(), c.done) << c.what;
        EXPECT_EQ(Answer(), c.answer) << c.what;
        EXPECT_EQ(statuses_.back(), c.done ? 10 : 106) << c.what;
        if (!c.done) {
            // Given up at the time-out, not at the quiet gap, and not later.
            EXPECT_GT(line.Elapsed(), 2000u) << c.what;
            EXPECT_LE(line.Elapsed(), 2001u) << c.what;
        }
    }
}

} // namespace
