// The four line settings in termios2 form: raw mode, the bits and rates that each setting
// gives, what a tty cannot express, and the read-back that decides whether the line took
// them.
#include <gtest/gtest.h>

#include "platform/serial_termios.h"

namespace {

// A line as a tty starts: cooked, echoing, with flow control and modem bits of its own.
termios2 CookedLine()
{
    termios2 t{};
    t.c_iflag = ICRNL | IXON | IXOFF | BRKINT | ISTRIP | INLCR | IGNCR | IMAXBEL;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN;
    t.c_cflag = B38400 | CS8 | CREAD | HUPCL | CRTSCTS;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    t.c_cc[VINTR] = 3;
    t.c_ispeed = t.c_ospeed = 38400;
    return t;
}

TEST(LineSettings, RawModeClearsTheCookingAndKeepsTheRest)
{
    const termios2 t = RawTermiosWith(CookedLine(), SerialSettings{});
    EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(IMAXBEL));
    EXPECT_EQ(t.c_oflag, static_cast<tcflag_t>(ONLCR));
    EXPECT_EQ(t.c_lflag, static_cast<tcflag_t>(ECHOE));
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(t.c_cc[VINTR], 3);
    // The modem lines are ignored and the receiver is on; what the port had stays.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD | HUPCL | CRTSCTS), static_cast<tcflag_t>(CLOCAL | CREAD | HUPCL | CRTSCTS));
}

TEST(LineSettings, EachSettingGivesItsBitsAndRate)
{
    const struct {
        SerialSettings settings;
        tcflag_t bits; // CSIZE, parity and stop bits
        tcflag_t code; // the rate's code, for output and input alike
    } cases[] = {
        {{9600, 7, kParityNone, kStopBitsOne}, CS7, B9600},
        {{9600, 8, kParityOdd, kStopBitsOne}, CS8 | PARENB | PARODD, B9600},
        {{115200, 7, kParityEven, kStopBitsTwo}, CS7 | PARENB | CSTOPB, B115200},
        {{50, 8, kParityNone, kStopBitsTwo}, CS8 | CSTOPB, B50},
        {{4000000, 8, kParityNone, kStopBitsOne}, CS8, B4000000},
        // The settings page's rates that have no constant of their own, and any other.
        {{14400, 8, kParityNone, kStopBitsOne}, CS8, BOTHER},
        {{56000, 8, kParityNone, kStopBitsOne}, CS8, BOTHER},
        {{128000, 8, kParityNone, kStopBitsOne}, CS8, BOTHER},
        {{256000, 7, kParityOdd, kStopBitsTwo}, CS7 | PARENB | PARODD | CSTOPB, BOTHER},
        {{12345, 8, kParityNone, kStopBitsOne}, CS8, BOTHER},
    };
    for (const auto& c : cases) {
        const termios2 t = RawTermiosWith(CookedLine(), c.settings);
        const tcflag_t mask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
        EXPECT_EQ(t.c_cflag & mask, c.bits) << c.settings.baudRate;
        EXPECT_EQ(t.c_cflag & CBAUD, c.code) << c.settings.baudRate;
        EXPECT_EQ((t.c_cflag >> IBSHIFT) & CBAUD, c.code) << c.settings.baudRate;
        EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(c.settings.baudRate));
        EXPECT_EQ(t.c_ispeed, static_cast<speed_t>(c.settings.baudRate));
        EXPECT_EQ(SettingsOfTermios(t), c.settings);
        EXPECT_TRUE(TermiosHolds(t, c.settings, true));
    }
}

TEST(LineSettings, WhatATtyCannotExpressIsRefused)
{
    const struct {
        SerialSettings settings;
        bool expressible;
    } cases[] = {
        {{9600, 7, kParityNone, kStopBitsOne}, true},
        {{1, 8, kParityEven, kStopBitsTwo}, true},
        {{9600, 8, kParityNone, kStopBitsOneAndHalf}, false},
        {{9600, 8, kParityNone, 3}, false},
        {{9600, 8, kParityNone, -1}, false},
        {{0, 8, kParityNone, kStopBitsOne}, false}, // B0 would hang the line up
        {{-9600, 8, kParityNone, kStopBitsOne}, false},
        {{9600, 6, kParityNone, kStopBitsOne}, false},
        {{9600, 9, kParityNone, kStopBitsOne}, false},
        {{9600, 8, 3, kStopBitsOne}, false},
        {{9600, 8, 9, kStopBitsOne}, false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(SerialSettingsExpressible(c.settings, &why), c.expressible)
            << c.settings.baudRate << " " << c.settings.dataBits << " " << c.settings.parity << " "
            << c.settings.stopBits;
        EXPECT_EQ(why.empty(), c.expressible);
    }
}

TEST(LineSettings, TheReadBackDecidesWhetherTheLineTookThem)
{
    const SerialSettings wanted{9600, 7, kParityEven, kStopBitsTwo};
    const termios2 applied = RawTermiosWith(CookedLine(), wanted);
    const auto changed = [&](auto change) {
        termios2 t = applied;
        change(t);
        return t;
    };
    const struct {
        const char* what;
        termios2 line;
        bool framed;   // taken on a line that frames characters
        bool unframed; // taken on a pseudo terminal
    } cases[] = {
        {"as applied", applied, true, true},
        {"rounded by 1 %", changed([](termios2& t) { t.c_ospeed = t.c_ispeed = 9696; }), true, true},
        {"rounded by 3 %", changed([](termios2& t) { t.c_ospeed = t.c_ispeed = 9888; }), false, false},
        {"input rate off", changed([](termios2& t) { t.c_ispeed = 4800; }), false, false},
        {"one stop bit", changed([](termios2& t) { t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB); }), false, false},
        // What a pseudo terminal's driver does to every setting: 8 bits, no parity.
        {"8 bits without parity",
         changed([](termios2& t) { t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8; }), false,
         true},
        {"odd parity", changed([](termios2& t) { t.c_cflag |= PARODD; }), false, true},
        {"mark or space parity", changed([](termios2& t) { t.c_cflag |= CMSPAR; }), false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TermiosHolds(c.line, wanted, true), c.framed) << c.what;
        EXPECT_EQ(TermiosHolds(c.line, wanted, false), c.unframed) << c.what;
    }
}

} // namespace
