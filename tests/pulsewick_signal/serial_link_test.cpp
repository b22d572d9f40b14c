// One command and answer exchange over a scripted line, and the manager's choice of link.
#include <gtest/gtest.h>

#include "Pulsewick/signal_manager.h"
#include "tests/pulsewick_signal/scripted_serial_line.h"

namespace {

// Runs CSerialLink and CSignalManager against CScriptedSerialLine, which stands in for both the
// port and the clock, so waits of seconds cost no real time. A test first queues pieces or sets
// failure flags, then sends the frame, and last compares the status codes, the returned bytes and
// the line's own counters. The fixture serves the link tests; the manager tests build their own
// line and attach it through GetSerialLink(). A line's script is consumed and its counters add up,
// so expected counts hold for a fresh line.
const std::string kFrame = ":0000000DabcBA\r";

class SerialLink : public ::testing::Test {
protected:
    // The same object is passed twice, once as ISerialLine and once as ILinkClock, so reads and
    // waits move the one clock that the link measures by. line_ is declared before link_ and so
    // outlives it.
    SerialLink() { link_.Attach(&line_, &line_); }

    bool Transact()
    {
        // Only the statuses are cleared; answer_ keeps what the test put there, which lets a test
        // see whether a failed exchange touches it.
        statuses_.clear();
        return link_.Transact(kFrame, answer_, [this](int status) { statuses_.push_back(status); });
    }
    std::string Answer() const { return {answer_.begin(), answer_.end()}; }

    CScriptedSerialLine line_;
    CSerialLink link_;
    std::vector<uint8_t> answer_;
    std::vector<int> statuses_;
};

TEST_F(SerialLink, AnAnswerInPiecesIsReturnedWhole)
{
    const std::string answer = CountingBytes(3000);
    // 3,000 bytes in pieces of 700 make four full pieces and one of 200.
    line_.QueueAnswer(answer, 700);
    link_.GetSetting().m_Comport = "COM3";
    link_.GetSetting().m_Baudrate = 38400;
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), answer);
    EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 10}));
    EXPECT_EQ(line_.openedPorts, std::vector<std::string>{"COM3"});
    EXPECT_EQ(line_.openedWith.m_Baudrate, 38400);
    EXPECT_EQ(line_.written, kFrame);
    EXPECT_EQ(line_.writeCalls, 1);
    // The single wait comes before the reads; between reads the link does not wait, and the clock
    // moves only by msPerRead.
    EXPECT_EQ(line_.waits, std::vector<int>{500});
    EXPECT_EQ(line_.reads, 6); // five pieces, then the empty read that ends the answer
    EXPECT_EQ(line_.closes, 1);
}

TEST_F(SerialLink, AnAnswerCompleteWithinThePauseEndsAtTheFirstEmptyRead)
{
    line_.QueueAnswer(CountingBytes(1024), 1024);
    ASSERT_TRUE(Transact());
    EXPECT_EQ(answer_.size(), 1024u);
    // The line hands out an oversized piece in several reads, so a count of two also shows that
    // one read has room for all 1,024 bytes.
    EXPECT_EQ(line_.reads, 2);
}

TEST_F(SerialLink, ASilentDeviceTimesOut)
{
    link_.GetSetting().m_Timeout = 2000;
    answer_ = {1, 2, 3};
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 106}));
    // One millisecond per read: the read after 2,000 ms ends it, after the 500 ms pause.
    EXPECT_EQ(line_.reads, 2001);
    // A failed exchange leaves the caller's earlier answer as it was.
    EXPECT_EQ(answer_, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(line_.closes, 1);
}

TEST_F(SerialLink, AnAnswerThatNeverEndsTimesOut)
{
    link_.GetSetting().m_Timeout = 100;
    // Elapsed time after the reads is 30, 60, 90 and 120 ms, and the fourth is the first above
    // 100. Arriving bytes do not restart the time-out, so six pieces stay unread.
    line_.msPerRead = 30;
    for (int i = 0; i < 10; ++i)
        line_.pieces.push_back({"x"});
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_.back(), 106);
    EXPECT_EQ(line_.reads, 4);
}

TEST_F(SerialLink, ANegativeTimeOutEndsTheWaitAtOnce)
{
    // After one read 1 ms has passed, which is already more than -1. The comparison has to be
    // signed: as an unsigned number -1 would be a huge limit, and the silent line would be read on
    // and on.
    link_.GetSetting().m_Timeout = -1;
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_.back(), 106);
    EXPECT_EQ(line_.reads, 1);
}

