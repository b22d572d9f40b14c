#pragma once
// A pseudo terminal held in this process, its tty published under a port name in a port
// folder: a serial line whose far end stays silent and unread unless the holder acts.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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
    const std::string& TtyPath() const { return ttyPath_; }

private:
    std::string link_;
    std::string ttyPath_;
    int master_ = -1;
    bool published_ = false;
};
