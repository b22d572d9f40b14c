/*
 * Serves the simulated sensor on a pseudo terminal that other programs find through a published
 * link. Start opens and prepares the terminal, publishes the link and then starts the thread; Run
 * cuts the incoming bytes into frames at each CR, and Serve checks, reports and answers them one
 * by one. Stop wakes the thread through a pipe whose byte is never read, so every later wait sees
 * it too. Descriptors are -1 while closed, which lets Stop follow a failed Start, a hang-up or an
 * earlier Stop.
 */
#include "sim/serial_peer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/runtime_folder.h"
#include "platform/serial_ports.h"
#include "platform/serial_termios.h"
#include "sim/serial_frame.h"
#include "sim/sim_text.h"

namespace {

// A reply that the line takes nothing of for this long is given up: nobody reads the tty.
constexpr int kStalledReplyMs = 2000;

const char* ParityName(int parity)
{
    switch (parity) {
    case kParityOdd:
        return "odd";
    case kParityEven:
        return "even";
    default:
        return "none";
    }
}

// The port folder, created when missing. The default one lies in the user's private lock
// folder, which is made (with its own checks) before anything goes into it.
bool MakePortFolder(std::string& folder, std::string& error)
{
    // A variable that is set but empty counts as not set, so the default folder is used.
    if (const char* moved = std::getenv(kPortFolderVariable); !moved || !*moved) {
        // The lock folder is opened just to have it made and checked; the descriptor itself is not
        // needed.
        const int lockFolder = OpenLockFolder(&error);
        if (lockFolder < 0)
            return false;
        ::close(lockFolder);
    }
    folder = PortFolder();
    if (folder.empty()) {
        error = "no port folder";
        return false;
    }
    return CreateFolders(folder, &error);
}

} // namespace

SimSerialPeer::~SimSerialPeer()
{
    Stop();
}

