#include "platform/serial_device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/major.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/serial_termios.h"

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// One poll of the descriptor, resumed with the time that is left after a signal.
int PollFor(int fd, short events, int milliseconds, short& revents)
{
    const auto start = Clock::now();
    for (;;) {
        pollfd entry{fd, events, 0};
        const int left = milliseconds < 0 ? -1 : std::max(0, milliseconds - MillisecondsSince(start));
        const int ready = ::poll(&entry, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        revents = entry.revents;
        return ready;
    }
}

constexpr const char* kHeldLine = "the line is held by another program";

// How often the output queue is looked at while it empties.
constexpr int kOutputCheckMs = 5;

// Whether the open tty is the slave side of a pseudo terminal.
bool IsPseudoTerminal(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return m >= UNIX98_PTY_SLAVE_MAJOR && m < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
}

} // namespace

CSerialDevice::~CSerialDevice()
{
    Close();
}

bool CSerialDevice::Open(const std::string& path, std::string* error, int* cause)
{
    Close();
    // The cause is taken where a call fails, before anything else can touch errno.
    const auto fail = [&](int err, const char* why) {
        if (cause)
            *cause = err;
        SetError(error, path + ": " + (why ? why : std::strerror(err)));
        return false;
    };
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        // EBUSY: another program holds the line with TIOCEXCL.
        const int err = errno;
        return fail(err, err == EBUSY ? kHeldLine : nullptr);
    }
    // The lock comes before TIOCEXCL: a program that finds the line held must not touch the
    // holder's exclusive flag, which it would have to clear again when it gives up.
    if (!::isatty(fd.Get()))
        return fail(ENOTTY, "not a terminal");
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        return fail(err, err == EWOULDBLOCK ? kHeldLine : nullptr);
    }
    if (::ioctl(fd.Get(), TIOCEXCL) != 0)
        return fail(errno, nullptr);
    ::ioctl(fd.Get(), TCFLSH, TCIFLUSH);
    framesCharacters_ = !IsPseudoTerminal(fd.Get());
    fd_ = std::move(fd);
    if (cause)
        *cause = 0;
    return true;
}

bool CSerialDevice::Apply(const SerialSettings& settings, std::string* error, int* cause)
{
    const auto fail = [&](int err, const std::string& why) {
        if (cause)
            *cause = err;
        SetError(error, why);
        return false;
    };
    if (!SerialSettingsExpressible(settings, error))
        return fail(0, error ? *error : std::string());
    termios2 current{};
    if (!fd_)
        return fail(EBADF, std::string("reading the line settings: ") + std::strerror(EBADF));
    if (::ioctl(fd_.Get(), TCGETS2, &current) != 0) {
        const int err = errno;
        return fail(err, std::string("reading the line settings: ") + std::strerror(err));
    }
    const termios2 wanted = RawTermiosWith(current, settings);
    termios2 taken{};
    if (::ioctl(fd_.Get(), TCSETS2, &wanted) != 0 || ::ioctl(fd_.Get(), TCGETS2, &taken) != 0) {
        const int err = errno;
        return fail(err, std::string("applying the line settings: ") + std::strerror(err));
    }
    if (!TermiosHolds(taken, settings, framesCharacters_))
        return fail(0, "the line did not take the settings");
    if (cause)
        *cause = 0;
    return true;
}

bool CSerialDevice::WriteAll(std::string_view bytes, int limitMs, const std::function<bool()>& goOn)
{
    if (!fd_)
        return false;
    const auto start = Clock::now();
    const auto left = [&] { return std::max(0, limitMs - MillisecondsSince(start)); };
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_.Get(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left() == 0)
            return false;
        short revents = 0;
        const int ready = PollFor(fd_.Get(), POLLOUT, std::min(left(), kWriteSliceMs), revents);
        if (ready < 0 || (revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
        if (goOn && !goOn())
            return false;
    }
    return WaitUntilSent(left(), goOn);
}

// tcdrain alone would wait without end for output that a flow control holds back: the
// queue is watched until it is empty, and only the last characters are left to tcdrain.
bool CSerialDevice::WaitUntilSent(int limitMs, const std::function<bool()>& goOn)
{
    const auto start = Clock::now();
    for (;;) {
        int queued = 0;
        if (::ioctl(fd_.Get(), TIOCOUTQ, &queued) != 0)
            return false;
        if (queued == 0)
            break;
        if (MillisecondsSince(start) > limitMs)
            return false;
        ::poll(nullptr, 0, kOutputCheckMs);
        if (goOn && !goOn())
            return false;
    }
    while (::ioctl(fd_.Get(), TCSBRK, 1) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

SerialWait CSerialDevice::WaitForInput(int milliseconds)
{
    if (!fd_)
        return SerialWait::failed;
    short revents = 0;
    const int ready = PollFor(fd_.Get(), POLLIN, std::max(0, milliseconds), revents);
    if (ready < 0)
        return SerialWait::failed;
    if (ready == 0)
        return SerialWait::quiet;
    // Bytes that came before a hang-up are read first; the read then tells of the hang-up.
    if (revents & POLLIN)
        return SerialWait::input;
    return SerialWait::failed;
}

int CSerialDevice::Read(uint8_t* buffer, int capacity)
{
    if (!fd_ || capacity <= 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(fd_.Get(), buffer, static_cast<size_t>(capacity));
        if (n > 0)
            return static_cast<int>(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        // 0 is the end of a hung-up line; EIO the same on a pseudo terminal.
        return -1;
    }
}

void CSerialDevice::Close()
{
    if (!fd_)
        return;
    // The exclusive flag belongs to the tty, not to this descriptor: without this, a peer
    // that keeps the tty open would keep everyone else out after we are gone.
    ::ioctl(fd_.Get(), TIOCNXCL);
    ::ioctl(fd_.Get(), TCFLSH, TCOFLUSH);
    fd_.Reset();
}
