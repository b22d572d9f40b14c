// The serial link over the machine's serial line, against the simulated sensor's serial
// peer on a pseudo terminal: what reaches the peer, the settings it reads back, the ports
// that are never opened, a port held by someone else, a silent peer, a hang-up, and writes
// that the line takes only in parts or not at all.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <gtest/gtest.h>

#include "Pulsewick/serial_link.h"
#include "Pulsewick/signal_frame.h"
#include "Pulsewick/tty_serial_line.h"
#include "platform/files.h"
#include "platform/serial_device.h"
#include "tests/serial/pseudo_terminal.h"
#include "tests/serial/serial_peer.h"

namespace {

const std::string kVersionFrame = BuildSignalFrame("01D00", ChecksumMode::Auto);
const std::string kVersionReply = ":0000002301D0000,RDA410K ,5000717,A9\r";

// TIOCEXCL as another opener meets it: root passes and asks the flag, anyone else is
// turned away while it is set.
bool ExclusiveFlag(const std::string& tty)
{
    const int fd = ::open(tty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    int exclusive = 0;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    ::close(fd);
    return exclusive != 0;
}

class SerialLine : public ::testing::Test {
protected:
    SerialLine() { link_.Attach(&line_, &clock_); }

    ComSettingData& Setting() { return link_.GetSetting(); }
    void Choose(int baud, uint8_t bits, uint8_t parity, uint8_t stop)
    {
        Setting().m_Baudrate = baud;
        Setting().m_Bitlength = bits;
        Setting().m_Parity = parity;
        Setting().m_Stopbit = stop;
    }
    bool Transact(std::string_view frame = kVersionFrame)
    {
        statuses_.clear();
        answer_.clear();
        why_ = {};
        return link_.Transact(
            frame, answer_, [this](int status) { statuses_.push_back(status); }, {}, &why_);
    }
    // The cause a refused open left, as one text.
    std::string Why() const { return std::to_string(static_cast<int>(why_.cause)) + "/" + std::to_string(why_.error); }
    static std::string Cause(PortCause cause, int error = 0)
    {
        return std::to_string(static_cast<int>(cause)) + "/" + std::to_string(error);
    }
    std::string Answer() const { return {answer_.begin(), answer_.end()}; }

    TempFolder ports_;
    SerialPeer peer_{ports_.Path()};
    SerialPortSources sources_; // after the peer: it sees the port folder the peer sets
    CTtySerialLine line_{sources_};
    CSteadyLinkClock clock_;
    CSerialLink link_;
    std::vector<uint8_t> answer_;
    std::vector<int> statuses_;
    PortOpenFailure why_;
};

TEST_F(SerialLine, TheFrameReachesThePeerAndItsReplyComesBack)
{
    ASSERT_TRUE(peer_.Start());
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), kVersionReply);
    EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 10}));
    const auto frames = peer_.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].frame, ":0000000F01D009B\\r");
    EXPECT_EQ(frames[0].check, "ok");
    EXPECT_EQ(frames[0].checksum, "auto");
    // The port is given back: the next command opens it again.
    ASSERT_TRUE(Transact());
    EXPECT_EQ(peer_.Frames().size(), 2u);
}

TEST_F(SerialLine, ThePeerChecksTheFramesItReceivesAndAnswersNoBrokenOne)
{
    ASSERT_TRUE(peer_.Start());
    Setting().m_Timeout = 200;
    const struct {
        const char* frame;
        const char* report;
        const char* check;
    } cases[] = {
        {":0000000Eabc\r", ":0000000Eabc\\r", "wrong-length"},
        {":0000zz0Babc\r", ":0000zz0Babc\\r", "bad-counter"},
        {"0000000Babc\r", "0000000Babc\\r", "no-header"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Transact(c.frame)) << c.frame;
        EXPECT_EQ(statuses_.back(), 106) << c.frame;
        const PeerFrame last = peer_.Frames().back();
        EXPECT_EQ(last.frame, c.report);
        EXPECT_EQ(last.check, c.check);
    }
}

