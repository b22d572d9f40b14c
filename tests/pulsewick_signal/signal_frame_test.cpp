// The serial signal frame in its three checksum modes.
#include <gtest/gtest.h>

#include "Pulsewick/signal_frame.h"

namespace {

struct FrameCase {
    std::string command;
    ChecksumMode mode;
    std::string frame;
};

TEST(SignalFrame, BuildsTheFrameOfEachMode)
{
    const FrameCase cases[] = {
        {"abc", ChecksumMode::Auto, ":0000000DabcBA\r"},
        {"abc", ChecksumMode::Manual, ":0000000Babc\r"},
        {"abc", ChecksumMode::Fix, ":0000000Dabc@@\r"},
        // The counter alone: '0' x 7 + 'A' = 401, low byte 0x91.
        {"", ChecksumMode::Auto, ":0000000A91\r"},
        {"", ChecksumMode::Manual, ":00000008\r"},
        {"", ChecksumMode::Fix, ":0000000A@@\r"},
        {" ", ChecksumMode::Auto, ":0000000B B2\r"},
        // 8-bit characters count as unsigned codes: 336 + 'C' + 0x93 + 0xFA = 800, low byte 0x20.
        {"\x93\xfa", ChecksumMode::Auto, ":0000000C\x93\xfa"
                                         "20\r"},
        {std::string(300, 'x'), ChecksumMode::Manual, ":00000134" + std::string(300, 'x') + "\r"},
        {std::string(300, 'x'), ChecksumMode::Fix, ":00000136" + std::string(300, 'x') + "@@\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildSignalFrame(c.command, c.mode), c.frame) << c.command.size() << " " << static_cast<int>(c.mode);
}

TEST(SignalFrame, TheThreeStepsInTurn)
{
    EXPECT_EQ(PrependByteCounter("abc", ChecksumMode::Auto), "0000000Dabc");
    EXPECT_EQ(PrependByteCounter("abc", ChecksumMode::Manual), "0000000Babc");
    EXPECT_EQ(AppendChecksum("0000000Dabc", ChecksumMode::Auto), "0000000DabcBA");
    EXPECT_EQ(AppendChecksum("0000000Babc", ChecksumMode::Manual), "0000000Babc");
    EXPECT_EQ(AppendChecksum("0000000Dabc", ChecksumMode::Fix), "0000000Dabc@@");
    EXPECT_EQ(AddFrameMarks("0000000Babc"), ":0000000Babc\r");
}

// What an answer received so far still owes: its frame's counter counts the characters from
// the first counter digit to the checksum, so the whole frame is two more (':' and CR).
TEST(SignalFrame, ABeginningFrameAwaitsTheBytesItsCounterPromises)
{
    const std::string reply = ":0000002301D0000,RDA410K ,5000717,A9\r";
    ASSERT_EQ(reply.size(), 0x23u + 2);
    const struct {
        std::string received;
        bool awaits;
    } cases[] = {
        {":", true},
        {":000000", true},
        {":00000023", true},
        {":0000002301D000", true},
        {reply.substr(0, reply.size() - 1), true},
        {reply, false},
        {reply + "more", false},
        {":0000000dabcBA", true}, // lower-case digits count too
        {":0000000dabcBA\r", false},
        {":00000000", false}, // a counter too small for its own digits is met at once
        {"", false},
        {"ok", false},
        // A byte before the frame (a line end left from the last answer, noise) does not hide it.
        {"x:00000023", true},
        {"\n" + reply.substr(0, 20), true},
        {"\n" + reply, false},
        {":0000z", false},    // not a counter: not framed
        {":RDA410K", false},
        {std::string(":0000") + '\0', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameAwaitsBytes(c.received), c.awaits) << c.received;
}

} // namespace
