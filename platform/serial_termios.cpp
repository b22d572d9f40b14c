/*
 * Translates between the four settings and the kernel's termios2, and judges whether a line kept
 * what it was given. SerialSettingsExpressible has to pass first, because RawTermiosWith does not
 * check: 5 data bits would silently become CS8. What the line then reports goes to TermiosHolds,
 * which reads it through SettingsOfTermios. The functions share no state, and only
 * ReadSerialSettings touches a descriptor.
 */
#include "platform/serial_termios.h"

#include <cstdlib>
#include <sys/ioctl.h>

namespace {

struct RateCode {
    int rate;
    unsigned code;
};

// The rates with a constant of their own; any other goes as BOTHER with the number.
constexpr RateCode kRateCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Only an exact match has a code: 9600 gives B9600, while 31250 gives BOTHER and travels as a
// number in the speed fields.
unsigned RateCodeOf(int rate)
{
    for (const RateCode& r : kRateCodes)
        if (r.rate == rate)
            return r.code;
    return BOTHER;
}

bool RateClose(unsigned actual, int wanted)
{
    // Widened before subtracting: unsigned minus int is unsigned, and a rate slightly too low
    // would wrap to a huge difference.
    const long long difference = std::llabs(static_cast<long long>(actual) - wanted);
    // Two percent without fractions: for 9600 a difference of 192 gives 9600 and passes, 193 gives
    // 9650 and fails.
    return difference * 50 <= wanted;
}

} // namespace

bool SerialSettingsExpressible(const SerialSettings& settings, std::string* error)
{
    const char* why = nullptr;
    // The first setting that fails gives the reason; 1.5 stop bits are tested before the general
    // case to get a reason of their own.
    if (settings.baudRate <= 0)
        why = "the baud rate is not positive";
    else if (settings.dataBits != 7 && settings.dataBits != 8)
        why = "the data bits are neither 7 nor 8";
    else if (settings.parity < kParityNone || settings.parity > kParityEven)
        why = "the parity is none of none, odd and even";
    else if (settings.stopBits == kStopBitsOneAndHalf)
        why = "a Linux tty has no 1.5 stop bits";
    else if (settings.stopBits != kStopBitsOne && settings.stopBits != kStopBitsTwo)
        why = "the stop bits are none of 1 and 2";
    if (why && error)
        *error = why;
    return why == nullptr;
}

termios2 RawTermiosWith(const termios2& current, const SerialSettings& settings)
{
    // Starting from the current state keeps every flag and control character not named below.
    termios2 t = current;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    // Size and rate are fields of several bits, so the old value must be cleared before the new
    // one is or-ed in: CS7 put onto an old CS8 would stay CS8.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag |= settings.dataBits == 7 ? CS7 : CS8;
    if (settings.parity == kParityOdd)
        t.c_cflag |= PARENB | PARODD;
    else if (settings.parity == kParityEven)
        t.c_cflag |= PARENB;
    if (settings.stopBits == kStopBitsTwo)
        t.c_cflag |= CSTOPB;
    const unsigned code = RateCodeOf(settings.baudRate);
    // The input rate has its own field, IBSHIFT bits higher; both directions get the same code.
    t.c_cflag |= code | (code << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(settings.baudRate);
    t.c_ospeed = static_cast<speed_t>(settings.baudRate);
    return t;
}

SerialSettings SettingsOfTermios(const termios2& line)
{
    SerialSettings s;
    // Only the output rate is reported; TermiosHolds checks the input rate itself.
    s.baudRate = static_cast<int>(line.c_ospeed);
    // Sizes 5 and 6 are reported although they cannot be asked for, so a line holding them fails
    // the comparison instead of passing for 8.
    switch (line.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    if (line.c_cflag & PARENB)
        s.parity = (line.c_cflag & PARODD) ? kParityOdd : kParityEven;
    else
        s.parity = kParityNone;
    s.stopBits = (line.c_cflag & CSTOPB) ? kStopBitsTwo : kStopBitsOne;
    return s;
}

bool TermiosHolds(const termios2& line, const SerialSettings& settings, bool framesCharacters)
{
    const SerialSettings held = SettingsOfTermios(line);
    if (!RateClose(line.c_ospeed, settings.baudRate) || !RateClose(line.c_ispeed, settings.baudRate))
        return false;
    if (held.stopBits != settings.stopBits)
        return false;
    if (!framesCharacters)
        return true;
    // Mark and space parity read as odd and even in SettingsOfTermios, which ignores CMSPAR, so
    // that bit is tested separately.
    return held.dataBits == settings.dataBits && held.parity == settings.parity
           && (line.c_cflag & CMSPAR) == 0;
}

bool ReadSerialSettings(int fd, SerialSettings& settings)
{
    // On failure the caller's settings stay untouched.
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    settings = SettingsOfTermios(t);
    return true;
}