TEST_F(SerialLine, ThePeerReadsBackTheRateAndStopBitsOfTheLink)
{
    ASSERT_TRUE(peer_.Start());
    const struct {
        int baud;
        uint8_t bits, parity, stop;
    } cases[] = {
        {9600, 7, 0, 0}, {1200, 8, 1, 2}, {115200, 7, 2, 2}, {230400, 8, 2, 0},
        // Rates without a constant of their own.
        {14400, 8, 0, 2}, {56000, 7, 1, 0}, {128000, 8, 0, 0}, {256000, 7, 2, 2}, {31250, 8, 0, 0},
    };
    for (const auto& c : cases) {
        Choose(c.baud, c.bits, c.parity, c.stop);
        ASSERT_TRUE(Transact()) << c.baud;
        const PeerFrame last = peer_.Frames().back();
        EXPECT_EQ(last.baud, c.baud);
        EXPECT_EQ(last.stopBits, c.stop == 2 ? 2 : 1) << c.baud;
        // A pseudo terminal keeps 8 data bits without parity whatever a program sets; the
        // bits and parity that a real tty gets are checked in line_settings_test.
        EXPECT_EQ(last.dataBits, 8);
        EXPECT_EQ(last.parity, "none");
    }
}

TEST_F(SerialLine, SettingsTheLineCannotTakeGive108AndNothingIsSent)
{
    ASSERT_TRUE(peer_.Start());
    const struct {
        const char* what;
        int baud;
        uint8_t bits, parity, stop;
    } cases[] = {
        {"1.5 stop bits", 9600, 8, 0, 1}, {"stop bits 3", 9600, 8, 0, 3}, {"rate 0", 0, 8, 0, 0},
        {"negative rate", -9600, 8, 0, 0}, {"6 data bits", 9600, 6, 0, 0}, {"9 data bits", 9600, 9, 0, 0},
        {"parity 3", 9600, 8, 3, 0},       {"parity 9", 9600, 8, 9, 0},
    };
    for (const auto& c : cases) {
        Choose(c.baud, c.bits, c.parity, c.stop);
        EXPECT_FALSE(Transact()) << c.what;
        EXPECT_EQ(statuses_, (std::vector<int>{10, 108})) << c.what;
        EXPECT_EQ(Why(), Cause(c.stop == 1 ? PortCause::oneAndHalfStopBits : PortCause::settingsNotTaken)) << c.what;
        EXPECT_EQ(why_.port, "COM1") << c.what;
    }
    // The port was given back each time, and only the good command reached the peer.
    Setting() = ComSettingData{};
    ASSERT_TRUE(Transact());
    EXPECT_EQ(peer_.Frames().size(), 1u);
}

