#pragma once
// A pseudo terminal held in this process, its tty published under a port name in a port
// folder: a serial line whose far end stays silent and unread unless the holder acts, and
// which the holder can clog.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class PseudoTerminal {
public:
    PseudoTerminal(const std::string& portFolder, const std::string& name) : link_(portFolder + name)
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || !::ptsname(master_))
            return;
        ttyPath_ = ::ptsname(master_);
        published_ = ::symlink(ttyPath_.c_str(), link_.c_str()) == 0;
    }
    ~PseudoTerminal()
    {
        if (published_)
            ::unlink(link_.c_str());
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Published() const { return published_; }

    // Fills the way from the tty to the far end, which never reads: a write on the line
    // then finds no room. False when the tty cannot be opened or did not fill.
    bool Clog() const
    {
        const int fd = ::open(ttyPath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Raw, as the line is used: a cooked tty stops short of the room a raw write finds.
        termios raw{};
        bool full = ::tcgetattr(fd, &raw) == 0;
        ::cfmakeraw(&raw);
        full = full && ::tcsetattr(fd, TCSANOW, &raw) == 0;
        // Blocks while they fit, then single bytes into what is left; the kernel moves what
        // was written on to the far end's buffer a little later, which makes room again, so
        // this goes on until a round after a pause takes nothing.
        const std::string block(4096, 'x');
        for (bool took = true; full && took;) {
            took = false;
            for (const size_t size : {block.size(), size_t{1}}) {
                for (;;) {
                    const ssize_t n = ::write(fd, block.data(), size);
                    if (n > 0)
                        took = true;
                    else if (n < 0 && errno != EINTR)
                        break;
                }
                full = full && errno == EAGAIN;
            }
            ::usleep(50000);
        }
        ::close(fd);
        return full;
    }
    const std::string& TtyPath() const { return ttyPath_; }

private:
    std::string link_;
    std::string ttyPath_;
    int master_ = -1;
    bool published_ = false;
};