bool SimSerialPeer::Start(std::string& error)
{
    const SimSerialOptions& serial = options_.serial;
    if (!serial.enabled)
        return true;
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || !::ptsname(master_)) {
        error = std::string("cannot open a pseudo terminal: ") + std::strerror(errno);
        return false;
    }
    // ptsname returns a buffer that a later call may overwrite, so the path is copied.
    ttyPath_ = ::ptsname(master_);
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the simulator.
    tty_ = ::open(ttyPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios2 line{};
    if (tty_ < 0 || ::ioctl(master_, TCGETS2, &line) != 0) {
        error = ttyPath_ + ": " + std::strerror(errno);
        return false;
    }
    // Raw from the start: nothing the PC sends is echoed before it sets the line itself.
    line = RawTermiosWith(line, SettingsOfTermios(line));
    ::ioctl(master_, TCSETS2, &line);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The lock belongs to this open of the tty and lasts until HangUp closes tty_. LOCK_NB makes a
    // lock held elsewhere an error instead of a wait.
    if (serial.hold && ::flock(tty_, LOCK_EX | LOCK_NB) != 0) {
        error = ttyPath_ + ": cannot hold the lock";
        return false;
    }
    if (serial.reportPath == "-") {
        // A duplicate is used so that Stop can close report_ without closing the standard error.
        report_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    } else if (!serial.reportPath.empty()) {
        report_ = ::open(serial.reportPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (report_ < 0) {
            error = serial.reportPath + ": " + std::strerror(errno);
            return false;
        }
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    // The name is published after the line is raw and the report and pipe are ready, so a program
    // that finds it can open it at once. Bytes sent before the thread runs wait in the terminal.
    if (!Publish(error))
        return false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool SimSerialPeer::Publish(std::string& error)
{
    std::string folder;
    if (!MakePortFolder(folder, error))
        return false;
    const std::string link = folder + kPortName;
    // The simulator that publishes the name holds a lock beside it for as long as it lives,
    // and the lock goes with the process however it ends. So a link left by a simulator that
    // was killed is taken over, even where its tty's number has since gone to another pseudo
    // terminal (this one's, often); a name that is not a link is never replaced.
    const std::string lockPath = folder + "." + kPortName + ".lock";
    lock_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        error = lockPath + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The lock is taken first, so the look at the existing name cannot race with another simulator
    // that is publishing. The lock file itself stays on disk; only the lock on it counts.
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0 || (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))) {
        error = link + " is published already";
        ::close(lock_);
        lock_ = -1;
        return false;
    }
    // symlink cannot replace an existing name, but rename can, and in one step. The link is
    // therefore made under a name with the process id, such as COM1.1234, and moved over a stale
    // one, so there is no moment without a link.
    const std::string temporary = link + Format(".%d", static_cast<int>(::getpid()));
    ::unlink(temporary.c_str());
    if (::symlink(ttyPath_.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), link.c_str()) != 0) {
        error = link + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Set only after the rename, so that HangUp never withdraws a name this peer did not publish.
    linkPath_ = link;
    return true;
}

void SimSerialPeer::Stop()
{
    if (thread_.joinable()) {
        const char stop = 's';
        while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        // The thread must have ended before HangUp, because it uses master_ and may call HangUp
        // itself for the drop fault.
        thread_.join();
    }
    HangUp();
    for (int* fd : {&report_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SimSerialPeer::HangUp()
{
    // The name is withdrawn only while it still leads to this peer's tty.
    if (!linkPath_.empty()) {
        char target[4096];
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target);
        // readlink adds no closing null, so its length bounds the comparison. lock_ is still held
        // here, which keeps another simulator from putting its link in place between this check
        // and the removal.
        if (n > 0 && std::string_view(target, static_cast<size_t>(n)) == ttyPath_)
            ::unlink(linkPath_.c_str());
        linkPath_.clear();
    }
    for (int* fd : {&lock_, &tty_, &master_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool SimSerialPeer::Stopped(int milliseconds) const
{
    // The byte stays in the pipe, so this can be asked again. A time of gapMs makes it a pause
    // that Stop can cut short.
    pollfd entry{wake_[0], POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

void SimSerialPeer::Run()
{
    std::string pending;
    char chunk[4096];
    for (;;) {
        pollfd entries[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Stop goes before waiting input: frames not yet read are left unanswered.
        if (entries[1].revents)
            return;
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return;
        pending.append(chunk, static_cast<size_t>(n));
        // One read may bring several frames or part of one. From "A\rB\rC" the loop serves "A\r"
        // and "B\r", and "C" waits in pending for its CR.
        for (size_t end; (end = pending.find('\r')) != std::string::npos;) {
            const std::string frame = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            // After a hang-up master_ is -1, so the loop must not go round again.
            if (!Serve(frame))
                return;
        }
        // Complete frames are already cut off, so this measures only a tail without CR and keeps
        // pending from growing without limit. The report shows its first 64 bytes.
        if (pending.size() > kSimMaxFrame) {
            Report("frame=\"" + Escaped(pending.substr(0, 64)) + "...\" check=too-long");
            pending.clear();
        }
    }
}

bool SimSerialPeer::Serve(const std::string& frame)
{
    SerialSettings line;
    ReadSerialSettings(master_, line);
    const SimSerialFrame checked = CheckSerialFrame(frame);
    Report(Format("frame=\"%s\" check=%s checksum=%s baud=%d databits=%d parity=%s stopbits=%d",
                  Escaped(frame).c_str(), checked.check, checked.checksum, line.baudRate, line.dataBits,
                  ParityName(line.parity), line.stopBits == kStopBitsTwo ? 2 : 1));
    // The string_view makes this compare characters, not pointers. The frame has been reported by
    // now, so a silent or malformed one still leaves its line.
    if (checked.check != std::string_view("ok") || options_.faults.Has(SimFault::silent))
        return true;

    std::string reply = options_.serial.reply;
    if (!options_.serial.scripted) {
        const SimRequest request = SerialRequest(checked.command, sensor_.Station());
        const SimAnswer answer = sensor_.Answer(request);
        reply = EncodeReply(request.station, request.command, answer.status, ReplyData(answer, options_.faults.Any()));
    }
    if (options_.faults.Has(SimFault::drop)) {
        // The half is rounded down: of 9 bytes, 4 are sent before the line closes.
        SendReply(std::string_view(reply).substr(0, reply.size() / 2));
        HangUp();
        Report("hangup");
        return false;
    }
    SendReply(reply);
    return true;
}

void SimSerialPeer::Report(const std::string& line) const
{
    if (report_ < 0)
        return;
    const std::string text = line + "\n";
    // One write per line: a reader never sees half of one.
    while (::write(report_, text.data(), text.size()) < 0 && errno == EINTR) {
    }
}

bool SimSerialPeer::SendReply(std::string_view reply)
{
    // A chunk of 10 bytes in pieces of 4 goes out as 4, 4 and 2 with two gaps. An empty reply
    // makes piece 0 when no chunk is set, but then the loop does not run.
    const size_t piece = options_.serial.chunk == 0 ? reply.size() : options_.serial.chunk;
    for (size_t at = 0; at < reply.size(); at += piece) {
        if (at > 0 && options_.serial.gapMs > 0 && Stopped(options_.serial.gapMs))
            return false;
        if (!WriteAll(reply.substr(at, piece)))
            return false;
    }
    return true;
}

bool SimSerialPeer::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // master_ does not block, so EAGAIN means the line is full for now; other errors end the
        // reply.
        if (n == 0 || errno != EAGAIN)
            return false;
        pollfd entries[2] = {{master_, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
        // The time limit starts anew at each wait, so a slow reader that keeps taking bytes is not
        // given up. Watching the pipe as well lets Stop end a stalled reply.
        if (::poll(entries, 2, kStalledReplyMs) <= 0 || entries[1].revents)
            return false;
    }
    return true;
}