TEST_F(SerialLine, PortsOutsideThePortListAreNeverOpened)
{
    ASSERT_TRUE(peer_.Start());
    ASSERT_TRUE(WriteWholeFile(ports_.Path() + "COM7", "a plain file"));
    ASSERT_EQ(::symlink("/dev/null", (ports_.Path() + "COM5").c_str()), 0);
    constexpr const char* kNoSuchPort = "no such serial port";
    constexpr const char* kNotListed = "not a serial port of this machine";
    constexpr const char* kNoSerialLine = "leads to no serial line";
    ASSERT_EQ(::mkfifo((ports_.Path() + ".pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(".pipe", (ports_.Path() + "COM8").c_str()), 0);
    ASSERT_EQ(::symlink("COM7", (ports_.Path() + "COM9").c_str()), 0);
    const struct {
        std::string port;
        const char* why; // the end of the reason the line gives
        std::string cause;
    } cases[] = {
        {"COM2", kNoSuchPort, Cause(PortCause::system, ENOENT)},
        {"../../etc/passwd", kNoSuchPort, Cause(PortCause::system, ENOENT)}, // a relative path is never looked up
        {ports_.Path() + "missing", kNoSuchPort, Cause(PortCause::system, ENOENT)},
        // Paths that exist, but are none of the ports the list shows.
        {ports_.Path() + "COM1", kNotListed, Cause(PortCause::notAListedPort)}, // the link itself
        {peer_.TtyPath(), kNotListed, Cause(PortCause::notAListedPort)},      // a tty
        {"/dev/null", kNotListed, Cause(PortCause::notAListedPort)},          // a device
        {"COM1/", kNoSuchPort, Cause(PortCause::system, ENOENT)},
        {"", kNoSuchPort, Cause(PortCause::system, ENOENT)},
        {"COM5", "not a terminal", Cause(PortCause::notASerialLine)}, // a device, but no tty
        // Published names that lead to no device at all.
        {"COM7", kNoSerialLine, Cause(PortCause::notASerialLine)}, // a plain file
        {"COM8", kNoSerialLine, Cause(PortCause::notASerialLine)}, // a link to a named pipe
        {"COM9", kNoSerialLine, Cause(PortCause::notASerialLine)}, // a link to a plain file
    };
    for (const auto& c : cases) {
        Setting().m_Comport = c.port;
        EXPECT_FALSE(Transact()) << c.port;
        EXPECT_EQ(statuses_, (std::vector<int>{10, 108})) << c.port;
        EXPECT_TRUE(line_.LastError().ends_with(c.why)) << c.port << ": " << line_.LastError();
        EXPECT_EQ(Why(), c.cause) << c.port;
        EXPECT_EQ(why_.port, c.port);
    }
    // A published name is found without regard to case.
    Setting().m_Comport = "com1";
    ASSERT_TRUE(Transact());
    EXPECT_EQ(peer_.Frames().size(), 1u);
}

// A published name beside one that differs only in case is opened as listed: "com1" is the
// other port, never the peer's "COM1", and a spelling of neither finds the first listed.
TEST_F(SerialLine, APortBesideANamesakeOfOtherCaseIsOpenedAsListed)
{
    ASSERT_TRUE(peer_.Start());
    ASSERT_EQ(::symlink("/dev/null", (ports_.Path() + "com1").c_str()), 0);
    Setting().m_Comport = "com1";
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_, (std::vector<int>{10, 108}));
    EXPECT_EQ(Why(), Cause(PortCause::notASerialLine));
    EXPECT_TRUE(peer_.Frames().empty());
    for (const char* port : {"COM1", "Com1"}) {
        Setting().m_Comport = port;
        ASSERT_TRUE(Transact()) << port;
        EXPECT_EQ(Answer(), kVersionReply) << port;
    }
    EXPECT_EQ(peer_.Frames().size(), 2u);
}

TEST_F(SerialLine, APortHeldInThisProcessGives108UntilItIsGivenBack)
{
    ASSERT_TRUE(peer_.Start());
    const std::string tty = peer_.TtyPath();
    EXPECT_FALSE(ExclusiveFlag(tty));
    CTtySerialLine holder(sources_);
    PortOpenFailure unused;
    ASSERT_TRUE(holder.Open("COM1", ComSettingData{}, unused));
    EXPECT_TRUE(ExclusiveFlag(tty));

    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_, (std::vector<int>{10, 108}));
    EXPECT_TRUE(line_.LastError().ends_with("held by another program")) << line_.LastError();
    EXPECT_EQ(Why(), Cause(PortCause::system, EBUSY));
    // The refused open left the holder's exclusive flag alone.
    EXPECT_TRUE(ExclusiveFlag(tty));

    holder.Close();
    EXPECT_FALSE(ExclusiveFlag(tty));
    ASSERT_TRUE(Transact());
    EXPECT_EQ(Answer(), kVersionReply);
    EXPECT_FALSE(ExclusiveFlag(tty));
}

// The device gives the errno value of the call that failed, whatever runs after it.
TEST_F(SerialLine, TheDeviceGivesTheCauseOfAFailedOpenOrApply)
{
    ASSERT_TRUE(peer_.Start());
    ASSERT_TRUE(WriteWholeFile(ports_.Path() + "plain", "a plain file"));
    CSerialDevice holder;
    ASSERT_TRUE(holder.Open(peer_.TtyPath()));
    // root passes the holder's exclusive flag and meets its lock; anyone else meets the flag.
    const int held = ::geteuid() == 0 ? EWOULDBLOCK : EBUSY;
    const struct {
        std::string path;
        int cause;
    } cases[] = {
        {ports_.Path() + "missing", ENOENT},
        {ports_.Path() + "plain", ENOTTY},
        {"/dev/null", ENOTTY},
        {peer_.TtyPath(), held},
    };
    for (const auto& c : cases) {
        CSerialDevice device;
        int cause = -1;
        errno = 0;
        EXPECT_FALSE(device.Open(c.path, nullptr, &cause)) << c.path;
        EXPECT_EQ(cause, c.cause) << c.path;
    }
    holder.Close();

    CSerialDevice device;
    int cause = -1;
    EXPECT_FALSE(device.Apply(SerialSettings{9600, 8, 0, 0}, nullptr, &cause)); // nothing open
    EXPECT_EQ(cause, EBADF);
    ASSERT_TRUE(device.Open(peer_.TtyPath(), nullptr, &cause));
    EXPECT_EQ(cause, 0);
    EXPECT_FALSE(device.Apply(SerialSettings{9600, 9, 0, 0}, nullptr, &cause)); // no tty has 9 data bits
    EXPECT_EQ(cause, 0);
    EXPECT_TRUE(device.Apply(SerialSettings{9600, 8, 0, 0}, nullptr, &cause));
    EXPECT_EQ(cause, 0);
}

TEST_F(SerialLine, APortHeldByAnotherProgramGives108)
{
    ASSERT_TRUE(peer_.Start({"--serial-hold"}));
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_, (std::vector<int>{10, 108}));
    EXPECT_EQ(Why(), Cause(PortCause::system, EBUSY));
    EXPECT_TRUE(peer_.Frames().empty());
}