TEST_F(SerialLink, EachFailingStepReportsItsStatus)
{
    const struct {
        const char* step;
        std::function<void(CScriptedSerialLine&)> script;
        std::vector<int> statuses;
        int writes;
        // A refused open leaves nothing to close, while a failure after the open still closes the
        // port once.
        int closes;
    } cases[] = {
        {"open", [](CScriptedSerialLine& l) { l.opens = false; }, {10, 108}, 0, 0},
        {"write", [](CScriptedSerialLine& l) { l.writes = false; }, {10, 11, 109}, 1, 1},
        {"read mode", [](CScriptedSerialLine& l) { l.setsReadMode = false; }, {10, 11, 12, 105}, 1, 1},
        {"read", [](CScriptedSerialLine& l) { l.pieces = {{"ab"}, {"", true}}; }, {10, 11, 12, 105}, 1, 1},
    };
    for (const auto& c : cases) {
        // A new line and link for each case keep the flags and counters of one failure out of the
        // next.
        CScriptedSerialLine line;
        c.script(line);
        CSerialLink link;
        link.Attach(&line, &line);
        std::vector<uint8_t> answer;
        std::vector<int> statuses;
        EXPECT_FALSE(link.Transact(kFrame, answer, [&](int s) { statuses.push_back(s); })) << c.step;
        EXPECT_EQ(statuses, c.statuses) << c.step;
        EXPECT_EQ(line.writeCalls, c.writes) << c.step;
        EXPECT_EQ(line.closes, c.closes) << c.step;
        EXPECT_TRUE(answer.empty()) << c.step;
    }
}

TEST_F(SerialLink, WithoutALineThePortDoesNotOpen)
{
    CSerialLink detached;
    std::vector<uint8_t> answer;
    std::vector<int> statuses;
    EXPECT_FALSE(detached.Transact(kFrame, answer, [&](int s) { statuses.push_back(s); }));
    EXPECT_EQ(statuses, (std::vector<int>{10, 108}));
    // Without a status callback the exchange runs the same.
    line_.QueueAnswer("ok", 2);
    EXPECT_TRUE(link_.Transact(kFrame, answer, {}));
    EXPECT_EQ(answer, (std::vector<uint8_t>{'o', 'k'}));
}

TEST(SignalManager, SendsOverTheSelectedLink)
{
    CScriptedSerialLine line;
    CSignalManager manager;
    manager.GetSerialLink().Attach(&line, &line);
    line.QueueAnswer("reply", 5);
    std::vector<uint8_t> answer;
    std::vector<int> statuses;
    const auto record = [&](int s) { statuses.push_back(s); };

    EXPECT_TRUE(manager.Send(kFrame, answer, record));
    // The first 10 comes from the manager, before the link reports its own 10, 11, 12, 10.
    EXPECT_EQ(statuses, (std::vector<int>{10, 10, 11, 12, 10}));

    // For a type other than the serial one, Send fails after the manager's own 10, without
    // reaching the serial link.
    for (const int type : {int{kSignalEthernet}, 2, -1}) {
        statuses.clear();
        manager.SetSelectType(type);
        EXPECT_FALSE(manager.Send(kFrame, answer, record)) << type;
        EXPECT_EQ(statuses, std::vector<int>{10}) << type;
    }
    // The one open belongs to the first Send.
    EXPECT_EQ(line.openedPorts.size(), 1u);
}

TEST(SignalManager, ACopyTakesTheSettingsButNotTheLine)
{
    CScriptedSerialLine line;
    CSignalManager manager;
    manager.GetSerialLink().Attach(&line, &line);
    manager.GetSerialLink().GetSetting().m_Comport = "COM7";
    CSignalManager copy;
    copy.CopyFrom(manager);
    EXPECT_EQ(copy.GetSerialLink().GetSetting().m_Comport, "COM7");
    std::vector<uint8_t> answer;
    // The copy's link has no line attached, so its Send fails and the original's line sees no
    // open.
    EXPECT_FALSE(copy.Send(kFrame, answer, {}));
    EXPECT_TRUE(line.openedPorts.empty());
}

TEST(SignalManager, PartnerTexts)
{
    CSignalManager manager;
    std::string text;
    manager.GetPartnerText(text);
    EXPECT_EQ(text, "RS232C / RS422     COM1");
    manager.GetSerialLink().GetSetting().m_Comport = "/dev/ttyUSB0";
    manager.GetPartnerText(text);
    EXPECT_EQ(text, "RS232C / RS422     /dev/ttyUSB0");
    manager.SetSelectType(kSignalEthernet);
    manager.GetPartnerText(text);
    EXPECT_EQ(text, "Ethernet");
    manager.SetSelectType(2);
    manager.GetPartnerText(text);
    // text still held "Ethernet" before this call, so an unknown type empties the string rather
    // than leaving it alone.
    EXPECT_EQ(text, "");
}

} // namespace