TEST_F(SerialLine, ASilentPeerGives106AfterTheTimeOut)
{
    ASSERT_TRUE(peer_.Start({"--fault", "silent"}));
    Setting().m_Timeout = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Transact());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 106}));
    EXPECT_TRUE(answer_.empty());
    EXPECT_EQ(peer_.Frames().size(), 1u);
    // Not before the pause and the time-out have passed.
    EXPECT_GE(waited, std::chrono::milliseconds(CSerialLink::kSettleMs + 300));
}

TEST_F(SerialLine, APeerThatHangsUpMidAnswerGives105)
{
    ASSERT_TRUE(peer_.StartWithReply(EveryByteValue(3000), 500, 20, {"--fault", "dropmid"}));
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_, (std::vector<int>{10, 11, 12, 105}));
    EXPECT_TRUE(answer_.empty());
    const auto frames = peer_.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].frame, "hangup");
    // The published name went with the peer's line.
    EXPECT_FALSE(Transact());
    EXPECT_EQ(statuses_, (std::vector<int>{10, 108}));
}

TEST_F(SerialLine, AReplyInPiecesIsWholeAndPassesEveryByteUnchanged)
{
    const std::string reply = EveryByteValue(3000);
    const struct {
        size_t chunk;
        int gapMs;
    } cases[] = {{3000, 0}, {256, 30}, {7, 0}};
    for (const auto& c : cases) {
        SerialPeer peer(ports_.Path());
        ASSERT_TRUE(peer.StartWithReply(reply, c.chunk, c.gapMs));
        ASSERT_TRUE(Transact()) << c.chunk;
        ASSERT_EQ(answer_.size(), reply.size()) << c.chunk;
        EXPECT_TRUE(Answer() == reply) << c.chunk;
        peer.Stop();
    }
}

TEST_F(SerialLine, APauseLongerThanTheQuietGapEndsTheAnswer)
{
    // The second piece comes well after the pause and a quiet gap.
    const std::string reply = EveryByteValue(2000);
    ASSERT_TRUE(peer_.StartWithReply(reply, 1000, CSerialLink::kSettleMs + 3 * CSerialLink::kQuietGapMs));
    ASSERT_TRUE(Transact());
    ASSERT_EQ(answer_.size(), 1000u);
    EXPECT_TRUE(Answer() == reply.substr(0, 1000));
}

TEST_F(SerialLine, AFrameLongerThanTheLineTakesAtOnceIsWrittenWhole)
{
    ASSERT_TRUE(peer_.Start());
    const std::string command = "01D99" + std::string(200000, 'x');
    const std::string frame = BuildSignalFrame(command, ChecksumMode::Fix);
    ASSERT_TRUE(Transact(frame));
    const auto frames = peer_.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].check, "ok");
    EXPECT_EQ(frames[0].checksum, "fix");
    EXPECT_EQ(frames[0].frame, frame.substr(0, frame.size() - 1) + "\\r");
}

TEST_F(SerialLine, ASendAt1200BaudWithATimeOutOf0IsWritten)
{
    ASSERT_TRUE(peer_.Start());
    Choose(1200, 7, 0, 0);
    Setting().m_Timeout = 0;
    Transact();
    // The frame went out whole; how the answer fares with no time to wait is another matter.
    ASSERT_GE(statuses_.size(), 3u);
    EXPECT_EQ((std::vector<int>(statuses_.begin(), statuses_.begin() + 3)), (std::vector<int>{10, 11, 12}));
    const auto frames = peer_.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].frame, ":0000000F01D009B\\r");
    EXPECT_EQ(frames[0].check, "ok");
    EXPECT_EQ(frames[0].baud, 1200);
}

// A write is allowed the bytes' time on the line and a margin, whatever the answer's
// time-out: a start bit, the data bits, a parity bit and the stop bits per byte (one and a
// half counted as two).
TEST(SerialWriteLimit, IsTheBytesTimeAtTheLinesSpeedAndAMargin)
{
    const struct {
        SerialSettings settings;
        size_t bytes;
        int bytesMs; // rounded up
    } cases[] = {
        {{1200, 7, kParityNone, kStopBitsOne}, 15, 113},      // 9 bits: 112.5 ms
        {{1200, 8, kParityEven, kStopBitsTwo}, 15, 150},      // 12 bits
        {{1200, 8, kParityNone, kStopBitsOneAndHalf}, 1, 10}, // 11 bits: 9.2 ms
        {{9600, 8, kParityOdd, kStopBitsOne}, 9600, 11000},   // 11 bits
        {{256000, 7, kParityNone, kStopBitsOne}, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTtySerialLine::WriteLimitMs(c.settings, c.bytes), c.bytesMs + CTtySerialLine::kWriteMarginMs)
            << c.settings.baudRate << " " << c.bytes;
}

TEST(SerialLineStall, AWriteTheLineDoesNotTakeGives109AfterTheBytesTimeNotTheAnswersTimeOut)
{
    TempFolder ports;
    PseudoTerminal unread(ports.Path(), "COM1");
    ASSERT_TRUE(unread.Published());
    ASSERT_TRUE(unread.Clog());
    SerialPortSources sources;
    sources.portFolder = ports.Path();
    CTtySerialLine line(sources);
    CSteadyLinkClock clock;
    CSerialLink link;
    link.Attach(&line, &clock);
    ComSettingData& setting = link.GetSetting();
    setting.m_Timeout = 99999;
    std::vector<uint8_t> answer;
    std::vector<int> statuses;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Transact(kVersionFrame, answer, [&](int s) { statuses.push_back(s); }));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(statuses, (std::vector<int>{10, 11, 109}));
    const SerialSettings lineSettings{setting.m_Baudrate, setting.m_Bitlength, setting.m_Parity, setting.m_Stopbit};
    EXPECT_GE(took, std::chrono::milliseconds(CTtySerialLine::WriteLimitMs(lineSettings, kVersionFrame.size())));
    // A hang check only: the answer's time-out is far beyond.
    EXPECT_LT(took, std::chrono::seconds(20));
}

} // namespace
